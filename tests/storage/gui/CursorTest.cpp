/*
 * Checks that loadCursor gives a bitmap cursor with the requested hot spot for a resource it
 * finds, and an arrow with one critical record for one it does not. A temporary message handler
 * gathers the critical records in a global list.
 */
#include "storage/PlaneImage.h"

#include <QCursor>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

using namespace Orvik::DataStorage;

namespace {

QStringList g_messages;

void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtCriticalMsg)
        g_messages << text;
}

} // namespace

TEST(Cursor, FoundUnderResourcesOrArrowWithARecord)
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    QCursor cursor;
    loadCursor(cursor, QStringLiteral("probe.png"), 1, 2);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(1, 2));
    EXPECT_TRUE(g_messages.isEmpty());

    loadCursor(cursor, QStringLiteral("missing.png"), 3, 3);
    // Put back before the expectations, because a failing ASSERT returns from the test at once.
    qInstallMessageHandler(previous);
    EXPECT_EQ(cursor.shape(), Qt::ArrowCursor);
    ASSERT_EQ(g_messages.size(), 1);
    EXPECT_EQ(g_messages[0],
              QStringLiteral("Resource 'missing.png' not found (searched: :/cursors and :/cursors/Resources)"));
}

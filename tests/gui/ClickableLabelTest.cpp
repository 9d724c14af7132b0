#include "gui/ClickableLabel.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(ClickableLabel, ReleaseEmitsClicked)
{
    Orvik::GUI::ClickableLabel label(QStringLiteral("x"));
    label.show();
    QSignalSpy spy(&label, &Orvik::GUI::ClickableLabel::clicked);
    QTest::mouseClick(&label, Qt::LeftButton);
    EXPECT_EQ(spy.count(), 1);
}

/*
 * Checks that the label reports a click when a mouse button is released over it.
 */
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

TEST(ClickableLabel, EveryButtonsReleaseClicks)
{
    Orvik::GUI::ClickableLabel label(QStringLiteral("x"));
    label.show();
    QSignalSpy spy(&label, &Orvik::GUI::ClickableLabel::clicked);
    // Only releases are sent, with no press before them, so three signals show that neither a
    // press nor a particular button is required.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        QTest::mouseRelease(&label, button);
    EXPECT_EQ(spy.count(), 3);
}

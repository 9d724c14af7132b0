/*
 * Drives an image window through its split view target, then destroys the window and checks that
 * the target can still be called.
 */
#include "ImageWindowFixture.h"

#include "gui/SplitViewTarget.h"
#include "view/SplitViewLink.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Orvik;

TEST(SplitViewLink, DrivesTheImageWindowAndOutlivesIt)
{
    auto f = std::make_unique<Orvik::Test::ImageWindowFixture>(300, 200);
    const std::shared_ptr<GUI::SplitViewTarget> target = DataView::splitViewTarget(f->window.get());
    QSignalSpy modes(target->signalSource(), SIGNAL(SplitModeChanged(int)));
    target->setSplitMode(2, 1);
    EXPECT_EQ(f->window->GetSplitMode(), 2);
    EXPECT_EQ(target->splitDirection(), 1);
    // Setting mode and direction together emits the mode signal once.
    EXPECT_EQ(modes.count(), 1);
    target->setSwapped(true);
    EXPECT_TRUE(target->isSwapped());
    target->setBackgroundColor(QColor(28, 12, 88));
    EXPECT_EQ(target->backgroundColor(), QColor(28, 12, 88));
    EXPECT_EQ(f->window->Viewport(1)->BackgroundColor(), QColor(28, 12, 88));
    // The shared pointer keeps the target alive; without a window it reports mode 0 and no signal
    // source.
    f.reset();
    EXPECT_EQ(target->splitMode(), 0);
    target->setSplitMode(3, 0); // a closed window is forgotten, not reached
    EXPECT_EQ(target->signalSource(), nullptr);
}

// Buttons and modifiers across a temporary tool: the current tool sees each
// press matched by its release, whatever happened while the hand was on.
#include "view/HeldInput.h"

#include <Qt>

#include <gtest/gtest.h>

using namespace Orvik::DataView;

TEST(HeldInput, ButtonHeldBeforeTheHandAndReleasedDuringItStillCountsAsDown)
{
    HeldInput h;
    h.Start(Qt::LeftButton, 0);
    // Left goes up while the hand runs; Space goes up with nothing down.
    h.Reconcile(0, 0);
    EXPECT_EQ(h.Buttons(0), unsigned(Qt::LeftButton));
    // The next press of left is swallowed; the release after it reaches the tool.
    EXPECT_TRUE(h.SwallowPress(Qt::LeftButton));
    EXPECT_FALSE(h.SwallowRelease(Qt::LeftButton));
    EXPECT_EQ(h.Buttons(Qt::LeftButton), unsigned(Qt::LeftButton));
    EXPECT_EQ(h.Buttons(0), 0u);

    // The same for a key: Shift held before the hand, released during it.
    h.Start(0, Qt::ShiftModifier);
    h.Reconcile(0, 0);
    EXPECT_EQ(h.Modifiers(0), unsigned(Qt::ShiftModifier));
    EXPECT_TRUE(h.SwallowKeyPress(Qt::Key_Shift));
    EXPECT_EQ(h.Modifiers(0), 0u);

    // Held through the whole hand: simply down, its release reaches the tool.
    h.Start(Qt::LeftButton, 0);
    h.Reconcile(Qt::LeftButton, 0);
    EXPECT_EQ(h.Buttons(Qt::LeftButton), unsigned(Qt::LeftButton));
    EXPECT_FALSE(h.SwallowRelease(Qt::LeftButton));
}

TEST(HeldInput, ButtonPressedDuringTheHandIsNeitherPressNorRelease)
{
    HeldInput h;
    h.Start(0, Qt::ShiftModifier);
    // Right and Control went down during the hand and are still down.
    h.Reconcile(Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(h.Buttons(Qt::RightButton), 0u);
    EXPECT_EQ(h.Modifiers(Qt::ShiftModifier | Qt::ControlModifier), unsigned(Qt::ShiftModifier));
    EXPECT_TRUE(h.SwallowRelease(Qt::RightButton));
    EXPECT_TRUE(h.SwallowKeyRelease(Qt::Key_Control));
    EXPECT_FALSE(h.SwallowKeyRelease(Qt::Key_Shift));
    // Once released they are ordinary again.
    EXPECT_EQ(h.Buttons(Qt::RightButton), unsigned(Qt::RightButton));
    EXPECT_FALSE(h.SwallowRelease(Qt::RightButton));
    h.Clear();
    EXPECT_EQ(h.HeldButtons() | h.HeldModifiers() | h.NewButtons() | h.NewModifiers(), 0u);
}

TEST(HeldInput, KeysMapToTheirModifiers)
{
    struct Case {
        int key;
        unsigned modifier;
    };
    const Case cases[] = {{Qt::Key_Shift, Qt::ShiftModifier}, {Qt::Key_Control, Qt::ControlModifier},
                          {Qt::Key_Meta, Qt::MetaModifier},   {Qt::Key_Alt, Qt::AltModifier},
                          {Qt::Key_NumLock, Qt::KeypadModifier}, {Qt::Key_Space, 0}, {Qt::Key_A, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(modifierForKey(c.key), c.modifier) << c.key;
    // A key without a modifier is never swallowed.
    HeldInput h;
    h.Start(0, ~0u);
    EXPECT_FALSE(h.SwallowKeyPress(Qt::Key_A));
}

/*
 * Checks that SignalBlocker blocks one QObject or a list of them for the length of a scope and on
 * leaving gives back the state it found. The inner braces decide when its destructor runs, so the
 * checks after them see the restored state.
 */
#include "gui/widgets/SignalBlocker.h"

#include <QObject>

#include <gtest/gtest.h>

#include <memory>

using Orvik::GUI::SignalBlocker;

TEST(SignalBlocker, NestedBlockersLeaveTheObjectBlockedUntilTheOuterEnds)
{
    QObject object;
    {
        SignalBlocker outer(&object);
        EXPECT_TRUE(object.signalsBlocked());
        {
            SignalBlocker inner(&object);
            EXPECT_TRUE(object.signalsBlocked());
        }
        EXPECT_TRUE(object.signalsBlocked());
    }
    EXPECT_FALSE(object.signalsBlocked());
}

TEST(SignalBlocker, AlreadyBlockedObjectsStayBlocked)
{
    QObject object;
    object.blockSignals(true);
    { SignalBlocker blocker(&object); }
    EXPECT_TRUE(object.signalsBlocked());
}

TEST(SignalBlocker, ObjectDeletedWhileBlockedIsSkipped)
{
    QObject survivor;
    auto doomed = std::make_unique<QObject>();
    {
        SignalBlocker blocker({doomed.get(), nullptr, &survivor});
        EXPECT_TRUE(doomed->signalsBlocked());
        // The blocker still lists this object when it dies; its destructor has to skip it and
        // still reach survivor.
        doomed.reset();
    }
    EXPECT_FALSE(survivor.signalsBlocked());
}

TEST(SignalBlocker, ObjectListedTwiceIsUnblockedAtTheEnd)
{
    QObject object;
    {
        // Were each entry restored in list order, the second would put back the "blocked" state
        // that the first had caused.
        SignalBlocker blocker({&object, &object});
        EXPECT_TRUE(object.signalsBlocked());
    }
    EXPECT_FALSE(object.signalsBlocked());
}

TEST(SignalBlocker, NullAndEmptyDoNothing)
{
    { SignalBlocker none(static_cast<QObject*>(nullptr)); }
    { SignalBlocker empty(QList<QObject*>{}); }
    SUCCEED();
}

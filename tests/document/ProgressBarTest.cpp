/*
 * Checks the progress bar control against a view that only writes down what it is told, so no real
 * widget is needed. The control reads a progress record and passes its range and value to the
 * view, and it turns a click into signals according to the current mode. The first test covers
 * modes and clicks without a record, the second the link between record and view, and the last the
 * rounding done by the record itself.
 */
#include "document/ProgressBar.h"

#include "storage/ProgressData.h"

#include <gtest/gtest.h>

#include <QStringList>

using Orvik::DataStorage::ProgressData;
using Orvik::Document::ProgressBarControl;
using Orvik::Document::ProgressBarView;

namespace {

class RecordingView : public ProgressBarView {
public:
    void SetBarRange(int minimum, int maximum) override
    {
        calls << QStringLiteral("range %1..%2").arg(minimum).arg(maximum);
    }
    void SetBarValue(int value) override { calls << QStringLiteral("value %1").arg(value); }
    void SetButtonsVisible(bool cancel, bool commit) override
    {
        cancelVisible = cancel;
        commitVisible = commit;
    }
    void SetButtonTexts(const QString& cancel, const QString& commit) override
    {
        cancelText = cancel;
        commitText = commit;
    }
    // Range and value calls share one list, so their order can be checked too. For the buttons
    // only the latest state is kept.
    QStringList calls;
    bool cancelVisible = false;
    bool commitVisible = false;
    QString cancelText;
    QString commitText;
};

} // namespace

TEST(ProgressBar, ModesButtonsAndClicks)
{
    RecordingView view;
    ProgressBarControl bar(nullptr, &view);
    int canceled = 0, commited = 0;
    QObject::connect(&bar, &ProgressBarControl::Canceled, [&] { ++canceled; });
    QObject::connect(&bar, &ProgressBarControl::Commited, [&] { ++commited; });
    struct {
        int mode;
        bool cancelVisible, commitVisible;
        const char* cancelText;
        int canceled, commited;
    } const cases[] = {
        {1, true, false, "Cancel", 1, 0},
        {0, false, false, "???", 0, 0},
        {2, false, true, "Stop", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        bar.SetMode(c.mode);
        EXPECT_EQ(view.cancelVisible, c.cancelVisible);
        EXPECT_EQ(view.commitVisible, c.commitVisible);
        EXPECT_EQ(view.cancelText, c.cancelText);
        EXPECT_EQ(view.commitText, "Stop");
        // Cleared for each row, so that the counts belong to this click alone.
        canceled = commited = 0;
        bar.buttonClick();
        EXPECT_EQ(canceled, c.canceled);
        EXPECT_EQ(commited, c.commited);
    }

    // The mode is read again after Canceled: a receiver switching to mode 2
    // gets Commited too.
    bar.SetMode(1);
    // A connection to a plain lambda runs directly, so the mode is already 2 when the emit of
    // Canceled returns to buttonClick.
    QObject::connect(&bar, &ProgressBarControl::Canceled, [&] { bar.SetMode(2); });
    canceled = commited = 0;
    bar.buttonClick();
    EXPECT_EQ(canceled, 1);
    EXPECT_EQ(commited, 1);
}

TEST(ProgressBar, FollowsTheRecordWhileShown)
{
    ProgressData progress;
    RecordingView view;
    // Attaching a record makes the control set its display range to 0..1000.
    ProgressBarControl bar(&progress, &view);
    EXPECT_EQ(progress.displayOffset(), 0);
    EXPECT_EQ(progress.displayRange(), 1000);

    progress.setStepCount(2);
    progress.step();
    view.calls.clear();
    // Showing the bar starts polling and refreshes at once. One of two steps is done, so the value
    // is 1000 * 1/2 = 500. The range is unchanged and is not sent again.
    bar.Shown();
    EXPECT_TRUE(bar.IsPolling());
    EXPECT_EQ(view.calls, QStringList{"value 500"});

    view.calls.clear();
    // An indeterminate record is shown as the range 0..0, which Qt draws as a busy bar. Leaving
    // that state has to restore 0..1000 before the value.
    progress.setIndeterminate(true);
    bar.Refresh();
    progress.setIndeterminate(false);
    bar.Refresh();
    EXPECT_EQ(view.calls, (QStringList{"range 0..0", "value 500", "range 0..1000", "value 500"}));

    bar.Hidden();
    EXPECT_FALSE(bar.IsPolling());

    // Another record starts from zero; the same one changes nothing.
    ProgressData other;
    view.calls.clear();
    bar.SetProgress(&progress);
    EXPECT_TRUE(view.calls.isEmpty());
    // The new record is prepared and shown at once, although the bar is hidden and not polling.
    bar.SetProgress(&other);
    EXPECT_EQ(view.calls, (QStringList{"range 0..1000", "value 0"}));
    EXPECT_EQ(other.displayRange(), 1000);
}

TEST(ProgressBar, DisplayValueRoundsHalvesAwayFromZero)
{
    ProgressData p(true);
    // Offset 10 and range 3 with half the steps done give 10 + 1.5. Cutting off the fraction would
    // yield 11 instead of 12.
    p.setDisplayRange(10, 3);
    p.setStepCount(2);
    p.step(); // 1.5 rounds to 2
    EXPECT_EQ(p.displayValue(), 12);
}

// The progress widget over a job's record: the bar spans the record's whole
// display range, so a finished job shows a full bar.
#include "mainwindow/EvalProgressBar.h"
#include "storage/ProgressData.h"

#include <QProgressBar>

#include <gtest/gtest.h>

TEST(EvalProgressBar, TheBarShowsTheRecordFromEmptyToFull)
{
    Orvik::DataStorage::ProgressData record(true);
    Orvik::Document::EvalProgressBar widget(nullptr, nullptr);
    widget.setProgress(&record);
    auto* bar = widget.findChild<QProgressBar*>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->value(), 0);
    record.setStepCount(4);
    // A shown widget reads the record at once; 1000 is the whole range.
    for (const auto& [steps, expected] : {std::pair{1, 250}, std::pair{3, 1000}}) {
        record.advance(steps);
        widget.show();
        EXPECT_EQ(bar->value(), expected) << steps;
        widget.hide();
    }
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 1000);
}

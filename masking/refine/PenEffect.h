#pragma once
// The effect of the three refine pens: rasterises strokes on the stroke
// thread (PenStroke) and, in the GUI thread through guiNotify, takes the
// marks at a stroke's start, shows the live marks and records a history
// state when a stroke that touched the image ends.

#include "masking/refine/PenStroke.h"
#include "masking/refine/ToolProcess.h"

#include <map>
#include <mutex>

namespace Orvik {

namespace DataStorage {
class DataPyramid;
}

// What the pen effect needs of its owner: the two mark pyramids (8-bit,
// marks in channel 12) and the mark history.
class PenMarksOwner {
public:
    virtual DataStorage::DataPyramid& redMarks() = 0;
    virtual DataStorage::DataPyramid& blueMarks() = 0;
    virtual void pushHistory() = 0;

protected:
    ~PenMarksOwner() = default;
};

class PenEffect : public ToolEffect {
    Q_OBJECT
public:
    explicit PenEffect(PenMarksOwner* owner, QObject* parent = nullptr);

    void beginStroke(const ToolEvent& event, DataStorage::ProgressData* progress) override;
    void strokeTo(const ToolEvent& previous, const ToolEvent& event, DataStorage::ProgressData* progress) override;
    bool applyStroke(const ToolEvent& event, DataStorage::ProgressData* progress) override;

    // GUI thread: the next stroke id, with its record stored.
    std::int32_t newStroke(const StrokeRecord& record);
    std::int32_t strokeCounter() const { return counter_.load(); }
    // A copy of a stroke's record; one with the defaults is created when missing.
    StrokeRecord record(std::int32_t strokeId);
    std::size_t recordCount();

    // The working state; touch it only while the stroke thread waits or is stopped.
    PenStroke& stroke() { return stroke_; }

public slots:
    void guiNotify(int code, const void* data = nullptr) override;

private:
    void prepareStroke();
    void flushToView();

    PenMarksOwner* owner_;
    std::atomic<std::int32_t> counter_{0};
    PenStroke stroke_;
    std::map<std::int32_t, StrokeRecord> records_;
    std::mutex recordMutex_;
};

} // namespace Orvik

/*
 * Connects pen events to the stroke's pixel work and to the owner's mark pyramids. newStroke
 * stores a record under an id, and the event methods look it up by that id. guiNotify must prepare
 * the planes before the first event, and at the end it flushes them, pushes history and drops the
 * record. The mutex covers the records but not stroke_, so the two threads must take turns on it.
 */
#include "masking/refine/PenEffect.h"

#include "storage/DataPyramid.h"

namespace Orvik {

using DataStorage::DataChannel;
using DataStorage::DataPyramid;

namespace {

const DataChannel* marksOf(const DataPyramid& p)
{
    if (p.levelCount() == 0)
        return nullptr;
    const DataPyramid::Level& l = p.level(0);
    return l.channelForRead(l.rect(), DataStorage::kChIndexed);
}

} // namespace

PenEffect::PenEffect(PenMarksOwner* owner, QObject* parent) : ToolEffect(parent), owner_(owner) {}

std::int32_t PenEffect::newStroke(const StrokeRecord& r)
{
    // The counter is atomic and needs no lock; the first id is 1.
    const std::int32_t id = ++counter_;
    std::lock_guard<std::mutex> lock(recordMutex_);
    records_[id] = r;
    return id;
}

StrokeRecord PenEffect::record(std::int32_t strokeId)
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    return records_[strokeId];
}

std::size_t PenEffect::recordCount()
{
    std::lock_guard<std::mutex> lock(recordMutex_);
    return records_.size();
}

void PenEffect::beginStroke(const ToolEvent& event, DataStorage::ProgressData*)
{
    // The tip comes first because stamp takes its box size from it.
    stroke_.setTip(record(event.strokeId));
    stroke_.stamp(event.x, event.y);
}

void PenEffect::strokeTo(const ToolEvent& previous, const ToolEvent& event, DataStorage::ProgressData*)
{
    // The record supplies the dab spacing; the tip is still the one beginStroke set.
    stroke_.strokeSegment(record(previous.strokeId), previous.x, previous.y, event.x, event.y);
}

bool PenEffect::applyStroke(const ToolEvent& event, DataStorage::ProgressData*)
{
    if (stroke_.markDirty.isEmpty())
        return false;
    return stroke_.apply(record(event.strokeId).mode);
}

void PenEffect::prepareStroke()
{
    const DataChannel* red = marksOf(owner_->redMarks());
    const DataChannel* blue = marksOf(owner_->blueMarks());
    // If either plane is missing both are replaced, so a stroke doesn't start with one real plane
    // and one default one.
    if (red && blue)
        stroke_.prepare(*red, *blue);
    else
        stroke_.prepare(DataChannel(), DataChannel());
}

void PenEffect::flushToView()
{
    if (stroke_.viewDirty.isEmpty())
        return;
    DataPyramid& red = owner_->redMarks();
    DataPyramid& blue = owner_->blueMarks();
    // Both planes are copied because a stroke in one colour also clears the other.
    red.copyData(stroke_.redLive, DataStorage::kChIndexed, stroke_.viewDirty, IPoint{0, 0});
    blue.copyData(stroke_.blueLive, DataStorage::kChIndexed, stroke_.viewDirty, IPoint{0, 0});
    red.flushUpdates();
    blue.flushUpdates();
    stroke_.viewDirty.clear();
}

void PenEffect::guiNotify(int code, const void* data)
{
    const auto* event = static_cast<const ToolEvent*>(data);
    switch (code) {
    case ToolProcess::PrepareStroke:
        prepareStroke();
        break;
    case ToolProcess::ShowStroke:
        flushToView();
        break;
    case ToolProcess::FinishStroke:
        // The flush precedes pushHistory so that the pyramids hold the stroke's last marks by
        // then. It empties viewDirty, which is why the next test uses strokeArea.
        flushToView();
        if (!stroke_.strokeArea.isEmpty())
            owner_->pushHistory();
        if (event) {
            std::lock_guard<std::mutex> lock(recordMutex_);
            records_.erase(event->strokeId);
        }
        break;
    default:
        break;
    }
}

} // namespace Orvik

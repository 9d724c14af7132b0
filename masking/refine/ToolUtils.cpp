/*
 * Turns pen input into queued stroke events and keeps the red and blue marks together with their
 * history. Pen presses, moves and releases go to the stroke thread, whose notifications come back
 * to the pen effect while that thread waits. pushHistory stores level 0 of both pyramids as one
 * state, and undo and redo copy a stored state back into them. Changes to the history are made
 * under its mutex and announced after the lock is released. resetMarks has to create the marks
 * before attachToWindow will start the thread.
 */
#include "masking/refine/ToolUtils.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "masking/refine/RefineLog.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <algorithm>

namespace Orvik {

using DataStorage::DataChannel;
using DataStorage::DataPalette;
using DataStorage::DataPyramid;
using DataStorage::PaletteRef;

namespace {

PaletteRef markPalette(std::uint32_t rgb)
{
    auto* p = new DataPalette;
    // The index becomes the top byte over a fixed colour, so for red entry 128 is 0x80FF0000 and
    // entry 0 has a zero top byte.
    for (int i = 0; i < DataPalette::kSize; ++i)
        p->colors[i] = (std::uint32_t(i) << 24) | rgb;
    p->count = DataPalette::kSize;
    return PaletteRef(p);
}

const char* const kPenPrefix[3] = {"RedPen", "BluePen", "ErasePen"};

int clampInt(int v, int lo, int hi) { return std::max(lo, std::min(hi, v)); }

// Gives an empty channel when the pyramid has no levels or no channel can be read, so callers need
// no null check.
DataChannel levelZeroMarks(const DataPyramid& p)
{
    if (p.levelCount() == 0)
        return DataChannel();
    const DataPyramid::Level& l = p.level(0);
    const DataChannel* c = l.channelForRead(l.rect(), DataStorage::kChIndexed);
    return c ? *c : DataChannel();
}

} // namespace

ToolUtils::ToolUtils(QObject* parent, const SettingsGroupRW* settings)
    : QObject(parent), redPalette_(markPalette(0xFF0000u)), bluePalette_(markPalette(0x0000FFu))
{
    history_ = std::make_unique<StrokeHistory>();
    thread_ = std::make_unique<ToolProcess>();
    effect_ = std::make_unique<PenEffect>(this);
    penTool_.SetHardnessCircle(true);
    penTool_.UpdatePenShape();
    connect(&penTool_, &DataView::PenTool::key_pressed, this, &ToolUtils::pen_key_pressed);
    connect(&penTool_, &DataView::PenTool::mouse_moved, this, &ToolUtils::pen_mouse_moved);
    const PenSettings& blue = pens_[1];
    penTool_.SetHardnessRatio(float(blue.hard) / 100.0f);
    penTool_.SetPenSize(blue.size);
    // The signal is emitted in the thread that created the stroke thread, while the stroke thread
    // is blocked. A direct connection makes the effect finish before the stroke thread resumes; a
    // queued one would let it run on too early.
    connect(thread_.get(), &ToolProcess::guiNotify, effect_.get(), &ToolEffect::guiNotify,
            Qt::DirectConnection);
    // A passed group is copied. With neither a group nor an application, settings_ stays null and
    // reading and writing do nothing.
    if (settings)
        settings_ = std::make_unique<SettingsGroupRW>(*settings);
    else if (auto* app = OrvikApplication::instance())
        settings_ = std::make_unique<SettingsGroupRW>(app->settingsGroup(QStringLiteral("RefineTools")));
    readSettings();
}

ToolUtils::~ToolUtils()
{
    ns_RefineEdge::logRefineWarning("~ToolUtils() exec\n");
    // The thread has to end first: while stopping, it may still deliver a notification to the
    // effect, which reaches back into this object. The explicit resets matter too, since by
    // declaration order effect_ would be destroyed before thread_.
    stopProcess();
    thread_.reset();
    effect_.reset();
    history_.reset();
    writeSettings();
    // Views that hold the pyramids see them recreated empty.
    red_ = DataPyramid();
    blue_ = DataPyramid();
}

void ToolUtils::readSettings()
{
    if (!settings_)
        return;
    for (int k = 0; k < 3; ++k) {
        PenSettings& p = pens_[k];
        const QString prefix = QLatin1String(kPenPrefix[k]);
        // The present value serves as default, and the limits hold whatever was stored: a size of
        // 5000 becomes 3000, and 3 becomes 10.
        p.size = clampInt(settings_->value(prefix + QStringLiteral(".size"), p.size).toInt(), p.sizeMin, p.sizeMax);
        p.hard = clampInt(settings_->value(prefix + QStringLiteral(".hard"), p.hard).toInt(), p.hardMin, p.hardMax);
    }
}

void ToolUtils::writeSettings()
{
    if (!settings_)
        return;
    for (int k = 0; k < 3; ++k) {
        const QString prefix = QLatin1String(kPenPrefix[k]);
        settings_->setValue(prefix + QStringLiteral(".size"), pens_[k].size);
        settings_->setValue(prefix + QStringLiteral(".hard"), pens_[k].hard);
    }
}

void ToolUtils::stopProcess()
{
    if (thread_)
        thread_->stopProcess();
}

void ToolUtils::attachToWindow(DataView::ImageWindow* window)
{
    if (red_.levelCount() == 0 || blue_.levelCount() == 0)
        return;
    if (window) {
        if (GPU::FastViewport* v = window->CurrentViewport()) {
            v->ConnectSource(&red_, DPoint{0.0, 0.0}, 7, float(opacity_), 1, nullptr);
            v->ConnectSource(&blue_, DPoint{0.0, 0.0}, 7, float(opacity_), 0, &red_);
            v->SetSourceActive(&red_, strokesVisible_, true);
            v->SetSourceActive(&blue_, strokesVisible_, true);
        }
    }
    // Reached without a window as well, so strokes can be processed with no overlay connected.
    thread_->startProcess();
}

void ToolUtils::detachFromWindow(DataView::ImageWindow* window)
{
    if (red_.levelCount() == 0 || blue_.levelCount() == 0)
        return;
    // Comes before the window check, so the thread is stopped even when there is no view to
    // disconnect.
    stopProcess();
    if (!window)
        return;
    if (GPU::FastViewport* v = window->CurrentViewport()) {
        if (v->IsConnected(&red_))
            v->DisconnectSource(&red_);
        if (v->IsConnected(&blue_))
            v->DisconnectSource(&blue_);
    }
}

void ToolUtils::resetMarks(ISize size)
{
    {
        std::lock_guard<std::mutex> lock(historyMutex_);
        history_->clear();
    }
    if (size.width > 0 && size.height > 0) {
        red_ = DataPyramid(redPalette_, size, DataStorage::ProfileRef());
        blue_ = DataPyramid(bluePalette_, size, DataStorage::ProfileRef());
        // The blank marks become the first state, so the first stroke can be undone back to them.
        pushHistory();
    } else {
        red_ = DataPyramid();
        blue_ = DataPyramid();
    }
}

void ToolUtils::pushHistory()
{
    {
        std::lock_guard<std::mutex> lock(historyMutex_);
        history_->push(MarkSnapshot{levelZeroMarks(red_), levelZeroMarks(blue_)});
    }
    // Emitted after the lock's scope, because a directly connected slot that calls canUndo or
    // currentMarks locks the same non-recursive mutex.
    emit UndoRedoChanged();
}

void ToolUtils::restore(const MarkSnapshot& s)
{
    if (red_.levelCount() == 0 || blue_.levelCount() == 0)
        return;
    red_.copyData(s.red, DataStorage::kChIndexed, s.red.rect(), IPoint{0, 0});
    blue_.copyData(s.blue, DataStorage::kChIndexed, s.blue.rect(), IPoint{0, 0});
}

void ToolUtils::undo()
{
    MarkSnapshot state;
    {
        std::lock_guard<std::mutex> lock(historyMutex_);
        const MarkSnapshot* s = history_->undo();
        if (!s)
            return;
        // The pointer leads into the history's list, where a clear could free the state once the
        // lock is gone, so a copy is taken.
        state = *s;
    }
    // Written outside the lock: the pyramids announce to their views here.
    restore(state);
    emit UndoRedoChanged();
}

void ToolUtils::redo()
{
    MarkSnapshot state;
    {
        std::lock_guard<std::mutex> lock(historyMutex_);
        const MarkSnapshot* s = history_->redo();
        if (!s)
            return;
        state = *s;
    }
    // Written outside the lock: the pyramids announce to their views here.
    restore(state);
    emit UndoRedoChanged();
}

bool ToolUtils::canUndo() const
{
    std::lock_guard<std::mutex> lock(historyMutex_);
    return history_->canUndo();
}

bool ToolUtils::canRedo() const
{
    std::lock_guard<std::mutex> lock(historyMutex_);
    return history_->canRedo();
}

bool ToolUtils::hasHistory() const
{
    std::lock_guard<std::mutex> lock(historyMutex_);
    // False while there is only one state, as right after resetMarks.
    return history_->canUndo() || history_->canRedo();
}

MarkSnapshot ToolUtils::currentMarks() const
{
    std::lock_guard<std::mutex> lock(historyMutex_);
    return history_->current();
}

std::int32_t ToolUtils::currentStateId() const
{
    std::lock_guard<std::mutex> lock(historyMutex_);
    return history_->currentId();
}

void ToolUtils::selectPen(int toolId)
{
    if (toolId == MinusTool)
        penCode_ = RedPen;
    else if (toolId == PlusTool)
        penCode_ = BluePen;
    else if (toolId == EraseTool)
        penCode_ = ErasePen;
    const PenSettings& p = penSettings(toolId);
    penTool_.SetPenSize(p.size);
    penTool_.SetHardnessRatio(float(p.hard) / 100.0f);
    penTool_.UpdatePenShape();
}

PenSettings& ToolUtils::penSettings(int toolId)
{
    if (toolId == MinusTool)
        return pens_[0];
    if (toolId == PlusTool)
        return pens_[1];
    // Every id other than MinusTool and PlusTool gets the eraser's settings. The reference is
    // writable, and the next press reads its size and hardness from there.
    return pens_[2];
}

int ToolUtils::currentPenId() const
{
    switch (penCode_) {
    case ErasePen:
        return EraseTool;
    case RedPen:
        return MinusTool;
    case BluePen:
        return PlusTool;
    default:
        return 0;
    }
}

void ToolUtils::pen_key_pressed(bool pressed, QPointF point)
{
    std::int32_t id;
    if (pressed) {
        // Pen codes are not array positions: RedPen (1) uses entry 0, BluePen (3) entry 1 and
        // ErasePen (0) entry 2.
        const PenSettings& p = pens_[penCode_ == RedPen ? 0 : penCode_ == BluePen ? 1 : 2];
        StrokeRecord r;
        r.mode = penCode_;
        // Size is a diameter and hardness a percentage: 100 and 80 give a radius of 50 and a
        // hardness of 0.8.
        r.radius = float(p.size) * 0.5f;
        r.hardness = float(p.hard) / 100.0f;
        r.aspect = 1.0f;
        r.angle = 0;
        id = effect_->newStroke(r);
    } else {
        id = effect_->strokeCounter();
    }
    // Queued before the wake-up, since the event loop on the other side ends as soon as it finds
    // the queue empty.
    thread_->appendEvent(
        {effect_.get(), pressed ? ToolEvent::Press : ToolEvent::Release, point.x(), point.y(), id});
    // A busy thread picks up a press by itself, because it looks at the queue again before it
    // finishes. A release wakes it in either case.
    if (thread_->isIdle() || !pressed)
        emit thread_->wakeUp();
    emit strokeVisibleChanged(pressed);
}

void ToolUtils::pen_mouse_moved(QPointF, QPointF to)
{
    // The starting point is not needed, since the stroke thread pairs each event with the one
    // before it. Moves outside a stroke are queued too and ignored there.
    thread_->appendEvent({effect_.get(), ToolEvent::Move, to.x(), to.y(), effect_->strokeCounter()});
    if (thread_->isIdle())
        emit thread_->wakeUp();
}

} // namespace Orvik

#pragma once

#include "storage/Geometry.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Orvik::DataStorage {

// Counts the steps of the current stage and carries the cancel flag. step and
// advance may be called from many threads at once; the stage operations of
// ProgressData take the recursive mutex and belong to the job's own thread.
class BaseProgressData {
public:
    BaseProgressData() = default;
    BaseProgressData(const BaseProgressData&) = delete;
    BaseProgressData& operator=(const BaseProgressData&) = delete;

    virtual void step();
    virtual void advance(int n);
    virtual ~BaseProgressData();

    int stepCount() const { return m_stepCount; }
    // Under the lock: the current stage's step total becomes n, no step done.
    void setStepCount(int n);
    int stepsDone() const { return m_stepsDone.load(std::memory_order_relaxed); }

    // Set by the controlling thread; the job polls it after its steps. The
    // record's own operations never read or clear it.
    void cancel() { m_cancelled.exchange(true); }
    bool isCancelled() const { return m_cancelled.load(); }
    // Asks a running calculation to start over with newer parameters; the
    // job polls it beside the cancel flag, and a reset clears both.
    void interrupt() { m_interrupted.exchange(true); }
    bool isInterrupted() const { return m_interrupted.load(); }

protected:
    int m_stepCount = 0;
    std::atomic<int> m_stepsDone{0};
    std::recursive_mutex m_mutex;
    std::atomic<bool> m_cancelled{false};
    std::atomic<bool> m_interrupted{false};
};

class ProgressStageGuard;

// Progress of one job as a fraction in [0, 1]. Algorithms declare their own
// steps and nested stages; the record maps them onto the overall fraction.
// A null record everywhere means "run without reporting".
class ProgressData : public BaseProgressData {
public:
    explicit ProgressData(bool flat = false);
    ~ProgressData() override;

    void step() override;
    void advance(int n) override;

    // Lock-free; a result computed from values another thread has already
    // superseded is dropped.
    void updateFraction();
    double fraction() const { return m_fraction.load(); }
    bool isFlat() const { return m_flat; }

    // Enters the next phase of the current stage: finished steps are folded
    // into the completed part, and the phase covers w of the stage (cut to
    // what is left of it).
    void beginPhase(double w);
    // The nested stage spans the current phase of the enclosing one.
    void pushStage();
    // Ends the innermost stage; the phase it spanned counts as complete.
    // Without an open stage it does nothing.
    void popStage();
    // Stages currently open (0 in flat mode).
    int stageDepth();

    // Makes the record ready for the next job of a work thread that reuses it
    // (not for flat records).
    void reset();

    // Nested stage for the lifetime of the returned guard; null is allowed.
    [[nodiscard]] static ProgressStageGuard scopedStage(ProgressData* progress);

    // Nested stage with one step per 64x64 tile that the rectangle
    // [left, right) x [top, bottom) touches; null is allowed.
    static void pushTileStage(ProgressData* progress, int left, int top, int right, int bottom);
    static void pushTileStage(ProgressData* progress, const IRect& r)
    {
        pushTileStage(progress, r.left, r.top, r.right, r.bottom);
    }
    static void popTileStage(ProgressData* progress);
    static int tileCount(int left, int top, int right, int bottom);

    // What a progress widget shows: the fraction scaled to the display
    // range (rounded, halves away from zero) plus the display offset. The
    // widget sets both; a reset keeps them.
    void setDisplayRange(int offset, int range)
    {
        m_displayOffset.store(offset);
        m_displayRange.store(range);
    }
    int displayOffset() const { return m_displayOffset.load(); }
    int displayRange() const { return m_displayRange.load(); }
    int displayValue() const;

    // Set by a job that cannot tell how far it is; a widget then shows a
    // busy indicator.
    void setIndeterminate(bool on) { m_indeterminate.store(on); }
    bool isIndeterminate() const { return m_indeterminate.load(); }

    // Saved with every stage and restored when the stage ends.
    std::uint8_t stageFlag() const { return m_stageFlag; }
    void setStageFlag(std::uint8_t flag) { m_stageFlag = flag; }

private:
    struct Stage {
        int stepCount;
        double offset;
        double base;
        double weight;
        double scale;
        std::uint8_t stageFlag;
    };

    void foldFinishedSteps();

    std::atomic<double> m_fraction{0.0};
    double m_offset = 0.0;   // overall fraction at which the current stage starts
    double m_base = 0.0;     // completed part of the current stage, in stage units
    double m_weight = 1.0;   // share of the stage the current phase covers
    double m_scale = 1.0;    // size of the current stage in overall units
    std::vector<Stage> m_stages;
    bool m_flat;
    std::uint8_t m_stageFlag = 0;
    std::atomic<int> m_displayOffset{0};
    std::atomic<int> m_displayRange{100};
    std::atomic<bool> m_indeterminate{false};
};

// Ends the stage begun by ProgressData::scopedStage on every way out.
class ProgressStageGuard {
public:
    explicit ProgressStageGuard(ProgressData* progress) : m_progress(progress) {}
    ProgressStageGuard(ProgressStageGuard&& other) noexcept : m_progress(other.m_progress)
    {
        other.m_progress = nullptr;
    }
    ProgressStageGuard(const ProgressStageGuard&) = delete;
    ProgressStageGuard& operator=(const ProgressStageGuard&) = delete;
    ProgressStageGuard& operator=(ProgressStageGuard&&) = delete;
    ~ProgressStageGuard();

private:
    ProgressData* m_progress;
};

} // namespace Orvik::DataStorage

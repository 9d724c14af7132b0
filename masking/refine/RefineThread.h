#pragma once
// The edge-refinement calculation. The dialog hands over the image, the
// mask or selection and the marks while the thread is stopped, writes the
// wanted settings with request() at any time, and starts the thread; a
// pass runs the stages in a fixed order and keeps the expensive ones as
// caches keyed by the settings they depend on, so a slider move repeats
// only the first stage that depends on it and those after it.
//
// Everything but the settings and the progress flags is touched by the
// dialog only while the thread is not running (or from the finished
// handler, which runs while the thread waits).

#include "masking/refine/RefineParams.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

namespace Orvik::ns_RefineEdge {

enum RefineStage : int {
    eStageMakeLab,
    eStageReduce,
    eStageRadiusStr,
    eStageRadiusMap,
    eStageRadiusMix,
    eStageSmooth,
    eStageFeather,
    eStageContrast,
    eStageDecontame,
    eStageCount
};
// "MakeLab", "makeReduce", "RadiusStr", ... (the progress plan's names).
const char* stageName(int stage);

class calcThread : public QThread {
public:
    explicit calcThread(QObject* parent = nullptr);
    // Cancels and waits.
    ~calcThread() override;

    // Inputs, only while the thread is stopped. A new image drops the Lab
    // planes; a new alpha (also the start of the result alpha) drops the
    // caches that depend on it.
    void setSourceImage(const DataStorage::PixelPlane& image);
    void setSourceAlpha(const DataStorage::DataChannel& alpha);
    // 8-bit red (keep the edge) and blue (widen the zone) marks of the
    // brushes' state `version`; empty channels mean no marks.
    void setMarks(const DataStorage::DataChannel& red, const DataStorage::DataChannel& blue, int version);
    int markVersion() const { return markVersion_; }
    // Empties every plane, channel and cache; only while stopped.
    void clearData();

    // At any time.
    void request(const calcParams& p);
    calcParams requestedParams() const;
    // Sets the requested, working and finished records at once; only while
    // stopped (a new connection starts from a known state).
    void resetParams(const calcParams& p);
    calcParams finishedParams() const;
    // The record the running pass computes; once a run ended without a new
    // result, the finished one again.
    calcParams workingParams() const;
    // A running pass ends at the next stage boundary without a result. The
    // cancel holds until the next start, also when it comes before the run
    // began its first pass (whose progress reset would clear it).
    void cancel()
    {
        cancelled_.store(true);
        progress.cancel();
    }
    // QThread::start, which also forgets the last run's cancel; ignored
    // while the thread has not fully ended.
    void start(Priority priority = InheritPriority);
    // A running pass starts over with the newest request at the next boundary.
    void restart() { progress.interrupt(); }

    // After the thread ended (or in the handler of its finished signal):
    // the last run left a complete result and was not cancelled.
    bool hasResult() const { return resultReady.load() != 0 && !progress.isCancelled(); }
    // The request changed after the last run looked at it: start again.
    bool needsRun() const;
    const DataStorage::DataChannel& resultAlpha() const { return resultAlpha_; }
    // The source colours with desaturated edges (mask mode); empty until a
    // pass with desaturation first reset them.
    const DataStorage::PixelPlane& resultColours() const { return resultColours_; }

    // The 16-bit Lab copy of the image and its reduced form (the same
    // plane when the factor is 1); built when first needed.
    const DataStorage::PixelPlane& labPlane() const { return labPlane_; }
    const DataStorage::PixelPlane& reducedLabPlane() const { return reducedLab_; }

    // QThread::wait that also orders this thread after everything run did
    // (the thread library's own join is invisible to race checkers).
    void waitForEnd();

    // How often each stage did work since construction.
    int stageRuns(int stage) const { return stageRuns_[stage].load(); }
    // Called on the worker as each stage begins; set only while stopped.
    std::function<void(int stage)> stageHook;

    DataStorage::ProgressData progress;
    // 1 when the last run ended with a complete result.
    std::atomic<std::uint8_t> resultReady{0};

protected:
    void run() override;

private:
    struct Cache {
        DataStorage::DataChannel channel;
        int maskMode = 0;
        int radius = -1; // "EdgeRadius" of the radius map
        int packed = 0;
        int strokes = -1;
        int smooth = 0;
        int feather = 0;
        void invalidate() { maskMode = 0, radius = -1, packed = 0, strokes = -1, smooth = 0, feather = 0; }
    };
    enum class PassEnd { Done, Restart, Stop };

    PassEnd pass();
    bool labCurrent() const;
    void resetColours();
    bool fresh(const Cache& cache, int stage) const;
    void setKeys(Cache& cache, int stage) const;
    void beginStage(int stage, double share);

    mutable std::mutex mutex_; // guards the three records
    calcParams requested_;
    calcParams working_;
    calcParams finished_;

    DataStorage::PixelPlane sourceImage_;
    DataStorage::DataChannel sourceAlpha_;
    DataStorage::DataChannel redMarks_;
    DataStorage::DataChannel blueMarks_;
    int markVersion_ = -1;
    DataStorage::DataChannel resultAlpha_;
    DataStorage::PixelPlane resultColours_;
    DataStorage::PixelPlane labPlane_;
    DataStorage::PixelPlane reducedLab_;
    bool labDone_ = false; // both Lab planes complete for the current image
    bool coloursDirty_ = false; // resultColours_ desaturated since its last reset
    Cache radiusStr_, radiusMap_, radiusMix_, smooth_, feather_;

    std::atomic<int> stageRuns_[eStageCount] = {};
    std::atomic<int> runsEnded_{0};
    std::atomic<bool> cancelled_{false};
};

} // namespace Orvik::ns_RefineEdge

#pragma once
// The chroma key's background calculation. The panel writes the wanted
// settings into `requested` (under `mutex`) and starts the thread, or
// interrupts it when it is running; the thread computes until its last
// result matches `requested`, and leaves the alpha (and, with colour work,
// the recovered colours) in its own fields for the panel to copy.
//
// Planes and channels are touched by the panel only while the thread is
// not running; the progress record's flags at any time.

#include "masking/chromakey/ChromaKeyParams.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <mutex>

namespace Orvik::ns_ChromaKey {

struct ChromaKernelParams;

// The kernel block for p over a Lab copy laid out as labFormat: used keys
// (alpha not zero) compacted in order and converted into the working Lab
// space as 16-bit values; levels and strengths scaled; the desaturation
// table when asked for.
ChromaKernelParams buildKernelParams(const ChromaKeyParams& p, const DataStorage::PixelFormat& labFormat);

class calcThread : public QThread {
    Q_OBJECT
public:
    explicit calcThread(QObject* parent = nullptr);
    ~calcThread() override;

    // Hands over the layer to key (state 1); the thread must not be running.
    // mask: the layer mask at connection, of the source's size.
    void setSource(const DataStorage::PixelPlane& source, const DataStorage::DataChannel& mask);
    // Empties the planes and channels (state 0); the thread must not be running.
    void clearSource();
    // Writes requested; true when it differs from the record being computed.
    bool request(const ChromaKeyParams& p);
    // After the thread finished: the result fields hold the result for
    // what is requested now (also when a late interrupt left its flags set).
    bool resultUsable();
    // After the thread finished: a change came in after its last look, so
    // it has to run again.
    bool needsRun();
    // QThread::wait that also orders this thread after everything run did
    // (the thread library's own join is invisible to race checkers).
    void waitForEnd();
    // Asks a running pass to start over with the newest request.
    void interrupt();

    std::mutex mutex; // guards the three records
    ChromaKeyParams requested;
    ChromaKeyParams current;
    ChromaKeyParams computed;

    bool sourceHasAlpha = false;
    DataStorage::PixelPlane sourcePlane;
    DataStorage::PixelPlane labPlane;
    DataStorage::DataChannel initialMask;
    DataStorage::DataChannel alphaChannel;
    DataStorage::DataChannel keyIndexChannel;
    DataStorage::PixelPlane colorPlane;
    // Blurred local keys of the Gradient mode, for the colour pass.
    DataStorage::PixelPlane localKeys;
    DataStorage::ProgressData progress;
    // Atomic so that whoever reads them after the thread ends sees its
    // writes before them, whatever the thread library tells the checkers.
    std::atomic<bool> resultReady{false};
    std::atomic<int> state{0}; // 0 no source, 1 source set, 2 prepared
    std::atomic<int> runsEnded{0};
    // Called on the worker as each stage of a pass begins (0 alpha, 1 Gauss
    // blur, 2 smart blur, 3 colours); set only while stopped.
    std::function<void(int stage)> stageHook;

protected:
    void run() override;

private:
    void prepare();
    void runLoop();
    // One pass for current; false when it ended without a result
    // (interrupted: *restart set; cancelled or unusable types: not).
    bool computePass(bool& restart);
    void beginStage(int stage);

    bool colorsDirty = false; // colorPlane recovered since its last reset
};

} // namespace Orvik::ns_ChromaKey

#pragma once
// The LUT editor's preview worker: applies the caller's LUT to the visible
// part of one level of the sample in 64 x 64 tiles, skipping tiles already
// computed for the same level, LUT version and interpolation. The GUI thread
// fills request and source only while no run is busy and the thread is not
// running, and reads the results only after the thread has ended; while it
// runs, the cancel flag is the one shared value.

#include "panels/lut/Adj_LUTedit_UI.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"
#include "storage/Region.h"

#include <QThread>

#include <atomic>
#include <functional>

struct PreviewRequest {
    Orvik::DataStorage::Region rectangles;
    int level = -1;
    int version = -1;
    Orvik::Document::cLUT_1D3_3D::ptr_t data;
    bool trilinear = false;
};

class Adj_LUTedit_UI::PreviewThread : public QThread, public Orvik::DataStorage::ProgressData {
public:
    // The tile work; Adjustment_LUT3D::applyTile unless a test counts or holds it.
    using TileWork = std::function<bool(Orvik::Document::cLUT_1D3_3D::ptr_t, bool,
                                        const Orvik::DataStorage::PixelPlane&, Orvik::DataStorage::PixelPlane&,
                                        const Orvik::DataStorage::Region&, Orvik::DataStorage::ProgressData*)>;

    explicit PreviewThread(QObject* parent = nullptr);

    // Waits for the run, then takes its results over.
    void join();
    // Orders the ended run's writes before the caller's reads where a race
    // detector sees it (Qt's own wait is invisible to one).
    void takeOver() const { (void)ended.load(std::memory_order_acquire); }

    bool finished = false;
    Orvik::DataStorage::PixelPlane source;
    Orvik::DataStorage::PixelPlane destination;
    Orvik::DataStorage::Region doneRegion;
    Orvik::DataStorage::Region resultRegion;
    PreviewRequest lastRequest;
    PreviewRequest request;
    TileWork tileWork;

protected:
    void run() override;

private:
    void perform();
    std::atomic<bool> ended{false};
};

/*
 * Applies the LUT to the sample on its own thread, computing only the parts of the requested area
 * that are not yet done for the same settings.
 */
#include "panels/lut/LutPreview.h"

#include "document/adjustments/Adjustment_LUT3D.h"

using namespace Orvik;

Adj_LUTedit_UI::PreviewThread::PreviewThread(QObject* parent)
    : QThread(parent), tileWork(&Document::Adjustment_LUT3D::applyTile)
{
}

void Adj_LUTedit_UI::PreviewThread::join()
{
    wait();
    takeOver();
}

void Adj_LUTedit_UI::PreviewThread::run()
{
    perform();
    // Last: what the run wrote is published with it.
    ended.store(true, std::memory_order_release);
}

void Adj_LUTedit_UI::PreviewThread::perform()
{
    if (destination.size() != source.size())
        destination = source;
    // Finished areas hold only for the level, version and interpolation they were computed with.
    if (request.level != lastRequest.level || request.version != lastRequest.version ||
        request.trilinear != lastRequest.trilinear) {
        doneRegion.clear();
        resultRegion.clear();
    }
    DataStorage::Region work = request.rectangles;
    work.snap(64, false);
    work.clip(source.rect());
    work.subtract(doneRegion);
    if (work.isEmpty() || isCancelled()) {
        finished = true;
        return;
    }
    // On failure doneRegion and lastRequest are not advanced, so the same area is computed again
    // next time.
    if (!tileWork(request.data, request.trilinear, source, destination, work, this)) {
        finished = false;
        return;
    }
    lastRequest = request;
    lastRequest.rectangles = work;
    doneRegion.unite(work);
    resultRegion.unite(work);
    finished = true;
}

#pragma once
// What the LUT editor's tests share: opening the dialog on a sample, taking
// a preview run's end over without waiting on time, and dragging a node.
#include "panels/lut/Adj_LUTedit_UI.h"
#include "panels/lut/LutPreview.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>

namespace LutEditorTest {

// The preview run's end, taken over now (its finished signal is queued).
inline void settlePreview(Adj_LUTedit_UI& dialog)
{
    dialog.previewWorker().join();
    QCoreApplication::sendPostedEvents(&dialog, QEvent::MetaCall);
}

// Also the runs a view change during a run deferred, until none is left: a
// publication asked for while one runs waits for a timer instead.
inline void settleAllPreviews(Adj_LUTedit_UI& dialog)
{
    do {
        settlePreview(dialog);
        // The deferred run is queued by the end just taken over.
        QCoreApplication::sendPostedEvents(&dialog, QEvent::MetaCall);
    } while (dialog.previewBusy());
}

// The loading's preview runs taken over. The sample view's update may land
// while the first run is busy (a slow machine), and the run it defers starts
// only when that run's end is taken over: it is awaited too, or a test's
// first publication would find a run going and wait for a timer.
inline void settleLoading(Adj_LUTedit_UI& dialog)
{
    settleAllPreviews(dialog);
}

// Shown, loaded and ready, with the loading's preview runs taken over.
inline void openOn(Adj_LUTedit_UI& dialog, Orvik::Document::Adjustment_LUT3D::sParams& desc,
                   const Orvik::DataStorage::PixelPlane& sample)
{
    dialog.resize(900, 700);
    dialog.show();
    dialog.loadLUT(desc, sample);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    settleLoading(dialog);
}

// Presses on a node of the view and drags it by delta.
inline void dragNode(PolarView* view, int node, const QPoint& delta)
{
    const auto sp = view->screenOf(node);
    const QPoint p(int(sp.xoff), int(sp.yoff));
    QMouseEvent hover(QEvent::MouseMove, p, view->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &hover);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, p);
    QMouseEvent drag(QEvent::MouseMove, p + delta, view->mapToGlobal(p), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, p + delta);
}

// Presses on the view's current node and drags it by delta.
inline void dragCurrentNode(PolarView* view, const QPoint& delta)
{
    dragNode(view, view->currentNode(), delta);
}

} // namespace LutEditorTest

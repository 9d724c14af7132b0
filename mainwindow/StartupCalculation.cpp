/*
 * Runs one background calculation and keeps the window's interactivity and progress widget in step
 * with it. start locks the window and launches the thread; its finished signal comes back queued
 * to runFinishEvent, which unlocks the window and records the outcome. stop ends the run and
 * destroys the thread, after which the other methods find none and return.
 */
#include "mainwindow/StartupCalculation.h"

#include "mainwindow/CalcThread.h"
#include "mainwindow/EvalProgressBar.h"
#include "mainwindow/Interactivity.h"
#include "storage/ProgressData.h"
#include "view/ImageWindow.h"

namespace Orvik::MainWindow {

namespace {
// The widget stays up this long after the end, so a quick run does not flash.
constexpr int kRemoveDelayMs = 1000;
} // namespace

StartupCalculation::StartupCalculation(::DataUtils* data, Interactivity* interactivity,
                                       DataView::ImageWindow* imageWindow, Document::EvalProgressBar* progressBar,
                                       QObject* parent)
    : QObject(parent), m_data(data), m_interactivity(interactivity), m_imageWindow(imageWindow),
      m_progressBar(progressBar), m_thread(std::make_unique<CalcThread>(data, nullptr))
{
    // The unique_ptr owns the thread, hence its null parent. Queued, so the slot touches widgets
    // from this object's thread and not from the worker.
    connect(m_thread.get(), &QThread::finished, this, &StartupCalculation::runFinishEvent, Qt::QueuedConnection);
}

StartupCalculation::~StartupCalculation()
{
    stop();
}

void StartupCalculation::start()
{
    if (m_started || !m_thread)
        return;
    m_started = true;
    if (m_interactivity)
        m_interactivity->setInteractive(false, true);
    // Reset before the thread starts, as both sides use this object from then on.
    m_thread->progress().reset();
    m_thread->start(QThread::InheritPriority);
    if (m_progressBar) {
        m_progressBar->setProgress(&m_thread->progress());
        m_progressBar->setButtonMode(0);
        if (m_imageWindow)
            m_imageWindow->SetProgressWidget(m_progressBar, 0);
    }
}

void StartupCalculation::cancel()
{
    if (m_thread)
        m_thread->progress().cancel();
}

void StartupCalculation::stop()
{
    if (!m_thread)
        return;
    // A finished that is still queued must not reach a window going away.
    disconnect(m_thread.get(), nullptr, this, nullptr);
    if (m_thread->isRunning())
        m_thread->progress().cancel();
    m_thread->wait();
    // The bar points at the progress object inside the thread, so it lets go before the thread is
    // destroyed.
    if (m_progressBar)
        m_progressBar->setProgress(nullptr);
    // A different widget shown in the meantime is left in place.
    if (m_imageWindow && m_progressBar && m_imageWindow->GetProgressWidget() == m_progressBar)
        m_imageWindow->SetProgressWidget(nullptr, 0);
    m_thread.reset();
}

void StartupCalculation::runFinishEvent()
{
    if (!m_thread) {
        qWarning("runFinishEvent(): thr_ == NULL\n");
        return;
    }
    if (m_imageWindow)
        m_imageWindow->SetProgressWidget(nullptr, kRemoveDelayMs);
    if (m_interactivity)
        m_interactivity->setInteractive(true, true);
    // A run that succeeded although cancel was requested counts as not ready.
    m_labReady = m_thread->result() && !m_thread->progress().isCancelled();
    if (m_labReady && m_imageWindow)
        m_imageWindow->SetSplitTabbedIndex(0, true);
    qWarning("runFinishEvent(): makeLabOk = %d\n", m_labReady ? 1 : 0);
}

} // namespace Orvik::MainWindow

// The window's start-up: the Lab copy is built on CalcThread after the first
// show while the window is not interactive, with the progress widget over
// mainView. setInteractive is the one switch between working and waiting
// (the tool and command slots test isInteractive, so nothing edits data
// that is being rebuilt).
#include "mainwindow/PluginUI.h"

#include "mainwindow/CalcThread.h"
#include "mainwindow/EvalProgressBar.h"
#include "storage/ProgressData.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QCursor>
#include <QStackedWidget>
#include <QToolButton>

namespace {
// The widget stays up this long after the end, so a quick run does not flash.
constexpr int kProgressRemoveDelayMs = 1000;
} // namespace

void PluginUI::createCalculation()
{
    m_calcThread = new CalcThread(m_data.get(), this);
    connect(m_calcThread, &QThread::finished, this, &PluginUI::runFinishEvent, Qt::QueuedConnection);
    // Hidden until the image window floats it over the view.
    m_progressBar = new Orvik::Document::EvalProgressBar(nullptr, this);
    connect(m_progressBar, &Orvik::Document::EvalProgressBar::Canceled, this, &PluginUI::exitCancel);
}

void PluginUI::startCalculation()
{
    setInteractive(false, true);
    m_calcThread->progress().reset();
    m_calcThread->start(QThread::InheritPriority);
    m_progressBar->setProgress(&m_calcThread->progress());
    m_progressBar->setButtonMode(0);
    mainView->SetProgressWidget(m_progressBar, 0);
}

void PluginUI::runFinishEvent()
{
    if (!m_calcThread) {
        qWarning("runFinishEvent(): thr_ == NULL\n");
        return;
    }
    mainView->SetProgressWidget(nullptr, kProgressRemoveDelayMs);
    setInteractive(true, true);
    const bool labReady = m_calcThread->result() && !m_calcThread->progress().isCancelled();
    if (labReady)
        mainView->SetSplitTabbedIndex(0, true);
    qWarning("runFinishEvent(): makeLabOk = %d\n", labReady ? 1 : 0);
}

void PluginUI::exitCancel()
{
    if (m_calcThread)
        m_calcThread->progress().cancel();
    // Projects: the bar's Cancel also ends a load or save.
    cancelProjectThreads();
}

void PluginUI::OnStopActionTriggered()
{
    exitCancel();
}

void PluginUI::setInteractive(bool enabled, bool panels)
{
    m_interactive = enabled;
    suspendHotkeys(!enabled);
    if (enabled) {
        unsetCursor();
        showActiveTool();
    } else {
        if (m_pickButton)
            stopPicking();
        mainView->SetTool(nullptr);
        setCursor(Qt::WaitCursor);
    }
    if (panels) {
        serviceTopPanel->setEnabled(enabled);
        toolsPanel->setEnabled(enabled);
        stackedParams->setEnabled(enabled);
        if (enabled) {
            mainNavigator->unsetCursor();
            mainView->unsetCursor();
        } else {
            mainNavigator->setCursor(Qt::ArrowCursor);
        }
    } else {
        setEnabled(enabled);
    }
}

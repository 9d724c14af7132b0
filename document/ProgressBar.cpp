#include "document/ProgressBar.h"

#include "storage/ProgressData.h"

#include <QCoreApplication>
#include <QTimerEvent>

namespace Orvik::Document {

ProgressBarControl::ProgressBarControl(DataStorage::ProgressData* progress, ProgressBarView* view,
                                       QObject* parent)
    : QObject(parent), m_view(view), m_progress(progress)
{
    m_view->SetButtonsVisible(true, false);
    retranslateUi();
    m_view->SetBarValue(0);
    if (m_progress)
        m_progress->setDisplayRange(kMinimum, kMaximum - kMinimum);
}

ProgressBarControl::~ProgressBarControl() = default;

void ProgressBarControl::SetProgress(DataStorage::ProgressData* progress)
{
    if (progress == m_progress)
        return;
    ShowRecord(progress);
}

void ProgressBarControl::ShowRecord(DataStorage::ProgressData* progress)
{
    m_progress = progress;
    if (m_progress)
        m_progress->setDisplayRange(kMinimum, kMaximum - kMinimum);
    m_lastIndeterminate = false;
    m_view->SetBarRange(kMinimum, kMaximum);
    m_view->SetBarValue(0);
}

void ProgressBarControl::SetMode(int mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    m_view->SetButtonsVisible(m_mode == CancelButton, m_mode == CommitButton);
    retranslateUi();
}

void ProgressBarControl::retranslateUi()
{
    const char* cancel = m_mode == CancelButton ? "Cancel" : m_mode == CommitButton ? "Stop" : "???";
    m_view->SetButtonTexts(QCoreApplication::translate("EvalProgressBar", cancel, "progress bar button"),
                           QCoreApplication::translate("EvalProgressBar", "Stop", "progress bar button"));
}

void ProgressBarControl::buttonClick()
{
    if (m_mode == CancelButton)
        emit Canceled();
    // A receiver of Canceled may have changed the mode.
    if (m_mode == CommitButton)
        emit Commited();
}

void ProgressBarControl::Shown()
{
    if (m_timerId != -1 || !m_progress)
        return;
    m_view->SetBarValue(m_progress->displayValue());
    m_timerId = startTimer(50, Qt::CoarseTimer);
}

void ProgressBarControl::Hidden()
{
    if (m_timerId != -1)
        killTimer(m_timerId);
    m_timerId = -1;
}

void ProgressBarControl::Refresh()
{
    if (!m_progress)
        return;
    const bool indeterminate = m_progress->isIndeterminate();
    if (indeterminate != m_lastIndeterminate) {
        m_lastIndeterminate = indeterminate;
        if (indeterminate)
            m_view->SetBarRange(0, 0);
        else
            m_view->SetBarRange(kMinimum, kMaximum);
    }
    m_view->SetBarValue(m_progress->displayValue());
}

void ProgressBarControl::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_timerId)
        Refresh();
    else
        QObject::timerEvent(event);
}

} // namespace Orvik::Document

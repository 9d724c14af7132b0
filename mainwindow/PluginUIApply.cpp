// Apply: the foreground's image with the user's mask as alpha goes back to
// the host through the window's host link (ApplyToHost.h).
#include "mainwindow/PluginUI.h"

#include "app/oxb/MessageLoop.h"
#include "mainwindow/ApplyToHost.h"
#include "mainwindow/WindowServices.h"

void PluginUI::saveChanges()
{
    if (!m_interactive)
        return;
    Orvik::MainWindow::ApplyOutcome outcome = Orvik::MainWindow::ApplyOutcome::Failed;
    try {
        outcome = Orvik::MainWindow::applyToHost(this, *m_data, m_resultCode, &Orvik::MainWindow::putHostChannel);
    } catch (...) {
        // The link itself failed: the run ends with that error.
        Orvik::OXB::endRunWithException(std::current_exception());
        return;
    }
    if (outcome == Orvik::MainWindow::ApplyOutcome::Sent)
        close();
}

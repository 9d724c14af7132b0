#include "mainwindow/StandIns.h"

namespace Orvik::MainWindow {

HistoryComponent::HistoryComponent(QWidget* parent) : QWidget(parent) {}

void HistoryComponent::setControlVisible(int control, bool visible)
{
    (void)control; // the empty panel has no controls yet
    (void)visible;
}

SplitPanel::SplitPanel(QObject* owner) : QObject(owner) {}

void SplitPanel::setup(QWidget* panel, DataView::ImageWindow* window, const QString& prefix)
{
    m_panel = panel;
    m_window = window;
    m_prefix = prefix;
}

} // namespace Orvik::MainWindow

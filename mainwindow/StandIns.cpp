#include "mainwindow/StandIns.h"

namespace Orvik::MainWindow {

HistoryComponent::HistoryComponent(QWidget* parent) : QWidget(parent) {}

void HistoryComponent::setControlVisible(int control, bool visible)
{
    (void)control; // the empty panel has no controls yet
    (void)visible;
}

} // namespace Orvik::MainWindow

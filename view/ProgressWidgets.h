#pragma once
// The face of a job's progress over an image view. The widget itself lives
// with the main window; the panels and tools below it ask for one through
// this hook, so they build without it (tests get none).

#include <functional>

class QWidget;

namespace Orvik::DataStorage {
class ProgressData;
}

namespace Orvik::DataView {

using ProgressWidgetFactory = std::function<QWidget*(DataStorage::ProgressData* progress, QWidget* parent)>;

void setProgressWidgetFactory(ProgressWidgetFactory factory);
// A progress widget without buttons over the record, or null without a factory.
QWidget* makeProgressWidget(DataStorage::ProgressData* progress, QWidget* parent);

} // namespace Orvik::DataView

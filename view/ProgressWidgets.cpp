/*
 * Holds one factory for progress widgets, set by one function and called by the other, which
 * returns null while no factory is set.
 */
#include "view/ProgressWidgets.h"

#include <utility>

namespace Orvik::DataView {

namespace {
ProgressWidgetFactory& factory()
{
    static ProgressWidgetFactory instance;
    return instance;
}
} // namespace

void setProgressWidgetFactory(ProgressWidgetFactory f)
{
    factory() = std::move(f);
}

QWidget* makeProgressWidget(DataStorage::ProgressData* progress, QWidget* parent)
{
    return factory() ? factory()(progress, parent) : nullptr;
}

} // namespace Orvik::DataView

/*
 * Builds the selection tools and hands them to the caller with their data source set: the quick
 * selection tool gets the data holder itself, the shape tools the workspace it holds at the time
 * of the call.
 */
#include "mainwindow/StandIns.h"

#include "mainwindow/DataUtils.h"
#include "tools/quickselect/SmartTool.h"
#include "tools/selection/ShapeSelectionTool.h"

namespace Orvik::MainWindow {

std::unique_ptr<MyAbstractTool> makeQuickSelectionTool(::DataUtils* data)
{
    auto tool = std::make_unique<SmartTool>();
    tool->setDataUtils(data);
    return tool;
}

std::unique_ptr<MyAbstractTool> makeShapeSelectionTool(int kind, ::DataUtils* data)
{
    std::unique_ptr<ShapeSelectionTool> tool;
    switch (kind) {
    case 0:
        tool = std::make_unique<RectangleSelectionTool>();
        break;
    case 1:
        tool = std::make_unique<EllipseSelectionTool>();
        break;
    case 2:
        tool = std::make_unique<FreelinesSelectionTool>();
        break;
    // Unknown kinds end here too, so a tool is returned for any value.
    default:
        tool = std::make_unique<PolylinesSelectionTool>();
        break;
    }
    if (data)
        tool->setWorkSpace(data->workspace());
    return tool;
}

} // namespace Orvik::MainWindow

#pragma once
// Thin objects the window needs before their real versions exist. Their
// interfaces are the ones the window calls and connects. Each is made in one
// place: the make* functions at the end, which the real classes replace.
#include "tools/base/MyAbstractTool.h"

#include <memory>

class DataUtils;

namespace Orvik::Document {
class WorkSpace;
}
namespace Orvik::DataView {
class ImageWindow;
class Navigator;
} // namespace Orvik::DataView

namespace Orvik::MainWindow {

// A tool that keeps what it is given and draws nothing (the registry's
// settings are tested through it).
class ParameterStandIn : public MyAbstractTool {
    Q_OBJECT

public:
    using MyAbstractTool::MyAbstractTool;
    void getToolParameters(Orvik::ToolParameterMap& map) override { map = m_parameters; }
    void setToolParameters(const Orvik::ToolParameterMap& map) override { m_parameters = map; }
    void UpdateCursor(int) override {}

signals:
    void DefaultsClicked();

private:
    Orvik::ToolParameterMap m_parameters;
};

// The Quick Selection tool, reading the window's data holder.
std::unique_ptr<MyAbstractTool> makeQuickSelectionTool(::DataUtils* data);
// kind: 0 rectangle, 1 ellipse, 2 free lines, 3 polylines.
std::unique_ptr<MyAbstractTool> makeShapeSelectionTool(int kind, ::DataUtils* data);

} // namespace Orvik::MainWindow

/*
 * Keeps a tool's texts by id and ties the tool to one of a window's two views. The setters fill
 * the maps and the getters read the entry for toolId_, so changing that id switches title, icon
 * and hint together. The view chosen at construction decides both the viewport and the input flag.
 */
#include "tools/base/MyAbstractTool.h"

#include "view/ImageWindow.h"
#include "view/ToolHost.h"

namespace Orvik {

MyAbstractTool::MyAbstractTool(QObject* parent) : MyAbstractTool(false, parent) {}

MyAbstractTool::MyAbstractTool(bool secondView, QObject* parent) : QObject(parent), secondView_(secondView) {}

MyAbstractTool::~MyAbstractTool()
{
    contexts_.clear();
    titles_.clear();
    icons_.clear();
    hints_.clear();
}

void MyAbstractTool::setToolTitle(int id, QLatin1String context, QLatin1String title)
{
    // QLatin1String only points at its characters, so they must outlive the tool, as literals do.
    // A repeated id replaces the earlier entry.
    contexts_.insert(id, context);
    titles_.insert(id, title);
}

void MyAbstractTool::setToolIcon(int id, QLatin1String icon)
{
    icons_.insert(id, icon);
}

void MyAbstractTool::setToolHint(int id, QLatin1String hint)
{
    hints_.insert(id, hint);
}

QLatin1String MyAbstractTool::lookup(const QMap<int, QLatin1String>& map, int id)
{
    const auto it = map.constFind(id);
    // An id without an entry gives an empty string; the end iterator must not be dereferenced.
    return it == map.constEnd() ? QLatin1String("", 0) : *it;
}

QLatin1String MyAbstractTool::toolContext() const
{
    return lookup(contexts_, toolId_);
}

QLatin1String MyAbstractTool::toolTitle() const
{
    return lookup(titles_, toolId_);
}

QLatin1String MyAbstractTool::toolIcon() const
{
    return lookup(icons_, toolId_);
}

QLatin1String MyAbstractTool::toolHint() const
{
    return lookup(hints_, toolId_);
}

GPU::FastViewport* MyAbstractTool::ToolViewport() const
{
    // Callers must expect null: without a host, or for a second-view tool on a host that is no
    // ImageWindow.
    DataView::ToolHost* host = Window();
    if (!host)
        return nullptr;
    if (!secondView_)
        return host->MasterViewport();
    // Only the image window has a second view.
    auto* window = dynamic_cast<DataView::ImageWindow*>(host);
    return window ? window->SlaveViewport() : nullptr;
}

std::uint32_t MyAbstractTool::InputFlags()
{
    return secondView_ ? kSecondPane : kFirstPane;
}

void MyAbstractTool::getToolParameters(ToolParameterMap& map)
{
    map.clear();
}

void MyAbstractTool::setToolParameters(const ToolParameterMap&) {}

QWidget* MyAbstractTool::CreateParamsUI()
{
    return nullptr;
}

} // namespace Orvik

#pragma once
// The base of every masking tool: a QObject for signals and translation,
// and the canvas-tool face the image window drives. One object may serve
// several tool-bar ids; the main window sets the id before it asks for the
// panel or the parameters, so everything id-dependent is derived from
// toolId() at the moment of each call.

#include "tools/base/ToolParameterMap.h"
#include "view/AbstractTool.h"

#include <QLatin1String>
#include <QMap>
#include <QObject>

class QWidget;

namespace Orvik::GPU {
class FastViewport;
}

namespace Orvik {

class MyAbstractTool : public QObject, public DataView::AbstractTool {
    Q_OBJECT
public:
    explicit MyAbstractTool(QObject* parent = nullptr);
    // secondView: the tool works in the second view of a split window.
    MyAbstractTool(bool secondView, QObject* parent);
    ~MyAbstractTool() override;

    bool secondView() const { return secondView_; }
    int toolId() const { return toolId_; }
    void setToolId(int id) { toolId_ = id; }

    // The registry of the ids this object serves. The texts are kept as
    // references: pass static strings.
    void setToolTitle(int id, QLatin1String context, QLatin1String title);
    void setToolIcon(int id, QLatin1String icon);
    void setToolHint(int id, QLatin1String hint);

    // The entries of the current id; empty for an id never registered.
    QLatin1String toolContext() const;
    QLatin1String toolTitle() const;
    QLatin1String toolIcon() const;
    QLatin1String toolHint() const;

    // The view the tool draws on and maps through; null without a window.
    GPU::FastViewport* ToolViewport() const;

    std::uint32_t InputFlags() override;

public slots:
    // Writes the tool's parameters; the base leaves the map empty.
    virtual void getToolParameters(Orvik::ToolParameterMap& map);
    // Takes what the map holds; missing keys keep their value.
    virtual void setToolParameters(const Orvik::ToolParameterMap& map);
    // The options panel, owned by the tool and built on the first call.
    virtual QWidget* CreateParamsUI();

private:
    static QLatin1String lookup(const QMap<int, QLatin1String>& map, int id);

    bool secondView_ = false;
    int toolId_ = 0;
    QMap<int, QLatin1String> contexts_;
    QMap<int, QLatin1String> titles_;
    QMap<int, QLatin1String> icons_;
    QMap<int, QLatin1String> hints_;
};

} // namespace Orvik

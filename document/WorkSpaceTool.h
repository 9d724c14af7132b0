#pragma once
// Tools that bind themselves to one workspace. A tool owns a canvas tool,
// the part the image window drives with mouse and key events; the view
// layer's tools implement WorkSpaceCanvasTool. A tool can record each
// command it runs as a named group of its parameters (WriteCommand).
//
// XFormUtils::Transform is the same kind of interface for transform tools.
// GUI thread only.

#include "document/WorkSpaceHooks.h"

#include <QObject>

#include <memory>

namespace Orvik {
class SettingsGroupRO;
class SettingsGroupRW;
} // namespace Orvik

namespace Orvik::Document {

class WorkSpace;

// The canvas part of a tool: it serves one workspace and may be attached
// to an image window.
class WorkSpaceCanvasTool {
public:
    virtual ~WorkSpaceCanvasTool() = default;

    virtual WorkSpace* ServedWorkSpace() const = 0;
    virtual void SetServedWorkSpace(WorkSpace* workspace) = 0;
    // The image window the canvas tool is attached to; null when none.
    virtual WorkSpaceWindow* AttachedWindow() const = 0;
    // The companion object the canvas tool draws with, readied before the
    // window takes the tool.
    virtual bool IsCompanionReady() const { return true; }
    virtual void PrepareCompanion() {}
};

class WorkSpaceTool : public QObject, public WorkSpaceClient {
    Q_OBJECT
public:
    using ptr_t = std::shared_ptr<WorkSpaceTool>;

    explicit WorkSpaceTool(QObject* parent = nullptr);
    ~WorkSpaceTool() override;

    WorkSpaceCanvasTool* CanvasTool() const { return canvasTool_.get(); }
    void SetCanvasTool(std::unique_ptr<WorkSpaceCanvasTool> tool) { canvasTool_ = std::move(tool); }

    // Binds the tool (null: none) to the workspace; a tool serving another
    // workspace is unbound there first.
    static void SetTool(WorkSpace* workspace, const ptr_t& tool);
    // The workspace's window takes the tool's canvas tool, or none.
    static void AttachToWindow(WorkSpace* workspace, WorkSpaceTool* tool, WorkSpaceWindow* window);
    // The window the canvas tool is attached to; null without a canvas tool.
    WorkSpaceWindow* GetImageWindow() const;

    bool IsAttachedToWindow() const override { return GetImageWindow() != nullptr; }
    QVariant Property(const char* name) const override { return property(name); }
    // The workspace's changes the tool subscribed to; ignored by default.
    void WorkSpaceChanged(int bits) override { (void)bits; }
    // The tool's parameters, written when a command is recorded.
    virtual void SaveParameters(SettingsGroupRW& group) const;

    // While set, SendCommand records; nothing in the worker sets it.
    bool recording = false;

signals:
    void MenuActionStateChanged(int state);
    void ShowPanelParameters(bool show);
    void WriteCommand(const char* command, Orvik::Document::WorkSpace* workspace,
                      Orvik::SettingsGroupRO* parameters = nullptr);

public slots:
    virtual void RunCommand(const Orvik::SettingsGroupRO* parameters);
    void SendCommand(const char* command, Orvik::Document::WorkSpace* workspace);

private:
    std::unique_ptr<WorkSpaceCanvasTool> canvasTool_;
};

namespace XFormUtils {

// The interface of transform tools: their menu state and a rescale when
// the interface scale changes.
class Transform : public QObject {
    Q_OBJECT
public:
    explicit Transform(QObject* parent = nullptr);
    ~Transform() override;

    // Whether the transform tool is the active one.
    virtual bool IsActive() const { return false; }
    // Called with the application's interface scale.
    virtual void ScaleChanged(double scale);

signals:
    void MenuActionStateChanged(int state);

public slots:
    void Rescale();
};

} // namespace XFormUtils

} // namespace Orvik::Document

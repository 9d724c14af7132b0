/*
 * Binds tools to workspaces and records the commands they run. SetTool does the binding: it
 * detaches the old tool, stores the new one in the workspace and gives its canvas tool to the
 * window, after freeing that canvas tool from another workspace it serves. SendCommand gathers a
 * tool's parameters through SaveParameters and emits them. Rescale passes the interface scale to
 * an active transform tool.
 */
#include "document/WorkSpaceTool.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "document/DocumentLog.h"
#include "document/WorkSpace.h"

namespace Orvik::Document {

WorkSpaceTool::WorkSpaceTool(QObject* parent) : QObject(parent) {}

WorkSpaceTool::~WorkSpaceTool() = default;

void WorkSpaceTool::SaveParameters(SettingsGroupRW&) const {}

void WorkSpaceTool::RunCommand(const SettingsGroupRO*) {}

void WorkSpaceTool::SendCommand(const char* command, WorkSpace* workspace)
{
    if (!recording)
        return;
    SettingsMap map;
    // Map and group live on the stack, so a receiver of WriteCommand has to read the parameters
    // during the emit.
    SettingsGroupRW group(&map, QString::fromLatin1(command));
    SaveParameters(group);
    emit WriteCommand(command, workspace, &group);
}

WorkSpaceWindow* WorkSpaceTool::GetImageWindow() const
{
    return canvasTool_ ? canvasTool_->AttachedWindow() : nullptr;
}

void WorkSpaceTool::AttachToWindow(WorkSpace*, WorkSpaceTool* tool, WorkSpaceWindow* window)
{
    if (window)
        window->SetTool(tool ? tool->CanvasTool() : nullptr);
}

void WorkSpaceTool::SetTool(WorkSpace* workspace, const ptr_t& tool)
{
    if (!workspace)
        return;
    const std::shared_ptr<WorkSpaceClient>& bound = workspace->tool_;
    if (lcDocument().isDebugEnabled())
        qCDebug(lcDocument) << "SetTool( old:" << dynamic_cast<WorkSpaceTool*>(bound.get()) << ", new:" << tool.get();
    if (static_cast<WorkSpaceClient*>(tool.get()) == bound.get())
        return;

    // The former value is put back at the end, so a call made during a running switch neither
    // refreshes the overlay nor ends that switch early.
    const bool switching = workspace->filterSwitching_;
    workspace->filterSwitching_ = true;

    if (auto* old = dynamic_cast<WorkSpaceTool*>(bound.get()))
        if (WorkSpaceCanvasTool* canvas = old->CanvasTool(); canvas && canvas->ServedWorkSpace()) {
            if (WorkSpaceWindow* window = canvas->AttachedWindow())
                window->SetTool(nullptr);
            canvas->SetServedWorkSpace(nullptr);
        }

    // bound refers to this member and names the new tool from here on, so the old canvas tool has
    // to be detached before.
    workspace->tool_ = tool; // the old tool's reference goes

    bool overlayRefreshed = false;
    if (tool) {
        if (WorkSpaceCanvasTool* canvas = tool->CanvasTool()) {
            if (WorkSpace* other = canvas->ServedWorkSpace(); other && other != workspace) {
                // Binding null there detaches the canvas tool from its window and clears its
                // served workspace.
                SetTool(other, nullptr);
                if (!switching) {
                    workspace->UpdatePathOverlay();
                    overlayRefreshed = true;
                }
            }
            // Still true if the other workspace held a different tool; the window is then released
            // directly.
            if (WorkSpace* other = canvas->ServedWorkSpace(); other && other != workspace)
                if (WorkSpaceWindow* window = canvas->AttachedWindow())
                    window->SetTool(nullptr);
            canvas->SetServedWorkSpace(workspace);
            if (WorkSpaceWindow* window = workspace->window_) {
                if (!canvas->IsCompanionReady())
                    canvas->PrepareCompanion();
                window->SetTool(canvas);
            }
        }
    }
    if (!overlayRefreshed && !switching)
        workspace->UpdatePathOverlay();
    workspace->filterSwitching_ = switching;
}

namespace XFormUtils {

Transform::Transform(QObject* parent) : QObject(parent) {}

Transform::~Transform() = default;

void Transform::ScaleChanged(double) {}

void Transform::Rescale()
{
    if (!IsActive())
        return;
    const OrvikApplication* app = OrvikApplication::instance();
    ScaleChanged(app ? app->styleScale() : 1.0);
}

} // namespace XFormUtils

} // namespace Orvik::Document

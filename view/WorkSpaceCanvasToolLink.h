#pragma once
// A view tool as the canvas part of a workspace tool: the workspace's
// tool binding sees the document model's WorkSpaceCanvasTool, the image
// window drives the AbstractTool inside. The link owns the view tool.

#include "document/WorkSpaceTool.h"

#include <memory>

namespace Orvik::DataView {

class AbstractTool;
class ImageWindowLink;

class CanvasToolLink : public Document::WorkSpaceCanvasTool {
public:
    explicit CanvasToolLink(std::unique_ptr<AbstractTool> tool);
    // Leaves the window first, so that it never drives a dead tool.
    ~CanvasToolLink() override;
    CanvasToolLink(const CanvasToolLink&) = delete;
    CanvasToolLink& operator=(const CanvasToolLink&) = delete;

    AbstractTool* Tool() const { return tool_.get(); }

    Document::WorkSpace* ServedWorkSpace() const override { return workspace_; }
    void SetServedWorkSpace(Document::WorkSpace* workspace) override { workspace_ = workspace; }
    Document::WorkSpaceWindow* AttachedWindow() const override;

private:
    friend class ImageWindowLink; // records where the tool is attached
    std::unique_ptr<AbstractTool> tool_;
    Document::WorkSpace* workspace_ = nullptr;
    ImageWindowLink* window_ = nullptr;
};

} // namespace Orvik::DataView

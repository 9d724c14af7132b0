/*
 * Turns the active selection's outline off in a window's master viewport and back on later. hide()
 * records the window and the source only if the outline was visible, and restore() acts on that
 * record and clears it, so an outline that was already off is not switched on.
 */
#include "tools/base/SelectionOutline.h"

#include "document/DocumentData.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "storage/DataPyramid.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"

#include <cstdint>

namespace Orvik {

void SelectionOutlineHider::hide(Document::WorkSpace& ws, DataView::ImageWindow* window)
{
    const auto id = std::uint32_t(ws.GetActiveLayers().activeSelection);
    const Document::Selection* selection =
        id && ws.GetDocument() ? ws.GetDocument()->FindSelection(id, false).get() : nullptr;
    if (!selection || selection->CurrentBounds().isEmpty() || !window)
        return;
    DataStorage::DataPyramid* source = ws.ValidateSelectionSource(2);
    GPU::FastViewport* master = window->MasterViewport();
    if (!master || !source || !master->IsConnected(source))
        return;
    if (master->IsSourceVisible(source)) {
        window_ = window;
        source_ = source;
    }
    master->SetSourceActive(source, false, true);
}

void SelectionOutlineHider::restore()
{
    // Both are QPointers: if the window or the source was destroyed meanwhile, only the clearing
    // remains.
    GPU::FastViewport* master = window_ ? window_->MasterViewport() : nullptr;
    if (master && source_ && master->IsConnected(source_))
        master->SetSourceActive(source_, true, true);
    window_ = nullptr;
    source_ = nullptr;
}

} // namespace Orvik

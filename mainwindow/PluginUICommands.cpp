// The window's commands: zoom, view modes, and the slots
// whose work belongs to panels and dialogs not yet in the window.
#include "mainwindow/PluginUI.h"

#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/SplitPanel.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorButton.h"
#include "mainwindow/DataUtils.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/MoveTool.h"
#include "view/ZoomSteps.h"
#include "view/ZoomTool.h"

#include <QButtonGroup>
#include <QMenu>
#include <QToolButton>

using namespace Orvik;

namespace {

// Shows or hides one layer of the document; no transaction, no undo state.
void setLayerVisible(Document::WorkSpace& workspace, std::uint32_t id, bool visible)
{
    const auto& document = workspace.GetDocument();
    if (!document || !id)
        return;
    const Document::Layer::ptr_t& layer = document->FindLayer(id);
    if (!layer || bool(layer->GetFlags() & 1u) == visible)
        return;
    const_cast<Document::Layer&>(*layer).SetVisible(visible);
    workspace.UpdateLayerNode(id, -1);
}

} // namespace

void PluginUI::zoomIn()
{
    if (m_interactive)
        mainView->SetImageZoom(DataView::nextZoomStep(mainView->GetImageZoom()), true);
}

void PluginUI::zoomOut()
{
    if (m_interactive)
        mainView->SetImageZoom(DataView::previousZoomStep(mainView->GetImageZoom()), true);
}

void PluginUI::zoomInit()
{
    // Queued at the first show: a window closed meanwhile (whose teardown
    // still delivers events) is not set up any more.
    if (m_closing)
        return;
    if (!m_zoomInitDone) {
        // Tab 0 masks; tab 1 shows the untouched source image.
        m_zoomInitDone = true;
        mainView->SetSplitMode(1, mainView->GetSplitDirection());
        mainView->SetSplitTabbedIndex(0, true);
        mainView->SetPaneTitle(1, tr("Original"));
        mainView->SetPaneTitle(0, tr("Masking"));
        if (GPU::FastViewport* original = mainView->SlaveViewport())
            original->ConnectSource(&m_data->source(), DPoint{0, 0}, 0, 1.0f);
        if (m_splitPanel)
            m_splitPanel->loadSettings();
    }
    // A larger image fits the view, a smaller one shows at 100 %.
    const ISize image = mainView->GetImageSize();
    const GPU::FastViewport* viewport = mainView->MasterViewport();
    const ISize room = viewport ? viewport->GetViewportSize() : ISize{mainView->width(), mainView->height()};
    if (mainView->HasImage() && (image.width > room.width || image.height > room.height))
        mainView->Fit2Viewport(false);
    else
        mainView->Reset();
}

void PluginUI::ViewBtnClicked(int id)
{
    if (!m_interactive || id != 0) {
        if (QAbstractButton* current = m_viewButtons->button(m_viewMode))
            current->setChecked(true);
        return;
    }
    // The cut-out over the checkerboard: neither background layer shows.
    setLayerVisible(*m_workspace, m_data->backgroundTag, false);
    setLayerVisible(*m_workspace, m_data->backgroundColorId, false);
    m_viewMode = 0;
    m_viewButtons->button(0)->setChecked(true);
}

void PluginUI::viewMenuExec()
{
    if (m_interactive)
        m_viewMenu->popup(m_viewModeButton->mapToGlobal(QPoint(m_viewModeButton->width(), 0)));
}

void PluginUI::SetBackgrColor()
{
    if (!m_interactive)
        return;
    m_backgroundColor = btnPopupColor->color();
    QPalette palette = m_viewButtons->button(1)->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, m_backgroundColor);
    m_viewButtons->button(1)->setPalette(palette);
}

void PluginUI::setLang(const QString&) {}
void PluginUI::showOption() {}

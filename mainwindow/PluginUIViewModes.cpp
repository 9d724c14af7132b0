// The masking view's four modes (cut-out over transparency, over the
// background colour, halftone mask, three-level mask), the background
// colour, zoom steps and the first set-up of the image view.
#include "mainwindow/PluginUI.h"

#include "app/SettingsGroup.h"
#include "document/DocumentData.h"
#include "document/Layer.h"
#include "document/WorkSpace.h"
#include "gui/SplitPanel.h"
#include "gui/style/StylePalette.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/ColorButton.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/HostDocument.h"
#include "mainwindow/WindowServices.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/ZoomSteps.h"

#include <QButtonGroup>
#include <QMenu>
#include <QToolButton>

#include <cmath>

using namespace Orvik;

namespace {

constexpr std::uint32_t kMaskOnly = 1u << DataStorage::kChMask;
// Mask view schemes: grey shades for partial values, or one grey for all of them.
constexpr int kHalftoneScheme = 4;
constexpr int kTrimapScheme = 5;

bool imageLargerThanView(const DataView::ImageWindow& view)
{
    if (!view.HasImage())
        return false;
    const ISize image = view.GetImageSize();
    const GPU::FastViewport* viewport = view.MasterViewport();
    const ISize room = viewport ? viewport->GetViewportSize() : ISize{view.width(), view.height()};
    return image.width > room.width || image.height > room.height;
}

} // namespace

void PluginUI::setViewMode(int mode)
{
    if (mode == -1)
        mode = 0;
    if (mode < 0 || mode > 3) {
        if (QAbstractButton* current = m_viewButtons->button(m_viewMode))
            current->setChecked(true);
        return;
    }
    const auto& document = m_workspace->GetDocument();
    if (document) {
        // The Original layer keeps the source for the tools and projects; it
        // lies above the foreground, so shown it would hide the cut-out.
        m_workspace->SetLayerVisible(m_data->originalTag, false);
        if (mode <= 1) {
            m_workspace->SetWorkingChannels(DataStorage::ChannelSet(document->GetChannels() & ~kMaskOnly));
            m_workspace->SetLayerVisible(m_data->backgroundTag, false);
            m_workspace->SetLayerVisible(m_data->backgroundColorId, mode == 1);
        } else {
            m_workspace->SetWorkingChannels(DataStorage::ChannelSet(kMaskOnly));
            m_workspace->SetMaskViewStyle(mode == 2 ? kHalftoneScheme : kTrimapScheme);
        }
        if (mainView->GetSplitMode() == 1)
            mainView->SetSplitTabbedIndex(0, true);
    }
    m_viewMode = mode;
    QAbstractButton* button = m_viewButtons->button(mode);
    button->setChecked(true);
    m_viewModeButton->setIcon(button->icon());
    m_viewModeButton->setPalette(button->palette());
}

void PluginUI::ViewBtnClicked(int id)
{
    if (!m_interactive) {
        if (QAbstractButton* current = m_viewButtons->button(m_viewMode))
            current->setChecked(true);
        return;
    }
    setViewMode(id);
}

void PluginUI::viewMenuExec()
{
    if (sender() != m_viewModeButton || !m_interactive)
        return;
    m_viewMenu->popup(m_viewModeButton->mapToGlobal(QPoint(m_viewModeButton->width() - 1, 0)) + QPoint(2, 0));
}

void PluginUI::SetBackgrColor()
{
    if (!m_interactive)
        return;
    m_backgroundColor = btnPopupColor->color();
    QAbstractButton* colourButton = m_viewButtons->button(1);
    QPalette palette = colourButton->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setBrush(QPalette::All, role, m_backgroundColor);
    colourButton->setPalette(palette);
    if (m_workspace->GetDocument() && m_data->backgroundColorId) {
        const Document::PlanePtr& slot = m_workspace->GetLayerPixels(m_data->backgroundColorId);
        if (slot) {
            MainWindow::fillBackgroundPlane(
                *const_cast<Document::PlanePtr&>(slot).detach(),
                {m_backgroundColor.redF(), m_backgroundColor.greenF(), m_backgroundColor.blueF(), 1.0});
            m_workspace->InvalidateLayer(m_data->backgroundColorId, true);
        }
    }
    setViewMode(1);
}

QPoint PluginUI::backColorPosition() const
{
    const QWidget* colourButton = m_viewButtons->button(1);
    // The mode buttons live in a pop-up menu, a window of its own: through
    // the screen, not up the parent chain (which would add the menu's screen
    // position to the window's offsets).
    const QPoint p = mapFromGlobal(colourButton->mapToGlobal(QPoint(0, 0)));
    const int x = p.x() - (btnPopupColor->width() - colourButton->width()) / 2;
    const int y = p.y() - int(std::lround(4.0 * Style::scale())) - btnPopupColor->height();
    return {x, y};
}

void PluginUI::showBackColor()
{
    btnPopupColor->move(backColorPosition());
    btnPopupColor->show();
    btnPopupColor->raise();
}

void PluginUI::SetButtonModePalette(QToolButton* button)
{
    if (!button)
        return;
    const QColor selected =
        Style::color(Style::extendedRoleByName(QStringLiteral("ProductModeSelectedColor")), {});
    const QColor active =
        Style::color(Style::extendedRoleByName(QStringLiteral("ProductModeActiveColor")), {});
    QPalette palette = button->palette();
    palette.setColor(QPalette::Active, QPalette::ButtonText, button->isChecked() ? selected : active);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, active);
    button->setPalette(palette);
}

// Zoom keeps its keys while a thread owns the document: it only moves the view.
void PluginUI::zoomIn()
{
    mainView->SetImageZoom(DataView::nextZoomStep(mainView->GetImageZoom()), true);
}

void PluginUI::zoomOut()
{
    mainView->SetImageZoom(DataView::previousZoomStep(mainView->GetImageZoom()), true);
}

void PluginUI::zoomFitToView()
{
    if (imageLargerThanView(*mainView))
        mainView->Fit2Viewport(false);
    else
        mainView->Reset();
}

void PluginUI::zoomScaleToOne()
{
    mainView->Reset();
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
        // Untranslated: the view translates its pane titles on every language change.
        mainView->SetPaneTitle(1, QLatin1String(QT_TRANSLATE_NOOP("ImageWindow", "Original")));
        mainView->SetPaneTitle(0, QLatin1String(QT_TRANSLATE_NOOP("ImageWindow", "Masking")));
        if (GPU::FastViewport* original = mainView->SlaveViewport())
            original->ConnectSource(&m_data->source(), DPoint{0, 0}, 0, 1.0f);
        if (m_splitPanel)
            m_splitPanel->loadSettings();
    }
    bool actualSize = false;
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings())
        actualSize = group->value(QStringLiteral("InitZoom"), false).toBool();
    if (actualSize)
        zoomScaleToOne();
    else
        zoomFitToView();
    // While the start-up calculation runs no tool is on the view; the
    // calculation's end puts it back.
    if (m_interactive && activeToolIndex() >= 0)
        showActiveTool();
    updateHistoryHeight();
}

/*
 * Holds what selection tools share: the mode with its panel and pop-up buttons, a hover test on
 * the current selection, and moving that selection by drag or arrow key. setSelection supplies the
 * mask, its offset and its bounds, which the hover and drag steps read. A drag runs through
 * BeginMoveSelection, DragMoveSelection and FinishMoveSelection in that order; the first records
 * the press point the others measure from. During the drag only a preview moves. The document
 * changes in moveSelectionBy, which wraps each move in its own transaction and is also used by the
 * arrow keys.
 */
#include "tools/selection/AbstractSelectionTool.h"

#include "app/OrvikApplication.h"
#include "document/Selection.h"
#include "document/WorkSpace.h"
#include "gui/OrvikMessageBox.h"
#include "gui/style/StyleServices.h"
#include "storage/PlaneImage.h"
#include "storage/PixelTransfer.h"
#include "tools/base/ContextUiEvent.h"
#include "storage/DataPyramid.h"
#include "tools/selection/SelectionResources.h"
#include "view/FastViewport.h"
#include "view/GPUWidget.h"
#include "view/ToolHost.h"
#include "document/StorageFit.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik {

namespace {

constexpr std::uint32_t kSelShift = Qt::ShiftModifier;
constexpr std::uint32_t kSelAlt = Qt::AltModifier;
constexpr std::uint32_t kSelCtrl = Qt::ControlModifier;

QString selBrushesText(const char* text, const char* disambiguation = nullptr)
{
    return QCoreApplication::translate("Brushes", text, disambiguation);
}

struct SelModeEntry {
    const char* toolTip;
    const char* statusTip;
    const char* icon;
};

// Indexed by mode number. The same index is the button's id in modeGroup_ and its place in
// modeButtons_, so the rows must keep the order of the mode constants.
const SelModeEntry kModes[4] = {
    {"New selection", "Selection_MODE_New_HINT", "tools/new_select"},
    {"Include to selection", "Selection_MODE_Include_HINT", "tools/add_select"},
    {"Exclude from selection", "Selection_MODE_Exclude_HINT", "tools/sub_select"},
    {"Intersect with selection", "Selection_MODE_Intersect_HINT", "tools/and_select"},
};

// Rounds halves away from zero, so moves to the left and to the right behave alike: 2.5 gives 3
// and -2.5 gives -3, where floor(v + 0.5) alone would give -2.
double selRoundHalfAway(double v) { return v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5); }

} // namespace

AbstractSelectionTool::AbstractSelectionTool(QObject* parent) : MyAbstractTool(false, parent)
{
    selectionResources();
    DataStorage::loadCursor(moveCursor_, QStringLiteral("move_select_16x16.png"), 1, 1);
    busyCursor_ = QCursor(Qt::WaitCursor);
    preview_.Reset(8, 1.0f, false, 3);
    // An empty image is registered once here; BeginMoveSelection later replaces its content
    // through UpdateImage.
    preview_.AddImage(DataStorage::PixelPlane(), IRect(), DPoint(), true, 1);
    if (auto* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &AbstractSelectionTool::Retranslate);
    connect(&propertyUI_, &TwinPropertyUI::PropertyUpdated, this, &AbstractSelectionTool::PropertyUpdated);
    connect(&propertyUI_, &TwinPropertyUI::SetDefaults, this, &AbstractSelectionTool::SetDefaults);
}

AbstractSelectionTool::~AbstractSelectionTool()
{
    disconnect(&propertyUI_, nullptr, this, nullptr);
    if (auto* app = OrvikApplication::instance())
        disconnect(app, nullptr, this, nullptr);
    // A panel that was never placed in a parent has no other owner. With a parent, Qt's ownership
    // deletes it.
    if (panel_ && !panel_->parent())
        panel_->deleteLater();
}

// Shift with Alt is tested before either key alone, or it would be taken for Include. Without
// these keys the result is chosenMode_, not currentMode_, so a temporary mode does not outlive the
// keys.
int AbstractSelectionTool::modeFromModifiers(std::uint32_t modifiers) const
{
    const bool shift = modifiers & kSelShift, alt = modifiers & kSelAlt;
    if (shift && alt)
        return kIntersect;
    if (shift)
        return kInclude;
    if (alt)
        return kExclude;
    return chosenMode_;
}

// ---- panel and pop-up

QWidget* AbstractSelectionTool::CreateParamsUI()
{
    // Built once. Later calls return the same widget, so the buttons are neither duplicated nor
    // reset.
    if (panel_)
        return panel_;
    auto* panel = new QWidget;
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 2);
    outer->setSpacing(4);
    auto* params = new QVBoxLayout;
    // CreateContextUI searches the pop-up for a layout of this name, so both strings must change
    // together.
    params->setObjectName(QStringLiteral("paramsLayout"));
    params->setContentsMargins(0, 0, 0, 0);
    params->setSpacing(4);
    outer->addLayout(params);
    outer->addSpacing(5);
    // This text is provisional: Retranslate sets the translated one, along with the tips of the
    // mode buttons, and does so only once panel_ exists.
    defaultsButton_ = new QPushButton(QStringLiteral("Defaults"), panel);
    defaultsButton_->setObjectName(QStringLiteral("Defaults"));
    outer->addWidget(defaultsButton_, 0, Qt::AlignRight);
    connect(defaultsButton_, &QPushButton::clicked, this, [this](bool) { SetDefaults(); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 4, 0, 0);
    row->setSpacing(4);
    row->addStretch();
    modeGroup_ = new QButtonGroup(panel);
    for (int mode = 0; mode < 4; ++mode) {
        auto* b = new QToolButton(panel);
        b->setObjectName(QStringLiteral("bnCreate%1").arg(mode));
        // Clicking a mode button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setChecked(mode == currentMode_);
        Style::setWidgetShape(b, kModes[mode].icon, "None");
        // The mode number is the button's id, which PropertyUpdated reads back through
        // checkedId().
        modeGroup_->addButton(b, mode);
        connect(b, &QToolButton::clicked, this, &AbstractSelectionTool::PropertyUpdated);
        row->addWidget(b);
        modeButtons_[mode] = b;
        panelWidgets_.append(b);
    }
    row->addStretch();
    params->addLayout(row);
    panel_ = panel;
    return panel_;
}

QWidget* AbstractSelectionTool::CreateContextUI()
{
    // The pop-up is made from the panel's widgets and parented to the viewport's window, so both
    // must exist first. ExecContextUI treats null as nothing to show.
    if (!panel_ || !Window() || !Window()->GetGPUWidget())
        return nullptr;
    if (!popup_) {
        popup_ = propertyUI_.CreateContextUI(panelWidgets_, Window()->GetGPUWidget()->window());
        if (!popup_)
            return nullptr;
        // Collects the twins of the mode buttons into one centred row at the top, in mode order. A
        // button without a twin is left out.
        if (modeButtons_[0]) {
            if (auto* layout = popup_->findChild<QVBoxLayout*>(QStringLiteral("paramsLayout"))) {
                auto* row = new QHBoxLayout;
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(4);
                row->addStretch();
                for (QToolButton* b : modeButtons_)
                    if (QWidget* twin = propertyUI_.twinOf(b))
                        row->addWidget(twin);
                row->addStretch();
                layout->insertLayout(0, row);
            }
        }
    }
    return popup_;
}

void AbstractSelectionTool::ExecContextUI()
{
    if (QWidget* popup = CreateContextUI()) {
        // The pop-up is kept and shown again, so the flag is cleared before each showing.
        if (propertyUI_.filter())
            propertyUI_.filter()->closed = false;
        GUI::showPopupAtCursor(popup);
    }
}

void AbstractSelectionTool::PropertyUpdated()
{
    if (modeGroup_)
        SetMode(modeGroup_->checkedId(), false);
}

void AbstractSelectionTool::SetDefaults()
{
    if (panel_)
        SetMode(kNew, false);
}

void AbstractSelectionTool::Retranslate()
{
    if (!panel_)
        return;
    // The buttons are used without null checks here. That relies on the test above, since
    // CreateParamsUI assigns panel_ only after it has filled modeButtons_.
    for (int mode = 0; mode < 4; ++mode) {
        modeButtons_[mode]->setToolTip(selBrushesText(kModes[mode].toolTip, "SelectionTool"));
        modeButtons_[mode]->setStatusTip(selBrushesText(kModes[mode].statusTip));
    }
    defaultsButton_->setText(QCoreApplication::translate("Tools", "Set Defaults"));
    defaultsButton_->setStatusTip(QCoreApplication::translate("Tools", "SET_DEFAULTS_HINT"));
}

// A temporary change moves currentMode_ and the checked button but leaves chosenMode_ alone. With
// New chosen and Include set temporarily, modeFromModifiers(0) still answers New. Modes outside
// 0..3 are ignored.
void AbstractSelectionTool::SetMode(int mode, bool temporary)
{
    if (mode == currentMode_ || mode < 0 || mode > 3)
        return;
    currentMode_ = mode;
    if (!temporary)
        chosenMode_ = mode;
    // The buttons are null until the panel is built. setChecked() does not emit clicked(), so this
    // does not call PropertyUpdated again.
    if (modeButtons_[mode])
        modeButtons_[mode]->setChecked(true);
}

// ---- input

bool AbstractSelectionTool::pointerOverImage() const
{
    GPU::FastViewport* viewport = ToolViewport();
    IPoint at;
    if (!viewport || !Window() || !Window()->PointerInPane(0, &at) || !viewport->HasImage())
        return false;
    const IPoint p = viewport->ViewToImage(at);
    const ISize size = viewport->GetImageSize();
    // The upper limits are exclusive: an image 100 pixels wide accepts x from 0 to 99.
    return p.x >= 0 && p.y >= 0 && p.x < size.width && p.y < size.height;
}

void AbstractSelectionTool::mousePressEvent(const IPoint&, std::uint32_t buttons, std::uint32_t modifiers,
                                            int button, bool* handled, int, const DataView::PenState*)
{
    if (available_) {
        // Only a plain right press opens the pop-up: no other mouse button held, and no Shift,
        // Ctrl or Alt. Other presses leave *handled as it was.
        if (button == Qt::RightButton && buttons == Qt::RightButton && !(modifiers & (kSelShift | kSelCtrl | kSelAlt)) &&
            pointerOverImage()) {
            if (handled)
                *handled = true;
            // Deferred to the event loop so that the press is finished before the pop-up opens.
            // With this as the context object, the call is dropped if the tool is destroyed first.
            QTimer::singleShot(0, this, &AbstractSelectionTool::ExecContextUI);
        }
        return;
    }
    // An unavailable tool answers a press of any button with its message; with no message set, the
    // press is ignored.
    if (unavailableMessage_.isEmpty())
        return;
    if (handled)
        *handled = true;
    QWidget* parent = Window() && Window()->GetGPUWidget() ? Window()->GetGPUWidget()->window() : nullptr;
    OrvikMessageBox::critical(parent, QString(toolTitle()), unavailableMessage_, QDialogButtonBox::Ok);
}

void AbstractSelectionTool::keyPressEvent(int key, std::uint32_t modifiers, bool, bool* handled, int)
{
    // The Menu key and Shift+F10 are the usual keyboard ways to a context menu. They work only
    // while the pointer is over the image, as the right click does.
    if (key != Qt::Key_Menu && !(key == Qt::Key_F10 && (modifiers & kSelShift)))
        return;
    if (!available_ || !pointerOverImage())
        return;
    if (handled)
        *handled = true;
    QTimer::singleShot(0, this, &AbstractSelectionTool::ExecContextUI);
}

// ---- the selection

void AbstractSelectionTool::setSelection(const SharedPtr<DataStorage::DataChannel>& channel, const IPoint& offset,
                                         const IRect& bounds)
{
    selection_ = channel;
    // Without a channel the offset and bounds are reset too, so no position of an earlier
    // selection remains. The bounds are in the channel's own coordinates; adding the offset gives
    // image coordinates.
    selectionOffset_ = channel ? offset : IPoint();
    selectionBounds_ = channel ? bounds : IRect();
}

std::uint32_t AbstractSelectionTool::activeSelectionId() const
{
    return workspace_ ? std::uint32_t(workspace_->GetActiveLayers().activeSelection) : 0;
}

void AbstractSelectionTool::UpdateHover(const DPoint& viewPoint)
{
    // Cleared first, so each early return below means that the pointer is not over the selection.
    hover_ = false;
    GPU::FastViewport* viewport = ToolViewport();
    if (currentMode_ != kNew || !selection_ || !viewport || !viewport->HasImage())
        return;
    // floor() rather than a plain cast: -0.5 has to become -1, while a cast would give 0 and count
    // as inside the view.
    const IPoint p = viewport->ViewToImage(IPoint{int(std::floor(viewPoint.x)), int(std::floor(viewPoint.y))});
    const ISize size = viewport->GetImageSize();
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height)
        return;
    // From image to mask coordinates: with an offset of (10, 5), image pixel (12, 9) is mask pixel
    // (2, 4).
    const int x = p.x - selectionOffset_.x, y = p.y - selectionOffset_.y;
    if (selectionBounds_.isEmpty() || !selectionBounds_.contains(x, y) || !selection_->rect().contains(x, y))
        return;
    std::uint8_t sample = 0;
    DataStorage::getData(*selection_, IRect(x, y, x + 1, y + 1), &sample, 1);
    // A soft edge counts as selected from about half coverage: 128 hovers, 127 does not.
    hover_ = sample >= 128;
}

void AbstractSelectionTool::HideSelectionSource()
{
    GPU::FastViewport* viewport = ToolViewport();
    if (currentMode_ != kNew || !viewport || !selection_ || !workspace_ || selectionBounds_.isEmpty())
        return;
    DataStorage::DataPyramid* source = workspace_->ValidateSelectionSource(2);
    if (sourceHidden_) {
        // Already hidden: only the newer source is remembered.
        hiddenSource_ = source;
        // The viewport is not told about the newer source. ShowSelectionSource later acts on
        // whichever source was remembered last.
        return;
    }
    if (!source || !viewport->IsConnected(source))
        return;
    hiddenSource_ = source;
    sourceHidden_ = true;
    viewport->SetSourceActive(source, false, true);
}

void AbstractSelectionTool::ShowSelectionSource()
{
    GPU::FastViewport* viewport = ToolViewport();
    // The source may have been disconnected while hidden, so that is checked before it is switched
    // on. The two fields are reset either way, and the next HideSelectionSource starts afresh.
    if (sourceHidden_ && hiddenSource_ && viewport && viewport->IsConnected(hiddenSource_))
        viewport->SetSourceActive(hiddenSource_, true, true);
    hiddenSource_ = nullptr;
    sourceHidden_ = false;
}

DPoint AbstractSelectionTool::alignDragPoint(const DPoint& viewPoint, bool snap)
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport)
        return viewPoint;
    DPoint point = viewPoint;
    if (snap && CanSnap()) {
        const DPoint image = viewport->ViewToImage(point);
        const DPoint press = viewport->ViewToImage(pressPoint_);
        // The selection's rectangle in image coordinates, shifted by the pointer's travel since
        // the press. SnapRect's answer is added to the pointer: with the pointer at x = 25 and an
        // answer of -3, the drag continues from 22. pressPoint_ must therefore belong to the
        // current drag.
        const DRect placed = DRect(selectionBounds_.left + selectionOffset_.x, selectionBounds_.top + selectionOffset_.y,
                                   selectionBounds_.right + selectionOffset_.x,
                                   selectionBounds_.bottom + selectionOffset_.y)
                                 .translated(image.x - press.x, image.y - press.y);
        const DPoint snap = SnapRect(placed);
        point = viewport->ImageToView(DPoint{image.x + snap.x, image.y + snap.y});
    }
    // When zoomed in, the point is put on a whole image pixel, so the preview moves in the same
    // steps as the final offset. An image x of 12.4 becomes 12.
    if (viewport->GetScale() > 1.0) {
        const DPoint image = viewport->ViewToImage(point);
        point = viewport->ImageToView(DPoint{selRoundHalfAway(image.x), selRoundHalfAway(image.y)});
    }
    return point;
}

void AbstractSelectionTool::BeginMoveSelection(const DPoint& viewPoint)
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport || !selection_ || selectionBounds_.isEmpty())
        return;
    HideSelectionSource();
    // Snapping here would measure from whatever press came before.
    pressPoint_ = alignDragPoint(viewPoint, false);
    const IRect b = selectionBounds_;
    // Copies only the bounds, not the whole mask, so the preview is no larger than the selected
    // area.
    DataStorage::DataChannel part(ISize{b.width(), b.height()}, DataStorage::kTypeUInt8);
    part.copyRect(*selection_, b, IPoint{0, 0});
    const DataStorage::PixelPlane plane(part, DataStorage::kChSelection);
    const DPoint image = viewport->ViewToImage(pressPoint_);
    // The press point inside the copied part. With the press at image x = 130, an offset of 20 and
    // bounds starting at 100, the anchor is 10.
    const DPoint anchor{image.x - selectionOffset_.x - b.left, image.y - selectionOffset_.y - b.top};
    preview_.MarkChanged();
    // The anchor pixel lands on the decoration's origin, which the transform puts under the pointer.
    preview_.UpdateImage(1, plane, plane.rect(), anchor);
    DAffineTransform t = DAffineTransform::translation(pressPoint_.x, pressPoint_.y);
    // The part is stored in image pixels; the viewport's scale gives it the size the selection has
    // on screen.
    const DPoint scale = viewport->GetScales();
    t.preScale(scale.x, scale.y);
    preview_.SetTransform(t);
    preview_.SetVisible(true);
    preview_.Update();
}

void AbstractSelectionTool::DragMoveSelection(const DPoint& viewPoint)
{
    GPU::FastViewport* viewport = ToolViewport();
    // A visible preview is the sign that BeginMoveSelection succeeded; without it there is no
    // valid press point to measure from.
    if (!viewport || !preview_.IsVisible())
        return;
    const DPoint p = alignDragPoint(viewPoint);
    DAffineTransform t = DAffineTransform::translation(p.x, p.y);
    const DPoint scale = viewport->GetScales();
    t.preScale(scale.x, scale.y);
    // Only the transform is replaced; the image made at the start of the drag is used throughout.
    preview_.SetTransform(t);
}

void AbstractSelectionTool::FinishMoveSelection(const DPoint& viewPoint)
{
    GPU::FastViewport* viewport = ToolViewport();
    if (!viewport || !preview_.IsVisible())
        return;
    const DPoint p = alignDragPoint(viewPoint);
    if (p == pressPoint_)
        return;
    const DPoint scale = viewport->GetScales();
    // View distance becomes whole image pixels. At a scale of 0.8, 3 view pixels are 3.75 image
    // pixels and round to 4, and -3 gives -4. A move that rounds to zero on both axes opens no
    // transaction.
    const int dx = int(selRoundHalfAway((p.x - pressPoint_.x) / scale.x));
    const int dy = int(selRoundHalfAway((p.y - pressPoint_.y) / scale.y));
    if (dx == 0 && dy == 0)
        return;
    moveSelectionBy(dx, dy);
    RefreshSelection();
    ShowSelectionSource();
}

bool AbstractSelectionTool::NudgeSelection(int key, std::uint32_t modifiers)
{
    if (!selection_)
        return false;
    int step = (modifiers & kSelShift) ? 10 : 1;
    if (GPU::FastViewport* viewport = ToolViewport(); viewport && viewport->GetScale() < 1.0)
        step = int(step / viewport->GetScale());
    int dx = 0, dy = 0;
    switch (key) {
    case Qt::Key_Left:
        dx = -step;
        break;
    case Qt::Key_Right:
        dx = step;
        break;
    case Qt::Key_Up:
        dy = -step;
        break;
    case Qt::Key_Down:
        dy = step;
        break;
    default:
        // Other keys stay unhandled. An arrow key counts as handled once selection_ is set, even
        // if moveSelectionBy declines the move.
        return false;
    }
    moveSelectionBy(dx, dy);
    RefreshSelection();
    return true;
}

void AbstractSelectionTool::moveSelectionBy(int dx, int dy)
{
    const std::uint32_t id = activeSelectionId();
    // An open transaction belongs to another edit, and the Commit below would end it. The move is
    // dropped rather than joined to it.
    if (!workspace_ || !id || workspace_->IsInTransaction())
        return;
    const Document::Selection::ptr_t& current = workspace_->GetDocument()->FindSelection(id, false);
    // Checked before the transaction begins, so an empty selection leaves no undo state behind.
    if (!current || current->CurrentBounds().isEmpty())
        return;
    workspace_->BeginTransaction(QStringLiteral("Move Selection"), QString(), 5);
    // The selection is fetched again through the edit calls; the one found above serves only for
    // the check.
    Document::Selection::ptr_t& slot = workspace_->EditSelection(workspace_->EditDocument(), id, 2);
    Document::Selection* s = slot.data();
    const IRect bounds = s->CurrentBounds();
    const IPoint at = Document::Detail::floorPoint(s->GetOffset());
    // The old place must be taken before MoveBy changes the offset. The region covers both places,
    // the old one to be cleared and the new one to be drawn: bounds 0..50 at offset 10, moved by
    // 5, give 10..60 and 15..65.
    DataStorage::Region region(bounds.translated(at.x, at.y));
    s->MoveBy(dx, dy);
    const IPoint moved = Document::Detail::floorPoint(s->GetOffset());
    region.add(bounds.translated(moved.x, moved.y));
    movedRegion_ = region;
    workspace_->InvalidateSelectionRegion(id, DataStorage::ChannelRegion(region, DataStorage::ChannelSet::of(DataStorage::kChSelection)), false);
    workspace_->NotifyChanges(0x600);
    workspace_->ValidateSelectionSource(2);
    workspace_->Commit();
}

} // namespace Orvik

/*
 * Edits a window's guides in place, with list rows that match the guides by index. Setup copies
 * the guides as a snapshot, builds or reuses the pop-up and fills the list. Choosing a row loads
 * the fields; typing writes edited_ and makes the row of an equal guide current, or none, and that
 * row decides which buttons are on. Add, Change and Remove alter the guides, then the list with
 * its signals blocked, then call RefreshGuides. Closing goes through on_hide, which restores the
 * snapshot unless the edits were confirmed, reports the result and lets the guides go.
 */
#include "view/GuidelinesUI.h"

#include "gui/PopupDialog.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/OrvikSpinBox.h"
#include "gui/widgets/SignalBlocker.h"
#include "view/Guidelines.h"
#include "view/GuidelinesUIForm.h"
#include "view/ImageWindow.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace Orvik::DataView {

namespace {

// Whole turns are added or taken off until the angle lies in -180 to 180, both ends included: 270
// becomes -90, while 180 and -180 stay as they are and remain different.
double wrapDegrees(double a)
{
    while (a < -180.0)
        a += 360.0;
    while (a > 180.0)
        a -= 360.0;
    return a;
}

bool within1e6(double a, double b)
{
    return std::fabs(a - b) <= 1e-6;
}

// Order counts, and only position and angle are compared. The clipped ends x1 to y2, which drawing
// rewrites, are left out, or scrolling alone would pass for a change.
bool sameGuides(const std::vector<GuidePosition>& a, const std::vector<GuidePosition>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!within1e6(a[i].x, b[i].x) || !within1e6(a[i].y, b[i].y) || !within1e6(a[i].angle, b[i].angle))
            return false;
    return true;
}

} // namespace

GuidelinesUI::GuidelinesUI() = default;

GuidelinesUI::~GuidelinesUI()
{
    // Whoever waits for the result is not called from a destructor.
    disconnect(closing_);
    // Cut first, so that the pop-up cannot call back into an object being destroyed.
    if (popup_)
        disconnect(popup_.data(), nullptr, this, nullptr);
    delete popup_.data();
}

GUI::PopupDialog* GuidelinesUI::Popup() const
{
    return popup_.data();
}

QWidget* GuidelinesUI::Parent() const
{
    return popup_ ? popup_->parentWidget() : nullptr;
}

// The form holds plain pointers to widgets below content_. If Qt deletes them along with the
// pop-up's parent, the QPointer turns null, so both are tested here and in the accessors that
// follow.
QListWidget* GuidelinesUI::List() const
{
    return form_ && content_ ? form_->list : nullptr;
}

OrvikSpinBoxDbl* GuidelinesUI::FieldX() const
{
    return form_ && content_ ? form_->x : nullptr;
}

OrvikSpinBoxDbl* GuidelinesUI::FieldY() const
{
    return form_ && content_ ? form_->y : nullptr;
}

OrvikSpinBoxDbl* GuidelinesUI::FieldAngle() const
{
    return form_ && content_ ? form_->angle : nullptr;
}

QPushButton* GuidelinesUI::AddButton() const
{
    return form_ && content_ ? form_->add : nullptr;
}

QPushButton* GuidelinesUI::ChangeButton() const
{
    return form_ && content_ ? form_->change : nullptr;
}

QPushButton* GuidelinesUI::RemoveButton() const
{
    return form_ && content_ ? form_->remove : nullptr;
}

// The point lies on the widget's last row of pixels: a height of 24 gives y 23. With neither
// widget nor window, the pop-up gets no parent and is placed from global 0, 0.
void GuidelinesUI::ShowAt(QWidget* widget, QWidget* window, QObject* receiver, const char* slot, Guidelines* guides)
{
    QWidget* anchor = widget ? widget : window;
    const QPoint global = !anchor ? QPoint()
                          : widget ? widget->mapToGlobal(QPoint(0, widget->height() - 1))
                                   : window->mapToGlobal(QPoint(0, 0));
    Setup(anchor, global, receiver, slot, guides);
}

void GuidelinesUI::build(QWidget* parent)
{
    // This takes the old child widgets with it, so the old form's pointers are dead and a new form
    // has to be filled.
    delete popup_.data();
    form_ = std::make_unique<GuidelinesUIClass>();
    popup_ = new GUI::PopupDialog(parent, 0);
    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(3, 3, 7, 7);
    layout->setSpacing(2);
    content_ = new QWidget(popup_);
    form_->setupUi(content_);
    icons_[0] = Style::icon(QStringLiteral("other/guide_x"));
    icons_[1] = Style::icon(QStringLiteral("other/guide_y"));
    icons_[2] = Style::icon(QStringLiteral("other/guide_a"));
    // SIGNAL and SLOT names are matched at run time: with a renamed slot this still compiles, but
    // the slot is no longer called. Connecting after setupUi keeps the values set there from
    // reaching the slots.
    connect(form_->x, SIGNAL(valueChanged(double)), this, SLOT(on_finalized_X(double)));
    connect(form_->y, SIGNAL(valueChanged(double)), this, SLOT(on_finalized_Y(double)));
    connect(form_->angle, SIGNAL(valueChanged(double)), this, SLOT(on_finalized_A(double)));
    connect(form_->add, SIGNAL(clicked()), this, SLOT(on_add()));
    connect(form_->remove, SIGNAL(clicked()), this, SLOT(on_del()));
    connect(form_->change, SIGNAL(clicked()), this, SLOT(on_change()));
    connect(form_->buttons, SIGNAL(accepted()), this, SLOT(on_accepted()));
    connect(form_->buttons, SIGNAL(rejected()), this, SLOT(on_rejected()));
    connect(form_->list, SIGNAL(currentRowChanged(int)), this, SLOT(on_currentRowChanged(int)));
    layout->addWidget(content_);
    popup_->setLayout(layout);
    connect(popup_.data(), SIGNAL(finished(int)), this, SLOT(on_hide(int)));
}

void GuidelinesUI::Setup(QWidget* parent, const QPoint& global, QObject* receiver, const char* slot,
                         Guidelines* guides)
{
    guidelines_ = guides;
    // Taken before the first edit, because on_hide compares the guides with it to tell whether
    // anything changed.
    snapshot_ = guides ? guides->GetGuides() : std::vector<GuidePosition>{};
    pending_.clear();
    // A pop-up is kept only under the same parent; another parent needs a new one.
    const bool reused = popup_ && content_ && popup_->parentWidget() == parent;
    if (reused)
        form_->retranslateUi(content_);
    else
        build(parent);
    // Without this, a reused pop-up would go on reporting to its earlier receiver too.
    disconnect(closing_);
    if (receiver && slot)
        closing_ = connect(this, SIGNAL(hide(int)), receiver, slot);

    const double scale = Style::scale();
    const int captionSide = int(20 * scale);
    const int icon[3] = {2, 0, 1}; // captions: angle, x, y
    for (int i = 0; i < 3; ++i)
        form_->iconLabels[i]->setPixmap(icons_[icon[i]].pixmap(captionSide, captionSide));
    {
        // Clearing and filling can change the current row; blocked, the list cannot call
        // on_currentRowChanged while it is half filled.
        GUI::SignalBlocker blocked(form_->list);
        form_->list->clear();
        const int side = int(29 * scale);
        form_->list->setIconSize(QSize(side, side));
        for (const GuidePosition& g : snapshot_) {
            auto* item = new QListWidgetItem(form_->list);
            UpdateItem(item, g);
        }
        form_->list->setCurrentRow(-1);
    }
    // A negative row stands for no guide: the fields get a default record and Change stays off.
    on_currentRowChanged(-2);

    const QRect placed = GUI::PopupDialog::fitToScreen(global, popup_);
    popup_->move(placed.topLeft());
    popup_->raise();
    popup_->show();
    popup_->setFocus();
    // A reused pop-up would otherwise keep the size of its last use.
    if (reused)
        popup_->resize(popup_->sizeHint());
}

// The text is rounded for reading, 12.34 showing as 12.3. Matching goes by the guides' own values,
// not by this text.
void GuidelinesUI::UpdateItem(QListWidgetItem* item, const GuidePosition& g)
{
    if (!item)
        return;
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    switch (g.kind()) {
    case GuidePosition::kVertical:
        item->setIcon(icons_[0]);
        item->setText(QString::number(g.x, 'f', 1));
        break;
    case GuidePosition::kHorizontal:
        item->setIcon(icons_[1]);
        item->setText(QString::number(g.y, 'f', 1));
        break;
    case GuidePosition::kAngled:
        item->setIcon(icons_[2]);
        item->setText(QStringLiteral("%1x%2 : %3°")
                          .arg(QString::number(g.x, 'f', 1), QString::number(g.y, 'f', 1),
                               QString::number(double(g.angle), 'f', 2)));
        break;
    }
}

void GuidelinesUI::on_currentRowChanged(int row)
{
    if (!form_ || !content_)
        return;
    editedRow_ = row;
    // The guide is copied into edited_, so typing leaves the guide itself alone until Change is
    // pressed.
    edited_ = GuidePosition();
    if (guidelines_ && row >= 0 && row < int(guidelines_->GetGuides().size())) {
        const GuidePosition& g = guidelines_->GetGuides()[std::size_t(row)];
        edited_ = GuidePosition{g.x, g.y, g.angle};
    }
    // Setting a field may come back at once through the on_finalized slots, which search the list
    // again. They block its signals, so this method is not entered a second time.
    switch (edited_.kind()) {
    case GuidePosition::kVertical:
        form_->x->setEnabled(true);
        form_->x->setValue(edited_.x);
        form_->y->setEnabled(false);
        form_->y->setValue(0);
        form_->x->setFocus();
        break;
    case GuidePosition::kHorizontal:
        form_->x->setEnabled(false);
        form_->x->setValue(0);
        form_->y->setEnabled(true);
        form_->y->setValue(edited_.y);
        form_->y->setFocus();
        break;
    case GuidePosition::kAngled:
        form_->x->setEnabled(true);
        form_->x->setValue(edited_.x);
        form_->y->setEnabled(true);
        form_->y->setValue(edited_.y);
        form_->x->setFocus();
        break;
    }
    form_->angle->setValue(double(edited_.angle));
    // Done last, since calls made while the fields were being set saw them only partly loaded.
    UpdateButtons();
}

// The list is blocked while its row changes, so editedRow_ keeps the row chosen last. With row 0 a
// vertical guide at 10, typing 15 finds no match and the current row becomes -1, but on_change
// still knows that row 0 is meant.
void GuidelinesUI::on_finalized_X(double value)
{
    edited_.x = value;
    if (form_ && content_) {
        GUI::SignalBlocker blocked(form_->list);
        SelectMatchingRow(edited_);
    }
    UpdateButtons();
}

void GuidelinesUI::on_finalized_Y(double value)
{
    edited_.y = value;
    if (form_ && content_) {
        GUI::SignalBlocker blocked(form_->list);
        SelectMatchingRow(edited_);
    }
    UpdateButtons();
}

// A new angle can turn the guide into another kind, which decides whether X and Y can be typed.
void GuidelinesUI::on_finalized_A(double value)
{
    edited_.angle = float(wrapDegrees(value));
    if (!form_ || !content_)
        return;
    form_->x->setEnabled(edited_.kind() != GuidePosition::kHorizontal);
    form_->y->setEnabled(edited_.kind() != GuidePosition::kVertical);
    {
        GUI::SignalBlocker blocked(form_->list);
        SelectMatchingRow(edited_);
    }
    UpdateButtons();
}

// Only the coordinates that count for the kind are compared: a vertical record at x 10 matches a
// vertical guide at 10, 50 whatever the record's y. The first match wins, and no match gives row
// -1. Callers block the list's signals, or the new row would reload the fields.
void GuidelinesUI::SelectMatchingRow(const GuidePosition& record)
{
    if (!form_ || !content_)
        return;
    int match = -1;
    if (guidelines_) {
        const std::vector<GuidePosition>& list = guidelines_->GetGuides();
        for (std::size_t i = 0; i < list.size() && match < 0; ++i) {
            const GuidePosition& g = list[i];
            if (!within1e6(g.angle, record.angle))
                continue;
            bool same = false;
            switch (record.kind()) {
            case GuidePosition::kVertical:
                same = within1e6(g.x, record.x);
                break;
            case GuidePosition::kHorizontal:
                same = within1e6(g.y, record.y);
                break;
            case GuidePosition::kAngled:
                same = within1e6(g.x, record.x) && within1e6(g.y, record.y);
                break;
            }
            if (same)
                match = int(i);
        }
    }
    form_->list->setCurrentRow(match);
}

void GuidelinesUI::UpdateButtons()
{
    if (!form_ || !content_)
        return;
    const int current = form_->list->currentRow();
    form_->add->setEnabled(current < 0);
    form_->remove->setEnabled(current >= 0);
    bool differs = false;
    // Change needs three things: no guide equal to the typed values, a row chosen earlier that is
    // still valid, and a difference between that guide and the fields.
    if (current < 0 && guidelines_ && editedRow_ >= 0 && editedRow_ < int(guidelines_->GetGuides().size())) {
        const GuidePosition& g = guidelines_->GetGuides()[std::size_t(editedRow_)];
        differs = !within1e6(g.x, edited_.x) || !within1e6(g.y, edited_.y) || !within1e6(g.angle, edited_.angle);
    }
    form_->change->setEnabled(differs);
}

// The pointers are tested first, since CheckEditable is called through one of them.
bool GuidelinesUI::editable()
{
    return guidelines_ && form_ && content_ && guidelines_->CheckEditable(popup_);
}

void GuidelinesUI::on_add()
{
    if (!editable() || form_->list->currentRow() >= 0)
        return;
    // A copy, so that the centre filled in below does not end up in edited_.
    GuidePosition g{edited_.x, edited_.y, edited_.angle};
    // Placed on the image: the free coordinate goes to the image's centre.
    double cx = 0, cy = 0;
    if (ImageWindow* window = guidelines_->Window()) {
        const IRect r = window->GetImageRect();
        cx = (r.left + r.right) / 2.0;
        cy = (r.top + r.bottom) / 2.0;
    }
    // On an image from 0, 0 to 200, 100, a horizontal guide at y 30 gets x 100. An angled guide
    // needs both coordinates and moves to the centre only if both are 0.
    switch (g.kind()) {
    case GuidePosition::kHorizontal:
        g.x = cx;
        break;
    case GuidePosition::kVertical:
        g.y = cy;
        break;
    case GuidePosition::kAngled:
        if (g.x == 0 && g.y == 0) {
            g.x = cx;
            g.y = cy;
        }
        break;
    }
    guidelines_->GetGuides().push_back(g);
    pending_ = pending_.isEmpty() ? QStringLiteral("New Guidelines") : QStringLiteral("Changing Guidelines");
    {
        // The new row goes to the end like the new guide, so row and index still agree.
        GUI::SignalBlocker blocked(form_->list);
        auto* item = new QListWidgetItem(form_->list);
        UpdateItem(item, g);
        form_->list->setCurrentItem(item);
    }
    on_currentRowChanged(-2);
    guidelines_->RefreshGuides(true);
}

// Works on the row chosen last, not on the current one, which has to be -1 here because the typed
// values match no guide.
void GuidelinesUI::on_change()
{
    if (!editable() || form_->list->currentRow() >= 0 || editedRow_ < 0 ||
        editedRow_ >= int(guidelines_->GetGuides().size()))
        return;
    GuidePosition& g = guidelines_->GetGuides()[std::size_t(editedRow_)];
    g.x = edited_.x;
    g.y = edited_.y;
    g.angle = edited_.angle;
    pending_ = QStringLiteral("Changing Guidelines");
    {
        GUI::SignalBlocker blocked(form_->list);
        // The typed values now belong to this row, so it becomes current again and UpdateButtons
        // turns Change off.
        form_->list->setCurrentRow(editedRow_);
        UpdateItem(form_->list->item(editedRow_), g);
    }
    UpdateButtons();
    guidelines_->RefreshGuides(true);
}

void GuidelinesUI::on_del()
{
    if (!editable())
        return;
    const int r = form_->list->currentRow();
    if (r < 0 || r >= int(guidelines_->GetGuides().size()))
        return;
    std::vector<GuidePosition>& list = guidelines_->GetGuides();
    // The guide and its row go at the same index, so the later ones move up by one in both.
    list.erase(list.begin() + r);
    pending_ = pending_.isEmpty() ? QStringLiteral("Delete Guideline") : QStringLiteral("Changing Guidelines");
    {
        GUI::SignalBlocker blocked(form_->list);
        // takeItem hands the item over to the caller, who must delete it. Qt may make a neighbour
        // current, hence the reset to -1.
        delete form_->list->takeItem(r);
        form_->list->setCurrentRow(-1);
    }
    on_currentRowChanged(-2);
    guidelines_->RefreshGuides(true);
}

void GuidelinesUI::on_accepted()
{
    if (!popup_)
        return;
    // Locked guides cannot be confirmed: closing as rejected makes on_hide put the snapshot back.
    if (guidelines_ && guidelines_->IsLocked())
        popup_->reject();
    else
        popup_->accept();
}

void GuidelinesUI::on_rejected()
{
    if (popup_)
        popup_->reject();
}

void GuidelinesUI::on_hide(int result)
{
    if (!guidelines_)
        return;
    // Only the end state counts: a guide moved from 10 to 15 and back gives 0 even when confirmed.
    const bool same = sameGuides(guidelines_->GetGuides(), snapshot_);
    if (result == 1)
        result = same ? 0 : 1;
    else if (!same)
        guidelines_->SetGuides(snapshot_);
    // Sent after any restoring and before the guides are let go, so the receiver finds the final
    // guides and can still reach them through Model(). A further call then stops at the test
    // above.
    emit hide(result);
    guidelines_ = nullptr;
}

} // namespace Orvik::DataView

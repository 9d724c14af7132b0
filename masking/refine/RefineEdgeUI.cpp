/*
 * Assembles the edge-refinement panel and ties it to its tools and its calculation thread. The
 * constructor builds the form, then a tool bar and a top bar that start without a parent so they
 * can be placed elsewhere, then the parameter rows, the view list and the thread. Tool clicks go
 * through toolMap, which pairs each id with a tool object and a button. Retranslate passes texts
 * from the form to the top bar and on to the pop-up, so it runs only after all of them are built.
 * The destructor has to release the thread before anything else goes away.
 */
#include "masking/refine/RefineEdgeUI.h"

#include "app/OrvikApplication.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/CommonButtons.h"
#include "gui/widgets/OrvikDualParam.h"
#include "gui/widgets/OrvikParam.h"
#include "gui/widgets/ParamDbl.h"
#include "gui/widgets/PopupSlider.h"
#include "gui/widgets/PowerParam.h"
#include "masking/refine/RefineEdgeForm.h"
#include "masking/refine/RefineThread.h"
#include "tools/base/ContextUiEvent.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace Orvik {

namespace {

// One row per tool button. The tool tip and the status tip are looked up in separate translation
// contexts, because the hand and zoom tools take them from different ones.
struct ToolButtonText {
    int id;
    const char* icon;
    const char* tipContext;
    const char* tip;
    const char* hintContext;
    const char* hint;
};

// In the tool bar's order: the pens, then the hand and zoom tools.
const ToolButtonText kToolButtons[] = {
    {ToolUtils::PlusTool, "tools/brush_refine", "Refine", "Plus Refine Tool", "Refine", "Plus Refine Tool_HINT"},
    {ToolUtils::MinusTool, "tools/pencil_red", "Refine", "Minus Refine Tool", "Refine", "Minus Refine Tool_HINT"},
    {ToolUtils::EraseTool, "tools/erase", "Refine", "Erase Refine Tool", "Refine", "Erase Refine Tool_HINT"},
    {ToolUtils::HandTool, "tools/hand", "UndoRedo", "Hand Tool", "DocumentTools", "HandTool_HINT"},
    {ToolUtils::ZoomTool, "tools/zoom", "UndoRedo", "Zoom Tool", "DocumentTools", "ZoomTool_HINT"},
};

// The position of a name is also the item data of its entry in the list, so changing the order
// changes what a number means. The loops below count on eight entries.
const char* const kViewModes[] = {"Original", "Direct",   "Direct 3 Map", "Mask",
                                  "Inverted Mask", "On Black", "On White", "On Background"};

QFrame* plainLine(QWidget* parent, bool horizontal)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    Style::setIgnoreScaleFixed(line, true);
    return line;
}

QToolButton* barButton(QWidget* parent, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    Style::setWidgetShape(b, icon, "None");
    return b;
}

QString tr_(const char* context, const char* key)
{
    return QCoreApplication::translate(context, key);
}

} // namespace

// The order matters: the form comes first, the bars before the code that fills their sliders, and
// Retranslate near the end because it touches widgets from all of them.
RefineEdgeUI::RefineEdgeUI(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui_RefineEdgeUIClass>())
{
    ui->setupUi(this);
    // The form creates line_2 sunken; here it becomes plain like the other separators.
    for (QFrame* line : {ui->line, ui->line_2, ui->lineRadius}) {
        line->setFrameShadow(QFrame::Plain);
        Style::setIgnoreScaleFixed(line, true);
    }
    buildToolBar();
    ui->wToolPanel->hide();

    buildTopBar();
    const PenSettings& pen = tools.penSettings(tools.currentPenId());
    topSize->setNonLinearRange(pen.sizeMin, pen.sizeMax, 100);
    topSize->setValue(pen.size);
    topHard->setRange(pen.hardMin, pen.hardMax);
    topHard->setValue(pen.hard);
    // Size and hardness stay hidden until toolBtnClicked selects a pen. The casts give the mixed
    // pointer types one common type, which the braced list needs.
    for (QWidget* w : {static_cast<QWidget*>(topSizeLabel), static_cast<QWidget*>(topSize),
                       static_cast<QWidget*>(topHardLabel), static_cast<QWidget*>(topHard)})
        w->hide();
    connect(&tools, &ToolUtils::UndoRedoChanged, this, [this] { toolUndoRedoChanged(); });
    connect(&tools, &ToolUtils::strokeVisibleChanged, this, &RefineEdgeUI::showChanged);

    setupParamRows();

    for (int i = 0; i < 8; ++i)
        ui->cbViewMode->addItem(QIcon(), tr_("DocumentFilters", kViewModes[i]), i);
    // An entry can be disabled only through a standard item model, hence the cast. Entry 7, "On
    // Background", stays visible but cannot be chosen, which matches the limit in readSettings.
    if (auto* model = qobject_cast<QStandardItemModel*>(ui->cbViewMode->model()))
        if (QStandardItem* item = model->item(7))
            item->setEnabled(false);
    ui->cbViewMode->setCurrentIndex(0);
    // activated and clicked are emitted for user actions only, so setting the index or a radio
    // button from code does not call these slots.
    connect(ui->cbViewMode, qOverload<int>(&QComboBox::activated), this, &RefineEdgeUI::OnViewModeChanged);
    connect(ui->btnUseMask, &QRadioButton::clicked, this, &RefineEdgeUI::channelChanged);
    connect(ui->btnUseSelect, &QRadioButton::clicked, this, &RefineEdgeUI::channelChanged);

    // The result is written in the GUI thread while the calculation waits.
    thread = std::make_unique<ns_RefineEdge::calcThread>();
    // The thread stands still until runFinished returns. A plain unlimited wait for it in the GUI
    // thread would therefore deadlock, as the destructor has to take into account.
    connect(thread.get(), &QThread::finished, this, &RefineEdgeUI::runFinished, Qt::BlockingQueuedConnection);

    Retranslate();
    if (auto* app = OrvikApplication::instance())
        connect(app, &OrvikApplication::languageChanged, this, &RefineEdgeUI::Retranslate);
}

RefineEdgeUI::~RefineEdgeUI()
{
    // Stops further finished signals from being queued to this object; one that is already queued
    // is dealt with in the loop below.
    disconnect(thread.get(), &QThread::finished, this, &RefineEdgeUI::runFinished);
    // A thread held by a finished signal already posted no longer counts as
    // running but waits until its call is delivered or dropped: drop it,
    // nobody will handle it now.
    thread->cancel();
    // wait returns false after 10 ms if the thread has not ended, and the queue is then cleared
    // again. A single pass would not do, since the call may be posted after the first clearing. A
    // thread that was never started passes at once.
    while (!thread->wait(10))
        QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // A bar that has been given a parent is deleted by that parent; only one without a parent is
    // deleted here.
    if (toolBar && !toolBar->parent())
        delete toolBar.data();
    if (topBar && !topBar->parent())
        delete topBar.data();
    if (contextUI)
        delete contextUI.data();
    if (contextFilter)
        delete contextFilter.data();
}

// Fills toolMap while it creates the buttons, so the rest of the class depends on this having run.
void RefineEdgeUI::buildToolBar()
{
    toolBar = new QWidget;
    toolBar->hide();
    auto* outer = new QVBoxLayout(toolBar);
    outer->setSpacing(1);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout* group = nullptr;
    for (const ToolButtonText& t : kToolButtons) {
        // Opens a new group at the first row and again at the hand tool. The three pens thus share
        // the first group, then a line follows, then hand and zoom.
        if (!group || t.id == ToolUtils::HandTool) {
            if (group)
                outer->addWidget(plainLine(toolBar, true));
            group = new QVBoxLayout;
            group->setSpacing(1);
            group->setContentsMargins(1, 0, 1, 0);
            outer->addLayout(group);
        }
        auto* b = new QToolButton(toolBar);
        b->setMinimumSize(29, 29);
        b->setFocusPolicy(Qt::NoFocus);
        b->setCheckable(true);
        b->setAutoRaise(true);
        // Exclusiveness applies among buttons with the same parent. All of them are children of
        // toolBar, so it holds across both groups.
        b->setAutoExclusive(true);
        Style::setWidgetShape(b, t.icon, "ToolType");
        group->addWidget(b);
        // The pens share a single tool object; the id tells them apart when toolBtnClicked looks
        // up the settings.
        DataView::AbstractTool* tool = &tools.penTool();
        if (t.id == ToolUtils::HandTool)
            tool = &moveTool;
        else if (t.id == ToolUtils::ZoomTool)
            tool = &zoomTool;
        toolMap[t.id] = ToolEntry{tool, b};
        connect(b, &QToolButton::clicked, this, [this](bool checked) { toolBtnClicked(checked); });
    }
    // Only marks the button. No clicked signal follows, so no tool is handed to a window yet.
    toolMap[ToolUtils::PlusTool].button->setChecked(true);
}

void RefineEdgeUI::buildTopBar()
{
    // A second call would replace the bar and connect a second set of controls, so an existing one
    // is kept.
    if (topBar)
        return;
    topBar = new QWidget;
    topBar->hide();
    topBar->setSizePolicy(QSizePolicy::Expanding, topBar->sizePolicy().verticalPolicy());
    auto* row = new QHBoxLayout(topBar);
    row->setSpacing(1);
    row->setContentsMargins(1, 0, 20, 0);

    // An indicator without a connection of its own: toolBtnClicked gives it the icon and tips of
    // the chosen tool.
    topCurrentTool = new QToolButton(topBar);
    topCurrentTool->setFixedSize(29, 29);
    topCurrentTool->setFocusPolicy(Qt::NoFocus);
    topCurrentTool->setAutoRaise(true);
    Style::setButtonShape(topCurrentTool, "None");
    row->addWidget(topCurrentTool);

    auto* brush = new QWidget(topBar);
    auto* brushRow = new QHBoxLayout(brush);
    brushRow->setSpacing(6);
    brushRow->setContentsMargins(0, 0, 0, 0);
    topSizeLabel = new QLabel(brush);
    topSize = new GUI::PopupSlider(brush);
    topHardLabel = new QLabel(brush);
    topHard = new GUI::PopupSlider(brush);
    topShowStroke = new QCheckBox(brush);
    brushRow->addWidget(topSizeLabel);
    brushRow->addWidget(topSize);
    brushRow->addWidget(topHardLabel);
    brushRow->addWidget(topHard);
    brushRow->addWidget(plainLine(brush, false));
    brushRow->addWidget(topShowStroke);
    row->addWidget(brush);

    topUndo = barButton(topBar, "topbar/undo");
    topUndo->setShortcut(QKeySequence::Undo);
    topRedo = barButton(topBar, "topbar/redo");
    topRedo->setShortcut(QKeySequence::Redo);
    row->addWidget(topUndo);
    row->addWidget(topRedo);
    row->addStretch();
    topOk = barButton(topBar, "red_topbar/ok");
    topCancel = barButton(topBar, "red_topbar/cancel");
    row->addWidget(topOk);
    row->addWidget(topCancel);

    connect(topSize, &GUI::PopupSlider::valueChanged, this, &RefineEdgeUI::toolSizeChanged);
    connect(topHard, &GUI::PopupSlider::valueChanged, this, &RefineEdgeUI::toolHardChanged);
    connect(topShowStroke, &QCheckBox::clicked, this, &RefineEdgeUI::showClicked);
    connect(topUndo, &QToolButton::clicked, this, &RefineEdgeUI::doUndo);
    connect(topRedo, &QToolButton::clicked, this, &RefineEdgeUI::doRedo);
    // The same slots serve the form's button box, so both places close the panel in the same way.
    connect(topOk, &QToolButton::clicked, this, &RefineEdgeUI::on_btnBox_accepted);
    connect(topCancel, &QToolButton::clicked, this, &RefineEdgeUI::on_btnBox_rejected);
}

// Works from source to copy: the form's texts first, then the top bar, which takes several from
// the form, and lastly the pop-up, which takes its own from the top bar.
void RefineEdgeUI::Retranslate()
{
    ui->retranslateUi(this);

    topSizeLabel->setText(tr_("Refine", "Tool Size"));
    topHardLabel->setText(tr_("Refine", "Tool Hardness"));
    topSizeLabel->setStatusTip(ui->vToolSize->statusTip());
    topSize->setStatusTip(ui->vToolSize->statusTip());
    topHardLabel->setStatusTip(ui->vToolHard->statusTip());
    topHard->setStatusTip(ui->vToolHard->statusTip());
    topShowStroke->setText(ui->btnShowStroke->text());
    topShowStroke->setStatusTip(ui->btnShowStroke->statusTip());

    for (QToolButton* b : {topUndo, topRedo}) {
        GUI::setupCommonButton(b, b == topUndo ? GUI::CommonButtonUndo : GUI::CommonButtonRedo);
        // Adds the shortcut to the tip, so "Undo" with Ctrl+Z reads "Undo (Ctrl+Z)". PortableText
        // gives the same spelling on every platform.
        b->setToolTip(b->toolTip() + QStringLiteral(" (") + b->shortcut().toString(QKeySequence::PortableText) +
                      QStringLiteral(")"));
    }

    ui->vThresTrans->setTexts(tr_("Refine", "Threshold"), tr_("Refine", "Transition"), nullptr);
    ui->vSmooth->setText(tr_("Refine", "Smooth"));
    ui->vFeather->setText(tr_("Refine", "Feather"));
    ui->vContrast->setText(tr_("Refine", "Contrast"));
    ui->vShift->setText(tr_("Refine", "Shift"));
    ui->lViewMode->setText(tr_("Refine", "View Mode:"));

    // Changes only the visible text, so the current choice, the item data and the disabled entry
    // stay as they were.
    for (int i = 0; i < 8 && i < ui->cbViewMode->count(); ++i)
        ui->cbViewMode->setItemText(i, tr_("DocumentFilters", kViewModes[i]));

    for (const ToolButtonText& t : kToolButtons) {
        // The index operator would insert an empty entry for an unknown id, but buildToolBar has
        // filled the map from this same table.
        QToolButton* b = toolMap[t.id].button;
        b->setToolTip(tr_(t.tipContext, t.tip));
        b->setStatusTip(tr_(t.hintContext, t.hint));
    }
    // The current-tool indicator mirrors the checked button's tips.
    for (const auto& [id, e] : toolMap)
        if (e.button && e.button->isChecked() && !topCurrentTool->icon().isNull()) {
            // An indicator that has no icon yet has not been set by toolBtnClicked, and is left
            // without tips.
            topCurrentTool->setToolTip(e.button->toolTip());
            topCurrentTool->setStatusTip(e.button->statusTip());
        }

    // The pop-up exists only after its first use; until then there is nothing to update, as
    // ExecContextUI copies the current texts when it builds it.
    if (contextUI) {
        contextSize->setText(topSizeLabel->text());
        contextHard->setText(topHardLabel->text());
        contextShow->setText(topShowStroke->text());
        contextSize->setStatusTip(topSize->statusTip());
        contextHard->setStatusTip(topHard->statusTip());
        contextShow->setStatusTip(topShowStroke->statusTip());
    }
}

// Only reports the decision, true here and false for a cancel; closing the panel and using the
// result are left to whoever receives the signal.
void RefineEdgeUI::on_btnBox_accepted()
{
    emit Dlg_closed(true);
}

void RefineEdgeUI::on_btnBox_rejected()
{
    emit Dlg_closed(false);
}

} // namespace Orvik

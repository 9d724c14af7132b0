/*
 * Builds and takes down the main window of one run. The constructor goes from the form and the
 * stored settings through tools and threads to the host's document, then connects colour lists,
 * views, texts and hot keys; many steps use what earlier ones made. m_workspace and m_data are
 * shared by tools, views and colour lists, while m_resultCode carries the outcome back to the
 * caller. The first showEvent starts the calculation. The destructor stops the threads, detaches
 * widgets from the shared data, saves the settings and leaves the rest to the members and the base
 * class.
 */
#include "mainwindow/PluginUI.h"

#include "app/OrvikApplication.h"
#include "app/ProductInfo.h"
#include "app/SettingsGroup.h"
#include "app/oxb/MessageLoop.h"
#include "app/oxb/RunRecord.h"
#include "document/WorkSpace.h"
#include "gui/ColorDialog.h"
#include "gui/SplitPanel.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/RollupBar.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/ActionSet.h"
#include "mainwindow/ColourLists.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/EvalProgressBar.h"
#include "mainwindow/HostDocument.h"
#include "mainwindow/HostImage.h"
#include "mainwindow/Hotkeys.h"
#include "mainwindow/SpinBoxDelegate.h"
#include "gui/history/HistoryComponent.h"
#include "mainwindow/StandIns.h"
#include "mainwindow/ToolRegistry.h"
#include "mainwindow/WindowServices.h"
#include "masking/refine/RefineEdgeUI.h"
#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/PixelPlane.h"
#include "tools/brushes/BrushTool.h"
#include "tools/eyedropper/EyeDropperTool.h"
#include "view/FastViewport.h"
#include "view/ImageWindow.h"
#include "view/MoveTool.h"
#include "view/ProgressWidgets.h"
#include "view/Navigator.h"
#include "view/SplitViewLink.h"
#include "view/WorkSpaceViewLink.h"
#include "view/ZoomTool.h"

#include "mainwindow/CalcThread.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>
#include <QTreeWidget>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QStackedWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWidgetAction>

#include <cmath>
#include <stdexcept>

using namespace Orvik;

namespace {

// Opaque orange, used when no colour is stored or the settings can't be opened.
const QColor kDefaultBackground(255, 102, 0, 255);

// A stored colour is used as it is; another value converts or gives an
// invalid colour (never the default).
QColor colorOf(const QVariant& value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    if (value.canConvert<QColor>())
        return value.value<QColor>();
    return QColor();
}

void checkpoint(const char* text)
{
    qWarning("%s\n", text);
}

} // namespace

// m_data is built on m_workspace, so the workspace has to stay the earlier of the two in the
// class, since members are initialised in declaration order. The run counts as cancelled from the
// start, until something else is written to *m_resultCode, so the caller's variable must outlive
// its use here. When refuse throws from in here, ~PluginUI does not run; only the members and
// bases already built are destroyed.
PluginUI::PluginUI(QWidget* parent, void* opaque, std::uint16_t* resultCode)
    : QMainWindow(parent), m_brush(std::make_unique<BrushTool>()), m_picker(std::make_unique<EyeDropperTool>()),
      m_handTool(std::make_unique<DataView::MoveTool>()), m_zoomTool(std::make_unique<DataView::ZoomTool>()),
      m_registry(std::make_unique<MainWindow::ToolRegistry>()),
      m_workspace(std::make_unique<Document::WorkSpace>(3, true)),
      m_data(std::make_unique<::DataUtils>(m_workspace.get())), m_resultCode(resultCode)
{
    (void)opaque; // handed in by the caller, never read
    // Panels and tools below the window show their jobs' progress with its
    // bar, without buttons.
    DataView::setProgressWidgetFactory([](DataStorage::ProgressData* progress, QWidget* parent) {
        auto* bar = new Document::EvalProgressBar(progress, parent);
        bar->setButtonMode(0);
        return static_cast<QWidget*>(bar);
    });
    m_quickTool = MainWindow::makeQuickSelectionTool(m_data.get());
    for (int kind = 0; kind < 4; ++kind)
        m_shapeTools[kind] = MainWindow::makeShapeSelectionTool(kind, m_data.get());
    *m_resultCode = OXB::kRunCancelled;

    checkpoint("UI.0");
    // The colour buttons and swatches open the program's own dialog.
    GUI::installColorDialog();
    setupUi(this);
    setAcceptDrops(true);
    setWindowIcon(QApplication::windowIcon());
    checkpoint("UI.1");

    // This comes after setupUi because it works on the form's widgets, and before the view modes,
    // the colour button and the document, which all use m_backgroundColor.
    readWindowSettings();
    checkpoint("UI.2");

    boxNavigator->setText(QCoreApplication::translate("Orvik::DataView::Navigator", "Navigator"));
    boxToolParams->setText(tr("Tool params"));
    boxHistory->setText(QCoreApplication::translate("PluginUIClass", "History"));
    mainNavigator->SetCaptionVisible(false);
    PLtextInfo->setFrameStyle(16);
    PLtextInfo2->setFrameStyle(16);
    historyComponent->Button(1)->hide(); // New Document and End Group have no use here
    historyComponent->Button(3)->hide();
    historyComponent->ConnectToWS(m_workspace.get());
    historyComponent->show();
    // The height is scaled by hand and rounded: at a scale of 1.25 the 250 become 312.5 and then
    // 313.
    historyAndLabel->setFixedHeight(int(std::lround(250 * Style::scale())));

    decorate();
    wireTopBar();
    checkpoint("UI.4");
    checkpoint("UI.5");
    checkpoint("UI.6");
    checkpoint("UI.7");

    stackedRight->setCurrentIndex(0);
    stackedParams->setCurrentIndex(0);
    stackedRight->setFixedWidth(305);
    filterTitle->hide();

    buildViewModes();
    checkpoint("PU.7a");

    setUpTools();
    registerTools();
    readToolSettings();
    checkpoint("UI.8");
    wireTools();

    // The colour is set before the signal is connected, so this first value does not call
    // SetBackgrColor.
    btnPopupColor->setColor(m_backgroundColor);
    connect(btnPopupColor, &colorButton::valueChanged, this, &PluginUI::SetBackgrColor);
    btnPopupColor->setParent(this);
    btnPopupColor->setFocusPolicy(Qt::NoFocus);
    btnPopupColor->hide();

    createCalculation();
    // Projects: the load and save threads.
    createProjectThreads();
    checkpoint("UI.9");

    // Both names must be known before readHostDocument: the file name goes into the document and
    // the title heads refuse's message box.
    m_fileName = OXB::hostFileName();
    m_productTitle = ProductInfo::vendorName() + QLatin1Char(' ') + ProductInfo::productName();
    setWindowTitle(m_fileName.isEmpty() ? ProductInfo::productName()
                                        : ProductInfo::productName() + QStringLiteral(" - ") + m_fileName);

    readHostDocument();
    // Checking button 0 in buildViewModes sent no idClicked, so the first view mode is set by a
    // direct call, now that a document is there.
    ViewBtnClicked(0);
    checkpoint("UI.10");
    checkpoint("UI.11");
    checkpoint("UI.14");

    setUpColorLists();
    checkpoint("UI.15");

    // These two are connected after the document is built, so changes signalled while it was being
    // filled do not reach the slots.
    connect(m_workspace.get(), &Document::WorkSpace::WorkSpaceBusyChanged, this, &PluginUI::OnWorkSpaceBusyChanged);
    connect(m_workspace.get(), &Document::WorkSpace::WorkSpaceChanges, this, &PluginUI::OnWorkSpaceChanges);
    connectTools();

    connectViews();
    // Its keys lie in the root group; it restores them on the first zoom.
    m_splitPanel = new GUI::SplitPanel(this);
    m_splitPanel->init(splitPanel, DataView::splitViewTarget(mainView), QString());
    m_splitPanel->setSettingsOpener(&MainWindow::openRootSettings);

    // Texts and hints: the application's language now and on every change.
    if (OrvikApplication* app = OrvikApplication::instance()) {
        setLang(app->language());
        connect(app, &OrvikApplication::languageChanged, this, &PluginUI::setLang);
    }
    applyHintsPlacement();
    // Hot keys: this window's entries only, the user's keys, context 1.
    registerHotkeys();
    OnStyleChanged();
    updateHistoryHeight();
    checkpoint("UI.+");
}

// Runs only for a window whose constructor finished. The members go right after this body, and the
// form's child widgets later still, in the base class; so whatever a child widget holds of the
// workspace, data or tools has to be let go of here.
PluginUI::~PluginUI()
{
    checkpoint("~UI.0");
    m_closing = true;
    if (m_refineDlg && m_refineDlg->isConnected())
        m_refineDlg->OnDisconnect(false);
    // wait blocks until the thread has ended, so the code below does not run beside it. A thread
    // that was never made or is not running is passed over.
    if (m_calcThread && m_calcThread->isRunning()) {
        exitCancel();
        m_calcThread->wait();
    }
    // Projects: after the calculation, loading then saving.
    stopProjectThreads();
    // Removes the filter set in connectTools, so that the half-dismantled window gets no more
    // application events.
    qApp->removeEventFilter(this);
    // As a widget of the form, the history component outlives m_workspace, so it must drop its
    // pointer first.
    historyComponent->ConnectToWS(nullptr);
    mainView->SetTool(nullptr);
    if (GPU::FastViewport* original = mainView->SlaveViewport())
        original->DisconnectSource(&m_data->source());
    // connectViews sets m_connected. The workspace holds plain pointers to links that the window
    // owns, so both are cleared before the links are destroyed.
    if (m_connected) {
        m_workspace->ConnectImageWindow(nullptr);
        m_workspace->ConnectNavigator(nullptr);
    }
    checkpoint("~UI.2");
    storeToolSettings();
    saveWindowSettings();
    if (m_splitPanel)
        m_splitPanel->saveSettings();
    checkpoint("~UI.+");
    // The registry points at this window's buttons and actions.
    MainWindow::clearHotkeysOf(this);
    // The thread reads DataUtils: it goes before the data it works on.
    delete m_calcThread;
    m_calcThread = nullptr;
}

// Takes the window's place, the background colour and the top bar's state from the root settings.
// If they can't be opened, the values set up front stay: the default colour and a locked, expanded
// bar.
void PluginUI::readWindowSettings()
{
    m_backgroundColor = kDefaultBackground;
    bool locked = true, expanded = true;
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings()) {
        if (group->contains(QStringLiteral("geometry")))
            restoreGeometry(group->value(QStringLiteral("geometry")).toByteArray());
        // A missing key gives the default through value's second argument, but a stored value that
        // is no colour gives an invalid one, which readHostDocument allows for.
        m_backgroundColor = colorOf(group->value(QStringLiteral("BackgroundColor"), kDefaultBackground));
        locked = group->value(QStringLiteral("Topbar/LockPanel"), true).toBool();
        expanded = group->value(QStringLiteral("Topbar/isExpanded"), true).toBool();
    }
    Style::setButtonShape(serviceTopPanel, "TopBar");
    style()->unpolish(serviceTopPanel);
    style()->polish(serviceTopPanel);
    topRollup->setArea(4);
    topRollup->setExternalButtons(btnTopbarMini, btnTopbarMaxi);
    topRollup->setContent(serviceTopPanel);
    topRollup->setRollupEnabled(!locked);
    // A locked bar has its rolling switched off, so it has to start open. Locked with a stored
    // false gives an expanded bar; unlocked with a stored false gives a rolled-up one.
    topRollup->setExpanded(locked || expanded);
}

// Writes what readWindowSettings, showEvent and setUpColorLists read back at the next start.
// Topbar/LockPanel is left alone here, although readWindowSettings uses it.
void PluginUI::saveWindowSettings()
{
    const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings();
    if (!group)
        return;
    group->setValue(QStringLiteral("geometry"), saveGeometry());
    group->setValue(QStringLiteral("BackgroundColor"), m_backgroundColor);
    group->setValue(QStringLiteral("Topbar/isExpanded"), topRollup->isExpanded());
    group->setValue(QStringLiteral("boxNavgExpanded"), boxNavigator->isExpanded());
    group->setValue(QStringLiteral("boxHistExpanded"), boxHistory->isExpanded());
    group->setValue(QStringLiteral("boxToolExpanded"), boxToolParams->isExpanded());
    // m_colourLists is set in setUpColorLists; without it the stored lists stay as they are. The
    // two calls match the two loads there, one for each value of the flag.
    if (m_colourLists) {
        m_colourLists->save(*group, false);
        m_colourLists->save(*group, true);
    }
}

// Gives the form's buttons their pictures from a table and hides some widgets of the form. A
// further button with a picture needs just one more row. The table reads the form's pointers, so
// setupUi has to come first.
void PluginUI::decorate()
{
    struct Icon {
        QWidget* widget;
        const char* name;
        const char* shape;
    };
    const Icon icons[] = {
        {btnLink, "topbar/click_me", "None"},
        {btnFileLoad, "topbar/open", "None"},
        {btnFileSave, "topbar/save", "None"},
        {btnPrint, "topbar/print", "None"},
        {btnOrvikLoad, "topbar/load_preset", "None"},
        {btnOrvikSave, "topbar/save_preset", "None"},
        {btnUndo, "topbar/undo", "None"},
        {btnRedo, "topbar/redo", "None"},
        {btnOK, "topbar/ok", "None"},
        {btnInfo, "topbar/info", "None"},
        {btnHelp, "topbar/help", "None"},
        {btnOption, "topbar/settings", "None"},
        {btnLearning, "topbar/learning", "None"},
        {btnLearnClose, "skin/top-icon-closew", "None"},
        {btnLoadColors, "components/load", "None"},
        {btnSaveColors, "components/save", "None"},
        {btnRefine, "topbar/refine", "None"},
        {btnChroma, "topbar/chromakey", "None"},
        {btnSelectApply, "select/select_apply", "None"},
        {btnQuickBrush, "tools/quick_selection", "ToolType"},
        {btnMagicBrush, "tools/magic_brush", "ToolType"},
        {btnRestoreBrush, "tools/history_brush", "ToolType"},
        {btnEraseBrush, "tools/erase", "ToolType"},
        {btnBlurBrush, "tools/blur", "ToolType"},
        {btnDesatBrush, "tools/recolor_brush", "ToolType"},
        {btnHandTool, "tools/hand", "ToolType"},
        {btnZoomTool, "tools/zoom", "ToolType"},
        {btnKeepDel, "components/delete", "None"},
        {btnDropDel, "components/delete", "None"},
        {btnEyeKeep, "tools/eyedropper", "None"},
        {btnEyeDrop, "tools/eyedropper", "None"},
    };
    for (const Icon& icon : icons)
        Style::setWidgetShape(icon.widget, icon.name, icon.shape);
    Style::setButtonShape(btnSelectMenu, "ToolType");
    btnLearnClose->setAutoRaise(true);
    btnRefine->setAutoRaise(true);
    btnChroma->setAutoRaise(true);

    // The casts give the list one element type, which the loop needs even if the buttons are of
    // different classes.
    for (QWidget* w : {static_cast<QWidget*>(btnFileLoad), static_cast<QWidget*>(btnFileSave),
                       static_cast<QWidget*>(btnPrint), static_cast<QWidget*>(btnInfo),
                       static_cast<QWidget*>(btnLearning), static_cast<QWidget*>(btnBackTr),
                       static_cast<QWidget*>(btnSubject), static_cast<QWidget*>(btnObjSelect),
                       static_cast<QWidget*>(btnPointSelect)})
        w->hide();
    btnUndo->setEnabled(false);
    btnRedo->setEnabled(false);

    for (QFrame* sep : {line, line_5, line_6, line_8, line_9, line_10, line_12, line_15, line_17, line_18, line_19,
                         line_21, topLine})
        Style::setIgnoreScaleFixed(sep, true);
    Style::setIgnoreScale(historyAndLabel, true, false);
}

void PluginUI::wireTopBar()
{
    // Apply, Help and Preferences go through the window's action set.
    m_actions = new TActionSet(this);
    // SLOT turns the name into a string, so after renaming saveChanges or showOption the code
    // still compiles and the button fails only at run time.
    TActionSet::bindToButtonAndSlot(m_actions->applyAction(), btnOK, this, SLOT(saveChanges()));
    TActionSet::bindToButton(m_actions->helpAction(), btnHelp);
    connect(m_actions->cancelAction(), &QAction::triggered, this, &PluginUI::OnStopActionTriggered);
    TActionSet::bindToButtonAndSlot(m_actions->preferencesAction(), btnOption, this, SLOT(showOption()));
    connect(btnLink, &QToolButton::clicked, m_actions, &TActionSet::openProductWebPage);
    wireLearningPage();
    connect(btnOrvikLoad, &QToolButton::clicked, this, &PluginUI::my_btnOrvikLoad_clicked);
    connect(btnOrvikSave, &QToolButton::clicked, this, &PluginUI::my_btnOrvikSave_clicked);
    connect(btnLoadColors, &QToolButton::clicked, this, &PluginUI::my_btnLoadColors_clicked);
    connect(btnSaveColors, &QToolButton::clicked, this, &PluginUI::my_btnSaveColors_clicked);
    connect(btnRefine, &QToolButton::clicked, this, &PluginUI::my_btnRefine_clicked);
    connect(btnChroma, &QToolButton::clicked, this, &PluginUI::my_btnChroma_clicked);
    connect(btnUndo, &QToolButton::clicked, this, &PluginUI::undo);
    connect(btnRedo, &QToolButton::clicked, this, &PluginUI::redo);
    connect(btnSelectMenu, &QWidget::customContextMenuRequested, this, &PluginUI::selectMenuExec);

    m_selectApplyMenu = new QMenu(this);
    createSelectionCommands();
    btnSelectApply->setMenu(m_selectApplyMenu);
    btnSelectApply->setAutoRaise(true);
    // InstantPopup opens the menu on the press, so the button has no click action of its own.
    btnSelectApply->setPopupMode(QToolButton::InstantPopup);
}

// Makes the view menu, a single row of four checkable buttons, and the button that opens it. The
// group's ids 0 to 3 are at once the indices into icons and the numbers given to ViewBtnClicked.
// Needs m_backgroundColor, and so readWindowSettings, beforehand.
void PluginUI::buildViewModes()
{
    m_viewMenu = new QMenu(splitPanel);
    Style::setButtonShape(m_viewMenu, "ToolType");
    m_viewButtons = new QButtonGroup(m_viewMenu);
    m_viewButtons->setExclusive(true);
    connect(m_viewButtons, &QButtonGroup::idClicked, this, &PluginUI::ViewBtnClicked);
    auto* row = new QWidget(m_viewMenu);
    row->setObjectName(QStringLiteral("viewModeRow"));
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(2, 2, 2, 2);
    rowLayout->setSpacing(2);
    const char* icons[] = {"modes/mask_alpha", "modes/mask_color", "modes/mask_gray", "modes/mask_3map"};
    for (int id = 0; id < 4; ++id) {
        auto* button = new QToolButton(row);
        button->setObjectName(QStringLiteral("viewMode%1").arg(id));
        button->setCheckable(true);
        button->setAutoRaise(true);
        Style::setWidgetShape(button, icons[id], "None");
        m_viewButtons->addButton(button, id);
        rowLayout->addWidget(button);
    }
    // Button 1 shows the background colour itself. The palette is a copy, so it must be set back,
    // and without autoFillBackground the Window colour would not be painted.
    QPalette palette = m_viewButtons->button(1)->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, m_backgroundColor);
    m_viewButtons->button(1)->setPalette(palette);
    m_viewButtons->button(1)->setAutoFillBackground(true);
    m_viewButtons->button(0)->setChecked(true);
    auto* action = new QWidgetAction(m_viewMenu);
    // The action takes ownership of the row and lets the menu show it as an entry, which a plain
    // QAction could not do for a widget.
    action->setDefaultWidget(row);
    m_viewMenu->addAction(action);

    m_viewModeButton = new QToolButton(splitPanel);
    m_viewModeButton->setObjectName(QStringLiteral("viewModeButton"));
    m_viewModeButton->setFocusPolicy(Qt::NoFocus);
    Style::setWidgetShape(m_viewModeButton, "modes/mask_alpha", "ToolType");
    m_viewModeButton->setAutoRaise(true);
    m_viewModeButton->setAutoFillBackground(true);
    connect(m_viewModeButton, &QToolButton::clicked, this, &PluginUI::viewMenuExec);
    verticalLayout_19->addWidget(m_viewModeButton, 0, Qt::AlignHCenter);
}

void PluginUI::setUpTools()
{
    m_brush->setDataUtils(m_data.get());
    m_picker->setDataUtils(m_data.get());
    // The Keep and Drop block is part of the Magic Brush's panel.
    OptionsStep3->hide();
    m_brush->setOptionsBlock(OptionsStep3);
}

// Loads both lists from the settings before connecting itemChanged, so the stored rows do not call
// my_ListChanged as they come in. Moving the connects up would make loading look like editing.
void PluginUI::setUpColorLists()
{
    setupColorTree(treeDrop, 1, false);
    setupColorTree(treeKeep, 3, m_brush->params().useWeight);
    m_colourLists = new MainWindow::ColourLists(treeKeep, treeDrop, m_data.get(), this, mainView, this);
    m_colourLists->setBoxTitle(m_productTitle);
    m_colourLists->setFileName(m_fileName);
    connect(this, &PluginUI::step3ColorPicked, m_colourLists, &MainWindow::ColourLists::addColor);
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings()) {
        m_colourLists->load(*group, false);
        m_colourLists->load(*group, true);
    }
    for (QTreeWidget* tree : {treeKeep, treeDrop}) {
        connect(tree, &QTreeWidget::itemChanged, this, &PluginUI::my_ListChanged);
        connect(tree, &QTreeWidget::itemDoubleClicked, this, &PluginUI::my_ListColor);
    }
    // One pair of actions serves both trees, so the slots have to find out for themselves which
    // tree is meant.
    m_deleteColor = new QAction(QCoreApplication::translate("PluginUI", "Delete"), this);
    m_clearColors = new QAction(QCoreApplication::translate("PluginUI", "Clear All"), this);
    connect(m_deleteColor, &QAction::triggered, this, &PluginUI::Step3DelColor);
    connect(m_clearColors, &QAction::triggered, this, &PluginUI::Step3ClearColors);
    for (QTreeWidget* tree : {treeKeep, treeDrop}) {
        tree->addAction(m_deleteColor);
        tree->addAction(m_clearColors);
        tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    connect(btnKeepDel, &QToolButton::clicked, this, &PluginUI::my_btnKeepDel_clicked);
    connect(btnDropDel, &QToolButton::clicked, this, &PluginUI::my_btnDropDel_clicked);
}

void PluginUI::connectTools()
{
    // pickerClicked has two overloads; QOverload<> picks the one without arguments, and clicked's
    // bool is dropped. The brush's own picker signal below uses the one that takes the button.
    connect(btnEyeKeep, &QToolButton::clicked, this, QOverload<>::of(&PluginUI::pickerClicked));
    connect(btnEyeDrop, &QToolButton::clicked, this, QOverload<>::of(&PluginUI::pickerClicked));
    connect(m_picker.get(), &EyeDropperTool::colorSelected, this, &PluginUI::pointPicked);
    connect(m_brush.get(), &BrushTool::pickerClicked, this, QOverload<QAbstractButton*>::of(&PluginUI::pickerClicked));
    connect(m_brush.get(), &BrushTool::DefaultsClicked, this, &PluginUI::my_toolSetDefaults);
    // By name: the quick-selection tool's class is not fixed here.
    connect(m_quickTool.get(), SIGNAL(DefaultsClicked()), this, SLOT(my_toolSetDefaults()));
    connect(m_brush.get(), &BrushTool::weightsToggled, this, &PluginUI::setTreeWeightsToggled);
    // Ends colour picking on clicks and keys elsewhere.
    qApp->installEventFilter(this);
}

// Ends the run and never returns: it throws out of the constructor, so callers need no return
// after it. ~PluginUI is then skipped, which is why the history component is detached here. The
// message is for the user, record for the log.
void PluginUI::refuse(const QString& message, const char* record)
{
    MainWindow::showMessageBox(QMessageBox::Critical, this, m_productTitle, message, QMessageBox::Ok);
    qWarning("%s\n", record);
    *m_resultCode = OXB::kRunCancelled;
    historyComponent->ConnectToWS(nullptr);
    throw std::runtime_error("getFromHost");
}

// Checks the host's record, reads the image and the selection, and builds the document from them.
// The checks on the alpha channel come before the image is read, so a refusal there costs no image
// read. The order also means that the image is known to be good before the mask is fetched.
void PluginUI::readHostDocument()
{
    using namespace Orvik::DataStorage;
    const OXB::RunRecord& record = OXB::runRecord();
    if (!record.hasAlpha)
        refuse(QCoreApplication::translate("QApplication", "Source image has no alpha channel"),
               "hasAlphaChannel() == false");
    if (record.alphaLocked)
        refuse(QCoreApplication::translate("QApplication", "Source image has read-only alpha channel"),
               "readonlyAlphaChannel() == true");
    PixelPlane image;
    if (!MainWindow::readHostImage(image, true))
        refuse(QCoreApplication::translate("QApplication", "Source image load error"), "Host2DataStorage() failed");
    DataChannel selection;
    OXB::RectT<int> selectionRect;
    const bool hasSelection = MainWindow::getHostMask(selection, OXB::hostImageRect(), selectionRect, false);
    // The document gets its mask in 8 bits; another type is converted into a new channel that
    // replaces the first, and a mask that is 8-bit already is left alone.
    if (hasSelection && selection.type() != kTypeUInt8)
        selection = DataChannel(selection, kTypeUInt8);
    MainWindow::BackgroundRgba background;
    // An invalid colour leaves background as it was initialised. The F getters give 0 to 1: the
    // default 255, 102, 0, 255 becomes 1.0, 0.4, 0.0, 1.0.
    if (m_backgroundColor.isValid())
        background = {m_backgroundColor.redF(), m_backgroundColor.greenF(), m_backgroundColor.blueF(),
                      m_backgroundColor.alphaF()};
    MainWindow::buildHostDocument(*m_data, *m_workspace, std::move(image), hasSelection ? &selection : nullptr,
                                  background, m_fileName);
}

void PluginUI::connectViews()
{
    m_windowLink = std::make_unique<DataView::ImageWindowLink>(mainView);
    m_navigatorLink = std::make_unique<DataView::NavigatorLink>(mainNavigator);
    m_workspace->ConnectNavigator(m_navigatorLink.get());
    m_workspace->ConnectImageWindow(m_windowLink.get());
    m_connected = true;
}

void PluginUI::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Qt sends a show event again when a hidden window is shown once more; the one-time work below
    // must not run twice.
    if (m_firstShown)
        return;
    m_firstShown = true;
    checkpoint("UI.SE.1");
    startCalculation();
    // Queued, so zoomInit runs from the event loop after this event is done, not while the window
    // is still being shown.
    QMetaObject::invokeMethod(this, &PluginUI::zoomInit, Qt::QueuedConnection);
    // The boxes open unless the settings say otherwise, also when the settings can't be opened.
    // The keys are those written by saveWindowSettings.
    bool navigator = true, history = true, tools = true;
    if (const std::unique_ptr<SettingsGroupRW> group = MainWindow::openRootSettings()) {
        navigator = group->value(QStringLiteral("boxNavgExpanded"), true).toBool();
        history = group->value(QStringLiteral("boxHistExpanded"), true).toBool();
        tools = group->value(QStringLiteral("boxToolExpanded"), true).toBool();
    }
    boxNavigator->doExpand(navigator, false);
    boxHistory->doExpand(history, false);
    boxToolParams->doExpand(tools, false);
    checkpoint("UI.SE.+");
}

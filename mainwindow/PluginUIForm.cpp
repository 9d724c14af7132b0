/*
 * Builds the main window's widget tree by hand and fills in its texts. setupUi makes the outer
 * column and the middle row, then calls one helper per region; the helpers store what they create
 * in members and hang it into vboxLayout or hboxLayout1, so those layouts must exist first and the
 * order of the calls is the order on screen. setupKeepDrop differs: it leaves its finished frame
 * in OptionsStep3 for setupRightColumn to place. retranslateUi comes after all of them because it
 * dereferences the finished widgets.
 */
#include "mainwindow/PluginUIForm.h"

#include "gui/history/HistoryComponent.h"
#include "gui/widgets/ColorButton.h"
#include "gui/widgets/RollupBar.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/StandIns.h"
#include "view/ImageWindow.h"
#include "view/Navigator.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMetaObject>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Bit flags, joined with |: NoFocus | Checkable is 6, which leaves the AutoRaise bit clear.
enum ButtonLook : unsigned { Plain = 0, AutoRaise = 1, NoFocus = 2, Checkable = 4 };

QToolButton* toolButton(QWidget* parent, const char* name, unsigned look)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(look & AutoRaise);
    button->setCheckable(look & Checkable);
    // NoFocus also takes the button out of the Tab order. Without the flag the button keeps
    // QToolButton's own policy.
    if (look & NoFocus)
        button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QFrame* separator(QWidget* parent, const char* name, QFrame::Shape shape, QFrame::Shadow shadow = QFrame::Plain)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameShape(shape);
    line->setFrameShadow(shadow);
    return line;
}

template <class Layout, class Parent>
Layout* boxLayout(Parent* parent, const char* name, int spacing, int left, int top, int right, int bottom)
{
    // Giving the parent to the constructor installs the layout on that widget, which can have just
    // one. A negative spacing leaves the style's value in place, while the margins are set in
    // every case, unlike in styledLayout.
    auto* layout = new Layout(parent);
    layout->setObjectName(QLatin1String(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    layout->setContentsMargins(left, top, right, bottom);
    return layout;
}

// Margins of -1 mean the style's default for that side.
template <class Layout>
Layout* styledLayout(const char* name, int spacing, int left, int top, int right, int bottom)
{
    // Created without a parent, for nesting: the layout gets an owner only when the caller passes
    // it to addLayout. Widgets put into it need a real widget as parent, since a layout cannot be
    // one.
    auto* layout = new Layout;
    layout->setObjectName(QLatin1String(name));
    if (spacing >= 0)
        layout->setSpacing(spacing);
    // With all four at -1 the margins are not touched at all. Otherwise the sides given as -1 are
    // fixed at what the layout reports at this moment: (-1, -1, 8, -1) sets the right side to 8
    // and writes the other three back as read.
    if (left >= 0 || top >= 0 || right >= 0 || bottom >= 0) {
        int l, t, r, b;
        layout->getContentsMargins(&l, &t, &r, &b);
        layout->setContentsMargins(left >= 0 ? left : l, top >= 0 ? top : t, right >= 0 ? right : r,
                                   bottom >= 0 ? bottom : b);
    }
    return layout;
}

QFrame* frameNamed(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QWidget* widgetNamed(QWidget* parent, const char* name)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLabel* boldLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    // font() gives read access only, so a copy is changed and set back.
    QFont font = label->font();
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    return label;
}

} // namespace

// Meant to run once per window, before any member is used: a second run would build another tree
// and overwrite the pointers. The widgets belong to their Qt parents, with the window at the root,
// and nothing here deletes them.
void Ui_PluginUIClass::setupUi(QMainWindow* window)
{
    // A name that the caller has already given the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("PluginUIClass"));
    window->resize(800, 689);
    window->setMinimumSize(800, 500);

    centralWidget = widgetNamed(window, "centralWidget");
    vboxLayout = boxLayout<QVBoxLayout>(centralWidget, "vboxLayout", 0, 0, 0, 0, 0);

    topRollup = new Orvik::GUI::RollupBar(centralWidget, 0, nullptr);
    topRollup->setObjectName(QStringLiteral("topRollup"));
    topRollup->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    topRollup->setMinimumHeight(16);
    vboxLayout->addWidget(topRollup);

    // The helper appends its panel to vboxLayout itself, so the place of this call puts the panel
    // between the roll-up bar and topLine.
    setupTopBar(centralWidget);

    topLine = separator(centralWidget, "topLine", QFrame::HLine);
    vboxLayout->addWidget(topLine);

    mainWindowWidget = widgetNamed(centralWidget, "mainWindowWidget");
    // This row must exist before the next three helpers, which append to it. From left to right it
    // holds the tools, a line, the image area, a line and the right column.
    hboxLayout1 = boxLayout<QHBoxLayout>(mainWindowWidget, "hboxLayout1", 0, 0, 0, 0, 0);
    setupToolColumn(mainWindowWidget);
    line_6 = separator(mainWindowWidget, "line_6", QFrame::VLine);
    hboxLayout1->addWidget(line_6);
    // It takes no parent but reads mainWindowWidget, which therefore has to be set by now.
    setupImageArea();
    line_5 = separator(mainWindowWidget, "line_5", QFrame::VLine);
    hboxLayout1->addWidget(line_5);
    setupRightColumn(mainWindowWidget);
    vboxLayout->addWidget(mainWindowWidget);

    // The window takes ownership of the central widget and, through it, of the whole tree.
    window->setCentralWidget(centralWidget);

    retranslateUi(window);
    // Index 0 is pageOption and index 1 is pageLearning, by the order of the addWidget calls in
    // setupRightColumn.
    stackedRight->setCurrentIndex(0);
    // Qt matches slots called on_<object name>_<signal> with the window's children, so this has to
    // follow the creation and naming of the widgets. Renaming an object cuts such a connection
    // without a compile error.
    QMetaObject::connectSlotsByName(window);
}

// Fills the bar with two frames. The left one holds the file, undo and mode buttons and the small
// strip with the size buttons; the right one holds OK and the help buttons.
void Ui_PluginUIClass::setupTopBar(QWidget* parent)
{
    serviceTopPanel = frameNamed(parent, "serviceTopPanel");
    hboxLayout = boxLayout<QHBoxLayout>(serviceTopPanel, "hboxLayout", 0, 0, 0, 6, 0);

    frameTopLeft = frameNamed(serviceTopPanel, "frameTopLeft");
    frameTopLeft->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout_5 = boxLayout<QHBoxLayout>(frameTopLeft, "horizontalLayout_5", 0, 4, 0, 0, 0);
    // Look shared by the flat buttons of the bar, which never take the keyboard focus.
    const unsigned bar = AutoRaise | NoFocus;
    btnLink = toolButton(frameTopLeft, "btnLink", bar);
    horizontalLayout_5->addWidget(btnLink);

    // The file buttons sit in a widget of their own rather than in a bare layout, so the group can
    // be hidden or disabled in one call.
    topPanelFile = widgetNamed(frameTopLeft, "topPanelFile");
    horizontalLayout_3 = boxLayout<QHBoxLayout>(topPanelFile, "horizontalLayout_3", 4, 6, 0, 4, 0);
    btnFileLoad = toolButton(topPanelFile, "btnFileLoad", bar);
    btnFileSave = toolButton(topPanelFile, "btnFileSave", bar);
    btnPrint = toolButton(topPanelFile, "btnPrint", bar);
    btnOrvikLoad = toolButton(topPanelFile, "btnOrvikLoad", bar);
    btnOrvikSave = toolButton(topPanelFile, "btnOrvikSave", bar);
    for (QToolButton* b : {btnFileLoad, btnFileSave, btnPrint, btnOrvikLoad, btnOrvikSave})
        horizontalLayout_3->addWidget(b);
    horizontalLayout_5->addWidget(topPanelFile);

    horizontalLayout_4 = styledLayout<QHBoxLayout>("horizontalLayout_4", 0, 0, 0, 0, 0);
    // horizontalLayout_4 is a nested layout, so the frame around it is the parent of these two
    // buttons.
    btnUndo = toolButton(frameTopLeft, "btnUndo", bar);
    btnRedo = toolButton(frameTopLeft, "btnRedo", bar);
    horizontalLayout_4->addWidget(btnUndo);
    horizontalLayout_4->addWidget(btnRedo);
    horizontalLayout_5->addLayout(horizontalLayout_4);

    topPanelModes = widgetNamed(frameTopLeft, "topPanelModes");
    horizontalLayout = boxLayout<QHBoxLayout>(topPanelModes, "horizontalLayout", 4, 14, 0, 0, 0);
    btnSubject = toolButton(topPanelModes, "btnSubject", NoFocus);
    // These three keep a checked state, while btnSubject and btnSelectApply only click. No button
    // group is set up here, so this form does not make the checked states exclude one another.
    btnChroma = toolButton(topPanelModes, "btnChroma", NoFocus | Checkable);
    btnRefine = toolButton(topPanelModes, "btnRefine", NoFocus | Checkable);
    btnBackTr = toolButton(topPanelModes, "btnBackTr", NoFocus | Checkable);
    for (QToolButton* b : {btnSubject, btnChroma, btnRefine, btnBackTr})
        horizontalLayout->addWidget(b);
    horizontalSpacer_modes = new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    horizontalLayout->addItem(horizontalSpacer_modes);
    btnSelectApply = toolButton(topPanelModes, "btnSelectApply", NoFocus);
    horizontalLayout->addWidget(btnSelectApply);
    horizontalLayout_5->addWidget(topPanelModes);

    verticalLayout_10 = styledLayout<QVBoxLayout>("verticalLayout_10", 0, -1, -1, -1, -1);
    btnTopbarMaxi = toolButton(frameTopLeft, "btnTopbarMaxi", AutoRaise);
    btnTopbarMaxi->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A real widget used as a spacer: it expands both ways and so holds the two buttons at the top
    // and bottom edges of the strip.
    spacerWidget = widgetNamed(frameTopLeft, "spacerWidget");
    spacerWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    btnTopbarMini = toolButton(frameTopLeft, "btnTopbarMini", AutoRaise);
    btnTopbarMini->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalLayout_10->addWidget(btnTopbarMaxi);
    verticalLayout_10->addWidget(spacerWidget);
    verticalLayout_10->addWidget(btnTopbarMini);
    horizontalLayout_5->addLayout(verticalLayout_10);
    hboxLayout->addWidget(frameTopLeft);

    frameTopRight = frameNamed(serviceTopPanel, "frameTopRight");
    QSizePolicy right(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretch of 1 against the left frame's 0 offers spare width to this frame first. Once it
    // reaches the maximum of 300 below, further width goes to the left frame.
    right.setHorizontalStretch(1);
    frameTopRight->setSizePolicy(right);
    frameTopRight->setMaximumWidth(300);
    verticalLayout_20 = boxLayout<QVBoxLayout>(frameTopRight, "verticalLayout_20", 0, 0, 0, 0, 0);
    rightButtonsLayout = styledLayout<QHBoxLayout>("rightButtonsLayout", 0, -1, -1, -1, -1);
    wTopOkRun = widgetNamed(frameTopRight, "wTopOkRun");
    horizontalLayout_11 = boxLayout<QHBoxLayout>(wTopOkRun, "horizontalLayout_11", 8, 0, 0, 0, 0);
    btnOK = toolButton(wTopOkRun, "btnOK", bar);
    horizontalLayout_11->addWidget(btnOK);
    rightButtonsLayout->addWidget(wTopOkRun);
    // Takes the free width between the two groups, which keeps btnOK at the left and the help
    // buttons at the right.
    horizontalSpacer_right = new QSpacerItem(0, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    rightButtonsLayout->addItem(horizontalSpacer_right);
    horizontalLayout_9 = styledLayout<QHBoxLayout>("horizontalLayout_9", 8, -1, -1, 8, -1);
    btnInfo = toolButton(frameTopRight, "btnInfo", bar);
    btnHelp = toolButton(frameTopRight, "btnHelp", bar);
    btnOption = toolButton(frameTopRight, "btnOption", bar);
    btnLearning = toolButton(frameTopRight, "btnLearning", NoFocus | Checkable);
    for (QToolButton* b : {btnInfo, btnHelp, btnOption, btnLearning})
        horizontalLayout_9->addWidget(b);
    rightButtonsLayout->addLayout(horizontalLayout_9);
    verticalLayout_20->addLayout(rightButtonsLayout);
    hboxLayout->addWidget(frameTopRight);

    vboxLayout->addWidget(serviceTopPanel);
}

// Stacks three panels in a column of fixed width policy. extraToolsPanel and splitPanel receive a
// layout but no content here; the tool buttons all go into commonToolsPanel.
void Ui_PluginUIClass::setupToolColumn(QWidget* parent)
{
    toolsPanel = frameNamed(parent, "toolsPanel");
    toolsPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    vboxLayout1 = boxLayout<QVBoxLayout>(toolsPanel, "vboxLayout1", 1, 0, 0, 0, 0);

    extraToolsPanel = widgetNamed(toolsPanel, "extraToolsPanel");
    verticalLayout_5 = boxLayout<QVBoxLayout>(extraToolsPanel, "verticalLayout_5", 0, 0, 0, 0, 0);
    vboxLayout1->addWidget(extraToolsPanel);

    commonToolsPanel = widgetNamed(toolsPanel, "commonToolsPanel");
    verticalLayout_16 = boxLayout<QVBoxLayout>(commonToolsPanel, "verticalLayout_16", 1, 0, 0, 0, 0);
    // Reads commonToolsPanel through this at the time of the call, so the panel must be created
    // before the first tool is.
    const auto tool = [this](const char* name) {
        QToolButton* b = toolButton(commonToolsPanel, name, AutoRaise | NoFocus | Checkable);
        b->setMinimumSize(29, 29);
        return b;
    };
    // Puts one block of buttons, top to bottom in the order of the list, under the blocks added
    // before. It returns the layout so that the caller can keep it in its member.
    const auto group = [this](const char* name, std::initializer_list<QToolButton*> buttons) {
        auto* layout = styledLayout<QVBoxLayout>(name, 1, 1, 0, 1, 0);
        for (QToolButton* b : buttons)
            layout->addWidget(b);
        verticalLayout_16->addLayout(layout);
        return layout;
    };
    btnObjSelect = tool("btnObjSelect");
    btnPointSelect = tool("btnPointSelect");
    btnQuickBrush = tool("btnQuickBrush");
    btnSelectMenu = tool("btnSelectMenu");
    // With this policy a right click makes the button emit customContextMenuRequested instead of
    // handling the menu itself, so a slot has to be connected for anything to open.
    btnSelectMenu->setContextMenuPolicy(Qt::CustomContextMenu);
    btnMagicBrush = tool("btnMagicBrush");
    verticalLayout_13 =
        group("verticalLayout_13", {btnObjSelect, btnPointSelect, btnQuickBrush, btnSelectMenu, btnMagicBrush});
    btnBlurBrush = tool("btnBlurBrush");
    btnEraseBrush = tool("btnEraseBrush");
    btnDesatBrush = tool("btnDesatBrush");
    btnRestoreBrush = tool("btnRestoreBrush");
    verticalLayout_14 = group("verticalLayout_14", {btnBlurBrush, btnEraseBrush, btnDesatBrush, btnRestoreBrush});
    // As with the blocks above, the buttons are checkable but share no group here; this form does
    // not see to it that just one tool is checked.
    btnHandTool = tool("btnHandTool");
    btnZoomTool = tool("btnZoomTool");
    verticalLayout_15 = group("verticalLayout_15", {btnHandTool, btnZoomTool});
    vboxLayout1->addWidget(commonToolsPanel);

    // Absorbs the spare height, so splitPanel stays at the bottom of the column.
    verticalSpacer_tools = new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding);
    vboxLayout1->addItem(verticalSpacer_tools);

    splitPanel = widgetNamed(toolsPanel, "splitPanel");
    verticalLayout_19 = boxLayout<QVBoxLayout>(splitPanel, "verticalLayout_19", 2, 0, 0, 0, 2);
    vboxLayout1->addWidget(splitPanel);
    hboxLayout1->addWidget(toolsPanel);
}

// Builds the middle of the row: the view above, a line, and a text pane of fixed height below. As
// the pane cannot grow, added height goes to the view.
void Ui_PluginUIClass::setupImageArea()
{
    mainViewLayout = styledLayout<QVBoxLayout>("mainViewLayout", 0, 0, 0, 0, 0);
    mainView = new Orvik::DataView::ImageWindow(mainWindowWidget);
    mainView->setObjectName(QStringLiteral("mainView"));
    // WheelFocus lets the view take the keyboard focus by Tab, by a click and also by turning the
    // wheel over it.
    mainView->setFocusPolicy(Qt::WheelFocus);
    // A child of the view that is in no layout, so it floats over the view at (7, 9) whatever the
    // window's size. PluginUI's event filter hides it and calls for it to be shown as the pointer
    // moves.
    btnPopupColor = new colorButton(mainView);
    btnPopupColor->setObjectName(QStringLiteral("btnPopupColor"));
    btnPopupColor->setGeometry(7, 9, 50, 24);
    btnPopupColor->setFixedSize(50, 24);
    btnPopupColor->setText(QStringLiteral("ColorBt"));
    btnPopupColor->setIconSize(QSize(0, 0));
    mainViewLayout->addWidget(mainView);
    line_12 = separator(mainWindowWidget, "line_12", QFrame::HLine);
    mainViewLayout->addWidget(line_12);
    PLtextInfo2 = new QTextEdit(mainWindowWidget);
    PLtextInfo2->setObjectName(QStringLiteral("PLtextInfo2"));
    PLtextInfo2->setFixedHeight(75);
    PLtextInfo2->setFrameShape(QFrame::NoFrame);
    PLtextInfo2->setReadOnly(true);
    mainViewLayout->addWidget(PLtextInfo2);
    hboxLayout1->addLayout(mainViewLayout);
}

// Builds the two pages of the right column. The option page has the navigator and the filter title
// fixed at the top, with the parameters, history and hints in a scroll area beneath them; the
// learning page has a title row and a text browser.
void Ui_PluginUIClass::setupRightColumn(QWidget* parent)
{
    stackedRight = new QStackedWidget(parent);
    stackedRight->setObjectName(QStringLiteral("stackedRight"));
    // The width is fixed, so resizing the window changes the image area and not this column.
    stackedRight->setFixedWidth(305);

    pageOption = widgetNamed(stackedRight, "pageOption");
    verticalLayout_2 = boxLayout<QVBoxLayout>(pageOption, "verticalLayout_2", 0, 0, 0, 0, 0);
    boxNavigator = new Orvik::GUI::RollupBox(pageOption);
    boxNavigator->setObjectName(QStringLiteral("boxNavigator"));
    boxNavigator->setMinimumHeight(18);
    mainNavigator = new Orvik::DataView::Navigator(boxNavigator);
    mainNavigator->setObjectName(QStringLiteral("mainNavigator"));
    // The navigator is added to no layout here, so its position inside the box is given by hand.
    mainNavigator->setGeometry(10, 10, 241, 180);
    mainNavigator->setMinimumSize(200, 180);
    verticalLayout_2->addWidget(boxNavigator);
    filterTitle = boldLabel(pageOption, "filterTitle");
    filterTitle->setMinimumHeight(18);
    filterTitle->setIndent(10);
    // A starting text that retranslateUi does not replace; this label has to get its real title
    // elsewhere.
    filterTitle->setText(QStringLiteral("Filter Title"));
    verticalLayout_2->addWidget(filterTitle);

    scrollArea = new QScrollArea(pageOption);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setFrameShape(QFrame::NoFrame);
    // Lets the scroll area resize the content to its viewport, so the geometry set just below is
    // only a starting size.
    scrollArea->setWidgetResizable(true);
    // Has no parent yet; scrollArea takes ownership in the setWidget call further down.
    scrollAreaWidgetContents = widgetNamed(nullptr, "scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 305, 588);
    verticalLayout_9 = boxLayout<QVBoxLayout>(scrollAreaWidgetContents, "verticalLayout_9", 0, 0, 0, 0, 0);
    // The content's minimum and maximum size follow its layout. When the minimum height exceeds
    // the viewport, the area scrolls instead of squeezing the boxes.
    verticalLayout_9->setSizeConstraint(QLayout::SetMinAndMaxSize);

    // Page 0 is pageParams and page 1 is pageCrop, which stays empty here.
    stackedParams = new QStackedWidget(scrollAreaWidgetContents);
    stackedParams->setObjectName(QStringLiteral("stackedParams"));
    pageParams = widgetNamed(stackedParams, "pageParams");
    verticalLayout_7 = boxLayout<QVBoxLayout>(pageParams, "verticalLayout_7", 0, 0, 0, 0, 0);
    line_18 = separator(pageParams, "line_18", QFrame::HLine);
    verticalLayout_7->addWidget(line_18, 0, Qt::AlignTop);
    // Must come before the next line: it creates OptionsStep3 but puts it in no layout.
    setupKeepDrop(pageParams);
    verticalLayout_7->addWidget(OptionsStep3, 0, Qt::AlignTop);
    // AlignTop in these addWidget calls keeps each box at its preferred height at the top of its
    // cell, instead of letting it fill the cell.
    boxToolParams = new Orvik::GUI::RollupBox(pageParams);
    boxToolParams->setObjectName(QStringLiteral("boxToolParams"));
    boxToolParams->setMinimumHeight(18);
    verticalLayout_7->addWidget(boxToolParams, 0, Qt::AlignTop);
    line_15 = separator(pageParams, "line_15", QFrame::HLine);
    verticalLayout_7->addWidget(line_15, 0, Qt::AlignTop);
    boxHistory = new Orvik::GUI::RollupBox(pageParams);
    boxHistory->setObjectName(QStringLiteral("boxHistory"));
    boxHistory->setMinimumHeight(18);
    historyAndLabel = frameNamed(boxHistory, "historyAndLabel");
    // Like the navigator, the history frame is placed by coordinates inside its roll-up box. The
    // layout created next arranges only what is inside the frame.
    historyAndLabel->setGeometry(10, 10, 241, 141);
    verticalLayout_3 = boxLayout<QVBoxLayout>(historyAndLabel, "verticalLayout_3", 2, 0, 0, 0, 0);
    historyComponent = new Orvik::GUI::HistoryComponent(historyAndLabel);
    historyComponent->setObjectName(QStringLiteral("historyComponent"));
    verticalLayout_3->addWidget(historyComponent);
    verticalLayout_7->addWidget(boxHistory, 0, Qt::AlignTop);
    stackedParams->addWidget(pageParams);
    pageCrop = widgetNamed(stackedParams, "pageCrop");
    stackedParams->addWidget(pageCrop);
    verticalLayout_9->addWidget(stackedParams);

    // Sits outside stackedParams, so the hints stay in view when that stack changes its page.
    frameHints = frameNamed(scrollAreaWidgetContents, "frameHints");
    frameHints->setMinimumHeight(40);
    verticalLayout = boxLayout<QVBoxLayout>(frameHints, "verticalLayout", 0, 0, 0, 0, 0);
    line_17 = separator(frameHints, "line_17", QFrame::HLine);
    verticalLayout->addWidget(line_17);
    PLtextInfo = new QTextEdit(frameHints);
    PLtextInfo->setObjectName(QStringLiteral("PLtextInfo"));
    PLtextInfo->setFrameShape(QFrame::NoFrame);
    PLtextInfo->setReadOnly(true);
    verticalLayout->addWidget(PLtextInfo);
    verticalLayout_9->addWidget(frameHints);
    // Comes after the content has its layout, because QScrollArea expects the layout to be
    // installed before setWidget is called.
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_2->addWidget(scrollArea);
    stackedRight->addWidget(pageOption);

    pageLearning = widgetNamed(stackedRight, "pageLearning");
    verticalLayout_4 = boxLayout<QVBoxLayout>(pageLearning, "verticalLayout_4", 0, 0, 0, 0, 0);
    learningTitle = frameNamed(pageLearning, "learningTitle");
    learningTitle->setMinimumHeight(19);
    // Spacing -1 leaves the distance between title and close button to the style.
    horizontalLayout_6 = boxLayout<QHBoxLayout>(learningTitle, "horizontalLayout_6", -1, 10, 0, 5, 0);
    learningLabel = boldLabel(learningTitle, "learningLabel");
    horizontalLayout_6->addWidget(learningLabel);
    btnLearnClose = toolButton(learningTitle, "btnLearnClose", NoFocus);
    horizontalLayout_6->addWidget(btnLearnClose);
    verticalLayout_4->addWidget(learningTitle);
    line = separator(pageLearning, "line", QFrame::HLine);
    verticalLayout_4->addWidget(line);
    verticalLayout_6 = styledLayout<QVBoxLayout>("verticalLayout_6", -1, 2, 2, 2, 2);
    learningText = new QTextBrowser(pageLearning);
    learningText->setObjectName(QStringLiteral("learningText"));
    learningText->setFrameShape(QFrame::StyledPanel);
    learningText->setReadOnly(true);
    verticalLayout_6->addWidget(learningText);
    verticalLayout_4->addLayout(verticalLayout_6);
    stackedRight->addWidget(pageLearning);

    hboxLayout1->addWidget(stackedRight);
}

// Fills a grid of three columns. Row 0 has the list titles, row 2 a line, row 3 the column
// captions, row 4 the two lists with a gap between them, and row 5 the load and save buttons. Row
// 1 is left empty and, with spacing 0, takes no height.
void Ui_PluginUIClass::setupKeepDrop(QWidget* parent)
{
    OptionsStep3 = frameNamed(parent, "OptionsStep3");
    gridLayout = new QGridLayout(OptionsStep3);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 3, 0, 5);

    horizontalLayout_7 = styledLayout<QHBoxLayout>("horizontalLayout_7", 2, -1, -1, 0, -1);
    labelKeep = new QLabel(OptionsStep3);
    labelKeep->setObjectName(QStringLiteral("labelKeep"));
    horizontalSpacer_labels = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    labelDrop = new QLabel(OptionsStep3);
    labelDrop->setObjectName(QStringLiteral("labelDrop"));
    horizontalLayout_7->addWidget(labelKeep);
    horizontalLayout_7->addItem(horizontalSpacer_labels);
    horizontalLayout_7->addWidget(labelDrop);
    gridLayout->addLayout(horizontalLayout_7, 0, 0, 1, 3);

    line_10 = separator(OptionsStep3, "line_10", QFrame::HLine);
    gridLayout->addWidget(line_10, 2, 0, 1, 3);

    // Occupies column 0 only, so the two captions stand above the Keep list. The spacer pushes
    // them to the right end of that column.
    horizontalLayout_8 = styledLayout<QHBoxLayout>("horizontalLayout_8", 0, 0, -1, -1, -1);
    line_19 = separator(OptionsStep3, "line_19", QFrame::VLine);
    horizontalSpacer_columns = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    horizontalLayout_2 = styledLayout<QHBoxLayout>("horizontalLayout_2", 0, 0, 0, 0, 1);
    labelTransitions = new QLabel(OptionsStep3);
    labelTransitions->setObjectName(QStringLiteral("labelTransitions"));
    labelTransitions->setMinimumWidth(65);
    labelTransitions->setAlignment(Qt::AlignCenter);
    labelWeights = new QLabel(OptionsStep3);
    labelWeights->setObjectName(QStringLiteral("labelWeights"));
    labelWeights->setMinimumWidth(65);
    labelWeights->setAlignment(Qt::AlignCenter);
    horizontalLayout_2->addWidget(labelTransitions);
    horizontalLayout_2->addWidget(labelWeights, 0, Qt::AlignHCenter);
    horizontalLayout_8->addWidget(line_19);
    horizontalLayout_8->addItem(horizontalSpacer_columns);
    horizontalLayout_8->addLayout(horizontalLayout_2);
    gridLayout->addLayout(horizontalLayout_8, 3, 0);
    // Counterpart of line_19: one stands at the left edge of column 0, the other at the right edge
    // of column 2, above the outer sides of the list frames.
    line_21 = separator(OptionsStep3, "line_21", QFrame::VLine);
    gridLayout->addWidget(line_21, 3, 2, Qt::AlignRight);

    // frameKeep and frameDrop are built alike.
    struct ListFrame {
        // References to the class's pointer members, so what the loop below creates is stored in
        // the members themselves. With plain pointers the members would stay unset, and the
        // addWidget calls after the loop would use them.
        QFrame*& outer;
        QVBoxLayout*& outerLayout;
        QFrame*& inner;
        QVBoxLayout*& innerLayout;
        QTreeWidget*& tree;
        QFrame*& line;
        QFrame*& buttons;
        QHBoxLayout*& buttonLayout;
        QToolButton*& eye;
        QSpacerItem*& spacer;
        QToolButton*& del;
        // Object names in the order of the fields above, from 0 for outer to 10 for del. Slot 9
        // stands for the spacer and is never read, because a QSpacerItem has no object name; it
        // keeps the later index in step.
        const char* names[11];
        int stretch;
    };
    // The initialisers go by position, so a new field in ListFrame needs a value at the same place
    // in both rows.
    ListFrame lists[] = {
        {frameKeep, vboxLayout2, frame, verticalLayout_17, treeKeep, line_8, frameKeepBtns, hboxLayout2, btnEyeKeep,
         spacerKeep, btnKeepDel,
         {"frameKeep", "vboxLayout2", "frame", "verticalLayout_17", "treeKeep", "line_8", "frameKeepBtns",
          "hboxLayout2", "btnEyeKeep", "", "btnKeepDel"},
         10},
        {frameDrop, vboxLayout3, frame_2, verticalLayout_18, treeDrop, line_9, frameDropBtns, hboxLayout3, btnEyeDrop,
         spacerDrop, btnDropDel,
         {"frameDrop", "vboxLayout3", "frame_2", "verticalLayout_18", "treeDrop", "line_9", "frameDropBtns",
          "hboxLayout3", "btnEyeDrop", "", "btnDropDel"},
         4},
    };
    // Each pass builds one list from top to bottom: an inner frame with the tree, a sunken line,
    // and a row with the eye button at the left and the delete button at the right.
    for (ListFrame& l : lists) {
        l.outer = frameNamed(OptionsStep3, l.names[0]);
        l.outer->setFrameShape(QFrame::Box);
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // The grid shares its width between the two list columns by these factors, 10 to 4. Of 280
        // pixels about 200 go to the Keep list and 80 to the Drop list, as far as the minimum
        // sizes allow.
        policy.setHorizontalStretch(l.stretch);
        l.outer->setSizePolicy(policy);
        l.outerLayout = boxLayout<QVBoxLayout>(l.outer, l.names[1], 0, 0, 0, 0, 1);
        l.inner = frameNamed(l.outer, l.names[2]);
        l.innerLayout = boxLayout<QVBoxLayout>(l.inner, l.names[3], 0, 1, 1, 1, 1);
        l.tree = new QTreeWidget(l.inner);
        l.tree->setObjectName(QLatin1String(l.names[4]));
        // A longer list scrolls vertically inside this height. The horizontal bar is switched off
        // below, so an entry that is too wide is cut rather than scrolled.
        l.tree->setMaximumHeight(100);
        l.tree->setFrameShape(QFrame::NoFrame);
        l.tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l.tree->setDropIndicatorShown(false);
        l.tree->setIndentation(12);
        l.tree->header()->setVisible(false);
        l.innerLayout->addWidget(l.tree);
        l.outerLayout->addWidget(l.inner);
        l.line = separator(l.outer, l.names[5], QFrame::HLine, QFrame::Sunken);
        l.outerLayout->addWidget(l.line);
        l.buttons = frameNamed(l.outer, l.names[6]);
        l.buttonLayout = boxLayout<QHBoxLayout>(l.buttons, l.names[7], 2, 0, 0, 0, 0);
        // Of the two buttons only this one is checkable, so it can show a lasting state; the
        // delete button just clicks.
        l.eye = toolButton(l.buttons, l.names[8], AutoRaise | Checkable);
        l.eye->setMinimumSize(24, 24);
        l.spacer = new QSpacerItem(0, 10, QSizePolicy::Expanding, QSizePolicy::Minimum);
        l.del = toolButton(l.buttons, l.names[10], AutoRaise);
        l.del->setMinimumSize(24, 24);
        l.buttonLayout->addWidget(l.eye);
        l.buttonLayout->addItem(l.spacer);
        l.buttonLayout->addWidget(l.del);
        l.outerLayout->addWidget(l.buttons);
    }
    // The frames were created as children of OptionsStep3, but they get their grid cells only
    // here, once the loop has filled the members.
    gridLayout->addWidget(frameKeep, 4, 0);
    spacerKeepDrop = new QSpacerItem(4, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    gridLayout->addItem(spacerKeepDrop, 4, 1);
    gridLayout->addWidget(frameDrop, 4, 2);

    iconLayout = new QHBoxLayout;
    iconLayout->setObjectName(QStringLiteral("iconLayout"));
    iconLayout->setSpacing(5);
    // Takes the free width at the left, so both buttons end up at the right edge.
    spacerIcons = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    btnLoadColors = toolButton(OptionsStep3, "btnLoadColors", Plain);
    btnSaveColors = toolButton(OptionsStep3, "btnSaveColors", Plain);
    iconLayout->addItem(spacerIcons);
    iconLayout->addWidget(btnLoadColors);
    iconLayout->addWidget(btnSaveColors);
    gridLayout->addLayout(iconLayout, 5, 0, 1, 3);
}

// Sets texts and nothing else, so it can run again after a change of language. The window argument
// is not used.
void Ui_PluginUIClass::retranslateUi(QMainWindow*)
{
    // The context must be the same string as in the QT_TRANSLATE_NOOP entries below, or the
    // look-up misses them. Where no translation is found, translate returns the source text.
    const auto tr = [](const char* text, const char* disambiguation = nullptr) {
        return QCoreApplication::translate("PluginUIClass", text, disambiguation);
    };
    // Each control: its tooltip and its hint key, which the window shows as
    // help when the pointer rests on the control.
    struct Texts {
        QWidget* widget;
        const char* tip;
        const char* hint;
    };
    // The tooltips are marked with QT_TRANSLATE_NOOP because the extraction tool cannot see a text
    // that reaches tr through a variable. The hint keys are not marked, and a key without a
    // translation is shown as it stands. The table copies the member pointers on each call, so
    // every widget listed must already exist.
    const Texts texts[] = {
        {btnOrvikLoad, QT_TRANSLATE_NOOP("PluginUIClass", "Load Project"), "BTN_LOADPROJECT_HINT"},
        {btnOrvikSave, QT_TRANSLATE_NOOP("PluginUIClass", "Save Project"), "BTN_SAVEPROJECT_HINT"},
        {btnChroma, QT_TRANSLATE_NOOP("PluginUIClass", "Chroma Key"), "btnChroma_HINT"},
        {btnRefine, QT_TRANSLATE_NOOP("PluginUIClass", "Refine Edges"), "btnRefine_HINT"},
        {btnBackTr, QT_TRANSLATE_NOOP("PluginUIClass", "User's Background"), "btnBackground_HINT"},
        {btnLearning, QT_TRANSLATE_NOOP("PluginUIClass", "Learning center"), "BTN_LEARNING_HINT"},
        {btnQuickBrush, QT_TRANSLATE_NOOP("PluginUIClass", "Quick Selection"), "BTN_COMPLEX_QUICKBRUSH_HINT"},
        {btnMagicBrush, QT_TRANSLATE_NOOP("PluginUIClass", "Magic Brush"), "BTN_COMPLEX_MAGICBRUSH_HINT"},
        {btnBlurBrush, QT_TRANSLATE_NOOP("PluginUIClass", "Blur Brush"), "BTN_COMPLEX_BLURBRUSH_HINT"},
        {btnEraseBrush, QT_TRANSLATE_NOOP("PluginUIClass", "Erase opacity Brush"), "BTN_COMPLEX_ERASERBRUSH_HINT"},
        {btnDesatBrush, QT_TRANSLATE_NOOP("PluginUIClass", "Desaturation Brush"), "BTN_COMPLEX_DESATURBRUSH_HINT"},
        {btnRestoreBrush, QT_TRANSLATE_NOOP("PluginUIClass", "Restore Brush"), "BTN_COMPLEX_RESTOREBRUSH_HINT"},
        {mainView, nullptr, "MAINVIEW_HINT"},
        {btnPopupColor, QT_TRANSLATE_NOOP("PluginUIClass", "Background color"), nullptr},
        {mainNavigator, nullptr, "NAVIGATOR_HINT"},
        {treeKeep, nullptr, "COMPLEX_KEEPCOLORS_HINT"},
        {btnEyeKeep, QT_TRANSLATE_NOOP("PluginUIClass", "Keep Eye Dropper"), "BTN_COMPLEX_BLUEEYEDROP_HINT"},
        {btnKeepDel, QT_TRANSLATE_NOOP("PluginUIClass", "Delete Color"), "COMPLEX_BTN_KEEPDELETE_HINT"},
        {treeDrop, nullptr, "COMPLEX_DROPCOLORS_HINT"},
        {btnEyeDrop, QT_TRANSLATE_NOOP("PluginUIClass", "Drop Eye Dropper"), "BTN_COMPLEX_REDEYEDROP_HINT"},
        {btnDropDel, QT_TRANSLATE_NOOP("PluginUIClass", "Delete Color"), "COMPLEX_BTN_DROPDELETE_HINT"},
        {btnLoadColors, QT_TRANSLATE_NOOP("PluginUIClass", "Load color list"), "COMPLEX_BTN_LOADCOLORS_HINT"},
        {btnSaveColors, QT_TRANSLATE_NOOP("PluginUIClass", "Save color list"), "COMPLEX_BTN_SAVECOLORS_HINT"},
        {labelTransitions, nullptr, "COMPLEX_TRANSITION_HINT"},
        {labelWeights, nullptr, "COMPLEX_WEIGHT_HINT"},
    };
    for (const Texts& t : texts) {
        // Either text may be null: mainView has only a hint and btnPopupColor only a tooltip. The
        // missing one is skipped, which leaves the widget's present value alone.
        if (t.tip)
            t.widget->setToolTip(tr(t.tip));
        if (t.hint)
            t.widget->setStatusTip(tr(t.hint));
    }
    // The header is hidden; the column still carries a translated caption.
    treeKeep->headerItem()->setText(0, tr("1"));
    treeDrop->headerItem()->setText(0, tr("1"));
    // The English text is itself the look-up key; changing it here also means changing it in the
    // translation files.
    labelTransitions->setText(tr("Transition"));
    labelWeights->setText(tr("Weight"));
    // The second argument takes part in the look-up, so these two titles can be translated apart
    // from the same words used elsewhere.
    labelKeep->setText(tr("Keep colors", "List header"));
    labelDrop->setText(tr("Drop colors", "List header"));
    learningLabel->setText(tr("How it to make?"));
}

/*
 * Gives the window's code direct access to the widgets of its top bar, tool column, image area and
 * right column. setupUi is the way in, and the private setup helpers split the building by area.
 * Once the tree stands, the members are shared state: the hot keys are bound to buttons found
 * here, loading and saving projects reads the colour trees and drives the image view, and the
 * options dialog's outcome reaches the top rollup.
 */
#pragma once
// The main window's widget tree, written by hand in the shape of a generated
// form: one public pointer per widget, layout and spacer, named like the
// object. setupUi builds the tree once; the widget tree owns everything, the
// form deletes nothing. Icons, colours and scaling are the window's to apply.

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QScrollArea;
class QSpacerItem;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QVBoxLayout;
class QWidget;
class colorButton;

namespace Orvik::GUI {
// Names alone are enough for pointer members. Code that calls into one of these widgets has to
// include its header itself, as the project code does with RollupBar.h before it asks topRollup
// for its pop-up.
class RollupBar;
class HistoryComponent;
class RollupBox;
} // namespace Orvik::GUI
namespace Orvik::DataView {
class ImageWindow;
class Navigator;
} // namespace Orvik::DataView

// No pointer has an initialiser and the class declares no constructor, so a member can be
// indeterminate before setupUi: a null test cannot tell a built form from an unbuilt one.
class Ui_PluginUIClass {
public:
    QWidget* centralWidget;
    QVBoxLayout* vboxLayout;
    // Enabled as a rollup only while the Topbar/LockPanel setting is off; showOption passes on a
    // change of it. loadImage hides its pop-up when the bar is collapsed.
    Orvik::GUI::RollupBar* topRollup;
    QFrame* serviceTopPanel;
    QHBoxLayout* hboxLayout;
    QFrame* frameTopLeft;
    QHBoxLayout* horizontalLayout_5;
    QToolButton* btnLink;
    QWidget* topPanelFile;
    QHBoxLayout* horizontalLayout_3;
    QToolButton* btnFileLoad;
    QToolButton* btnFileSave;
    QToolButton* btnPrint;
    // This button and btnOrvikSave work only with a native format manager: setFileFormatManagers
    // disables both when it is given null.
    QToolButton* btnOrvikLoad;
    QToolButton* btnOrvikSave;
    QHBoxLayout* horizontalLayout_4;
    QToolButton* btnUndo;
    QToolButton* btnRedo;
    QWidget* topPanelModes;
    QHBoxLayout* horizontalLayout;
    QToolButton* btnSubject;
    QToolButton* btnChroma;
    QToolButton* btnRefine;
    QToolButton* btnBackTr;
    QSpacerItem* horizontalSpacer_modes;
    QToolButton* btnSelectApply;
    QVBoxLayout* verticalLayout_10;
    QToolButton* btnTopbarMaxi;
    QWidget* spacerWidget;
    QToolButton* btnTopbarMini;
    QFrame* frameTopRight;
    QVBoxLayout* verticalLayout_20;
    QHBoxLayout* rightButtonsLayout;
    QWidget* wTopOkRun;
    QHBoxLayout* horizontalLayout_11;
    QToolButton* btnOK;
    QSpacerItem* horizontalSpacer_right;
    QHBoxLayout* horizontalLayout_9;
    QToolButton* btnInfo;
    QToolButton* btnHelp;
    QToolButton* btnOption;
    QToolButton* btnLearning;
    QFrame* topLine;
    QWidget* mainWindowWidget;
    QHBoxLayout* hboxLayout1;
    QFrame* toolsPanel;
    QVBoxLayout* vboxLayout1;
    QWidget* extraToolsPanel;
    QVBoxLayout* verticalLayout_5;
    QWidget* commonToolsPanel;
    QVBoxLayout* verticalLayout_16;
    QVBoxLayout* verticalLayout_13;
    QToolButton* btnObjSelect;
    QToolButton* btnPointSelect;
    QToolButton* btnQuickBrush;
    QToolButton* btnSelectMenu;
    QToolButton* btnMagicBrush;
    QVBoxLayout* verticalLayout_14;
    QToolButton* btnBlurBrush;
    QToolButton* btnEraseBrush;
    QToolButton* btnDesatBrush;
    QToolButton* btnRestoreBrush;
    QVBoxLayout* verticalLayout_15;
    QToolButton* btnHandTool;
    QToolButton* btnZoomTool;
    QSpacerItem* verticalSpacer_tools;
    QWidget* splitPanel;
    QVBoxLayout* verticalLayout_19;
    QFrame* line_6;
    QVBoxLayout* mainViewLayout;
    // Besides showing the image it hosts the progress bar of a load or save, and carries the
    // current tool, which a load may take off and put on again.
    Orvik::DataView::ImageWindow* mainView;
    // applyProjectData sets its colour with signals blocked, so restoring a project does not pass
    // for a choice made by the user.
    colorButton* btnPopupColor;
    QFrame* line_12;
    QTextEdit* PLtextInfo2;
    QFrame* line_5;
    QStackedWidget* stackedRight;
    QWidget* pageOption;
    QVBoxLayout* verticalLayout_2;
    Orvik::GUI::RollupBox* boxNavigator;
    Orvik::DataView::Navigator* mainNavigator;
    QLabel* filterTitle;
    QScrollArea* scrollArea;
    QWidget* scrollAreaWidgetContents;
    QVBoxLayout* verticalLayout_9;
    QStackedWidget* stackedParams;
    QWidget* pageParams;
    QVBoxLayout* verticalLayout_7;
    QFrame* line_18;
    QFrame* OptionsStep3;
    QGridLayout* gridLayout;
    QHBoxLayout* horizontalLayout_7;
    QLabel* labelKeep;
    QSpacerItem* horizontalSpacer_labels;
    QLabel* labelDrop;
    QFrame* line_10;
    QHBoxLayout* horizontalLayout_8;
    QFrame* line_19;
    QSpacerItem* horizontalSpacer_columns;
    QHBoxLayout* horizontalLayout_2;
    QLabel* labelTransitions;
    QLabel* labelWeights;
    QFrame* line_21;
    QFrame* frameKeep;
    QVBoxLayout* vboxLayout2;
    QFrame* frame;
    QVBoxLayout* verticalLayout_17;
    // Its row count decides what a project stores: with no top-level item, fillProjectData removes
    // the KeepColors subsection instead of writing it. treeDrop does the same for DropColors.
    QTreeWidget* treeKeep;
    QFrame* line_8;
    QFrame* frameKeepBtns;
    QHBoxLayout* hboxLayout2;
    QToolButton* btnEyeKeep;
    QSpacerItem* spacerKeep;
    QToolButton* btnKeepDel;
    QSpacerItem* spacerKeepDrop;
    QFrame* frameDrop;
    QVBoxLayout* vboxLayout3;
    QFrame* frame_2;
    QVBoxLayout* verticalLayout_18;
    QTreeWidget* treeDrop;
    QFrame* line_9;
    QFrame* frameDropBtns;
    QHBoxLayout* hboxLayout3;
    QToolButton* btnEyeDrop;
    QSpacerItem* spacerDrop;
    QToolButton* btnDropDel;
    QHBoxLayout* iconLayout;
    QSpacerItem* spacerIcons;
    QToolButton* btnLoadColors;
    QToolButton* btnSaveColors;
    Orvik::GUI::RollupBox* boxToolParams;
    QFrame* line_15;
    Orvik::GUI::RollupBox* boxHistory;
    QFrame* historyAndLabel;
    QVBoxLayout* verticalLayout_3;
    Orvik::GUI::HistoryComponent* historyComponent;
    QWidget* pageCrop;
    QFrame* frameHints;
    QVBoxLayout* verticalLayout;
    QFrame* line_17;
    QTextEdit* PLtextInfo;
    QWidget* pageLearning;
    QVBoxLayout* verticalLayout_4;
    QFrame* learningTitle;
    QHBoxLayout* horizontalLayout_6;
    QLabel* learningLabel;
    QToolButton* btnLearnClose;
    QFrame* line;
    QVBoxLayout* verticalLayout_6;
    QTextBrowser* learningText;

    // Builds the whole tree on window, once, before anything touches a widget.
    void setupUi(QMainWindow* window);
    // The translatable texts of the form.
    void retranslateUi(QMainWindow* window);

private:
    void setupTopBar(QWidget* parent);
    void setupToolColumn(QWidget* parent);
    // Takes no parent, unlike its siblings, so whatever it needs from the rest of the tree has to
    // be in the members by the time it runs.
    void setupImageArea();
    void setupRightColumn(QWidget* parent);
    void setupKeepDrop(QWidget* parent);
};

#pragma once
// The one main window of a run: the host image as a document of fixed
// layers in a workspace, the image window and navigator over it, the tool
// column, the Keep and Drop lists, and the top bar with Apply. Its contract
// with the message loop: the result code it was given reads cancelled from
// construction on and 0 only once the image went back to the host; a host
// image it cannot work on refuses the run with an exception.
#include "mainwindow/PluginUIForm.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class CalcThread;
class DataUtils;
class TActionSet;
class FileLoadThread;
class FileSaveThread;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QMenu;
class QMimeData;
class QToolButton;
class QTreeWidgetItem;

namespace Orvik::Document {
class EvalProgressBar;
struct DocumentList;
class MetaData;
class WorkSpace;
} // namespace Orvik::Document
namespace Orvik::Document::FileFormat {
class FileFormatManager;
}
namespace Orvik::DataView {
class AbstractTool;
class ImageWindowLink;
class MoveTool;
class NavigatorLink;
class ZoomTool;
} // namespace Orvik::DataView
namespace Orvik {
class BrushTool;
class EyeDropperTool;
class MyAbstractTool;
} // namespace Orvik
namespace Orvik::ns_ChromaKey {
class ChromaKeyUI;
}
namespace Orvik {
class RefineEdgeUI;
}
namespace Orvik::MainWindow {
class SelectionCommands;
struct ToolRegistry;
} // namespace Orvik::MainWindow
namespace Orvik::GUI {
class SplitPanel;
}
namespace Orvik::MainWindow {
class ColourLists;
}

class PluginUI : public QMainWindow, public Ui_PluginUIClass {
    Q_OBJECT

public:
    // Sets *resultCode to cancelled at once. A host image without alpha, with
    // a locked alpha or unreadable: the message in a modal box, then
    // std::runtime_error("getFromHost"); the window is never shown.
    PluginUI(QWidget* parent, void* opaque, std::uint16_t* resultCode);
    ~PluginUI() override;

    DataUtils& dataUtils() { return *m_data; }
    Orvik::Document::WorkSpace& workSpace() { return *m_workspace; }
    QColor backgroundColor() const { return m_backgroundColor; }
    bool isInteractive() const { return m_interactive; }
    // The button of the active registry entry, or null.
    QToolButton* activeToolButton() const;
    Orvik::MainWindow::ToolRegistry& toolRegistry() { return *m_registry; }
    Orvik::BrushTool& brushTool() { return *m_brush; }
    Orvik::EyeDropperTool& eyeDropper() { return *m_picker; }
    // The button that started colour picking, or null.
    QAbstractButton* pickButton() const;

    // Makes the entry of the state follow its active flag: its tool on the
    // view and its panel in the parameter box, or neither.
    void switchTool(int mode, int index);
    // As if the button or menu item of the id had been chosen.
    void selectToolById(int id);
    int toolIndexById(int id) const;
    int activeToolIndex() const;
    void stopPicking();
    // True when the window may close; asks whether to apply changes.
    bool confirmClose();

    // Disabled, neither the tool buttons nor the commands act, and no tool is
    // on the view; panels chooses the three panels or the whole window.
    void setInteractive(bool enabled, bool panels);

    // The Keep and Drop lists (PluginUIColourLists.cpp): the parameter form
    // of one list for preset files and projects.
    void getStep3Colors(QStringList& names, QVariantList& values, bool keep) const;
    void setStep3Colors(const QStringList& names, const QVariantList& values, bool keep);
    Orvik::MainWindow::ColourLists& colourLists() { return *m_colourLists; }
    // Help, About, Preferences and the web pages (ActionSet.h).
    TActionSet& actionSet() { return *m_actions; }

    // Projects (PluginUIProject.cpp). The all-formats manager loads dropped
    // files and saves images, the native one loads and saves projects; the
    // project commands are off while there is no native manager.
    void setFileFormatManagers(Orvik::Document::FileFormat::FileFormatManager* allFormats,
                               Orvik::Document::FileFormat::FileFormatManager* native);
    // An empty path or one naming no file asks for the file.
    void loadImage(const QString& path, bool project);
    void saveImage(bool project);
    const QString& documentFileName() const { return m_fileName; }
    bool projectThreadRunning() const;
    // The host has gone and the window is about to close: with unsaved work
    // the box offers to save it as a project first, and saves it when nobody
    // answers within limit; without, the bridge's own box.
    void hostHasGone(std::chrono::milliseconds limit);
    // Writes the window's project to path at once, without a dialog.
    bool writeProjectNow(const QString& path, QString* error);

public slots:
    // Sends the result to the host; on success sets the code to 0 and
    // closes, on failure shows the error and stays open.
    void saveChanges();
    void runFinishEvent();
    void exitCancel();
    void OnStopActionTriggered();
    void ToggleTool();
    void ToggleTool(QAction* pToolAction);
    void AllSelect();
    void DeSelect();
    void InverseSelect();
    void delInnerSelect();
    void delOuterSelect();
    void RotateSelectTool();
    void RotateDrops();
    void hotBrushDec();
    void hotBrushInc();
    void undo();
    void redo();
    void zoomIn();
    void zoomOut();
    void zoomInit();
    void SetBackgrColor();
    void ViewBtnClicked(int id);
    void viewMenuExec();
    void selectMenuExec();
    void pickerClicked();
    void pickerClicked(QAbstractButton* button);
    void pointPicked(QColor color);
    void EyeColorSelected(QColor pointColor);
    void my_toolSetDefaults();
    void setTreeWeightsToggled(bool on);
    void my_ListChanged(QTreeWidgetItem* item, int column);
    void my_ListColor(QTreeWidgetItem* item, int column);
    void Step3DelColor();
    void Step3ClearColors();
    void OnWorkSpaceBusyChanged();
    void OnWorkSpaceChanges(int changes);
    void my_btnRefine_clicked();
    void my_btnChroma_clicked();
    void my_ChromaDlg_closed(bool ok);
    void my_RefineDlg_closed(bool ok);
    void checkUndoRedo();
    void my_btnOrvikLoad_clicked();
    void my_btnOrvikSave_clicked();
    void loadFinishEvent();
    void saveFinishEvent();
    void my_btnLoadColors_clicked();
    void my_btnSaveColors_clicked();
    void my_btnKeepDel_clicked();
    void my_btnDropDel_clicked();
    void OnStyleChanged();
    void showOption();
    // Texts and hints (PluginUITexts.cpp): re-labelling for a language code
    // (empty: nothing), the learning page, and which hint panel shows.
    void setLang(const QString& language);
    void setLearningText();
    void showLearning(bool isShow = false);
    void applyHintsPlacement();

signals:
    // A colour picked for the Keep list (keep true) or the Drop list.
    void step3ColorPicked(bool keep, QColor color);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

    // View modes, background colour and zoom (PluginUIViewModes.cpp); the
    // event filter and file drops (PluginUIEvents.cpp).
public:
    int viewMode() const { return m_viewMode; }
    // Where showBackColor puts btnPopupColor, in window coordinates.
    QPoint backColorPosition() const;
    // Drops load only what canLoadSuffix accepts (the native format's
    // suffix), through openFile; without them every drop is refused.
    void setDropHandlers(std::function<bool(const QString& suffix)> canLoadSuffix,
                         std::function<void(const QString& path)> openFile);
    bool canDropFile(const QMimeData* data) const;
    void dropFile(const QMimeData* data);

public slots:
    void showBackColor();
    void SetButtonModePalette(QToolButton* button);
    void zoomFitToView();
    void zoomScaleToOne();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool pickingFilter(QWidget* widget, QEvent* event);
    std::function<bool(const QString&)> m_canLoadSuffix;
    std::function<void(const QString&)> m_openDropped;

private:
    void readWindowSettings();
    void decorate();
    void wireTopBar();
    void buildViewModes();
    void readHostDocument();
    void refuse(const QString& message, const char* record);
    void connectViews();
    void setUpTools();
    void setUpColorLists();
    void connectTools();
    void saveWindowSettings();
    // The start-up calculation (PluginUIStartup.cpp): its thread and its
    // progress widget over mainView, built at construction; its start on the
    // first show.
    void createCalculation();
    void startCalculation();
    // The registry (PluginUIRegistry.cpp): entries, selection menu, settings.
    void registerTools();
    void readToolSettings();
    void wireTools();
    void storeToolSettings();
    void makeMenuDefault(QAction* action);
    // The active entry's tool back on the view (or none), as switchTool does.
    void showActiveTool();
    void hotBrushStep(int step);
    // The selection commands and the menu of btnSelectApply (PluginUISelection.cpp).
    void createSelectionCommands();
    // Dialog mode (PluginUIDialogMode.cpp) strips the window down while a
    // hosted dialog is open; the view modes are a stand-in (PluginUIDialogs.cpp).
    void setDialogMode(bool enter, QWidget* panel);
    void updateHistoryHeight();
    void setViewMode(int mode);
    // Hands a picked colour to the lists (step3ColorPicked).
    void addStep3Color(bool keep, const QColor& color);
    void releasePickButton(QAbstractButton* button);
    // Hot keys (PluginUIHotkeys.cpp): the registry filled for this window,
    // and all but Help and zoom silenced while a thread owns the document
    // (suspend), all but dialogModeHotkeys in dialog mode.
    void registerHotkeys();
    void suspendHotkeys(bool suspend);
    // The learning page's links and its open and close buttons (PluginUITexts.cpp).
    void wireLearningPage();
    static const QStringList& dialogModeHotkeys();
    // Projects (PluginUIProject.cpp): the threads, the private section, the title.
    void createProjectThreads();
    void cancelProjectThreads();
    void stopProjectThreads();
    void applyProjectData(const Orvik::Document::MetaData* privateData);
    // Writes the section into the list's private metadata (made when missing).
    void fillProjectData(Orvik::Document::DocumentList& list);
    void updateWindowTitle();

    std::unique_ptr<Orvik::BrushTool> m_brush;
    std::unique_ptr<Orvik::EyeDropperTool> m_picker;
    std::unique_ptr<Orvik::MyAbstractTool> m_quickTool;
    std::unique_ptr<Orvik::DataView::MoveTool> m_handTool;
    std::unique_ptr<Orvik::DataView::ZoomTool> m_zoomTool;
    std::unique_ptr<Orvik::MyAbstractTool> m_shapeTools[4];
    std::unique_ptr<Orvik::MainWindow::ToolRegistry> m_registry;
    std::unique_ptr<Orvik::Document::WorkSpace> m_workspace;
    std::unique_ptr<DataUtils> m_data;
    std::unique_ptr<Orvik::DataView::ImageWindowLink> m_windowLink;
    std::unique_ptr<Orvik::DataView::NavigatorLink> m_navigatorLink;
    QString m_fileName;
    QString m_productTitle;
    std::uint16_t* m_resultCode;
    bool m_closing = false;
    bool m_firstShown = false;
    bool m_interactive = true;
    bool m_connected = false;
    QColor m_backgroundColor;
    int m_viewMode = -1;
    Orvik::GUI::SplitPanel* m_splitPanel = nullptr;
    bool m_zoomInitDone = false;
    QMenu* m_viewMenu = nullptr;
    QButtonGroup* m_viewButtons = nullptr;
    QToolButton* m_viewModeButton = nullptr;
    QMenu* m_selectApplyMenu = nullptr;
    QMenu* m_selectMenu = nullptr;
    Orvik::MainWindow::SelectionCommands* m_selectionCommands = nullptr;
    QPointer<QAbstractButton> m_pickButton;
    Orvik::DataView::AbstractTool* m_previousTool = nullptr;
    Orvik::ns_ChromaKey::ChromaKeyUI* m_chromaDlg = nullptr;
    Orvik::RefineEdgeUI* m_refineDlg = nullptr;
    bool m_lastBlocked = false;
    // Dialog mode and what it saved of the window, from enter to leave.
    bool m_dialogMode = false;
    bool m_colorView = true;
    bool m_learningPage = false;
    int m_savedToolIndex = -1;
    int m_savedSplitMode = 0;
    int m_savedTabIndex = 0;
    bool m_savedHistoryExpanded = true;
    bool m_savedToolParamsExpanded = true;
    QAction* m_deleteColor = nullptr;
    QAction* m_clearColors = nullptr;
    Orvik::MainWindow::ColourLists* m_colourLists = nullptr;
    CalcThread* m_calcThread = nullptr;
    Orvik::Document::EvalProgressBar* m_progressBar = nullptr;
    // Help, About and Preferences (ActionSet.cpp, PluginUIOptions.cpp).
    TActionSet* m_actions = nullptr;
    // Texts and hints (PluginUITexts.cpp): the status-tip branch of event().
    bool showStatusTip(QEvent* event);
    QString m_language;
    QPointer<QWidget> m_pageBeforeLearning;
    // Projects.
    FileLoadThread* m_loadThread = nullptr;
    FileSaveThread* m_saveThread = nullptr;
    bool m_saveSucceeded = false; // the last saveImage call wrote its file
    Orvik::Document::FileFormat::FileFormatManager* m_allFormats = nullptr;
    Orvik::Document::FileFormat::FileFormatManager* m_nativeFormat = nullptr;
};

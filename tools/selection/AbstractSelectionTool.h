#pragma once
// The base of the selection tools: the four selection modes with their
// panel buttons and the modifiers that switch them for a while, the
// options panel frame with its defaults button, the right-click pop-up
// that mirrors the panel, the test whether the pointer is over the current
// selection, and moving the selection by dragging (a preview follows the
// pointer) or with the arrow keys, each move one undo step
// "Move Selection".
//
// The selection is the workspace's active selection: its 8-bit channel,
// placed at its offset. The derived tool reads it in RefreshSelection.

#include "storage/DataChannel.h"
#include "storage/Geometry.h"
#include "storage/Region.h"
#include "tools/base/MyAbstractTool.h"
#include "tools/base/ContextUiEvent.h" // complete for the pop-up filter pointer
#include "tools/base/TwinPropertyUI.h"
#include "view/Decoration.h"

#include <QCursor>
#include <QPointer>
#include <QString>
#include <QVector>

#include <cstdint>

class QButtonGroup;
class QPushButton;
class QToolButton;

namespace Orvik::DataStorage {
class DataPyramid;
}
namespace Orvik::Document {
class WorkSpace;
}

namespace Orvik {

class AbstractSelectionTool : public MyAbstractTool {
    Q_OBJECT
public:
    enum Mode { kNew = 0, kInclude = 1, kExclude = 2, kIntersect = 3 };

    explicit AbstractSelectionTool(QObject* parent = nullptr);
    ~AbstractSelectionTool() override;

    // The main window's workspace; not owned.
    virtual void setWorkSpace(Document::WorkSpace* workspace) { workspace_ = workspace; }
    Document::WorkSpace* workSpace() const { return workspace_; }

    int currentMode() const { return currentMode_; }
    int chosenMode() const { return chosenMode_; }
    bool available() const { return available_; }
    bool hover() const { return hover_; }
    const QString& unavailableMessage() const { return unavailableMessage_; }
    // The selection's channel, null while there is no selection with content.
    const DataStorage::DataChannel* selectionChannel() const { return selection_.get(); }
    const IRect& selectionBounds() const { return selectionBounds_; }
    const IPoint& selectionOffset() const { return selectionOffset_; }
    // The area the last move reported as changed (old and new placed bounds).
    const DataStorage::Region& movedRegion() const { return movedRegion_; }
    // A drag of the selection is under way (its preview is shown).
    bool movingSelection() const { return preview_.IsVisible(); }
    // The image of the selection that follows the pointer during a drag.
    GPU::Decoration& movePreview() { return preview_; }
    const QCursor& moveCursor() const { return moveCursor_; }
    QWidget* paramsUI() const { return panel_; }
    // Builds the right-click pop-up; its twins are found through it.
    const TwinPropertyUI& propertyUI() const { return propertyUI_; }
    QToolButton* modeButton(int mode) const { return mode >= 0 && mode < 4 ? modeButtons_[mode] : nullptr; }
    QPushButton* defaultsButton() const { return defaultsButton_; }

    // Shift with Alt Intersect, Shift Include, Alt Exclude, else the chosen mode.
    int modeFromModifiers(std::uint32_t modifiers) const;

    QWidget* CreateParamsUI() override;
    // Re-reads the selection, `available` and the message; empty here.
    virtual void RefreshSelection() {}
    virtual QWidget* CreateContextUI();
    virtual void UpdateParamsUI() = 0;
    // Nothing when mode is the current one; a temporary mode leaves the chosen one.
    virtual void SetMode(int mode, bool temporary);
    // While a new shape is made the current selection's outline is hidden.
    virtual void HideSelectionSource();
    virtual void ShowSelectionSource();
    bool selectionSourceHidden() const { return sourceHidden_; }
    virtual void UpdateHover(const DPoint& viewPoint);
    virtual void BeginMoveSelection(const DPoint& viewPoint);
    virtual void DragMoveSelection(const DPoint& viewPoint);
    virtual void FinishMoveSelection(const DPoint& viewPoint);
    // The arrow keys move the selection; true when the key was one of them.
    virtual bool NudgeSelection(int key, std::uint32_t modifiers);

    void mousePressEvent(const IPoint& position, std::uint32_t buttons, std::uint32_t modifiers, int button,
                         bool* handled, int time, const DataView::PenState* pen) override;
    void keyPressEvent(int key, std::uint32_t modifiers, bool autoRepeat, bool* handled, int time) override;

public slots:
    virtual void PropertyUpdated();
    virtual void SetDefaults();
    virtual void ExecContextUI();
    virtual void Retranslate();

protected:
    // Sets (or, with a null channel, clears) the selection the tool works on.
    // The channel is shared: an undo that drops it from the document leaves
    // the tool reading its last copy until the next refresh, never freed memory.
    void setSelection(const SharedPtr<DataStorage::DataChannel>& channel, const IPoint& offset, const IRect& bounds);
    // The selection id in force, 0 for none.
    std::uint32_t activeSelectionId() const;
    // Moves the selection by whole pixels as one undo step.
    void moveSelectionBy(int dx, int dy);
    // A drag point snapped to the guidelines (as the selection placed by the
    // drag from the press) and, when zoomed in, to whole image pixels. The
    // press itself is never snapped: it moves nothing.
    DPoint alignDragPoint(const DPoint& viewPoint, bool snap = true);
    bool pointerOverImage() const;
    QVector<QWidget*>& panelWidgets() { return panelWidgets_; }

    int currentMode_ = kNew;
    int chosenMode_ = kNew;
    bool available_ = false;
    bool hover_ = false;
    QString unavailableMessage_;
    QCursor moveCursor_;
    QCursor busyCursor_;
    DPoint pressPoint_;
    GPU::Decoration preview_;

private:
    QPointer<QWidget> panel_;
    QVector<QWidget*> panelWidgets_;
    QToolButton* modeButtons_[4] = {nullptr, nullptr, nullptr, nullptr};
    QButtonGroup* modeGroup_ = nullptr;
    QPushButton* defaultsButton_ = nullptr;
    TwinPropertyUI propertyUI_;
    QPointer<QWidget> popup_;
    SharedPtr<DataStorage::DataChannel> selection_;
    IPoint selectionOffset_;
    IRect selectionBounds_;
    bool sourceHidden_ = false;
    // The workspace's selection outline while a drag hides it from the view.
    QPointer<DataStorage::DataPyramid> hiddenSource_;
    Document::WorkSpace* workspace_ = nullptr;
    DataStorage::Region movedRegion_;
};

} // namespace Orvik

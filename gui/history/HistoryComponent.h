#pragma once
// The History panel: the undo history of a workspace as a list (the current
// node's states, nested nodes below their holders, runs of like plain
// states folded into one row), a thumbnail and a line about the document
// above it, and buttons for flip, checkpoints, delete and collapse. It
// follows the workspace's signals and changes the history only through the
// workspace. While recording it reports each history action as a command.

#include "document/CheckpointList.h"

#include <QIcon>
#include <QPersistentModelIndex>
#include <QWidget>

#include <cstdint>
#include <vector>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QTreeWidgetItem;
class QVBoxLayout;

namespace Orvik {
class SettingsGroupRO;
}
namespace Orvik::Document {
class UndoRedo;
class WorkSpace;
} // namespace Orvik::Document

namespace Orvik::GUI {

class HistoryTree;

class HistoryComponent : public QWidget {
    Q_OBJECT

public:
    struct sViewState {
        std::uint32_t documentTag = 0;
        const Document::UndoRedo* activeRoot = nullptr;
        std::int32_t nodeId = -1;
        std::int32_t position = -1;
        QString thumbnailKey = QStringLiteral("-"); // "-": render again
    };

    // One per list item; items hold the node's address (role 256).
    struct sNode {
        std::int32_t kind = 0;
        std::int32_t nodeId = 0;
        std::int32_t nestedId = 0;
        std::int32_t index = -2; // -3 a folded run, -2 the model root
        const void* document = nullptr; // identity only
        QString icon;
        QString name;
        bool brushSource = false;
        bool matched = false;
        std::vector<sNode> children;
    };

    explicit HistoryComponent(QWidget* parent = nullptr);
    ~HistoryComponent() override;

    // 0 flip, 1 new document, 2 checkpoint, 3 end group, 4 delete, 5 collapse.
    QToolButton* Button(int index) const;
    Document::WorkSpace* workSpace() const { return m_workspace; }
    HistoryTree* tree() const { return m_tree; }
    const sViewState& viewState() const { return m_view; }

signals:
    void PlaySimpleCommand(const char* command);
    // params live only during the emission.
    void WriteCommand(const char* command, Orvik::Document::WorkSpace* WS, Orvik::SettingsGroupRO* params = nullptr);
    void CreateNewDocument(Orvik::Document::snapshots_t snapshots);

public slots:
    void ConnectToWS(Orvik::Document::WorkSpace* pWS);
    void ActionUndo();
    void ActionRedo();
    void ActionFlipState();

private slots:
    void Retranslate();
    void ChangeStyle();
    void Rescale();
    void OnWorkSpaceBusyChanged();
    void OnThumbnailReady(int type, int id);
    void OnWorkSpaceChanges(int changes);
    void on_bnFlipState_clicked();
    void on_bnEndGroup_clicked();
    void On_bnNewDocument_clicked();
    void On_bnCreateSnapshot_clicked();
    void On_bnHBrushSource_clicked();
    void On_bnDelete_clicked();
    void On_bnCollapse_clicked();
    void on_treeHistory_CurrentItemChanged(QTreeWidgetItem* item);
    void on_treeHistory_EndEditor(QTreeWidgetItem* item);
    void on_treeHistory_customContextMenuRequested(const QPoint& pos);
    void CollapseOthers();
    void OnRecording(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Form;
    static sNode* NodeOf(const QTreeWidgetItem* item);

    bool Guarded() const;
    // The current item's node, none without a workspace or in a transaction.
    const sNode* GuardedCurrentNode() const;
    void Step(bool redo);
    sViewState TakeViewState() const;
    static int Compare(const sViewState& now, const sViewState& old);
    void UpdateTree(const sViewState& old);
    void BuildNodes(const Document::UndoRedo& node, sNode& parent) const;
    QTreeWidgetItem* CreateItem(sNode& node, QTreeWidgetItem* parent, int index);
    void SyncItems(std::vector<sNode>& nodes, QTreeWidgetItem* parent);
    void NumberRows();
    QTreeWidgetItem* FindCurrentItem() const;
    void ShowActiveRow(QTreeWidgetItem* item);
    void UpdateButtons();
    void UpdateEndGroupButton();
    void UpdateThumbnail();
    void UpdateBrushSourceIcons();
    QString InfoText() const;
    bool CanCreateSnapshot(const sNode& n) const;
    void EmitCommand(const char* command, const char* key, const QVariant& value);
    void ResetView();

    Form* m_form = nullptr;
    HistoryTree* m_tree = nullptr;
    Document::WorkSpace* m_workspace = nullptr;
    sViewState m_view;
    sNode m_root;
    // Nodes dropped while their items may still be shown; freed by the next rebuild.
    std::vector<sNode> m_retired;
    std::int32_t m_pendingNodeId = -1;
    std::int32_t m_pendingPosition = -4;
    QIcon m_undoIcon, m_redoIcon, m_brushIcon;
    int m_updating = 0;
    QAction* m_actNewDocument = nullptr;
    QAction* m_actCreateSnapshot = nullptr;
    QAction* m_actBrushSource = nullptr;
    QAction* m_actDelete = nullptr;
    QAction* m_actCollapse = nullptr;
    // The clicked item, by index: the list may be rebuilt before CollapseOthers runs.
    QPersistentModelIndex m_clickedItem;
    bool m_recording = false;
    std::int32_t m_recordingBase = -1;
};

} // namespace Orvik::GUI

/*
 * Shows a workspace's undo history as a tree with buttons, a thumbnail and document details, and
 * turns clicks into history moves, deletions, collapses and snapshots. Workspace signals lead to a
 * new view state, whose comparison with the last one decides between updating the tree, redrawing
 * the thumbnail and doing nothing. BuildNodes copies the undo states into sNode values, and the
 * tree items hold raw pointers to these nodes, so nodes have to outlive the items using them. User
 * actions call the workspace, and its change signal brings the view up to date. m_updating and the
 * pending position keep the panel's own changes from being handled as new clicks or full updates.
 */
#include "gui/history/HistoryComponent.h"

#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/HistoryThumbnail.h"
#include "document/UndoTree.h"
#include "document/WorkSpace.h"
#include "gui/history/HistoryTree.h"
#include "gui/style/StyleIcons.h"
#include "gui/style/StyleServices.h"
#include "storage/PlaneImage.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>

namespace Orvik::GUI {

using Document::UndoRedo;
using Document::UndoRedoTree;

// The widgets belong to the component through Qt's parent links; deleting a Form frees only this
// set of pointers.
struct HistoryComponent::Form {
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton* bnFlipState = nullptr;
    QToolButton* bnEndGroup = nullptr;
    QToolButton* bnNewDocument = nullptr;
    QToolButton* bnCreateSnapshot = nullptr;
    QToolButton* bnDelete = nullptr;
    QToolButton* bnCollapse = nullptr;
    QLabel* imgThumbnail = nullptr;
    QLabel* lInfo = nullptr;
};

namespace {

// UpdateThumbnail reads the side back from the label's maximum width, which setFixedSize sets from
// this value.
constexpr int kThumbnailSide = 64;

// A member function would take the class's own tr() and its namespaced context.
QString historyText(const char* text)
{
    return QCoreApplication::translate("HistoryComponent", text);
}

QToolButton* toolButton(QWidget* parent, const char* name)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

QFrame* line(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Plain);
    return frame;
}

// The layout has no parent yet; the caller's addLayout takes ownership of it.
QHBoxLayout* row(int spacing)
{
    auto* layout = new QHBoxLayout;
    layout->setSpacing(spacing);
    layout->setContentsMargins(3, 2, 3, 2);
    return layout;
}

QString caption(const HistoryComponent::sNode& node)
{
    // Checkpoint names are shown exactly as stored. Other names go through DisplayText, and a
    // doubled ampersand left in the result becomes a single one, since tree items do not treat "&"
    // as a shortcut mark.
    if (node.kind == UndoRedo::Checkpoint)
        return node.name;
    QString text = UndoRedoTree::DisplayText(node.name);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

QIcon stateIcon(const QString& name)
{
    return name.isEmpty() ? QIcon() : Style::icon(name);
}

// Busy cursor for the length of a history move.
class BusyCursor {
public:
    BusyCursor()
    {
        QApplication::setOverrideCursor(Qt::BusyCursor);
        // Lets the new cursor appear before the long call starts. User input is held back so that
        // a second click cannot start another move from here, but timers and queued signals can
        // still be delivered.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Each destructor pops one entry from the application's cursor stack, so a copy would pop one
    // too many.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Skip goes on to the next item without entering the children, Descend enters them, and Stop ends
// the whole walk.
enum class Walk { Skip, Descend, Stop };

// The items in pre-order; visit says whether to enter an item's children.
template <class Visit> void walkItems(QTreeWidget& tree, Visit visit)
{
    // An explicit stack replaces recursion. Items are pushed last to first, so the first sibling
    // is popped first and its children come before the next sibling.
    std::vector<QTreeWidgetItem*> stack;
    for (int i = tree.topLevelItemCount() - 1; i >= 0; --i)
        stack.push_back(tree.topLevelItem(i));
    while (!stack.empty()) {
        QTreeWidgetItem* item = stack.back();
        stack.pop_back();
        const Walk next = visit(item);
        if (next == Walk::Stop)
            return;
        if (next == Walk::Descend)
            for (int i = item->childCount() - 1; i >= 0; --i)
                stack.push_back(item->child(i));
    }
}

// Decides whether an old node and a newly built one stand for the same state. The index counts, so
// a state that has shifted in its list is a different one. Children and the brush mark are left
// out because SyncItems refreshes them on a kept item.
bool sameState(const HistoryComponent::sNode& a, const HistoryComponent::sNode& b)
{
    return a.document == b.document && a.kind == b.kind && a.nodeId == b.nodeId && a.nestedId == b.nestedId &&
           a.index == b.index && a.name == b.name;
}

// Mixes exactly the fields that sameState compares, so equal nodes get equal hashes. A field added
// here but not there would make lookups miss matching nodes.
struct StateKeyHash {
    std::size_t operator()(const HistoryComponent::sNode* n) const
    {
        std::size_t h = std::hash<const void*>()(n->document);
        for (std::size_t v : {std::size_t(n->kind), std::size_t(n->nodeId), std::size_t(n->nestedId),
                              std::size_t(n->index), std::size_t(qHash(n->name))})
            h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};
// Compares the nodes behind the pointers, not the addresses, so an old node finds its new
// counterpart. The nodes used as keys have to stay in place and unchanged while the map is in use.
struct StateKeyEqual {
    bool operator()(const HistoryComponent::sNode* a, const HistoryComponent::sNode* b) const
    {
        return sameState(*a, *b);
    }
};

// Roles the delegate reads but that do not change an item's size: set
// without a model signal per item; the caller repaints the viewport once.
void setQuietly(QTreeWidgetItem* item, int role, const QVariant& value)
{
    // An item outside a tree has no model; QSignalBlocker accepts the null pointer and does
    // nothing.
    QTreeWidget* tree = item->treeWidget();
    const QSignalBlocker quiet(tree ? tree->model() : nullptr);
    item->setData(0, role, value);
}

void setRoleIfChanged(QTreeWidgetItem* item, int role, const QVariant& value)
{
    if (item->data(0, role) != value)
        setQuietly(item, role, value);
}

void setIconRole(QTreeWidgetItem* item, const QIcon& icon)
{
    const QVariant old = item->data(0, BrushIconRole);
    // QIcon has no equality operator, so setRoleIfChanged cannot serve here. Only the common case
    // of no icon before and none now is skipped; any other icon is written again.
    if (old.isValid() && icon.isNull() && qvariant_cast<QIcon>(old).isNull())
        return;
    setQuietly(item, BrushIconRole, icon);
}

// The item's children data: number of children, with children or a nested node only.
void setChildCount(QTreeWidgetItem* item, const HistoryComponent::sNode& node)
{
    // A nested node without states still gets a count of 0, which differs from the invalid value
    // left on a state that has neither a nested node nor children.
    if (node.nestedId != 0 || !node.children.empty())
        setRoleIfChanged(item, ChildCountRole, int(node.children.size()));
    else if (item->data(0, ChildCountRole).isValid())
        setQuietly(item, ChildCountRole, QVariant());
}

void setEditable(QTreeWidgetItem* item, bool editable)
{
    const Qt::ItemFlags flags = item->flags();
    const Qt::ItemFlags wanted = editable ? flags | Qt::ItemIsEditable : flags & ~Qt::ItemIsEditable;
    // setFlags reports an item change to the model, so it is called only when the editable flag
    // really differs.
    if (wanted != flags)
        item->setFlags(wanted);
}

// The document's colour model and sample size as the info line names them.
QString colorModelName(std::uint32_t channels)
{
    // The mask keeps bits 1 to 12, so other bits do not affect the name: 0x1D becomes 0x1C and
    // gives "RGB". The remaining bits must match a case exactly; 0x1E, for instance, gives an
    // empty name.
    switch (channels & 0x1FFEu) {
    case 0x2:
        return QStringLiteral("Gray");
    case 0x1C:
        return QStringLiteral("RGB");
    case 0x1E0:
        return QStringLiteral("CMYK");
    case 0xE00:
        return QStringLiteral("Lab");
    default:
        return QString();
    }
}

QString sampleSizeName(int elementType)
{
    switch (elementType) {
    case -1:
        return QStringLiteral("8");
    case -2:
        return QStringLiteral("16");
    case -3:
        return QStringLiteral("32");
    default:
        return QString();
    }
}

// From the default RGB profile to the profile of the screen showing widget.
void toScreenColours(QImage& image, const QWidget* widget)
{
    using namespace Orvik::DataStorage;
    cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
    if (!profiles)
        return;
    const CMM::cProfile::ptr_t screen = profiles->getProfile(cManagerCMM_Profile::screenProfileName(widget));
    // Without a profile for the screen the image keeps the colours it came with.
    if (screen)
        convertImageProfile(image, ProfileRef(screen.data()));
}

} // namespace

// Creates the widgets first, then the styling, the actions and the connections, because each later
// part uses objects from the earlier ones. Buttons and menu actions share the same slots. All
// buttons start disabled until UpdateButtons finds a document to work on.
HistoryComponent::HistoryComponent(QWidget* parent) : QWidget(parent), m_form(new Form)
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("HistoryComponent"));
    resize(250, 245);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The root node stands for no state. Its index differs from the real positions, which start at
    // 0, and from -3, which marks a folded run.
    m_root.index = -2;
    m_root.matched = true;
    m_undoIcon = Style::icon(QStringLiteral("components/undo"));
    m_redoIcon = Style::icon(QStringLiteral("components/redo"));
    m_brushIcon = Style::icon(QStringLiteral("tools/history_brush"));

    Form& f = *m_form;
    f.verticalLayout = new QVBoxLayout(this);
    f.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    f.verticalLayout->setSpacing(0);
    f.verticalLayout->setContentsMargins(0, 2, 0, 0);
    if (Style::isModernStyle()) {
        setMinimumHeight(172);
        // Replaces the margins set just above, so this has to come after them.
        f.verticalLayout->setContentsMargins(0, 0, 0, 0);
    }

    QHBoxLayout* buttons = row(4);
    buttons->setObjectName(QStringLiteral("horizontalLayout"));
    // The object names are part of the wiring: connectSlotsByName below finds the
    // on_bnFlipState_clicked and on_bnEndGroup_clicked slots through them.
    f.bnFlipState = toolButton(this, "bnFlipState");
    f.bnEndGroup = toolButton(this, "bnEndGroup");
    f.bnNewDocument = toolButton(this, "bnNewDocument");
    f.bnCreateSnapshot = toolButton(this, "bnCreateSnapshot");
    f.bnDelete = toolButton(this, "bnDelete");
    f.bnCollapse = toolButton(this, "bnCollapse");
    buttons->addWidget(f.bnFlipState);
    buttons->addWidget(f.bnEndGroup);
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QToolButton* b : {f.bnNewDocument, f.bnCreateSnapshot, f.bnDelete, f.bnCollapse})
        buttons->addWidget(b);
    f.verticalLayout->addLayout(buttons);

    QFrame* lineHistory = line(this, "line_history");
    lineHistory->setLineWidth(1);
    lineHistory->setMidLineWidth(0);
    f.verticalLayout->addWidget(lineHistory);

    QHBoxLayout* info = row(4);
    info->setObjectName(QStringLiteral("horizontalLayout_2"));
    f.imgThumbnail = new QLabel(this);
    f.imgThumbnail->setObjectName(QStringLiteral("imgThumbnail"));
    f.imgThumbnail->setFixedSize(kThumbnailSide, kThumbnailSide);
    f.imgThumbnail->setAutoFillBackground(true);
    f.imgThumbnail->setFrameShape(QFrame::Box);
    f.imgThumbnail->setAlignment(Qt::AlignCenter);
    f.lInfo = new QLabel(this);
    f.lInfo->setObjectName(QStringLiteral("lInfo"));
    f.lInfo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QFont bold = f.lInfo->font();
    bold.setWeight(75);
    f.lInfo->setFont(bold);
    f.lInfo->setTextFormat(Qt::PlainText);
    f.lInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.lInfo->setWordWrap(true);
    f.lInfo->setFrameShape(QFrame::NoFrame);
    info->addWidget(f.imgThumbnail);
    info->addWidget(f.lInfo);
    f.verticalLayout->addLayout(info);
    f.verticalLayout->addWidget(line(this, "line_2"));

    QHBoxLayout* list = row(0);
    list->setObjectName(QStringLiteral("horizontalLayout_3"));
    m_tree = new HistoryTree(this);
    m_tree->setObjectName(QStringLiteral("treeHistory"));
    m_tree->setHeaderHidden(true);
    m_tree->headerItem()->setText(0, QStringLiteral("1"));
    m_tree->setFrameShape(QFrame::Panel);
    m_tree->setFrameShadow(QFrame::Sunken);
    m_tree->setLineWidth(0);
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tree->setAutoScrollMargin(16);
    m_tree->setProperty("showDropIndicator", false);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setIndentation(22);
    m_tree->setRootIsDecorated(false);
    // The view can measure one row and use its height for the others, which keeps long histories
    // cheap to lay out. This relies on the rows having equal heights.
    m_tree->setUniformRowHeights(true);
    m_tree->setWordWrap(false);
    m_tree->setProperty("unBoldFont", true);
    // Makes the tree emit customContextMenuRequested, which the slot for "treeHistory" answers
    // with the menu.
    m_tree->setContextMenuPolicy(Qt::CustomContextMenu);
    list->addWidget(m_tree);
    f.verticalLayout->addLayout(list);

    setTabOrder(f.bnFlipState, f.bnEndGroup);
    setTabOrder(f.bnEndGroup, f.bnNewDocument);
    setTabOrder(f.bnNewDocument, f.bnCreateSnapshot);
    setTabOrder(f.bnCreateSnapshot, f.bnDelete);
    setTabOrder(f.bnDelete, f.bnCollapse);

    Style::setButtonShape(f.bnFlipState, "None");
    f.bnFlipState->setIcon(m_undoIcon);
    Style::setWidgetShape(f.bnNewDocument, "components/newdoc", "None");
    Style::setWidgetShape(f.bnCreateSnapshot, "components/checkpoint", "None");
    Style::setWidgetShape(f.bnEndGroup, "components/undo_group_up", "None");
    Style::setWidgetShape(f.bnDelete, "components/delete", "None");
    Style::setWidgetShape(f.bnCollapse, "components/undo_collapse", "None");
    Style::polishListView(m_tree);
    for (QScrollBar* bar : {m_tree->verticalScrollBar(), m_tree->horizontalScrollBar()})
        Style::setButtonShape(bar, "ScrollMini");
    m_tree->verticalScrollBar()->setProperty("noDownBorder", true);
    m_tree->horizontalScrollBar()->setProperty("noScrollRightBorder", true);

    m_actNewDocument = new QAction(this);
    m_actCreateSnapshot = new QAction(this);
    m_actBrushSource = new QAction(this);
    m_actDelete = new QAction(this);
    m_actCollapse = new QAction(this);

    // Without an application object the panel still works but does not follow language, scale or
    // style changes.
    if (OrvikApplication* app = OrvikApplication::instance()) {
        connect(app, &OrvikApplication::languageChanged, this, &HistoryComponent::Retranslate);
        connect(app, &OrvikApplication::styleScaleChanged, this, &HistoryComponent::Rescale);
        connect(app, &OrvikApplication::styleChanged, this, &HistoryComponent::ChangeStyle);
    }
    connect(f.bnNewDocument, &QToolButton::clicked, this, &HistoryComponent::On_bnNewDocument_clicked);
    connect(f.bnCreateSnapshot, &QToolButton::clicked, this, &HistoryComponent::On_bnCreateSnapshot_clicked);
    connect(f.bnDelete, &QToolButton::clicked, this, &HistoryComponent::On_bnDelete_clicked);
    connect(f.bnCollapse, &QToolButton::clicked, this, &HistoryComponent::On_bnCollapse_clicked);
    connect(m_actNewDocument, &QAction::triggered, this, &HistoryComponent::On_bnNewDocument_clicked);
    connect(m_actCreateSnapshot, &QAction::triggered, this, &HistoryComponent::On_bnCreateSnapshot_clicked);
    connect(m_actDelete, &QAction::triggered, this, &HistoryComponent::On_bnDelete_clicked);
    connect(m_actCollapse, &QAction::triggered, this, &HistoryComponent::On_bnCollapse_clicked);
    connect(m_actBrushSource, &QAction::triggered, this, &HistoryComponent::On_bnHBrushSource_clicked);
    // Connects slots named on_<object>_<signal> through the object names given above, so a slot
    // and its object have to be renamed together. The On_ methods, with a capital letter, do not
    // fit that pattern and are connected by hand above.
    QMetaObject::connectSlotsByName(this);

    // Button() covers the indexes 0 to 5.
    for (int i = 0; i < 6; ++i)
        Button(i)->setEnabled(false);
    // Comes last because it writes to the buttons, labels, tree and actions created above.
    Retranslate();
}

HistoryComponent::~HistoryComponent()
{
    // The items refer to the nodes: they go first.
    delete m_tree;
    m_tree = nullptr;
    delete m_form;
}

// The numbers do not follow the order on screen: the end-group button is second in the row but has
// index 3. An index outside 0 to 5 gives null.
QToolButton* HistoryComponent::Button(int index) const
{
    const Form& f = *m_form;
    switch (index) {
    case 0:
        return f.bnFlipState;
    case 1:
        return f.bnNewDocument;
    case 2:
        return f.bnCreateSnapshot;
    case 3:
        return f.bnEndGroup;
    case 4:
        return f.bnDelete;
    case 5:
        return f.bnCollapse;
    default:
        return nullptr;
    }
}

HistoryComponent::sNode* HistoryComponent::NodeOf(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    // CreateItem and SyncItems store the node's address as an integer in this role; an item
    // without it yields 0 and so null. The pointer holds only while the vector containing the node
    // is neither resized nor destroyed.
    return reinterpret_cast<sNode*>(quintptr(item->data(0, NodeRole).toULongLong()));
}

void HistoryComponent::Retranslate()
{
    Form& f = *m_form;
    setStatusTip(historyText("HistoryComponent_HINT"));
    f.bnFlipState->setStatusTip(historyText("HistoryComponent_btnFlipState_HINT"));
    f.bnEndGroup->setStatusTip(historyText("HistoryComponent_btnEndGroup_HINT"));
    f.bnNewDocument->setToolTip(historyText("Create New Document"));
    f.bnNewDocument->setStatusTip(historyText("HistoryComponent_btnNewDoc_HINT"));
    f.bnCreateSnapshot->setToolTip(historyText("Create Checkpoint"));
    f.bnCreateSnapshot->setStatusTip(historyText("HistoryComponent_btnCheckpoint_HINT"));
    f.bnDelete->setToolTip(historyText("Delete states"));
    f.bnDelete->setStatusTip(historyText("HistoryComponent_btnDelete_HINT"));
    f.bnCollapse->setToolTip(historyText("Collapse Group"));
    f.bnCollapse->setStatusTip(historyText("HistoryComponent_btnCollapse_HINT"));
    f.imgThumbnail->setStatusTip(historyText("HistoryComponent_Thumbnail_HINT"));
    f.lInfo->setStatusTip(historyText("HistoryComponent_InfoLabel_HINT"));
    m_tree->setStatusTip(historyText("HistoryComponent_Tree_HINT"));
    m_actNewDocument->setText(historyText("New Document"));
    m_actCreateSnapshot->setText(historyText("Create Snapshot"));
    m_actBrushSource->setText(historyText("Source for HistoryBrush"));
    m_actDelete->setText(historyText("Delete"));
    m_actCollapse->setText(historyText("Collapse"));
    // Captions; checkpoints keep their stored names, their subtrees too.
    walkItems(*m_tree, [](QTreeWidgetItem* item) {
        const sNode* n = NodeOf(item);
        if (!n || n->kind == UndoRedo::Checkpoint)
            return Walk::Skip;
        item->setText(0, caption(*n));
        return Walk::Descend;
    });
    // This tooltip is assembled from translated pieces and has to be built again for the new
    // language.
    UpdateEndGroupButton();
    if (m_workspace)
        f.bnFlipState->setToolTip(f.bnFlipState->isEnabled() ? m_workspace->UndoTree().FlipText() : QString());
}

// Loads the state icons again from the icon names kept in the nodes. A checkpoint is skipped
// together with its subtree.
void HistoryComponent::ChangeStyle()
{
    Style::polishListView(m_tree);
    walkItems(*m_tree, [](QTreeWidgetItem* item) {
        const sNode* n = NodeOf(item);
        if (!n || n->kind == UndoRedo::Checkpoint)
            return Walk::Skip;
        item->setIcon(0, stateIcon(n->icon));
        return Walk::Descend;
    });
}

void HistoryComponent::Rescale()
{
    if (!m_workspace || !m_workspace->GetDocument())
        return;
    // A mark that stands for an outdated thumbnail. It differs from the key of the rendered image,
    // so UpdateThumbnail sets the pixmap again even when the picture itself is unchanged; Compare
    // also treats it as a change.
    m_view.thumbnailKey = QStringLiteral("-");
    UpdateThumbnail();
}

// The condition for most actions here that change the history: a workspace is connected and no
// transaction is open.
bool HistoryComponent::Guarded() const
{
    return m_workspace && !m_workspace->IsInTransaction();
}

// Null covers no workspace, an open transaction and no current row alike, so callers need a single
// check.
const HistoryComponent::sNode* HistoryComponent::GuardedCurrentNode() const
{
    return Guarded() ? NodeOf(m_tree->currentItem()) : nullptr;
}

// The map and the group are locals and receivers get a pointer to them, so the signal has to be
// handled before emit returns. A queued receiver would find them gone.
void HistoryComponent::EmitCommand(const char* command, const char* key, const QVariant& value)
{
    SettingsMap map;
    SettingsGroupRW params(&map, QString());
    params.setValue(QLatin1String(key), value);
    emit WriteCommand(command, m_workspace, &params);
}

void HistoryComponent::OnRecording(bool on)
{
    m_recording = on;
    // The base is the root history's position when recording began; recorded positions are counted
    // from it. It stays -1 when recording ends or there is no active root.
    m_recordingBase = -1;
    if (on && m_workspace && m_workspace->UndoTree().ActiveRoot())
        m_recordingBase = m_workspace->UndoTree().ActiveRoot()->position;
}

void HistoryComponent::Step(bool redo)
{
    if (!Guarded() || !m_workspace->GetDocument())
        return;
    BusyCursor busy;
    // Emitted before the move, so receivers still see the history as it was.
    if (m_recording)
        EmitCommand("SetHistory", "Action", redo ? QStringLiteral("Redo") : QStringLiteral("Undo"));
    if (redo)
        m_workspace->Redo();
    else
        m_workspace->Undo();
}

void HistoryComponent::ActionUndo()
{
    Step(false);
}

void HistoryComponent::ActionRedo()
{
    Step(true);
}

// Unlike Step, a flip emits no command while recording.
void HistoryComponent::ActionFlipState()
{
    if (!Guarded() || !m_workspace->GetDocument())
        return;
    BusyCursor busy;
    m_workspace->FlipState();
}

void HistoryComponent::on_bnFlipState_clicked()
{
    ActionFlipState();
}

void HistoryComponent::on_bnEndGroup_clicked()
{
    if (!m_workspace)
        return;
    const UndoRedo* node = m_workspace->UndoTree().CurrentNode();
    // Id 0 is the root history, which is not a group and cannot be ended; only a nested node gets
    // through.
    if (node && node->id > 0)
        m_workspace->EndIsolationGroup(node->id, true);
}

void HistoryComponent::On_bnNewDocument_clicked()
{
    if (!Guarded())
        return;
    const UndoRedo* node = m_workspace->UndoTree().CurrentNode();
    // Offered for the root history only; inside a nested group, where the id is above 0, nothing
    // happens.
    if (!node || node->id > 0)
        return;
    Document::snapshots_t list;
    // The list holds a single entry, the workspace's current document, with an empty name.
    list.documents.emplace_back(Document::UndoTreeDocument::ptr_t(m_workspace->GetDocument().data()), QString());
    list.current = -1;
    list.openedAsSmartObject = false;
    emit CreateNewDocument(list);
}

void HistoryComponent::On_bnCreateSnapshot_clicked()
{
    if (!Guarded())
        return;
    const UndoRedoTree& undo = m_workspace->UndoTree();
    const UndoRedo* node = undo.CurrentNode();
    if (!node || node->id > 0)
        return;
    // -1 is passed on unless recording finds a state to insert before.
    int index = -1;
    if (m_recording) {
        emit WriteCommand("CreateSnapshot", m_workspace, nullptr);
        if (const UndoRedo* root = undo.ActiveRoot()) {
            // While recording, the snapshot's index is that of the first state whose kind is below
            // Checkpoint: if the first two states do not qualify and the third does, it is 2. If
            // none does, the index stays -1 and the base is left alone.
            const auto it = std::find_if(root->states.begin(), root->states.end(),
                                         [](const UndoRedo::sState& s) { return s.kind < UndoRedo::Checkpoint; });
            if (it != root->states.end()) {
                index = int(it - root->states.begin());
                // The state added ahead moves the later ones up by one, and the base moves with
                // them. With base 3, a state at 5 is recorded as 5 - 3 - 1 = 1; afterwards it is
                // at 6 with base 4, again 1.
                ++m_recordingBase;
            }
        }
    }
    m_workspace->CreateSnapshot(m_workspace->MakeCheckpointName(), index, 0);
}

void HistoryComponent::On_bnHBrushSource_clicked()
{
    const sNode* n = GuardedCurrentNode();
    if (!n)
        return;
    // The node only names its document; the state in the history holds it.
    const UndoRedo* node = m_workspace->UndoTree().FindNode(n->nodeId);
    const UndoRedo::sState* state = nullptr;
    // The node was copied from the history earlier, so the state at its index counts only if it
    // still holds the same document. A folded run has index -3 and fails the range test.
    if (node && n->index >= 0 && n->index < int(node->states.size()) &&
        node->states[std::size_t(n->index)].document.get() == n->document)
        state = &node->states[std::size_t(n->index)];
    if (state)
        state = m_workspace->UndoTree().FindStateByDocument(state->document);
    // If no state was found, a null document is passed on.
    m_workspace->SetHistoryBrushSource(
        Document::WorkSpace::DocPtr(state ? Document::DocumentData::FromHistory(state->document) : nullptr));
}

void HistoryComponent::On_bnDelete_clicked()
{
    const sNode* n = GuardedCurrentNode();
    if (!n)
        return;
    BusyCursor busy;
    int first = m_view.position;
    // A folded run has no position of its own, so deletion starts at its first state. For a run
    // holding 4, 5 and 6 it starts at 4 even when the shown position is 6; any other row uses the
    // shown position.
    if (n->index == -3 && !n->children.empty())
        first = n->children.front().index;
    m_workspace->DeleteStates(first, -1);
}

void HistoryComponent::On_bnCollapse_clicked()
{
    const sNode* n = GuardedCurrentNode();
    if (!n)
        return;
    BusyCursor busy;
    // Collapsing a run keeps its last state and deletes those before it: states 4 to 7 lead to
    // DeleteStates(4, 6). A row with a nested history goes to CollapseHistoryGroup instead, and
    // other rows do nothing.
    if (n->index == -3 && n->children.size() > 1)
        m_workspace->DeleteStates(n->children.front().index, n->children[n->children.size() - 2].index);
    else if (n->nestedId != 0)
        m_workspace->CollapseHistoryGroup(n->nestedId);
}

// Moves the history to the state of the newly current row. A move within the shown history keeps
// the tree's items; a move to another history has the tree built again.
void HistoryComponent::on_treeHistory_CurrentItemChanged(QTreeWidgetItem* item)
{
    // Ignores row changes made by the panel while it updates the tree, and those arriving while
    // its own move or rename is still under way.
    if (m_updating > 0 || m_pendingNodeId >= 0 || !Guarded())
        return;
    const sNode* n = NodeOf(item);
    if (!n)
        return;
    if (n->index == -3 && !n->children.empty()) {
        // Set here directly because the method may return a few lines below, when the run's last
        // state is already the shown one.
        m_form->bnCollapse->setEnabled(true);
        // A folded run stands for the newest state in it, so a click on the run goes there.
        n = &n->children.back();
    }
    if (n->nodeId == m_view.nodeId) {
        if (n->index == m_view.position)
            return;
        // Set before the call, so that a change signal arriving during the move is recognised in
        // OnWorkSpaceChanges as this one and refreshes only the thumbnail.
        m_pendingNodeId = n->nodeId;
        m_pendingPosition = n->index;
        {
            // The inner block ends the busy cursor before the rows are updated.
            BusyCursor busy;
            // Only moves in the root history are recorded, as an offset from the base: with base
            // 4, index 7 is sent as 7 - 4 - 1 = 2 and index 4 as -1.
            if (m_recording && n->nodeId == 0)
                EmitCommand("SetHistory", "Position", n->index - m_recordingBase - 1);
            m_workspace->SetUndoPosition(n->nodeId, n->index);
        }
        m_pendingNodeId = -1;
        // -4 means that nothing is pending; it matches neither a real position nor the special
        // indexes -2 and -3.
        m_pendingPosition = -4;
        // The tree was not updated for this move, so the mark for the last active row has to be
        // set here.
        ShowActiveRow(item);
        // A persistent index turns invalid if the row is removed before the timer fires, where a
        // plain item pointer would dangle.
        m_clickedItem = QPersistentModelIndex(m_tree->IndexFromItem(item));
        // The zero timeout runs the collapse from the event loop, after the handling of this click
        // has returned.
        QTimer::singleShot(0, this, &HistoryComponent::CollapseOthers);
        return;
    }
    // Copied first, because n may lie in the list that is emptied below.
    const int nodeId = n->nodeId, index = n->index;
    // The items still point into these nodes until the rebuild.
    m_retired.insert(m_retired.end(), std::make_move_iterator(m_root.children.begin()),
                     std::make_move_iterator(m_root.children.end()));
    // An empty root list makes the next UpdateTree build all items again instead of matching the
    // old ones.
    m_root.children.clear();
    if (m_recording && nodeId == 0)
        EmitCommand("SetHistory", "Position", index - m_recordingBase - 1);
    m_workspace->SetUndoPosition(nodeId, index);
}

void HistoryComponent::CollapseOthers()
{
    QTreeWidgetItem* clicked = m_clickedItem.isValid() ? m_tree->ItemFromIndex(m_clickedItem) : nullptr;
    m_clickedItem = QPersistentModelIndex();
    // Climbs to the top-level row containing the clicked one; that branch stays open and the
    // others close. If the clicked row is gone, no branch is exempt.
    QTreeWidgetItem* top = clicked;
    while (top && top->parent())
        top = top->parent();
    bool collapsed = false;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_tree->topLevelItem(i);
        if (item != top && item->isExpanded()) {
            item->setExpanded(false);
            collapsed = true;
        }
    }
    // Closing branches above the clicked row moves it, so it is brought back into view.
    if (collapsed && clicked)
        m_tree->scrollToItem(clicked);
    m_tree->viewport()->update();
}

void HistoryComponent::on_treeHistory_EndEditor(QTreeWidgetItem* item)
{
    const sNode* n = NodeOf(item);
    if (!n || !m_workspace)
        return;
    const QString name = item->text(0);
    // Ending the editor without a change neither records nor renames anything.
    if (name == n->name)
        return;
    // Copied before the signal and the rename, either of which may lead to the nodes being
    // replaced.
    const QString oldName = n->name;
    const int index = n->index;
    m_pendingNodeId = n->nodeId;
    m_pendingPosition = index;
    // The command names the checkpoint by its old name, so it is sent before the rename takes
    // effect.
    if (m_recording) {
        SettingsMap map;
        SettingsGroupRW params(&map, QString());
        params.setValue(QStringLiteral("Id"), oldName);
        params.setValue(QStringLiteral("Name"), name);
        emit WriteCommand("SetSnapshot", m_workspace, &params);
    }
    m_workspace->RenameCheckpoint(name, index);
    m_pendingNodeId = -1;
    m_pendingPosition = -4;
}

// Relies on the caller having checked the workspace. The answer depends both on the row's kind and
// on what follows the shown position.
bool HistoryComponent::CanCreateSnapshot(const sNode& n) const
{
    if (n.kind != UndoRedo::Plain && n.kind != UndoRedo::Opening)
        return false;
    const UndoRedo* node = m_workspace->UndoTree().CurrentNode();
    if (!node)
        return false;
    const int p = m_view.position;
    const int count = int(node->states.size());
    // With later states present, the next one has to be Plain: at position 2 of 5 states, state 3
    // decides. At the end of the list a Plain row is enough, while an Opening row passes only at
    // position 0, when it is the sole state.
    if (p + 1 < count)
        return node->states[std::size_t(p + 1)].kind == UndoRedo::Plain;
    return n.kind == UndoRedo::Plain || p == 0;
}

void HistoryComponent::on_treeHistory_customContextMenuRequested(const QPoint&)
{
    const sNode* n = GuardedCurrentNode();
    if (!n)
        return;
    // The row has to belong to the history now shown; inRoot further requires the root history,
    // since new documents, snapshots and brush sources are not offered inside a nested group.
    const bool here = n->nodeId == m_view.nodeId && m_view.position >= 0;
    const bool inRoot = here && n->nodeId == 0;
    QMenu menu(this);
    // The menu entry appears only where its button does.
    if (m_form->bnNewDocument->isVisible())
        menu.addAction(m_actNewDocument);
    // The actions belong to the component, not to this menu, so they survive when the menu is
    // destroyed at the end of the method.
    for (QAction* a : {m_actCreateSnapshot, m_actBrushSource, m_actDelete, m_actCollapse})
        menu.addAction(a);
    m_actCollapse->setEnabled(here && !n->children.empty());
    // Inside a nested group any row can be deleted; in the root history the Opening state cannot.
    m_actDelete->setEnabled(here && (n->nodeId != 0 || n->kind != UndoRedo::Opening));
    m_actNewDocument->setEnabled(inRoot);
    // A folded run covers several documents, so it cannot name a single source.
    m_actBrushSource->setEnabled(inRoot && n->index != -3);
    m_actCreateSnapshot->setEnabled(inRoot && CanCreateSnapshot(*n));
    menu.exec(QCursor::pos());
}

void HistoryComponent::UpdateButtons()
{
    Form& f = *m_form;
    if (!m_workspace || !m_workspace->GetDocument()) {
        // Covers the end-group button too, although its enabled state is otherwise managed by
        // UpdateEndGroupButton.
        for (int i = 0; i < 6; ++i)
            Button(i)->setEnabled(false);
        f.bnFlipState->setIcon(m_undoIcon);
        return;
    }
    const QString info = InfoText();
    f.lInfo->setText(info);
    f.lInfo->setVisible(!info.isEmpty());
    const UndoRedoTree& undo = m_workspace->UndoTree();
    if (undo.CanFlip()) {
        f.bnFlipState->setEnabled(true);
        f.bnFlipState->setIcon(undo.FlipForward() ? m_undoIcon : m_redoIcon);
        f.bnFlipState->setToolTip(undo.FlipText());
    } else {
        f.bnFlipState->setEnabled(false);
        f.bnFlipState->setIcon(m_undoIcon);
        f.bnFlipState->setToolTip(QString());
    }
    // The four remaining buttons depend on the current row. Without one, or with a row from
    // another history than the shown one, all four are disabled.
    const sNode* n = NodeOf(m_tree->currentItem());
    if (n && n->nodeId == m_view.nodeId && m_view.position >= 0) {
        f.bnCollapse->setEnabled(!n->children.empty());
        // In a nested group, deleting is allowed for any row, while new documents and snapshots
        // are not.
        if (n->nodeId != 0) {
            f.bnNewDocument->setEnabled(false);
            f.bnCreateSnapshot->setEnabled(false);
            f.bnDelete->setEnabled(true);
        } else {
            f.bnNewDocument->setEnabled(true);
            f.bnDelete->setEnabled(n->kind != UndoRedo::Opening);
            f.bnCreateSnapshot->setEnabled(CanCreateSnapshot(*n));
        }
    } else {
        for (QToolButton* b : {f.bnNewDocument, f.bnCreateSnapshot, f.bnDelete, f.bnCollapse})
            b->setEnabled(false);
    }
}

// Needs a workspace with a document; UpdateButtons checks both before calling.
QString HistoryComponent::InfoText() const
{
    const Document::DocumentData* doc = m_workspace->GetDocument().get();
    QString text = m_workspace->FilePath();
    // Gives a line break only once there is text, so a document without a file path does not start
    // with an empty line.
    auto separator = [&text] { return text.isEmpty() ? QString() : QStringLiteral("\n"); };
    // The placeholders are not in argument order: an 800 by 600 RGB document with 16-bit samples
    // gives "800x600, RGB/16". One arg call fills all of them at once, so a percent sign in a
    // value is not taken for a placeholder.
    text += QStringLiteral("%1%4x%5, %2/%3")
                .arg(separator(), colorModelName(doc->GetChannels()), sampleSizeName(doc->GetElementType()),
                     QString::number(doc->GetWidth()), QString::number(doc->GetHeight()));
    // The cast gives null for a missing profile as well as for another profile type, and then no
    // line is added.
    if (const auto* profile = dynamic_cast<const CMM::cProfile*>(doc->GetProfile().get())) {
        const QString description = profile->getDescription();
        if (!description.isEmpty())
            text += separator() + description;
    }
    if (const Document::MetaDataSection* std = doc->GetMetaSection("/STD").get()) {
        const QDateTime created = std->GetValue("CreationDate").toDateTime();
        if (created.isValid())
            text += separator() + QLocale().toString(created, QLocale::ShortFormat);
    }
    return text;
}

void HistoryComponent::UpdateEndGroupButton()
{
    QToolButton* button = m_form->bnEndGroup;
    const UndoRedo* node = m_workspace ? m_workspace->UndoTree().CurrentNode() : nullptr;
    // The holder is the state containing the current nested history. The root history has none,
    // which disables the button and clears its tooltip.
    const UndoRedo::sState* holder = node && node->id != 0 ? m_workspace->UndoTree().FindHolder(node) : nullptr;
    if (!holder) {
        button->setEnabled(false);
        button->setToolTip(QString());
        return;
    }
    // A node of kind 3 keeps the tooltip, but its button stays disabled.
    button->setEnabled(node->kind != 3);
    button->setToolTip(QCoreApplication::translate("UndoRedo", "End %1")
                           .arg(UndoRedoTree::DisplayText(UndoRedoTree::UndoText(holder->name))));
}

// Asks the workspace for the thumbnail and replaces the label's pixmap only when the image's key
// has changed. The key travels as the text "Thumbnail" inside the image.
void HistoryComponent::UpdateThumbnail()
{
    if (!m_workspace || !m_workspace->GetDocument())
        return;
    QLabel* label = m_form->imgThumbnail;
    const int side = label->maximumWidth();
    QImage image;
    m_workspace->RenderThumbnail(0, 0, &image, side);
    const QString key = image.text(QStringLiteral("Thumbnail"));
    // The conversion to screen colours is skipped when the key is unchanged, because that image
    // will not be shown.
    if (!key.isEmpty() && key != m_view.thumbnailKey && !image.isNull())
        toScreenColours(image, this);
    // Without a key, a black image in the document's proportions takes the place of the previous
    // thumbnail. The empty key is then stored, so further results without a key change nothing.
    if (key.isEmpty() && !m_view.thumbnailKey.isEmpty()) {
        const Document::DocumentData* doc = m_workspace->GetDocument().get();
        const QSize size(doc->GetWidth(), doc->GetHeight());
        const QSize fitted = std::max(size.width(), size.height()) == side ? size : Document::FitSize(size, side);
        // Each side is kept at one pixel or more, since a very narrow document could otherwise
        // shrink to an empty image.
        image = QImage(fitted.expandedTo(QSize(1, 1)), QImage::Format_Grayscale8);
        image.fill(0);
    }
    if (key != m_view.thumbnailKey) {
        m_view.thumbnailKey = key;
        label->setPixmap(image.isNull() ? QPixmap() : Document::MakeThumbnailPixmap(image, side));
    }
}

HistoryComponent::sViewState HistoryComponent::TakeViewState() const
{
    sViewState state;
    // The key is carried over because it describes what the label shows, not the workspace;
    // UpdateThumbnail replaces it when it sets a new pixmap.
    state.thumbnailKey = m_view.thumbnailKey;
    if (!m_workspace)
        return state;
    const Document::DocumentData* doc = m_workspace->GetDocument().get();
    state.documentTag = doc ? doc->tag() : 0;
    const UndoRedoTree& undo = m_workspace->UndoTree();
    state.activeRoot = undo.ActiveRoot();
    if (const UndoRedo* node = undo.CurrentNode()) {
        state.nodeId = node->id;
        state.position = node->position;
    }
    return state;
}

// Grades the difference: 2 for another history node, 1 for another document, root or position, -1
// when only the thumbnail is out of date and 0 for no change. Moving from position 3 to 4 in the
// same node gives 1. Callers test for a value above 0 to update the tree.
int HistoryComponent::Compare(const sViewState& now, const sViewState& old)
{
    if (now.nodeId != old.nodeId)
        return 2;
    if (now.documentTag != old.documentTag || now.activeRoot != old.activeRoot || now.position != old.position)
        return 1;
    if (now.thumbnailKey != old.thumbnailKey || now.thumbnailKey == QLatin1String("-"))
        return -1;
    return 0;
}

void HistoryComponent::ResetView()
{
    m_view = sViewState();
    // Clearing the tree can change the current item; the counter stops that from being handled as
    // a click. The items go before the nodes they point to.
    ++m_updating;
    m_tree->clear();
    --m_updating;
    m_root.children.clear();
    m_retired.clear();
}

void HistoryComponent::ConnectToWS(Document::WorkSpace* pWS)
{
    if (pWS == m_workspace)
        return;
    if (m_workspace) {
        // The old workspace's rows and nodes are dropped while m_workspace still points to it,
        // before the new one takes its place.
        ResetView();
        m_form->lInfo->clear();
        m_form->imgThumbnail->setPixmap(QPixmap());
        // Removes every connection from the old workspace to this panel, so its later signals
        // cannot touch the new view.
        disconnect(m_workspace, nullptr, this, nullptr);
    }
    m_workspace = pWS;
    if (!pWS) {
        setEnabled(false);
        UpdateButtons();
        UpdateEndGroupButton();
        return;
    }
    setEnabled(true);
    connect(pWS, &Document::WorkSpace::WorkSpaceBusyChanged, this, &HistoryComponent::OnWorkSpaceBusyChanged);
    connect(pWS, &Document::WorkSpace::WorkSpaceChanges, this, &HistoryComponent::OnWorkSpaceChanges);
    connect(pWS, &Document::WorkSpace::ThumbnailReady, this, &HistoryComponent::OnThumbnailReady);
    // A hidden panel does no tree work; showEvent fills it in when it appears.
    if (!isVisible())
        return;
    const sViewState old = m_view;
    m_view = TakeViewState();
    UpdateTree(old);
    UpdateButtons();
    UpdateEndGroupButton();
    OnWorkSpaceBusyChanged();
}

void HistoryComponent::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_workspace)
        return;
    const sViewState old = m_view;
    // Changes are ignored while the panel is hidden, so the state is taken again here and compared
    // with the last one shown.
    m_view = TakeViewState();
    if (Compare(m_view, old) > 0) {
        UpdateTree(old);
        UpdateButtons();
        UpdateEndGroupButton();
    } else if (m_view.thumbnailKey == QLatin1String("-")) {
        UpdateThumbnail();
    }
    OnWorkSpaceBusyChanged();
}

void HistoryComponent::OnWorkSpaceChanges(int changes)
{
    if (!isVisible() || !m_workspace)
        return;
    // Without either bit of 0xC000 the view state is not compared and the tree's rows stay; at
    // most the brush icons and the buttons are refreshed.
    if (!(changes & 0xC000)) {
        if (changes & 0x4000000)
            UpdateBrushSourceIcons();
        if (changes & 0x40000)
            UpdateButtons();
        return;
    }
    const sViewState old = m_view;
    m_view = TakeViewState();
    if (Compare(m_view, old) > 0 || m_view.thumbnailKey == QLatin1String("-")) {
        // This is the move or rename the panel itself started, for which the rows are kept, so
        // only the thumbnail is refreshed.
        if (m_view.nodeId == m_pendingNodeId && m_view.position == m_pendingPosition)
            UpdateThumbnail();
        else
            UpdateTree(old);
        UpdateButtons();
        UpdateEndGroupButton();
    }
    OnWorkSpaceBusyChanged();
}

void HistoryComponent::OnThumbnailReady(int type, int id)
{
    // Type 0 and id 0 are the values UpdateThumbnail passes to RenderThumbnail; other thumbnails,
    // and signals from another sender, are ignored.
    if (sender() == m_workspace && m_workspace && type == 0 && id == 0)
        UpdateThumbnail();
}

void HistoryComponent::OnWorkSpaceBusyChanged()
{
    if (!m_workspace)
        return;
    const int s = m_workspace->BusyState();
    // Bit 0x2 truly disables the panel. Bit 0x40 together with an open transaction only changes
    // the value handed to setFakeDisabled, leaving the widget enabled.
    setEnabled(!(s & 2));
    Style::setFakeDisabled(this, (s & 0x40) && m_workspace->IsInTransaction() ? 1 : -1, false);
}

// Copies the states of a history into display nodes, going down into nested histories, then folds
// repeated steps of the root list into runs. It replaces the parent's children, so items pointing
// to the old ones need new pointers or have to be gone.
void HistoryComponent::BuildNodes(const UndoRedo& node, sNode& parent) const
{
    parent.children.clear();
    parent.children.reserve(node.states.size());
    for (std::size_t i = 0; i < node.states.size(); ++i) {
        const UndoRedo::sState& s = node.states[i];
        sNode n;
        n.kind = s.kind;
        n.nodeId = node.id;
        n.index = int(i);
        n.document = s.document.get();
        n.name = s.name;
        n.icon = s.icon;
        n.brushSource = s.document && s.document->IsHistoryBrushSource();
        n.nestedId = s.nested ? s.nested->id : 0;
        if (s.nested)
            BuildNodes(*s.nested, n);
        parent.children.push_back(std::move(n));
    }
    // Only the root history is folded, and fewer than three entries cannot form a run.
    if (node.id != 0 || parent.children.size() < 3)
        return;
    // Only plain states without a nested history can join a run; anything else ends it.
    auto foldable = [](const sNode& n) { return n.kind == UndoRedo::Plain && n.nestedId == 0 && n.children.empty(); };
    std::vector<sNode> folded;
    folded.reserve(parent.children.size());
    std::vector<sNode>& all = parent.children;
    for (std::size_t i = 0; i < all.size();) {
        std::size_t end = i + 1;
        // Extends the run while the next states carry the same name. Three "Brush" states followed
        // by "Crop" give one run of three and then "Crop"; two "Brush" states stay separate rows.
        if (foldable(all[i]))
            while (end < all.size() && foldable(all[end]) && all[end].name == all[i].name)
                ++end;
        if (end - i < 3) {
            for (; i < end; ++i)
                folded.push_back(std::move(all[i]));
            continue;
        }
        sNode run;
        run.kind = all[i].kind;
        run.nodeId = all[i].nodeId;
        run.name = all[i].name;
        run.icon = all[i].icon;
        // The run is not a state and has no position; -3 marks it, and callers go through its
        // children, which keep their real indexes.
        run.index = -3;
        run.children.reserve(end - i);
        for (; i < end; ++i) {
            // The run carries the brush mark if one of its states does, so the mark shows while
            // the run is closed.
            run.brushSource = run.brushSource || all[i].brushSource;
            run.children.push_back(std::move(all[i]));
        }
        folded.push_back(std::move(run));
    }
    all = std::move(folded);
}

QTreeWidgetItem* HistoryComponent::CreateItem(sNode& node, QTreeWidgetItem* parent, int index)
{
    node.matched = true;
    // The item is filled in before it joins a tree, so setting its data sends no signals to the
    // view.
    auto* item = new QTreeWidgetItem;
    item->setIcon(0, stateIcon(node.icon));
    item->setText(0, caption(node));
    // Stores the node's address, so the list holding the node has to be complete and must not be
    // resized while the item exists.
    item->setData(0, NodeRole, quint64(quintptr(&node)));
    item->setData(0, BrushIconRole, node.brushSource ? m_brushIcon : QIcon());
    if (node.nestedId != 0 || !node.children.empty())
        item->setData(0, ChildCountRole, int(node.children.size()));
    item->setData(0, PlainRole, node.kind == UndoRedo::Plain ? 1 : 0);
    if (node.kind == UndoRedo::Checkpoint)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Children are attached first, and the parent then enters the tree with its whole subtree in
    // one step.
    for (sNode& child : node.children)
        CreateItem(child, item, -1);
    // A negative index appends; otherwise the item goes in at that row.
    if (index < 0)
        parent->addChild(item);
    else
        parent->insertChild(index, item);
    return item;
}

// Keeps the items of states that are still there (matched by identity, in
// order) and adds or removes only the others. Matching goes through a hash
// of the new nodes so that long lists stay linear.
void HistoryComponent::SyncItems(std::vector<sNode>& nodes, QTreeWidgetItem* parent)
{
    // Usually the old items meet their nodes in order: the next node is
    // tried first; the hash of all nodes is built only when that fails.
    std::unordered_multimap<const sNode*, std::size_t, StateKeyHash, StateKeyEqual> byState;
    bool hashed = false;
    std::size_t next = 0;
    // For each new node these hold the kept item and its row; null means that the second pass has
    // to create one.
    std::vector<QTreeWidgetItem*> itemOf(nodes.size(), nullptr);
    std::vector<int> rowOf(nodes.size(), -1);
    // The row advances only when an item is kept. After a removal the following item has moved up
    // into the same row.
    for (int row = 0; row < parent->childCount();) {
        QTreeWidgetItem* c = parent->child(row);
        const sNode* old = NodeOf(c);
        std::size_t match = nodes.size();
        // A state with an index is unique in its list; folded runs may repeat.
        if (old && old->index >= 0 && next < nodes.size() && !nodes[next].matched && sameState(*old, nodes[next])) {
            match = next;
        } else if (old) {
            if (!hashed) {
                byState.reserve(nodes.size());
                for (std::size_t i = 0; i < nodes.size(); ++i)
                    byState.emplace(&nodes[i], i);
                hashed = true;
            }
            // The first unmatched node of the same state, in list order.
            auto [lo, hi] = byState.equal_range(old);
            for (auto it = lo; it != hi; ++it)
                if (!nodes[it->second].matched && it->second < match)
                    match = it->second;
        }
        // No new node fits, so the item goes with its whole subtree. If states 0 to 4 become 0 to
        // 2 plus a different 3, items 0 to 2 are kept, 3 and 4 are removed here, and the new 3 is
        // created below.
        if (match == nodes.size()) {
            delete parent->takeChild(row);
            continue;
        }
        sNode& n = nodes[match];
        n.matched = true;
        itemOf[match] = c;
        rowOf[match] = row++;
        next = match + 1;
        // Points the kept item at its new node before the caller frees the old ones.
        setQuietly(c, NodeRole, quint64(quintptr(&n)));
        setChildCount(c, n);
        setRoleIfChanged(c, PlainRole, n.kind == UndoRedo::Plain ? 1 : 0);
        setIconRole(c, n.brushSource ? m_brushIcon : QIcon());
        setEditable(c, n.kind == UndoRedo::Checkpoint);
        // The children follow the same rules, so unchanged rows inside a group or run are kept as
        // well.
        SyncItems(n.children, c);
    }
    // New states go right after the item of the node before them. Kept items
    // are in list order, so their rows only shift by what was inserted.
    int position = 0, inserted = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (itemOf[i]) {
            // An item kept in row 2 is expected in row 3 after one insertion. If another item is
            // found there, the real row is looked up instead.
            int row = rowOf[i] + inserted;
            if (parent->child(row) != itemOf[i])
                row = parent->indexOfChild(itemOf[i]);
            position = row + 1;
            continue;
        }
        CreateItem(nodes[i], parent, position);
        ++position;
        ++inserted;
    }
}

// Numbers the items in tree order from 1 and gives each the last row number within its subtree.
// For A with children B and C, followed by D, A gets row 1 and last row 3, and D gets 4 for both.
void HistoryComponent::NumberRows()
{
    int row = 0;
    struct Frame {
        QTreeWidgetItem* item;
        int next;
    };
    std::vector<Frame> stack;
    QTreeWidgetItem* root = m_tree->invisibleRootItem();
    stack.push_back({root, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.item->childCount()) {
            QTreeWidgetItem* child = top.item->child(top.next++);
            setRoleIfChanged(child, RowRole, ++row);
            // The push may move the stack's storage and invalidate top, so the loop starts over
            // without using it again.
            stack.push_back({child, 0});
            continue;
        }
        // All children have been numbered by now, so the counter holds the last row of this
        // subtree. The invisible root gets no number.
        if (top.item != root)
            setRoleIfChanged(top.item, LastRowRole, row);
        stack.pop_back();
    }
}

QTreeWidgetItem* HistoryComponent::FindCurrentItem() const
{
    QTreeWidgetItem* found = nullptr;
    walkItems(*m_tree, [&](QTreeWidgetItem* item) {
        const sNode* n = NodeOf(item);
        // A folded run has index -3 and does not match a real position, so the walk goes inside
        // and finds the state itself.
        if (n && n->nodeId == m_view.nodeId && n->index == m_view.position) {
            found = item;
            return Walk::Stop;
        }
        return Walk::Descend;
    });
    return found;
}

void HistoryComponent::ShowActiveRow(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // A group counts up to its last nested row: with row 4 and last row 7 the result is 7. The
    // roles come from NumberRows, which has to run first after the rows change.
    m_tree->SetLastActiveRow(std::max(item->data(0, RowRole).toInt(), item->data(0, LastRowRole).toInt()));
    m_tree->viewport()->update();
}

// Brings the rows in line with m_view, which the caller has already replaced; old is the state
// before. Rows are built from scratch when there is nothing to match against and otherwise kept
// where possible, then numbered, and finally the current state's row is selected.
void HistoryComponent::UpdateTree(const sViewState& old)
{
    ++m_updating;
    const int c = Compare(m_view, old);
    // Another history is shown: with the tree emptied, the test below takes the path that builds
    // everything again.
    if (c == 2) {
        m_tree->clear();
        UpdateThumbnail();
    }
    if (c < 0) {
        UpdateThumbnail();
        --m_updating;
        return;
    }
    const UndoRedo* shown = m_workspace ? m_workspace->UndoTree().FindNode(m_view.nodeId) : nullptr;
    bool synced = false;
    if (m_root.children.empty() || m_tree->topLevelItemCount() == 0) {
        m_tree->clear();
        m_retired.clear();
        if (shown)
            BuildNodes(*shown, m_root);
        else
            m_root.children.clear();
        // Items are made only after the node list is complete, so the addresses they store stay
        // valid.
        for (sNode& n : m_root.children)
            CreateItem(n, m_tree->invisibleRootItem(), -1);
    } else {
        // Moving the vector keeps its elements at their addresses, so the items' pointers stay
        // good until SyncItems has replaced them.
        std::vector<sNode> setAside = std::move(m_root.children);
        m_root.children.clear();
        if (shown)
            BuildNodes(*shown, m_root);
        if (m_root.children.empty()) {
            m_tree->clear();
            m_retired.clear();
            --m_updating;
            return;
        }
        SyncItems(m_root.children, m_tree->invisibleRootItem());
        // The surviving items now point to the new nodes, so the retired ones can be freed.
        m_retired.clear();
        // SyncItems writes roles without model signals, so one repaint of the whole viewport shows
        // them.
        m_tree->viewport()->update();
        synced = true;
    }
    --m_updating;
    NumberRows();
    QTreeWidgetItem* current = FindCurrentItem();
    if (!current) {
        ++m_updating;
        // Guarded by the counter, since clearing the selection would otherwise reach the handler
        // for row changes.
        m_tree->setCurrentItem(nullptr);
        --m_updating;
        return;
    }
    // Kept items may still be open from earlier, so every top-level branch except the current one
    // is closed. Newly built items start closed.
    if (synced) {
        QTreeWidgetItem* top = current;
        while (top->parent())
            top = top->parent();
        for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = m_tree->topLevelItem(i);
            if (item != top && item->isExpanded())
                item->setExpanded(false);
        }
    }
    ++m_updating;
    // Without the counter this selection would be handled as a click and ask the workspace for
    // another move.
    m_tree->setCurrentItem(current);
    --m_updating;
    // Scrolling to an item inside a closed branch also opens its parents.
    m_tree->scrollToItem(current);
    ShowActiveRow(current);
}

void HistoryComponent::UpdateBrushSourceIcons()
{
    if (!m_workspace)
        return;
    // Compared as an address only. When no source is set it is null, and no state is marked.
    const void* source = m_workspace->UndoTree().HistoryBrushSource().document.get();
    auto mark = [this](QTreeWidgetItem* item, sNode& n, bool is) {
        if (n.brushSource == is)
            return;
        n.brushSource = is;
        // Written with a normal model signal, so just the affected row is repainted, and only when
        // its mark has changed.
        item->setData(0, BrushIconRole, is ? m_brushIcon : QIcon());
    };
    walkItems(*m_tree, [&](QTreeWidgetItem* item) {
        sNode* n = NodeOf(item);
        if (!n)
            return Walk::Skip;
        if (n->index != -3) {
            mark(item, *n, source && n->document == source);
            return Walk::Descend;
        }
        // A run shows the icon when one of its states is the source.
        bool inside = false;
        for (int i = 0; i < item->childCount(); ++i)
            if (sNode* child = NodeOf(item->child(i))) {
                mark(item->child(i), *child, source && child->document == source);
                inside = inside || child->brushSource;
            }
        mark(item, *n, inside);
        // The run's children were handled in the loop above, so the walk does not enter them
        // again.
        return Walk::Skip;
    });
}

} // namespace Orvik::GUI

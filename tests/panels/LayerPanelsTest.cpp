// The smart-object panel (link state, warning, command buttons and which of
// them hide the host first) and the text-on-path panel (rollback when
// untouched, repaint area, one undo state), opened through their layers.
#include "document/scenegraph/GraphHarness.h"
#include "PanelSceneSupport.h"

#include "document/ActiveLayers.h"
#include "document/LayerKinds.h"
#include "document/UndoTree.h"
#include "document/UserCommands.h"
#include "document/WorkSpace.h"
#include "document/layers/TextOnPathLayer.h"
#include "gui/PopupDialog.h"
#include "panels/PanelHost.h"
#include "panels/effects/ShapesPanels.h"
#include "panels/layers/SmartObjectLayerUI.h"
#include "panels/layers/TextOnPathLayerUI.h"
#include "storage/VPath.h"

#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::Document;

namespace {

// Given to the layer in the scene and also put in the active layers where a test needs the object
// selected, so the two must agree.
constexpr std::uint32_t kObjectId = 3;

std::uint32_t g_panelFlags = 0;
std::uint32_t panelFlagsQuery(const WorkSpace*, const ActiveLayers&)
{
    return g_panelFlags;
}

// A workspace whose document holds one smart object, linked to path (with
// the size and time it had) or embedding bytes.
struct SmartObjectScene {
    WorkSpace ws{3, false};
    // Not an owner: the document's pointer keeps the layer alive, so this is valid as long as that
    // document still holds the layer.
    SmartObjectLayer* object = nullptr;

    SmartObjectScene(const QString& path, qint64 size, const QDateTime& modified, const QByteArray& embedded)
    {
        auto* layer = new SmartObjectLayer;
        layer->SetId(kObjectId);
        layer->linkedFile.path = path;
        layer->linkedFile.size = size;
        layer->linkedFile.modified = modified;
        // Empty bytes make the object a linked one. Non-empty bytes make it embedded, even when a
        // path is given too; the path then names the source it came from.
        layer->embeddedData = embedded;
        object = layer;
        ws.SetDocument(TestSupport::documentOf(ISize{32, 32}, {Layer::ptr_t(layer)}));
    }
};

// The panel inside a shown stand-in host widget.
struct SmartObjectShown {
    // Becomes the panel's parent, so Qt deletes the panel together with this widget and the struct
    // needs no cleanup of its own.
    QWidget host;
    SmartObjectLayerUI* panel = nullptr;
    std::vector<QString> commands;

    explicit SmartObjectShown(SmartObjectScene& s)
    {
        // The cast gives null when the layer creates some other panel. The constructor then stops
        // early, which is why each test asserts on panel before using it.
        panel = qobject_cast<SmartObjectLayerUI*>(s.object->CreateUI());
        if (!panel)
            return;
        panel->setParent(&host);
        // Connected before start, so a command sent while the panel starts would be recorded too.
        // Each name is stored as a QString of its own, not as the pointer received.
        QObject::connect(panel, &SmartObjectLayerUI::PlaySimpleCommand,
                         [this](const char* c) { commands.push_back(QLatin1String(c)); });
        panel->start(&s.ws);
        host.show();
        QCoreApplication::processEvents();
    }
    // Asks whether the widget would show if the host did, so the answer depends on the panel's own
    // hiding and not on the host's state. A null widget counts as not shown.
    bool shown(QWidget* w) const { return w && w->isVisibleTo(&host); }
};

class SmartObjectPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The query is static and shared by all panels, so it is installed before any panel exists
        // and taken out again in TearDown, or it would leak into later tests.
        SmartObjectLayerUI::setFlagsQuery(&panelFlagsQuery);
        g_panelFlags = 0;
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("linked.png"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Ten bytes, so the file's size is 10. The tests make the source look changed by recording
        // another size in the layer.
        f.write("0123456789");
    }
    void TearDown() override { SmartObjectLayerUI::setFlagsQuery(nullptr); }
    QTemporaryDir dir;
    QString file;
};

TEST_F(SmartObjectPanelTest, TheLinkStateDecidesWarningAndUpdateButton)
{
    const QFileInfo info(file);
    // The recorded size is 10 for an unchanged source and 15 for a changed one. A missing file
    // gives the warning and no update button; an embedded object without a path has no source to
    // compare, so it offers no update either.
    struct Row {
        const char* name;
        QString path;
        qint64 size;
        bool embedded;
        bool removeFile;
        bool warning, update, update2;
    } rows[] = {
        {"linked, file gone", file, info.size(), false, true, true, false, false},
        {"linked, size changed", file, info.size() + 5, false, false, false, true, false},
        {"linked, unchanged", file, info.size(), false, false, false, false, false},
        {"embedded without a path", QString(), 0, true, false, false, false, false},
        {"embedded, source changed", file, info.size() + 5, true, false, false, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Moved aside and not deleted, so that the same file, with its size and time, can be put
        // back for the rows that follow.
        if (row.removeFile)
            QFile::rename(file, file + QStringLiteral(".gone"));
        // The recorded time is the file's own, which leaves the size as the one thing that differs
        // in the "changed" rows.
        SmartObjectScene s(row.path, row.size, info.lastModified(), row.embedded ? QByteArray("PNG") : QByteArray());
        SmartObjectShown shown(s);
        ASSERT_TRUE(shown.panel);
        const SmartObjectLayerUI::Form& f = shown.panel->form();
        // Exactly one of the two groups is visible, chosen by whether the layer has embedded
        // bytes.
        EXPECT_EQ(shown.shown(f.gbLinked), !row.embedded);
        EXPECT_EQ(shown.shown(f.gbEmbed), row.embedded);
        EXPECT_EQ(shown.shown(f.sWarning), row.warning);
        EXPECT_EQ(shown.shown(f.bnRefresh), row.update);
        EXPECT_EQ(shown.shown(f.bnRefresh2), row.update2);
        if (!row.embedded)
            EXPECT_EQ(f.sLinkedRef->text(), row.path);
        // Checked in each row, because the label carries its text even while it is hidden.
        EXPECT_EQ(f.sWarning->text(), QString::fromUtf8("\u26A0 File Not Exist"));
        if (row.removeFile)
            QFile::rename(file + QStringLiteral(".gone"), file);
    }
}

TEST_F(SmartObjectPanelTest, ButtonsFollowTheFlagsAndOnlyTheFileCommandsKeepTheHost)
{
    const QFileInfo info(file);
    // A bit of 0 marks the update buttons, which no flag controls; they depend on the state of the
    // source file. hidesHost is false for the two commands that must leave the host open.
    struct Row {
        bool embedded;
        const char* button;
        std::uint32_t bit;
        const char* command;
        bool hidesHost;
    } rows[] = {
        {false, "bnRelink", 0x10, "SO_RelinkToFile", false},
        {false, "bnRefresh", 0, "SO_UpdateModifiedContent", true},
        {false, "bnEditContents1", 0x8, "SO_EditContents", true},
        {false, "bnLinkedToEmbed", 0x40, "SO_LinkedToEmbed", true},
        {false, "bnConvertToLayers1", 0x200, "SO_ConvertToLayers", true},
        {true, "bnRefresh2", 0, "SO_UpdateModifiedContent", true},
        {true, "bnEditContents2", 0x8, "SO_EditContents", true},
        {true, "bnEmbedToLinked", 0x80, "SO_EmbedToLinked", false},
        {true, "bnConvertToLayers2", 0x200, "SO_ConvertToLayers", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // Every other command bit set: each button answers to its own bit only.
        for (const bool on : {false, true}) {
            // The & binds tighter than the ?:, so the mask applies to the off case alone: for bit
            // 0x10 the flags are 0x2DA when on and 0x2CA when off. They are set before the panel
            // is built, so whenever it asks it gets these.
            g_panelFlags = on ? 0x2DA : 0x2DA & ~row.bit;
            // The size is one more than on disk, so the source counts as changed and the update
            // buttons are on offer.
            SmartObjectScene s(file, info.size() + 1, info.lastModified(), row.embedded ? QByteArray("PNG") : QByteArray());
            SmartObjectShown shown(s);
            ASSERT_TRUE(shown.panel);
            // Looked up by object name, so the names in the table must match those the panel gives
            // its buttons.
            auto* button = shown.panel->findChild<QToolButton*>(QLatin1String(row.button));
            ASSERT_NE(button, nullptr);
            if (row.bit)
                EXPECT_EQ(button->isEnabled(), on);
            // A disabled button ignores click(), so the off pass ends after the check of its
            // state.
            if (!on)
                continue;
            button->click();
            // The command goes at once; the host only when the loop runs again.
            ASSERT_EQ(shown.commands.size(), 1u);
            EXPECT_EQ(shown.commands[0], QLatin1String(row.command));
            EXPECT_TRUE(shown.host.isVisible());
            // Runs the hiding that was queued by the click. Without it a host that is due to hide
            // would still be visible at the next check.
            QCoreApplication::processEvents();
            EXPECT_EQ(shown.host.isVisible(), !row.hidesHost);
        }
    }
}

// With the workspace's own flags for the one selected object: a linked one
// can be embedded, an embedded one converted to linked.
TEST_F(SmartObjectPanelTest, TheWorkspaceFlagsEnableEmbedAndConvertToLinked)
{
    SmartObjectLayerUI::setFlagsQuery(&UserCommands::SO_Flags);
    const QFileInfo info(file);
    for (const bool embedded : {false, true}) {
        SCOPED_TRACE(embedded ? "embedded" : "linked");
        SmartObjectScene s(embedded ? QString() : file, info.size(), info.lastModified(),
                           embedded ? QByteArray("PNG") : QByteArray());
        // The real query looks at the active layers, so the object has to be selected before the
        // panel is built.
        s.ws.ActiveLayersForEdit().ids = {kObjectId};
        SmartObjectShown shown(s);
        ASSERT_TRUE(shown.panel);
        const SmartObjectLayerUI::Form& f = shown.panel->form();
        EXPECT_TRUE((embedded ? f.bnEmbedToLinked : f.bnLinkedToEmbed)->isEnabled());
        EXPECT_TRUE((embedded ? f.bnEditContents2 : f.bnEditContents1)->isEnabled());
        EXPECT_TRUE((embedded ? f.bnConvertToLayers2 : f.bnConvertToLayers1)->isEnabled());
        if (!embedded)
            EXPECT_TRUE(f.bnRelink->isEnabled());
    }
}

TEST_F(SmartObjectPanelTest, WithoutFlagsEveryCommandIsOffAndNothingIsEdited)
{
    // With no query at all the panel must act as if no flag were set, and not call through the
    // null pointer.
    SmartObjectLayerUI::setFlagsQuery(nullptr);
    SmartObjectScene s(QString(), 0, QDateTime(), QByteArray("PNG"));
    const int before = int(s.ws.UndoTree().ActiveRoot()->states.size());
    SmartObjectShown shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_FALSE(shown.panel->form().bnEditContents2->isEnabled());
    EXPECT_FALSE(shown.panel->form().bnConvertToLayers2->isEnabled());
    // This panel opens no transaction, unlike the text-on-path panel below, so accepting it has
    // nothing to commit and the number of states stays the same.
    EXPECT_FALSE(s.ws.IsInTransaction());
    shown.panel->accept(true);
    EXPECT_EQ(int(s.ws.UndoTree().ActiveRoot()->states.size()), before);
}

// ---- text on a path

constexpr std::uint32_t kTextId = 2;

// Builds a path of one straight segment. The order matters: the data holder is made before the
// paths go into it, and Normalize and UpdateData run last, when the points are in place.
DocPath::ptr_t onPathLine(DPoint a, DPoint b)
{
    auto paths = SharedPtr<DataStorage::VPaths>::make();
    auto p = DataStorage::VPaths::PathPtr::make();
    p.data()->moveTo(a);
    p.data()->lineTo(b);
    paths.data()->paths().push_back(p);
    DocPath::ptr_t path(new DocPath);
    path.detach()->data = DocPath::DataPtr::make();
    path.detach()->data.data()->paths = paths;
    path.detach()->data.data()->Normalize(XFormUtils::sXForm());
    path.detach()->UpdateData();
    return path;
}

struct TextOnPathScene {
    WorkSpace ws{3, false};

    TextOnPathScene()
    {
        TextOnPathLayer::ptr_t layer = TextOnPathLayer::ptr_t::make();
        layer.data()->SetId(kTextId);
        layer.data()->SetBlendChannels(DataStorage::ChannelSet(TestSupport::kRgba));
        layer.data()->SetCombiner(LayerCombiner::ptr_t(new LayerCombiner));
        // The text, its style and the path are filled in first, then Rebuild, then CalcBounds, so
        // that each step works on finished input. The tests rely on bounds that are not empty.
        TextOnPathLayer::sDataHolder* d = layer.data()->textData.detach();
        d->text = QStringLiteral("Hello");
        d->fontFamily = QStringLiteral("DejaVu Sans");
        d->fontSize = 20;
        d->fill.color = DataStorage::ColorExchange(QColor(10, 20, 200));
        d->stroke.mode = 1;
        d->stroke.width = 2;
        d->stroke.color = DataStorage::ColorExchange(QColor(0, 0, 0));
        d->plane = PlanePtr::make(DataStorage::ChannelSet(0x201C), DataStorage::kTypeUInt8, ISize{});
        // A level line at y = 60, kept 10 pixels from the left and right edges of the 200 x 100
        // document.
        layer.data()->path = onPathLine({10, 60}, {190, 60});
        layer.data()->Rebuild(ISize{200, 100}, nullptr, nullptr);
        layer.data()->CalcBounds(nullptr);
        ws.SetDocument(TestSupport::documentOf(ISize{200, 100}, {Layer::ptr_t(layer.data())}));
    }
    // Looks the layer up anew on each call, because an edit can put another layer object into the
    // document. A pointer kept from before an edit may no longer be the document's layer.
    TextOnPathLayer* layer() const
    {
        return qobject_cast<TextOnPathLayer*>(ws.GetDocument()->FindLayer(kTextId).data());
    }
    int states() const { return int(ws.UndoTree().ActiveRoot()->states.size()); }
};

struct TextOnPathShown {
    PanelHost* host = nullptr;
    TextOnPathLayerUI* panel = nullptr;

    explicit TextOnPathShown(TextOnPathScene& s)
    {
        // Goes through the real host, not a bare widget, because these tests need its OK button
        // and the transaction it ends.
        host = PanelHost::forLayer(s.layer(), &s.ws);
        panel = host ? qobject_cast<TextOnPathLayerUI*>(host->panel()) : nullptr;
        if (!panel)
            return;
        host->show(QPoint(10, 10));
        QCoreApplication::processEvents();
    }
};

TEST(TextOnPathPanel, AnUntouchedOkRollsBack)
{
    TextOnPathScene s;
    const int before = s.states();
    const TextOnPathLayer* layer = s.layer();
    TextOnPathShown shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_TRUE(s.ws.IsInTransaction());
    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    EXPECT_EQ(s.states(), before);
    // Compares addresses: after the rollback the document must hold the very same layer object,
    // not an equal copy.
    EXPECT_EQ(s.layer(), layer);
}

TEST(TextOnPathPanel, AStrokeColourRepaintsOldBoundsAndTheNewTextAreaAndOkKeepsOneState)
{
    TextOnPathScene s;
    const int before = s.states();
    // Bounds and offset are read before the panel opens, since the later checks need the old
    // values to compare with.
    const IRect oldBounds = s.layer()->GetBounds();
    const DPoint offset = s.layer()->GetOffset();
    ASSERT_FALSE(oldBounds.isEmpty());
    TextOnPathShown shown(s);
    ASSERT_TRUE(shown.panel);
    EXPECT_EQ(shown.panel->tabs()->tabText(1), "Stroke");
    // Setting the text from code stands in for typing, and the panel takes it as an edit of the
    // stroke colour.
    shown.panel->strokePage()->colourForm().solidEditHex->setText(QStringLiteral("00FF00"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown.panel->editedLayer());
    EXPECT_EQ(shown.panel->editedLayer()->textData->stroke.color.toQColor(), QColor(0, 255, 0));
    // In place: the layer keeps its offset, the area covers the old bounds
    // (moved by the floored offset) and the newly rendered text.
    EXPECT_EQ(shown.panel->editedLayer()->GetOffset().x, offset.x);
    EXPECT_EQ(shown.panel->editedLayer()->GetOffset().y, offset.y);
    const IRect dirty = shown.panel->lastDirty().boundingRect();
    // The bounds are relative to the layer's offset and the repaint area is in document
    // coordinates. floor, not a plain cast, keeps a negative offset right: -0.5 becomes -1, where
    // a cast would give 0.
    const IPoint origin{int(std::floor(offset.x)), int(std::floor(offset.y))};
    // Inequalities, because the area may be larger than the old bounds to take in the new text,
    // but must not be smaller on any side.
    EXPECT_LE(dirty.left, oldBounds.left + origin.x);
    EXPECT_LE(dirty.top, oldBounds.top + origin.y);
    EXPECT_GE(dirty.right, oldBounds.right + origin.x);
    EXPECT_GE(dirty.bottom, oldBounds.bottom + origin.y);
    shown.host->okButton()->click();
    EXPECT_FALSE(s.ws.IsInTransaction());
    ASSERT_EQ(s.states(), before + 1);
    EXPECT_EQ(s.ws.UndoTree().CurrentState().name, "Shapes Layer Property");
    EXPECT_EQ(s.layer()->textData->stroke.color.toQColor(), QColor(0, 255, 0));
    s.ws.Undo();
    EXPECT_EQ(s.layer()->textData->stroke.color.toQColor(), QColor(0, 0, 0));
}

// The strongest pure red and pure green in a plane: 255 where a pixel of
// that colour is fully covered.
std::pair<int, int> strongestRedAndGreen(const DataStorage::PixelPlane& p)
{
    // Starting at 0 drops negative results: the fill (10, 20, 200) gives -210 for red and -190 for
    // green, and white gives -255 for both, so neither hides the stroke's colour.
    int red = 0, green = 0;
    for (int y = 0; y < p.size().height; ++y)
        for (int x = 0; x < p.size().width; ++x) {
            const TestSupport::Pixel px = TestSupport::pixelAt(p, x, y);
            red = std::max(red, px.r - px.g - px.b);
            green = std::max(green, px.g - px.r - px.b);
        }
    return {red, green};
}

// The text-on-path scene shown in an image window, so a render reads it.
struct RenderedTextOnPathScene : TextOnPathScene {
    // Declared before link, which is built from its window, so the link is also destroyed before
    // the window.
    Orvik::Test::ImageWindowFixture f{0, 0, 400, 300};
    DataView::ImageWindowLink link{f.window.get()};

    RenderedTextOnPathScene()
    {
        ws.ConnectImageWindow(&link);
        PanelScene::settleGraph(*ws.SceneGraph());
    }
    // The workspace is in the base class and outlives the link, so it has to let go of the link
    // here, before the members are destroyed. Deletions still waiting are carried out first, while
    // the link is connected.
    ~RenderedTextOnPathScene()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ws.ConnectImageWindow(nullptr);
    }
    std::pair<int, int> compositeRedAndGreen()
    {
        // Lets the scene graph finish before the composite is read, or the result could still be
        // that of the previous change.
        PanelScene::settleGraph(*ws.SceneGraph());
        return strongestRedAndGreen(*ws.GetCompositePlane(2));
    }
};

// The layer taken after one change (as a snapshot of the document holds it)
// stays as it was: the next change goes into a copy of its own, so the held
// layer, its text and the plane rendered for it are untouched while the
// composite follows every change.
TEST(TextOnPathPanel, ChangesLeaveTheLayerARenderHoldsAlone)
{
    using RedGreen = std::pair<int, int>;
    RenderedTextOnPathScene s;
    TextOnPathShown shown(s);
    ASSERT_TRUE(shown.panel);
    QLineEdit* hex = shown.panel->strokePage()->colourForm().solidEditHex;
    hex->setText(QStringLiteral("00FF00"));
    QCoreApplication::processEvents();
    EXPECT_EQ(s.compositeRedAndGreen(), RedGreen(0, 255));
    // Holding a shared pointer keeps this layer alive after the document moves on, so heldText,
    // which points into it, stays valid for the checks below.
    const Layer::ptr_t held = s.ws.GetDocument()->FindLayer(kTextId);
    const TextOnPathLayer::sDataHolder* heldText = qobject_cast<const TextOnPathLayer*>(held.get())->textData.get();
    ASSERT_TRUE(heldText && heldText->plane);
    ASSERT_EQ(strongestRedAndGreen(*heldText->plane), RedGreen(0, 255));

    hex->setText(QStringLiteral("FF0000"));
    QCoreApplication::processEvents();
    // Green has to be gone as well as red present: (255, 0) shows that the composite reads the new
    // layer while the held one still has its green plane.
    EXPECT_EQ(s.compositeRedAndGreen(), RedGreen(255, 0));
    EXPECT_EQ(heldText->stroke.color.toQColor(), QColor(0, 255, 0));
    EXPECT_EQ(strongestRedAndGreen(*heldText->plane), RedGreen(0, 255));
    EXPECT_EQ(s.layer()->textData->stroke.color.toQColor(), QColor(255, 0, 0));
    shown.host->okButton()->click();
    // OK keeps the latest of the two changes.
    EXPECT_EQ(s.layer()->textData->stroke.color.toQColor(), QColor(255, 0, 0));
}

} // namespace

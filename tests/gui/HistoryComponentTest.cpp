// The History panel through its real widgets: folded runs of like strokes,
// clicks, delete and collapse, the commands sent while recording, the info
// line and the thumbnail; and the list's delegate and deferred clicks.
#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "color/Profile.h"
#include "color/ProfileManager.h"
#include "document/DocumentData.h"
#include "document/MetaData.h"
#include "document/RasterLayer.h"
#include "document/UndoTree.h"
#include "document/SceneGraph.h"
#include "document/WorkSpace.h"
#include "document/scenegraph/ThumbnailThread.h"
#include "gui/history/HistoryComponent.h"
#include "gui/history/HistoryDelegate.h"
#include "gui/history/HistoryTree.h"
#include "gui/style/StyleServices.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QPainter>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orvik;
using Orvik::GUI::HistoryComponent;
using Orvik::GUI::HistoryTree;

namespace {

// One WriteCommand signal, copied while it is handled, so that a test can read the values after
// the sender's settings object is gone.
struct SentCommand {
    QString command;
    QVariantMap params;
};

// A real workspace holding a 640 by 480 document with one layer, and a shown panel connected to
// it. ws is declared before panel, so the panel is destroyed first. The tests press the panel's
// buttons by number: Button(2) makes a checkpoint, Button(4) deletes, Button(5) collapses, and
// Button(1) is New Document.
class HistoryPanelTest : public ::testing::Test {
protected:
    HistoryPanelTest() : ws(3, false)
    {
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(640, 480);
        auto* layer = new Document::RasterLayer;
        // edit() finds the layer by this id.
        layer->SetId(1);
        layer->SetName(QStringLiteral("Layer 1"));
        Document::Layer::ptr_t slot(layer);
        doc.data()->AddLayer(slot, 0, 0, 1);
        ws.SetDocument(doc);
        panel.resize(250, 400);
        panel.show();
        panel.ConnectToWS(&ws);
        // Every command the panel sends lands in commands, in order. A command without settings is
        // kept with an empty map.
        QObject::connect(&panel, &HistoryComponent::WriteCommand,
                         [this](const char* command, Document::WorkSpace*, SettingsGroupRO* params) {
                             SentCommand sent{QLatin1String(command), {}};
                             if (params)
                                 for (const QString& key : params->allKeys())
                                     sent.params.insert(key, params->value(key));
                             commands.push_back(sent);
                         });
    }

    // One committed edit named name (a layer renamed, so a new document version).
    void edit(const QString& name)
    {
        // The change has to lie between BeginTransaction and Commit. The running number makes each
        // layer name new, so two edits called "Brush" still change the document, as "Brush1" and
        // "Brush2", while the state's own name stays "Brush".
        ws.BeginTransaction(name, QStringLiteral("tools/brush"), Document::WorkSpace::BusyEdit);
        ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(name + QString::number(++edits));
        ws.Commit();
    }
    const Document::UndoRedo& root() const { return *ws.UndoTree().ActiveRoot(); }
    HistoryTree& tree() const { return *panel.tree(); }
    QTreeWidgetItem* top(int i) const { return tree().topLevelItem(i); }
    // The row is scrolled into view first, as a click at the place of a row outside the viewport
    // would miss it. The tree reports a press only later, so the events are run before returning,
    // and callers can check the new position at once.
    void click(QTreeWidgetItem* item)
    {
        tree().scrollToItem(item);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {}, tree().visualItemRect(item).center());
        QCoreApplication::processEvents(); // the deferred click
    }
    // Only the top-level rows are read; the states inside a folded run do not appear. The first
    // caption is the opening state's.
    QStringList topCaptions() const
    {
        QStringList list;
        for (int i = 0; i < tree().topLevelItemCount(); ++i)
            list << top(i)->text(0);
        return list;
    }
    // The state that is current at this call becomes the base that later "Position" values are
    // counted from.
    void record() { QMetaObject::invokeMethod(&panel, "OnRecording", Q_ARG(bool, true)); }

    Document::WorkSpace ws;
    HistoryComponent panel;
    std::vector<SentCommand> commands;
    int edits = 0;
};

// In the third case the first three "Brush" rows fold with a count of 3, "Erase" breaks the run,
// and the "Brush" after it stands alone. Two in a row stay two rows.
TEST_F(HistoryPanelTest, RunsOfThreeOrMoreLikeStrokesFoldIntoOneRowWithTheirCount)
{
    struct Row {
        std::vector<const char*> names;
        QStringList shown;           // top-level captions after the opening state
        std::vector<int> childCounts; // role 259 per shown row, -1 none
    } rows[] = {
        {{"Brush", "Brush", "Brush", "Brush", "Brush"}, {"Brush"}, {5}},
        {{"Brush", "Brush"}, {"Brush", "Brush"}, {-1, -1}},
        {{"Brush", "Brush", "Brush", "Erase", "Brush"}, {"Brush", "Erase", "Brush"}, {3, -1, -1}},
    };
    for (const Row& row : rows) {
        // Setting the document again starts a new history, so the cases do not add up. The next
        // check expects the opening state and the edits, nothing more.
        ws.SetDocument(ws.GetDocument());
        for (const char* name : row.names)
            edit(QLatin1String(name));
        ASSERT_EQ(int(root().states.size()), int(row.names.size()) + 1);
        QStringList captions = topCaptions();
        ASSERT_FALSE(captions.isEmpty());
        captions.removeFirst();
        EXPECT_EQ(captions, row.shown);
        for (int i = 0; i < int(row.childCounts.size()); ++i) {
            // A row that is no run has no value under this role at all, which is read as -1 here.
            // The index is one up to pass over the opening state.
            const QVariant count = top(i + 1)->data(0, GUI::ChildCountRole);
            EXPECT_EQ(count.isValid() ? count.toInt() : -1, row.childCounts[std::size_t(i)]) << i;
        }
        // The current state (the last edit) is the current item, wherever it is.
        ASSERT_NE(tree().currentItem(), nullptr);
        // In a folded run the current item is not looked up by index, since it may be a child and
        // not a top-level row.
        EXPECT_EQ(tree().currentItem()->text(0), QLatin1String(row.names.back()));
    }
}

TEST_F(HistoryPanelTest, ANewStateKeepsTheRowsThatStayAndNumbersThemAgain)
{
    edit(QStringLiteral("A"));
    edit(QStringLiteral("B"));
    // The item pointers are kept to show that rows which stay are the same objects, not new ones
    // with equal text.
    std::vector<QTreeWidgetItem*> before;
    for (int i = 0; i < tree().topLevelItemCount(); ++i)
        before.push_back(top(i));
    // Going back to "A" leaves "B" undone, so the next edit replaces it.
    click(top(1));
    edit(QStringLiteral("C")); // drops "B" (undone), adds "C"
    ASSERT_EQ(topCaptions(), QStringList({top(0)->text(0), QStringLiteral("A"), QStringLiteral("C")}));
    EXPECT_EQ(top(0), before[0]);
    EXPECT_EQ(top(1), before[1]);
    EXPECT_EQ(tree().currentItem(), top(2));
    // Row numbers start at 1, so the row at index i carries i + 1, and with the newest state
    // current the last active row is 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(top(i)->data(0, GUI::RowRole).toInt(), i + 1);
    EXPECT_EQ(tree().LastActiveRow(), 3);
}

TEST_F(HistoryPanelTest, AFoldedRowJumpsToItsLastStateAndCollapseKeepsOnlyIt)
{
    for (int i = 0; i < 5; ++i)
        edit(QStringLiteral("Brush"));
    // The opening state has nothing to collapse, so the button goes off and comes back on the run
    // below.
    click(top(0));
    EXPECT_EQ(root().position, 0);
    EXPECT_FALSE(panel.Button(5)->isEnabled());
    click(top(1));
    // The one row stands for states 1 to 5, and a click on it goes to the last of them.
    EXPECT_EQ(root().position, 5);
    EXPECT_TRUE(panel.Button(5)->isEnabled());
    // Kept to show that the state left over holds the very same document version, not merely one
    // with the same name.
    const auto* last = root().states[5].document.get();

    panel.Button(5)->click();
    // States 1 to 4 are gone; the opening state and the run's last state remain.
    ASSERT_EQ(int(root().states.size()), 2);
    EXPECT_EQ(root().states[1].document.get(), last);
    EXPECT_EQ(topCaptions(), QStringList({top(0)->text(0), QStringLiteral("Brush")}));
}

TEST_F(HistoryPanelTest, DeleteOnAFoldedRowStartsAtTheRunsFirstState)
{
    edit(QStringLiteral("Erase"));
    for (int i = 0; i < 4; ++i)
        edit(QStringLiteral("Brush"));
    click(top(2));
    // States are 0 opening, 1 "Erase" and 2 to 5 "Brush". The click goes to 5, yet deleting takes
    // away 2 to 5, the whole run, and leaves two states.
    ASSERT_EQ(root().position, 5);
    panel.Button(4)->click();
    ASSERT_EQ(int(root().states.size()), 2);
    EXPECT_EQ(root().states[1].name, QStringLiteral("Erase"));

    // On a plain state: it and every later plain state go.
    edit(QStringLiteral("A"));
    edit(QStringLiteral("B"));
    click(top(2));
    // "A" is state 2 and "B" state 3. Deleting at 2 removes both, which again leaves the opening
    // state and "Erase".
    ASSERT_EQ(root().position, 2);
    panel.Button(4)->click();
    EXPECT_EQ(int(root().states.size()), 2);
}

// The position sent is the clicked state's index less the base, less one: with the base at 3,
// state 5 gives 5 - 3 - 1 = 1. The base itself would give -1, so 0 is the state right after it.
TEST_F(HistoryPanelTest, WhileRecordingAClickSendsThePositionFromTheBase)
{
    // The five names differ, so nothing folds and the row at index i is state i.
    for (const char* name : {"A", "B", "C", "D", "E"})
        edit(QLatin1String(name));
    // Stepping back keeps states 4 and 5, as no edit follows, so there is a later state to click.
    ws.SetUndoPosition(0, 3);
    record();
    click(top(5));
    ASSERT_EQ(root().position, 5);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, QStringLiteral("SetHistory"));
    EXPECT_EQ(commands[0].params.value(QStringLiteral("Position")).toInt(), 1);
}

// Before the button is pressed the states are opening, "A", "B", with the base at 2. The
// checkpoint takes index 0 and pushes the others up by one, so the base has to become 3; were it
// left at 2, a click on "A" would send -1 instead of 2 - 3 - 1 = -2.
TEST_F(HistoryPanelTest, ACheckpointWhileRecordingGoesBeforeTheOpeningStateAndMovesTheBase)
{
    edit(QStringLiteral("A"));
    edit(QStringLiteral("B"));
    record(); // base 2
    panel.Button(2)->click();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, QStringLiteral("CreateSnapshot"));
    ASSERT_EQ(int(root().states.size()), 4);
    EXPECT_EQ(root().states[0].kind, Document::UndoRedo::Checkpoint);
    EXPECT_EQ(root().states[1].kind, Document::UndoRedo::Opening);
    // The base moved with the states: "B", now at index 3, is still the base
    // (-1), "A" the one before it (-2).
    click(top(2));
    click(top(3));
    // One command from the checkpoint and one from each of the two clicks.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[1].params.value(QStringLiteral("Position")).toInt(), -2);
    EXPECT_EQ(commands[2].params.value(QStringLiteral("Position")).toInt(), -1);
}

TEST_F(HistoryPanelTest, RenamingACheckpointSendsTheOldAndNewNameOnlyWhenItChanged)
{
    // Made before recording starts, so that its own command is not among those counted below.
    panel.Button(2)->click();
    record();
    QTreeWidgetItem* checkpoint = nullptr;
    // The checkpoint is found by its editable flag, which the opening state's row does not have.
    for (int i = 0; i < tree().topLevelItemCount(); ++i)
        if (top(i)->flags() & Qt::ItemIsEditable)
            checkpoint = top(i);
    ASSERT_NE(checkpoint, nullptr);
    const QString name = checkpoint->text(0);
    // Stands for an editor that closed without a change: the signal arrives, but the name is the
    // same and no command may follow.
    emit tree().EndEditor(checkpoint);
    EXPECT_TRUE(commands.empty());

    checkpoint->setText(0, QStringLiteral("Before"));
    emit tree().EndEditor(checkpoint);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].command, QStringLiteral("SetSnapshot"));
    // "Id" carries the name the checkpoint had before the change.
    EXPECT_EQ(commands[0].params.value(QStringLiteral("Id")).toString(), name);
    EXPECT_EQ(commands[0].params.value(QStringLiteral("Name")).toString(), QStringLiteral("Before"));
    // The history's own state has to take the new name too, not just the row's text.
    bool renamed = false;
    for (const Document::UndoRedo::sState& s : root().states)
        renamed = renamed || (s.kind == Document::UndoRedo::Checkpoint && s.name == QStringLiteral("Before"));
    EXPECT_TRUE(renamed);
}

TEST_F(HistoryPanelTest, TheInfoLineNamesSizeModelAndSampleSize)
{
    auto* info = panel.findChild<QLabel*>(QStringLiteral("lInfo"));
    ASSERT_NE(info, nullptr);
    // Neither channels nor sample size were set by the fixture, so "RGB/8" is what a new document
    // starts with.
    EXPECT_EQ(info->text(), QStringLiteral("640x480, RGB/8"));
    EXPECT_TRUE(info->isVisible());
}

// Undo and redo step through the history, reported while recording; the
// flip button swaps between the last two states.
TEST_F(HistoryPanelTest, UndoRedoAndFlipMoveThroughTheHistory)
{
    edit(QStringLiteral("Brush"));
    edit(QStringLiteral("Erase"));
    // Index 2: the opening state is 0, followed by the two edits.
    const int last = root().position;
    record();
    panel.ActionUndo();
    EXPECT_EQ(root().position, last - 1);
    panel.ActionRedo();
    EXPECT_EQ(root().position, last);
    // Undo and redo are told apart by the "Action" value, since both go out under the same command
    // name.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].command, QStringLiteral("SetHistory"));
    EXPECT_EQ(commands[0].params.value(QStringLiteral("Action")).toString(), QStringLiteral("Undo"));
    EXPECT_EQ(commands[1].params.value(QStringLiteral("Action")).toString(), QStringLiteral("Redo"));

    auto* flip = panel.findChild<QToolButton*>(QStringLiteral("bnFlipState"));
    ASSERT_NE(flip, nullptr);
    ASSERT_TRUE(flip->isEnabled());
    // The undo and redo above moved between last - 1 and last, so these are the two states the
    // button swaps.
    flip->click();
    EXPECT_EQ(root().position, last - 1);
    flip->click();
    EXPECT_EQ(root().position, last);
}

// New Document hands the current document on, as the only pair.
TEST_F(HistoryPanelTest, NewDocumentHandsTheCurrentDocumentOn)
{
    edit(QStringLiteral("Brush"));
    std::vector<Document::snapshots_t> asked;
    QObject::connect(&panel, &HistoryComponent::CreateNewDocument,
                     [&](const Document::snapshots_t& list) { asked.push_back(list); });
    auto* button = panel.findChild<QToolButton*>(QStringLiteral("bnNewDocument"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].documents.size(), 1u);
    // The same data object as the workspace's document is passed on, not a copy of it.
    EXPECT_EQ(asked[0].documents[0].first.data(), ws.GetDocument().data());
    EXPECT_TRUE(asked[0].documents[0].second.isEmpty());
    EXPECT_EQ(asked[0].current, -1);
    EXPECT_FALSE(asked[0].openedAsSmartObject);
}

// Every colour model and sample size by name, then the path above and the
// profile and creation date below, one per line.
TEST_F(HistoryPanelTest, TheInfoLineNamesEveryModelPathProfileAndDate)
{
    auto* info = panel.findChild<QLabel*>(QStringLiteral("lInfo"));
    ASSERT_NE(info, nullptr);
    // Sample sizes -1, -2 and -3 are shown as 8, 16 and 32. Where a model or sample size has no
    // name, its side of the slash stays empty.
    const struct {
        std::uint32_t channels;
        int elementType;
        const char* shown;
    } cases[] = {
        {0x2002, -2, "32x16, Gray/16"}, // alpha is not part of the model
        {0x1E0, -3, "32x16, CMYK/32"},
        {0xE00, -1, "32x16, Lab/8"},
        {0x1E, -4, "32x16, /"}, // a mixed set and an unknown sample size have no name
    };
    for (const auto& c : cases) {
        Document::WorkSpace other(3, false);
        Document::DocumentData::ptr_t doc(new Document::DocumentData);
        doc.data()->SetSize(32, 16);
        doc.data()->SetChannels(c.channels);
        doc.data()->SetElementType(c.elementType);
        other.SetDocument(doc);
        panel.ConnectToWS(&other);
        EXPECT_EQ(info->text(), QLatin1String(c.shown)) << c.shown;
        // The panel goes back to the fixture's workspace before other is destroyed at the end of
        // this pass.
        panel.ConnectToWS(&ws);
    }

    Document::DocumentData::ptr_t doc(new Document::DocumentData);
    doc.data()->SetSize(32, 16);
    doc.data()->SetChannels(0x1C);
    doc.data()->SetElementType(-1);
    const CMM::cProfile::ptr_t gray = DataStorage::cManagerCMM_Profile::instance()->getProfile(QStringLiteral("*Gray_2.2"));
    ASSERT_NE(gray.data(), nullptr);
    doc.data()->SetProfile(CMM::toProfileRef(gray));
    // The metadata has to be in place before its "/STD" section is opened to take the creation
    // date.
    doc.data()->SetMetaData(Document::MetaData::ptr_t(new Document::MetaData));
    const QDateTime created(QDate(2024, 3, 5), QTime(14, 30));
    doc.data()->MetaSectionForEdit("/STD").data()->SetValue("CreationDate", created);
    Document::WorkSpace other(3, false);
    other.SetDocument(doc);
    // The path in the first line is the one handed over here.
    other.SaveFinished(QStringLiteral("/pictures/cat.png"));
    panel.ConnectToWS(&other);
    // The date is written by the same locale rules as the panel's, so the test does not depend on
    // the machine's language.
    EXPECT_EQ(info->text(), QStringLiteral("/pictures/cat.png\n32x16, RGB/8\nGray Gamma 2.2\n") +
                                QLocale().toString(created, QLocale::ShortFormat));
    panel.ConnectToWS(&ws);
}

// A language change writes every caption again but a checkpoint's, whose name
// is the user's; a style change gives the same rows their icons again.
TEST_F(HistoryPanelTest, LanguageAndStyleChangesRedoAllRowsButCheckpoints)
{
    // Edits whose tools have pictures, a checkpoint between them.
    for (const char* tool : {"tools/erase", "tools/blur"}) {
        // mid(6) cuts off "tools/", so the states are called "erase" and "blur".
        ws.BeginTransaction(QLatin1String(tool).mid(6), QLatin1String(tool), Document::WorkSpace::BusyEdit);
        ws.EditLayer(ws.EditDocument(), 1, 0).data()->SetName(QLatin1String(tool));
        ws.Commit();
        // True for "erase" only, so the rows are opening, "erase", checkpoint, "blur".
        if (tool[6] == 'e')
            panel.Button(2)->click();
    }
    const QStringList captions = topCaptions();
    ASSERT_EQ(captions.filter(QStringLiteral("Checkpoint")).size(), 1) << captions.join(QLatin1Char(',')).toStdString();
    // Texts and icons are wiped by hand, so whatever is there afterwards was written by the
    // signals below. A row that still shows "x" was left alone.
    for (int i = 0; i < tree().topLevelItemCount(); ++i) {
        top(i)->setText(0, QStringLiteral("x"));
        top(i)->setIcon(0, QIcon());
    }
    // The signals are sent without a real change of language or style, so the captions should come
    // back exactly as they were.
    emit OrvikApplication::instance()->languageChanged(QStringLiteral("en"));
    emit OrvikApplication::instance()->styleChanged();
    for (int i = 0; i < tree().topLevelItemCount(); ++i) {
        const bool kept = captions[i].startsWith(QLatin1String("Checkpoint"));
        EXPECT_EQ(top(i)->text(0), kept ? QStringLiteral("x") : captions[i]) << i;
        // A null icon has cache key 0, so the key is 0 just for the checkpoint, whose icon is not
        // given again.
        if (i > 0) // the opening state has no picture
            EXPECT_EQ(top(i)->icon(0).cacheKey() == 0, kept) << i;
    }
}

TEST_F(HistoryPanelTest, AScaleChangeShowsTheThumbnailAgain)
{
    auto* thumbnail = panel.findChild<QLabel*>(QStringLiteral("imgThumbnail"));
    ASSERT_NE(thumbnail, nullptr);
    ASSERT_FALSE(thumbnail->pixmap(Qt::ReturnByValue).isNull());
    // A pixmap's cache key changes with its content, so a new key shows that the picture was set
    // again, even if it looks the same.
    const qint64 before = thumbnail->pixmap(Qt::ReturnByValue).cacheKey();
    emit OrvikApplication::instance()->styleScaleChanged(1.0);
    ASSERT_FALSE(thumbnail->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_NE(thumbnail->pixmap(Qt::ReturnByValue).cacheKey(), before);
    // A 640x480 placeholder fits the 64-pixel square: 64 x 48 over the checkerboard.
    const QImage shown = thumbnail->pixmap(Qt::ReturnByValue).toImage();
    const int side = thumbnail->maximumWidth(); // 64 at scale 1
    EXPECT_EQ(shown.size(), QSize(side, side));
    // The placeholder is black, and the middle of the square lies on it.
    EXPECT_EQ(qGray(shown.pixel(side / 2, side / 2)), 0);
}

TEST_F(HistoryPanelTest, AListClearedBeforeTheQueuedCollapseIsLeftAlone)
{
    edit(QStringLiteral("A"));
    // The signal is sent directly, without the tree's delay, so the move has happened when the
    // call returns while the collapse still waits in the event queue.
    emit tree().CurrentItemChanged(top(0)); // moves and queues the collapse of the other rows
    ASSERT_EQ(root().position, 0);
    // Connecting to no workspace empties the list and turns the panel off. The waiting collapse
    // then runs in processEvents and finds no rows.
    panel.ConnectToWS(nullptr);
    EXPECT_EQ(tree().topLevelItemCount(), 0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel.isEnabled());
}

TEST_F(HistoryPanelTest, TheBrushSourceIconFollowsTheSourceIntoAFoldedRun)
{
    edit(QStringLiteral("A"));
    for (int i = 0; i < 3; ++i)
        edit(QStringLiteral("Brush"));
    // A row that never had an icon gives an invalid value, which converts to a null icon and so to
    // false.
    auto hasIcon = [](QTreeWidgetItem* item) {
        return !qvariant_cast<QIcon>(item->data(0, GUI::BrushIconRole)).isNull();
    };
    click(top(1));
    // Marks the current state, "A" at index 1, as the source.
    QMetaObject::invokeMethod(&panel, "On_bnHBrushSource_clicked");
    EXPECT_TRUE(root().states[1].document->IsHistoryBrushSource());
    EXPECT_TRUE(hasIcon(top(1)));
    EXPECT_FALSE(hasIcon(top(2)));

    // Into the second state of the run: the run's row and that child show it.
    ws.SetHistoryBrushSource(Document::WorkSpace::DocPtr(Document::DocumentData::FromHistory(root().states[3].document)));
    EXPECT_FALSE(hasIcon(top(1)));
    EXPECT_TRUE(hasIcon(top(2)));
    // The run covers states 2 to 4, so state 3 is its second child, at index 1.
    ASSERT_EQ(top(2)->childCount(), 3);
    EXPECT_FALSE(hasIcon(top(2)->child(0)));
    EXPECT_TRUE(hasIcon(top(2)->child(1)));
}

TEST_F(HistoryPanelTest, AHiddenPanelCatchesUpWhenShown)
{
    panel.hide();
    edit(QStringLiteral("A"));
    edit(QStringLiteral("B"));
    // While hidden, the panel does not follow the history; showing it adds the two missing rows
    // and moves the current item to the last.
    EXPECT_EQ(tree().topLevelItemCount(), 1); // only the opening state so far
    panel.show();
    EXPECT_EQ(topCaptions().mid(1), QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    EXPECT_EQ(tree().currentItem(), top(2));
}

TEST_F(HistoryPanelTest, TheContextMenuEnablesByStateAndPlace)
{
    for (int i = 0; i < 3; ++i)
        edit(QStringLiteral("Brush"));
    edit(QStringLiteral("A"));
    // The menu's entries and whether each is enabled, read while it is open;
    // making the row current moves there first.
    auto menuFor = [this](QTreeWidgetItem* item) {
        tree().setCurrentItem(item);
        std::vector<std::pair<QString, bool>> entries;
        // Opening the menu holds up the caller until it closes, so the reading is queued
        // beforehand and runs while the menu is open. Closing it there lets the call below return.
        // If no menu came up, entries stays empty and the comparison fails.
        QTimer::singleShot(0, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                entries.emplace_back(action->text(), action->isEnabled());
            menu->close();
        });
        // The point is the same on every call, so the differences between the entries come from
        // the current row.
        QMetaObject::invokeMethod(&panel, "on_treeHistory_customContextMenuRequested", Q_ARG(QPoint, QPoint()));
        return entries;
    };
    using Entries = std::vector<std::pair<QString, bool>>;
    // On the opening state: no delete; a checkpoint, as a plain state follows.
    EXPECT_EQ(menuFor(top(0)), (Entries{{"New Document", true},
                                        {"Create Snapshot", true},
                                        {"Source for HistoryBrush", true},
                                        {"Delete", false},
                                        {"Collapse", false}}));
    // On the folded run (at its last state): collapse, no brush source.
    EXPECT_EQ(menuFor(top(1)), (Entries{{"New Document", true},
                                        {"Create Snapshot", true},
                                        {"Source for HistoryBrush", false},
                                        {"Delete", true},
                                        {"Collapse", true}}));
    // Without New Document on the panel, the menu leaves it out too.
    panel.Button(1)->hide();
    // Kept in a variable, as each call opens the menu anew. The size is asserted before front() is
    // used.
    const Entries last = menuFor(top(2));
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(last.front().first, QStringLiteral("Create Snapshot"));
    // A checkpoint now stands last; on it, "Create Snapshot" is off.
    panel.Button(2)->click();
    EXPECT_EQ(menuFor(top(3))[0], (std::pair<QString, bool>{"Create Snapshot", false}));
}

TEST(HistoryPanelThumbnail, TheDocumentsThumbnailIsShownWhenItIsReady)
{
    Document::WorkSpace ws(3, true);
    Document::DocumentData::ptr_t doc(new Document::DocumentData);
    doc.data()->SetSize(64, 32);
    ws.SetDocument(doc);
    // Jobs waiting so far are dropped; the result this test looks at is delivered by hand further
    // down.
    ws.SceneGraph()->ThumbnailQueue().clear();
    HistoryComponent panel;
    panel.show();
    panel.ConnectToWS(&ws);
    auto* label = panel.findChild<QLabel*>(QStringLiteral("imgThumbnail"));
    ASSERT_NE(label, nullptr);
    const int side = label->maximumWidth();
    // Reads the label anew on each call, so the same lambda serves before and after the thumbnail
    // arrives.
    auto centre = [&] { return label->pixmap(Qt::ReturnByValue).toImage().pixel(side / 2, side / 2); };
    EXPECT_EQ(qGray(centre()), 0); // the placeholder until the thread has drawn it

    // The thumbnail thread's result for the document (its root), pure red.
    Document::Detail::ThumbnailRequest job;
    job.kind = 0;
    job.owner = doc.data();
    job.layerId = 0;
    job.layer = doc->Root().data();
    // The panel remembers this key once it shows the picture, which the last check relies on.
    job.text = doc->MakeThumbnailKey(*doc->Root().data(), 0);
    // Twice as wide as high, like the 64 by 32 document, so the middle of the square label falls
    // on the picture.
    job.image = QImage(side, side / 2, QImage::Format_ARGB32);
    job.image.fill(Qt::red);
    // The signal carries just a pointer to the local job, so it is delivered directly, while job
    // still exists.
    QMetaObject::invokeMethod(&ws, "SignalFromThumbnailThread", Qt::DirectConnection, Q_ARG(int, 0),
                              Q_ARG(const void*, &job));
    const QColor shown(centre());
    // Bounds rather than pure red leave room for scaling and drawing.
    EXPECT_GT(shown.red(), 200);
    EXPECT_LT(shown.green(), 60);
    EXPECT_EQ(panel.viewState().thumbnailKey, job.text);
}

TEST_F(HistoryPanelTest, UndoAtTheOpeningStateChangesNothing)
{
    edit(QStringLiteral("A"));
    click(top(0));
    ASSERT_EQ(root().position, 0);
    const QStringList captions = topCaptions();
    QTreeWidgetItem* current = tree().currentItem();
    // The state of all six buttons is noted first, so that an undo with nowhere to go can be shown
    // to leave each as it was.
    std::vector<bool> enabled;
    for (int i = 0; i < 6; ++i)
        enabled.push_back(panel.Button(i)->isEnabled());
    panel.ActionUndo();
    EXPECT_EQ(root().position, 0);
    EXPECT_EQ(topCaptions(), captions);
    EXPECT_EQ(tree().currentItem(), current);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(panel.Button(i)->isEnabled(), enabled[std::size_t(i)]) << i;
}

// Gives the values the delegate dims by: the last active row is the position plus one, here 2, and
// "B" in row 3 is a plain state beyond it. The checkpoint in row 4 is beyond it too, but its plain
// role is 0.
TEST_F(HistoryPanelTest, UndoneRowsAreDimmedAfterTheCurrentState)
{
    edit(QStringLiteral("A"));
    edit(QStringLiteral("B"));
    panel.Button(2)->click(); // a checkpoint, never dimmed
    click(top(1));
    ASSERT_EQ(root().position, 1);
    // Rows: Open 1, A 2 (current), B 3, checkpoint 4.
    EXPECT_EQ(tree().LastActiveRow(), 2);
    EXPECT_EQ(top(2)->data(0, GUI::RowRole).toInt(), 3);
    EXPECT_EQ(top(2)->data(0, GUI::PlainRole).toInt(), 1);
    EXPECT_EQ(top(3)->data(0, GUI::PlainRole).toInt(), 0);
}

// A click on a state inside an open run closes the other open runs and
// leaves the run it lies in open.
TEST_F(HistoryPanelTest, AClickInsideARunClosesTheOtherRunsOnly)
{
    for (const char* name : {"Brush", "Brush", "Brush", "Erase", "Erase", "Erase"})
        edit(QLatin1String(name));
    ASSERT_EQ(topCaptions().mid(1), QStringList({QStringLiteral("Brush"), QStringLiteral("Erase")}));
    // States 1 to 3 are the "Brush" run and 4 to 6 the "Erase" run.
    ASSERT_EQ(top(1)->childCount(), 3);
    top(1)->setExpanded(true);
    top(2)->setExpanded(true);
    // The second child of the first run is state 2.
    click(top(1)->child(1));
    // click() ran the deferred click, which in turn queued the collapse, so the events are run
    // once more.
    QCoreApplication::processEvents(); // the queued collapse
    ASSERT_EQ(root().position, 2);
    EXPECT_TRUE(top(1)->isExpanded());
    EXPECT_FALSE(top(2)->isExpanded());
}

// ---- the delegate and the tree on their own

// A tree whose rows are drawn in pure colours: enabled text red, disabled blue.
struct DelegateProbe {
    // Both the active and the inactive group get the red text, so the result does not depend on
    // whether the test window has the focus.
    DelegateProbe()
    {
        tree.resize(240, 200);
        QPalette palette = tree.palette();
        for (auto g : {QPalette::Active, QPalette::Inactive})
            palette.setColor(g, QPalette::Text, Qt::red);
        palette.setColor(QPalette::Disabled, QPalette::Text, Qt::blue);
        palette.setColor(QPalette::All, QPalette::Base, Qt::white);
        tree.setPalette(palette);
        tree.setHeaderHidden(true);
        tree.show();
    }
    // With children left out, the count role is not set at all, which makes the row one without a
    // count.
    QTreeWidgetItem* add(const QString& text, int row, int plain, QVariant children = {})
    {
        auto* item = new QTreeWidgetItem(&tree);
        item->setText(0, text);
        item->setData(0, GUI::RowRole, row);
        item->setData(0, GUI::PlainRole, plain);
        if (children.isValid())
            item->setData(0, GUI::ChildCountRole, children);
        return item;
    }
    // The item painted by the delegate into an image of the given width.
    QImage paint(QTreeWidgetItem* item, int width, bool enabled = true)
    {
        // The option is filled by hand in place of the tree, so the width and the enabled state
        // can be chosen freely for one row.
        QStyleOptionViewItem option;
        option.initFrom(tree.viewport());
        option.widget = &tree;
        option.palette = tree.palette();
        option.state |= QStyle::State_Active;
        if (enabled)
            option.state |= QStyle::State_Enabled;
        else
            option.state &= ~QStyle::State_Enabled; // initFrom took the widget's state
        option.rect = QRect(0, 0, width, 18);
        option.showDecorationSelected = true; // as the tree selects rows
        option.font = tree.font();
        option.fontMetrics = QFontMetrics(option.font);
        QImage image(width, 18, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // The index is looked up among the top-level rows, so the item has to be one of them and
        // not a child.
        tree.Delegate()->paint(&painter, option, tree.model()->index(tree.indexOfTopLevelItem(item), 0));
        return image;
    }
    // Counts the pixels of exactly this colour from column fromX on, with alpha masked out.
    // Smoothed glyph edges have mixed colours and are not counted, so the callers ask for more
    // than 0 rather than for a number.
    static int count(const QImage& image, QRgb colour, int fromX = 0)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = fromX; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
        return n;
    }
    HistoryTree tree;
};

TEST(HistoryDelegate, OnlyPlainStatesAfterTheLastActiveRowAreDimmed)
{
    DelegateProbe probe;
    QTreeWidgetItem* plain = probe.add(QStringLiteral("Brush"), 3, 1);
    QTreeWidgetItem* checkpoint = probe.add(QStringLiteral("Checkpoint 1"), 4, 0);
    QTreeWidgetItem* unnumbered = probe.add(QStringLiteral("Brush"), 0, 1);
    // Takes the row number away again, for a plain row without one.
    unnumbered->setData(0, GUI::RowRole, QVariant());
    struct Row {
        QTreeWidgetItem* item;
        int lastActiveRow;
        bool dimmed;
    } rows[] = {{plain, 0, true}, {plain, 2, true}, {plain, 3, false}, {checkpoint, 0, false},
                {unnumbered, 0, false}};
    for (const Row& row : rows) {
        probe.tree.SetLastActiveRow(row.lastActiveRow);
        const QImage image = probe.paint(row.item, 200);
        const int red = DelegateProbe::count(image, qRgb(255, 0, 0));
        const int blue = DelegateProbe::count(image, qRgb(0, 0, 255));
        EXPECT_EQ(blue > 0, row.dimmed) << row.item->text(0).toStdString() << " " << row.lastActiveRow;
        EXPECT_EQ(red > 0, !row.dimmed) << row.item->text(0).toStdString() << " " << row.lastActiveRow;
    }
}

TEST(HistoryDelegate, AFakeDisabledListIsPaintedLikeAnEnabledOne)
{
    DelegateProbe probe;
    // Far beyond the one row, so blue text can come only from the disabled state and not from
    // dimming.
    probe.tree.SetLastActiveRow(100);
    QTreeWidgetItem* item = probe.add(QStringLiteral("Brush"), 1, 1);
    const QImage disabled = probe.paint(item, 200, false);
    EXPECT_GT(DelegateProbe::count(disabled, qRgb(0, 0, 255)), 0);
    EXPECT_EQ(DelegateProbe::count(disabled, qRgb(255, 0, 0)), 0);
    Style::setFakeDisabled(&probe.tree, 1, false);
    const QImage fake = probe.paint(item, 200, false);
    // The whole images are compared, so a fake disabled row may not differ from an enabled one in
    // a single pixel.
    EXPECT_EQ(fake, probe.paint(item, 200, true));
    EXPECT_EQ(DelegateProbe::count(fake, qRgb(0, 0, 255)), 0);
}

TEST(HistoryDelegate, TheCountStandsAtTheRightEndUnlessTheRowIsTooNarrow)
{
    DelegateProbe probe;
    probe.tree.SetLastActiveRow(100);
    QTreeWidgetItem* run = probe.add(QStringLiteral("Brush"), 1, 1, 12);
    QTreeWidgetItem* same = probe.add(QStringLiteral("Brush"), 2, 1);
    // Wide: the count's pixels lie at the right end, where the caption leaves none.
    const QImage wide = probe.paint(run, 200), plainWide = probe.paint(same, 200);
    // Columns 170 to 199 are looked at: red there in the row with a count, none in the same row
    // without it.
    EXPECT_GT(DelegateProbe::count(wide, qRgb(255, 0, 0), 170), 0);
    EXPECT_EQ(DelegateProbe::count(plainWide, qRgb(255, 0, 0), 170), 0);
    // Narrower than "12345678": no count, the row looks like one without.
    run->setData(0, GUI::ChildCountRole, 12345678);
    // Four pixels less than the number alone needs, so it cannot fit.
    const int narrow = QFontMetrics(probe.tree.font()).horizontalAdvance(QStringLiteral("12345678")) - 4;
    EXPECT_EQ(probe.paint(run, narrow), probe.paint(same, narrow));
}

// The history-brush icon stands at the row's right end (left of a count), a
// square of the row's height; its row is never dimmed; an expanded run hides it.
TEST(HistoryDelegate, TheBrushIconStandsAtTheRightEndOfItsRow)
{
    DelegateProbe probe;
    probe.tree.SetLastActiveRow(0); // plain rows after row 0 are dimmed
    QPixmap green(18, 18);
    green.fill(Qt::green);
    const QRgb greenRgb = qRgb(0, 255, 0);
    // The gap the delegate is expected to leave at the row's end: the style's focus margin and one
    // pixel.
    const int margin = probe.tree.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &probe.tree) + 1;
    // Columns holding green pixels.
    const auto greenColumns = [&](const QImage& image) {
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if ((image.pixel(x, y) & 0xFFFFFF) == (greenRgb & 0xFFFFFF)) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
        return std::make_pair(first, last);
    };

    QTreeWidgetItem* marked = probe.add(QStringLiteral("Brush"), 2, 1);
    marked->setData(0, GUI::BrushIconRole, QIcon(green));
    const QImage plain = probe.paint(marked, 200);
    // With a margin of 3, say, the icon takes columns 179 to 196, which is 18 wide, the height of
    // the row.
    EXPECT_EQ(greenColumns(plain), std::make_pair(200 - margin - 18, 200 - margin - 1));
    EXPECT_GT(DelegateProbe::count(plain, qRgb(255, 0, 0)), 0); // not dimmed
    EXPECT_EQ(DelegateProbe::count(plain, qRgb(0, 0, 255)), 0);

    // Left of a count, two pixels apart.
    QTreeWidgetItem* run = probe.add(QStringLiteral("Brush"), 3, 1, 7);
    run->setData(0, GUI::BrushIconRole, QIcon(green));
    // The run needs a real child, as an item without children cannot be expanded below.
    new QTreeWidgetItem(run);
    const int countWidth = QFontMetrics(probe.tree.font()).horizontalAdvance(QStringLiteral("7"));
    // With a margin of 3 and a count 7 pixels wide, this is 200 - 3 - 7 - 2 = 188, so the icon
    // takes columns 170 to 187.
    const int right = 200 - margin - countWidth - 2;
    EXPECT_EQ(greenColumns(probe.paint(run, 200)), std::make_pair(right - 18, right - 1));
    probe.tree.expandItem(run);
    EXPECT_EQ(greenColumns(probe.paint(run, 200)).first, -1);
}

// A change made by the program is reported at once, one made by the mouse after the press has been
// handled. Code that clicks and then reads the result therefore has to run the event loop in
// between.
TEST(HistoryTree, APressDeliversOneDeferredCurrentItemChange)
{
    DelegateProbe probe;
    QTreeWidgetItem* a = probe.add(QStringLiteral("A"), 1, 1);
    QTreeWidgetItem* b = probe.add(QStringLiteral("B"), 2, 1);
    std::vector<QTreeWidgetItem*> seen;
    QObject::connect(&probe.tree, &HistoryTree::CurrentItemChanged,
                     [&](QTreeWidgetItem* item) { seen.push_back(item); });
    probe.tree.setCurrentItem(a); // by the program: at once
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], a);
    QTest::mousePress(probe.tree.viewport(), Qt::LeftButton, {}, probe.tree.visualItemRect(b).center());
    EXPECT_EQ(seen.size(), 1u); // not yet: the press is still being handled
    QTest::mouseRelease(probe.tree.viewport(), Qt::LeftButton, {}, probe.tree.visualItemRect(b).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], b);
    // A second round of events shows that the release did not queue another report.
    QCoreApplication::processEvents();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(HistoryTree, CommittingAnUnchangedNameStillReportsTheEditor)
{
    DelegateProbe probe;
    QTreeWidgetItem* a = probe.add(QStringLiteral("Checkpoint 1"), 1, 0);
    // Without this flag editItem would open no editor.
    a->setFlags(a->flags() | Qt::ItemIsEditable);
    std::vector<QTreeWidgetItem*> ended;
    QObject::connect(&probe.tree, &HistoryTree::EndEditor, [&](QTreeWidgetItem* item) { ended.push_back(item); });
    probe.tree.editItem(a);
    // The open editor is a line edit placed inside the tree's viewport.
    auto* line = probe.tree.viewport()->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents(); // the commit is queued
    // The tree reports that the editor closed even when the text is the same; telling whether the
    // name changed is left to the receiver, as the panel's rename test shows.
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], a);
    EXPECT_EQ(a->text(0), QStringLiteral("Checkpoint 1"));
}

} // namespace

// The Keep and Drop lists: the tree entries and the brush's tool lists kept
// in step through every operation, the readers' checks (bad entries skipped,
// five at most) and the preset file names.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "color/ColorXForm.h"
#include "color/ProfileManager.h"
#include "mainwindow/ColourLists.h"
#include "mainwindow/ColourPresets.h"
#include "mainwindow/DataUtils.h"
#include "mainwindow/SpinBoxDelegate.h"
#include "tools/base/DataUtils.h"
#include "tools/brushes/BrushTool.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik;
using MainWindow::ColourLists;

// Named, not anonymous: test files of a folder share a translation unit.
namespace ColourListsTest {

// Leaves out the alpha, so colours in these tests compare by red, green and blue alone.
QString colourText(const QColor& c)
{
    return QStringLiteral("%1/%2/%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Two lists as the window has them, the boxes and the colour dialog answered.
struct ListsBench {
    // Wires the trees as the window does, so that a change made to an item reaches the lists
    // through itemChanged.
    ListsBench()
    {
        // Keep has the swatch with its tick, the transition and the weight as columns 0 to 2; Drop
        // has the swatch alone.
        setupColorTree(&keep, 3, true);
        setupColorTree(&drop, 1, false);
        for (QTreeWidget* tree : {&keep, &drop})
            QObject::connect(tree, &QTreeWidget::itemChanged,
                             [this, tree](QTreeWidgetItem* item, int column) { lists.itemChanged(tree, item, column); });
        // Both hooks are global and hold this bench's address, so the destructor has to take them
        // out again.
        MainWindow::setMessageBoxHook([this](QMessageBox::Icon, const QString&, const QString& text, int, QWidget*) {
            boxes << text;
            return int(QMessageBox::Ok);
        });
        // Returns whatever the test put into chosen. A default QColor is invalid and stands for a
        // cancelled dialog.
        MainWindow::setColourChooser([this](const QColor&, QWidget*) { return chosen; });
    }
    ~ListsBench()
    {
        MainWindow::setMessageBoxHook({});
        MainWindow::setColourChooser({});
    }
    // A copy would leave the hooks and connections pointing at the first bench.
    ListsBench(const ListsBench&) = delete;
    ListsBench& operator=(const ListsBench&) = delete;

    // "r/g/b+" ticked, "r/g/b-" not; Keep entries add ":trans/weight".
    QString entries(bool forKeep) const
    {
        const QTreeWidget& tree = forKeep ? keep : drop;
        QStringList out;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            // The user role holds the working colour. The decoration role holds the screen's
            // values, which can differ from it.
            const QTreeWidgetItem* item = tree.topLevelItem(i);
            QString text = colourText(item->data(0, Qt::UserRole).value<QColor>()) +
                           (item->checkState(0) == Qt::Checked ? "+" : "-");
            if (forKeep)
                text += QStringLiteral(":%1/%2").arg(item->data(1, Qt::EditRole).toInt()).arg(item->data(2, Qt::EditRole).toInt());
            out << text;
        }
        return out.join(';');
    }
    // "r/g/b:trans/weight" per tool entry.
    QString tool(bool forKeep) const
    {
        QStringList out;
        // The order is part of the text, so the tests also notice an entry that moved within the
        // tool list.
        for (const MarkColor& mark : forKeep ? data.keepColors : data.dropColors)
            out << colourText(mark.color) + QStringLiteral(":%1/%2").arg(mark.trans).arg(mark.weight);
        return out.join(';');
    }

    QTreeWidget keep;
    QTreeWidget drop;
    Orvik::DataUtils data;
    // Declared after the trees and the data because it is built from their addresses.
    ColourLists lists{&keep, &drop, &data, nullptr, nullptr};
    QStringList boxes;
    QColor chosen;
};

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kGrey(9, 9, 9);

// One user action in a scripted case. A kind reads just the fields it needs and the others keep
// their defaults.
struct Step {
    enum Kind { Pick, Tick, Untick, Columns, Select, Delete, Recolor } kind;
    int row = 0;
    QColor colour = {};
    int trans = 0;
    int weight = 0;
};

Step pick(QColor c) { return {Step::Pick, 0, c}; }
Step tick(int row) { return {Step::Tick, row}; }
Step untick(int row) { return {Step::Untick, row}; }
Step columns(int row, int t, int w) { return {Step::Columns, row, {}, t, w}; }
Step chooseRow(int row) { return {Step::Select, row}; }
Step deleteChosen() { return {Step::Delete}; }
Step recolor(int row, QColor c) { return {Step::Recolor, row, c}; }

// Ticks and column edits go through the tree item and reach the lists by signal, as a user's edits
// do; picking, deleting and recolouring call the lists directly.
void runStep(ListsBench& b, bool keep, const Step& s)
{
    QTreeWidget& tree = keep ? b.keep : b.drop;
    // Null when the row does not exist, as on the first pick into an empty list. Pick and Delete
    // do not touch it.
    QTreeWidgetItem* item = tree.topLevelItem(s.row);
    switch (s.kind) {
    case Step::Pick: b.lists.addColor(keep, s.colour); break;
    case Step::Tick: item->setCheckState(0, Qt::Checked); break;
    case Step::Untick: item->setCheckState(0, Qt::Unchecked); break;
    case Step::Columns:
        // The two columns signal separately, so the tool entry passes through a state with the new
        // transition and the old weight.
        item->setData(1, Qt::EditRole, s.trans);
        item->setData(2, Qt::EditRole, s.weight);
        break;
    // Adds to the selection, so two of these steps before a delete remove both rows.
    case Step::Select: item->setSelected(true); break;
    case Step::Delete: b.lists.deleteSelected(keep); break;
    case Step::Recolor:
        // The chooser hook returns this value during the call below, so it has to be set first.
        b.chosen = s.colour;
        b.lists.recolor(&tree, item, 0);
        break;
    }
}


// Tree rows and tool entries are not always one to one. Reading the same colour twice gives two
// rows and two tool entries. Unticking one row leaves both tool entries, because the other row
// still shows the colour; unticking the second removes them both. Unticking both and ticking them
// again gives a single tool entry, which the two rows then share.
TEST(ColourLists, OperationsKeepTreeAndToolListInStep)
{
    struct Case {
        const char* name;
        bool keep;
        const char* start; // parameter-form "(value)"; every entry ticked
        std::vector<Step> steps;
        const char* entries;
        const char* tool;
        // Number of message boxes the steps must raise.
        int boxes;
    };
    // Ticking and picking again bring a colour back differently. After columns(0, 40, 60) and an
    // untick, a tick puts the row's 40/60 into the tool list, while a new pick of the same colour
    // ticks the old row, leaves 40/60 in the tree and adds the tool entry at 100/100.
    const Case cases[] = {
        {"pick appends ticked at 100", true, "", {pick(kRed), pick(kGreen)},
         "255/0/0+:100/100;0/255/0+:100/100", "255/0/0:100/100;0/255/0:100/100", 0},
        {"edited columns reach the tool entry", true, "", {pick(kRed), columns(0, 40, 60)},
         "255/0/0+:40/60", "255/0/0:40/60", 0},
        {"re-pick of an unticked colour ticks it at 100", true, "",
         {pick(kRed), columns(0, 40, 60), untick(0), pick(kRed)}, "255/0/0+:40/60", "255/0/0:100/100", 0},
        {"ticking again takes the entry's columns", true, "", {pick(kRed), untick(0), columns(0, 40, 60), tick(0)},
         "255/0/0+:40/60", "255/0/0:40/60", 0},
        {"untick one of two duplicates keeps the colour", true, "255/0/0;255/0/0", {untick(0)},
         "255/0/0-:100/100;255/0/0+:100/100", "255/0/0:100/100;255/0/0:100/100", 0},
        {"columns of an unticked duplicate leave the tool list", true, "255/0/0;255/0/0", {untick(0), columns(0, 40, 60)},
         "255/0/0-:40/60;255/0/0+:100/100", "255/0/0:100/100;255/0/0:100/100", 0},
        {"untick both duplicates removes the colour", true, "255/0/0;255/0/0", {untick(0), untick(1)},
         "255/0/0-:100/100;255/0/0-:100/100", "", 0},
        {"delete selected entries", false, "", {pick(kRed), pick(kGreen), pick(kBlue), chooseRow(0), chooseRow(2), deleteChosen()},
         "0/255/0+", "0/255/0:100/100", 0},
        {"delete keeps a colour a ticked duplicate shows", false, "255/0/0;255/0/0", {chooseRow(0), deleteChosen()}, "255/0/0+",
         "255/0/0:100/100;255/0/0:100/100", 0},
        {"recolour an unticked entry leaves the tool list", true, "", {pick(kRed), pick(kGreen), untick(0),
         recolor(0, kBlue)}, "0/0/255-:100/100;0/255/0+:100/100", "0/255/0:100/100", 0},
        {"recolour a ticked entry changes the tool entry in place", true, "",
         {pick(kRed), pick(kGreen), columns(0, 30, 70), recolor(0, kBlue)},
         "0/0/255+:30/70;0/255/0+:100/100", "0/0/255:30/70;0/255/0:100/100", 0},
        // Both entries ticked over one tool entry: the other keeps its colour.
        {"recolour one of two ticked duplicates keeps the other's colour", true, "255/0/0;255/0/0",
         {untick(0), untick(1), tick(0), tick(1), recolor(0, kBlue)}, "0/0/255+:100/100;255/0/0+:100/100",
         "255/0/0:100/100;0/0/255:100/100", 0},
        {"a sixth colour is refused, even one listed", false, "",
         {pick(kRed), pick(kGreen), pick(kBlue), pick(kGrey), pick(QColor(1, 2, 3)), pick(kRed)},
         "255/0/0+;0/255/0+;0/0/255+;9/9/9+;1/2/3+",
         "255/0/0:100/100;0/255/0:100/100;0/0/255:100/100;9/9/9:100/100;1/2/3:100/100", 1},
        {"a drop entry ignores the columns", false, "", {pick(kRed), untick(0), tick(0)}, "255/0/0+",
         "255/0/0:100/100", 0},
        {"untick a drop entry takes its colour off the tool list", false, "", {pick(kRed), pick(kGreen), untick(0)},
         "255/0/0-;0/255/0+", "0/255/0:100/100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new bench for each case, so no list or box carries over.
        ListsBench b;
        // The short form without "(stats)" ticks each colour it reads. An empty start skips the
        // read altogether.
        if (*c.start)
            b.lists.setParams(c.keep, {"(value)"}, {QString(c.start)});
        for (const Step& s : c.steps)
            runStep(b, c.keep, s);
        EXPECT_EQ(b.entries(c.keep), c.entries);
        EXPECT_EQ(b.tool(c.keep), c.tool);
        // Stops the test here on a wrong count, since the first box is read below.
        ASSERT_EQ(b.boxes.size(), c.boxes);
        // The limit is checked before the search for a listed colour: with five rows present,
        // picking red again raises the box although red is the first of them.
        if (c.boxes) {
            EXPECT_EQ(b.boxes[0], "The number of colors is limited by 5");
        }
        EXPECT_TRUE(b.entries(!c.keep).isEmpty()) << "the other list stays as it was";
        // A global, so a value left behind by one operation would carry over into the next bench.
        EXPECT_EQ(MainWindow::listUpdating, 0);
    }
}

TEST(ColourLists, RecolourCancelledOrUnchangedDoesNothing)
{
    ListsBench b;
    b.lists.addColor(true, kRed);
    // The invalid colour is a cancelled dialog, kRed is the colour the entry already has; neither
    // may touch the entry or its tool values.
    for (const QColor& answer : {QColor(), kRed}) {
        b.chosen = answer;
        b.lists.recolor(&b.keep, b.keep.topLevelItem(0), 0);
        EXPECT_EQ(b.entries(true), "255/0/0+:100/100");
        EXPECT_EQ(b.tool(true), "255/0/0:100/100");
    }
    // Now the chooser would return a new colour, so an unchanged entry shows that the column
    // decided.
    b.chosen = kBlue;
    b.lists.recolor(&b.keep, b.keep.topLevelItem(0), 1);
    EXPECT_EQ(b.entries(true), "255/0/0+:100/100") << "only the swatch column recolours";
}

// The menu actions take no list as argument; the keyboard focus decides between Keep and Drop.
TEST(ColourLists, ContextMenuActsOnTheFocusedList)
{
    ListsBench b;
    QWidget host;
    // Widgets take the focus inside a shown, active window, so the trees move into one for this
    // test.
    b.keep.setParent(&host);
    b.drop.setParent(&host);
    host.show();
    b.lists.addColor(true, kRed);
    b.lists.addColor(false, kGreen);
    b.lists.addColor(false, kBlue);
    QApplication::setActiveWindow(&host);
    b.drop.setFocus();
    // The focus arrives through the event loop; deleting earlier could find no focused list.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.drop.hasFocus(); }));
    // Blue was picked last and is the current row, so it goes and green stays.
    b.lists.deleteFocused();
    EXPECT_EQ(b.entries(false), "0/255/0+") << "the current (last picked) entry goes";
    EXPECT_EQ(b.tool(false), "0/255/0:100/100");
    b.lists.clearFocused();
    EXPECT_EQ(b.entries(false), "");
    EXPECT_EQ(b.tool(false), "");
    EXPECT_EQ(b.entries(true), "255/0/0+:100/100");
    EXPECT_EQ(b.tool(true), "255/0/0:100/100");
    // The host was declared after the bench and is destroyed first. It would delete the trees as
    // its children, although they are members of the bench.
    b.keep.setParent(nullptr);
    b.drop.setParent(nullptr);
}

// The parameter form is two parallel lists, names and values. Colours are "r/g/b" joined by
// semicolons, "(stats)" has one byte per colour for the tick, and Keep adds a number per colour
// for transition and weight.
TEST(ColourLists, ParameterFormReadsAndWrites)
{
    struct Case {
        const char* name;
        bool keep;
        QStringList names;
        QVariantList values;
        const char* entries;
        const char* tool;
    };
    // The byte arrays need their explicit length, because a zero byte would otherwise end the
    // string. Transition and weight count only if both have a number for each colour: two colours
    // with "20" and "40;50" read as 100/100 throughout, although the weights were complete. Of the
    // bad colours just "7/8/9/10" gets through, without its fourth number.
    const Case cases[] = {
        {"short stats tick the rest", false, {"(value)", "(stats)"}, {"1/2/3;4/5/6;7/8/9", QByteArray("\0", 1)},
         "1/2/3-;4/5/6+;7/8/9+", "4/5/6:100/100;7/8/9:100/100"},
        {"long stats are cut", false, {"(value)", "(stats)"}, {"1/2/3", QByteArray("\1\0\0", 3)}, "1/2/3+",
         "1/2/3:100/100"},
        {"columns used when both match", true, {"(value)", "(stats)", "(trans)", "(weight)"},
         {"1/2/3;4/5/6", QByteArray("\1\0", 2), "20;30", "40;50"}, "1/2/3+:20/40;4/5/6-:30/50", "1/2/3:20/40"},
        {"a short transition list gives 100", true, {"(value)", "(stats)", "(trans)", "(weight)"},
         {"1/2/3;4/5/6", QByteArray("\1\1", 2), "20", "40;50"}, "1/2/3+:100/100;4/5/6+:100/100",
         "1/2/3:100/100;4/5/6:100/100"},
        {"a short weight list gives 100", true, {"(value)", "(stats)", "(trans)", "(weight)"},
         {"1/2/3;4/5/6", QByteArray("\1\1", 2), "20;30", "40"}, "1/2/3+:100/100;4/5/6+:100/100",
         "1/2/3:100/100;4/5/6:100/100"},
        {"bad colours are skipped", false, {"(value)", "(stats)"},
         {"1/2;300/0/0;0/-1/0;a/b/c;;7/8/9/10", QByteArray()}, "7/8/9+", "7/8/9:100/100"},
        {"five at most", false, {"(value)"}, {"1/1/1;2/2/2;3/3/3;4/4/4;5/5/5;6/6/6;7/7/7"},
         "1/1/1+;2/2/2+;3/3/3+;4/4/4+;5/5/5+", "1/1/1:100/100;2/2/2:100/100;3/3/3:100/100;4/4/4:100/100;5/5/5:100/100"},
        {"no value empties the list", true, {"(stats)"}, {QByteArray("\1", 1)}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListsBench b;
        b.lists.addColor(c.keep, kGrey); // replaced by the read
        b.lists.setParams(c.keep, c.names, c.values);
        EXPECT_EQ(b.entries(c.keep), c.entries);
        EXPECT_EQ(b.tool(c.keep), c.tool);
    }

    // Writing has to use the tree and not the tool list: the unticked 4/5/6 with its 30/50 exists
    // in the tree alone and must still come back.
    ListsBench b;
    b.lists.setParams(true, {"(value)", "(stats)", "(trans)", "(weight)"},
                      {"1/2/3;4/5/6", QByteArray("\1\0", 2), "20;30", "40;50"});
    QStringList names;
    QVariantList values;
    b.lists.getParams(true, names, values);
    EXPECT_EQ(names, QStringList({"(value)", "(stats)", "(trans)", "(weight)"}));
    EXPECT_EQ(values, QVariantList({"1/2/3;4/5/6", QByteArray("\1\0", 2), "20;30", "40;50"}));
    // Reuses the filled lists, so the two names expected below also show that the call replaces
    // the contents instead of appending.
    b.lists.getParams(false, names, values);
    EXPECT_EQ(names, QStringList({"(value)", "(stats)"}));
    // An empty list still writes both of its names, with empty values.
    EXPECT_EQ(values, QVariantList({QString(), QByteArray()}));
}

// The settings form stores real lists of colours and numbers under a group for each list. Unlike
// in the parameter form, colours beyond the end of "(stats)" come in unticked.
TEST(ColourLists, SettingsReadAndWrite)
{
    SettingsMap store;
    const SettingsGroupRO root(&store, "Filters/OXB/Quillmere");
    {
        // This bench is gone before the next one loads, so the entries can come from the store
        // alone.
        ListsBench b;
        b.lists.setParams(true, {"(value)", "(stats)", "(trans)", "(weight)"},
                          {"1/2/3;4/5/6", QByteArray("\1\0", 2), "20;30", "40;50"});
        b.lists.setParams(false, {"(value)"}, {"7/8/9"});
        b.lists.save(root, false);
        b.lists.save(root, true);
    }
    EXPECT_EQ(store.value("Filters/OXB/Quillmere/Step3/Keep/(trans)").toList(), QVariantList({20, 30}));
    {
        ListsBench b;
        b.lists.load(root, false);
        b.lists.load(root, true);
        EXPECT_EQ(b.entries(true), "1/2/3+:20/40;4/5/6-:30/50");
        EXPECT_EQ(b.tool(true), "1/2/3:20/40");
        EXPECT_EQ(b.entries(false), "7/8/9+");
        // Loading also makes the first row current.
        EXPECT_EQ(b.keep.currentItem(), b.keep.topLevelItem(0));
    }

    // Short ticks read as not ticked; short columns as 100; what is not a
    // colour is skipped; five at most. Saving removes what was there.
    SettingsGroupRW keep(root, "Step3/Keep");
    // Seven values: the list {1, 2} is no colour, while the text "#020202" converts to one. That
    // leaves six, of which the last is cut by the limit of five.
    keep.setValue("(value)", QVariantList({QColor(1, 1, 1), QVariantList({1, 2}), QString("#020202"), QColor(3, 3, 3),
                                           QColor(4, 4, 4), QColor(5, 5, 5), QColor(6, 6, 6)}));
    // Ticks go by the position in the stored list, skipped values included. The three bytes belong
    // to 1/1/1, to the value that is no colour and to 2/2/2, so 3/3/3 at the fourth position comes
    // in unticked.
    keep.setValue("(stats)", QByteArray("\1\1\1", 3));
    // One transition for several colours is too short, so the columns fall back to 100.
    keep.setValue("(trans)", QVariantList({20}));
    // A key the lists do not write themselves; it shows that saving empties the group first.
    keep.setValue("(extra)", 1);
    ListsBench b;
    b.lists.load(root, true);
    EXPECT_EQ(b.entries(true), "1/1/1+:100/100;2/2/2+:100/100;3/3/3-:100/100;4/4/4-:100/100;5/5/5-:100/100");
    EXPECT_EQ(b.tool(true), "1/1/1:100/100;2/2/2:100/100");
    b.lists.save(root, true);
    EXPECT_FALSE(keep.contains("(extra)"));
    // One byte for each of the five listed entries, the skipped value no longer among them.
    EXPECT_EQ(keep.value("(stats)").toByteArray(), QByteArray("\1\1\0\0\0", 5));

    // Transitions for every colour but a short weight list: both columns read as 100.
    keep.setValue("(value)", QVariantList({QColor(1, 1, 1), QColor(2, 2, 2)}));
    keep.setValue("(trans)", QVariantList({20, 30}));
    keep.setValue("(weight)", QVariantList({40}));
    b.lists.load(root, true);
    // The ticks are still the five bytes saved above. The first two are 1, so both colours are
    // ticked, and the bytes left over are ignored.
    EXPECT_EQ(b.entries(true), "1/1/1+:100/100;2/2/2+:100/100");
}

TEST(ColourLists, PresetFileNames)
{
    // Blanks around the path and dots at its end go, then ".xml" is added unless the path already
    // ends in it. The ending is compared with its case, so "list.XML" becomes "list.XML.xml".
    const struct {
        const char* chosen;
        const char* saved;
    } saves[] = {
        {"/d/list.", "/d/list.xml"},         {"/d/list.XML", "/d/list.XML.xml"}, {" /d/list.xml ", "/d/list.xml"},
        {"/d/list...", "/d/list.xml"},       {"/d/list", "/d/list.xml"},
    };
    for (const auto& c : saves)
        EXPECT_EQ(MainWindow::presetSavePath(c.chosen), c.saved) << c.chosen;

    // Takes the name without its folder and replaces the last suffix, so "a.b.c" gives "a.b.xml".
    // A leading dot starts no suffix, and an empty name becomes "noname".
    const struct {
        const char* fileName;
        const char* proposed;
    } proposals[] = {
        {"photo.tif", "/d/photo.xml"}, {"", "/d/noname.xml"}, {".hidden", "/d/.hidden.xml"}, {"a.b.c", "/d/a.b.xml"}, {"/host/docs/photo.tif", "/d/photo.xml"},
    };
    for (const auto& c : proposals)
        EXPECT_EQ(MainWindow::presetProposal("/d", c.fileName), c.proposed) << c.fileName;
}

// Opens two windows in turn on the same host; the lists of the first have to be there in the
// second.
TEST(ColourLists, WindowKeepsListsAcrossRuns)
{
    MainWindowTest::FakeHost host;
    std::uint16_t code = 0;
    {
        std::unique_ptr<PluginUI> window = host.open(&code);
        // Emits the signal a pick in the picture would raise, so no mouse work on the canvas is
        // needed.
        emit window->step3ColorPicked(true, kRed);
        emit window->step3ColorPicked(false, kGreen);
        // An edit in the tree cell has to reach the window's tool data at once, before anything is
        // saved.
        window->treeKeep->topLevelItem(0)->setData(1, Qt::EditRole, 40);
        EXPECT_EQ(window->dataUtils().keepColors.value(0).trans, 40);
    }
    std::unique_ptr<PluginUI> window = host.open(&code);
    ASSERT_EQ(window->treeKeep->topLevelItemCount(), 1);
    ASSERT_EQ(window->treeDrop->topLevelItemCount(), 1);
    EXPECT_EQ(window->treeKeep->topLevelItem(0)->data(1, Qt::EditRole).toInt(), 40);
    // value(0) gives a default entry for an empty list, so a lost colour fails the comparison
    // instead of reading out of range.
    EXPECT_EQ(window->dataUtils().keepColors.value(0).color, kRed);
    EXPECT_EQ(window->dataUtils().dropColors.value(0).color, kGreen);

    // The transition and weight cells follow the brush's weight option.
    auto* delegate = qobject_cast<c_SpinBoxDelegate*>(window->treeKeep->itemDelegateForColumn(2));
    // The cast gives null if the column has a delegate of another type.
    ASSERT_NE(delegate, nullptr);
    EXPECT_FALSE(delegate->editable());
    emit window->brushTool().weightsToggled(true);
    EXPECT_TRUE(delegate->editable());
}

TEST(ColourLists, WindowDeleteButtonsTakeTheSelectionOfTheirOwnList)
{
    MainWindowTest::FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    for (const QColor& c : {kRed, kBlue})
        emit window->step3ColorPicked(true, c);
    for (const QColor& c : {kGreen, kGrey})
        emit window->step3ColorPicked(false, c);
    // Generic, so that it takes either tool list, and reduces the entries to their colours in list
    // order.
    const auto colours = [](const auto& list) {
        QList<QColor> out;
        for (const auto& entry : list)
            out << entry.color;
        return out;
    };
    // Makes the second row, blue, the one the button takes. Both lists hold two colours here, so a
    // delete in the wrong one would show.
    window->treeKeep->setCurrentItem(window->treeKeep->topLevelItem(1));
    window->btnKeepDel->click();
    EXPECT_EQ(colours(window->dataUtils().keepColors), QList<QColor>{kRed});
    EXPECT_EQ(colours(window->dataUtils().dropColors), (QList<QColor>{kGreen, kGrey}));
    window->treeDrop->setCurrentItem(window->treeDrop->topLevelItem(0));
    window->btnDropDel->click();
    EXPECT_EQ(colours(window->dataUtils().dropColors), QList<QColor>{kGrey});
    EXPECT_EQ(colours(window->dataUtils().keepColors), QList<QColor>{kRed});
    EXPECT_EQ(window->treeKeep->topLevelItemCount(), 1);
    EXPECT_EQ(window->treeDrop->topLevelItemCount(), 1);
}

// Saves both lists to a file, clears them and loads them back, then goes through the ways a load
// or save can end without changing anything.
TEST(ColourLists, PresetFilesSaveLoadAndFail)
{
    QTemporaryDir dir;
    SettingsMap store;
    MainWindow::setSettingsStore(&store, "Root");
    QString answer;
    QStringList starts;
    bool askedToSave = false;
    // Replaces the file dialog: notes which kind was asked for and where it would start, and
    // returns the prepared answer.
    MainWindow::setPresetFileChooser([&](bool save, QWidget*, const QString&, const QString& start, const QString& filter) {
        askedToSave = save;
        starts << start;
        EXPECT_EQ(filter, "Quillmere preset (*.xml)");
        return answer;
    });
    ListsBench b;
    b.lists.setParams(true, {"(value)", "(stats)", "(trans)", "(weight)"},
                      {"1/2/3;4/5/6", QByteArray("\1\0", 2), "20;30", "40;50"});
    b.lists.setParams(false, {"(value)"}, {"7/8/9"});
    // The state that the load must bring back and that the failing cases must leave alone.
    const QString keepBefore = b.entries(true), dropBefore = b.entries(false);

    // The dot at the end is dropped and the suffix added, so the file on disk is "list.xml".
    answer = dir.filePath("list.");
    b.lists.savePreset();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("list.xml")));
    // A save remembers the folder of the chosen file for the next dialog.
    EXPECT_EQ(store.value("Root/LastUsedFolder").toString(), QFileInfo(dir.path()).absoluteFilePath());

    b.lists.clear(true);
    b.lists.clear(false);
    answer = dir.filePath("list.xml");
    b.lists.setFileName("photo.tif");
    b.lists.loadPreset();
    // The dialog starts in the remembered folder, with the image's name and the preset suffix.
    EXPECT_EQ(starts.last(), QFileInfo(dir.path()).absoluteFilePath() + "/photo.xml");
    EXPECT_EQ(b.entries(true), keepBefore);
    EXPECT_EQ(b.entries(false), dropBefore);
    EXPECT_EQ(b.tool(true), "1/2/3:20/40");

    // A cancelled dialog, a file without the two groups, a missing file and
    // an unwritable folder change nothing; the failures say so.
    ASSERT_TRUE(MainWindow::savePresetFile(dir.filePath("other.xml"), {"Other"}, {{"(value)"}}, {{"1/1/1"}}));
    // Removed so that each case below shows by itself whether it writes the folder.
    store.remove("Root/LastUsedFolder");
    const struct {
        const char* name;
        QString chosen;
        bool save;
        QStringList boxes; // last box of each failure
    } cases[] = {
        {"cancelled load", QString(), false, {}},
        {"cancelled save", QString(), true, {}},
        {"other groups only", dir.filePath("other.xml"), false, {}},
        {"missing file", dir.filePath("none.xml"), false, {"Error during preset loading"}},
        {"unwritable folder", dir.filePath("no/such/list"), true, {"Error during preset saving"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        b.boxes.clear();
        answer = c.chosen;
        c.save ? b.lists.savePreset() : b.lists.loadPreset();
        // The flag keeps the kind of the latest dialog, so this shows that the call opened the
        // right one.
        EXPECT_EQ(askedToSave, c.save) << "the dialog of its kind";
        EXPECT_EQ(b.entries(true), keepBefore);
        EXPECT_EQ(b.entries(false), dropBefore);
        // value(0) of an empty list is a null string, which matches the case without boxes.
        EXPECT_EQ(b.boxes.isEmpty() ? QString() : b.boxes.last(), c.boxes.value(0));
        if (!c.boxes.isEmpty()) {
            EXPECT_EQ(b.boxes.size(), 2) << "the file's own box comes first";
        }
        // The folder is remembered as soon as a file was chosen, even if reading or writing it
        // then fails; a cancelled dialog leaves it unset.
        EXPECT_EQ(store.contains("Root/LastUsedFolder"), !c.chosen.isEmpty());
        store.remove("Root/LastUsedFolder");
    }
    // The chooser refers to locals of this test and the store is one of them, so neither may stay
    // registered after the end.
    MainWindow::setPresetFileChooser({});
    MainWindow::setSettingsStore(nullptr);
}

// Calls from another tree or without an item leave both lists as they are.
TEST(ColourLists, ChangesFromElsewhereAreIgnored)
{
    ListsBench b;
    b.lists.addColor(false, kRed);
    // Not connected to the lists, so the test calls itemChanged by hand.
    QTreeWidget other;
    auto* stray = new QTreeWidgetItem(&other);
    // The same colour as the Drop entry, but unticked: if the lists took this item for their own,
    // red would leave the tool list.
    stray->setData(0, Qt::UserRole, kRed);
    stray->setCheckState(0, Qt::Unchecked);
    b.lists.itemChanged(&other, stray, 0);
    b.lists.itemChanged(&b.drop, nullptr, 0);
    b.lists.itemChanged(&b.keep, nullptr, 1);
    // A new, valid colour, so a recolour that was wrongly accepted would show in the entries.
    b.chosen = kBlue;
    b.lists.recolor(&b.drop, nullptr, 0);
    b.lists.recolor(&other, stray, 0);
    EXPECT_EQ(b.entries(false), "255/0/0+");
    EXPECT_EQ(b.tool(false), "255/0/0:100/100");
}

// On a wide-gamut screen an entry shows its colour in the screen's values
// and keeps it in working sRGB; a colour chosen on the screen is stored
// back in sRGB. sRGB's red is about (219, 0, 0) in the wide profile's values.
TEST(ColourLists, EntriesShowScreenValuesAndStoreWorkingOnes)
{
    using Orvik::DataStorage::cManagerCMM_Profile;
    Orvik::DataStorage::registerColorServices();
    cManagerCMM_Profile* profiles = cManagerCMM_Profile::instance();
    ASSERT_NE(profiles, nullptr);
    const QString screen = cManagerCMM_Profile::screenProfileName(nullptr);
    // Puts the screen's own profile back when the test ends, also when an assertion leaves it
    // early; otherwise later tests would draw with the wide one. The original is fetched here,
    // before the replacement is registered.
    struct Restore {
        cManagerCMM_Profile* profiles;
        QString name;
        Orvik::CMM::cProfile::ptr_t original;
        ~Restore() { profiles->registerProfile(name, original); }
    } restore{profiles, screen, profiles->getProfile(screen)};
    Orvik::CMM::cProfile::ptr_t wide(new Orvik::CMM::cProfile);
    // Read from the system's colour files; without that file the test stops here and fails.
    ASSERT_TRUE(wide.data()->loadFromFile(QStringLiteral("/usr/share/color/argyll/ref/ClayRGB1998.icm")));
    // Registered before any colour is added, so the swatches below are worked out with the wide
    // profile.
    profiles->registerProfile(screen, wide);

    ListsBench b;
    b.lists.addColor(true, kRed);
    b.lists.addColor(true, kBlue);
    const QColor shown = b.keep.topLevelItem(0)->data(0, Qt::DecorationRole).value<QColor>();
    // The tolerances leave room for rounding in the conversion.
    EXPECT_NEAR(shown.red(), 219, 3);
    EXPECT_LE(shown.green() + shown.blue(), 4);
    // The stored colours are still exact, as showing them in screen values does not write back to
    // the entry.
    EXPECT_EQ(b.entries(true), "255/0/0+:100/100;0/0/255+:100/100");

    // Given in screen values, as a dialog on that screen would return it; the stored colour must
    // come out near sRGB's 255/0/0.
    b.chosen = QColor(219, 0, 0);
    b.lists.recolor(&b.keep, b.keep.topLevelItem(1), 0);
    const QColor stored = b.keep.topLevelItem(1)->data(0, Qt::UserRole).value<QColor>();
    EXPECT_GE(stored.red(), 252);
    EXPECT_LE(stored.green() + stored.blue(), 4);
    // The swatch has to match the choice exactly, while the stored colour above is allowed a small
    // conversion error.
    EXPECT_EQ(b.keep.topLevelItem(1)->data(0, Qt::DecorationRole).value<QColor>(), b.chosen);
}

} // namespace ColourListsTest

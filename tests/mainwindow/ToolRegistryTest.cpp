// The tool registry's settings: what is read at construction, what is
// written back at destruction, and the selection menu's default.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "mainwindow/StandIns.h"
#include "mainwindow/ToolRegistry.h"
#include "tools/brushes/BrushTool.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <map>

using namespace Orvik;
using namespace MainWindowTest;
using MainWindow::ToolEntry;

namespace {

// The registry over stand-in tools, one per entry, with its own buttons and,
// for the selection entries, menu actions.
struct RegistryBench {
    // Builds entries in the order of the definitions. That order matters, because the settings
    // name an entry by its position plus one: index 1 is Tool2, index 8 is Tool9.
    RegistryBench()
    {
        for (const MainWindow::ToolDefinition& d : MainWindow::toolDefinitions()) {
            auto* button = new QToolButton(&owner);
            // A button that is not checkable ignores setChecked(), and the tests read the active
            // entry from isChecked().
            button->setCheckable(true);
            MyAbstractTool* tool = nullptr;
            // Definitions without parameters, ids 20 and 21 in the table below, get no tool, so
            // their entry holds a null pointer.
            if (!d.parameters.isEmpty()) {
                tools.push_back(std::make_unique<MainWindow::ParameterStandIn>());
                tool = tools.back().get();
            }
            ToolEntry& entry = MainWindow::appendTool(registry.tools(), d, tool, tool, button);
            // Ids 14 to 17 are the selection entries. They need an action because reading the
            // settings may check it and report it as the menu's default.
            if (d.id >= 14 && d.id <= 17) {
                entry.action = new QAction(&owner);
                entry.action->setCheckable(true);
            }
        }
    }
    // Looks up by tool id, not by position: entry(6) is the element at index 1. The id has to
    // exist, as the index is used unchecked.
    ToolEntry& entry(int id) { return registry.tools()[MainWindow::toolIndexById(registry.tools(), id)]; }
    void read(SettingsGroupRO& root)
    {
        // The callback stands in for the window's menu: it records each action reported as
        // default, so a test can see both which one it was and how often it was reported.
        MainWindow::readToolSettings(registry, root, [this](QAction* a) { defaults.push_back(a); });
    }

    // The members are destroyed from the bottom up: the registry goes before the tools it points
    // to, and the owner with the buttons and actions goes last.
    QWidget owner;
    std::vector<std::unique_ptr<MyAbstractTool>> tools;
    MainWindow::ToolRegistry registry;
    std::vector<QAction*> defaults;
};

} // namespace

TEST(ToolRegistry, WithoutSettingsTheFirstEntryIsActive)
{
    // The host comes first in each test because its settings store is what openRootSettings()
    // reads from.
    FakeHost host;
    RegistryBench bench;
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    bench.read(*root);
    EXPECT_EQ(MainWindow::activeToolIndex(bench.registry.tools()), 0);
    EXPECT_EQ(bench.registry.tools()[0].toolId, 5);
    EXPECT_TRUE(bench.registry.tools()[0].button->isChecked());
    // With nothing stored, an entry becomes active but no selection action is proposed as the
    // menu's default.
    EXPECT_TRUE(bench.defaults.empty());
    EXPECT_TRUE(bench.registry.modes[0].isEmpty());
    // The parameters come from the built-in definitions, since no stored value replaces them.
    EXPECT_EQ(bench.entry(6).parameters.value(QStringLiteral("penSize")), 100);
    EXPECT_EQ(bench.entry(9).parameters.value(QStringLiteral("blurRadius")).toDouble(), 1.5);
}

TEST(ToolRegistry, StoredMaxSizeIsIgnoredAndWrittenBackBuiltIn)
{
    FakeHost host;
    // The Magic Brush is the second entry: "Tool2". Text as an ini file holds it.
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/maxSize"), QStringLiteral("9"));
    // Text that converts: "33" has to arrive as the number 33 and "true" as a boolean, whereas
    // "many" for mode cannot become a number.
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/penSize"), QStringLiteral("33"));
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/useLab"), QStringLiteral("true"));
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/mode"), QStringLiteral("many"));
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/stray"), 1);
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/active"), true);
    RegistryBench bench;
    {
        const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
        // The group is closed at the end of this block, before the settings are opened again for
        // writing.
        bench.read(*root);
    }
    const ToolEntry& magic = bench.entry(6);
    EXPECT_TRUE(magic.active);
    EXPECT_EQ(MainWindow::activeToolIndex(bench.registry.tools()), 1);
    // The stored 9 is passed over for this key alone; penSize next to it does take its stored 33.
    EXPECT_EQ(magic.parameters.value(QStringLiteral("maxSize")), 500);
    EXPECT_EQ(magic.parameters.value(QStringLiteral("penSize")), 33);
    EXPECT_EQ(magic.parameters.value(QStringLiteral("useLab")), true);
    // A value that does not convert keeps the built-in one; unknown keys are not read.
    EXPECT_EQ(magic.parameters.value(QStringLiteral("mode")), 3);
    EXPECT_FALSE(magic.parameters.contains(QStringLiteral("stray")));

    // The active entry reads its parameters back from its tool before writing;
    // an inactive one writes its own, whatever its tool holds.
    ToolParameterMap live = magic.parameters;
    // Changed in the tool but not in the entry, which still holds 33. Finding 40 in the store
    // shows that the tool was asked.
    live.insert(QStringLiteral("penSize"), 40);
    magic.tool->setToolParameters(live);
    ToolParameterMap stale = bench.entry(7).parameters;
    // The reverse case: the tool of inactive entry 7 holds 5 while the entry keeps its built-in
    // 100, and 100 is what Tool3 must show.
    stale.insert(QStringLiteral("penSize"), 5);
    bench.entry(7).tool->setToolParameters(stale);
    {
        const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
        MainWindow::storeToolSettings(bench.registry, *root);
    }
    // The group has been destroyed by now; the sync brings the store up to date before it is read
    // directly.
    host.qsettings->sync();
    EXPECT_EQ(host.qsettings->value(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/maxSize")).toInt(), 500);
    EXPECT_EQ(host.qsettings->value(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/penSize")).toInt(), 40);
    // This key was in the store before the run, so storing also clears keys that the entry does
    // not know.
    EXPECT_FALSE(host.qsettings->contains(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/stray")));
    EXPECT_FALSE(host.qsettings->value(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool1/active")).toBool());
    EXPECT_TRUE(host.qsettings->value(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/active")).toBool());
    EXPECT_EQ(host.qsettings->value(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool3/penSize")).toInt(), 100);
    // The selection entries (Tool8 to Tool11) say whether they are the menu's default.
    EXPECT_TRUE(host.qsettings->contains(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool9/default")));
    // Entries outside the selection menu get no such key at all, not even a false one.
    EXPECT_FALSE(host.qsettings->contains(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool2/default")));
}

TEST(ToolRegistry, DefaultWithoutActiveMakesTheMenuDefaultOnly)
{
    FakeHost host;
    // Tool9: the ellipse selection.
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool9/default"), true);
    // Stored as false on purpose: being the menu's default must not be enough to make a tool
    // active.
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool9/active"), false);
    RegistryBench bench;
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    bench.read(*root);
    const ToolEntry& ellipse = bench.entry(15);
    // Asserted rather than expected, because the next line reads element 0.
    ASSERT_EQ(bench.defaults.size(), 1u);
    EXPECT_EQ(bench.defaults[0], ellipse.action);
    EXPECT_TRUE(ellipse.action->isChecked());
    EXPECT_FALSE(ellipse.active);
    // No stored entry is active, so the choice falls back to the first one, just as with empty
    // settings.
    EXPECT_EQ(MainWindow::activeToolIndex(bench.registry.tools()), 0);
}

TEST(ToolRegistry, BuiltInParameters)
{
    // Every tool's built-in map, key by key.
    const std::map<int, QString> expected = {
        {5, "lambda=25 maxSize=200 mode=0 penSize=50"},
        {6, "alphaPower=0 brushHard=50 decont=false maxSize=500 mode=3 penSize=100 recovery=50 recoveryColor=0 "
            "threshold=10 transition=90 useLab=false useWeight=false"},
        {7, "brushHard=50 maxSize=1000 penOpacity=100 penSize=100"},
        {8, "brushHard=50 erasedecont=false maxSize=1000 penOpacity=100 penSize=100 sampling=false tolerance=20"},
        {9, "blurRadius=1.5 brushHard=50 maxSize=200 penSize=50"},
        {10, "brushHard=50 maxSize=500 penOpacity=100 penSize=100"},
        {14, "BoundsStyle=0 CreateMode=0 Feather=0 FixedRatioX=1 FixedRatioY=1 FixedSizeX=64 FixedSizeY=64 "
             "FromCenter=false"},
        {15, "Antialias=true BoundsStyle=0 CreateMode=0 Feather=0 FixedRatioX=1 FixedRatioY=1 FixedSizeX=64 "
             "FixedSizeY=64 FromCenter=false"},
        {16, "Antialias=true CreateMode=0 Feather=0"},
        {17, "Antialias=true CreateMode=0 Feather=0"},
        {20, ""},
        {21, ""},
    };
    // Collected for every definition and compared as one map, so an extra or missing tool fails
    // the test as well as a changed value.
    std::map<int, QString> found;
    for (const MainWindow::ToolDefinition& d : MainWindow::toolDefinitions()) {
        QStringList parts;
        // Each map becomes one line of key=value pairs, so a failure prints readable text. The
        // expected strings follow the order in which the map is walked.
        for (auto it = d.parameters.cbegin(); it != d.parameters.cend(); ++it)
            parts << it.key() + QLatin1Char('=') + it.value().toString();
        found[d.id] = parts.join(QLatin1Char(' '));
    }
    EXPECT_EQ(found, expected);
}

TEST(ToolRegistry, StoredTextsAndAnActiveSelectionEntry)
{
    FakeHost host;
    // Tool9 is the ellipse selection, Tool10 the free-lines selection; an ini file holds text.
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool9/Antialias"), QStringLiteral("0"));
    host.qsettings->setValue(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool10/active"), true);
    RegistryBench bench;
    const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
    bench.read(*root);
    // The text "0" has to become the boolean false; this tool's built-in value is true, so a
    // failed conversion would show.
    EXPECT_EQ(bench.entry(15).parameters.value(QStringLiteral("Antialias")), false);
    const ToolEntry& lines = bench.entry(16);
    // Active without "default": still the menu's default, and the active tool.
    EXPECT_TRUE(lines.active);
    EXPECT_TRUE(lines.action->isChecked());
    // One report, though the entry is both active and the default.
    ASSERT_EQ(bench.defaults.size(), 1u);
    EXPECT_EQ(bench.defaults[0], lines.action);
    // The expected index is looked up by id, so the check does not depend on where the entry
    // stands in the list.
    EXPECT_EQ(MainWindow::activeToolIndex(bench.registry.tools()), MainWindow::toolIndexById(bench.registry.tools(), 16));
}

TEST(ToolRegistry, TheSelectionMenusDefaultIsKeptAcrossRuns)
{
    FakeHost host;
    {
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.open(&code);
        QAction* ellipse = nullptr;
        // Each menu action carries its tool id as data, which identifies the ellipse without
        // relying on its text or position.
        for (QAction* action : window->btnSelectMenu->menu()->actions())
            if (action->data().toInt() == 15)
                ellipse = action;
        ASSERT_TRUE(ellipse);
        // Goes through the window's own handler for a chosen tool, which also makes the action the
        // menu's default.
        window->ToggleTool(ellipse);
        ASSERT_EQ(window->btnSelectMenu->menu()->defaultAction(), ellipse);
    }
    // The window has been destroyed at the end of the block above, and that is when the settings
    // are written.
    host.qsettings->sync();
    // Tool8 to Tool11 are the four selection entries: only the ellipse is the default.
    for (int tool : {8, 9, 10, 11})
        EXPECT_EQ(host.qsettings->value(QStringLiteral("Filters/OXB/Quillmere/Mode2/Tool%1/default").arg(tool)).toBool(),
                  tool == 9)
            << tool;
    std::uint16_t code = 0;
    // A second window on the same host plays the part of the next run: it shares nothing with the
    // first but the stored settings.
    std::unique_ptr<PluginUI> window = host.open(&code);
    EXPECT_EQ(window->btnSelectMenu->menu()->defaultAction()->data().toInt(), 15);
}

TEST(ToolRegistry, TheWindowKeepsBrushParametersAcrossRuns)
{
    FakeHost host;
    {
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.open(&code);
        // The built-in active tool is quick selection; the shape selection tools are real.
        EXPECT_EQ(window->activeToolButton(), window->btnQuickBrush);
        EXPECT_TRUE(window->btnQuickBrush->isEnabled());
        EXPECT_TRUE(window->btnSelectMenu->isEnabled());
        window->selectToolById(8);
        // 77 differs from this tool's built-in 100, so finding it later cannot be a coincidence of
        // defaults.
        window->brushTool().setPenSize(77);
    }
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    // Both the chosen tool and its pen size come back: id 8 is active again and not the built-in
    // choice, quick selection.
    EXPECT_EQ(window->activeToolButton(), window->btnEraseBrush);
    EXPECT_EQ(window->brushTool().toolId(), 8);
    EXPECT_EQ(window->brushTool().penSize(), 77);
}

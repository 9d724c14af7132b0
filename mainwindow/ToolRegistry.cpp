/*
 * Keeps the built-in table of tools and carries their parameters between that table, the tool
 * entries and the settings. appendTool copies a table row into an entry; readToolSettings then
 * lays stored values over it and settles which entry is active, and storeToolSettings writes the
 * entries back. Settings are keyed by position, not by tool id, so the lists must be filled before
 * reading and in the same order on each run; an entry inserted in the middle makes the later ones
 * read their neighbours' values.
 */
#include "mainwindow/ToolRegistry.h"

#include "app/SettingsGroup.h"
#include "tools/base/MyAbstractTool.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace Orvik::MainWindow {

namespace {

const QString kMaxSize = QStringLiteral("maxSize");

ToolParameterMap params(std::initializer_list<std::pair<const char*, QVariant>> list)
{
    ToolParameterMap map;
    for (const auto& [key, value] : list)
        map.insert(QLatin1String(key), value);
    return map;
}

// The type of each literal matters: storedValue converts a setting to it. Writing 1.5 makes
// blurRadius a double; writing 2 instead would make it an int and drop the fraction of stored
// values. A key absent here is not read from the settings either.
QList<ToolDefinition> buildDefinitions()
{
    const ToolParameterMap rectangle =
        params({{"CreateMode", 0}, {"Feather", 0}, {"FromCenter", false}, {"BoundsStyle", 0}, {"FixedRatioX", 1},
                {"FixedRatioY", 1}, {"FixedSizeX", 64}, {"FixedSizeY", 64}});
    // A copy, so that the rectangle's own set stays without Antialias.
    ToolParameterMap ellipse = rectangle;
    ellipse.insert(QStringLiteral("Antialias"), true);
    const ToolParameterMap lines = params({{"CreateMode", 0}, {"Feather", 0}, {"Antialias", true}});
    return {
        {5, "PluginUIClass", "Quick Selection", "tools/smart_brush", nullptr,
         params({{"maxSize", 200}, {"penSize", 50}, {"mode", 0}, {"lambda", 25}})},
        {6, "PluginUIClass", "Magic Brush", "tools/magic_brush", nullptr,
         params({{"maxSize", 500},
                 {"penSize", 100},
                 {"brushHard", 50},
                 {"mode", 3},
                 {"threshold", 10},
                 {"transition", 90},
                 {"alphaPower", 0},
                 {"decont", false},
                 {"recovery", 50},
                 {"recoveryColor", 0},
                 {"useLab", false},
                 {"useWeight", false}})},
        {7, "PluginUIClass", "Restore Brush", "tools/history_brush", nullptr,
         params({{"maxSize", 1000}, {"penSize", 100}, {"brushHard", 50}, {"penOpacity", 100}})},
        {8, "PluginUIClass", "Erase opacity Brush", "tools/erase", nullptr,
         params({{"maxSize", 1000},
                 {"penSize", 100},
                 {"brushHard", 50},
                 {"penOpacity", 100},
                 {"sampling", false},
                 {"tolerance", 20},
                 {"erasedecont", false}})},
        {9, "PluginUIClass", "Blur Brush", "tools/blur", nullptr,
         params({{"maxSize", 200}, {"penSize", 50}, {"brushHard", 50}, {"blurRadius", 1.5}})},
        {20, nullptr, nullptr, nullptr, nullptr, {}},
        {21, nullptr, nullptr, nullptr, nullptr, {}},
        {14, "UndoRedo", "Rectangle Selection", "tools/rectangle_selection", "RectangleSelectionTool_HINT", rectangle},
        {15, "UndoRedo", "Ellipse Selection", "tools/ellipse_selection", "EllipseSelectionTool_HINT", ellipse},
        {16, "UndoRedo", "Freelines Selection", "tools/freelines_selection", "FreelinesSelectionTool_HINT", lines},
        {17, "UndoRedo", "Polylines Selection", "tools/polylines_selection", "PolylinesSelectionTool_HINT", lines},
        {10, "PluginUIClass", "Desaturation Brush", "tools/recolor_brush", nullptr,
         params({{"maxSize", 500}, {"penSize", 100}, {"brushHard", 50}, {"penOpacity", 100}})},
    };
}

// A stored value in the type of the built-in one; the built-in one when it
// does not convert (an ini file hands back text).
QVariant storedValue(const SettingsGroupRO& group, const QString& key, const QVariant& current)
{
    // A missing key yields current itself. With a built-in 50, the stored text "80" becomes the
    // int 80, while "abc" does not convert and leaves 50.
    QVariant stored = group.value(key, current);
    if (stored.userType() == current.userType())
        return stored;
    // Handled apart because QVariant turns nearly any non-empty text into true; here "maybe" keeps
    // the built-in value.
    if (current.userType() == QMetaType::Bool && stored.userType() == QMetaType::QString) {
        const QString text = stored.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return current;
    }
    if (!stored.convert(current.userType()))
        return current;
    return stored;
}

QString modeGroup(int mode)
{
    // Group names count from 1: mode 0 is "Mode1", and in toolGroup index 4 is "Tool5".
    return QStringLiteral("Mode%1").arg(mode + 1);
}

QString toolGroup(int index)
{
    return QStringLiteral("Tool%1").arg(index + 1);
}

} // namespace

const QList<ToolDefinition>& toolDefinitions()
{
    // Built once on the first call; the reference stays valid until the program ends.
    static const QList<ToolDefinition> definitions = buildDefinitions();
    return definitions;
}

// The returned reference points into the list, so use it before the next append, which may move
// the entries.
ToolEntry& appendTool(ToolList& list, const ToolDefinition& definition, DataView::AbstractTool* face,
                      MyAbstractTool* tool, QToolButton* button)
{
    ToolEntry entry;
    entry.face = face;
    entry.tool = tool;
    entry.button = button;
    entry.toolId = definition.id;
    entry.parameters = definition.parameters;
    // A separate copy: reading settings or the tool's values changes parameters, while defaults
    // keeps the built-in ones.
    entry.defaults = entry.parameters;
    if (tool) {
        // The registry's texts are static: the tool keeps references.
        if (definition.title)
            tool->setToolTitle(definition.id, QLatin1String(definition.context), QLatin1String(definition.title));
        if (definition.icon)
            tool->setToolIcon(definition.id, QLatin1String(definition.icon));
        if (definition.hint)
            tool->setToolHint(definition.id, QLatin1String(definition.hint));
    }
    list.append(entry);
    return list.last();
}

int toolIndexById(const ToolList& list, int id)
{
    // The first match wins; -1 tells the caller that the list has no such id.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].toolId == id)
            return i;
    return -1;
}

int activeToolIndex(const ToolList& list)
{
    for (int i = 0; i < list.size(); ++i)
        if (list[i].active)
            return i;
    return -1;
}

void readBackParameters(ToolEntry& entry)
{
    if (!entry.hasParameters())
        return;
    // getToolParameters takes no id, so the tool is told first which id is meant; without this it
    // could answer for another entry.
    entry.tool->setToolId(entry.toolId);
    entry.tool->getToolParameters(entry.parameters);
}

// Changes the entries, actions and buttons only. The values read are not passed on to the tools
// here, so that is left to the caller.
void readToolSettings(ToolRegistry& registry, const SettingsGroupRO& root, const MakeMenuDefault& makeDefault)
{
    for (int m = 0; m < ToolRegistry::kModes; ++m) {
        ToolList& list = registry.modes[m];
        const SettingsGroupRO mode(root, modeGroup(m));
        bool anyActive = false;
        for (int i = 0; i < list.size(); ++i) {
            ToolEntry& entry = list[i];
            const SettingsGroupRO group(mode, toolGroup(i));
            if (entry.hasParameters()) {
                // "maxSize" is the program's limit, not the user's choice.
                for (auto it = entry.parameters.begin(); it != entry.parameters.end(); ++it)
                    if (it.key() != kMaxSize)
                        it.value() = storedValue(group, it.key(), it.value());
            }
            const bool active = group.value(QStringLiteral("active"), false).toBool();
            // An entry with an action sits in a button's menu. "default" says the menu offers it
            // first, "active" that it is in use; either one checks the action and hands it to
            // makeDefault. With default true and active false, the entry is offered but its button
            // is not pressed from here.
            if (entry.action) {
                const bool isDefault = group.value(QStringLiteral("default"), false).toBool();
                if (isDefault || active) {
                    entry.action->setChecked(true);
                    if (makeDefault)
                        makeDefault(entry.action);
                } else {
                    continue;
                }
            }
            if (active) {
                entry.active = true;
                if (entry.button)
                    entry.button->setChecked(true);
                anyActive = true;
            }
        }
        // Keeps the rule that a non-empty list has an active entry, for instance on a first start
        // with no settings stored.
        if (!anyActive && !list.isEmpty()) {
            list.first().active = true;
            if (list.first().button)
                list.first().button->setChecked(true);
        }
    }
}

void storeToolSettings(ToolRegistry& registry, SettingsGroupRW& root)
{
    for (int m = 0; m < ToolRegistry::kModes; ++m) {
        ToolList& list = registry.modes[m];
        SettingsGroupRW mode(root, modeGroup(m));
        // Comes before the loop, so that it cannot take away what the loop writes.
        mode.remove(QString());
        for (int i = 0; i < list.size(); ++i) {
            ToolEntry& entry = list[i];
            SettingsGroupRW group(mode, toolGroup(i));
            if (entry.hasParameters()) {
                // Only the active entry is refreshed from its tool; the others are written with
                // the values they already hold. A tool switch that is to keep the user's values
                // therefore needs readBackParameters before the entry stops being active.
                if (entry.active)
                    readBackParameters(entry);
                // "maxSize" is written as well but has no effect later, since readToolSettings
                // skips that key.
                for (auto it = entry.parameters.cbegin(); it != entry.parameters.cend(); ++it)
                    group.setValue(it.key(), it.value());
            }
            group.setValue(QStringLiteral("active"), entry.active);
            if (entry.action) {
                // Without a button or a menu, "default" is stored as false rather than left out.
                const QMenu* menu = entry.button ? entry.button->menu() : nullptr;
                group.setValue(QStringLiteral("default"), menu && menu->defaultAction() == entry.action);
            }
        }
    }
}

} // namespace Orvik::MainWindow

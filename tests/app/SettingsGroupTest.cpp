/*
 * Exercises groups and arrays, which are prefixed views of a key/value store, and the store that
 * keeps its values in an INI file. A group puts its normalized path in front of a relative key, an
 * array adds an element number, and the read or write then goes to the shared store. The tests
 * therefore write through one object and look through another. An array of open size stores its
 * size when it is destroyed, so its scope matters.
 */
#include "app/ApplicationSettings.h"
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "platform/Registry.h"

#include "app/TestRoot.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFileInfo>
#include <QSettings>

using namespace Orvik;

TEST(SettingsGroup, PathsAndFullKeys)
{
    // Slashes are trimmed at both ends only; a doubled slash inside the path stays.
    EXPECT_EQ(SettingsGroupRO::normalizePath("//a/b//"), "a/b");
    EXPECT_EQ(SettingsGroupRO::normalizePath("a//b"), "a//b");
    // The top group has an empty prefix rather than "/", so its keys get no leading slash.
    EXPECT_EQ(SettingsGroupRO::makePrefix("/"), "");
    EXPECT_EQ(SettingsGroupRO::makePrefix("/a/"), "a/");

    SettingsMap map;
    SettingsGroupRW top(&map, "/");
    EXPECT_EQ(top.path(), "");
    EXPECT_EQ(top.fullKey("Style"), "Style");
    SettingsGroupRW tools(&map, "Tools");
    EXPECT_EQ(tools.fullKey("/Brush/Size/"), "Tools/Brush/Size");
    SettingsGroupRO brush(tools, "Brush/");
    EXPECT_EQ(brush.path(), "Tools/Brush");
    EXPECT_FALSE(brush.isWritable());
    EXPECT_TRUE(tools.isWritable());

    tools.setValue("Brush/Size", 12);
    EXPECT_EQ(brush.value("Size").toInt(), 12);
    EXPECT_EQ(brush.value("Missing", 7).toInt(), 7);
    EXPECT_TRUE(brush.contains("Size"));
    EXPECT_TRUE(brush.exists());
    // "Tool" is the beginning of "Tools" as text but not a whole component, so no such group
    // exists.
    EXPECT_FALSE(SettingsGroupRO(&map, "Tool").exists());
    // The empty key stands for the group itself: everything below Tools goes, which empties this
    // map.
    tools.remove("");
    EXPECT_FALSE(map.hasKeys());
}

TEST(SettingsGroup, KeyListsCompareThePrefixWithoutCase)
{
    SettingsMap map;
    map.setValue("tools/Brush/Size", 1);
    map.setValue("Tools/Brush/Opacity", 2);
    map.setValue("Tools/Mode", 3);
    map.setValue("Tools/Pen/Width", 4);
    map.setValue("Toolsx/Other", 5);
    const SettingsGroupRO tools(&map, "Tools");
    // The order is the map's case-sensitive one, where "T" sorts before "t", so the key stored
    // under "tools" comes last. "Toolsx/Other" does not match because the prefix ends in a slash.
    EXPECT_EQ(tools.allKeys(), QStringList({"Brush/Opacity", "Mode", "Pen/Width", "Brush/Size"}));
    EXPECT_EQ(tools.childKeys(), QStringList({"Mode"}));
    // The first component of each deeper key is listed once, although Brush occurs under both
    // spellings of the parent.
    EXPECT_EQ(tools.childGroups(), QStringList({"Brush", "Pen"}));
    EXPECT_EQ(SettingsGroupRO(&map, "").allKeys().size(), 5);

    // An empty component right below the group names no child group.
    SettingsMap stray;
    // After the prefix "Tools/" the rest is "/Size", whose first component is empty.
    stray.setValue("Tools//Size", 1);
    EXPECT_EQ(SettingsGroupRO(&stray, "Tools").childGroups(), QStringList());
}

TEST(SettingsGroup, ArraysUseNumberedGroupsAndSize)
{
    SettingsMap map;
    const SettingsGroupRW a(&map, "A");
    {
        SettingsArrayRW list(a, "List", -1);
        // Indexes count from zero and stored element names from one, so index 1 addresses
        // A/List/2.
        list.setIndex(1);
        EXPECT_EQ(list.fullKey("Name"), "A/List/2/Name");
        EXPECT_EQ(SettingsGroupRO(list, "X").path(), "A/List/2/X");
        list.setValue("Name", "second");
        list.setIndex(0);
        list.setValue("Name", "first");
        list.setIndex(2);
        list.setValue("Name", "third");
        // Going back to index 1 shows that the size follows the highest index used, 2, and not the
        // last one set: the stored size becomes 3.
        list.setIndex(1);
        EXPECT_FALSE(map.contains("A/List/size"));
    }
    EXPECT_EQ(map.value("A/List/size").toInt(), 3);

    const SettingsArrayRO read(a, "List");
    ASSERT_EQ(read.size(), 3);
    QStringList names;
    SettingsArrayRO walk(a, "List");
    for (int i = 0; i < walk.size(); ++i) {
        walk.setIndex(i);
        names << walk.value("Name").toString();
    }
    EXPECT_EQ(names, QStringList({"first", "second", "third"}));

    {
        // A known size is written at once and kept; old elements beyond it stay.
        SettingsArrayRW list(a, "List", 2);
        EXPECT_EQ(map.value("A/List/size").toInt(), 2);
        // Index 5 lies beyond the given size of 2. The value is still accepted, but the stored
        // size does not grow.
        list.setIndex(5);
        list.setValue("Name", "x");
    }
    EXPECT_EQ(map.value("A/List/size").toInt(), 2);
    EXPECT_EQ(map.value("A/List/3/Name").toString(), "third");
    EXPECT_EQ(SettingsArrayRO(a, "Missing").size(), 0);

    SettingsArrayRW elements(a, "List", 2);
    elements.setIndex(0);
    // In an array the empty key removes the current element only, here A/List/1.
    elements.remove("");
    EXPECT_FALSE(map.contains("A/List/1/Name"));
    EXPECT_TRUE(map.contains("A/List/2/Name"));
}

TEST(SettingsGroup, ColourText)
{
    EXPECT_EQ(colorToString(QColor(255, 0, 0)), "RGB(1.00000/0.00000/0.00000)");
    const QColor c = colorFromString("rgb(0.5/0.25/1)");
    // QColor keeps 16 bits per component.
    EXPECT_NEAR(c.redF(), 0.5, 1e-4);
    EXPECT_NEAR(c.greenF(), 0.25, 1e-4);
    EXPECT_DOUBLE_EQ(c.blueF(), 1.0);
    EXPECT_DOUBLE_EQ(c.alphaF(), 1.0);
    // Text with too few components, or in no known form, gives white.
    EXPECT_EQ(colorFromString("RGB(0.5/0.25)"), QColor(Qt::white));
    EXPECT_EQ(colorFromString("blue"), QColor(Qt::white));
    EXPECT_EQ(colorFromString("#FF8000"), QColor(255, 128, 0, 255));
    EXPECT_EQ(colorFromString("#123456"), QColor(0x12, 0x34, 0x56));
    // The letters before the bracket are not needed, and a component that is no number counts as
    // zero, which leaves pure blue.
    EXPECT_EQ(colorFromString("(x/0/1)"), QColor(0, 0, 255));
    // Out-of-range components saturate instead of giving an invalid colour.
    EXPECT_EQ(colorFromString("RGB(2/-1/nan)"), QColor(255, 0, 0));
    // Five decimals are enough for 16-bit components: 10 is held as 2570 of 65535 and written as
    // 0.03922, and 0.03922 * 65535 is about 2570.3, which rounds back to 2570.
    const QColor back = colorFromString(colorToString(QColor(10, 20, 30)));
    EXPECT_EQ(back, QColor(10, 20, 30));
}

TEST(SettingsStore, RegistryStoreLivesUnderTheRunRoot)
{
    ScopedTestRoot root;
    const QString path = Platform::registryStorePath(Platform::RegistryScope::User, "ORVIK", "Merrowlight");
    EXPECT_TRUE(path.startsWith(root.path() + "/")) << path.toStdString();
    EXPECT_NE(path, Platform::registryStorePath(Platform::RegistryScope::Machine, "ORVIK", "Merrowlight"));
    // Without an application name the file is named after the organization alone.
    EXPECT_TRUE(Platform::registryStorePath(Platform::RegistryScope::Machine, "ORVIK", "").endsWith("/ORVIK.ini"));

    ApplicationSettings app("Merrowlight");
    ISettings& s = app.settings();
    EXPECT_FALSE(s.hasKeys());
    EXPECT_FALSE(s.isModified());
    app.settingsGroup().setValue("Style", "Dark");
    EXPECT_TRUE(s.hasKeys());
    EXPECT_TRUE(s.isModified());
    EXPECT_EQ(s.status(), 0);
    s.sync();
    EXPECT_FALSE(s.isModified());
    EXPECT_TRUE(QFileInfo::exists(path));
    s.clear();
    EXPECT_FALSE(s.hasKeys());
    s.setValue("A/B", 1);
    s.setValue("C", 2);
    // On the store itself the empty key removes every key, and like any change it leaves the store
    // modified.
    s.remove("");
    EXPECT_FALSE(s.hasKeys());
    EXPECT_TRUE(s.isModified());
}

TEST(SettingsStore, GroupsFollowTheSettingsRootOfTheirTime)
{
    ScopedTestRoot root;
    ApplicationSettings app("Merrowlight");
    EXPECT_EQ(app.settingsGroup().path(), "");
    EXPECT_EQ(app.settingsGroup("Tools").path(), "Tools");

    app.setSettingsRoot(ApplicationSettings::runSettingsRoot());
    EXPECT_EQ(app.settingsGroup().path(), "Filters/OXB/Quillmere");
    // The root is put in front when the group is made, and the group then keeps that full path.
    SettingsGroupRW during = app.settingsGroup("Tools");
    EXPECT_EQ(during.path(), "Filters/OXB/Quillmere/Tools");
    app.setSettingsRoot(QString());

    // A group kept past the run still writes under the run's root.
    during.setValue("Size", 3);
    EXPECT_EQ(app.settings().value("Filters/OXB/Quillmere/Tools/Size").toInt(), 3);
    // The key without the root stays absent, so the write did not go by the root in force at the
    // time of writing.
    EXPECT_FALSE(app.settings().contains("Tools/Size"));
    // INI stores give strings back: readers convert.
    app.settings().sync();
    QSettings reopened(Platform::registryStorePath(Platform::RegistryScope::User, "ORVIK", "Merrowlight"),
                       QSettings::IniFormat);
    EXPECT_EQ(reopened.value("Filters/OXB/Quillmere/Tools/Size").toInt(), 3);
}

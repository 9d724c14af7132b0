// The preset store over real files: built-in and user keys, names,
// import and export, and files that are damaged or hostile.
#include "PresetsTestSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"

#include <QElapsedTimer>
#include <QFileDevice>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace PanelsTest;

namespace {

// A list loaded the way a panel loads it: built-in file, then user file.
std::unique_ptr<Presets_ExposureUI> loadedList()
{
    // Both loads add to the same list, and the flag picks the file. The paths come from the
    // locator that PresetFolders installs, so a test must have one alive before it calls this.
    auto list = std::make_unique<Presets_ExposureUI>();
    list->loadFile(true);
    list->loadFile(false);
    return list;
}

std::unique_ptr<Orvik::SettingsXML> storeOf(QByteArray& bytes)
{
    // The flag true opens the store for reading; the round trip test passes false to write into an
    // array instead. The store gets the address of the array, so callers keep a named array that
    // lives as long as the store.
    return std::make_unique<Orvik::SettingsXML>(&bytes, true);
}

} // namespace

TEST(PresetStore, BuiltInAndUserFilesGiveDotAndPlainKeysInBothLayouts)
{
    // Declared first, so it is destroyed last: the lists below are gone before the locator is
    // reset and the temporary folder is deleted.
    PresetFolders folders;
    // Built-in file in the exchange layout, user file in the user layout.
    OrvikTest::writeFileBytes(folders.builtIn(), presetXml({{"Soft", 1.5f}, {"Zero", 0.f}}, false),
                              OrvikTest::Folder::Make);
    // "Soft" stands in both files with the same value, and "Alpha" stands twice in this one, with
    // 2 and then 4, so each rule about clashing names has an entry to act on.
    OrvikTest::writeFileBytes(folders.user(),
                              presetXml({{"Soft", 1.5f}, {"Alpha", 2.f}, {"", 3.f}, {"Alpha", 4.f}}, true),
                              OrvikTest::Folder::Make);
    auto list = loadedList();
    // The dot put before a built-in name lets ".Soft" and "Soft" live side by side. "Zero" holds
    // exposure 0, which equals the defaults, so it gives no key. The dot sorts before the letters,
    // hence ".Soft" comes first.
    EXPECT_EQ(list->keys(), (QStringList{".Soft", "Alpha", "Soft"}));
    // The first occurrence of a name wins; defaults and empty names are dropped.
    EXPECT_FLOAT_EQ(exposureOf(list->find("Alpha")), 2.f);
    EXPECT_FLOAT_EQ(exposureOf(list->find(".Soft")), 1.5f);
    // Filling the list from files does not count as a change, even when entries were dropped on
    // the way.
    EXPECT_FALSE(list->isModified());

    // The first equal key in key order names a parameter set.
    EXPECT_EQ(list->findPresetName(exposure(1.5f).get()), ".Soft");
    EXPECT_EQ(list->findPresetName(exposure(2.f).get()), "Alpha");
    // No key holds the defaults, so this answer cannot come from a stored entry: a default set
    // gives "Default", and a set that matches neither the defaults nor a key gives "Custom".
    EXPECT_EQ(list->findPresetName(exposure(0.f).get()), "Default");
    EXPECT_EQ(list->findPresetName(exposure(7.f).get()), "Custom");
}

TEST(PresetStore, NewCustomNamesAreNeverReused)
{
    PresetFolders folders;
    Presets_ExposureUI list;
    // A stored "Custom_2" blocks that number: the first call gives 1, the second has to step over
    // 2 and gives 3.
    list.setPreset("Custom_2", exposure(1));
    EXPECT_EQ(list.newCustomName(), "Custom_1");
    EXPECT_EQ(list.newCustomName(), "Custom_3");
    // Removing the preset frees the name "Custom_2", yet the next number is 4. The counter only
    // moves forward, and names already handed out are not given again although "Custom_1" and
    // "Custom_3" were never stored.
    list.remove("Custom_2");
    EXPECT_EQ(list.newCustomName(), "Custom_4");
}

TEST(PresetStore, SignalsTellAddedReplacedAndRemoved)
{
    PresetFolders folders;
    Presets_ExposureUI list;
    // The spy keeps the arguments of each emission; index 1 below is the second argument, the kind
    // of change.
    QSignalSpy spy(&list, &Presets::changed);
    list.setPreset("A", exposure(1));
    list.setPreset("A", exposure(2));
    list.remove("A");
    // The key is already gone, so this call must stay silent: four calls give three signals.
    list.remove("A");
    // An ASSERT, because the lines below index the spy and would read past its end if a signal
    // were missing.
    ASSERT_EQ(spy.size(), 3);
    EXPECT_EQ(spy[0][1].toInt(), Presets::Added);
    EXPECT_EQ(spy[1][1].toInt(), Presets::Replaced);
    EXPECT_EQ(spy[2][1].toInt(), Presets::Removed);
}

TEST(PresetStore, ARemovedPresetIsGoneFromTheUserFile)
{
    PresetFolders folders;
    {
        // The inner block destroys this list before the next one is loaded, so what the second
        // list knows can only have come from the file.
        Presets_ExposureUI list;
        list.setPreset("A", exposure(1));
        list.setPreset("B", exposure(2));
        ASSERT_TRUE(list.flush());
    }
    {
        auto list = loadedList();
        ASSERT_EQ(list->keys(), (QStringList{"A", "B"}));
        // The file still holds "A" at this point. The flush has to write the file without it;
        // merely adding or updating entries would bring "A" back at the next load.
        list->remove("A");
        EXPECT_TRUE(list->flush());
    }
    EXPECT_EQ(loadedList()->keys(), QStringList{"B"});
}

TEST(PresetStore, ImportRenamesReplacesAndDeletesOnlyUserPresets)
{
    PresetFolders folders;
    OrvikTest::writeFileBytes(folders.builtIn(), presetXml({{"Soft", 1.5f}}, false), OrvikTest::Folder::Make);
    auto list = loadedList();
    // "(" sorts before ".", so this user key lies in front of ".Soft" while "Warm" lies behind it.
    // User keys are therefore not one contiguous run, which matters for the deletion at the end of
    // the test.
    list->setPreset("(old)", exposure(9));
    QByteArray warm = presetXml({{"Warm", 1.f}}, false);
    // The same name is imported three times with replacing off. The first round finds it free and
    // stores "Warm", the second must step aside to "Warm1" and the third to "Warm2".
    for (int i = 0; i < 3; ++i) {
        auto store = storeOf(warm);
        list->importPresets(*store, {"Warm"}, false, false);
    }
    EXPECT_EQ(list->keys(), (QStringList{"(old)", ".Soft", "Warm", "Warm1", "Warm2"}));

    // Replace with the defaults removes the entry.
    QByteArray zero = presetXml({{"Warm1", 0.f}, {"Warm", 3.f}}, false);
    auto store = storeOf(zero);
    // The third argument turns replacing on, the fourth would delete the user presets first.
    // "Warm1" arrives with exposure 0, equal to the defaults, and so disappears, while "Warm"
    // changes from 1 to 3 under its own name.
    list->importPresets(*store, {"Warm1", "Warm"}, true, false);
    EXPECT_EQ(list->keys(), (QStringList{"(old)", ".Soft", "Warm", "Warm2"}));
    EXPECT_FLOAT_EQ(exposureOf(list->find("Warm")), 3.f);

    // deleteAll erases every user key, and only those, even beside "(old)".
    QByteArray other = presetXml({{"New", 2.f}}, false);
    auto store2 = storeOf(other);
    list->importPresets(*store2, {"New"}, false, true);
    // "(old)", "Warm" and "Warm2" are gone and the built-in stays. "New" survives because the
    // deletion comes before the import, not after it.
    EXPECT_EQ(list->keys(), (QStringList{".Soft", "New"}));
    EXPECT_TRUE(list->isModified());
}

TEST(PresetStore, ImportTakesOnlyTheTickedPresetsAndNoFixedEntry)
{
    PresetFolders folders;
    // Neither file exists here, so both loads leave the list empty and every key seen later stems
    // from the import.
    auto list = loadedList();
    // "Default" and "Custom" name the combo's own rows, never a preset.
    QByteArray file = presetXml({{"Warm", 1.f}, {"Cold", 2.f}, {"Default", 3.f}, {"Custom", 4.f}}, false);
    auto store = storeOf(file);
    // The file also holds "Warm", which is not asked for and must stay out. The two reserved names
    // are asked for and must stay out all the same.
    list->importPresets(*store, {"Cold", "Default", "Custom"}, false, false);
    EXPECT_EQ(list->keys(), QStringList{"Cold"});
    EXPECT_FLOAT_EQ(exposureOf(list->find("Cold")), 2.f);
}

TEST(PresetStore, LeadingDotsNeverMakeAUserPresetBuiltIn)
{
    PresetFolders folders;
    // "..Hidden" has two dots: stripping just one would leave ".Hidden", which is still the form
    // of a built-in key.
    OrvikTest::writeFileBytes(folders.user(),
                              presetXml({{"..Hidden", 2.f}, {"Custom", 3.f}, {"Default", 4.f}}, true),
                              OrvikTest::Folder::Make);
    auto list = loadedList();
    QByteArray file = presetXml({{".Sneaky", 1.f}}, false);
    auto store = storeOf(file);
    // The preset is asked for by its name as it stands in the file, dot included, but is stored as
    // "Sneaky". Kept with its dot it would count as built-in, and built-ins are left out of the
    // user file and of exports.
    list->importPresets(*store, {".Sneaky"}, false, false);
    EXPECT_EQ(list->keys(), (QStringList{"Hidden", "Sneaky"}));
    // Both are written, exported and deletable like any user preset.
    ASSERT_TRUE(list->saveUserFile());
    auto again = loadedList();
    EXPECT_EQ(again->keys(), (QStringList{"Hidden", "Sneaky"}));
    EXPECT_TRUE(Presets::isReservedName(".x"));
    EXPECT_TRUE(Presets::isReservedName("Default"));
    EXPECT_TRUE(Presets::isReservedName("Custom"));
    // The comparison is case-sensitive, so "custom" remains a name a user may take.
    EXPECT_FALSE(Presets::isReservedName("custom"));
}

TEST(PresetStore, UserFileAndExchangeFileRoundTripAndAreWellFormed)
{
    PresetFolders folders;
    OrvikTest::writeFileBytes(folders.builtIn(), presetXml({{"Soft", 1.5f}}, false), OrvikTest::Folder::Make);
    auto list = loadedList();
    // All three parameters differ from their defaults, so a field lost in writing or reading shows
    // up in the comparison below.
    list->setPreset("B", exposure(-2.25f, 0.125f, 1.75f));
    list->setPreset("A", exposure(3.5f, -0.25f, 0.5f));
    // Names made of digits must come back as names, distinct from the numbers that the file uses
    // as group names for its items. As text, "10" sorts before "2".
    list->setPreset("10", exposure(1.f));
    list->setPreset("2", exposure(2.f));
    ASSERT_TRUE(list->flush());
    EXPECT_FALSE(list->isModified());
    EXPECT_EQ(xmllintErrors(folders.user()), QString());

    auto again = loadedList();
    EXPECT_EQ(again->keys(), list->keys());
    for (const QString& key : list->keys())
        EXPECT_TRUE(again->find(key)->IsEqual(list->find(key).get())) << key.toStdString();

    // Export, then import into an empty list: the same presets.
    const QString exchange = folders.path("out.presets");
    QByteArray xml;
    {
        // The block ends the writing store before the array is copied to a file and read again.
        Orvik::SettingsXML store(&xml, false);
        // ".Soft" is built-in and "missing" names no key. Both are passed over, and the call still
        // reports success.
        EXPECT_TRUE(list->saveToXml(store, {"A", ".Soft", "missing", "B"}));
    }
    OrvikTest::writeFileBytes(exchange, xml, OrvikTest::Folder::Make);
    EXPECT_EQ(xmllintErrors(exchange), QString());
    QStringList names;
    auto store = storeOf(xml);
    EXPECT_TRUE(list->readNames(*store, names));
    EXPECT_EQ(names, (QStringList{"A", "B"})); // built-ins are never exported
    Presets_ExposureUI fresh;
    // This is the store readNames has just gone through, so reading the names must leave it fit
    // for a second pass.
    fresh.importPresets(*store, names, false, false);
    EXPECT_EQ(fresh.keys(), (QStringList{"A", "B"}));
    EXPECT_TRUE(fresh.find("B")->IsEqual(list->find("B").get()));

    // A list with only built-ins writes a user file without keys.
    Presets_ExposureUI builtInOnly;
    builtInOnly.loadFile(true);
    // Saving with nothing to write still succeeds and leaves a file that parses (status 0) but has
    // no keys.
    ASSERT_TRUE(builtInOnly.saveUserFile());
    Orvik::SettingsXML written(folders.user(), true);
    EXPECT_EQ(written.status(), 0);
    EXPECT_FALSE(written.hasKeys());
}

TEST(PresetStore, ArrayAndAitemElementsAreRead)
{
    PresetFolders folders;
    // Each preset is spread over two elements with the same idx, one with the name and one with a
    // parameter, which have to be merged. The claimed size is 4 but only items 1 and 2 exist.
    // "Cold" has an offset alone, which is enough to differ from the defaults and be kept.
    OrvikTest::writeFileBytes(folders.user(),
                              "<?xml version=\"1.0\"?>\n<Orvik><group name=\"ExposurePreset\">"
                              "<array name=\"presets\" size=\"4\">"
                              "<aitem idx=\"1\" Name=\"Warm\"/><aitem idx=\"1\" exposition=\"1.25\"/>"
                              "<aitem idx=\"2\" Name=\"Cold\"/><aitem idx=\"2\" offset=\"-0.125\"/>"
                              "</array></group></Orvik>\n",
                              OrvikTest::Folder::Make);
    auto list = loadedList();
    EXPECT_EQ(list->keys(), (QStringList{"Cold", "Warm"}));
    EXPECT_FLOAT_EQ(exposureOf(list->find("Warm")), 1.25f);
}

TEST(PresetStore, HostileFilesLoadWhatIsSoundInBoundedTime)
{
    PresetFolders folders;
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList keys;
    };
    // The claimed size is one more than the largest 32-bit signed int, while two items are
    // present. Loading has to go by the items found; a loop up to the claimed number would run two
    // thousand million times.
    QByteArray hugeSize = presetXml({{"One", 1.f}, {"Two", 2.f}}, true, "Exposure", "2147483648");
    // Both presets start with exposure 0, so the first replacement changes both to "nan" and adds
    // offset 0.25. The second one searches for text the first produced and turns just "Big" into
    // 1e308, so the two cannot be swapped. Without the offset both would read as defaults and be
    // dropped.
    QByteArray nonFinite = presetXml({{"Nan", 0.f}, {"Big", 0.f}}, false);
    nonFinite.replace("<item exposition=\"0\"/>", "<item exposition=\"nan\"/><item offset=\"0.25\"/>");
    nonFinite.replace("<group name=\"2\"><item Name=\"Big\"/><item exposition=\"nan\"/>",
                      "<group name=\"2\"><item Name=\"Big\"/><item exposition=\"1e308\"/>");
    // The cut at 90 bytes falls inside the opening tag of "presets", before the first item. The
    // last entry gives its length of 11, since the constructor would otherwise stop at the first
    // zero byte.
    const Case cases[] = {
        {"truncated", presetXml({{"A", 1.f}}, true).left(90), {}},
        {"size 2^31 with two items", hugeSize, {"One", "Two"}},
        {"NaN and 1e308 read as the default exposure", nonFinite, {"Big", "Nan"}},
        {"another effect's file", presetXml({{"Levels", 1.f}}, true, "Levels"), {}},
        {"negative size", presetXml({{"A", 1.f}}, true, "Exposure", "-5"), {}},
        {"not XML at all", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11), {}},
    };
    for (const Case& c : cases) {
        // Each round overwrites the same user file and there is no built-in one, so the keys
        // belong to this case alone.
        OrvikTest::writeFileBytes(folders.user(), c.bytes, OrvikTest::Folder::Make);
        QElapsedTimer timer;
        timer.start();
        auto list = loadedList();
        EXPECT_LT(timer.elapsed(), 20000) << c.what; // a guard against hanging
        EXPECT_EQ(list->keys(), c.keys) << c.what;
        for (const QString& key : list->keys()) {
            const auto* p = static_cast<const ExposureUI::sPreset*>(list->find(key).get());
            EXPECT_TRUE(std::isfinite(p->params.exposure) && std::isfinite(p->params.offset)) << c.what;
        }
        QStringList names;
        // The store takes a pointer to a non-const array, while the cases are const.
        QByteArray copy = c.bytes;
        Orvik::SettingsXML store(&copy, true);
        // readNames returns false when the file offers no preset, so its result must agree with
        // the keys the load gave.
        EXPECT_EQ(list->readNames(store, names), !c.keys.isEmpty()) << c.what;
    }
    // Larger than the bound: refused unread.
    QByteArray big = presetXml({{"A", 1.f}}, true);
    // Blanks after the root element are legal XML, so the size is the one reason left to refuse
    // the file. The padding alone equals the limit, and the document in front of it pushes the
    // total over.
    big.append(QByteArray(int(Presets::kMaxFileBytes), ' '));
    OrvikTest::writeFileBytes(folders.user(), big, OrvikTest::Folder::Make);
    EXPECT_TRUE(loadedList()->keys().isEmpty());
}

TEST(PresetStore, AFailedWriteKeepsTheChangesAndTheOldFile)
{
    PresetFolders folders;
    OrvikTest::writeFileBytes(folders.user(), presetXml({{"Kept", 1.f}}, true), OrvikTest::Folder::Make);
    // The bytes are kept rather than the parsed presets, so even a rewrite with equal content but
    // another layout would be noticed.
    const QByteArray before = OrvikTest::fileBytes(folders.user());
    auto list = loadedList();
    list->setPreset("New", exposure(2));
    // The user folder becomes read-only.
    const QString dir = QFileInfo(folders.user()).absolutePath();
    // Taking the write right from the folder, not from the file, prevents new files from being
    // created in it.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(dir).isWritable(); // root ignores permissions
    if (!writable) {
        EXPECT_FALSE(list->flush());
        // A failed flush must leave the list marked as changed, otherwise "New" would be lost
        // without a further attempt to write it.
        EXPECT_TRUE(list->isModified());
        EXPECT_FALSE(list->lastError().isEmpty());
        EXPECT_EQ(OrvikTest::fileBytes(folders.user()), before);
    }
    // Writing is allowed again so that the next failure has its own cause, and so that the
    // temporary folder can be removed at the end.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A folder that cannot be created (a file stands in its way) fails alike.
    Presets::setFileLocator([&](bool, const QString& file) { return folders.user() + QStringLiteral("/") + file; });
    // The locator now places the file below Exposure.presets, which is a regular file and cannot
    // act as a folder.
    EXPECT_FALSE(list->flush());
    EXPECT_TRUE(list->isModified());
    EXPECT_EQ(OrvikTest::fileBytes(folders.user()), before);
}

TEST(PresetStore, ANumberReadsAsItselfOnlyWhenFiniteInAFloat)
{
    // The fallback is 7, a value that no readable case has, so a fallback cannot be mistaken for a
    // number that was read. "1e40" is finite as a double but beyond the float range of about
    // 3.4e38, and so falls back too.
    Orvik::SettingsMap map;
    Orvik::SettingsGroupRW group(&map, QStringLiteral("P"));
    const struct {
        QVariant stored;
        float read;
    } cases[] = {
        {QVariant(), 7.f},
        {QStringLiteral(" 2.5 "), 2.5f},
        {-3, -3.f},
        {QStringLiteral("abc"), 7.f},
        {QStringLiteral(""), 7.f},
        {QStringLiteral("nan"), 7.f},
        {QStringLiteral("-inf"), 7.f},
        {QStringLiteral("1e40"), 7.f},
        {QStringLiteral("-1e-3"), -0.001f},
    };
    for (const auto& c : cases) {
        // The rounds share one key. An invalid variant stands for a missing key, so the value of
        // an earlier round has to be removed rather than overwritten.
        if (c.stored.isValid())
            group.setValue(QStringLiteral("V"), c.stored);
        else
            group.remove(QStringLiteral("V"));
        EXPECT_EQ(Orvik::Document::readFiniteFloat(group, QStringLiteral("V"), 7.f), c.read)
            << c.stored.toString().toStdString();
    }
}

TEST(PresetStore, ArrayItemsCountOnlyNumberedKeysFromOneUpToTheClaimedSize)
{
    struct Case {
        const char* what;
        const char* size; // nullptr: no "size" key, as in the "array"/"aitem" form
        QStringList keys;
        std::vector<int> items;
    };
    // The results are zero-based: "1/Name" gives 0 and "3/Name" gives 2, with the gap kept. With
    // size 2, item 3 is beyond the end. A size that is present but unreadable yields no items,
    // unlike a missing size, which sets no upper bound.
    const Case cases[] = {
        {"unsized", nullptr, {"1/Name", "3/Name", "0/Name", "x/Name", "-2/Name", "Name"}, {0, 2}},
        {"sized", "2", {"1/Name", "2/Name", "3/Name", "0/Name"}, {0, 1}},
        {"unreadable size", "two", {"1/Name"}, {}},
    };
    for (const Case& c : cases) {
        Orvik::SettingsMap store;
        Orvik::SettingsGroupRW array(&store, QStringLiteral("presets"));
        if (c.size)
            array.setValue(QStringLiteral("size"), QString::fromLatin1(c.size));
        // The value plays no part here; the keys alone decide which items are present.
        for (const QString& key : c.keys)
            array.setValue(key, QStringLiteral("A"));
        EXPECT_EQ(Orvik::Document::presentArrayItems(array), c.items) << c.what;
    }
}

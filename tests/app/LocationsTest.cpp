/*
 * Checks the mapping from a kind of data to an ordered list of folders, and the operations built
 * on that order: lookup, choice of a writable folder, file search, removal of duplicates and the
 * search for the install folder. Tests that touch folders or the registry create a ScopedTestRoot
 * first and compute their expected paths afterwards, so that both sides see the same root. Earlier
 * folders take precedence over later ones, which is why the lists are compared with their order.
 */
#include "app/Locations.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"

#include "app/TestRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

using namespace Orvik;
using Locations::Kind;
using Platform::KnownFolder;
using Platform::knownFolderPath;

namespace {

// Makes an empty file together with its missing parent folders; an existing file would be emptied.
// A failed ASSERT leaves only this helper, not the calling test, and it needs a function that
// returns void.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QString productFolder(KnownFolder folder)
{
    return knownFolderPath(folder) + QStringLiteral("/ORVIK/Quillmere");
}

} // namespace

TEST(Locations, FolderListsOfTheKinds)
{
    ScopedTestRoot root;
    const QString install = Locations::installFolder();
    const QString local = productFolder(KnownFolder::LocalAppData);
    const QString roaming = productFolder(KnownFolder::RoamingAppData);
    const QString commonFiles = knownFolderPath(KnownFolder::CommonProgramFiles) + QStringLiteral("/ORVIK");

    // The order is part of the contract: lookups take the first folder that has the file, so the
    // local copy hides the roaming one.
    EXPECT_EQ(Locations::dirs(Kind::UserData), QStringList({local, roaming}));
    EXPECT_EQ(Locations::dirs(Kind::Presets), QStringList({local, roaming, install + QStringLiteral("/Presets")}));
    EXPECT_EQ(Locations::dirs(Kind::InstalledData),
              QStringList({commonFiles + QStringLiteral("/Quillmere"), commonFiles, install}));
    EXPECT_EQ(Locations::dirs(Kind::Textures), Locations::dirs(Kind::InstalledData));
    // The suffix belongs to the folder name itself: the cache is a sibling "Quillmere.x64" and not
    // a subfolder of the user data.
    EXPECT_EQ(Locations::dirs(Kind::Cache), QStringList({local + QStringLiteral(".x64")}));
    EXPECT_EQ(Locations::dirs(Kind::Log),
              QStringList({knownFolderPath(KnownFolder::CommonDocuments) + QStringLiteral("/ORVIK")}));
    EXPECT_EQ(Locations::dirs(Kind::NN), QStringList({commonFiles + QStringLiteral("/ONNX/models")}));
    EXPECT_EQ(Locations::dirs(Kind::OrvikActions), QStringList({install + QStringLiteral("/Presets/Actions")}));
    EXPECT_EQ(Locations::dirs(Kind::UserActions),
              QStringList({local + QStringLiteral("/Actions"), roaming + QStringLiteral("/Actions")}));
    EXPECT_EQ(Locations::dirs(Kind::Help), QStringList({install + QStringLiteral("/Help")}));
    EXPECT_EQ(Locations::dirs(Kind::FramePacks).size(), 4);
    const QString commonData = knownFolderPath(KnownFolder::CommonAppData) + QStringLiteral("/ORVIK");
    const QString commonDocs = knownFolderPath(KnownFolder::CommonDocuments) + QStringLiteral("/ORVIK");
    EXPECT_EQ(Locations::dirs(Kind::FramePacks), QStringList({commonDocs, commonFiles, commonData, install}));
    EXPECT_EQ(Locations::dirs(Kind::CommonData), QStringList({commonData + QStringLiteral("/Quillmere"), commonData, install}));
    EXPECT_EQ(Locations::dirs(Kind::CommonDoc), QStringList({commonDocs}));
    EXPECT_EQ(Locations::dirs(Kind::Binaries), QStringList({install}));
    EXPECT_EQ(Locations::dirs(Kind::Plugins), QStringList({install + QStringLiteral("/plugins")}));
    EXPECT_TRUE(Locations::dirs(Kind::Config).isEmpty());
    // value(0) gives an empty string for an empty list, so a kind without folders fails the check
    // instead of reading out of range.
    for (Kind kind : {Kind::UserDesktop, Kind::UserDocuments, Kind::UserDownloads, Kind::ColorProfiles})
        EXPECT_TRUE(Locations::dirs(kind).value(0).startsWith(root.path())) << Locations::displayName(kind).toStdString();
    // A number outside the enum must throw; an empty list would look like Config, which
    // legitimately has no folders.
    EXPECT_THROW(Locations::dirs(Kind(999)), std::runtime_error);
}

TEST(Locations, LookupPrefersEarlierFoldersAndFallsBackToTheFirst)
{
    ScopedTestRoot root;
    const QString local = productFolder(KnownFolder::LocalAppData);
    const QString roaming = productFolder(KnownFolder::RoamingAppData);
    const QString name = QStringLiteral("sets/a.presets");

    // With no file anywhere the two lookups differ: find() answers with an empty string, while
    // dir() still names the place in the first folder, including the "sets/" part of the name.
    EXPECT_TRUE(Locations::find(Kind::UserPresets, name).isEmpty());
    EXPECT_EQ(Locations::dir(Kind::UserPresets, name), local + QLatin1Char('/') + name);
    // Only the second folder has the file now, so dir() must return the existing path rather than
    // its fallback.
    touch(roaming + QLatin1Char('/') + name);
    EXPECT_EQ(Locations::find(Kind::UserPresets, name), roaming + QLatin1Char('/') + name);
    EXPECT_EQ(Locations::dir(Kind::UserPresets, name), roaming + QLatin1Char('/') + name);
    // Both copies exist from here on, and the earlier folder wins.
    touch(local + QLatin1Char('/') + name);
    EXPECT_EQ(Locations::find(Kind::UserPresets, name), local + QLatin1Char('/') + name);
    EXPECT_TRUE(Locations::find(Kind::Help, QStringLiteral("missing_page.html")).isEmpty());
    // Config has no folders, so there is no first one to fall back to.
    EXPECT_TRUE(Locations::dir(Kind::Config, name).isEmpty());
}

TEST(Locations, WritableCreatesTheFolderAndRefusesReadOnlyKinds)
{
    ScopedTestRoot root;
    const QString log = knownFolderPath(KnownFolder::CommonDocuments) + QStringLiteral("/ORVIK");
    // The folder must be absent at the start, or the checks below would not show that writable()
    // creates it.
    ASSERT_FALSE(QFileInfo::exists(log));
    EXPECT_EQ(Locations::writable(Kind::Log), log);
    EXPECT_TRUE(QFileInfo(log).isDir());
    // The log and what else lies in the vendor folder are the user's alone.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(log).constData(), &st), 0);
    // The mask drops the file type bits that stat() puts into the same field and leaves the
    // permissions.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A folder that is there already keeps its mode.
    const QString user = Locations::dirs(Kind::UserData).value(0);
    // 0750 differs from the 0700 given to new folders, so a mode that was reset by mistake would
    // show.
    ASSERT_TRUE(QDir().mkpath(user));
    ::chmod(QFile::encodeName(user).constData(), 0750);
    EXPECT_EQ(Locations::writable(Kind::UserData), user);
    ASSERT_EQ(::stat(QFile::encodeName(user).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
    // Caught by hand because the message is checked too. FAIL() returns from the test if nothing
    // was thrown.
    try {
        Locations::writable(Kind::Binaries);
        FAIL() << "no exception";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Locations::writable(Binaries) called; it's RO");
    }
    EXPECT_THROW(Locations::writable(Kind::InstalledData), std::logic_error);
    // A kind without folders is not an error here: the result is empty and nothing is thrown.
    EXPECT_TRUE(Locations::writable(Kind::Config).isEmpty());
}

TEST(Locations, FileSearchWithPatternsAndDuplicates)
{
    ScopedTestRoot root;
    const QString base = root.path() + QStringLiteral("/search");
    for (const char* f : {"a.icc", "b.ICM", "c.txt", "top.cube", "x/one.cube", "x/y/two.cube", "x/y/skip.txt"})
        touch(base + QLatin1Char('/') + QLatin1String(f));

    // A semicolon separates patterns, and case is ignored: "*.icm" finds b.ICM. Sorting keeps the
    // check independent of the order in which files are found.
    QStringList icc = Locations::filesInFolder(base, QStringLiteral("*.icc;*.icm"));
    icc.sort();
    EXPECT_EQ(icc, QStringList({base + "/a.icc", base + "/b.ICM"}));

    QStringList cubes = Locations::filesInFolder(base, QStringLiteral("**/*.cube"));
    cubes.sort();
    EXPECT_EQ(cubes, QStringList({base + "/top.cube", base + "/x/one.cube", base + "/x/y/two.cube"}));
    // A single "*" between slashes stands for exactly one level: x/y/two.cube fits, x/one.cube
    // does not.
    EXPECT_EQ(Locations::filesInFolder(base, QStringLiteral("x/*/*.cube")), QStringList({base + "/x/y/two.cube"}));
    // A comma separates patterns too. Here a.icc matches both of them but is reported once.
    EXPECT_EQ(Locations::filesInFolder(base, QStringLiteral("*.icc,*.icc")).size(), 1);

    // Both user preset folders hold a file of the same name.
    touch(productFolder(KnownFolder::LocalAppData) + "/p.txt");
    touch(productFolder(KnownFolder::RoamingAppData) + "/p.txt");
    // KeepAll keeps files of the same name when their folders differ. KeepFirst compares the file
    // name alone and keeps the one from the earlier folder.
    EXPECT_EQ(Locations::files(Kind::UserPresets, "*.txt", Locations::Duplicates::KeepAll).size(), 2);
    EXPECT_EQ(Locations::files(Kind::UserPresets, "*.txt", Locations::Duplicates::KeepFirst),
              QStringList({productFolder(KnownFolder::LocalAppData) + "/p.txt"}));
}

TEST(Locations, MergeDuplicatesPolicies)
{
    // Even KeepAll removes entries that are identical as whole strings; the first of each stays in
    // its place.
    QStringList list = {"a", "b", "a", "a", "c"};
    Locations::mergeDuplicates(list, Locations::Duplicates::KeepAll);
    EXPECT_EQ(list, QStringList({"a", "b", "c"}));

    // Only the part after the last slash counts: y/p.txt falls to x/p.txt, while y/P.txt stays
    // because case matters.
    list = QStringList({"x/p.txt", "y/p.txt", "y/P.txt"});
    Locations::mergeDuplicates(list, Locations::Duplicates::KeepFirst);
    EXPECT_EQ(list, QStringList({"x/p.txt", "y/P.txt"}));

    list = QStringList({"a", "a"});
    try {
        Locations::mergeDuplicates(list, Locations::Duplicates::KeepNewer);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Duplicates::KeepNewer -- not implemented yet");
    }
    // Exact repeats are removed before the policy is looked at, so the list has already changed
    // when the exception arrives.
    EXPECT_EQ(list, QStringList({"a"}));
    EXPECT_THROW(Locations::mergeDuplicates(list, Locations::Duplicates(7)), std::runtime_error);
}

TEST(Locations, InstallFolderLookupOrder)
{
    ScopedTestRoot root;
    // Nothing anywhere: the running program's folder.
    EXPECT_EQ(Locations::findInstallFolder(), Platform::executableFolder());

    // From here on each step adds a source that outranks the earlier ones while those stay in
    // place: program files over the running program's folder, then the user's registry value, then
    // the machine's.
    const QString programFiles = knownFolderPath(KnownFolder::ProgramFiles) + QStringLiteral("/ORVIK/Quillmere");
    QDir().mkpath(programFiles);
    EXPECT_EQ(Locations::findInstallFolder(), programFiles);

    // The folder named here is never created, so a registry value is taken without the path having
    // to exist.
    Platform::openRegistryStore(Platform::RegistryScope::User, "ORVIK", "Quillmere")->setValue("Folder", "/user/q");
    EXPECT_EQ(Locations::findInstallFolder(), QStringLiteral("/user/q"));
    Platform::openRegistryStore(Platform::RegistryScope::Machine, "ORVIK", "Quillmere")->setValue("Folder", "/m/q");
    EXPECT_EQ(Locations::findInstallFolder(), QStringLiteral("/m/q"));
    // An over-long value is not taken.
    Platform::openRegistryStore(Platform::RegistryScope::Machine, "ORVIK", "Quillmere")
        ->setValue("Folder", QString(261, QLatin1Char('x')));
    // A rejected value makes the search go on to the next source, here the user's value, and not
    // straight to the last fallback.
    EXPECT_EQ(Locations::findInstallFolder(), QStringLiteral("/user/q"));
    // The shortest and the longest value taken.
    for (const QString& taken : {QStringLiteral("/"), QString(260, QLatin1Char('y'))}) {
        // The accepted length runs from 1 to 260 characters, both ends included; the 261 above is
        // the first that is too long.
        Platform::openRegistryStore(Platform::RegistryScope::Machine, "ORVIK", "Quillmere")->setValue("Folder", taken);
        EXPECT_EQ(Locations::findInstallFolder(), taken);
    }
}

TEST(Locations, JoinKeepsExistingSeparators)
{
    // An empty folder adds no separator, since "/n" would turn a relative name into an absolute
    // path. A trailing backslash counts as a separator as well.
    EXPECT_EQ(Locations::join("", "n"), "n");
    EXPECT_EQ(Locations::join("a/", "n"), "a/n");
    EXPECT_EQ(Locations::join("a\\", "n"), "a\\n");
    EXPECT_EQ(Locations::join("a", "n"), "a/n");
}

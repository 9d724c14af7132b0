/*
 * Checks how folder paths are worked out from the environment: a root override wins, then an
 * absolute XDG variable, then a default below the home folder. Without an override, the two
 * program folders depend on neither XDG nor home. Folders made for the user are checked for their
 * permissions as well. The environment belongs to the whole process, so each test holds an
 * EnvGuard for every variable it changes, and the tests must not run at the same time in one
 * process.
 */
#include "platform/KnownFolders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

using Orvik::Platform::KnownFolder;
using Orvik::Platform::knownFolderPath;

namespace {

const KnownFolder kAll[] = {KnownFolder::LocalAppData, KnownFolder::RoamingAppData,
                            KnownFolder::CommonAppData, KnownFolder::CommonDocuments,
                            KnownFolder::CommonProgramFiles, KnownFolder::ProgramFiles,
                            KnownFolder::ColorProfiles};

// Puts a variable back when the scope ends, also when a failed ASSERT leaves the test early.
struct EnvGuard {
    explicit EnvGuard(const char* name) : name(name), had(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~EnvGuard() { had ? qputenv(name, value) : qunsetenv(name); }
    // Only the pointer is kept, so the text must outlive the guard.
    const char* name;
    // Tells an unset variable from one set to empty, so that the first is removed again and not
    // left behind as empty.
    bool had;
    QByteArray value;
};

} // namespace

TEST(KnownFolders, RootOverrideMovesEveryFolderUnderTheRootAndKeepsThemApart)
{
    EnvGuard guard(Orvik::Platform::kRootOverrideVariable);
    qputenv(Orvik::Platform::kRootOverrideVariable, "/tmp/orvik-root/");
    QSet<QString> seen;
    for (KnownFolder f : kAll) {
        const QString path = knownFolderPath(f);
        EXPECT_TRUE(path.startsWith(QLatin1String("/tmp/orvik-root/"))) << path.toStdString();
        seen.insert(path);
    }
    // The set drops duplicates, so two folders sharing a path would leave fewer than the seven
    // entries of kAll.
    EXPECT_EQ(seen.size(), int(std::size(kAll)));
}

TEST(KnownFolders, XdgVariablesAreHonouredAndRelativeOnesIgnored)
{
    EnvGuard root(Orvik::Platform::kRootOverrideVariable);
    EnvGuard data("XDG_DATA_HOME");
    EnvGuard state("XDG_STATE_HOME");
    qunsetenv(Orvik::Platform::kRootOverrideVariable);
    qputenv("XDG_DATA_HOME", "/x/data");
    // XDG paths have to be absolute, so this one counts as unset and CommonDocuments falls back to
    // .local/state below home.
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(knownFolderPath(KnownFolder::LocalAppData), QStringLiteral("/x/data"));
    EXPECT_EQ(knownFolderPath(KnownFolder::CommonAppData), QStringLiteral("/x/data/orvik-common"));
    EXPECT_TRUE(knownFolderPath(KnownFolder::CommonDocuments).endsWith(QLatin1String("/.local/state")));
}

TEST(KnownFolders, UserFoldersAreMadeForTheUserOnly)
{
    EnvGuard guard(Orvik::Platform::kRootOverrideVariable);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path();
    qputenv(Orvik::Platform::kRootOverrideVariable, QFile::encodeName(root));
    const QString top = root + QStringLiteral("/user-folder");
    const mode_t saved = ::umask(022); // a usual umask would leave group and others reading
    const bool made = Orvik::Platform::makeUserFolder(top + QStringLiteral("/a/b"));
    ::umask(saved);
    // Asserted only after the umask is back, since a failure returns at once and the mask holds
    // for the whole process.
    ASSERT_TRUE(made);
    // Missing parents are made along the way and must be as closed as the last folder.
    for (const QString& path : {top, top + QStringLiteral("/a"), top + QStringLiteral("/a/b")}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
        EXPECT_EQ(st.st_mode & 0777, 0700u) << path.toStdString();
    }
    EXPECT_TRUE(Orvik::Platform::makeUserFolder(top + QStringLiteral("/a"))); // already there
    EXPECT_FALSE(Orvik::Platform::makeUserFolder(QString()));
    QDir(top).removeRecursively();
}

TEST(KnownFolders, EachFolderFromItsXdgVariableElseItsPlaceBelowHome)
{
    EnvGuard root(Orvik::Platform::kRootOverrideVariable);
    EnvGuard data("XDG_DATA_HOME");
    EnvGuard config("XDG_CONFIG_HOME");
    EnvGuard state("XDG_STATE_HOME");
    qunsetenv(Orvik::Platform::kRootOverrideVariable);
    // The program folder's sibling lib folder, from the link to this executable.
    char exe[4096] = {};
    // readlink() writes no terminating zero; the zeroed buffer and the size less one provide it.
    ASSERT_GT(::readlink("/proc/self/exe", exe, sizeof exe - 1), 0);
    // For a program /b/bin/test this gives /b/lib.
    const QString libs = QDir::cleanPath(QFileInfo(QString::fromLocal8Bit(exe)).path() + QStringLiteral("/../lib"));
    const QString home = QDir::homePath();
    const struct {
        KnownFolder folder;
        QString set, unset; // with distinct XDG variables, and with none
    } cases[] = {
        {KnownFolder::LocalAppData, "/x/data", home + "/.local/share"},
        {KnownFolder::RoamingAppData, "/x/config", home + "/.config"},
        {KnownFolder::CommonAppData, "/x/data/orvik-common", home + "/.local/share/orvik-common"},
        {KnownFolder::CommonDocuments, "/x/state", home + "/.local/state"},
        {KnownFolder::ColorProfiles, "/x/data/icc", home + "/.local/share/icc"},
        {KnownFolder::CommonProgramFiles, libs, libs},
        {KnownFolder::ProgramFiles, "/opt", "/opt"},
    };
    qputenv("XDG_DATA_HOME", "/x/data");
    // The slash at the end must not show in the result, which is expected as /x/config.
    qputenv("XDG_CONFIG_HOME", "/x/config/");
    qputenv("XDG_STATE_HOME", "/x/state");
    for (const auto& c : cases)
        EXPECT_EQ(knownFolderPath(c.folder), c.set) << int(c.folder);
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        qunsetenv(v);
    for (const auto& c : cases)
        EXPECT_EQ(knownFolderPath(c.folder), c.unset) << int(c.folder);
}

TEST(KnownFolders, ARelativeRootIsTakenFromTheWorkingFolder)
{
    EnvGuard root(Orvik::Platform::kRootOverrideVariable);
    qputenv(Orvik::Platform::kRootOverrideVariable, "some/root");
    // From the working folder /w the path is /w/some/root/local.
    EXPECT_EQ(knownFolderPath(KnownFolder::LocalAppData), QDir::currentPath() + QStringLiteral("/some/root/local"));
}

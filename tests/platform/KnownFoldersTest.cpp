#include "platform/KnownFolders.h"

#include <gtest/gtest.h>

#include <QSet>

using Orvik::Platform::KnownFolder;
using Orvik::Platform::knownFolderPath;

namespace {

const KnownFolder kAll[] = {KnownFolder::LocalAppData, KnownFolder::RoamingAppData,
                            KnownFolder::CommonAppData, KnownFolder::CommonDocuments,
                            KnownFolder::CommonProgramFiles, KnownFolder::ProgramFiles,
                            KnownFolder::ColorProfiles};

struct EnvGuard {
    explicit EnvGuard(const char* name) : name(name), had(qEnvironmentVariableIsSet(name)), value(qgetenv(name)) {}
    ~EnvGuard() { had ? qputenv(name, value) : qunsetenv(name); }
    const char* name;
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
    EXPECT_EQ(seen.size(), int(std::size(kAll)));
}

TEST(KnownFolders, XdgVariablesAreHonouredAndRelativeOnesIgnored)
{
    EnvGuard root(Orvik::Platform::kRootOverrideVariable);
    EnvGuard data("XDG_DATA_HOME");
    EnvGuard state("XDG_STATE_HOME");
    qunsetenv(Orvik::Platform::kRootOverrideVariable);
    qputenv("XDG_DATA_HOME", "/x/data");
    qputenv("XDG_STATE_HOME", "relative/state");
    EXPECT_EQ(knownFolderPath(KnownFolder::LocalAppData), QStringLiteral("/x/data"));
    EXPECT_EQ(knownFolderPath(KnownFolder::CommonAppData), QStringLiteral("/x/data/orvik-common"));
    EXPECT_TRUE(knownFolderPath(KnownFolder::CommonDocuments).endsWith(QLatin1String("/.local/state")));
}

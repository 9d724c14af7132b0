// Each screen's profile file: the environment override first, then the
// desktop's setting, else none; nothing without a GUI application.

#include "platform/KnownFolders.h"
#include "platform/Registry.h"
#include "platform/ScreenProfiles.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Orvik::Platform;

TEST(ScreenProfiles, OverrideThenSettingElseNone)
{
    // The setting is written: under the test root, or a scratch one.
    QTemporaryDir scratch;
    const bool ownRoot = qEnvironmentVariableIsEmpty(kRootOverrideVariable);
    if (ownRoot)
        qputenv(kRootOverrideVariable, QFile::encodeName(scratch.path()));
    EXPECT_TRUE(screenProfileFiles().isEmpty()); // no application yet
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_platform";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    EXPECT_EQ(screenNumberOf(nullptr), 0);
    const auto store = openRegistryStore(RegistryScope::User, QStringLiteral("Orvik"), QStringLiteral("Display"));
    store->remove(QStringLiteral("Screen0Profile"));
    store->sync();
    qunsetenv("ORVIK_SCREEN_PROFILE0");
    EXPECT_EQ(screenProfileFiles(), QStringList{QString()});

    store->setValue(QStringLiteral("Screen0Profile"), QStringLiteral("/profiles/desk.icc"));
    store->sync();
    EXPECT_EQ(screenProfileFiles(), QStringList{QStringLiteral("/profiles/desk.icc")});
    qputenv("ORVIK_SCREEN_PROFILE0", "/profiles/override.icc");
    EXPECT_EQ(screenProfileFiles(), QStringList{QStringLiteral("/profiles/override.icc")});
    qunsetenv("ORVIK_SCREEN_PROFILE0");
    store->remove(QStringLiteral("Screen0Profile"));
    store->sync();
    if (ownRoot)
        qunsetenv(kRootOverrideVariable);
}

TEST(ScreenProfiles, AWidgetIsOnTheNumberOfItsScreen)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_platform";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    QWidget widget;
    widget.setGeometry(10, 10, 20, 20);
    widget.show();
    EXPECT_EQ(screenNumberOf(&widget), 0);
}

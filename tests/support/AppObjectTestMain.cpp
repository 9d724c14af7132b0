#include "app/OrvikApplication.h"
#include "app/TestRoot.h"
#include "platform/Registry.h"

#include <QSettings>

#include <gtest/gtest.h>

// Tests inside the application object without the widget library's hooks:
// the format tests (its settings store holds the save options) and the view
// tests that follow its interface scale. Folders and stores live in a root
// of this process; no network; the offscreen platform keeps pages headless.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ScopedTestRoot root;
    {
        const auto store = Orvik::Platform::openRegistryStore(Orvik::Platform::RegistryScope::User,
                                                              QStringLiteral("ORVIK"), QStringLiteral("Merrowlight"));
        store->setValue(QStringLiteral("NoInternet"), QStringLiteral("true"));
        store->sync();
    }
    OrvikApplication app(argc, argv, QStringLiteral("Merrowlight"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

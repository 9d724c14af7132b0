#include "app/OrvikApplication.h"
#include "app/TestRoot.h"
#include "platform/Registry.h"

#include <QSettings>

#include <gtest/gtest.h>

// The format tests run inside the application object, whose settings store
// the save options read and write; the offscreen platform keeps the option
// pages headless.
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

#pragma once

#include "app/Locations.h"
#include "app/TestRoot.h"
#include "platform/Registry.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The installation folder is computed once per process, on its first use,
// whichever test that is. Before any test runs, this fixes it in a folder of
// the test program's own, emptied when the program ends: left to the
// executable's folder, tests that write help pages would overwrite or delete
// the pages the build ships beside the worker.
class TestInstallFolderEnvironment : public ::testing::Environment {
public:
    static QString path() { return s_path; }

    void SetUp() override
    {
        const QString parent = Orvik::Platform::rootOverride().isEmpty() ? QDir::tempPath()
                                                                          : Orvik::Platform::rootOverride();
        QDir().mkpath(parent);
        m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/install-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        {
            // The store is read only while the folder is computed.
            ScopedTestRoot store;
            Orvik::Platform::openRegistryStore(Orvik::Platform::RegistryScope::Machine, QStringLiteral("ORVIK"),
                                               QStringLiteral("Quillmere"))
                ->setValue(QStringLiteral("Folder"), m_dir->path());
            s_path = Orvik::Locations::installFolder();
        }
        ASSERT_EQ(s_path, m_dir->path()) << "the installation folder was computed before the tests ran";
    }
    void TearDown() override { m_dir.reset(); }

private:
    static inline QString s_path;
    std::unique_ptr<QTemporaryDir> m_dir;
};

inline ::testing::Environment* const kTestInstallFolder =
    ::testing::AddGlobalTestEnvironment(new TestInstallFolderEnvironment);

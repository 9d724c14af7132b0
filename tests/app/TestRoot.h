#pragma once

#include "platform/KnownFolders.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

// Moves every folder and settings store into a fresh folder for one test, so
// tests that run side by side never share files.
class ScopedTestRoot {
public:
    ScopedTestRoot()
        : m_previous(qgetenv(Orvik::Platform::kRootOverrideVariable)),
          m_dir((m_previous.isEmpty() ? QDir::tempPath() : QString::fromLocal8Bit(m_previous))
                + QStringLiteral("/case-XXXXXX"))
    {
        QDir().mkpath(QDir::cleanPath(m_dir.path() + QStringLiteral("/..")));
        qputenv(Orvik::Platform::kRootOverrideVariable, QFile::encodeName(m_dir.path()));
    }
    ~ScopedTestRoot()
    {
        if (m_previous.isEmpty())
            qunsetenv(Orvik::Platform::kRootOverrideVariable);
        else
            qputenv(Orvik::Platform::kRootOverrideVariable, m_previous);
    }
    QString path() const { return m_dir.path(); }

private:
    QByteArray m_previous;
    QTemporaryDir m_dir;
};

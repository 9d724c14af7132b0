#pragma once

#include "platform/KnownFolders.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

// Moves every folder and settings store into a fresh folder for one test, so
// tests that run side by side never share files. Without a usable folder the
// test program stops: it must never fall back to the real user's folders.
class ScopedTestRoot {
public:
    ScopedTestRoot() : m_previous(qgetenv(Orvik::Platform::kRootOverrideVariable)), m_dir(templatePath(m_previous))
    {
        if (!m_dir.isValid() || m_dir.path().isEmpty()) {
            std::fprintf(stderr, "ScopedTestRoot: cannot create a test folder\n");
            std::abort();
        }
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
    static QString templatePath(const QByteArray& previous)
    {
        const QString parent = previous.isEmpty() ? QDir::tempPath() : QFile::decodeName(previous);
        QDir().mkpath(parent);
        return parent + QStringLiteral("/case-XXXXXX");
    }

    QByteArray m_previous;
    QTemporaryDir m_dir;
};

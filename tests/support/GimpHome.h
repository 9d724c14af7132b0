#pragma once

// A home for GIMP batch runs. GIMP's first start in a new home builds its
// profile (the plug-in registry, colour caches): some 5 s a start here,
// against 1 s once the profile is there. A test's own home is seeded with a
// copy of a profile made once per process, so each run stays in the test's
// folder and never sees another's files.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace OrvikTest {

namespace GimpHomeDetail {

inline void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(source, target);
    }
}

// The profile GIMP makes on an empty home; empty when GIMP did not run (the
// test's own run then says why).
inline QString madeProfile()
{
    static QTemporaryDir dir;
    static const QString made = [] {
        if (!dir.isValid())
            return QString();
        QProcess gimp;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.path());
        gimp.setProcessEnvironment(env);
        gimp.start(QStringLiteral("gimp-console"), {QStringLiteral("-i"), QStringLiteral("-d"), QStringLiteral("-f"),
                                                     QStringLiteral("-b"), QStringLiteral("(gimp-quit 0)")});
        const bool ran = gimp.waitForFinished(300000) && gimp.exitStatus() == QProcess::NormalExit &&
                         gimp.exitCode() == 0;
        return ran ? dir.path() : QString();
    }();
    return made;
}

} // namespace GimpHomeDetail

// Gives home GIMP's profile unless it has one.
inline void seedGimpHome(const QString& home)
{
    const QString made = GimpHomeDetail::madeProfile();
    if (made.isEmpty() || QFileInfo::exists(home + QStringLiteral("/.config/GIMP")))
        return;
    GimpHomeDetail::copyTree(made, home);
}

// The environment for a GIMP run whose profile lives in home.
inline QProcessEnvironment gimpEnvironment(const QString& home)
{
    seedGimpHome(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    return env;
}

} // namespace OrvikTest

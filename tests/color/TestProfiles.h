#pragma once
// The ICC profiles of the Debian packages scripts/install-deps.sh installs
// (icc-profiles-free, colord-data, argyll-ref, libgs-common), read in
// place. Missing packages fail the tests that need them: install-deps
// puts them there.

#include <QDir>
#include <QStringList>

namespace Orvik::Test {

inline QStringList debianTestProfiles()
{
    static const char* const dirs[] = {"/usr/share/color/icc", "/usr/share/color/icc/colord",
                                       "/usr/share/color/icc/ghostscript", "/usr/share/color/argyll/ref"};
    QStringList files;
    for (const char* d : dirs) {
        const QDir dir(QString::fromLatin1(d));
        for (const QString& f : dir.entryList({"*.icc", "*.icm", "*.ICC", "*.ICM"}, QDir::Files, QDir::Name))
            files << dir.filePath(f);
    }
    return files;
}

} // namespace Orvik::Test

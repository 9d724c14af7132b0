#pragma once

#include <QString>
#include <QStringList>

namespace Orvik::Locations {

// Folder kinds; each resolves to an ordered list of candidate folders.
enum class Kind {
    InstalledData,
    UserData,
    CommonData,
    CommonDoc,
    Log,
    Binaries,
    Help,
    Config,
    NN,
    Cache,
    Textures,
    Presets,
    UserPresets,
    OrvikPresets,
    FramePacks,
    OrvikActions,
    UserActions,
    Plugins,
    ColorProfiles,
    UserDesktop,
    UserDocuments,
    UserDownloads,
};

// Policy of file searches for paths found more than once.
enum class Duplicates { KeepAll = 0, KeepNewer = 1, KeepFirst = 2 };

QString displayName(Kind kind);

// Candidate folders in order of preference; nothing is created.
QStringList dirs(Kind kind);
// First candidate folder joined with the relative path that exists; empty when none.
QString find(Kind kind, const QString& relativePath);
// As find; when nothing exists, where the file is to be created (first folder).
QString dir(Kind kind, const QString& relativePath);
// First folder, created when missing. InstalledData and Binaries throw std::logic_error.
QString writable(Kind kind);
// Files matching the patterns ("*.icc;*.icm", "**/*.cube") in every candidate folder.
QStringList files(Kind kind, const QString& patterns, Duplicates policy = Duplicates::KeepAll);
// The installation folder, computed once.
QString installFolder();

// Building blocks, exposed for tests.
QString join(const QString& folder, const QString& name);
QStringList filesInFolder(const QString& folder, const QString& patterns);
void mergeDuplicates(QStringList& paths, Duplicates policy);
// The installation folder as computed on first use (no caching).
QString findInstallFolder();

} // namespace Orvik::Locations

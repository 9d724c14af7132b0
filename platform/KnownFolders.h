#pragma once

#include <QString>

namespace Orvik::Platform {

// The shell's known folders, mapped to XDG folders on Linux. Folders that
// Windows shares between all users (common documents, common application
// data) are per user here: nothing is made writable for other users.
enum class KnownFolder {
    LocalAppData,       // $XDG_DATA_HOME
    RoamingAppData,     // $XDG_CONFIG_HOME
    CommonAppData,      // $XDG_DATA_HOME/orvik-common
    CommonDocuments,    // $XDG_STATE_HOME (logs, crash reports, bridge log)
    CommonProgramFiles, // <executable folder>/../lib
    ProgramFiles,       // /opt
    ColorProfiles,      // $XDG_DATA_HOME/icc (the system's colour profile folder)
};

// Name of the environment variable that moves every folder and settings
// store under one root, so tests and sandboxed runs never touch the real
// user's files.
inline constexpr const char* kRootOverrideVariable = "ORVIK_TEST_ROOT";

// The root set by kRootOverrideVariable, or an empty string.
QString rootOverride();

// Absolute path of a known folder, without a trailing separator. The folder
// is not created.
QString knownFolderPath(KnownFolder folder);

// Creates path and any missing parent, each new folder readable and
// writable by the user only (0700); folders already there keep their mode.
// True when path is a folder afterwards.
bool makeUserFolder(const QString& path);

// Folder of the running executable.
QString executableFolder();

} // namespace Orvik::Platform

#pragma once

#include "base/ProcessIdentity.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// What a recovery file says about the document it keeps.
struct TRecoveryInfo {
    TProcessIdentity Process;      // the program that wrote it
    std::filesystem::path FileName; // the document's own file; empty for an untitled document
    std::string Title;              // the building's title, for the question
    std::string SavedAt;            // "2026/12/13 16:40:12", when it was written
    bool IsMaterialReplace = false; // the document was opened with its own definitions
};

// A running program keeps the open document's unsaved state in a recovery file of its own in the
// user's data folder ("Recovery/<host>-<pid>.kvrec"), replaced whole at every write. The file is
// the building document (with the materials it uses) and the recovery information, sealed as a
// building file is. A program that ends normally removes its file; one that was killed leaves it
// for the next start to offer.

// The folder of the recovery files below the user's data folder.
std::filesystem::path RecoveryDir(const std::filesystem::path& appDataFolder);
// The recovery file of a program.
std::filesystem::path RecoveryFileName(const std::filesystem::path& appDataFolder, const TProcessIdentity& process);

// Writes the document text (as TBuildingFile::SaveToText makes it) and `info` to `path`, making
// the folder when needed; the previous recovery file survives a failed write.
void WriteRecoveryFile(const std::filesystem::path& path, const TRecoveryInfo& info, std::string_view documentText);

struct TRecovery {
    TRecoveryInfo Info;
    std::string DocumentText;
};
// Reads a recovery file; a damaged one fails with EFileError naming it.
TRecovery ReadRecoveryFile(const std::filesystem::path& path);
// The information alone (for the question); EFileError as above.
TRecoveryInfo ReadRecoveryInfo(const std::filesystem::path& path);

// The recovery files left by programs of this host that are no longer running, newest first.
// Files of running programs (another window working now) and of other hosts are not offered.
std::vector<std::filesystem::path> FindLeftRecoveryFiles(const std::filesystem::path& appDataFolder);

// Moves a damaged recovery file aside ("<name>.damaged", numbered when taken), so that it is
// kept for inspection but never offered again. Returns the new name.
std::filesystem::path SetRecoveryFileAside(const std::filesystem::path& path);

} // namespace kalvora

#pragma once

#include "search/MaterialReplace.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kalvora {

// One file the folder run could not treat, with the reason (the reader's message).
struct TSkippedFile {
    std::filesystem::path Path;
    std::string Reason;
};

// A file whose written copy carries the set's definition of entries the file defined otherwise
// (or the file's own, with IsMaterialReplace).
struct TDifferingFile {
    std::filesystem::path Path;
    std::vector<TDifferingMaterial> Materials;
};

// What a folder run did, file by file (source paths).
struct TFolderReplaceSummary {
    std::vector<std::filesystem::path> Changed;   // a changed copy was written to the destination
    std::vector<std::filesystem::path> Unchanged; // no match: nothing written
    std::vector<TSkippedFile> Skipped;            // not a building file, damaged, or no place for its copy
    std::vector<TDifferingFile> Differing;        // changed files whose entries differed from the set's
    bool IsCancelled = false;                     // stopped by the progress callback
};

// The replacement applied to every file of a folder (not its subfolders, any extension), in name
// order, writing the changed files under the same names into a second folder.
//
// The run is made safe for a batch over the user's files: the destination must not be the source
// folder or lie inside it (real paths compared, so links and ".." do not get around it) and the
// source is never written; the destination is created when missing; each file is written
// atomically and only inside the destination (a link or special file where a copy would go is
// reported and skipped, never written through); a file that is not a building file, or is
// damaged, is reported and skipped and the run goes on. A file that cannot be written ends the run
// with its error (the destination is unusable); the files written before stay. Each file is read
// with the set as it was before the run: what one file carries never reaches the copy of another,
// nor the set itself.
class TFolderMaterialReplace : public TMaterialReplaceSettings {
public:
    std::filesystem::path SourceFolder;
    std::filesystem::path DestFolder;
    // Called before each file with its position (0-based), the number of files and its path;
    // returning false cancels the run before that file. Files finished before stay written.
    std::function<bool(std::size_t index, std::size_t count, const std::filesystem::path& file)> OnProgress;

    // Throws EFileError before anything is written when the source folder is missing or the
    // destination is the source or inside it.
    TFolderReplaceSummary Replace();
};

} // namespace kalvora

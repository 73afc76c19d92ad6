#pragma once

#include "base/Errors.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kalvora {

class TMaterial;
class TMaterialDatabase;

// Two running programs (or two windows) may share one data folder, and each writes a kind's list
// files whole. So that neither writes over what the other added, a list remembers what its files
// held when it was last read or written; before the files are written again, a change on disk
// since then is noticed, the files are read again, and this program's change (the entries it
// added, changed or removed since) is made on what they hold now.

// One file of a kind's list as it was last seen: existence, size, time and a SHA-256 of the bytes.
struct TFileStamp {
    std::filesystem::path Path;
    bool Exists = false;
    std::uintmax_t Size = 0;
    std::string Hash;

    static TFileStamp Of(const std::filesystem::path& path);
    // The contents decide; size and time alone may stay the same over a change.
    bool IsSameContent(const TFileStamp& other) const { return Exists == other.Exists && Hash == other.Hash; }
};

// What the files of a kind's list held when the list was read from them or written to them.
struct TListFileState {
    std::vector<TFileStamp> Files;
    // The entries in file order, and the lines each one writes (joined), by name.
    std::vector<std::string> Names;
    std::unordered_map<std::string, std::string> Texts;

    // Whether a file is not as it was (another program wrote it).
    bool IsChangedOnDisk() const;
};

// This program's change could not be made on the files as another program left them: both
// changed the same entry, or added entries of one name. The message names the entry and asks the
// user to make the change again on the list as it is now.
class EListChangedElsewhere : public EKalvoraError {
public:
    using EKalvoraError::EKalvoraError;
};

// The text of an entry as its kind's files hold it.
using TEntryText = std::function<std::string(const TMaterial&)>;

// Makes on `current` (the list just read from the files) the change `ours` holds compared with
// `base` (what the files held when `ours` read or last wrote them), and puts the result in `ours`:
// - entries `ours` added or changed are taken as `ours` has them; an entry changed here that the
//   other program removed is added again (with a note);
// - entries `ours` removed are removed, unless the other program changed them (kept, with a note);
// - the other program's additions and changes of entries `ours` left as they were are kept;
// - the order is that of `ours`, with the other program's new entries after the entry they follow
//   in the files.
// Both changing one entry differently, or adding one name with different contents, raises
// EListChangedElsewhere and leaves `ours` as it was. Returns the notes for the user.
std::vector<std::string> MergeListChange(const TListFileState& base, TMaterialDatabase& ours,
                                         const TMaterialDatabase& current, const TEntryText& text);

// Holds an advisory lock (flock) on the data folder while a list is checked and written, so that
// two programs never interleave the two steps. Where the folder offers no lock, nothing is held.
class TDataFolderWriteLock {
public:
    explicit TDataFolderWriteLock(const std::filesystem::path& folder);
    ~TDataFolderWriteLock();
    TDataFolderWriteLock(const TDataFolderWriteLock&) = delete;
    TDataFolderWriteLock& operator=(const TDataFolderWriteLock&) = delete;

private:
    int FFd = -1;
};

} // namespace kalvora

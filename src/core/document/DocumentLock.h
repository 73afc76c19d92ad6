#pragma once

#include "base/ProcessIdentity.h"

#include <filesystem>
#include <optional>
#include <string>

namespace kalvora {

// Who has a building file open for editing: the program that made its lock file.
struct TLockHolder {
    TProcessIdentity Process;
    std::string User;
    std::string Since; // "2026/12/13 16:40:12", when the file was opened
};

// The mark that a running program has a building file open for editing, so that a second program
// (or a second window) opens it read only instead of saving over the first one's work. The mark is
// a small text file beside the building (".~lock.<file name>#") holding the process, the host, the
// user and the time; it is made whole in one step, so no reader ever sees half of it. A lock whose
// process has ended on this host is stale: it no longer guards anything and is taken over.
class TDocumentLock {
public:
    TDocumentLock() = default;
    ~TDocumentLock();
    TDocumentLock(TDocumentLock&& other) noexcept;
    TDocumentLock& operator=(TDocumentLock&& other) noexcept;
    TDocumentLock(const TDocumentLock&) = delete;
    TDocumentLock& operator=(const TDocumentLock&) = delete;

    // Takes the lock of `document` for this program. When a running program holds it (this one
    // included, through another lock object), nothing changes and its holder comes back. A folder
    // where no lock file can be made (read only, gone) gives no lock and no holder: nobody can
    // save there either. A lock held already is released first.
    std::optional<TLockHolder> Acquire(const std::filesystem::path& document);
    // Removes the lock file, if it is still this lock's own.
    void Release();

    bool IsHeld() const { return !FLockFile.empty(); }
    // The building file this lock guards; empty when none is held.
    const std::filesystem::path& Document() const { return FDocument; }

    // The lock file of a building file.
    static std::filesystem::path LockFileName(const std::filesystem::path& document);

private:
    std::filesystem::path FDocument;
    std::filesystem::path FLockFile;
    std::string FContent;
};

// The running program that holds the lock of `document`; none when the file is free or its lock
// is stale.
std::optional<TLockHolder> FindLockHolder(const std::filesystem::path& document);

// 「このファイルは他のカルボラで開かれています (host の user、16:40 から)」 — the user, host and time
// where they are known.
std::string LockHolderText(const TLockHolder& holder);

} // namespace kalvora

/*
 * Checks TDocumentLock's lock file beside a document: Acquire returns nothing when it takes the
 * lock and reports the current holder when it refuses. Release deletes the lock file only while it
 * is still its own. A stale lock is taken over only when its process has ended on this host or the
 * file is not this program's lock. WriteLock forges another holder's file so that each of these
 * cases can be staged.
 */
#include "document/DocumentLock.h"

#include "EndedProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kalvora {
namespace {

// Overwrites the document's lock file with one naming the given process and host, in the key=value
// lines the lock reads; the takeover cases compare holder->User against its user=someone.
void WriteLock(const std::filesystem::path& document, long pid, const std::string& host)
{
    std::ofstream(TDocumentLock::LockFileName(document))
        << "Kalvora lock\npid=" << pid << "\nhost=" << host << "\nstart=0\nuser=someone\nsince=2026/01/05 09:00\n";
}

TEST(DocumentLock, IsHeldUntilReleasedAndRefusesASecondTaker)
{
    TempDir dir;
    const auto document = dir.path() / "家 1.kvrb";
    std::ofstream(document) << "x";
    TDocumentLock first;
    EXPECT_FALSE(first.Acquire(document));
    ASSERT_TRUE(first.IsHeld());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / ".~lock.家 1.kvrb#"));

    // A second lock object in the same process is refused, and the holder it reports is this very
    // process.
    TDocumentLock second;
    const auto holder = second.Acquire(document);
    ASSERT_TRUE(holder);
    EXPECT_EQ(holder->Process, TProcessIdentity::Current());
    EXPECT_FALSE(second.IsHeld());
    EXPECT_TRUE(FindLockHolder(document));

    // Another name for the same file is the same lock.
    EXPECT_TRUE(second.Acquire(dir.path() / "." / "家 1.kvrb"));

    // Once the first lock is released its file is gone, and the second object can take the lock.
    first.Release();
    EXPECT_FALSE(std::filesystem::exists(TDocumentLock::LockFileName(document)));
    EXPECT_FALSE(FindLockHolder(document));
    EXPECT_FALSE(second.Acquire(document));
    EXPECT_TRUE(second.IsHeld());
}

TEST(DocumentLock, TakesOverTheLockOfAnEndedProgramButNotOfAnotherHost)
{
    TempDir dir;
    const auto document = dir.path() / "house.kvrb";
    const std::string host = TProcessIdentity::Current().Host;
    struct TCase {
        const char* what;
        long pid;
        std::string host;
        bool isTakenOver;
    };
    const TCase cases[] = {
        {"ended process of this host", EndedProcessId(), host, true},
        {"not a lock of this program", 0, "", true},
        {"process of another host", 1, host + "-elsewhere", false},
        {"running process of this host", static_cast<long>(getppid()), host, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pid == 0)
            std::ofstream(TDocumentLock::LockFileName(document)) << "something else\n";
        else
            WriteLock(document, c.pid, c.host);
        TDocumentLock lock;
        const auto holder = lock.Acquire(document);
        EXPECT_EQ(lock.IsHeld(), c.isTakenOver);
        // A lock that is taken over gives no holder. A refused one reports the pid and user read
        // from the forged file.
        EXPECT_EQ(!holder, c.isTakenOver);
        if (holder) {
            EXPECT_EQ(holder->Process.Pid, c.pid);
            EXPECT_EQ(holder->User, "someone");
        }
        // Release leaves a lock that is not its own, so the file is removed by hand before the
        // next case.
        lock.Release();
        std::filesystem::remove(TDocumentLock::LockFileName(document));
    }
}

TEST(DocumentLock, ReleaseLeavesALockThatIsNoLongerItsOwn)
{
    TempDir dir;
    const auto document = dir.path() / "house.kvrb";
    TDocumentLock lock;
    ASSERT_FALSE(lock.Acquire(document));
    WriteLock(document, 1, TProcessIdentity::Current().Host + "-elsewhere");
    lock.Release();
    EXPECT_TRUE(FindLockHolder(document));
}

TEST(DocumentLock, AFolderWhereNoLockCanBeMadeGivesNoLockAndNoHolder)
{
    TempDir dir;
    TDocumentLock lock;
    // No lock file can be made in a folder that does not exist, and that gives neither a held lock
    // nor a holder.
    EXPECT_FALSE(lock.Acquire(dir.path() / "gone" / "house.kvrb"));
    EXPECT_FALSE(lock.IsHeld());
}

} // namespace
} // namespace kalvora

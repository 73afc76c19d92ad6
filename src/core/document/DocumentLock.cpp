#include "document/DocumentLock.h"

#include "base/TextFile.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

namespace kalvora {

namespace {

constexpr const char* kLockMark = "Kalvora lock";

std::string UserName()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return entry->pw_name;
    const char* user = std::getenv("USER");
    return user ? user : "";
}

std::string LockText(const TLockHolder& holder)
{
    std::ostringstream out;
    out << kLockMark << '\n'
        << "pid=" << holder.Process.Pid << '\n'
        << "host=" << holder.Process.Host << '\n'
        << "start=" << holder.Process.StartTicks << '\n'
        << "user=" << holder.User << '\n'
        << "since=" << holder.Since << '\n';
    return out.str();
}

// The holder a lock file names; none for a file that is not a lock of this program.
std::optional<TLockHolder> ParseLock(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != kLockMark)
        return std::nullopt;
    TLockHolder holder;
    while (std::getline(in, line)) {
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        try {
            if (key == "pid")
                holder.Process.Pid = std::stol(value);
            else if (key == "start")
                holder.Process.StartTicks = std::stoull(value);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        if (key == "host")
            holder.Process.Host = value;
        else if (key == "user")
            holder.User = value;
        else if (key == "since")
            holder.Since = value;
    }
    if (holder.Process.Pid <= 0 || holder.Process.Host.empty())
        return std::nullopt;
    return holder;
}

std::optional<std::string> ReadLockText(const std::filesystem::path& lockFile)
{
    std::ifstream in(lockFile, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::filesystem::path UniqueSibling(const std::filesystem::path& file, const char* purpose)
{
    static std::mt19937_64 random{std::random_device{}()};
    return file.parent_path() /
           (file.filename().string() + "." + purpose + "." + std::to_string(getpid()) + "." + std::to_string(random()));
}

// Makes `lockFile` with `text` in one step: the text goes into a file of its own first, which is
// then linked under the lock's name; the link fails when the name exists. EEXIST when it does,
// another errno when no file can be made there, 0 on success.
int CreateLockFile(const std::filesystem::path& lockFile, const std::string& text)
{
    const std::filesystem::path temp = UniqueSibling(lockFile, "new");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return errno;
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    int result = written ? 0 : EIO;
    if (result == 0 && ::link(temp.c_str(), lockFile.c_str()) != 0)
        result = errno;
    ::unlink(temp.c_str());
    return result;
}

std::filesystem::path Normalised(const std::filesystem::path& document)
{
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(document, ec);
    if (ec)
        return document;
    const std::filesystem::path path = std::filesystem::weakly_canonical(absolute, ec);
    return ec ? absolute : path;
}

} // namespace

std::filesystem::path TDocumentLock::LockFileName(const std::filesystem::path& document)
{
    const std::filesystem::path path = Normalised(document);
    return path.parent_path() / (".~lock." + path.filename().string() + "#");
}

std::optional<TLockHolder> FindLockHolder(const std::filesystem::path& document)
{
    const std::optional<std::string> text = ReadLockText(TDocumentLock::LockFileName(document));
    if (!text)
        return std::nullopt;
    std::optional<TLockHolder> holder = ParseLock(*text);
    if (holder && !holder->Process.IsRunning())
        return std::nullopt;
    return holder;
}

std::string LockHolderText(const TLockHolder& holder)
{
    std::string text = holder.Process.Host;
    if (!holder.User.empty())
        text += " の " + holder.User;
    if (!holder.Since.empty())
        text += "、" + holder.Since + " から";
    return text;
}

TDocumentLock::~TDocumentLock()
{
    Release();
}

TDocumentLock::TDocumentLock(TDocumentLock&& other) noexcept
    : FDocument(std::move(other.FDocument)), FLockFile(std::move(other.FLockFile)), FContent(std::move(other.FContent))
{
    other.FDocument.clear();
    other.FLockFile.clear();
}

TDocumentLock& TDocumentLock::operator=(TDocumentLock&& other) noexcept
{
    if (this != &other) {
        Release();
        FDocument = std::move(other.FDocument);
        FLockFile = std::move(other.FLockFile);
        FContent = std::move(other.FContent);
        other.FDocument.clear();
        other.FLockFile.clear();
    }
    return *this;
}

std::optional<TLockHolder> TDocumentLock::Acquire(const std::filesystem::path& document)
{
    Release();
    const std::filesystem::path lockFile = LockFileName(document);
    TLockHolder self{TProcessIdentity::Current(), UserName(), LocalNowText()};
    const std::string text = LockText(self);
    // A few rounds: a stale lock is moved away and the name tried again, while another program
    // may be doing the same.
    for (int round = 0; round < 3; ++round) {
        const int result = CreateLockFile(lockFile, text);
        if (result == 0) {
            FDocument = Normalised(document);
            FLockFile = lockFile;
            FContent = text;
            return std::nullopt;
        }
        if (result != EEXIST)
            return std::nullopt;
        const std::optional<std::string> found = ReadLockText(lockFile);
        if (!found)
            continue; // gone in the meantime
        const std::optional<TLockHolder> holder = ParseLock(*found);
        if (holder && holder->Process.IsRunning())
            return holder;
        // Stale: moved aside under a name of its own, so that of two programs taking it over only
        // one removes it, and a lock made in the meantime by a third is put back.
        const std::filesystem::path aside = UniqueSibling(lockFile, "stale");
        if (std::rename(lockFile.c_str(), aside.c_str()) != 0)
            continue;
        if (ReadLockText(aside) != found)
            (void)::link(aside.c_str(), lockFile.c_str());
        ::unlink(aside.c_str());
    }
    // Still taken after every round: someone keeps making it; count it as held.
    const std::optional<std::string> last = ReadLockText(lockFile);
    std::optional<TLockHolder> holder = last ? ParseLock(*last) : std::nullopt;
    return holder ? holder : std::optional<TLockHolder>(TLockHolder{});
}

void TDocumentLock::Release()
{
    if (FLockFile.empty())
        return;
    // Only this lock's own file goes: one that another program took over (after it judged this
    // one stale) is theirs.
    std::error_code ignored;
    if (ReadLockText(FLockFile) == FContent)
        std::filesystem::remove(FLockFile, ignored);
    FDocument.clear();
    FLockFile.clear();
    FContent.clear();
}

} // namespace kalvora

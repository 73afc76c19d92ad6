#include "base/TextFile.h"

#include "base/Cp932.h"
#include "base/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace kalvora {

std::string PathText(const std::filesystem::path& path)
{
    return path.string();
}

std::string ReadFileBytes(const std::filesystem::path& path)
{
    // One open, one size query and (for a regular file) one read: a batch reads thousands of
    // documents, and a stream read through iterators costs more than the rest of the reading.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int openError = errno;
        // A folder is named as one, also where it cannot be opened.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            throw EFileError("ファイルではなくフォルダです: " + PathText(path));
        throw EFileError("ファイルを開けません: " + PathText(path) + " (" + std::strerror(openError) + ")");
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        throw EFileError("ファイルではなくフォルダです: " + PathText(path));
    }
    std::string bytes;
    // The size is only a first guess: a file that grows, or a pipe, is read to its end. A regular
    // file that gave exactly the bytes it held when opened is whole: no further read to see its end.
    const std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    const bool isSized = S_ISREG(info.st_mode) && size > 0;
    std::size_t capacity = size > 0 ? size + 1 : 4096;
    bytes.resize(capacity);
    std::size_t length = 0;
    while (true) {
        if (length == capacity) {
            capacity *= 2;
            bytes.resize(capacity);
        }
        const ssize_t n = ::read(fd, bytes.data() + length, capacity - length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int readError = errno;
            ::close(fd);
            throw EFileError("ファイルを読み込めません: " + PathText(path) + " (" + std::strerror(readError) + ")");
        }
        if (n == 0)
            break;
        length += static_cast<std::size_t>(n);
        if (isSized && length == size)
            break;
    }
    ::close(fd);
    bytes.resize(length);
    return bytes;
}

namespace {

// ".<name>." and six random letters or digits: a name nobody can guess ahead of a save.
std::string RandomTempName(const std::string& fileName)
{
    static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::string name = "." + fileName + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[random() % (sizeof letters - 1)];
    return name;
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes)
{
    WriteFileAtomically(path, bytes, RandomTempName);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const std::function<std::string(const std::string& fileName)>& tempName)
{
    // A link is saved through: the file it points to gets the new content and the link stays a
    // link (renaming onto the link itself would leave the real file behind unchanged).
    std::filesystem::path target = path;
    std::error_code linkError;
    if (std::filesystem::is_symlink(path, linkError)) {
        std::filesystem::path resolved = std::filesystem::weakly_canonical(path, linkError);
        if (!linkError)
            target = std::move(resolved);
    }
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp;
    auto fail = [&](const std::string& what) {
        const std::string reason = std::strerror(errno);
        std::error_code ignored;
        if (!temp.empty())
            std::filesystem::remove(temp, ignored);
        throw EFileError(what + ": " + PathText(path) + " (" + reason + ")");
    };
    // A replaced file keeps its permissions (a private file stays private).
    struct stat previous {};
    const bool replaces = ::stat(target.c_str(), &previous) == 0;
    // The rename would replace a file whatever its own permissions say; a file the user may not
    // write (or one marked read-only for everybody) is refused as an editor refuses it.
    if (replaces && (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 || (previous.st_mode & 0222) == 0))
        throw EFileError("読み取り専用のファイルには上書き保存できません: " + PathText(path));
    // The temporary file is always a new file: a name that exists already (a planted link among
    // them) is never opened, never followed, and the next name is tried.
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / tempName(target.filename().string());
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
            temp = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0)
        fail("ファイルを作成できません");
    if (replaces)
        (void)::fchmod(fd, previous.st_mode & 07777);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ::close(fd);
            fail("ファイルに書き込めません");
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0)
        fail("ファイルに書き込めません");
    if (std::rename(temp.c_str(), target.c_str()) != 0)
        fail("ファイルを保存できません");
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        std::size_t lineEnd = end;
        if (lineEnd > start && text[lineEnd - 1] == '\r')
            --lineEnd;
        lines.emplace_back(text.substr(start, lineEnd - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> ReadTabTextLines(const std::filesystem::path& path)
{
    const std::string bytes = ReadFileBytes(path);
    std::vector<std::string> lines = SplitLines(bytes);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string utf8;
        if (!TryCp932ToUtf8(lines[i], utf8))
            throw EFileError(PathText(path) + " の " + std::to_string(i + 1) +
                             " 行目: シフトJIS (コードページ932) として読めない文字があります");
        lines[i] = std::move(utf8);
    }
    return lines;
}

void WriteTabTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        try {
            bytes += Utf8ToCp932(lines[i]);
        } catch (const EConvertError& e) {
            throw EFileError(PathText(path) + " の " + std::to_string(i + 1) + " 行目: " + e.what());
        }
        bytes += "\r\n";
    }
    WriteFileAtomically(path, bytes);
}

std::vector<std::string> SplitFields(std::string_view line, char separator)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t next = line.find(separator, start);
        if (next == std::string_view::npos) {
            fields.emplace_back(line.substr(start));
            return fields;
        }
        fields.emplace_back(line.substr(start, next - start));
        start = next + 1;
    }
}

std::vector<std::string> SplitTabFields(std::string_view line)
{
    return SplitFields(line, '\t');
}

std::string JoinTabFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i)
            line.push_back('\t');
        line += fields[i];
    }
    return line;
}

} // namespace kalvora

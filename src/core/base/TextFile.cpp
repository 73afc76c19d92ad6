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

std::string FileNameFromText(std::string_view text)
{
    std::string name;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        name += byte < 0x20 || byte == 0x7f || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos ? '_' : c;
    }
    const std::size_t first = name.find_first_not_of(" .");
    if (first == std::string::npos)
        return std::string();
    return name.substr(first, name.find_last_not_of(" .") - first + 1);
}

namespace {

EFileError TooLargeError(const std::filesystem::path& path)
{
    return EFileError("ファイルが大きすぎます (" + std::to_string(kMaxInputFileSize / (1024 * 1024)) + " MB まで): " +
                      PathText(path));
}

} // namespace

std::string ReadFileBytes(const std::filesystem::path& path)
{
    // One open, one size query and (for a regular file) one read: a batch reads thousands of
    // documents, and a stream read through iterators costs more than the rest of the reading.
    // Opened without waiting, so that a pipe with no writer is refused rather than hung on.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int openError = errno;
        // A folder is named as one, also where it cannot be opened.
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            throw EFileError("ファイルではなくフォルダです: " + PathText(path));
        throw EFileError("ファイルを開けません: " + PathText(path) + " (" + std::strerror(openError) + ")");
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const bool isFolder = S_ISDIR(info.st_mode);
        ::close(fd);
        if (isFolder)
            throw EFileError("ファイルではなくフォルダです: " + PathText(path));
        throw EFileError("通常のファイルではないため読み込めません: " + PathText(path));
    }
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxInputFileSize) {
        ::close(fd);
        throw TooLargeError(path);
    }
    std::string bytes;
    // The size is only a first guess: a file that grows is read to its end (within the limit). A
    // file that gave exactly the bytes it held when opened is whole: no further read to see its end.
    const std::size_t size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
    std::size_t capacity = size > 0 ? size + 1 : 4096;
    bytes.resize(capacity);
    std::size_t length = 0;
    while (true) {
        if (length == capacity) {
            if (capacity > kMaxInputFileSize) {
                ::close(fd);
                throw TooLargeError(path);
            }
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
        if (size > 0 && length == size)
            break;
    }
    ::close(fd);
    if (length > kMaxInputFileSize)
        throw TooLargeError(path);
    bytes.resize(length);
    return bytes;
}

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec) && !ec;
}

void RefuseWritingOverInput(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs)
{
    for (const std::filesystem::path& input : inputs)
        if (IsSameFile(input, output))
            throw EFileError("読み込むファイルと同じファイルには書き出せません: " + PathText(output));
}

namespace {

using TTempName = std::function<std::string(const std::string& fileName)>;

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

[[noreturn]] void FailFile(const std::string& what, const std::filesystem::path& path, int error)
{
    throw EFileError(what + ": " + PathText(path) + " (" + std::strerror(error) + ")");
}

// Where and how a file named `path` is written.
struct TWritePlan {
    std::filesystem::path Target; // the file replaced or created (a link's file for wtNamed)
    bool IsStream = false;        // a terminal, pipe or device: written into through `path`
    bool Replaces = false;        // a regular file is there already
    mode_t PreviousMode = 0;
};

TWritePlan PlanWrite(const std::filesystem::path& path, TWriteTarget mode)
{
    TWritePlan plan;
    plan.Target = path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT)
            FailFile("保存先を確認できません", path, errno);
        return plan;
    }
    if (S_ISLNK(info.st_mode)) {
        if (mode == TWriteTarget::wtInFolder)
            throw EFileError("リンクになっている名前には書き出せません: " + PathText(path));
        std::error_code ec;
        if (::stat(path.c_str(), &info) != 0) {
            // A link to a file yet to be made: the file is made where the link points.
            std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
            struct stat end {};
            if (ec || ::lstat(resolved.c_str(), &end) == 0)
                throw EFileError("リンク先に書き出せません: " + PathText(path));
            plan.Target = std::move(resolved);
            return plan;
        }
        // A link is saved through: the file it points to gets the new content and the link stays
        // a link (renaming onto the link itself would leave the real file behind unchanged).
        if (S_ISREG(info.st_mode)) {
            std::filesystem::path resolved = std::filesystem::canonical(path, ec);
            if (ec)
                throw EFileError("リンク先に書き出せません: " + PathText(path) + " (" + ec.message() + ")");
            plan.Target = std::move(resolved);
        }
    }
    if (S_ISREG(info.st_mode)) {
        plan.Replaces = true;
        plan.PreviousMode = info.st_mode;
        // The rename would replace a file whatever its own permissions say; a file the user may
        // not write (or one marked read-only for everybody) is refused as an editor refuses it.
        if (::faccessat(AT_FDCWD, plan.Target.c_str(), W_OK, AT_EACCESS) != 0 || (info.st_mode & 0222) == 0)
            throw EFileError("読み取り専用のファイルには上書き保存できません: " + PathText(path));
        return plan;
    }
    if (S_ISDIR(info.st_mode))
        throw EFileError("フォルダには書き出せません: " + PathText(path));
    // A terminal, a pipe or /dev/null named on purpose takes the bytes as they are; a disk (a
    // block device) or anything stranger is never written.
    if (mode == TWriteTarget::wtNamed && (S_ISCHR(info.st_mode) || S_ISFIFO(info.st_mode))) {
        plan.IsStream = true;
        return plan;
    }
    throw EFileError("通常のファイルではないため書き出せません: " + PathText(path));
}

// 0, or the error that stopped the writing.
int WriteAll(int fd, std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        written += static_cast<std::size_t>(n);
    }
    return 0;
}

void WriteStream(const std::filesystem::path& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        FailFile("ファイルを開けません", path, errno);
    if (const int error = WriteAll(fd, bytes)) {
        ::close(fd);
        FailFile("ファイルに書き込めません", path, error);
    }
    if (::close(fd) != 0)
        FailFile("ファイルに書き込めません", path, errno);
}

// Writes `bytes` into a new temporary file beside the plan's target and returns its name. The
// temporary file is always a new file: a name that exists already (a planted link among them) is
// never opened, never followed, and the next name is tried.
std::filesystem::path WriteTemporary(const TWritePlan& plan, const std::filesystem::path& path, std::string_view bytes,
                                     const TTempName& tempName)
{
    const std::filesystem::path folder =
        plan.Target.has_parent_path() ? plan.Target.parent_path() : std::filesystem::path(".");
    std::filesystem::path temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        const std::filesystem::path candidate = folder / tempName(plan.Target.filename().string());
        fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0)
            temp = candidate;
        else if (errno != EEXIST)
            break;
    }
    if (fd < 0)
        FailFile("ファイルを作成できません", path, errno);
    // A replaced file keeps its permissions (a private file stays private).
    if (plan.Replaces)
        (void)::fchmod(fd, plan.PreviousMode & 07777);
    int error = WriteAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        FailFile("ファイルに書き込めません", path, error);
    }
    return temp;
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes, TWriteTarget mode, const TTempName& tempName)
{
    const TWritePlan plan = PlanWrite(path, mode);
    if (plan.IsStream) {
        WriteStream(path, bytes);
        return;
    }
    const std::filesystem::path temp = WriteTemporary(plan, path, bytes, tempName);
    if (std::rename(temp.c_str(), plan.Target.c_str()) != 0) {
        const int error = errno;
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        FailFile("ファイルを保存できません", path, error);
    }
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, TWriteTarget target)
{
    WriteFile(path, bytes, target, RandomTempName);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, const TTempName& tempName)
{
    WriteFile(path, bytes, TWriteTarget::wtNamed, tempName);
}

void WriteFilesAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    struct TStaged {
        const std::filesystem::path* Path;
        TWritePlan Plan;
        std::filesystem::path Temp;
        std::string Previous; // the replaced file's bytes, to put back should a later rename fail
    };
    std::vector<TStaged> staged;
    staged.reserve(files.size());
    const auto removeTemporaries = [&] {
        std::error_code ignored;
        for (const TStaged& s : staged)
            if (!s.Temp.empty())
                std::filesystem::remove(s.Temp, ignored);
    };
    try {
        for (const auto& [path, bytes] : files) {
            TWritePlan plan = PlanWrite(path, TWriteTarget::wtNamed);
            if (plan.IsStream)
                throw EFileError("通常のファイルではないため書き出せません: " + PathText(path));
            staged.push_back({&path, std::move(plan), {}, {}});
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            TStaged& s = staged[i];
            if (s.Plan.Replaces)
                s.Previous = ReadFileBytes(s.Plan.Target);
            s.Temp = WriteTemporary(s.Plan, *s.Path, files[i].second, RandomTempName);
        }
    } catch (...) {
        removeTemporaries();
        throw;
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        TStaged& s = staged[i];
        if (std::rename(s.Temp.c_str(), s.Plan.Target.c_str()) == 0) {
            s.Temp.clear();
            continue;
        }
        const int error = errno;
        // Back to what the folder held: the files replaced so far get their contents again, the
        // ones made new go.
        for (std::size_t j = 0; j < i; ++j) {
            std::error_code ignored;
            try {
                if (staged[j].Plan.Replaces)
                    WriteFileAtomically(staged[j].Plan.Target, staged[j].Previous);
                else
                    std::filesystem::remove(staged[j].Plan.Target, ignored);
            } catch (const EFileError&) {
            }
        }
        removeTemporaries();
        FailFile("ファイルを保存できません", *s.Path, error);
    }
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
        if (lines[i].find_first_of("\r\n") != std::string::npos)
            throw EFileError(PathText(path) + " の " + std::to_string(i + 1) + " 行目: 改行を含む行は書き込めません");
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
        for (const char c : fields[i])
            line.push_back(c == '\t' || c == '\r' || c == '\n' ? ' ' : c);
    }
    return line;
}

} // namespace kalvora

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// Whole-file access with the program's safety rules. Reading reports the path on failure and takes
// regular files only, up to kMaxInputFileSize. Writing goes to a temporary file in the same folder,
// is flushed, and then renamed over the target, so a failed save never destroys the previous file;
// nothing but a regular file is ever renamed over. Every writer of the program (documents, lists,
// settings, history, PDF and CSV exports) goes through these functions, so one rule holds for all.

// Far above any real building, material list or history (a 5,000-part building is under 5 MB), and
// low enough that a batch reading ahead never fills the memory.
inline constexpr std::uintmax_t kMaxInputFileSize = 64 * 1024 * 1024;

// The whole file. A folder, a device, a pipe or a file beyond kMaxInputFileSize is refused with
// EFileError naming it (a read of /dev/zero would otherwise never end).
std::string ReadFileBytes(const std::filesystem::path& path);

// How a writer treats the name it is given.
enum class TWriteTarget {
    // A name the user gave (a save, "-o"): a link is followed to the file it names, which is
    // replaced as any file; a terminal, a pipe or a device such as /dev/null is written into as a
    // stream (the bytes are complete before it is opened). A folder, a block device or a socket is
    // refused.
    wtNamed,
    // A copy a batch makes inside a destination folder: only a new name or a regular file there is
    // written; a link or a special file in its place is refused, so nothing outside the folder is
    // ever written through it.
    wtInFolder,
};

// The temporary file is created anew, never opened through an existing name or link; a file the
// user may not write (or one marked read-only) is refused rather than replaced.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         TWriteTarget target = TWriteTarget::wtNamed);
// The same with the temporary names chosen by `tempName` (given the target's file name), tried
// in turn while a name exists already; the tests choose names that clash.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const std::function<std::string(const std::string& fileName)>& tempName);
// Several files, all or none (the files of one data folder): every target is checked and every
// temporary file written before the first is renamed over its target; should a rename still
// fail, the files already replaced get their previous contents back. Targets follow the rules of
// wtNamed, but a special file is refused.
void WriteFilesAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// Whether two names are one file (through links, "..", hard links); false when either is missing.
bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b);
// A writer never writes over what it reads: EFileError "読み込むファイルと同じファイルには書き出せ
// ません: <output>" when `output` is one of `inputs`.
void RefuseWritingOverInput(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs);

// TAB text files: code page 932, CR LF line ends, fields separated by exactly one TAB, no quoting.
// Lines come back as UTF-8 without their line end ("\r\n", or a bare "\n" from an edited file).
// A line with bytes that are not code page 932 raises EFileError naming the file and line number.
std::vector<std::string> ReadTabTextLines(const std::filesystem::path& path);
// A line holding a line break, or a character without a code page 932 form, is refused with
// EFileError naming the file and line; nothing is written then.
void WriteTabTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Splits at every separator and keeps empty fields, the trailing ones included (no quoting).
std::vector<std::string> SplitFields(std::string_view line, char separator);
// SplitFields at TAB.
std::vector<std::string> SplitTabFields(std::string_view line);
// The fields joined by TABs. A TAB or line break inside a field would split it or its line when
// the file is read again, so each becomes a space: a file this writes always reads back.
std::string JoinTabFields(const std::vector<std::string>& fields);

// Lines of a file's text, split at "\r\n" or "\n"; a final line end does not make an empty line.
std::vector<std::string> SplitLines(std::string_view text);

// UTF-8 path text of a filesystem path (for messages).
std::string PathText(const std::filesystem::path& path);

// A name the user sees proposed for a new file, made from a text such as a building's title: the
// characters no common file system takes in a name (\ / : * ? " < > | and control characters)
// become "_", blanks and dots at either end are dropped; empty when nothing is left.
std::string FileNameFromText(std::string_view text);

} // namespace kalvora

#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora {

// Whole-file access with the program's safety rules: reading reports the path on failure; writing
// goes to a temporary file in the same folder, is flushed, and then renamed over the target, so a
// failed save never destroys the previous file.
std::string ReadFileBytes(const std::filesystem::path& path);
// The temporary file is created anew, never opened through an existing name or link; a file the
// user may not write (or one marked read-only) is refused rather than replaced.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);
// The same with the temporary names chosen by `tempName` (given the target's file name), tried
// in turn while a name exists already; the tests choose names that clash.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         const std::function<std::string(const std::string& fileName)>& tempName);

// TAB text files: code page 932, CR LF line ends, fields separated by exactly one TAB, no quoting.
// Lines come back as UTF-8 without their line end ("\r\n", or a bare "\n" from an edited file).
// A line with bytes that are not code page 932 raises EFileError naming the file and line number.
std::vector<std::string> ReadTabTextLines(const std::filesystem::path& path);
void WriteTabTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Splits at every separator and keeps empty fields, the trailing ones included (no quoting).
std::vector<std::string> SplitFields(std::string_view line, char separator);
// SplitFields at TAB.
std::vector<std::string> SplitTabFields(std::string_view line);
std::string JoinTabFields(const std::vector<std::string>& fields);

// Lines of a file's text, split at "\r\n" or "\n"; a final line end does not make an empty line.
std::vector<std::string> SplitLines(std::string_view text);

// UTF-8 path text of a filesystem path (for messages).
std::string PathText(const std::filesystem::path& path);

} // namespace kalvora

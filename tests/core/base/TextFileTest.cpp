/*
 * Tests file reading and writing. Tab-separated lines are stored in code page 932 with CR LF line
 * ends and read back as the same UTF-8 fields. WriteFileAtomically replaces a regular file through
 * a temporary name in the same folder, follows a link the user names to its target, and streams
 * into pipes and devices. It refuses folders and read-only files, and with wtInFolder it also
 * refuses links and special files. WriteFilesAtomically replaces several files together or none,
 * and ReadFileBytes takes only regular files up to kMaxInputFileSize.
 */
#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include "TempDir.h"

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kalvora;

namespace {

// Everything a pipe gives until its writer closes it (ReadFileBytes takes regular files only).
std::string ReadFileBytesOfPipe(const std::filesystem::path& fifo)
{
    // Opening a FIFO for reading waits for a writer, so this runs on its own thread. A failed open
    // yields an empty string.
    const int fd = ::open(fifo.c_str(), O_RDONLY);
    std::string bytes;
    char buffer[256];
    // read returns 0 once the writer closes its end, which ends the loop; an error result stops it
    // too.
    for (ssize_t n; fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    if (fd >= 0)
        ::close(fd);
    return bytes;
}

} // namespace

TEST(TextFile, TabLinesRoundTripInCodePage932WithCrLf)
{
    TempDir dir;
    // The file name holds Japanese text and a space, so the path must reach the file system as it
    // is.
    const auto path = dir.path() / "日本語 フォルダ.txt";
    // The lines mix kanji, half-width katakana, an empty line, an empty last field, and characters
    // such as circled digits that code page 932 adds to Shift_JIS.
    const std::vector<std::string> lines = {"@\t外壁\t0.16", "$\tｶﾀｶﾅ\t", "", "①②\t髙"};
    WriteTabTextLines(path, lines);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    // The first line starts with "@" and a TAB, so bytes 2 to 5 hold the two kanji of 外壁 at two
    // bytes each.
    EXPECT_EQ(bytes.substr(2, 4), Utf8ToCp932("外壁"));
    EXPECT_EQ(ReadTabTextLines(path), lines);
}

TEST(TextFile, SplitKeepsEveryEmptyField)
{
    EXPECT_EQ(SplitTabFields("a\t\tb\t"), (std::vector<std::string>{"a", "", "b", ""}));
    // An empty line is one empty field, not none.
    EXPECT_EQ(SplitTabFields(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
    // A final line break does not add an empty last line.
    EXPECT_EQ(SplitLines("a\r\n"), (std::vector<std::string>{"a"}));
}

TEST(TextFile, BadBytesNameFileAndLine)
{
    TempDir dir;
    const auto path = dir.path() / "bad.txt";
    WriteFileAtomically(path, "ok\r\n\x81\x20\x85\r\n");
    try {
        ReadTabTextLines(path);
        FAIL() << "no error";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.txt"), std::string::npos);
        // The message gives the line number followed by 行目.
        EXPECT_NE(std::string(e.what()).find("2 行目"), std::string::npos);
    }
    EXPECT_THROW(ReadFileBytes(dir.path() / "missing.txt"), EFileError);
    // A folder given where a file belongs says so instead of leaking a stream library message.
    try {
        ReadFileBytes(dir.path());
        ADD_FAILURE() << "a folder was read as a file";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("フォルダ"), std::string::npos) << e.what();
    }
}

TEST(TextFile, SavingThroughALinkUpdatesTheLinkedFileAndKeepsItsPermissions)
{
    TempDir dir;
    const auto real = dir.path() / "共有" / "本物.kvrb";
    std::filesystem::create_directories(real.parent_path());
    WriteFileAtomically(real, "old");
    // Owner read and write only: the file replaced through the link must keep this mode instead of
    // the one a new file gets.
    std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto link = dir.path() / "リンク.kvrb";
    std::filesystem::create_symlink(real, link);

    WriteFileAtomically(link, "new");
    // The link itself is not replaced; it stays a link and the new bytes land in its target.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
    EXPECT_EQ(std::filesystem::status(real).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(TextFile, FailedWriteKeepsThePreviousFile)
{
    TempDir dir;
    const auto path = dir.path() / "keep.txt";
    WriteFileAtomically(path, "old");
    // A character with no code page 932 form fails the conversion before anything is written.
    EXPECT_THROW(WriteTabTextLines(path, {"ok", "emoji 😀"}), EFileError);
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_THROW(WriteFileAtomically(dir.path() / "no-such-folder" / "x.txt", "x"), EFileError);
    // a is one byte, half-width ｱ one, and 亜 two: 4 in all.
    EXPECT_EQ(Cp932ByteLength("aｱ亜"), 4u);
}

TEST(TextFile, SavingNeverWritesThroughAPlantedTemporaryName)
{
    TempDir dir;
    const auto path = dir.path() / "house.kvrb";
    const auto victim = dir.path() / "victim.txt";
    WriteFileAtomically(victim, "victim");
    // Someone planted a link and a file at the first two names the save tries.
    std::filesystem::create_symlink(victim, dir.path() / ".house.kvrb.planted-link");
    WriteFileAtomically(dir.path() / ".house.kvrb.planted-file", "planted");
    // The callback is asked for a new temporary name each time one is taken; the third name is the
    // first free one.
    std::vector<std::string> names = {".house.kvrb.planted-link", ".house.kvrb.planted-file", ".house.kvrb.free"};
    std::size_t next = 0;
    WriteFileAtomically(path, "building", [&](const std::string& fileName) {
        EXPECT_EQ(fileName, "house.kvrb");
        return names.at(next++);
    });

    // Three names asked for means the planted link and the planted file were both passed over, not
    // opened or replaced.
    EXPECT_EQ(next, 3u);
    EXPECT_EQ(ReadFileBytes(path), "building");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    // The planted link was not written through.
    EXPECT_EQ(ReadFileBytes(victim), "victim");
    EXPECT_EQ(ReadFileBytes(dir.path() / ".house.kvrb.planted-file"), "planted");
    // The temporary file was renamed onto house.kvrb, so its own name no longer exists.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".house.kvrb.free"));
}

TEST(TextFile, AReadOnlyFileIsRefusedNotReplaced)
{
    TempDir dir;
    const auto path = dir.path() / "house.kvrb";
    WriteFileAtomically(path, "old");
    // Read-only for everyone, the owner too.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    try {
        WriteFileAtomically(path, "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "読み取り専用のファイルには上書き保存できません: " + PathText(path));
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    // Only the original file is left, so no temporary file remains after the refusal.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

namespace {

// Runs f and returns the message of the EFileError it throws, or "no error" so that a missing
// error shows up in the comparison; other exceptions pass through.
std::string ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EFileError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// Only a regular file is ever renamed over. A terminal, a pipe or /dev/null that the user names
// takes the bytes as a stream; a link is followed only for a name the user gave, never inside a
// folder a batch writes into; a folder or a link's special target of another kind is refused.
TEST(TextFile, NothingButARegularFileIsReplaced)
{
    TempDir dir;
    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // The reader starts first because opening a FIFO for writing waits until it has a reader.
    std::thread reader([&] { received = ReadFileBytesOfPipe(fifo); });
    WriteFileAtomically(fifo, "through the pipe");
    reader.join();
    EXPECT_EQ(received, "through the pipe");
    // The pipe is still a pipe: nothing was renamed over it.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    const auto null = dir.path() / "null";
    std::filesystem::create_symlink("/dev/null", null);
    // A link to /dev/null named by the user is followed, and the bytes go into the device; the
    // link stays as it was.
    WriteFileAtomically(null, "discarded");
    EXPECT_TRUE(std::filesystem::is_symlink(null));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));

    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(dir.path(), "x"); }), "フォルダには書き出せません: " + PathText(dir.path()));

    // Inside a destination folder: no link is written through, no special file written into.
    const auto victim = dir.path() / "victim.txt";
    WriteFileAtomically(victim, "victim");
    const auto copy = dir.path() / "copy.kvrb";
    std::filesystem::create_symlink(victim, copy);
    // With wtInFolder the link is refused even though its target is a regular file, and the victim
    // keeps its content.
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(copy, "copy", TWriteTarget::wtInFolder); }),
              "リンクになっている名前には書き出せません: " + PathText(copy));
    EXPECT_EQ(ErrorOf([&] { WriteFileAtomically(fifo, "copy", TWriteTarget::wtInFolder); }),
              "通常のファイルではないため書き出せません: " + PathText(fifo));
    EXPECT_EQ(ReadFileBytes(victim), "victim");
    EXPECT_TRUE(std::filesystem::is_symlink(copy));
    std::filesystem::remove(copy);
    // With the link removed, the same name takes a new regular file.
    WriteFileAtomically(copy, "copy", TWriteTarget::wtInFolder);
    EXPECT_EQ(ReadFileBytes(copy), "copy");
}

// Reading takes regular files only, and no more than a building could ever need: a device that
// never ends or a pipe with no writer is refused at once.
TEST(TextFile, ReadingRefusesWhatIsNoFileAndWhatIsTooLarge)
{
    TempDir dir;
    // /dev/zero never ends, so it is refused by its kind before any byte is read.
    EXPECT_EQ(ErrorOf([] { ReadFileBytes("/dev/zero"); }), "通常のファイルではないため読み込めません: /dev/zero");
    const auto fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(fifo); }), "通常のファイルではないため読み込めません: " + PathText(fifo));
    const auto large = dir.path() / "large.kvrb";
    WriteFileAtomically(large, "");
    // One byte past kMaxInputFileSize is refused; the message gives the limit as 64 MB.
    std::filesystem::resize_file(large, kMaxInputFileSize + 1);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(large); }), "ファイルが大きすぎます (64 MB まで): " + PathText(large));
    // A file of exactly the limit is still read in full.
    std::filesystem::resize_file(large, kMaxInputFileSize);
    EXPECT_EQ(ReadFileBytes(large).size(), kMaxInputFileSize);
}

TEST(TextFile, SeveralFilesAreReplacedAllOrNone)
{
    TempDir dir;
    const auto a = dir.path() / "Wall.txt";
    const auto b = dir.path() / "Window.txt";
    WriteFileAtomically(a, "old a");
    WriteFileAtomically(b, "old b");
    // With b read-only the batch must fail, and a must keep its old content even though it comes
    // first in the list.
    std::filesystem::permissions(b, std::filesystem::perms::owner_read);
    EXPECT_EQ(ErrorOf([&] { WriteFilesAtomically({{a, "new a"}, {b, "new b"}}); }),
              "読み取り専用のファイルには上書き保存できません: " + PathText(b));
    EXPECT_EQ(ReadFileBytes(a), "old a");
    // Only the two files are left, so the failed batch left no temporary file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 2);
    std::filesystem::permissions(b, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The batch may also create a file that did not exist, here Door.txt.
    WriteFilesAtomically({{a, "new a"}, {b, "new b"}, {dir.path() / "Door.txt", "new door"}});
    EXPECT_EQ(ReadFileBytes(a) + ReadFileBytes(b) + ReadFileBytes(dir.path() / "Door.txt"), "new anew bnew door");
}

TEST(TextFile, AWriterNeverWritesOverWhatItReads)
{
    TempDir dir;
    const auto input = dir.path() / "house.kvrb";
    WriteFileAtomically(input, "house");
    std::filesystem::create_symlink(input, dir.path() / "link.kvrb");
    std::filesystem::create_hard_link(input, dir.path() / "hard.kvrb");
    // The input path, a symbolic link to it, a hard link to it and a path with a "." part all name
    // the same file, and each is refused.
    for (const auto& output : {input, dir.path() / "link.kvrb", dir.path() / "hard.kvrb", dir.path() / "." / "house.kvrb"})
        EXPECT_EQ(ErrorOf([&] { RefuseWritingOverInput(output, {dir.path() / "other.kvrb", input}); }),
                  "読み込むファイルと同じファイルには書き出せません: " + PathText(output))
            << output;
    // A name that does not exist yet cannot be an input, so it passes.
    EXPECT_NO_THROW(RefuseWritingOverInput(dir.path() / "new.kvrb", {input}));
}

// A TAB or line break in a field would split it when the file is read again.
TEST(TextFile, FieldsNeverBreakTheirLine)
{
    TempDir dir;
    const auto path = dir.path() / "history.ehis";
    // JoinTabFields turns a TAB inside a field into a space, and CR and LF into one space each, as
    // the fields read back show.
    WriteTabTextLines(path, {JoinTabFields({"a\tb", "c\r\nd", "e"})});
    EXPECT_EQ(SplitTabFields(ReadTabTextLines(path).at(0)), (std::vector<std::string>{"a b", "c  d", "e"}));
    // A raw line with a line break is refused by WriteTabTextLines, and the file keeps its one
    // earlier line.
    EXPECT_THROW(WriteTabTextLines(path, {"one\ntwo"}), EFileError);
    EXPECT_EQ(ReadTabTextLines(path).size(), 1u);
}

// A building's title proposed as a file name: what no file system takes becomes "_".
TEST(TextFile, FileNameFromTextKeepsWhatFileSystemsTake)
{
    // Each of / : ? " < > | * \, TAB and line breaks becomes _. Leading and trailing spaces and
    // dots are stripped, so a title made of dots alone gives an empty name.
    const struct {
        const char* text;
        const char* name;
    } cases[] = {
        {"山田邸 新築工事", "山田邸 新築工事"},
        {"A/B棟: 案1?", "A_B棟_ 案1_"},
        {"\"見積\" <2> | *\\", "_見積_ _2_ _ __"},
        {" . 山田邸. ", "山田邸"},
        {"行1\n行2\t", "行1_行2_"},
        {"...", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileNameFromText(c.text), c.name) << c.text;
}

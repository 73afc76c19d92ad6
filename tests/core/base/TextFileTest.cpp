#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace kalvora;

TEST(TextFile, TabLinesRoundTripInCodePage932WithCrLf)
{
    TempDir dir;
    const auto path = dir.path() / "日本語 フォルダ.txt";
    const std::vector<std::string> lines = {"@\t外壁\t0.16", "$\tｶﾀｶﾅ\t", "", "①②\t髙"};
    WriteTabTextLines(path, lines);
    const std::string bytes = ReadFileBytes(path);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    EXPECT_EQ(bytes.substr(2, 4), Utf8ToCp932("外壁"));
    EXPECT_EQ(ReadTabTextLines(path), lines);
}

TEST(TextFile, SplitKeepsEveryEmptyField)
{
    EXPECT_EQ(SplitTabFields("a\t\tb\t"), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(SplitTabFields(""), (std::vector<std::string>{""}));
    EXPECT_EQ(SplitLines("a\r\nb\nc"), (std::vector<std::string>{"a", "b", "c"}));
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
    std::filesystem::permissions(real, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const auto link = dir.path() / "リンク.kvrb";
    std::filesystem::create_symlink(real, link);

    WriteFileAtomically(link, "new");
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
    std::vector<std::string> names = {".house.kvrb.planted-link", ".house.kvrb.planted-file", ".house.kvrb.free"};
    std::size_t next = 0;
    WriteFileAtomically(path, "building", [&](const std::string& fileName) {
        EXPECT_EQ(fileName, "house.kvrb");
        return names.at(next++);
    });

    EXPECT_EQ(next, 3u);
    EXPECT_EQ(ReadFileBytes(path), "building");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFileBytes(victim), "victim");
    EXPECT_EQ(ReadFileBytes(dir.path() / ".house.kvrb.planted-file"), "planted");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / ".house.kvrb.free"));
}

TEST(TextFile, AReadOnlyFileIsRefusedNotReplaced)
{
    TempDir dir;
    const auto path = dir.path() / "house.kvrb";
    WriteFileAtomically(path, "old");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);
    try {
        WriteFileAtomically(path, "new");
        ADD_FAILURE() << "a read-only file was replaced";
    } catch (const EFileError& e) {
        EXPECT_EQ(std::string(e.what()), "読み取り専用のファイルには上書き保存できません: " + PathText(path));
    }
    EXPECT_EQ(ReadFileBytes(path), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

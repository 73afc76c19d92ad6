/*
 * Tests the encrypted building container: sealing a document text and opening it again, refusing
 * damaged or foreign bytes, reading and writing container files on disk, and keeping the earlier
 * file when a save fails. Sealing with a fixed salt and IV must give back a stored golden file
 * byte for byte, while the default seal gives different bytes on each call. ErrorOf turns an
 * EFileError into its message, so each case can compare the exact text.
 */
#include "document/BuildingContainer.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

using namespace kalvora;
namespace fs = std::filesystem;

namespace {

// Every fixture path below is built under this folder, the golden file and the broken ones alike.
const fs::path kFixtures = fs::path(KALVORA_TEST_FIXTURES) / "document";

// This is also the text the golden fixture must decrypt to, so changing it breaks the golden-file
// test as well.
const std::string kSampleDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<カルボラ><Root/></カルボラ>\n";

// Returns the message of an EFileError thrown by the action, or "(no error)" when the action
// returns normally. Any other exception type passes through and fails the test.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const EFileError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(BuildingContainer, RoundTripsEveryLengthAroundTheBlockSize)
{
    // The test's name ties these lengths to the block size. 16 and 32 are exact multiples, 15 and
    // 31 are one short, 17 and 33 are one over, and 0 is the empty text.
    for (std::size_t length : {0, 1, 15, 16, 17, 31, 32, 33, 1000}) {
        const std::string text(length, 'x');
        // The second argument is the name that error messages carry, as the refusal test shows.
        // Streaming the length tells which case failed.
        EXPECT_EQ(OpenBuildingDocument(SealBuildingDocument(text), "mem"), text) << length;
    }
}

TEST(BuildingContainer, TwoSavesOfOneDocumentDifferButBothOpen)
{
    const std::string a = SealBuildingDocument(kSampleDocument);
    const std::string b = SealBuildingDocument(kSampleDocument);
    // Two seals of one text must differ, so the default overload cannot reuse one salt and IV.
    // Both must still open to the same text.
    EXPECT_NE(a, b);
    EXPECT_EQ(OpenBuildingDocument(a, "a"), kSampleDocument);
    EXPECT_EQ(OpenBuildingDocument(b, "b"), kSampleDocument);
}

// The golden file was written by this program with a fixed salt and IV; reading it guards the
// format against silent changes, and sealing again must give the same bytes.
TEST(BuildingContainer, GoldenFileStillOpensAndSealsIdentically)
{
    const fs::path golden = kFixtures / "golden-container.kvrb";
    const std::string bytes = ReadFileBytes(golden);
    EXPECT_EQ(ReadBuildingContainer(golden), kSampleDocument);
    ContainerSalt salt;
    ContainerIv iv;
    // Salt bytes run 0 to 15 and IV bytes 0xf0 to 0xff. They must match what the golden file was
    // sealed with, or the byte comparison fails even though opening succeeds.
    for (int i = 0; i < 16; ++i) {
        salt[i] = static_cast<unsigned char>(i);
        iv[i] = static_cast<unsigned char>(0xf0 + i);
    }
    EXPECT_EQ(SealBuildingDocument(kSampleDocument, salt, iv), bytes);
}

TEST(BuildingContainer, DamagedOrForeignBytesAreRefusedBeforeDecryption)
{
    const std::string good = SealBuildingDocument(kSampleDocument);
    // Copies the good container and toggles the lowest bit of one byte, so each case is one bit
    // away from a valid file.
    auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return bytes;
    };
    // Each case must give the same text: the common message, then the name passed in. The cut case
    // keeps only a header and a MAC's worth of bytes, so no cipher text is left at all.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"magic only", std::string(kBuildingContainerMagic)},
        {"plain XML", kSampleDocument},
        {"truncated by one byte", good.substr(0, good.size() - 1)},
        {"truncated by one block", good.substr(0, good.size() - 16)},
        {"cut before the cipher text", good.substr(0, kBuildingContainerHeaderSize + kBuildingContainerMacSize)},
        {"extra byte", good + "x"},
        {"flipped magic", flipped(0)},
        {"flipped version", flipped(8)},
        {"flipped iteration count", flipped(13)},
        {"flipped salt", flipped(20)},
        {"flipped IV", flipped(40)},
        {"flipped cipher text", flipped(kBuildingContainerHeaderSize + 3)},
        {"flipped MAC", flipped(good.size() - 1)},
    };
    for (const auto& c : cases) {
        const std::string message = ErrorOf([&] { OpenBuildingDocument(c.bytes, "/home/a/家.kvrb"); });
        EXPECT_EQ(message, std::string(kNotBuildingFileMessage) + ": /home/a/家.kvrb") << c.name;
    }
}

TEST(BuildingContainer, BrokenFixturesNameTheFile)
{
    for (const char* name : {"broken-truncated.kvrb", "broken-flipped-byte.kvrb", "broken-plain-xml.kvrb",
                             "broken-empty.kvrb", "broken-other-format.kvrb"}) {
        const fs::path path = kFixtures / name;
        // ASSERT stops here and names the missing fixture, instead of letting it show up below as
        // a message mismatch.
        ASSERT_TRUE(fs::exists(path)) << name;
        EXPECT_EQ(ErrorOf([&] { ReadBuildingContainer(path); }),
                  std::string(kNotBuildingFileMessage) + ": " + PathText(path))
            << name;
    }
}

TEST(BuildingContainer, MissingFileIsAFileErrorNamingThePath)
{
    TempDir dir;
    // The file is never created. Only the presence of the path in the message is checked, so any
    // wording of the not-found error passes.
    const fs::path path = dir.path() / "ない.kvrb";
    const std::string message = ErrorOf([&] { ReadBuildingContainer(path); });
    EXPECT_NE(message.find(PathText(path)), std::string::npos) << message;
}

TEST(BuildingContainer, SavingReplacesTheFileAndAFailedSaveKeepsThePreviousOne)
{
    TempDir dir;
    // Folder and file names hold spaces and non-ASCII characters, so path handling is checked both
    // for a new file and for a replacement.
    const fs::path folder = dir.path() / "建物 データ";
    fs::create_directories(folder);
    const fs::path path = folder / "山田邸 2階.kvrb";
    WriteBuildingContainer(path, "first");
    WriteBuildingContainer(path, kSampleDocument);
    EXPECT_EQ(ReadBuildingContainer(path), kSampleDocument);

    // A save that fails half-way (here: the file size limit stops the write) leaves the earlier
    // file as it was and no temporary file behind.
    const std::string before = ReadFileBytes(path);
    // Lowers the soft file-size limit to 4096 bytes so the 100000-byte write stops part way.
    // SIGXFSZ is ignored because its default action would end the test process; ignored, the write
    // fails and the save throws instead.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(WriteBuildingContainer(path, std::string(100000, 'y')), EFileError);
    // Limit and handler are put back right after the write, so the checks and later tests run
    // without them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(ReadFileBytes(path), before);
    // Exactly one entry remains in the folder: the earlier file, with no temporary file left by
    // the failed save.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

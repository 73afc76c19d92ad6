// Every example building and every good document fixture: load, save, load again, and compare the
// whole tree and the materials field by field; the CLI's export and import round-trip them too.

#include "DocumentTestSupport.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "document/BuildingContainer.h"
#include "document/BuildingFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/wait.h>

using namespace kalvora;
using namespace kalvora::testing;
namespace fs = std::filesystem;

namespace {

// Fixture documents. Files named broken-* here are meant to fail loading and are kept out of the
// good set.
const fs::path kFixtures = fs::path(KALVORA_TEST_FIXTURES) / "document";

std::vector<fs::path> GoodDocuments()
{
    std::vector<fs::path> files;
    for (const fs::path& folder : {fs::path(KALVORA_SOURCE_DIR) / "examples", kFixtures})
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".xml" && !entry.path().filename().string().starts_with("broken-"))
                files.push_back(entry.path());
    // Sorted so that the cases, and their traces, come in the same order whatever order the
    // directory listing returns.
    std::sort(files.begin(), files.end());
    return files;
}

// Holds a material set, a building and company info, which TBuildingFile reads into or writes from
// through raw pointers. Load and Save only wire those pointers, so the members must outlive each
// call.
struct TLoadedDocument {
    TTestMaterialSet set;
    TBuilding building;
    TCompanyInfo info;

    void Load(const fs::path& file)
    {
        TBuildingFile reader;
        reader.FileName = file;
        reader.Building = &building;
        reader.AllMaterialDB = &set.set;
        reader.CompanyInfo = &info;
        reader.Load();
    }
    void Save(const fs::path& file)
    {
        TBuildingFile writer;
        writer.FileName = file;
        writer.Building = &building;
        writer.AllMaterialDB = &set.set;
        writer.CompanyInfo = &info;
        writer.IsChangeProperty = false;
        writer.Save();
    }
};

// Runs the CLI through the shell with its path quoted, the given arguments and stderr discarded.
// The result is its exit status, or -1 when it did not exit normally, for example when a signal
// ended it.
int RunCli(const std::string& args)
{
    const int rc = std::system(("'" KALVORA_CLI "' " + args + " 2>/dev/null").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

} // namespace

TEST(DocumentRoundTrip, EveryExampleAndFixtureReadsBackIdentically)
{
    const std::vector<fs::path> files = GoodDocuments();
    // Stops an empty or misplaced folder from letting the loop below pass with nothing checked.
    ASSERT_GE(files.size(), 4u);
    TempDir dir;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        TLoadedDocument first;
        first.Load(file);
        ASSERT_GT(first.building.PartCount(), 0);
        // The saved name holds a space and non-ASCII characters, so paths of that kind are written
        // and read back too.
        const fs::path saved = dir.path() / (file.stem().string() + " 保存.kvrb");
        first.Save(saved);
        TLoadedDocument second;
        second.Load(saved);
        ExpectSameTree(first.building, second.building);
        // The sections of guided specifications are derived from their components; saving refreshed
        // the first set's, so refresh the second's the same way before comparing.
        second.set.set.SetPlaneMaterialConduction();
        for (const TDocumentMaterialKind& k : DocumentMaterialKinds)
            ExpectSameList(*first.set.set.GetPartMaterialDB(k.kind), *second.set.set.GetPartMaterialDB(k.kind));
        EXPECT_EQ(second.info.Company, first.info.Company);
        EXPECT_EQ(second.info.Modified, first.info.Modified);
        // Written by this program, the document is already in its saved form.
        EXPECT_EQ(ReadBuildingContainer(saved), ReadFileBytes(file));
    }
}

TEST(DocumentRoundTrip, CliExportAndImportRoundTripEveryExample)
{
    TempDir dir;
    for (const fs::path& file : GoodDocuments()) {
        SCOPED_TRACE(file.filename().string());
        const fs::path kvrb = dir.path() / "建物 ファイル.kvrb";
        const fs::path xml = dir.path() / "書き出し.xml";
        // Import builds the container from the XML. Export must then give back exactly the
        // original file's bytes.
        ASSERT_EQ(RunCli("import '" + file.string() + "' -o '" + kvrb.string() + "'"), 0);
        EXPECT_TRUE(HasBuildingContainerMagic(ReadFileBytes(kvrb)));
        ASSERT_EQ(RunCli("export '" + kvrb.string() + "' -o '" + xml.string() + "'"), 0);
        EXPECT_EQ(ReadFileBytes(xml), ReadFileBytes(file));
    }
}

TEST(DocumentRoundTrip, CliRefusesBrokenInputAndBadUsage)
{
    TempDir dir;
    const fs::path out = dir.path() / "out.kvrb";
    // Exit status 2 marks refused input or bad usage. A failed import must leave no output file
    // behind.
    EXPECT_EQ(RunCli("import '" + (kFixtures / "broken-missing-area.xml").string() + "' -o '" + out.string() + "'"), 2);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_EQ(RunCli("export '" + (kFixtures / "broken-flipped-byte.kvrb").string() + "'"), 2);
    EXPECT_EQ(RunCli("import '" + (kFixtures / "every-part-kind.xml").string() + "'"), 2); // no -o
    EXPECT_EQ(RunCli("export"), 2);
    // An output naming the input file is refused and the input stays as it was.
    const fs::path xml = dir.path() / "自分 自身.xml";
    fs::copy_file(kFixtures / "every-part-kind.xml", xml);
    const std::string before = ReadFileBytes(xml);
    // An output that names the input itself is refused before anything is written, so the XML
    // keeps its bytes.
    EXPECT_EQ(RunCli("import '" + xml.string() + "' -o '" + xml.string() + "'"), 2);
    EXPECT_EQ(ReadFileBytes(xml), before);
    ASSERT_EQ(RunCli("import '" + xml.string() + "' -o '" + out.string() + "'"), 0);
    const std::string container = ReadFileBytes(out);
    // The same container named through "." still counts as the input, and the container stays byte
    // for byte as it was.
    EXPECT_EQ(RunCli("export '" + out.string() + "' -o '" + (dir.path() / "." / "out.kvrb").string() + "'"), 2);
    EXPECT_EQ(ReadFileBytes(out), container);
}

// An output that names a pipe, a terminal or /dev/null takes the document as a stream: the device
// or link stays what it was (a regular file was once renamed over it).
TEST(DocumentRoundTrip, CliWritesIntoAPipeOrDeviceItIsGiven)
{
    TempDir dir;
    const fs::path xml = kFixtures / "every-part-kind.xml";
    const fs::path piped = dir.path() / "piped.xml";
    const fs::path redirected = dir.path() / "redirected.xml";
    // Both a pipe and a shell redirection behind /dev/stdout must receive the document byte for
    // byte.
    ASSERT_EQ(RunCli("export '" + xml.string() + "' -o /dev/stdout | cat > '" + piped.string() + "'"), 0);
    ASSERT_EQ(RunCli("export '" + xml.string() + "' -o /dev/stdout > '" + redirected.string() + "'"), 0);
    EXPECT_EQ(ReadFileBytes(piped), ReadFileBytes(xml));
    EXPECT_EQ(ReadFileBytes(redirected), ReadFileBytes(xml));
    const fs::path null = dir.path() / "null.kvrb";
    // A link to /dev/null used as the output must still be a link after the import, and /dev/null
    // still a character device.
    fs::create_symlink("/dev/null", null);
    EXPECT_EQ(RunCli("import '" + xml.string() + "' -o '" + null.string() + "'"), 0);
    EXPECT_TRUE(fs::is_symlink(null));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(DocumentRoundTrip, BrokenDocumentFixturesNameWhatIsMissing)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"broken-missing-area.xml", "要素「部位」[南壁 \"A\" & <B>]に属性「面積」がありません"},
        {"broken-bad-number.xml", "要素「部位」[掃出し窓]の属性「幅」の値「1,69」が正しくありません"},
        {"broken-no-root.xml", "要素「カルボラ」に要素「Root」がありません"},
    };
    for (const auto& c : cases) {
        TLoadedDocument document;
        // One wall material is put in beforehand. The counts after the failed load show that the
        // set kept it and gained no window materials.
        document.set.set.WallMaterialDB->Add(std::make_unique<TMaterial>());
        const fs::path path = kFixtures / c.file;
        try {
            document.Load(path);
            ADD_FAILURE() << c.file << " loaded";
        } catch (const EKalvoraError& e) {
            // Each error text is the file's path text, a colon and a space, then the message
            // naming the element and the missing or bad attribute or child.
            EXPECT_EQ(std::string(e.what()), PathText(path) + ": " + c.message);
        }
        EXPECT_EQ(document.set.set.WallMaterialDB->Count(), 1) << c.file;
        EXPECT_EQ(document.set.set.WindowMaterialDB->Count(), 0) << c.file;
    }
}

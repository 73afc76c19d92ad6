// A building document's own entries compared with the lists in use when it is read: which differ,
// which are the same whatever number text they are written in, and what the merge then keeps.

#include "document/BuildingFile.h"

#include "DocumentTestSupport.h"
#include "TempDir.h"
#include "base/TextFile.h"
#include "materials/ConductionMaterial.h"
#include "materials/MultipleMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Part.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using namespace kalvora;
using namespace kalvora::testing;
namespace fs = std::filesystem;

namespace {

// The shipped material lists that every document here is compared with; the command-line runs
// below pass the same directory with --data.
const fs::path kShippedData = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";
const fs::path kExample = fs::path(KALVORA_SOURCE_DIR) / "examples" / "timber-house-tokyo.xml";

// Read in binary so that Edited matches the exact bytes, including the tab indentation one edit
// case relies on.
std::string ExampleText()
{
    std::ifstream in(kExample, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with `from` replaced by `to` (which must be there exactly once).
std::string Edited(std::string text, const std::string& from, const std::string& to)
{
    // Both checks report without stopping the test; a missing `from` leaves the text unedited, so
    // the expectations that follow fail with the case named.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Each construction loads the shipped lists afresh; this matters because a read that prefers the
// file replaces list entries and would otherwise carry into the next case.
struct TShippedSet : TTestMaterialSet {
    TShippedSet()
    {
        set.SetMaterialDir(kShippedData);
        set.Load();
    }
};

struct TRead {
    std::vector<std::string> names; // kind name + "：" + entry name
    std::vector<TDifferingMaterial> differing;
};

// Loads the text into a throwaway building against `set`; IsMaterialReplace comes from preferFile
// and decides which definition `set` holds afterwards. The names are built before the differing
// list is moved out of the file object.
TRead Read(const std::string& text, TAllMaterialDatabase& set, bool preferFile = false)
{
    TBuilding building;
    TBuildingFile file;
    file.FileName = "house.xml";
    file.Building = &building;
    file.AllMaterialDB = &set;
    file.IsMaterialReplace = preferFile;
    file.LoadFromText(text);
    TRead read;
    for (const TDifferingMaterial& d : file.DifferingMaterials)
        read.names.push_back(GetPartKindName(d.Kind) + "：" + d.Name);
    read.differing = std::move(file.DifferingMaterials);
    return read;
}

const std::string kWall = "軸組 充填 高性能グラスウール16K 105mm";
const std::string kGlassWool = "高性能グラスウール断熱材16K相当";
const std::string kFrame = "木製建具又は樹脂製建具・Low-E複層ガラス・ガス封入あり・中空層12mm以上";
const std::string kGlass = "Low-E二層複層ガラス(日射取得型)";
const std::string kFoam = "押出法ポリスチレンフォーム保温板3種";

// The example edited one way each: the entries that then differ from the shipped lists.
struct TEditCase {
    const char* what;
    std::string from, to;
    // The entries expected to be reported, in the order the load reports them; an empty list means
    // the edit must not count as a difference.
    std::vector<std::string> names; // kind name + "：" + entry name
};

std::vector<TEditCase> EditCases()
{
    // Every `from` must occur exactly once in the example, which is why several are long: the
    // foundation case includes the closing tag to pick the layer inside the slab. In the last
    // three cases, "105.0" and "3.8E-2" read as the same 105 and 0.038, and "1.750" reads as 1.75,
    // so none of them is reported.
    return {
        {"a layer thickness", "<充填断熱 タイトル=\"" + kGlassWool + "\" カテゴリ=\"\" 厚さ=\"105\"",
         "<充填断熱 タイトル=\"" + kGlassWool + "\" カテゴリ=\"\" 厚さ=\"50\"", {"外壁：" + kWall}},
        // The construction takes the document's λ from the document's entry of the layer's name.
        {"a λ", "タイトル=\"" + kGlassWool + "\" カテゴリ=\"グラスウール断熱材\" 厚さ=\"0\" 熱伝導率=\"0.038\"",
         "タイトル=\"" + kGlassWool + "\" カテゴリ=\"グラスウール断熱材\" 厚さ=\"0\" 熱伝導率=\"0.045\"",
         {"外壁：" + kWall, "外壁：" + kGlassWool}},
        {"a framing ratio", "充填柱面積率=\"17\"", "充填柱面積率=\"20\"", {"外壁：" + kWall}},
        {"a window U", "タイトル=\"" + kFrame + "\" カテゴリ=\"木製建具又は樹脂製建具\" 熱貫流率=\"1.9\"",
         "タイトル=\"" + kFrame + "\" カテゴリ=\"木製建具又は樹脂製建具\" 熱貫流率=\"2.33\"", {"窓：" + kFrame}},
        {"a glass η", "日射熱取得率-なし=\"0.64\"", "日射熱取得率-なし=\"0.5\"", {"ガラス：" + kGlass}},
        {"a frame kind", "ガラス=\"" + kGlass + "\" 幅高さ入力=\"0\" 幅=\"0\" 高さ=\"0\" />",
         "ガラス=\"" + kGlass + "\" 幅高さ入力=\"0\" 幅=\"0\" 高さ=\"0\" 建具の種類=\"1\" />",
         {"窓：樹脂窓 Low-E複層ガラス(日射取得型) ガス入り"}},
        {"a foundation insulation",
         "<材料1 タイトル=\"" + kFoam + "\" カテゴリ=\"ポリスチレンフォーム断熱材\" 厚さ=\"0\" 熱伝導率=\"0.028\" 低減率使用=\"0\" 低減率=\"0.9\" />\n\t\t\t</土間床>",
         "<材料1 タイトル=\"" + kFoam + "\" カテゴリ=\"ポリスチレンフォーム断熱材\" 厚さ=\"0\" 熱伝導率=\"0.034\" 低減率使用=\"0\" 低減率=\"0.9\" />\n\t\t\t</土間床>",
         {"基礎・土間床：" + kFoam}},
        // Other spellings of the same numbers, and texts the calculation does not read.
        {"equal number text", "厚さ=\"105\" 熱伝導率=\"0.038\"", "厚さ=\"105.0\" 熱伝導率=\"3.8E-2\"", {}},
        {"equal U", "熱貫流率=\"1.75\"", "熱貫流率=\"1.750\"", {}},
        {"another category", "カテゴリ=\"充填断熱\" 充填柱面積率=\"17\"", "カテゴリ=\"別の分類\" 充填柱面積率=\"17.00\"", {}},
    };
}

} // namespace

TEST(DifferingMaterials, EachChangedDefinitionIsNamedAndEqualOnesAreNot)
{
    // The unedited example must report nothing first; otherwise every case below would carry extra
    // names.
    const std::string example = ExampleText();
    {
        TShippedSet lists;
        EXPECT_EQ(Read(example, lists.set).names, std::vector<std::string>{}) << "the example as shipped";
    }
    for (const TEditCase& c : EditCases()) {
        // Fresh lists for each case, because a load may add the document's entries to the set it
        // is given.
        TShippedSet lists;
        const TRead read = Read(Edited(example, c.from, c.to), lists.set);
        EXPECT_EQ(read.names, c.names) << c.what;
        for (const TDifferingMaterial& d : read.differing) {
            // Each reported difference holds both definitions, the list's and the document's, and
            // both are titled with the reported name.
            ASSERT_TRUE(d.Listed && d.Carried) << c.what;
            EXPECT_EQ(d.Listed->Title, d.Name);
            EXPECT_EQ(d.Carried->Title, d.Name);
        }
    }
}

TEST(DifferingMaterials, TheChoiceDecidesWhichDefinitionTheListHoldsAfterwards)
{
    // Only the glass wool layer thickness changes, from 105 to 50, so the wall construction is the
    // one entry expected to differ.
    const std::string thin = Edited(ExampleText(), "<充填断熱 タイトル=\"" + kGlassWool + "\" カテゴリ=\"\" 厚さ=\"105\"",
                                    "<充填断熱 タイトル=\"" + kGlassWool + "\" カテゴリ=\"\" 厚さ=\"50\"");
    // The inner insulation thickness of the wall entry the list holds at the moment of the call.
    const auto insulation = [](TAllMaterialDatabase& set) {
        return dynamic_cast<TMultipleMaterial&>(*set.WallMaterialDB->GetMaterial(kWall)).InnerInsulation->Thickness;
    };
    for (const bool preferFile : {false, true}) {
        TShippedSet lists;
        // The question asked before opening finds what the load then reports, and changes nothing.
        TempDir dir;
        const fs::path file = dir.path() / "thin.xml";
        WriteFileAtomically(file, thin);
        // The probe has no Building; it compares the parsed document with the lists alone, and the
        // thickness check after it shows the list still holds 105.
        TBuildingFile probe;
        probe.FileName = file;
        probe.AllMaterialDB = &lists.set;
        const std::vector<TDifferingMaterial> asked = probe.FindDifferingMaterials(*ParseBuildingFile(file));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].Name, kWall);
        EXPECT_EQ(insulation(lists.set), 105);

        // The load reports the same single entry either way; only what the list holds afterwards
        // follows the choice: 50 from the file when it is preferred, otherwise the 105 it had.
        const TRead read = Read(thin, lists.set, preferFile);
        ASSERT_EQ(read.names, std::vector<std::string>{"外壁：" + kWall});
        EXPECT_EQ(insulation(lists.set), preferFile ? 50 : 105);
        // Listed and Carried keep the list's 105 and the file's 50 whichever choice was made.
        EXPECT_EQ(dynamic_cast<TMultipleMaterial&>(*read.differing[0].Listed).InnerInsulation->Thickness, 105);
        EXPECT_EQ(dynamic_cast<TMultipleMaterial&>(*read.differing[0].Carried).InnerInsulation->Thickness, 50);
    }
}

namespace {

// Two windows and two glasses of a list with the double window and double glass made of them.
void AddDoubleEntries(TAllMaterialDatabase& set)
{
    // Adds a plain window entry with the given U to the window list of `set`.
    auto window = [&](const char* title, Extended u) {
        auto m = std::make_unique<TWindowMaterial>();
        m->Title = title;
        m->SetHeatTransferCoefficient(u);
        set.GetPartMaterialDB(TPartKindType::pkWindow)->Add(std::move(m));
    };
    window("外窓", 4.65L);
    window("内窓", 2.33L);
    // The double window names its members by title and also holds their U values, set here to the
    // 4.65 and 2.33 of the members added above.
    auto twin = std::make_unique<TDoubleWindowMaterial>();
    twin->Title = "二重窓";
    twin->Category = "二重窓";
    twin->OutsideWindow = "外窓";
    twin->InsideWindow = "内窓";
    twin->OutsideWindowHeatTransfer = 4.65L; // as the list file holds them
    twin->InsideWindowHeatTransfer = 2.33L;
    set.GetPartMaterialDB(TPartKindType::pkWindow)->Add(std::move(twin));
    // Adds a plain glass with the given unshaded η and glass spec; the shoji and outside-blind
    // values are the same for both glasses.
    auto glass = [&](const char* title, Extended eta, int spec) {
        auto m = std::make_unique<TWindowGlassMaterial>();
        m->Title = title;
        m->NotSolarShelter = eta;
        m->ShojiSolarShelter = 0.38L;
        m->OutBlindSolarShelter = 0.19L;
        m->GlassSpec = spec;
        set.GetPartMaterialDB(TPartKindType::pkWindowGlass)->Add(std::move(m));
    };
    glass("単板", 0.88L, 1);
    glass("複層", 0.79L, 2);
    // The double glass names its members by title and copies their unshaded η of 0.88 and 0.79.
    auto glassPair = std::make_unique<TDoubleWindowGlassMaterial>();
    glassPair->Title = "二重ガラス";
    glassPair->OutsideWindow = "単板";
    glassPair->InsideWindow = "複層";
    glassPair->OutsideInsolationHeatCoefficient = 0.88L;
    glassPair->InsideInsolationHeatCoefficient = 0.79L;
    glassPair->WindowFrame = TWindowFrameType::wfElse;
    glassPair->GlassSpec = 2;
    set.GetPartMaterialDB(TPartKindType::pkWindowGlass)->Add(std::move(glassPair));
}

// A document with one window of the double window and double glass.
std::string DoubleWindowDocument(TAllMaterialDatabase& set)
{
    // A wall holding one window that names the double window and double glass; the saved text
    // carries the entries it uses from `set`.
    TBuilding building;
    auto& wall = dynamic_cast<TGeneralPart&>(*building.CreatePart(TPartKindType::pkWall));
    auto& window = dynamic_cast<TWindowPart&>(*wall.CreatePart(TPartKindType::pkWindow));
    window.Title = "居間の二重窓";
    window.MaterialName = "二重窓";
    window.GlassKind = "二重ガラス";
    TBuildingFile save;
    save.FileName = "twin.xml";
    save.Building = &building;
    save.AllMaterialDB = &set;
    return save.SaveToText();
}

} // namespace

TEST(DifferingMaterials, ADoubleEntryTravelsWithItsMembers)
{
    TTestMaterialSet source;
    AddDoubleEntries(source.set);
    const std::string text = DoubleWindowDocument(source.set);

    // Where the lists lack the double entries and their members, the document brings all of them.
    TTestMaterialSet bare;
    // Nothing is reported into empty lists, since there is no list definition to differ from.
    EXPECT_EQ(Read(text, bare.set).names, std::vector<std::string>{});
    // Every window and glass entry of the source, members as well as double entries, must then be
    // found in the bare lists with equal fields.
    for (const TPartKindType kind : {TPartKindType::pkWindow, TPartKindType::pkWindowGlass})
        for (const auto& entry : source.set.GetPartMaterialDB(kind)->Materials()) {
            const TMaterial* brought = bare.set.GetPartMaterialDB(kind)->GetMaterial(entry->Title);
            ASSERT_NE(brought, nullptr) << entry->Title;
            ExpectSameMaterialFields(*entry, *brought);
        }

    // Where the lists hold the same, nothing differs and the list's entries stay.
    for (const bool preferFile : {false, true}) {
        TTestMaterialSet target;
        AddDoubleEntries(target.set);
        // With identical definitions neither choice reports anything, and the list entries keep
        // their double classes.
        EXPECT_EQ(Read(text, target.set, preferFile).names, std::vector<std::string>{});
        EXPECT_EQ(target.lists.Window.GetMaterial("二重窓")->Class(), TMaterialClass::DoubleWindow);
        EXPECT_EQ(target.lists.WindowGlass.GetMaterial("二重ガラス")->Class(), TMaterialClass::DoubleWindowGlass);
    }

    // A double glass of the same name made of other glasses is another definition.
    TTestMaterialSet other;
    AddDoubleEntries(other.set);
    // Only the inside member changes, so the title still matches but the definition does not; the
    // static_cast holds because AddDoubleEntries put a TDoubleWindowGlassMaterial under this name.
    static_cast<TDoubleWindowGlassMaterial&>(*other.lists.WindowGlass.GetMaterial("二重ガラス")).InsideWindow = "単板";
    EXPECT_EQ(Read(text, other.set).names, std::vector<std::string>{"ガラス：二重ガラス"});
}

TEST(DifferingMaterials, APlainCopyOfADoubleEntryInAnOlderDocumentIsKeptOutOfTheListsPlace)
{
    // Documents written before double entries travelled hold a plain entry with what it could carry:
    // no difference, and it never takes the list's double entry's place.
    TTestMaterialSet source;
    AddDoubleEntries(source.set);
    // Recreates an older document by removing the member attributes from each window and glass
    // entry the saved document carries.
    pugi::xml_document older;
    ASSERT_TRUE(older.load_string(DoubleWindowDocument(source.set).c_str()));
    const pugi::xml_node lists = older.document_element().child("Material").child("材料");
    for (const char* kind : {"窓", "ガラス"})
        for (pugi::xml_node entry : lists.child(kind).children())
            for (const char* name : {"外側の窓", "内側の窓", "外側の窓の熱貫流率", "内側の窓の熱貫流率", "外側のガラス",
                                     "内側のガラス", "外側のガラスの日射熱取得率", "内側のガラスの日射熱取得率",
                                     "二重窓の建具"})
                entry.remove_attribute(name);
    // Saved back to text so it is read exactly as a file would be.
    std::ostringstream text;
    older.save(text);
    for (const bool preferFile : {false, true}) {
        TTestMaterialSet target;
        AddDoubleEntries(target.set);
        // The stripped copies report no difference under either choice, and the lists keep their
        // double-class entries.
        EXPECT_EQ(Read(text.str(), target.set, preferFile).names, std::vector<std::string>{});
        EXPECT_EQ(target.lists.Window.GetMaterial("二重窓")->Class(), TMaterialClass::DoubleWindow);
        EXPECT_EQ(target.lists.WindowGlass.GetMaterial("二重ガラス")->Class(), TMaterialClass::DoubleWindowGlass);
    }
}

// ---- the command line -----------------------------------------------------------------------------

namespace {

struct TCliRun {
    // Stays -1 when the process did not exit normally.
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Single quotes for the shell, since the paths and arguments hold spaces and non-ASCII text.
std::string Quoted(const std::string& text)
{
    return "'" + text + "'";
}

class DifferingMaterialsCli : public ::testing::Test {
protected:
    // KALVORA_HOME is pointed at a directory inside this test's temporary directory before any
    // run.
    void SetUp() override { setenv("KALVORA_HOME", (dir.path() / "home").c_str(), 1); }

    // Every run gets the shipped lists through --data; its stdout and stderr go to files that each
    // run overwrites and that are read back.
    TCliRun Run(const std::string& args)
    {
        const fs::path out = dir.path() / "out.txt";
        const fs::path err = dir.path() / "err.txt";
        const std::string command = Quoted(KALVORA_CLI) + " " + args + " --data " + Quoted(kShippedData.string()) +
                                    " >" + Quoted(out.string()) + " 2>" + Quoted(err.string());
        const int rc = std::system(command.c_str());
        // WEXITSTATUS is only meaningful when WIFEXITED is true; a run ended by a signal gives -1.
        return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadAll(out), ReadAll(err)};
    }

    fs::path Write(const std::string& name, const std::string& text)
    {
        const fs::path file = dir.path() / name;
        WriteFileAtomically(file, text);
        return file;
    }

    // The expected stderr line for one differing entry, where `done` is the phrase for the command
    // that ran; the trailing newline lets several notes be joined.
    static std::string Note(const fs::path& file, const std::string& name, const std::string& done)
    {
        return file.string() + " の設計仕様「" + name + "」はファイルの内容と異なります。一覧の内容で" + done +
               "(--prefer-file-materials でファイルの内容を使います)\n";
    }

    TempDir dir;
};

// The same thinning edit as the thickness test above, shared by the command-line tests.
const std::string kThinFrom = "<充填断熱 タイトル=\"" + kGlassWool + "\" カテゴリ=\"\" 厚さ=\"105\"";
const std::string kThinTo = "<充填断熱 タイトル=\"" + kGlassWool + "\" カテゴリ=\"\" 厚さ=\"50\"";

} // namespace

TEST_F(DifferingMaterialsCli, CalcNotesEachDifferingEntryAndItsJsonListsThem)
{
    // For each edit case, stderr must be exactly the notes for its names in order, with nothing
    // else on it.
    for (const TEditCase& c : EditCases()) {
        const fs::path file = Write("house.xml", Edited(ExampleText(), c.from, c.to));
        const TCliRun run = Run("calc --json " + Quoted(file.string()));
        EXPECT_EQ(run.status, 0) << c.what << run.err;
        std::string notes;
        for (const std::string& name : c.names)
            notes += Note(file, name.substr(name.find("：") + std::string("：").size()), "計算しました");
        EXPECT_EQ(run.err, notes) << c.what;
        // With no differences, the JSON must still carry an empty differingMaterials array.
        if (c.names.empty()) {
            EXPECT_NE(run.out.find("\"differingMaterials\": [],"), std::string::npos) << c.what << run.out;
        }
        for (const std::string& name : c.names) {
            const std::size_t colon = name.find("：");
            // Each expected object is matched as text, indentation included, with used "list"
            // because no preference was given.
            const std::string member = "{\n      \"kind\": \"" + name.substr(0, colon) + "\",\n      \"name\": \"" +
                                       name.substr(colon + std::string("：").size()) + "\",\n      \"used\": \"list\"\n    }";
            EXPECT_NE(run.out.find(member), std::string::npos) << c.what << run.out;
        }
    }
}

TEST_F(DifferingMaterialsCli, TheFilesOwnDefinitionsAreUsedOnlyWhenAskedForAndThenWithoutANote)
{
    const fs::path thin = Write("thin.xml", Edited(ExampleText(), kThinFrom, kThinTo));
    const std::string note = Note(thin, kWall, "計算しました");

    // Without the flag the list's 105 mm layer is used and gives UA 0.46, with a note; with the
    // flag the file's 50 mm layer gives UA 0.65, and no note.
    TCliRun run = Run("calc " + Quoted(thin.string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, note);
    EXPECT_NE(run.out.find("外皮平均熱貫流率 UA 0.46  (基準値 0.87  判定 ◯  等級 6)"), std::string::npos) << run.out;

    run = Run("calc --prefer-file-materials " + Quoted(thin.string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("外皮平均熱貫流率 UA 0.65  (基準値 0.87  判定 ◯  等級 4)"), std::string::npos) << run.out;
    run = Run("calc --json --prefer-file-materials " + Quoted(thin.string()));
    EXPECT_NE(run.out.find("\"used\": \"file\""), std::string::npos) << run.out;

    // search writes the same note with its own phrase, and nothing at all when the flag is given.
    run = Run("search " + Quoted(thin.string()) + " --kind wall");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, Note(thin, kWall, "検索しました"));
    run = Run("search --prefer-file-materials " + Quoted(thin.string()));
    EXPECT_EQ(run.err, "");

    // The copy carries the definitions it was written with: the lists' unless the file's were asked for.
    const std::string door = "枠：金属製熱遮断構造・戸：金属製高断熱フラッシュ構造・ガラスのないもの";
    // Replacing the door with itself writes a copy with no other change, so the copy's wall layer
    // shows which definition was written.
    const std::string replace = "replace --kind door --from " + Quoted(door) + " --to " + Quoted(door) + " ";
    const fs::path copy = dir.path() / "copy.xml";
    run = Run(replace + Quoted(thin.string()) + " -o " + Quoted(copy.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, Note(thin, kWall, "書き出しました"));
    EXPECT_NE(ReadAll(copy).find(kThinFrom), std::string::npos);
    run = Run(replace + "--prefer-file-materials " + Quoted(thin.string()) + " -o " + Quoted(copy.string()));
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadAll(copy).find(kThinTo), std::string::npos);
}

TEST_F(DifferingMaterialsCli, AnOlderDocumentsPlainCopyOfADoubleGlassIsRefusedNotJudged)
{
    // Such a copy holds η 0 for every shading; where the lists lack the entry it is all there is.
    std::string text = ReadAll(fs::path(KALVORA_TEST_FIXTURES) / "document" / "kept-values-house.xml");
    // The window is pointed at a glass name the lists lack, and a plain entry of that name with
    // every η at 0 is put into the empty glass section.
    text = Edited(text, "ガラス=\"二重窓 単板ガラス+Low-E二層複層ガラス(日射取得型)\"", "ガラス=\"二重窓 古い写し\"");
    text = Edited(text, "<ガラス />",
                  "<ガラス>\n<ガラス タイトル=\"二重窓 古い写し\" カテゴリ=\"二重窓\" ガラス仕様=\"\" ガラス仕様3=\"2\" "
                  "日射熱取得率-なし=\"0\" 日射熱取得率-障子=\"0\" 日射熱取得率-外ブラインド=\"0\" />\n</ガラス>");
    const fs::path file = Write("older.xml", text);
    const TCliRun run = Run("calc " + Quoted(file.string()));
    // Exit status 1, an error naming the window and glass entry, and no UA printed.
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find("窓[二重窓]のガラス仕様「二重窓 古い写し」の日射熱取得率(ガラスのみ)が 0 です。"
                           "定義が不完全なため計算できません"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out.find("UA"), std::string::npos) << run.out;
}

TEST_F(DifferingMaterialsCli, ConvertFoundationsNotesDifferingEntriesAndTakesTheFilesOnRequest)
{
    // The outside insulation layer thins from 45 to 20, so the construction holding it differs
    // from the list.
    const std::string from = "<外張断熱 タイトル=\"フェノールフォーム保温板1種1号\" カテゴリ=\"\" 厚さ=\"45\"";
    const std::string to = "<外張断熱 タイトル=\"フェノールフォーム保温板1種1号\" カテゴリ=\"\" 厚さ=\"20\"";
    const fs::path file =
        Write("naha.xml", Edited(ReadAll(fs::path(KALVORA_SOURCE_DIR) / "examples" / "house-naha-region8.xml"), from, to));
    const fs::path converted = dir.path() / "converted.xml";
    TCliRun run = Run("convert-foundations " + Quoted(file.string()) + " -o " + Quoted(converted.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    // The note names the construction that uses the layer, not the layer's own entry.
    EXPECT_EQ(run.err, Note(file, "外張 フェノールフォーム1種1号 45mm", "変換しました"));
    // Without the flag the converted file keeps the list's 45 layer; with it, the file's 20.
    EXPECT_NE(ReadAll(converted).find(from), std::string::npos);

    run = Run("convert-foundations --prefer-file-materials " + Quoted(file.string()) + " -o " +
              Quoted(converted.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(ReadAll(converted).find(to), std::string::npos);
}

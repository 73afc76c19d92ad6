/*
 * Tests TBuildingFile, which turns a building tree, the materials its parts use and company
 * information into an XML document and reads it back. SaveText and LoadText set up a TBuildingFile
 * with a fixed clock and the flags for replacing materials, loading only materials and checking
 * duplicates, so each test drives one path. Saving stamps a file name and time. Loading fills the
 * building and merges materials into the lists of a TAllMaterialDatabase, leaving lists and
 * company data unchanged on failure. Cases cover element and attribute order, merge rules, dates,
 * located error messages, character checks, attribute look-up, depth limits, encodings and both
 * on-disk forms.
 */
#include "document/BuildingFile.h"

#include "DocumentTestSupport.h"
#include "TempDir.h"
#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/Utf8.h"
#include "document/BuildingContainer.h"
#include "document/DocumentValues.h"
#include "document/MaterialElements.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <ctime>
#include <regex>
#include <sstream>

using namespace kalvora;
using namespace kalvora::testing;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// A fixed save time. Because Clock returns it, the Modified attribute is the same on every run,
// which the byte-for-byte comparisons of saved texts rely on.
constexpr sys_seconds kSavedAt = sys_days{2026y / 3 / 5} + 9h + 7min + 30s;

// Saves under a path with a folder and a space, so tests can see that only the file name is
// recorded. AppVersion and Clock are fixed so the text is reproducible. The company info and
// settings pointers may be null, and changeProperty goes to IsChangeProperty.
std::string SaveText(TBuilding& building, TAllMaterialDatabase& set, TCompanyInfo* info = nullptr,
                     bool changeProperty = true, const TAppData* settings = nullptr)
{
    TBuildingFile file;
    file.FileName = "/home/山田/建物 1.kvrb";
    file.Building = &building;
    file.AllMaterialDB = &set;
    file.CompanyInfo = info;
    file.IsChangeProperty = changeProperty;
    file.AppData = settings;
    file.AppVersion = "2.0.3";
    file.Clock = [] { return kSavedAt; };
    return file.SaveToText();
}

// The defaults give a full load that keeps existing materials, skips the duplicate check and reads
// no company data. Tests use designated initialisers, so only the flags a case changes appear.
struct TLoadOptions {
    bool replace = false;
    bool onlyMaterial = false;
    bool check = false;
    TCompanyInfo* info = nullptr;
};

// Every located error message below starts with the name "doc.xml" set here. The building may be
// null for a material-only load.
void LoadText(const std::string& text, TBuilding* building, TAllMaterialDatabase& set, TLoadOptions options = {})
{
    TBuildingFile file;
    file.FileName = "doc.xml";
    file.Building = building;
    file.AllMaterialDB = &set;
    file.CompanyInfo = options.info;
    file.IsMaterialReplace = options.replace;
    file.IsLoadOnlyMaterial = options.onlyMaterial;
    file.IsCheckMaterialDuplication = options.check;
    file.Clock = [] { return kSavedAt; };
    file.LoadFromText(text);
}

// Keeps list order, so tests can check where merged entries were inserted.
std::vector<std::string> Titles(const TMaterialDatabase& list)
{
    std::vector<std::string> titles;
    for (int i = 0; i < list.Count(); ++i)
        titles.push_back(list.Items(i)->Title);
    return titles;
}

pugi::xml_node Select(const pugi::xml_document& doc, const char* path)
{
    return doc.select_node(path).node();
}

// Catches every std::exception, not only file errors, because document errors found while loading
// are reported through the same message text.
std::string ErrorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// Only the title and the coefficient are set. That is enough for merge tests, which tell entries
// apart by those two values.
std::unique_ptr<TConductionMaterial> Conduction(const std::string& title, Extended lambda)
{
    auto m = std::make_unique<TConductionMaterial>();
    m->Title = title;
    m->ConductionCoefficient = lambda;
    return m;
}

} // namespace

TEST(BuildingFile, WholeTreeAndUsedMaterialsReadBackFieldByField)
{
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    const std::string text = SaveText(*building, source.set);

    TTestMaterialSet loaded;
    TBuilding copy;
    LoadText(text, &copy, loaded.set);
    // ExpectSameTree compares part by part, so any field the writer leaves out or the reader
    // misplaces fails here.
    ExpectSameTree(*building, copy);

    // Every material the parts use travelled; the lists got them in the order the document lists
    // them, each new one inserted in front. Compare against the source's materials of those names.
    source.set.SetPlaneMaterialConduction();
    loaded.set.SetPlaneMaterialConduction();
    for (const TDocumentMaterialKind& k : DocumentMaterialKinds) {
        const TMaterialDatabase& from = *source.set.GetPartMaterialDB(k.kind);
        const TMaterialDatabase& to = *loaded.set.GetPartMaterialDB(k.kind);
        std::vector<std::string> used = CollectUsedMaterialNames(*building, k.kind, source.set);
        // Reversed because merging puts each new entry in front. Names written in the order A, B,
        // C end up listed as C, B, A.
        std::reverse(used.begin(), used.end());
        EXPECT_EQ(Titles(to), used) << k.element;
        for (const std::string& name : used)
            ExpectSameMaterialFields(*from.GetMaterial(name), *to.GetMaterial(name));
    }

    // A second save of the loaded building writes the same document.
    EXPECT_EQ(SaveText(copy, loaded.set), text);
}

TEST(BuildingFile, DocumentHasTheElementsAndAttributesInOrder)
{
    TTestMaterialSet set;
    FillSampleMaterials(set.set);
    auto building = MakeSampleBuilding();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SaveText(*building, set.set).c_str()));
    const pugi::xml_node top = doc.document_element();
    EXPECT_STREQ(top.name(), "カルボラ");
    std::vector<std::string> children;
    for (pugi::xml_node c : top.children())
        children.push_back(c.name());
    EXPECT_EQ(children, (std::vector<std::string>{"FileInfo", "Company", "Root", "Material"}));

    const pugi::xml_node window = Select(doc, "//部位[@タイトル='掃出し窓']");
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : window.attributes())
        attributes.push_back(a.name());
    // The exact attribute order is pinned because a second save must reproduce the document byte
    // for byte. Moving one attribute in the writer would change every saved file.
    EXPECT_EQ(attributes, (std::vector<std::string>{
                              "タイトル", "種類", "材料", "厚さ", "面積", "方位", "傾き", "日除け", "日除け張出し寸法",
                              "日除け垂直距離", "日除け垂直距離-冬", "日除け安全側垂直距離", "日射吸収率入力",
                              "日射吸収率", "幅", "高さ", "風除室", "ガラス", "日射遮蔽物", "シャッター", "雨戸",
                              "暖房期ブラインド開", "日除け効果係数", "日除け効果係数-夏", "日除け効果係数-冬"}));
    // Values are compared as text, so the writer's exact spelling of numbers and flags is fixed
    // here, such as "3", "-1" and "1.69", and not only the value read back.
    EXPECT_STREQ(window.attribute("種類").value(), "3");
    EXPECT_STREQ(window.attribute("方位").value(), "5");
    EXPECT_STREQ(window.attribute("幅").value(), "1.69");
    EXPECT_STREQ(window.attribute("風除室").value(), "-1");
    EXPECT_STREQ(window.attribute("暖房期ブラインド開").value(), "-1");
    // A title holding a quote, an ampersand and angle brackets must be escaped on writing. The
    // XPath literal finds the part only if the title reads back unchanged.
    EXPECT_STREQ(Select(doc, "//部位[@タイトル='南壁 \"A\" & <B>']").attribute("通気層").value(), "1");
    EXPECT_STREQ(Select(doc, "//部位[@タイトル='浴室土間']").attribute("線熱貫流率入力").value(), "True");
    // A window without an outside blind writes the text "False", which reads back as false.
    EXPECT_STREQ(Select(doc, "//部位[@タイトル='トイレ窓']").attribute("暖房期ブラインド開").value(), "False");
    // Rooms come before the child parts of the building.
    const pugi::xml_node buildingElement = Select(doc, "/カルボラ/Root/部位");
    EXPECT_STREQ(buildingElement.first_child().name(), "部屋");
    EXPECT_STREQ(buildingElement.first_child().child("部屋1").attribute("タイトル").value(), "寝室 <2階>");
    // The foundation wall has the common and its own attributes, not the general part's.
    EXPECT_TRUE(Select(doc, "//部位[@タイトル='基礎壁 南']").attribute("木材熱橋").empty());
    // A window's frame kind is written only where the frame counts, so documents without frames
    // stay as they were (and read back as not considering the frame).
    EXPECT_STREQ(Select(doc, "//窓[@タイトル='樹脂サッシ+Low-E複層']").attribute("建具の種類").value(), "1");
    EXPECT_TRUE(Select(doc, "//窓[@タイトル='樹脂サッシ']").attribute("建具の種類").empty());
}

TEST(BuildingFile, UsedMaterialsAppearOnceWithLayersAfterTheirSpecification)
{
    TTestMaterialSet set;
    FillSampleMaterials(set.set);
    auto building = MakeSampleBuilding();
    // A second wall with the same specification and a wall naming a material the list lacks.
    auto* again = dynamic_cast<TGeneralPart*>(building->CreatePart(TPartKindType::pkWall));
    // Reuses the specification of an existing wall, so the written list must still hold it only
    // once.
    again->MaterialName = "充填断熱壁105";
    auto* missing = dynamic_cast<TGeneralPart*>(building->CreatePart(TPartKindType::pkWall));
    // This name is in no list. The expected walls below do not hold it, and the save does not fail
    // because of it.
    missing->MaterialName = "どこにもない壁";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(SaveText(*building, set.set).c_str()));
    std::vector<std::string> walls;
    for (pugi::xml_node e : Select(doc, "/カルボラ/Material/材料/外壁").children())
        walls.push_back(std::string(e.name()) + ":" + e.attribute("タイトル").value());
    // Layer elements follow their Plane or Multiple specification, named 材料N, where N is the
    // position in the whole written kind list. The Multiple sits at position 5, so its layer is
    // 材料6.
    EXPECT_EQ(walls, (std::vector<std::string>{"Plane:充填断熱壁105", "材料1:せっこうボード",
                                               "材料2:高性能グラスウール16K", "材料3:合板", "材料4:天然木材",
                                               "Multiple:外張断熱壁", "材料6:押出法ポリスチレンフォーム3種"}));
    // The guided specification's components stand in role order, absent ones as "nil".
    std::vector<std::string> roles;
    for (pugi::xml_node e : Select(doc, "//Multiple").children())
        roles.push_back(e.name());
    EXPECT_EQ(roles, (std::vector<std::string>{"充填断熱", "充填柱", "外張断熱", "nil", "nil", "内装材", "nil"}));
    // The window specification brings its insulation entry; the new-method foundation its materials.
    EXPECT_TRUE(Select(doc, "//材料/窓/窓[@タイトル='樹脂サッシ']"));
    EXPECT_TRUE(Select(doc, "//材料/土間床/*[@タイトル='コンクリート']"));
    EXPECT_TRUE(Select(doc, "//材料/土間床/UnfloorDesign[@タイトル='べた基礎外断熱']"));
}

TEST(BuildingFile, TheEntriesACalculationTakesTravelWhateverThePartsStillStore)
{
    // A part keeps what its file stored until a calculation takes the values of its construction:
    // the glass of its window specification, the insulation of its foundation specification. A
    // document saved before that must carry those entries too.
    TTestMaterialSet set;
    // Adds the entry, with the given title, to the list of the material kind given.
    auto add = [&](TPartKindType kind, std::unique_ptr<TMaterial> entry, const char* title) {
        entry->Title = title;
        set.set.GetPartMaterialDB(kind)->Add(std::move(entry));
    };
    auto specification = std::make_unique<TWindowMaterial>();
    specification->IsSpecification = true;
    specification->GlassKind = "仕様のガラス";
    add(TPartKindType::pkWindow, std::move(specification), "窓仕様");
    add(TPartKindType::pkWindowGlass, std::make_unique<TWindowGlassMaterial>(), "仕様のガラス");
    add(TPartKindType::pkWindowGlass, std::make_unique<TWindowGlassMaterial>(), "古いガラス");
    auto design = std::make_unique<TUnfloorDesignMaterial>();
    design->IsKisoOutMaterial = true;
    design->KisoOutMaterial = "仕様の断熱材";
    add(TPartKindType::pkUnfloor, std::move(design), "基礎仕様");
    add(TPartKindType::pkUnfloor, std::make_unique<TConductionMaterial>(), "仕様の断熱材");
    add(TPartKindType::pkUnfloor, std::make_unique<TConductionMaterial>(), "古い断熱材");

    TBuilding building;
    auto& wall = dynamic_cast<TGeneralPart&>(*building.CreatePart(TPartKindType::pkWall));
    auto& window = dynamic_cast<TWindowPart&>(*wall.CreatePart(TPartKindType::pkWindow));
    window.MaterialName = "窓仕様";
    // The part still stores an older glass, while its specification names another. Both must be
    // collected.
    window.GlassKind = "古いガラス";
    auto& foundation = dynamic_cast<TUnfloorPart&>(*building.CreatePart(TPartKindType::pkUnfloor));
    foundation.DesignMaterial = "基礎仕様";
    foundation.IsKisoOutMaterial = true;
    foundation.KisoOutMaterial = "古い断熱材";

    // The name the part stores comes first, then the one its specification points to. For the
    // foundation the order is specification, stored insulation, then the specification's
    // insulation.
    EXPECT_EQ(CollectUsedMaterialNames(building, TPartKindType::pkWindowGlass, set.set),
              (std::vector<std::string>{"古いガラス", "仕様のガラス"}));
    EXPECT_EQ(CollectUsedMaterialNames(building, TPartKindType::pkUnfloor, set.set),
              (std::vector<std::string>{"基礎仕様", "古い断熱材", "仕様の断熱材"}));
}

TEST(BuildingFile, MergeKeepsReplacesOrInsertsAtTheFront)
{
    TTestMaterialSet source;
    // Each of A, B and C is used by one wall, so all three are written in that order.
    auto* wall = source.set.WallMaterialDB;
    wall->Add(Conduction("A", 0.1L));
    wall->Add(Conduction("B", 0.2L));
    wall->Add(Conduction("C", 0.3L));
    TBuilding building;
    for (const char* name : {"A", "B", "C"})
        dynamic_cast<TPart*>(building.CreatePart(TPartKindType::pkWall))->MaterialName = name;
    const std::string text = SaveText(building, source.set);

    // Written A, B, C merged into the target X, C, Y: A goes in front, then B in front of it,
    // giving B, A, X, C, Y. C already exists, so it keeps its place. Without replace it keeps the
    // target's 9; with replace its fields become 0.3 in place.
    struct Case {
        const char* name;
        bool replace;
        std::vector<std::string> titles;
        Extended lambdaOfC;
    } cases[] = {
        {"keep", false, {"B", "A", "X", "C", "Y"}, 9},
        {"replace in place", true, {"B", "A", "X", "C", "Y"}, 0.3L},
    };
    for (const Case& c : cases) {
        TTestMaterialSet target;
        target.set.WallMaterialDB->Add(Conduction("X", 1));
        target.set.WallMaterialDB->Add(Conduction("C", 9));
        target.set.WallMaterialDB->Add(Conduction("Y", 1));
        TBuilding loaded;
        // Only replace is set. Because check stays off, a C that differs is not an error.
        LoadText(text, &loaded, target.set, {.replace = c.replace});
        EXPECT_EQ(Titles(*target.set.WallMaterialDB), c.titles) << c.name;
        EXPECT_EQ(dynamic_cast<TConductionMaterial*>(target.set.WallMaterialDB->GetMaterial("C"))->ConductionCoefficient,
                  c.lambdaOfC)
            << c.name;
    }
}

TEST(BuildingFile, DuplicationCheckStopsOnADifferenceBeforeAnyListChanges)
{
    TTestMaterialSet source;
    source.set.WallMaterialDB->Add(Conduction("新しい材料", 0.1L));
    source.set.WallMaterialDB->Add(Conduction("C", 0.3L));
    TBuilding building;
    for (const char* name : {"新しい材料", "C"})
        dynamic_cast<TPart*>(building.CreatePart(TPartKindType::pkWall))->MaterialName = name;
    const std::string text = SaveText(building, source.set);

    TTestMaterialSet target;
    target.set.WallMaterialDB->Add(Conduction("C", 0.31L));
    TCompanyInfo info;
    info.Company = "前の会社";
    TBuilding loaded;
    // The source's C has 0.3 and the target's has 0.31. With replace and check on, the load stops
    // with the kind and the title. Neither the list nor the company data changes, so the check
    // runs before any list is touched.
    EXPECT_EQ(ErrorOf([&] { LoadText(text, &loaded, target.set, {.replace = true, .check = true, .info = &info}); }),
              "データ不一致 - 外壁：C");
    EXPECT_EQ(Titles(*target.set.WallMaterialDB), std::vector<std::string>{"C"});
    EXPECT_EQ(info.Company, "前の会社");

    // An equal material is kept as it is; new ones still come in.
    dynamic_cast<TConductionMaterial*>(target.set.WallMaterialDB->GetMaterial("C"))->ConductionCoefficient = 0.3L;
    TBuilding again;
    LoadText(text, &again, target.set, {.replace = true, .check = true});
    // The new material goes in front. The equal C stays, once.
    EXPECT_EQ(Titles(*target.set.WallMaterialDB), (std::vector<std::string>{"新しい材料", "C"}));
}

TEST(BuildingFile, SameMaterialComparisonFollowsTheClass)
{
    TTestMaterialSet a, b;
    FillSampleMaterials(a.set);
    FillSampleMaterials(b.set);
    // Two sets filled alike must compare equal item by item for every material kind before single
    // fields are changed.
    for (const TDocumentMaterialKind& k : DocumentMaterialKinds) {
        const TMaterialDatabase& la = *a.set.GetPartMaterialDB(k.kind);
        for (int i = 0; i < la.Count(); ++i)
            EXPECT_TRUE(IsSameMaterial(*la.Items(i), *b.set.GetPartMaterialDB(k.kind)->Items(i))) << la.Items(i)->Title;
    }
    auto* spec = dynamic_cast<TWindowMaterial*>(b.set.WindowMaterialDB->GetMaterial("樹脂サッシ+Low-E複層"));
    spec->FrameKind = TWindowFrameKindType::wfkMetal; // the frame is part of the window's definition
    EXPECT_FALSE(IsSameMaterial(*a.set.WindowMaterialDB->GetMaterial(spec->Title), *spec));
    // Puts the frame back, so the next check fails on the width alone.
    spec->FrameKind = TWindowFrameKindType::wfkWoodenResin;
    spec->Width = 1.7L;
    EXPECT_FALSE(IsSameMaterial(*a.set.WindowMaterialDB->GetMaterial(spec->Title), *spec));
    auto door = std::make_unique<THeatTransferMaterial>();
    door->Title = "樹脂サッシ";
    door->SetHeatTransferCoefficient(2.33L);
    EXPECT_FALSE(IsSameMaterial(*a.set.WindowMaterialDB->GetMaterial("樹脂サッシ"), *door)); // other class
}

TEST(BuildingFile, FileInformationAndCompanyData)
{
    TTestMaterialSet set;
    TBuilding building;
    TAppData settings;
    settings.FileCompany = "カルボラ工務店";
    settings.FileArchitectName = "山田 太郎";

    // Stamped from the settings, without the explanatory-document data when there is no CompanyInfo.
    pugi::xml_document doc;
    // There is no CompanyInfo, so the company attributes come from the settings alone.
    ASSERT_TRUE(doc.load_string(SaveText(building, set.set, nullptr, true, &settings).c_str()));
    const pugi::xml_node information = Select(doc, "/カルボラ/FileInfo/Information");
    EXPECT_STREQ(information.attribute("Version").value(), "0.1");
    EXPECT_STREQ(information.attribute("AppVersion").value(), "2.0.3");
    // The file's name only: the folder would carry the user's name into files sent to clients.
    EXPECT_STREQ(information.attribute("FileName").value(), "建物 1.kvrb");
    // Modified is the clock's instant in ISO form, ending in Z for UTC.
    EXPECT_STREQ(information.attribute("Modified").value(), "2026-03-05T09:07:30Z");
    const pugi::xml_node company = Select(doc, "/カルボラ/Company");
    // Exactly 15 attributes are written. The notes attribute is not among them when no CompanyInfo
    // is given.
    EXPECT_EQ(std::distance(company.attributes_begin(), company.attributes_end()), 15);
    EXPECT_STREQ(company.attribute("会社名").value(), "カルボラ工務店");
    EXPECT_STREQ(company.attribute("建築士氏名").value(), "山田 太郎");
    EXPECT_TRUE(company.attribute("備考").empty());

    // Carried over from CompanyInfo, notes of several lines included, and read back.
    TCompanyInfo info;
    info.AppVersion = "1.9";
    info.FileName = "C:\\古い\\建物.kvrb";
    info.Modified = sys_days{2020y / 1 / 2} + 3h;
    info.Company = "北海住建";
    info.Note = {"一行目", "二行目 \"引用\""};
    info.Homeowner = "鈴木 花子";
    info.HomeDate = sys_days{2026y / 12 / 24};
    info.HomeMeasureNote = {"外皮: 断熱等級5", "", "以上"};
    // With changeProperty false, the info's stored AppVersion and Modified are written in place of
    // fresh stamps, while FileName is still cut to the bare name, as the reads below show.
    const std::string text = SaveText(building, set.set, &info, false);
    TCompanyInfo read;
    // A value the load must overwrite.
    read.Company = "消える";
    TBuilding loaded;
    LoadText(text, &loaded, set.set, {.info = &read});
    EXPECT_EQ(read.AppVersion, "1.9");
    EXPECT_EQ(read.FileName, "建物.kvrb");
    EXPECT_EQ(read.Modified, info.Modified);
    // DownloadCompany comes from the document's file information, even though the saved info never
    // set it.
    EXPECT_EQ(read.DownloadCompany, "Corvantis");
    EXPECT_EQ(read.Company, "北海住建");
    EXPECT_EQ(read.Note, info.Note);
    EXPECT_EQ(read.Homeowner, "鈴木 花子");
    EXPECT_EQ(read.HomeDate, info.HomeDate);
    EXPECT_EQ(read.HomeMeasureNote, info.HomeMeasureNote);
    EXPECT_TRUE(read.HomeNote.empty());
    ASSERT_TRUE(doc.load_string(text.c_str()));
    // Dates in the Company element are day serials. The day that DateTexts shows as 46086, plus
    // 294 days, gives 46380.
    EXPECT_STREQ(Select(doc, "/カルボラ/Company").attribute("説明書作成日").value(), "46380");

    // A file written with a full path still opens; the next save keeps only the name.
    std::string withPath = text;
    const std::string name = "FileName=\"建物.kvrb\"";
    ASSERT_NE(withPath.find(name), std::string::npos);
    // Simulates a file written with a full path in FileName. The load keeps the path as stored.
    withPath.replace(withPath.find(name), name.size(), "FileName=\"C:\\Users\\山田\\建物.kvrb\"");
    TCompanyInfo old;
    LoadText(withPath, &loaded, set.set, {.info = &old});
    EXPECT_EQ(old.FileName, "C:\\Users\\山田\\建物.kvrb");
    // Saving again with that info, and changeProperty false, writes only the name.
    EXPECT_NE(SaveText(building, set.set, &old, false).find(name), std::string::npos);
}

TEST(BuildingFile, RecordedFileNameDropsEveryFolder)
{
    const struct {
        const char* path;
        const char* name;
    } cases[] = {
        {"/home/山田/お客様 データ/山田邸.kvrb", "山田邸.kvrb"},
        {"C:\\Users\\yamada\\Documents\\山田邸.kvrb", "山田邸.kvrb"},
        {"\\\\server\\share/混在\\邸.xml", "邸.xml"},
        {"山田邸.kvrb", "山田邸.kvrb"},
        {"", ""},
    };
    // Slash and backslash both count as separators, even when mixed as in the UNC-style case. An
    // empty path gives an empty name.
    for (const auto& c : cases)
        EXPECT_EQ(RecordedFileName(c.path), c.name) << c.path;
    TCompanyInfo info;
    // StampFileInformation cuts the path the same way.
    info.StampFileInformation("1.0", "/home/山田/邸.kvrb", {});
    EXPECT_EQ(info.FileName, "邸.kvrb");
}

TEST(BuildingFile, OlderSpellingsAndOptionalAttributes)
{
    TTestMaterialSet set;
    TCompanyInfo info;
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<カルボラ>
  <FileInfo><Information Version="0.1" Application="カルボラ" Company="Corvantis" URL="u" Number="n"
     Modified="2019/04/01 9:05:03"/></FileInfo>
  <Company 会社名="c" 部署名="" 担当者="" メール="" 郵便番号="" 住所="" 電話番号="" 説明書作成日="43556.75"/>
  <Root>
    <部位 タイトル="" 種類="0" 名称="古い建物" 都道府県="沖縄県" 市町村="那覇市" 暖冷房費用市町村="" 省エネ基準地域="8"
        換気回数="0.5" 気積="0" C値="0" 通風="True" 構造種別="0" 戸建形式="2" 暖房設備="" 暖房温度="20"
        暖房燃料単価="0" 冷房設備="" 冷房温度="27" 冷房燃料単価="0" 鉄筋コンクリート造="-1" 鉄骨造="0" 木造="0"
        工法="2" 断熱方法="0">
      <部位 タイトル="壁" 種類="2" 材料="" 厚さ="0" 面積="10" 方位="3" 傾き="90" 境界="0" 通気層="0" 木材熱橋="0"
          木材熱橋率="0" 木材熱橋材料="" 構造熱橋="0" 構造熱橋線熱貫流率="0" 構造熱橋長さ="0" 構造熱橋図="-1"
          金属熱橋="0" 金属熱橋線熱貫流率="0" 金属熱橋長さ="0" 金属熱橋補正熱貫流率="0" 金属熱橋図="-1">
        <メモ/>
      </部位>
    </部位>
  </Root>
</カルボラ>)";
    TBuilding building;
    // The text uses an older layout: Modified with slashes, the explanatory date as a fractional
    // serial, no room element, and a wall without eaves or window attributes.
    LoadText(text, &building, set.set, {.info = &info});
    // Form 2 is the older spelling of a reinforced-concrete flat.
    EXPECT_EQ(building.Form, THouseFormType::hfCooperation);
    EXPECT_EQ(building.HouseMaterial, THouseMaterialType::hmConcrete);
    EXPECT_TRUE(building.IsAirflow);
    EXPECT_TRUE(building.RoomList.empty());
    ASSERT_EQ(building.PartCount(), 1);
    const auto& wall = dynamic_cast<const TGeneralPart&>(*building.GetPart(0));
    // 方位 "3" reads as east.
    EXPECT_EQ(wall.Direction(), TDirectionType::dtE);
    // When the eaves attributes are absent, the wall reads as having no eaves.
    EXPECT_FALSE(wall.IsEaves);
    EXPECT_EQ(wall.PartCount(), 0);
    EXPECT_EQ(info.Modified, sys_days{2019y / 4 / 1} + 9h + 5min + 3s);
    // The fraction .75 of the serial is dropped, so HomeDate is a whole day: the same day as
    // Modified.
    EXPECT_EQ(info.HomeDate, sys_days{2019y / 4 / 1});
    // No "Material" section: nothing to merge.
    EXPECT_EQ(set.set.WallMaterialDB->Count(), 0);
}

// No part can name a material without a title: such an entry of a hand-edited or damaged document
// is passed over instead of putting nameless entries into the lists (a second one used to stop
// the load half-way through the merge).
TEST(BuildingFile, NamelessMaterialsAreNotMerged)
{
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<カルボラ><Material><材料>
  <外壁>
    <材料0 タイトル="" カテゴリ="" 厚さ="0" 熱伝導率="0" 低減率使用="0" 低減率="0.9"/>
    <Plane タイトル="" カテゴリ=""/>
    <材料2 タイトル="新しい材料" カテゴリ="" 厚さ="10" 熱伝導率="0.1" 低減率使用="0" 低減率="0.9"/>
  </外壁>
  <ドア><ドア タイトル="" カテゴリ="" 熱貫流率="4.65"/></ドア>
</材料></Material></カルボラ>)";
    // Both merge modes must skip the nameless entries: the first two in the wall kind and the only
    // door. The titled one still goes in front of the existing entry.
    for (const bool replace : {false, true}) {
        TTestMaterialSet target;
        target.set.WallMaterialDB->Add(Conduction("既存", 1));
        // A material-only load with a null building.
        LoadText(text, nullptr, target.set, {.replace = replace, .onlyMaterial = true});
        EXPECT_EQ(Titles(*target.set.WallMaterialDB), (std::vector<std::string>{"新しい材料", "既存"})) << replace;
        EXPECT_EQ(target.set.DoorMaterialDB->Count(), 0) << replace;
    }
}

// A document without an explanatory-document date gets today's date where the user is: in Japan
// the 20:00 UTC of 5 March is already 6 March.
TEST(BuildingFile, MissingExplanatoryDateIsTheLocalToday)
{
    // TZ is saved here and put back at the end, so later tests see the original zone. tzset makes
    // the C library read the changed variable.
    const char* previous = std::getenv("TZ");
    const std::string saved = previous ? previous : "";
    setenv("TZ", "JST-9", 1);
    tzset();
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8"?>
<カルボラ><Company 会社名="c" 部署名="" 担当者="" メール="" 郵便番号="" 住所="" 電話番号=""/><Material/></カルボラ>)";
    TTestMaterialSet set;
    TCompanyInfo info;
    // Preset to another day, so the test can see the load overwrite it.
    info.HomeDate = sys_days{2000y / 1 / 1};
    TBuildingFile file;
    file.FileName = "doc.xml";
    file.AllMaterialDB = &set.set;
    file.CompanyInfo = &info;
    file.IsLoadOnlyMaterial = true;
    // 20:00 UTC is already 05:00 of the next day at UTC+9.
    file.Clock = [] { return sys_days{2026y / 3 / 5} + 20h; };
    file.LoadFromText(text);
    EXPECT_EQ(info.HomeDate, sys_days{2026y / 3 / 6});
    // 14:59 UTC is 23:59 local time, still the same day. At UTC+9 the day turns at 15:00 UTC.
    EXPECT_EQ(LocalDate(sys_days{2026y / 3 / 5} + 14h + 59min), sys_days{2026y / 3 / 5});
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST(BuildingFile, DateTexts)
{
    const struct {
        const char* text;
        bool ok;
        sys_seconds value;
    } cases[] = {
        {"2026-03-05T09:07:30Z", true, kSavedAt},
        {"2026-03-05T18:07:30+09:00", true, kSavedAt},
        {"2026-03-05T09:07:30", true, kSavedAt},
        {"2026/03/05 9:07:30", true, kSavedAt},
        {"2026/3/5 9:07", true, kSavedAt - 30s},
        {"2026-03-05", true, sys_days{2026y / 3 / 5}},
        {"2026-02-30", false, {}},
        {"2026-03-05T25:00:00", false, {}},
        {"yesterday", false, {}},
        {"", false, {}},
    };
    // The +09:00 form is moved back to the same instant as the Z form. A text with no zone reads
    // as UTC. Minutes without seconds give 30s less. Day 30 of February and hour 25 are refused.
    for (const auto& c : cases) {
        // The value is checked only when parsing succeeds. What it holds after a failure is not
        // tested.
        sys_seconds value{};
        EXPECT_EQ(TryTextToDateTime(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    sys_days day{};
    EXPECT_EQ(DateToSerialText(sys_days{1899y / 12 / 30}), "0");
    EXPECT_EQ(DateToSerialText(sys_days{2026y / 3 / 5}), "46086");
    // The fraction is ignored for a date, as in the older-spellings test.
    EXPECT_TRUE(TryTextToDate("46086.999", day));
    EXPECT_EQ(day, sys_days{2026y / 3 / 5});
    EXPECT_TRUE(TryTextToDate("2026/03/05", day));
    EXPECT_EQ(day, sys_days{2026y / 3 / 5});
    EXPECT_FALSE(TryTextToDate("1E300", day));
}

TEST(BuildingFile, MissingPiecesNameTheElementAndAttribute)
{
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    const std::string good = SaveText(*building, source.set);
    // [^]* in ECMAScript regex matches any character, line ends included, so an element spread
    // over several lines is removed whole.
    auto without = [&](const std::string& pattern) { return std::regex_replace(good, std::regex(pattern), ""); };

    // Each message starts with the file name, then names the element, then the part's title in
    // brackets where there is one, then the attribute.
    const struct {
        const char* name;
        std::string text;
        std::string message;
    } cases[] = {
        {"no Root", without("<Root>[^]*</Root>"), "doc.xml: 要素「カルボラ」に要素「Root」がありません"},
        {"no area", without(" 面積=\"9.1\\*2.7\""), "doc.xml: 要素「部位」[南壁 \"A\" & <B>]に属性「面積」がありません"},
        {"bad number", std::regex_replace(good, std::regex("幅=\"1.69\""), "幅=\"1,69\""),
         "doc.xml: 要素「部位」[掃出し窓]の属性「幅」の値「1,69」が正しくありません"},
        {"unknown kind", std::regex_replace(good, std::regex("種類=\"5\""), "種類=\"99\""),
         "doc.xml: 要素「部位」[天井]の属性「種類」の値「99」が正しくありません"},
        {"missing layer attribute", without(" 熱伝導率=\"0.221\""),
         "doc.xml: 要素「Layer0」[せっこうボード]に属性「熱伝導率」がありません"},
        {"bytes that are not UTF-8", std::regex_replace(good, std::regex("タイトル=\"天井\""), "タイトル=\"天井\xFF\xFE\x80\""),
         "doc.xml: 要素「部位」[天井\uFFFD\uFFFD\uFFFD]の属性「タイトル」に UTF-8 として読めないバイトがあります"},
        {"control character", std::regex_replace(good, std::regex("面積=\"9.1\\*2.7\""), "面積=\"9.1&#1;*2.7\""),
         "doc.xml: 要素「部位」[南壁 \"A\" & <B>]の属性「面積」に XML で使えない制御文字 (U+0001) があります"},
        {"formula the evaluator would cut",
         std::regex_replace(good, std::regex("面積=\"9.1\\*2.7\""), "面積=\"9.1*2.7" + std::string(250, ' ') + "\""),
         "doc.xml: 要素「部位」[南壁 \"A\" & <B>]の属性「面積」の式が長すぎます"},
        {"not XML", "<カルボラ><Root>", "doc.xml: 建物データの XML が正しくありません"},
        {"foreign XML", "<html><body/></html>", std::string(kNotBuildingFileMessage) + ": doc.xml"},
    };
    for (const auto& c : cases) {
        TTestMaterialSet target;
        target.set.WallMaterialDB->Add(Conduction("既存", 1));
        TCompanyInfo info;
        info.Company = "既存の会社";
        TBuilding loaded;
        const std::string message = ErrorOf([&] { LoadText(c.text, &loaded, target.set, {.info = &info}); });
        // Only the prefix is compared, so text that follows the located message does not matter.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.name;
        // Lists and company data stay as they were.
        EXPECT_EQ(Titles(*target.set.WallMaterialDB), std::vector<std::string>{"既存"}) << c.name;
        EXPECT_EQ(target.set.WindowMaterialDB->Count(), 0) << c.name;
        EXPECT_EQ(info.Company, "既存の会社") << c.name;
    }

    // Without "Root", a material-only read still works; a missing kind element is an empty one.
    TTestMaterialSet target;
    // Both alternatives are removed: no Root and no 外壁 element. The wall list stays empty, while
    // the window list still receives its 3 entries.
    LoadText(without("<Root>[^]*</Root>|<外壁>[^]*</外壁>"), nullptr, target.set, {.onlyMaterial = true});
    EXPECT_EQ(target.set.WallMaterialDB->Count(), 0);
    EXPECT_EQ(target.set.WindowMaterialDB->Count(), 3);
}

// A clean document text is not looked at text by text; any other one is, and the message names the
// place exactly as before. Texts the parser never keeps (a comment) do not stop the reading.
TEST(BuildingFile, CharacterProblemsAreFoundWhereverTheyStand)
{
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    const std::string good = SaveText(*building, source.set);
    const auto replaced = [&](const char* pattern, const std::string& with) {
        return std::regex_replace(good, std::regex(pattern), with);
    };
    // Raw control bytes, U+FFFF, malformed bytes in names and references in element text are each
    // reported with the element, attribute or name where they stand. &#13;&#10; are allowed line
    // ends, and the check goes on past them to U+001F. An allowed character reference and a
    // comment holding bad bytes both load.
    const struct {
        const char* name;
        std::string text;
        std::string message; // empty: reads
    } cases[] = {
        {"raw control character", replaced("面積=\"9.1\\*2.7\"", "面積=\"9.1\x02*2.7\""),
         "doc.xml: 要素「部位」[南壁 \"A\" & <B>]の属性「面積」に XML で使えない制御文字 (U+0002) があります"},
        {"U+FFFF", replaced("タイトル=\"天井\"", "タイトル=\"天井\xEF\xBF\xBF\""),
         "doc.xml: 要素「部位」[天井\uFFFF]の属性「タイトル」に XML で使えない制御文字 (U+FFFF) があります"},
        {"bad attribute name", replaced(" 面積=", " 面\xFF積="),
         "doc.xml: 要素「部位」[南壁 \"A\" & <B>]の属性名「面\uFFFD積」に UTF-8 として読めないバイトがあります"},
        {"bad element name", replaced("<Root>", "<Root><x\xC0\xAF/>"), "doc.xml: 要素「x\uFFFD\uFFFD」の名前に UTF-8 として読めないバイトがあります"},
        {"element text", replaced("<Root>", "<Root>a&#27;b"), "doc.xml: 要素「Root」の本文に XML で使えない制御文字 (U+001B) があります"},
        {"control character after line ends", replaced("<Root>", "<Root>a&#13;&#10;b&#x1F;"),
         "doc.xml: 要素「Root」の本文に XML で使えない制御文字 (U+001F) があります"},
        {"harmless reference", replaced("タイトル=\"天井\"", "タイトル=\"天&#20117;\""), ""},
        {"control character in a comment", replaced("<Root>", "<!-- \x01 \xFF --><Root>"), ""},
    };
    for (const auto& c : cases) {
        TTestMaterialSet target;
        TBuilding loaded;
        const std::string message = ErrorOf([&] { LoadText(c.text, &loaded, target.set); });
        if (c.message.empty()) {
            EXPECT_EQ(message, "(no error)") << c.name;
            // A case that loads must also give the sample tree, so the harmless reference decodes
            // to the original title.
            ExpectSameTree(*building, loaded);
        } else {
            EXPECT_EQ(message, c.message) << c.name;
        }
    }
}

// Attributes are looked up through an index of the element's names; it finds what the parser's own
// look-up finds: the first of two attributes with one name, wherever they stand, any name among
// very many, and every name in whatever order the attributes come.
TEST(BuildingFile, RepeatedReorderedAndManyAttributesReadAsTheParserFindsThem)
{
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    const std::string good = SaveText(*building, source.set);
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += " 予備" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    pugi::xml_document reversed;
    ASSERT_TRUE(reversed.load_string(good.c_str()));
    // Rewrites each attribute list backwards and recurses into children, so no element keeps its
    // written order.
    const std::function<void(pugi::xml_node)> reverse = [&](pugi::xml_node node) {
        std::vector<std::pair<std::string, std::string>> attributes;
        for (const pugi::xml_attribute a : node.attributes())
            attributes.emplace_back(a.name(), a.value());
        node.remove_attributes();
        for (auto it = attributes.rbegin(); it != attributes.rend(); ++it)
            node.append_attribute(it->first.c_str()).set_value(it->second.c_str());
        for (pugi::xml_node child : node.children())
            reverse(child);
    };
    reverse(reversed);
    std::ostringstream reversedText;
    reversed.save(reversedText);

    // When a name repeats, the first occurrence wins: 1.69 when the original 幅 comes first, and
    // 2.5 when the extra one is placed before the title.
    const struct {
        const char* name;
        std::string text;
        Extended width; // of the window 掃出し窓
    } cases[] = {
        {"repeated after", std::regex_replace(good, std::regex("幅=\"1.69\""), "幅=\"1.69\" 幅=\"2.5\""), 1.69L},
        {"repeated before", std::regex_replace(good, std::regex(" タイトル=\"掃出し窓\""), " 幅=\"2.5\" タイトル=\"掃出し窓\""),
         2.5L},
        {"many before", std::regex_replace(good, std::regex(" 幅=\"1.69\""), many + " 幅=\"1.69\""), 1.69L},
        {"many after, repeated", std::regex_replace(good, std::regex(" 幅=\"1.69\""), " 幅=\"1.69\"" + many + " 幅=\"7\""),
         1.69L},
        {"every element's attributes reversed", reversedText.str(), 1.69L},
    };
    for (const auto& c : cases) {
        // Makes sure the regex matched, since an unchanged text would make the case prove nothing.
        ASSERT_NE(c.text, good) << c.name;
        TTestMaterialSet target;
        TBuilding loaded;
        LoadText(c.text, &loaded, target.set);
        const TWindowPart* window = nullptr;
        const std::function<void(const TBasePart&)> find = [&](const TBasePart& part) {
            if (part.Title == "掃出し窓")
                window = dynamic_cast<const TWindowPart*>(&part);
            for (const auto& child : part.PartList)
                find(*child);
        };
        find(loaded);
        ASSERT_TRUE(window) << c.name;
        EXPECT_EQ(window->Width, c.width) << c.name;
        // Everything else read back as it was: saving again writes the original document.
        if (c.width == 1.69L) {
            EXPECT_EQ(SaveText(loaded, target.set), good) << c.name;
        }
    }
}

TEST(BuildingFile, LoadOnlyMaterialLeavesTheBuildingAndReadsCompanyData)
{
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    TCompanyInfo info;
    info.Company = "材料提供元";
    const std::string text = SaveText(*building, source.set, &info, false);

    TTestMaterialSet target;
    TBuilding untouched;
    untouched.Title = "開いている建物";
    TCompanyInfo read;
    // Only materials and company data are read. The open building keeps its title and gains no
    // parts.
    LoadText(text, &untouched, target.set, {.replace = true, .onlyMaterial = true, .info = &read});
    EXPECT_EQ(untouched.Title, "開いている建物");
    EXPECT_EQ(untouched.PartCount(), 0);
    EXPECT_EQ(read.Company, "材料提供元");
    EXPECT_GT(target.set.WallMaterialDB->Count(), 0);
}

TEST(BuildingFile, SeasonalEavesHeightReadsBackAsWritten)
{
    TTestMaterialSet set;
    TBuilding building;
    auto* wall = dynamic_cast<TPart*>(building.CreatePart(TPartKindType::pkWall));
    wall->IsEaves = true;
    wall->EavesUpperHeight = 0.5L;
    wall->EavesUpperHeightWinter = 0.2L;
    // The seasonal flag is set, so both heights are written and each must read back into its own
    // field.
    wall->IsSeasonEavesUpperHeight = true;
    TBuilding loaded;
    LoadText(SaveText(building, set.set), &loaded, set.set);
    const auto& read = dynamic_cast<const TPart&>(*loaded.GetPart(0));
    EXPECT_TRUE(read.IsSeasonEavesUpperHeight);
    EXPECT_EQ(read.EavesUpperHeight, 0.5L);
    EXPECT_EQ(read.EavesUpperHeightWinter, 0.2L);
}

TEST(BuildingFile, SavesAndOpensBothFormsUnderPathsWithJapaneseAndSpaces)
{
    TempDir dir;
    const fs::path folder = dir.path() / "お客様 データ" / "2026年";
    fs::create_directories(folder);
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    // Each form is saved twice, to check writing over an existing file. The magic check tells the
    // container from plain XML.
    for (const auto& [name, form] : {std::pair{"山田邸 最終.kvrb", TBuildingFileForm::Container},
                                     std::pair{"山田邸 最終.xml", TBuildingFileForm::PlainXml}}) {
        TBuildingFile save;
        save.FileName = folder / name;
        save.Building = building.get();
        save.AllMaterialDB = &source.set;
        save.Save(form);
        save.Save(form); // saving over an existing file
        EXPECT_EQ(HasBuildingContainerMagic(ReadFileBytes(save.FileName)), form == TBuildingFileForm::Container);

        TTestMaterialSet target;
        TCompanyInfo info;
        std::unique_ptr<TBuilding> loaded;
        // No form is passed in, yet both files open, so LoadBuildingFile settles the form from the
        // file itself.
        LoadBuildingFile(save.FileName, loaded, target.set, &info);
        ASSERT_TRUE(loaded);
        ExpectSameTree(*building, *loaded);
        EXPECT_EQ(info.FileName, name);
    }
    // Two files only: neither save left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 2);

    // A damaged file changes nothing and names itself.
    const fs::path broken = folder / "壊れた 建物.kvrb";
    std::string bytes = ReadFileBytes(folder / "山田邸 最終.kvrb");
    // Flips one bit in the middle of a valid container.
    bytes[bytes.size() / 2] ^= 0x10;
    WriteFileAtomically(broken, bytes);
    TTestMaterialSet target;
    std::unique_ptr<TBuilding> loaded;
    EXPECT_EQ(ErrorOf([&] { LoadBuildingFile(broken, loaded, target.set); }),
              std::string(kNotBuildingFileMessage) + ": " + PathText(broken));
    // The loaded pointer stays empty and no material arrived.
    EXPECT_FALSE(loaded);
    EXPECT_EQ(target.set.WallMaterialDB->Count(), 0);
}

TEST(BuildingFile, TreesDeeperThanTheReaderTakesAreNeverWritten)
{
    TBuilding building;
    TBasePart* deepest = &building;
    // Builds a chain of groups exactly kMaxPartDepth deep, the deepest tree that must still
    // round-trip.
    while (deepest->Level() < kMaxPartDepth)
        deepest = deepest->CreatePart(TPartKindType::pkPartGroup);
    TTestMaterialSet source;
    const std::string text = SaveText(building, source.set);
    TTestMaterialSet target;
    TBuilding loaded;
    LoadText(text, &loaded, target.set);
    EXPECT_EQ(loaded.Height(), kMaxPartDepth);

    // One level more: saving throws kPartTooDeepMessage instead of writing a document the reader
    // would not take.
    deepest->CreatePart(TPartKindType::pkPartGroup);
    EXPECT_EQ(ErrorOf([&] { SaveText(building, source.set); }), kPartTooDeepMessage);
}

TEST(BuildingFile, TheDocumentsOwnEncodingIsHonoured)
{
    TTestMaterialSet source;
    FillSampleMaterials(source.set);
    auto building = MakeSampleBuilding();
    const std::string good = SaveText(*building, source.set);
    const auto declaring = [&](const char* encoding) {
        return std::regex_replace(good, std::regex("encoding=\"UTF-8\""), std::string("encoding=\"") + encoding + "\"");
    };
    // Builds UTF-16LE by hand: the byte-order mark FF FE, then each code point as two
    // little-endian bytes. ASSERT_LT ensures no character needs a surrogate pair, which this loop
    // cannot write.
    std::string utf16 = "\xFF\xFE";
    const std::string utf16Text = declaring("UTF-16");
    for (std::size_t i = 0; i < utf16Text.size();) {
        const std::size_t length = WellFormedSequence(utf16Text, i);
        ASSERT_GT(length, 0u);
        const char32_t cp = DecodeUtf8(utf16Text, i, length);
        ASSERT_LT(cp, 0x10000u);
        utf16.push_back(static_cast<char>(cp & 0xFF));
        utf16.push_back(static_cast<char>(cp >> 8));
        i += length;
    }

    TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"shift-jis.xml", Utf8ToCp932(declaring("Shift_JIS"))},
        {"utf-16.xml", utf16},
    };
    for (const auto& c : cases) {
        const fs::path file = dir.path() / c.name;
        WriteFileAtomically(file, c.bytes);
        TTestMaterialSet target;
        std::unique_ptr<TBuilding> loaded;
        LoadBuildingFile(file, loaded, target.set);
        ASSERT_TRUE(loaded) << c.name;
        ExpectSameTree(*building, *loaded);
    }

    const fs::path unknown = dir.path() / "unknown.xml";
    WriteFileAtomically(unknown, declaring("X-NO-SUCH-CODE"));
    TTestMaterialSet target;
    std::unique_ptr<TBuilding> loaded;
    // A declared encoding the reader does not know is refused with a message naming the path and
    // the encoding.
    EXPECT_EQ(ErrorOf([&] { LoadBuildingFile(unknown, loaded, target.set); }),
              PathText(unknown) + ": 文字コード「X-NO-SUCH-CODE」には対応していません");
}

/*
 * Checks the first error TBuildingDataCheck reports and the part it names, using a building from
 * CalcUaWorld that passes as it stands. Each case builds a fresh CheckedBuilding, breaks or bends
 * one thing and calls Check. Check gives a new check the building, the material database and
 * optionally the listed constructions, then returns the error text or "no error" and hands back
 * the named part through its out parameter. SetData runs TBuildingInsideDataSet over the same
 * building and database; the tests show it refreshes derived part values and yields the listed
 * constructions a check can be given.
 */
#include "CalcUaFixture.h"

#include "calc/BuildingDataCheck.h"
#include "calc/BuildingInsideDataSet.h"
#include "model/CalculationRun.h"
#include "materials/WindowGlassMaterial.h"

using namespace kalvora;
using namespace kalvora::calcua_test;

namespace {

// A complete building: a wall with a window and a door, a ceiling, an old-method foundation and an
// earth-floor perimeter with one foundation wall. Each case breaks one thing.
struct CheckedBuilding : CalcUaWorld {
    // The 20 m² wall holds a 1.69 × 1.8 window and a 0.8 × 2 door, and the 30 m² ceiling uses the
    // conduction material added first under the ceiling kind, so the complete building passes.
    CheckedBuilding()
    {
        AddConduction(TPartKindType::pkCeiling, "断熱材A", 0.038L);
        wall = &AddWall("南壁", "20");
        window = &AddWindowPart(*wall, "W1", "窓2.33", 1.69L, 1.8L);
        door = &Add<TWidthHeightMaterialPart>(*wall, TPartKindType::pkDoor, "D1");
        door->MaterialName = "ドア2.33";
        door->Width = 0.8L;
        door->Height = 2;
        ceiling = &Add<TGeneralPart>(building, TPartKindType::pkCeiling, "天井");
        ceiling->AreaText = "30";
        ceiling->MaterialName = "断熱材A";
        ceiling->Thickness = 200;
        unfloor = &Add<TUnfloorPart>(building, TPartKindType::pkUnfloor, "玄関土間");
        unfloor->AreaText = "3";
        unfloor->OpenAirLengthStr = "4";
        // The perimeter's first foundation wall is kept so that cases can break it; a perimeter
        // with no foundation wall is itself an error.
        outer = &AddPerimeter("土間", TUnfloorOuterType::uotNunoKiso, 0.6L);
        foundationWall = &FirstWall(*outer);
    }

    // part receives the part the error names, and listed, when given, tells the check which
    // constructions already have all their layers listed; both default to null.
    std::string Check(const TBasePart** part = nullptr, const std::vector<const TPlaneMaterial*>* listed = nullptr)
    {
        TBuildingDataCheck check;
        check.SetBuilding(&building);
        check.SetAllMaterialDB(&db);
        check.SetListedPlanes(listed);
        return PartErrorOf([&] { check.CheckData(); }, part);
    }

    void SetData()
    {
        TBuildingInsideDataSet dataSet;
        dataSet.SetBuilding(&building);
        dataSet.SetAllMaterialDB(&db);
        dataSet.SetData();
    }

    TGeneralPart* wall = nullptr;
    TWindowPart* window = nullptr;
    TWidthHeightMaterialPart* door = nullptr;
    TGeneralPart* ceiling = nullptr;
    TUnfloorPart* unfloor = nullptr;
    TUnfloorOuterPart* outer = nullptr;
    TUnfloorWallPart* foundationWall = nullptr;
};

// Deriving from both lets test bodies use the building's members directly, while the loops below
// still build their own CheckedBuilding for each case.
class BuildingCheck : public ::testing::Test, public CheckedBuilding {};

} // namespace

TEST_F(BuildingCheck, CompleteBuildingPasses)
{
    EXPECT_EQ(Check(), "no error");
}

TEST_F(BuildingCheck, EachConditionNamesItsPart)
{
    const struct {
        const char* message;
        std::function<TBasePart*(CheckedBuilding&)> breakIt; // returns the part the message must name
    } cases[] = {
        // Opaque parts.
        {"外壁[南壁]の材料が選択されていません", [](auto& t) { t.wall->MaterialName.clear(); return t.wall; }},
        {"外壁[南壁]の面積が設定されていません", [](auto& t) { t.wall->AreaText.clear(); return t.wall; }},
        {"天井[天井]の面積がゼロです", [](auto& t) { t.ceiling->AreaText = "0"; return t.ceiling; }},
        {"土間外周[土間]の面積がマイナスです", [](auto& t) { t.outer->AreaText = "-1"; return t.outer; }},
        // An opaque part's own area reports a negative net area first.
        {"天井[天井] 面積がマイナスです", [](auto& t) { t.ceiling->AreaText = "-1"; return t.ceiling; }},
        {"外壁[南壁]の方位が選択されていません",
         [](auto& t) { t.wall->SetDirection(TDirectionType::dtHorizontal); return t.wall; }},
        {"外壁[南壁]の材料が登録されていません", [](auto& t) { t.wall->MaterialName = "無い"; return t.wall; }},
        {"天井の材料が選択されていません", [](auto& t) { // an untitled part reads as the bare kind name
             t.ceiling->Title.clear();
             t.ceiling->MaterialName.clear();
             return t.ceiling;
         }},
        // Windows and doors.
        {"窓[W1]の材料が選択されていません", [](auto& t) { t.window->MaterialName.clear(); return t.window; }},
        {"窓[W1]の幅が正しくありません", [](auto& t) { t.window->Width = 0; return t.window; }},
        {"ドア[D1]の高さ正しくありません", [](auto& t) { t.door->Height = -1; return t.door; }},
        {"窓[W1]のガラス仕様が選択されていません", [](auto& t) { t.window->GlassKind.clear(); return t.window; }},
        {"窓[W1]の日よけ張出寸法がゼロです", [](auto& t) { t.window->IsEaves = true; return t.window; }},
        {"窓[W1]の日よけ張出寸法がマイナス", [](auto& t) {
             // Switching eaves on alone gives the zero-length message in the case above, and -0.1
             // gives the negative one instead.
             t.window->IsEaves = true;
             t.window->EavesLength = -0.1L;
             return t.window;
         }},
        {"ドア[D1]の材料が登録されていません", [](auto& t) { t.door->MaterialName = "無い"; return t.door; }},
        // Earth-floor perimeter and foundation walls.
        {"土間(土間外周)に基礎壁が登録されていません\r\n一つ以上の基礎壁を登録してください",
         [](auto& t) { t.outer->ClearPartList(); return t.outer; }},
        {"土間外周[土間]の面積が設定されていません", [](auto& t) { t.outer->AreaText.clear(); return t.outer; }},
        {"土間外周[土間]の底盤断熱(室内)が選択されていません",
         [](auto& t) { t.outer->IsTeibanInMaterial = true; return t.outer; }},
        {"土間外周[土間]の底盤断熱(室内)の厚さがゼロです", [](auto& t) {
             // A name that is not in the database passes the selection check for the inner slab
             // insulation, so the thickness left at zero is what gets reported.
             t.outer->IsTeibanInMaterial = true;
             t.outer->TeibanInMaterial = "無いものでも可";
             return t.outer;
         }},
        {"基礎壁[土間基礎]の材料が選択されていません",
         [](auto& t) { t.foundationWall->MaterialName.clear(); return t.foundationWall; }},
        {"基礎壁[土間基礎]の基礎長さがゼロです", [](auto& t) { t.foundationWall->Length = 0; return t.foundationWall; }},
        {"基礎壁[土間基礎]の基礎長さがマイナスです", [](auto& t) { t.foundationWall->Length = -1E4000L; return t.foundationWall; }},
        {"基礎壁[土間基礎]の基礎断熱(室外)が選択されていません",
         [](auto& t) { t.foundationWall->IsKisoOutMaterial = true; return t.foundationWall; }},
        {"基礎壁[土間基礎]の基礎断熱(室内)の厚さがゼロです", [](auto& t) {
             // The same holds for a foundation wall: the named insulation passes and its zero
             // thickness is reported.
             t.foundationWall->IsKisoInMaterial = true;
             t.foundationWall->KisoInMaterial = "断熱材0.04";
             return t.foundationWall;
         }},
        {"基礎壁[土間基礎]の方位が選択されていません",
         [](auto& t) { t.foundationWall->SetDirection(TDirectionType::dtHorizontal); return t.foundationWall; }},
        {"基礎壁[土間基礎]の材料が登録されていません",
         [](auto& t) { t.foundationWall->MaterialName = "無い"; return t.foundationWall; }},
        // Old-method foundation.
        {"基礎・土間床[玄関土間]の外気に接する周長がマイナスです",
         [](auto& t) { t.unfloor->OpenAirLengthStr = "-1"; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の床裏に接する周長がマイナスです",
         [](auto& t) { t.unfloor->YukauraLengthStr = "-1"; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の基礎(室外)断熱材の厚さが正しくありません", [](auto& t) {
             // A named outer foundation insulation with no thickness gives a not-correct message,
             // worded differently from the perimeter's zero message.
             t.unfloor->IsKisoOutMaterial = true;
             t.unfloor->KisoOutMaterial = "断熱材0.04";
             return t.unfloor;
         }},
        {"基礎・土間床[玄関土間]の底盤(室外)断熱材が選択されていません",
         [](auto& t) { t.unfloor->IsTeibanOutMaterial = true; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の底盤(室外)断熱幅(W3)が正しくありません", [](auto& t) {
             // Material and thickness make the outer slab insulation complete, so the check
             // reaches the negative width W3.
             t.unfloor->IsTeibanOutMaterial = true;
             t.unfloor->MaterialName = "断熱材0.04";
             t.unfloor->Thickness = 50;
             t.unfloor->TeibanOutWidth = -0.1L;
             return t.unfloor;
         }},
        {"基礎・土間床[玄関土間]の底盤(室内)断熱幅(W2)が正しくありません", [](auto& t) {
             // Likewise for the inner slab insulation, whose negative width W2 is reported.
             t.unfloor->IsTeibanInMaterial = true;
             t.unfloor->TeibanInMaterial = "断熱材0.04";
             t.unfloor->TeibanInThickness = 50;
             t.unfloor->TeibanInWidth = -0.1L;
             return t.unfloor;
         }},
        {"基礎・土間床[玄関土間]の基礎(室内)断熱材が選択されていません",
         [](auto& t) { t.unfloor->IsKisoInMaterial = true; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の基礎天端高(H1)さがマイナスです",
         [](auto& t) { t.unfloor->LeveeCrown = -0.1L; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の基礎天端高(H1)さが0.4mを越えています\r\n0.4mを越える部分は外壁として追加してください",
         [](auto& t) { t.unfloor->LeveeCrown = 0.402L; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の基礎断熱深さ(W1)がマイナスです",
         [](auto& t) { t.unfloor->KisoDepth = -0.1L; return t.unfloor; }},
        {"基礎・土間床[玄関土間]の基礎断熱材(室内)(無い断熱材)が登録されていません", [](auto& t) {
             // With a thickness given, the missing name is what gets reported, and the message
             // includes that name.
             t.unfloor->IsKisoInMaterial = true;
             t.unfloor->KisoInMaterial = "無い断熱材";
             t.unfloor->KisoInThickness = 50;
             return t.unfloor;
         }},
        {"基礎・土間床[玄関土間]の底盤断熱材(室外)(無い断熱材)が登録されていません", [](auto& t) {
             t.unfloor->IsTeibanOutMaterial = true;
             t.unfloor->MaterialName = "無い断熱材";
             t.unfloor->Thickness = 50;
             return t.unfloor;
         }},
    };
    // Each case breaks a fresh building, so only its one change can produce the message.
    for (const auto& c : cases) {
        CheckedBuilding t;
        const TBasePart* expected = c.breakIt(t);
        const TBasePart* part = nullptr;
        EXPECT_EQ(t.Check(&part), c.message);
        // The pointer must be the very object the case broke, not just a part with the same title.
        EXPECT_EQ(part, expected) << c.message;
    }
}

TEST_F(BuildingCheck, BoundariesThatPass)
{
    const struct {
        const char* name;
        std::function<void(CheckedBuilding&)> change;
    } cases[] = {
        {"ceiling without direction", [](auto& t) { t.ceiling->SetDirection(TDirectionType::dtHorizontal); }},
        {"eaves with entered shading coefficients", [](auto& t) {
             t.window->IsEaves = true;
             t.window->IsInputShadeCoefficient = true;
         }},
        {"foundation top 0.401 m", [](auto& t) { t.unfloor->LeveeCrown = 0.401L; }},
        {"outer slab insulation of a perimeter is not checked", [](auto& t) { t.outer->IsTeibanOutMaterial = true; }},
        {"insulation switched off", [](auto& t) { t.unfloor->KisoOutMaterial = "無い断熱材"; }},
    };
    // A foundation top of 0.401 m passes here while 0.402 fails in the table above, so the 0.4 m
    // limit allows a small margin; a missing insulation name passes while its flag is off.
    for (const auto& c : cases) {
        CheckedBuilding t;
        c.change(t);
        EXPECT_EQ(t.Check(), "no error") << c.name;
    }
}

TEST_F(BuildingCheck, DesignSpecificationLayersMustBeListed)
{
    // The empty layer with zero thickness sits between two listed ones, while the second
    // construction has a layer the database does not hold.
    AddPlane(TPartKindType::pkWall, "仕様A", {{"せっこうボード", 12.5L}, {"", 0}, {"断熱材A", 100}});
    AddPlane(TPartKindType::pkWall, "仕様B", {{"せっこうボード", 12.5L}, {"グラスウール", 100}});
    wall->MaterialName = "仕様A";
    EXPECT_EQ(Check(), "no error"); // the placeholder layer is ignored
    wall->MaterialName = "仕様B";
    EXPECT_EQ(Check(), "外壁[南壁]の材料(グラスウール)が登録されていません");

    // As in a calculation: the refresh before the check tells it which constructions have all
    // their layers listed, and the answers stay the same.
    for (const auto& [name, expected] : {std::pair{"仕様A", "no error"},
                                         std::pair{"仕様B", "外壁[南壁]の材料(グラスウール)が登録されていません"}}) {
        wall->MaterialName = name;
        TBuildingInsideDataSet dataSet;
        dataSet.SetBuilding(&building);
        dataSet.SetAllMaterialDB(&db);
        dataSet.SetData();
        // ListedPlanes is read from the data set after SetData and passed by pointer, so dataSet
        // must outlive the Check call, as it does within this loop body.
        EXPECT_EQ(Check(nullptr, &dataSet.ListedPlanes()), expected) << name;
    }
}

// Beyond what a document can carry (the document and data-folder cases are in ImpossibleValuesTest):
// the values are those the calculation reads, not copies an entry keeps beside them.
TEST_F(BuildingCheck, ImpossibleValuesAreThoseTheCalculationReads)
{
    // Builds a double window whose outside is the window the building already uses and whose
    // inside is the given one, stores copies of both U values and selects it for W1.
    const auto addDoubleWindow = [](CheckedBuilding& t, const std::string& inside, Extended storedInside) {
        auto twin = std::make_unique<TDoubleWindowMaterial>();
        twin->Title = "二重窓";
        twin->OutsideWindow = "窓2.33";
        twin->InsideWindow = inside;
        twin->OutsideWindowHeatTransfer = 2.33L;
        // The stored inside U is what the following cases put out of range to see whether the
        // check reads it.
        twin->InsideWindowHeatTransfer = storedInside;
        t.List(TPartKindType::pkWindow).Add(std::move(twin));
        t.window->MaterialName = "二重窓";
    };
    // Only the η values alone, with shoji and with an outside blind are set; which one is read
    // depends on the window's shading.
    const auto addGlass = [](CheckedBuilding& t, const std::string& title, Extended alone, Extended shoji) {
        auto glass = std::make_unique<TWindowGlassMaterial>();
        glass->Title = title;
        glass->NotSolarShelter = alone;
        glass->ShojiSolarShelter = shoji;
        glass->OutBlindSolarShelter = 0.2L;
        t.List(TPartKindType::pkWindowGlass).Add(std::move(glass));
    };
    // The outer glass keeps η 0.8 alone and the given shoji η, the inner glass the given η alone
    // and 0.4 with shoji; W1 then uses the pair.
    const auto addDoubleGlass = [&](CheckedBuilding& t, Extended insideAlone, Extended outsideShoji) {
        addGlass(t, "ガラスA", 0.8L, outsideShoji);
        addGlass(t, "ガラスB", insideAlone, 0.4L);
        auto twin = std::make_unique<TDoubleWindowGlassMaterial>();
        twin->Title = "二重ガラス";
        twin->OutsideWindow = "ガラスA";
        twin->InsideWindow = "ガラスB";
        t.List(TPartKindType::pkWindowGlass).Add(std::move(twin));
        t.window->GlassKind = "二重ガラス";
    };
    const struct {
        const char* name;
        std::function<void(CheckedBuilding&)> change;
        std::string message;
    } cases[] = {
        {"a double window follows its listed windows", [&](auto& t) {
             addDoubleWindow(t, "窓4.65", 4.65L);
             // The listed inside window's own U, changed after the double window stored 4.65, is
             // what the check reports.
             t.List(TPartKindType::pkWindow).GetMaterial("窓4.65")->SetHeatTransferCoefficient(-1);
         }, "窓[W1]の材料「窓4.65」の熱貫流率 -1 は範囲外です (0.01〜100 W/m²K)"},
        {"what it stores of a listed window is not read", [&](auto& t) { addDoubleWindow(t, "窓4.65", -5); },
         "no error"},
        {"what it stores of a missing window is", [&](auto& t) { addDoubleWindow(t, "無い窓", -5); },
         "窓[W1]の材料「二重窓」の内側の窓の熱貫流率 -5 は範囲外です (0.01〜100 W/m²K)"},
        {"a window specification made in its dialog stores no U", [](auto& t) {
             // A stored U of 0 is accepted for a specification, while the stored -1.9 in the next
             // case is reported.
             auto& spec = t.AddWindow("窓仕様", 0);
             spec.IsSpecification = true;
             spec.Insulation = "窓2.33";
             spec.GlassKind = "透明";
             t.window->MaterialName = "窓仕様";
         }, "no error"},
        {"nor may it store a negative one", [](auto& t) {
             auto& spec = t.AddWindow("窓仕様", -1.9L);
             spec.IsSpecification = true;
             spec.Insulation = "窓2.33";
             t.window->MaterialName = "窓仕様";
         }, "窓[W1]の材料「窓仕様」の熱貫流率 -1.9 は範囲外です (0.01〜100 W/m²K)"},
        {"a double glass takes η from its glasses", [&](auto& t) { addDoubleGlass(t, -0.5L, 0.3L); },
         "窓[W1]の材料「ガラスB」の日射熱取得率(ガラスのみ) -0.5 は範囲外です (0〜1)"},
        {"an η the window's shading does not select is not read", [&](auto& t) { addDoubleGlass(t, 0.7L, -1); },
         "no error"},
        {"a ventilation layer's emissivity", [](auto& t) {
             t.AddPlane(TPartKindType::pkWall, "通気仕様", {{"せっこうボード", 12.5L}, {"断熱材A", 100}});
             t.AddConduction(TPartKindType::pkWall, "<通気層>", 0);
             auto venti = std::make_unique<TRadiationRatioMaterial>();
             venti->RadiationRatio = 1.5L;
             auto& plane = dynamic_cast<TPlaneMaterial&>(*t.List(TPartKindType::pkWall).GetMaterial("通気仕様"));
             // The ventilation layer goes first in the construction's first section, so its
             // emissivity is read when the wall is checked.
             plane.ChildList[0]->ChildList.insert(plane.ChildList[0]->ChildList.begin(), std::move(venti));
             t.wall->MaterialName = "通気仕様";
         }, "外壁[南壁]の材料「<通気層>」の放射率 1.5 は範囲外です (0〜1)"},
        {"a construction without sections covers nothing", [](auto& t) {
             // A construction with no sections is reported as an area-ratio sum of 0 %.
             auto empty = std::make_unique<TPlaneMaterial>();
             empty->Title = "空の仕様";
             t.List(TPartKindType::pkWall).Add(std::move(empty));
             t.wall->MaterialName = "空の仕様";
         }, "外壁[南壁]の材料「空の仕様」の面積比の合計が100%になりません (0%)"},
    };
    for (const auto& c : cases) {
        CheckedBuilding t;
        c.change(t);
        EXPECT_EQ(t.Check(), c.message) << c.name;
    }
}

// Within a calculation run an entry that passed for one part is not looked at again for the next;
// where a part takes the entry in a way that reads other values, those are still checked, and the
// part named is the one that takes them.
TEST_F(BuildingCheck, AnEntryPassedForOnePartIsCheckedForWhatAnotherReads)
{
    const TBasePart* part = nullptr;
    const auto checkInOneRun = [&] {
        // The run lives only until Check returns, so each call of this lambda starts a new run.
        const TCalculationRun run;
        return Check(&part);
    };
    auto glass = std::make_unique<TWindowGlassMaterial>();
    glass->Title = "透明";
    glass->NotSolarShelter = 0.8L;
    // The entry is out of range only for shoji shading, so the error names W2, whose shoji shading
    // reads it.
    glass->ShojiSolarShelter = -1;
    List(TPartKindType::pkWindowGlass).Add(std::move(glass));
    auto& shoji = AddWindowPart(*wall, "W2", "窓2.33", 0.5L, 0.5L);
    shoji.Shelter = TSolarShelterType::ssShoji;
    EXPECT_EQ(checkInOneRun(), "窓[W2]の材料「透明」の日射熱取得率(和障子) -1 は範囲外です (0〜1)");
    EXPECT_EQ(part, &shoji);
    // Turning the shoji off again keeps this glass from failing the second check below.
    shoji.Shelter = TSolarShelterType::ssNot;

    // A foundation wall reads no sections of a construction; a later floor that takes the same
    // entry as its insulation does.
    auto& plane = AddPlane(TPartKindType::pkUnfloor, "基礎断熱仕様", {{"押出法ポリスチレンフォーム", 50}});
    // Setting the only section's ratio to 50 leaves the sections summing to 50 %.
    plane.AreaCoefficient[0] = 50;
    // The foundation wall takes the construction without reading its sections and passes, so the
    // run goes on to the floor, which does read them and is the part named.
    foundationWall->IsKisoOutMaterial = true;
    foundationWall->KisoOutMaterial = "基礎断熱仕様";
    foundationWall->KisoOutThickness = 50;
    auto& floor = Add<TUnfloorPart>(building, TPartKindType::pkUnfloor, "勝手口土間");
    floor.AreaText = "1";
    floor.OpenAirLengthStr = "1";
    floor.IsKisoOutMaterial = true;
    floor.KisoOutMaterial = "基礎断熱仕様";
    floor.KisoOutThickness = 50;
    EXPECT_EQ(checkInOneRun(), "基礎・土間床[勝手口土間]の材料「基礎断熱仕様」の面積比の合計が100%になりません (50%)");
    EXPECT_EQ(part, &floor);
}

TEST_F(BuildingCheck, FirstProblemInTreeOrderWins)
{
    ceiling->MaterialName.clear();
    window->Width = 0;
    wall->AreaText.clear(); // the wall comes before its window, the window before the ceiling
    EXPECT_EQ(Check(), "外壁[南壁]の面積が設定されていません");
    // With the wall's area restored, the window is next in tree order, ahead of the ceiling's
    // missing material.
    wall->AreaText = "20";
    EXPECT_EQ(Check(), "窓[W1]の幅が正しくありません");
}

TEST_F(BuildingCheck, SetDataBringsDerivedValuesUpToDate)
{
    AddPlane(TPartKindType::pkWall, "仕様A", {{"せっこうボード", 12.5L}, {"断熱材A", 100}});
    wall->MaterialName = "仕様A";
    wall->IsVentiLayer = true;
    auto& roof = Add<TGeneralPart>(building, TPartKindType::pkRoof, "屋根");
    roof.IsVentiLayer = true;
    roof.AreaText = "10";
    roof.MaterialName = "断熱材A";
    AddConduction(TPartKindType::pkRoof, "断熱材A", 0.038L);
    // Only the roof flag is set for the building, and the expectations show that a roof keeps its
    // ventilation choice while the wall's is cleared.
    building.IsRoofVentiLayer = true;

    // The glass kind and size of this specification are expected in the window after SetData.
    auto& spec = AddWindow("窓仕様", 0);
    spec.IsSpecification = true;
    spec.Insulation = "窓2.33";
    spec.GlassKind = "Low-E";
    spec.IsSize = true;
    spec.Width = 1.65L;
    spec.Height = 1.1L;
    window->MaterialName = "窓仕様";
    window->Width = 0;
    // Expected back as S after SetData, so the direction set here does not survive.
    window->SetDirection(TDirectionType::dtN);

    auto design = std::make_unique<TUnfloorDesignMaterial>();
    design->Title = "基礎仕様";
    design->Initialize();
    // The design's kind is set, but the last expectation shows it is not copied into the part,
    // unlike its insulation and depth.
    design->UnfloorKind = TUnfloorType::utBetakiso;
    design->IsTeibanOutMaterial = true;
    design->TeibanOutMaterial = "断熱材0.04";
    design->TeibanOutThickness = 50;
    design->KisoDepth = 0.5L;
    List(TPartKindType::pkUnfloor).Add(std::move(design));
    unfloor->DesignMaterial = "基礎仕様";

    // The expectations below read values written by this call.
    SetData();

    // 12.5 + 100 = 112.5, the sum of the construction's layer thicknesses.
    EXPECT_EQ(FloatToText(wall->Thickness), "112.5");
    EXPECT_FALSE(wall->IsVentiLayer); // walls have no ventilation layer in this building
    EXPECT_TRUE(roof.IsVentiLayer);   // roofs may, and this one keeps its own choice
    EXPECT_EQ(window->GlassKind, "Low-E");
    EXPECT_EQ(window->Width, 1.65L);
    EXPECT_EQ(window->Height, 1.1L);
    // PartHeight follows the window's new height 1.1, and for the door its height 2.
    EXPECT_EQ(window->PartHeight, 1.1L);
    EXPECT_EQ(window->OwnDirection(), TDirectionType::dtS);
    EXPECT_EQ(door->PartHeight, 2);
    EXPECT_TRUE(unfloor->IsTeibanOutMaterial);
    EXPECT_EQ(unfloor->MaterialName, "断熱材0.04");
    EXPECT_EQ(unfloor->Thickness, 50);
    EXPECT_EQ(unfloor->KisoDepth, 0.5L);
    // The value is 0.4 although neither the test nor the design sets it.
    EXPECT_EQ(unfloor->LeveeCrown, 0.4L);
    EXPECT_EQ(unfloor->UnfloorKind, TUnfloorType::utNunoKiso); // the kind is not copied
    // A window drawn with width 0 passes once its catalogue entry fixes the size.
    EXPECT_EQ(Check(), "no error");
}

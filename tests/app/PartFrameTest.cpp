/*
 * Checks the part frames: every kind of part gets an editing frame, and each frame must write the
 * user's inputs into its part on Commit. A frame must also refuse bad numbers with a message
 * naming the input, and lock, hide or offer inputs by the chosen materials and the building's
 * options. A data table drives the main test: each TFrameCase gives the add commands from the
 * building down to a part, the inputs and a check on the committed part, and Give routes each
 * input by the widget's type. The other tests follow single frames through selection, save, list
 * dialogs and focus order, with prompts answering the dialogs and message boxes.
 */
#include "FrameTestSupport.h"

#include <QTableWidget>
#include <QToolButton>

#include "frames/GeneralPartFrame.h"
#include "tree/PartTreeModel.h"

#include "base/NumberText.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialChoices.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>

#include <array>
#include <functional>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
using K = TPartKindType;

namespace {

// One input as the user gives it: text for a line input, an entry ("#n" by position) for a
// selector, "1"/"0" for a check, anything for a radio button.
struct TInput {
    // The widget's object name inside the current frame.
    const char* name;
    QString value;
};

struct TFrameCase {
    const char* label;
    // Each kind is added below the one before, starting at the building.
    std::vector<K> path; // add commands from the building down to the part under test
    std::vector<TInput> inputs;
    // Receives the committed part and the material databases, so choice lists can be looked up by
    // position.
    std::function<void(const TBasePart&, const TAllMaterialDatabase&)> expect;
};

// Returns an empty string for an index past the end, so an expectation against a short list
// compares with "" and does not index out of range. Example: two names and index 2 give "".
std::string Entry(const std::vector<std::string>& names, std::size_t index)
{
    return index < names.size() ? names[index] : std::string();
}

class PartFrameTest : public FrameTest {
protected:
    void Give(const TInput& input)
    {
        // Looks the name up anywhere below the current frame. A missing widget ends this Give call
        // through ASSERT_NE.
        QObject* widget = Frame()->findChild<QObject*>(QString::fromLatin1(input.name));
        ASSERT_NE(widget, nullptr) << input.name;
        // Checked in this order: line input, selector, radio button, check box. A widget of any
        // other type is passed over and its input is ignored.
        if (qobject_cast<QLineEdit*>(widget))
            Type(input.name, input.value);
        else if (qobject_cast<QComboBox*>(widget))
            Pick(input.name, input.value);
        else if (qobject_cast<QRadioButton*>(widget))
            Choose(input.name);
        else if (qobject_cast<QCheckBox*>(widget))
            Check(input.name, input.value == QStringLiteral("1"));
    }
    const TAllMaterialDatabase& Materials() { return window.AllMaterialDB(); }
};

} // namespace

TEST_F(PartFrameTest, EveryInputOfEveryFrameReachesItsPart)
{
    const std::vector<TFrameCase> cases = {
        {"group", {K::pkPartGroup}, {{"TitleEdit", "1階"}},
         [](const TBasePart& p, const TAllMaterialDatabase&) { EXPECT_EQ(p.Title, "1階"); }},
        {"wall with a design specification",
         {K::pkWall},
         {{"TitleEdit", "南面"}, {"MaterialCombo", "#0"}, {"AreaEdit", "9.1*2.7"}, {"DirectionCombo", "南"},
          {"BorderCombo", "住戸"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& wall = static_cast<const TGeneralPart&>(p);
             EXPECT_EQ(wall.Title, "南面");
             // "#0" picks the first entry, which the test expects to be the first of
             // PlaneDesignChoices.
             EXPECT_EQ(wall.MaterialName, Entry(PlaneDesignChoices(*m.WallMaterialDB), 0));
             EXPECT_EQ(wall.AreaText, "9.1*2.7");
             EXPECT_EQ(wall.Direction(), TDirectionType::dtS);
             // The boundary 住戸 is stored as btRinka.
             EXPECT_EQ(wall.Border, TBorderType::btRinka);
             // The construction decides the thickness.
             const auto* design = dynamic_cast<const TPlaneMaterial*>(m.WallMaterialDB->GetMaterial(wall.MaterialName));
             ASSERT_NE(design, nullptr);
             EXPECT_EQ(wall.Thickness, TextToFloat(FloatToText(design->Thickness())));
         }},
        {"ceiling without a design",
         {K::pkCeiling},
         {{"AreaEdit", "40"}, {"ThicknessEdit", "105"}},
         [](const TBasePart& p, const TAllMaterialDatabase&) {
             const auto& ceiling = static_cast<const TGeneralPart&>(p);
             EXPECT_EQ(ceiling.AreaText, "40");
             EXPECT_EQ(ceiling.Thickness, 105);
             EXPECT_EQ(ceiling.MaterialName, "");
             // No boundary input is given, so btKoyaura is what a new ceiling carries.
             EXPECT_EQ(ceiling.Border, TBorderType::btKoyaura);
         }},
        {"floor",
         {K::pkFloor},
         {{"AreaEdit", "3.64*3.64"}, {"MaterialCombo", "#0"}, {"BorderCombo", "外気に通じる床裏"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& floor = static_cast<const TGeneralPart&>(p);
             EXPECT_EQ(floor.AreaText, "3.64*3.64");
             EXPECT_EQ(floor.MaterialName, Entry(PlaneDesignChoices(*m.FloorMaterialDB), 0));
             EXPECT_EQ(floor.Border, TBorderType::btYukaura);
         }},
        {"door",
         {K::pkWall, K::pkDoor},
         {{"MaterialCombo", "#1"}, {"WidthEdit", "0.8"}, {"HeightEdit", "2.0"}, {"WindbreakRoomCheck", "1"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& door = static_cast<const TWidthHeightMaterialPart&>(p);
             EXPECT_EQ(door.MaterialName, Entry(AllMaterialChoices(*m.DoorMaterialDB), 1));
             EXPECT_EQ(door.Width, TextToFloat("0.8"));
             // The typed 2.0 is stored as 2.
             EXPECT_EQ(door.Height, 2);
             EXPECT_TRUE(door.IsWindbreakRoom);
         }},
        {"window",
         {K::pkWall, K::pkWindow},
         {{"GlassCombo", "#2"},
          {"WidthEdit", "1.69"},
          {"HeightEdit", "1.8"},
          {"ShelterCombo", "外付ブラインド"},
          {"AmadoCheck", "1"},
          {"EavesCheck", "1"},
          {"EavesLengthEdit", "0.6"},
          {"EavesUpperHeightEdit", "-0.1"},
          {"InputShadeCoefficientCheck", "1"},
          {"SummerShadeCoefficientEdit", "0.8"},
          {"WinterShadeCoefficientEdit", "0.9"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& window = static_cast<const TWindowPart&>(p);
             EXPECT_EQ(window.GlassKind, Entry(AllMaterialChoices(*m.WindowGlassDB), 2));
             EXPECT_EQ(window.Width, TextToFloat("1.69"));
             EXPECT_EQ(window.Height, TextToFloat("1.8"));
             EXPECT_EQ(window.Shelter, TSolarShelterType::ssOutBlind);
             EXPECT_TRUE(window.IsAmado);
             EXPECT_TRUE(window.IsEaves);
             EXPECT_EQ(window.EavesLength, TextToFloat("0.6"));
             // A negative eaves height is accepted.
             EXPECT_EQ(window.EavesUpperHeight, TextToFloat("-0.1"));
             EXPECT_TRUE(window.IsInputShadeCoefficient);
             EXPECT_EQ(window.SummerShadeCoefficient, TextToFloat("0.8"));
             EXPECT_EQ(window.WinterShadeCoefficient, TextToFloat("0.9"));
         }},
        {"line thermal bridge",
         {K::pkWall, K::pkLineHeatTransfer},
         {{"PsiEdit", "0.6"}, {"LineLengthEdit", "3.64*2"}, {"ApportionRatioEdit", "50"}},
         [](const TBasePart& p, const TAllMaterialDatabase&) {
             const auto& bridge = static_cast<const TLineHeatTransferPart&>(p);
             EXPECT_EQ(bridge.HeatTransferCoefficient, TextToFloat("0.6"));
             EXPECT_EQ(bridge.LineLengthStr, "3.64*2");
             EXPECT_EQ(bridge.ApportionRatio, 50);
             EXPECT_EQ(bridge.MaterialName, "");
         }},
        {"old-method foundation",
         {K::pkUnfloor},
         {{"AreaEdit", "3.64*5.46"},
          {"OpenAirLengthEdit", "9.1"},
          {"YukauraLengthEdit", "3.64"},
          {"UnfloorKindCombo", "べた基礎"},
          {"LeveeCrownEdit", "0.45"},
          {"TeibanHeightEdit", "0.05"},
          {"KisoOutCheck", "1"},
          {"KisoOutMaterialCombo", "#0"},
          {"KisoOutThicknessEdit", "50"},
          {"KisoDepthEdit", "0.6"},
          {"TeibanOutCheck", "1"},
          {"TeibanOutMaterialCombo", "#1"},
          {"TeibanOutThicknessEdit", "30"},
          {"TeibanOutWidthEdit", "0.9"},
          {"TeibanInCheck", "1"},
          {"TeibanInThicknessEdit", "25"},
          {"TeibanInWidthEdit", "0.45"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& unfloor = static_cast<const TUnfloorPart&>(p);
             const auto insulation = UnfloorInsulationChoices(*m.UnfloorMaterialDB);
             EXPECT_EQ(unfloor.AreaText, "3.64*5.46");
             EXPECT_EQ(unfloor.OpenAirLengthStr, "9.1");
             EXPECT_EQ(unfloor.YukauraLengthStr, "3.64");
             EXPECT_EQ(unfloor.UnfloorKind, TUnfloorType::utBetakiso);
             EXPECT_EQ(unfloor.LeveeCrown, TextToFloat("0.45"));
             EXPECT_EQ(unfloor.TeibanHeight, TextToFloat("0.05"));
             EXPECT_TRUE(unfloor.IsKisoOutMaterial);
             EXPECT_EQ(unfloor.KisoOutMaterial, Entry(insulation, 0));
             EXPECT_EQ(unfloor.KisoOutThickness, 50);
             EXPECT_EQ(unfloor.KisoDepth, TextToFloat("0.6"));
             EXPECT_TRUE(unfloor.IsTeibanOutMaterial);
             // The outside slab layer is stored in the part's MaterialName and Thickness, not in
             // fields of its own.
             EXPECT_EQ(unfloor.MaterialName, Entry(insulation, 1)) << "the outside slab layer";
             EXPECT_EQ(unfloor.Thickness, 30);
             EXPECT_EQ(unfloor.TeibanOutWidth, TextToFloat("0.9"));
             EXPECT_TRUE(unfloor.IsTeibanInMaterial) << "a checked layer without a material is accepted";
             EXPECT_EQ(unfloor.TeibanInMaterial, "");
             EXPECT_EQ(unfloor.TeibanInThickness, 25);
             EXPECT_EQ(unfloor.TeibanInWidth, TextToFloat("0.45"));
             EXPECT_FALSE(unfloor.IsKisoInMaterial);
             // No design was picked, so the design name stays empty.
             EXPECT_EQ(unfloor.DesignMaterial, "");
         }},
        {"earth-floor perimeter",
         {K::pkUnfloorOuter},
         {{"AreaEdit", "16.56"},
          {"UnfloorKindCombo", "べた基礎"},
          {"TeibanHeightEdit", "0.1"},
          {"KisoDepthEdit", "0.25"},
          {"TeibanBottomRadio", ""},
          {"TeibanBottomMaterialCombo", "#0"},
          {"TeibanBottomThicknessEdit", "50"},
          {"TeibanBottomWidthEdit", "0.9"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& outer = static_cast<const TUnfloorOuterPart&>(p);
             EXPECT_EQ(outer.AreaText, "16.56");
             EXPECT_EQ(outer.UnfloorKind, TUnfloorOuterType::uotBetakiso);
             EXPECT_EQ(outer.TeibanHeight, TextToFloat("0.1"));
             EXPECT_EQ(outer.KisoDepth, TextToFloat("0.25"));
             // The bottom radio fills the TeibanOut fields and leaves the inside layer unset.
             EXPECT_FALSE(outer.IsTeibanInMaterial);
             EXPECT_TRUE(outer.IsTeibanOutMaterial);
             EXPECT_EQ(outer.TeibanOutMaterial, Entry(UnfloorInsulationChoices(*m.UnfloorMaterialDB), 0));
             EXPECT_EQ(outer.TeibanOutThickness, 50);
             EXPECT_EQ(outer.TeibanOutWidth, TextToFloat("0.9"));
             EXPECT_FALSE(outer.IsInputLineHeatTransfer);
         }},
        {"foundation wall",
         {K::pkUnfloorOuter, K::pkUnfloorWall},
         {{"ThicknessEdit", "150"},
          {"DirectionCombo", "東"},
          {"BorderCombo", "外気に通じる床裏"},
          {"LeveeCrownEdit", "0.5"},
          {"LengthEdit", "9.1"},
          {"KisoInCheck", "1"},
          {"KisoInMaterialCombo", "#0"},
          {"KisoInThicknessEdit", "50"}},
         [](const TBasePart& p, const TAllMaterialDatabase& m) {
             const auto& wall = static_cast<const TUnfloorWallPart&>(p);
             // The foundation wall's material is コンクリート without any input.
             EXPECT_EQ(wall.MaterialName, "コンクリート");
             EXPECT_EQ(wall.Thickness, 150);
             EXPECT_EQ(wall.Direction(), TDirectionType::dtE);
             EXPECT_EQ(wall.Border, TBorderType::btYukaura);
             EXPECT_EQ(wall.LeveeCrown, TextToFloat("0.5"));
             EXPECT_EQ(wall.Length, TextToFloat("9.1"));
             EXPECT_TRUE(wall.IsKisoInMaterial);
             EXPECT_EQ(wall.KisoInMaterial, Entry(UnfloorInsulationChoices(*m.UnfloorMaterialDB), 0));
             EXPECT_EQ(wall.KisoInThickness, 50);
             EXPECT_FALSE(wall.IsKisoOutMaterial);
             EXPECT_EQ(wall.KisoOutMaterial, "");
         }},
    };
    for (const TFrameCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Every case starts from the building, so its path adds the whole chain anew.
        window.SelectPart(&window.Building());
        TBasePart* part = nullptr;
        for (K kind : c.path)
            part = Add(kind);
        // The frame must show the part Add returned before any input is given.
        ASSERT_EQ(window.FrameHost().Part(), part);
        // A fresh frame starts unchanged, and the inputs must mark it changed.
        EXPECT_FALSE(Frame()->IsChange());
        for (const TInput& input : c.inputs)
            Give(input);
        EXPECT_TRUE(Frame()->IsChange());
        EXPECT_TRUE(Commit());
        c.expect(*part, Materials());
        // Any message box raised during the case fails it, and its texts are joined into the
        // failure output.
        EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();
    }
}

TEST_F(PartFrameTest, TheBuildingFrameOffersTheCitiesOfThePrefectureAndShowsTheRegion)
{
    Type("TitleEdit", QStringLiteral("山田邸"));
    Pick("PrefectureCombo", QStringLiteral("東京都"));
    // Picking a prefecture leaves no city chosen.
    EXPECT_EQ(Find<QComboBox>("CityCombo")->currentIndex(), -1);
    Pick("CityCombo", QStringLiteral("八王子市"));
    EXPECT_EQ(Find<QLabel>("RegionLabel")->text(), QStringLiteral("6 地域"));
    Pick("HouseMaterialCombo", QStringLiteral("鉄骨造"));
    // Steel construction makes the line heat bridge add command visible.
    EXPECT_TRUE(window.PartAddActions.at(K::pkLineHeatTransfer)->isVisible());
    Pick("FormCombo", QStringLiteral("共同住宅"));
    EXPECT_TRUE(Commit());
    const TBuilding& building = window.Building();
    EXPECT_EQ(building.Title, "山田邸");
    EXPECT_EQ(building.Prefecture, "東京都");
    EXPECT_EQ(building.City, "八王子市");
    EXPECT_EQ(building.HouseMaterial, THouseMaterialType::hmSteel);
    EXPECT_EQ(building.Form, THouseFormType::hfCooperation);

    // Another prefecture lists its own cities and drops the city chosen before.
    Pick("PrefectureCombo", QStringLiteral("大阪府"));
    // The city list is rebuilt for 大阪府, so the earlier city is gone and the committed City becomes
    // empty.
    EXPECT_EQ(Find<QComboBox>("CityCombo")->findText(QStringLiteral("八王子市")), -1);
    EXPECT_GT(Find<QComboBox>("CityCombo")->count(), 0);
    EXPECT_TRUE(Commit());
    EXPECT_EQ(window.Building().City, "");
}

TEST_F(PartFrameTest, BuildingOptionsActOnEveryPartAtOnce)
{
    auto* wall = static_cast<TGeneralPart*>(Add(K::pkWall));
    // Selecting the building leaves the wall's frame, so the direct write to the wall below is not
    // overwritten by that frame.
    Select(&window.Building());
    wall->IsSolarAbsorptionRate = true;
    // The building's ventilation option is copied onto the wall at once.
    Check("WallVentiLayerCheck", true);
    EXPECT_TRUE(window.Building().IsWallVentiLayer);
    EXPECT_TRUE(wall->IsVentiLayer);
    Check("SolarAbsorptionRateCheck", true);
    // Checking the solar option leaves the wall's own flag as set.
    EXPECT_TRUE(wall->IsSolarAbsorptionRate) << "checking the option changes no part";
    // Unchecking it clears the flag on the wall too.
    Check("SolarAbsorptionRateCheck", false);
    EXPECT_FALSE(wall->IsSolarAbsorptionRate);
    EXPECT_TRUE(window.IsChange());

    // The wall frame offers the ventilation layer and the solar inputs only while the building does.
    Check("SolarAbsorptionRateCheck", true);
    Select(wall);
    EXPECT_TRUE(Find<QCheckBox>("VentiLayerCheck")->isVisibleTo(Frame()));
    EXPECT_TRUE(Find<QCheckBox>("SolarAbsorptionRateCheck")->isVisibleTo(Frame()));
    Select(&window.Building());
    Check("WallVentiLayerCheck", false);
    Check("SolarAbsorptionRateCheck", false);
    Select(wall);
    // With both options off, the wall frame hides both inputs.
    EXPECT_FALSE(Find<QCheckBox>("VentiLayerCheck")->isVisibleTo(Frame()));
    EXPECT_FALSE(Find<QCheckBox>("SolarAbsorptionRateCheck")->isVisibleTo(Frame()));
}

TEST_F(PartFrameTest, ARefusedNumberNamesItsInputAndLeavesOnlyThatField)
{
    struct TRefusal {
        std::vector<K> path;
        const char* input;
        const char* message;
        // Reads the field a refusal must leave alone, widened to Extended so that every field
        // compares the same way.
        std::function<Extended(const TBasePart&)> field;
    };
    const std::vector<TRefusal> refusals = {
        {{K::pkWall}, "ThicknessEdit", "厚さが正しくありません",
         [](const TBasePart& p) { return static_cast<const TPart&>(p).Thickness; }},
        {{K::pkWall, K::pkWindow}, "WidthEdit", "幅が正しくありません",
         [](const TBasePart& p) { return static_cast<const TWindowPart&>(p).Width; }},
        {{K::pkWall, K::pkDoor}, "HeightEdit", "高さが正しくありません",
         [](const TBasePart& p) { return static_cast<const TWindowPart&>(p).Height; }},
        {{K::pkWall, K::pkWindow}, "EavesLengthEdit", "日よけの張出し寸法が正しくありません",
         [](const TBasePart& p) { return static_cast<const TPart&>(p).EavesLength; }},
        {{K::pkWall, K::pkLineHeatTransfer}, "PsiEdit", "線熱貫流率が正しくありません",
         [](const TBasePart& p) { return static_cast<const TPart&>(p).HeatTransferCoefficient; }},
        {{K::pkWall, K::pkLineHeatTransfer}, "ApportionRatioEdit", "共同住宅の界床・界壁の按分が正しくありません",
         [](const TBasePart& p) { return Extended(static_cast<const TLineHeatTransferPart&>(p).ApportionRatio); }},
        {{K::pkUnfloor}, "LeveeCrownEdit", "天端高さが正しくありません",
         [](const TBasePart& p) { return static_cast<const TUnfloorPart&>(p).LeveeCrown; }},
        {{K::pkUnfloorOuter}, "KisoDepthEdit", "根入れ深さが正しくありません",
         [](const TBasePart& p) { return static_cast<const TUnfloorOuterPart&>(p).KisoDepth; }},
        {{K::pkUnfloorOuter, K::pkUnfloorWall}, "LengthEdit", "基礎長さが正しくありません",
         [](const TBasePart& p) { return static_cast<const TUnfloorWallPart&>(p).Length; }},
    };
    for (const TRefusal& refusal : refusals) {
        SCOPED_TRACE(refusal.input);
        window.SelectPart(&window.Building());
        TBasePart* part = nullptr;
        for (K kind : refusal.path)
            part = Add(kind);
        // The field's value is taken before the bad input for the later comparison.
        const Extended before = refusal.field(*part);
        Type("TitleEdit", QStringLiteral("題"));
        // "1,5" uses a comma as the decimal mark, which every listed input refuses.
        Type(refusal.input, QStringLiteral("1,5"));
        // Messages from earlier cases are dropped, so exactly one message is expected from this
        // commit.
        prompts.Messages.clear();
        prompts.Answers = {QMessageBox::Ok};
        EXPECT_FALSE(Commit());
        EXPECT_EQ(prompts.Messages, QStringList{QString::fromUtf8(refusal.message)});
        // The refused field is not written, but the title typed alongside it is.
        EXPECT_EQ(refusal.field(*part), before);
        EXPECT_EQ(part->Title, "題") << "the other inputs are still written";
        EXPECT_EQ(TextOf(refusal.input), QStringLiteral("1,5")) << "what the user typed stays in the frame";
        // A good number lets the frame commit, so no refused input is left when the next case
        // selects the building.
        Type(refusal.input, QStringLiteral("1"));
        EXPECT_TRUE(Commit());
    }
}

TEST_F(PartFrameTest, AnEmptyOverhangIsRefusedButWidthAndHeightAreWritten)
{
    Add(K::pkWall);
    auto* window_ = static_cast<TWindowPart*>(Add(K::pkWindow));
    Check("EavesCheck", true);
    // An empty overhang and "x" for the vertical distance give two messages, in the order checked
    // below.
    Type("EavesLengthEdit", QString());
    Type("WidthEdit", QStringLiteral("1.2"));
    Type("HeightEdit", QStringLiteral("1.1"));
    Type("EavesUpperHeightEdit", QStringLiteral("x"));
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
    EXPECT_FALSE(Commit());
    EXPECT_EQ(prompts.Messages, (QStringList{QStringLiteral("日よけの張出し寸法が正しくありません"),
                                             QStringLiteral("日よけの垂直距離が正しくありません")}));
    // Width and height are written even though the commit is refused.
    EXPECT_EQ(window_->Width, TextToFloat("1.2"));
    EXPECT_EQ(window_->Height, TextToFloat("1.1"));
    EXPECT_TRUE(window_->IsEaves);
}

TEST_F(PartFrameTest, LeavingAPartCommitsItAndARefusalKeepsTheSelection)
{
    auto* wall = static_cast<TGeneralPart*>(Add(K::pkWall));
    Type("TitleEdit", QStringLiteral("1階南面"));
    // The node follows the title while it is typed, and the direction as soon as it is chosen.
    const QModelIndex index = window.TreeModel().IndexOf(wall);
    // The tree node shows the typed title before the commit; the part's Title is still empty.
    EXPECT_EQ(window.TreeModel().data(index).toString(), QStringLiteral("外壁 [ 1階南面 ]"));
    EXPECT_EQ(wall->Title, "");
    Pick("DirectionCombo", QStringLiteral("南"));
    // A chosen direction appears in the node at once, as 外壁(南).
    EXPECT_EQ(window.TreeModel().data(index).toString(), QStringLiteral("外壁(南) [ 1階南面 ]"));
    Type("AreaEdit", QStringLiteral("9.1*2.7"));

    // Leaving the part for the building commits its frame.
    Select(&window.Building());
    EXPECT_EQ(window.SelectedPart(), &window.Building());
    EXPECT_EQ(wall->Title, "1階南面");
    EXPECT_EQ(wall->AreaText, "9.1*2.7");
    EXPECT_TRUE(window.IsChange()) << "the frame's changes mark the document";

    Select(wall);
    Type("ThicknessEdit", QStringLiteral("厚い"));
    Type("AreaEdit", QStringLiteral("10"));
    prompts.Answers = {QMessageBox::Ok};
    // Selection through the tree; processEvents runs the handling before the checks.
    window.Tree().setCurrentIndex(window.TreeModel().RootIndex());
    QCoreApplication::processEvents();
    // The bad thickness is refused, the selection stays on the wall and the typed text stays,
    // while the valid area 10 is still written.
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("厚さが正しくありません"));
    EXPECT_EQ(window.SelectedPart(), wall) << "the selection stays on the refused part";
    EXPECT_EQ(window.FrameHost().Part(), wall);
    EXPECT_EQ(TextOf("ThicknessEdit"), QStringLiteral("厚い"));
    EXPECT_EQ(wall->AreaText, "10");

    Type("ThicknessEdit", QStringLiteral("120"));
    // With a valid thickness, leaving the part commits it and moves the selection.
    Select(&window.Building());
    EXPECT_EQ(window.SelectedPart(), &window.Building());
    EXPECT_EQ(wall->Thickness, 120);
}

TEST_F(PartFrameTest, SaveAndCalculationCommitTheFrameFirst)
{
    auto* ceiling = Add(K::pkCeiling);
    Type("AreaEdit", QStringLiteral("40"));
    // Save-as gets its file name from prompts.FileNames.
    const auto file = home.path() / "家.xml";
    prompts.FileNames = {QString::fromStdString(file.string())};
    window.SaveAsAction->trigger();
    // The area typed but not committed is in the part after the save, so the save committed the
    // frame first.
    EXPECT_EQ(static_cast<TPart*>(ceiling)->AreaText, "40");
    EXPECT_FALSE(window.IsChange());
    EXPECT_FALSE(Frame()->IsChange());
    // Reopening the file shows that the committed area was written to it.
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(file.string())));
    ASSERT_EQ(window.Building().PartCount(), 1);
    EXPECT_EQ(static_cast<TPart*>(window.Building().GetPart(0))->AreaText, "40");
}

TEST_F(PartFrameTest, BoundariesDirectionsAndThicknessLock)
{
    // A boundary the building's form does not offer is shown for what it is, not offered, and kept.
    auto* wall = static_cast<TGeneralPart*>(Add(K::pkWall));
    Select(&window.Building());
    // Set while the wall's frame is not showing, so no frame overwrites it.
    wall->Border = TBorderType::btRinkaOndosa0;
    Select(wall);
    auto* border = Find<QComboBox>("BorderCombo");
    EXPECT_EQ(border->currentText(), QStringLiteral("住戸(温度差係数0) (この建物形式では選択できません)"));
    // The three offered boundaries plus the held one, shown disabled as item 3 and marked as not
    // selectable for this form.
    EXPECT_EQ(border->count(), 4);
    EXPECT_FALSE(qobject_cast<QStandardItemModel*>(border->model())->item(3)->isEnabled());
    EXPECT_EQ(Find<QComboBox>("DirectionCombo")->currentIndex(), -1) << "a horizontal wall shows no direction";
    Commit();
    // A commit with the unoffered boundary still shown keeps it.
    EXPECT_EQ(wall->Border, TBorderType::btRinkaOndosa0);
    EXPECT_EQ(wall->OwnDirection(), TDirectionType::dtHorizontal);
    // Choosing another boundary takes it; the stored one is then no longer on offer.
    Pick("BorderCombo", QStringLiteral("住戸"));
    Commit();
    EXPECT_EQ(wall->Border, TBorderType::btRinka);
    // Once another boundary is taken, the held entry goes and three remain.
    EXPECT_EQ(border->count(), 3);

    // A ceiling's direction is not offered and survives the commit.
    Select(&window.Building());
    auto* ceiling = static_cast<TGeneralPart*>(Add(K::pkCeiling));
    Select(&window.Building());
    // A direction written directly to a ceiling, whose frame hides the direction selector.
    ceiling->SetDirection(TDirectionType::dtN);
    Select(ceiling);
    EXPECT_FALSE(Find<QComboBox>("DirectionCombo")->isVisibleTo(Frame()));
    Commit();
    EXPECT_EQ(ceiling->OwnDirection(), TDirectionType::dtN);

    // A design specification locks the thickness at its own; a single material frees it.
    Select(wall);
    Pick("MaterialCombo", QStringLiteral("#0"));
    // "#0" picks a design construction, which locks the thickness and shows the design's own
    // value.
    EXPECT_FALSE(Find<QLineEdit>("ThicknessEdit")->isEnabled());
    const auto choices = PlaneDesignChoices(*window.AllMaterialDB().WallMaterialDB);
    const auto* design = dynamic_cast<const TPlaneMaterial*>(window.AllMaterialDB().WallMaterialDB->GetMaterial(choices[0]));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(TextOf("ThicknessEdit"), QString::fromStdString(FloatToText(design->Thickness())));
    // The test takes the last entry of PlaneDesignChoices as a single material, which unlocks the
    // thickness.
    Pick("MaterialCombo", QStringLiteral("#%1").arg(choices.size() - 1));
    EXPECT_TRUE(Find<QLineEdit>("ThicknessEdit")->isEnabled());
}

TEST_F(PartFrameTest, WindowSpecificationWithSizeAndAccessories)
{
    const TMaterialDatabase& windows = *window.AllMaterialDB().WindowMaterialDB;
    // A sized window specification of our own, so the test does not depend on the shipped list.
    auto sized = std::make_unique<TWindowMaterial>();
    sized->Title = "引違い窓 1690×1370";
    sized->IsSpecification = true;
    sized->IsSize = true;
    sized->Width = 1.69L;
    sized->Height = 1.37L;
    sized->GlassKind = AllMaterialChoices(*window.AllMaterialDB().WindowGlassDB).at(1);
    // The shipped window list gets a sized specification of the test's own, found by its title.
    window.AllMaterialDB().WindowMaterialDB->Add(std::move(sized));
    ASSERT_NE(windows.GetMaterial("引違い窓 1690×1370"), nullptr);

    Add(K::pkWall);
    auto* part = static_cast<TWindowPart*>(Add(K::pkWindow));
    Pick("MaterialCombo", QStringLiteral("引違い窓 1690×1370"));
    EXPECT_EQ(TextOf("WidthEdit"), QStringLiteral("1.69"));
    EXPECT_EQ(TextOf("HeightEdit"), QStringLiteral("1.37"));
    EXPECT_FALSE(Find<QLineEdit>("WidthEdit")->isEnabled());
    EXPECT_FALSE(Find<QComboBox>("GlassCombo")->isEnabled());
    // Worked value: 1.69 × 1.37 = 2.3153, shown as 2.32.
    EXPECT_EQ(Find<QLabel>("OpeningAreaLabel")->text(), QStringLiteral("2.32"));

    // The accessories exclude one another. Shutter clears the windbreak room, rain shutter (amado)
    // clears the shutter, and 障子 clears and disables the rain shutter.
    Check("WindbreakRoomCheck", true);
    Check("ShutterCheck", true);
    EXPECT_FALSE(Find<QCheckBox>("WindbreakRoomCheck")->isChecked());
    Check("AmadoCheck", true);
    EXPECT_FALSE(Find<QCheckBox>("ShutterCheck")->isChecked());
    Pick("ShelterCombo", QStringLiteral("障子"));
    EXPECT_FALSE(Find<QCheckBox>("AmadoCheck")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("AmadoCheck")->isEnabled());
    EXPECT_TRUE(Commit());
    EXPECT_EQ(part->GlassKind, AllMaterialChoices(*window.AllMaterialDB().WindowGlassDB).at(1));
    EXPECT_EQ(part->Width, TextToFloat("1.69"));
    EXPECT_EQ(part->Shelter, TSolarShelterType::ssShoji);

    // The spare part lends the design and glass to the next window.
    auto* next = static_cast<TWindowPart*>(Add(K::pkWindow));
    // A window added next starts with the specification last used.
    EXPECT_EQ(PickedOf("MaterialCombo"), QStringLiteral("引違い窓 1690×1370"));
    EXPECT_TRUE(Commit());
    EXPECT_EQ(next->MaterialName, "引違い窓 1690×1370");
}

TEST_F(PartFrameTest, RoofAreaCalculator)
{
    auto* roof = static_cast<TPart*>(Add(K::pkRoof));
    auto run = [&](const QString& projection, const QString& pitch) {
        // The handler captures projection and pitch by reference. This holds because it runs
        // inside the click below and is cleared right after.
        prompts.OnDialog = [&](QDialog& dialog) {
            auto& calc = static_cast<TRoofAreaCalcDialog&>(dialog);
            EXPECT_EQ(calc.windowTitle(), QStringLiteral("屋根実面積計算式"));
            calc.ProjectionEdit()->setText(projection);
            calc.PitchCombo()->setEditText(pitch);
            calc.accept();
            return calc.result();
        };
        Find<QPushButton>("RoofAreaButton")->click();
        prompts.OnDialog = nullptr;
    };
    prompts.Answers = {QMessageBox::Ok};
    // 四寸 is refused as a pitch, so the dialog stays open and the area is not taken over.
    run(QStringLiteral("50"), QStringLiteral("四寸"));
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("屋根勾配が正しくありません"));
    EXPECT_EQ(TextOf("AreaEdit"), QString()) << "the dialog stayed open; nothing was taken over";
    run(QStringLiteral("7.28*9.1"), QStringLiteral("0"));
    // The projection is wrapped in a formula with the pitch over 10.
    EXPECT_EQ(TextOf("AreaEdit"), QStringLiteral("(7.28*9.1) / COS(ATAN(0/10))"));
    EXPECT_TRUE(Commit());
    // Worked value: with pitch 0, COS(ATAN(0)) is 1, so the area is 7.28 × 9.1 = 66.248, shown as
    // 66.25.
    EXPECT_EQ(FloatToText(roof->Area()), "66.25") << "pitch 0 leaves the projection";
}

// Beside each formula input the frame shows what the part will compute with as it is typed, and
// marks at once a formula it cannot evaluate; showing a part changes nothing in it.
TEST_F(PartFrameTest, FormulaInputsShowTheirValueAsTyped)
{
    const struct {
        K kind;
        const char* edit;
    } inputs[] = {{K::pkWall, "AreaEdit"},          {K::pkFloor, "AreaEdit"},
                  {K::pkUnfloorOuter, "AreaEdit"},  {K::pkLineHeatTransfer, "LineLengthEdit"}};
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.edit);
        // A line heat bridge hangs below a wall; the others below the building.
        Select(input.kind == K::pkLineHeatTransfer ? window.Building().GetPart(0) : &window.Building());
        Add(input.kind);
        // Each formula input has a value label named after it with "Value" added.
        const QString name = QString::fromLatin1(input.edit) + QStringLiteral("Value");
        auto* value = Frame()->findChild<QLabel*>(name);
        ASSERT_NE(value, nullptr);
        const QString unit = input.kind == K::pkLineHeatTransfer ? QStringLiteral(" m") : QStringLiteral(" ㎡");
        // A new part shows no value.
        EXPECT_EQ(value->text(), QString());
        // An area takes × as areas are prepared; a length is read as typed.
        const bool isLength = input.kind == K::pkLineHeatTransfer;
        Type(input.edit, isLength ? QStringLiteral("3.64*2.7") : QStringLiteral("3.64×2.7"));
        // Worked value: 3.64 × 2.7 = 9.828, rounded to 9.83 for an area and cut to 9.82 for a
        // length.
        EXPECT_EQ(value->text(), (isLength ? QStringLiteral("= 9.82") : QStringLiteral("= 9.83")) + unit)
            << "an area is rounded, a length cut, as the part does";
        Type(input.edit, QStringLiteral("3.64*(2.7"));
        EXPECT_EQ(value->text(), QStringLiteral("計算できない式です"));
        // An unparsable formula gets a style sheet as a mark, and a valid one clears it.
        EXPECT_FALSE(Find<QLineEdit>(input.edit)->styleSheet().isEmpty());
        Type(input.edit, QStringLiteral("10"));
        EXPECT_EQ(value->text(), QStringLiteral("= 10.00") + unit);
        EXPECT_TRUE(Find<QLineEdit>(input.edit)->styleSheet().isEmpty());
    }
    // The value follows the part shown.
    Select(window.Building().GetPart(0));
    // The wall committed 10 when the floor was added after it, so its frame shows = 10.00 ㎡ again.
    EXPECT_EQ(Frame()->findChild<QLabel*>(QStringLiteral("AreaEditValue"))->text(), QStringLiteral("= 10.00 ㎡"));
}

TEST_F(PartFrameTest, OldFoundationStripHeightAndDesign)
{
    auto* unfloor = static_cast<TUnfloorPart*>(Add(K::pkUnfloor));
    Pick("UnfloorKindCombo", QStringLiteral("べた基礎"));
    Check("TeibanOutCheck", true);
    Type("KisoDepthEdit", QStringLiteral("0.45"));
    // Switching to 布基礎 with the slab layer still checked keeps the layer in view until it is
    // unchecked.
    Pick("UnfloorKindCombo", QStringLiteral("布基礎"));
    // A slab layer in use still counts on a strip foundation: it stays in view until taken out.
    EXPECT_TRUE(Find<QCheckBox>("TeibanOutCheck")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("TeibanOutCheck")->isVisibleTo(Frame()));
    Check("TeibanOutCheck", false);
    EXPECT_FALSE(Find<QCheckBox>("TeibanOutCheck")->isVisibleTo(Frame()));
    // On a strip foundation the slab height shows the depth negated: 0.45 gives -0.45. An empty
    // depth empties it.
    EXPECT_EQ(TextOf("TeibanHeightEdit"), QStringLiteral("-0.45"));
    Type("KisoDepthEdit", QString());
    EXPECT_EQ(TextOf("TeibanHeightEdit"), QString());
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
    // Both empty heights are refused, in the order checked below.
    EXPECT_FALSE(Commit());
    EXPECT_EQ(prompts.Messages, (QStringList{QStringLiteral("底盤高さが正しくありません"),
                                             QStringLiteral("基礎断熱深さが正しくありません")}));

    // A design fills and locks the inputs; クリア unlocks them and keeps what was copied.
    const auto designs = UnfloorDesignChoices(*window.AllMaterialDB().UnfloorMaterialDB);
    ASSERT_FALSE(designs.empty());
    const auto* design = dynamic_cast<const TUnfloorDesignMaterial*>(
        window.AllMaterialDB().UnfloorMaterialDB->GetMaterial(designs[0]));
    // Picking a design locks the kind and the crown height, and copies the design's depth into the
    // frame.
    Pick("MaterialCombo", QStringLiteral("#0"));
    EXPECT_FALSE(Find<QComboBox>("UnfloorKindCombo")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("LeveeCrownEdit")->isEnabled());
    EXPECT_EQ(TextOf("KisoDepthEdit"), QString::fromStdString(FloatToText(design->KisoDepth)));
    // Clearing the design unlocks the inputs and keeps the copied depth.
    Find<QPushButton>("DesignClearButton")->click();
    EXPECT_TRUE(Find<QComboBox>("UnfloorKindCombo")->isEnabled());
    EXPECT_EQ(TextOf("KisoDepthEdit"), QString::fromStdString(FloatToText(design->KisoDepth)));

    // An unchecked layer shows cleared and is stored empty.
    Check("KisoOutCheck", false);
    // An unchecked layer shows no material and a thickness of 0, and is committed as "" and 0.
    EXPECT_EQ(Find<QComboBox>("KisoOutMaterialCombo")->currentIndex(), -1);
    EXPECT_EQ(TextOf("KisoOutThicknessEdit"), QStringLiteral("0"));
    EXPECT_TRUE(Commit());
    EXPECT_EQ(unfloor->KisoOutMaterial, "");
    EXPECT_EQ(unfloor->KisoOutThickness, 0);
    EXPECT_EQ(unfloor->DesignMaterial, "");
}

TEST_F(PartFrameTest, NewMethodFoundationRefusesALayerWithoutMaterial)
{
    auto* outer = static_cast<TUnfloorOuterPart*>(Add(K::pkUnfloorOuter));
    // A new perimeter comes with four foundation walls.
    ASSERT_EQ(outer->PartCount(), 4) << "the perimeter comes with its four foundation walls";
    // The top radio fills the part's TeibanIn fields.
    Choose("TeibanTopRadio");
    Type("TeibanTopThicknessEdit", QStringLiteral("50"));
    prompts.Answers = {QMessageBox::Ok};
    // A layer with a thickness but no material is refused, yet the layer flag and its thickness
    // are still written.
    EXPECT_FALSE(Commit());
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("底盤断熱（上端）の断熱材を選択してください"));
    EXPECT_TRUE(outer->IsTeibanInMaterial);
    EXPECT_EQ(outer->TeibanInThickness, 50);

    // Typing ψ directly locks the slab inputs but keeps and commits their values.
    Pick("TeibanTopMaterialCombo", QStringLiteral("#0"));
    // Direct ψ input locks the slab inputs, but their values are kept and committed.
    Check("InputLineHeatTransferCheck", true);
    EXPECT_FALSE(Find<QComboBox>("TeibanTopMaterialCombo")->isEnabled());
    EXPECT_FALSE(Find<QLineEdit>("KisoDepthEdit")->isEnabled());
    Type("InputLineHeatTransferEdit", QStringLiteral("0.53"));
    EXPECT_TRUE(Commit());
    EXPECT_TRUE(outer->IsInputLineHeatTransfer);
    EXPECT_EQ(outer->InputLineHeatTransfer, TextToFloat("0.53"));
    EXPECT_NE(outer->TeibanInMaterial, "");

    // A foundation wall offers two boundaries only; another one it holds is shown and kept.
    auto* wall = static_cast<TUnfloorWallPart*>(outer->GetPart(0));
    Select(&window.Building());
    // Set while the wall's frame is not showing.
    wall->Border = TBorderType::btRinka;
    Select(wall);
    // Two offered boundaries plus the held one, marked as not selectable for this part.
    EXPECT_EQ(Find<QComboBox>("BorderCombo")->count(), 3);
    EXPECT_EQ(PickedOf("BorderCombo"), QStringLiteral("住戸 (この部位では選択できません)"));
    Check("KisoOutCheck", true);
    prompts.Messages.clear();
    prompts.Answers = {QMessageBox::Ok};
    // The outside layer is checked without a material and refused; the held boundary survives the
    // refused commit.
    EXPECT_FALSE(Commit());
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("基礎断熱（室外）の断熱材を選択してください"));
    EXPECT_EQ(wall->Border, TBorderType::btRinka);
}

TEST_F(PartFrameTest, TabFollowsThePageFromTopToBottom)
{
    Add(K::pkWall);
    Add(K::pkWindow);
    QStringList order;
    QWidget* widget = Find<QLineEdit>("TitleEdit");
    // Walks the focus chain from TitleEdit, keeping at most ten named widgets that take tab focus;
    // unnamed and non-tab widgets are skipped.
    for (int i = 0; i < 10 && widget; ++i) {
        order << widget->objectName();
        widget = widget->nextInFocusChain();
        while (widget && (widget->objectName().isEmpty() || !(widget->focusPolicy() & Qt::TabFocus)))
            widget = widget->nextInFocusChain();
    }
    // A list button follows its selector.
    EXPECT_EQ(order, (QStringList{"TitleEdit", "MaterialCombo", "MaterialComboListButton", "GlassCombo",
                                  "GlassComboListButton", "WidthEdit", "HeightEdit", "ShelterCombo",
                                  "WinterOutBlindOpenCheck", "WindbreakRoomCheck"}));
}

TEST_F(PartFrameTest, ListButtonsPickFromTheKindsListIntoTheSelector)
{
    TBasePart* wall = Add(TPartKindType::pkWall);
    Select(wall);
    Add(TPartKindType::pkWindow);
    auto* glass = Find<QComboBox>("GlassCombo");
    ASSERT_GT(glass->count(), 1);
    // Picks the last glass entry so that the choice differs from the current one.
    const QString wanted = glass->itemText(glass->count() - 1);
    prompts.OnDialog = [&](QDialog& dialog) {
        // The list dialog is driven through its ListView table: the wanted row is found by exact
        // text, selected and accepted.
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ListView"));
        EXPECT_NE(table, nullptr);
        if (!table)
            return int(QDialog::Rejected);
        const auto items = table->findItems(wanted, Qt::MatchExactly);
        EXPECT_FALSE(items.isEmpty()) << wanted.toStdString();
        if (items.isEmpty())
            return int(QDialog::Rejected);
        table->selectRow(items.value(0)->row());
        dialog.accept();
        return dialog.result();
    };
    auto* button = Find<QToolButton>("GlassComboListButton");
    EXPECT_EQ(button->isEnabled(), glass->isEnabled()) << "a list button goes with its selector";
    button->click();
    prompts.OnDialog = nullptr;
    EXPECT_EQ(glass->currentText(), wanted);
    // Taking an entry from the list marks the frame changed like a direct pick.
    EXPECT_TRUE(Frame()->IsChange());

    // A foundation's insulation groups have list buttons of their own.
    Select(&window.Building());
    Add(TPartKindType::pkUnfloor);
    // The foundation frame has at least one list button.
    EXPECT_FALSE(Frame()->findChildren<QToolButton*>().isEmpty());
}

TEST_F(PartFrameTest, ListDialogsSayWhatTheyListAndRememberTheCategoryOfTheirKind)
{
    struct TOpened {
        QString caption;
        QString valueTitle;
        QString category;
    };
    std::vector<TOpened> opened;
    // An empty category makes the handler cancel the dialog without choosing.
    QString chooseCategory; // the category the user leaves chosen; empty: cancel
    QString chooseName;
    prompts.OnDialog = [&](QDialog& dialog) {
        auto* table = dialog.findChild<QTableWidget*>(QStringLiteral("ListView"));
        auto* category = dialog.findChild<QComboBox*>(QStringLiteral("CategoryCombo"));
        if (!table || !category)
            return int(QDialog::Rejected);
        // Records each dialog's caption, the header of its value column and the category it opened
        // with.
        opened.push_back({dialog.windowTitle(), table->horizontalHeaderItem(1)->text(), category->currentText()});
        if (chooseCategory.isEmpty())
            return int(QDialog::Rejected);
        category->setCurrentIndex(category->findText(chooseCategory));
        table->selectRow(table->findItems(chooseName, Qt::MatchExactly).value(0)->row());
        dialog.accept();
        return dialog.result();
    };
    auto clickList = [&](const char* button) {
        if (auto* b = Find<QToolButton>(button))
            b->click();
    };

    TBasePart* wall = Add(K::pkWall);
    // The first wall's list is left on 木質系 with 合板 picked.
    chooseCategory = QStringLiteral("木質系");
    chooseName = QStringLiteral("合板");
    clickList("MaterialComboListButton");
    EXPECT_EQ(PickedOf("MaterialCombo"), QStringLiteral("合板"));
    chooseCategory.clear();
    Select(&window.Building());
    // A second wall's list opens on 木質系, where the first was left.
    Add(K::pkWall); // another wall: its list opens where the last one was left
    clickList("MaterialComboListButton");
    Select(&window.Building());
    // A ceiling's list opens on すべて, because its category is kept apart from the walls'.
    Add(K::pkCeiling); // another kind keeps its own
    clickList("MaterialComboListButton");
    Add(K::pkDoor);
    clickList("MaterialComboListButton");
    Select(wall);
    Add(K::pkWindow);
    clickList("MaterialComboListButton");
    clickList("GlassComboListButton");
    prompts.OnDialog = nullptr;

    const QString all = QStringLiteral("すべて");
    // One entry for each list button clicked, in order: wall, wall, ceiling, door, window
    // material, glass.
    ASSERT_EQ(opened.size(), 6u);
    const std::vector<std::array<QString, 3>> expected = {
        {QStringLiteral("材料リスト"), QStringLiteral("λ値"), all},
        {QStringLiteral("材料リスト"), QStringLiteral("λ値"), QStringLiteral("木質系")},
        {QStringLiteral("材料リスト"), QStringLiteral("λ値"), all},
        {QStringLiteral("開口部リスト"), QStringLiteral("U値"), all},
        {QStringLiteral("窓リスト"), QStringLiteral("U値"), all},
        {QStringLiteral("ガラスリスト"), QStringLiteral("η値"), all},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(opened[i].caption, expected[i][0]) << i;
        EXPECT_EQ(opened[i].valueTitle, expected[i][1]) << i;
        EXPECT_EQ(opened[i].category, expected[i][2]) << i;
    }
}

TEST_F(PartFrameTest, TimberBridgeAndWinterBlindAreOfferedWhereTheCalculationUsesThem)
{
    TBasePart* wall = Add(K::pkWall);
    auto* wood = Find<QCheckBox>("WoodHeatBridgeCheck");
    // A construction carries its own timber sections, so the timber bridge input is hidden.
    Pick("MaterialCombo", "#0"); // a construction: its sections carry the timber
    EXPECT_FALSE(wood->isVisibleTo(Frame()));
    Pick("MaterialCombo", QStringLiteral("高性能グラスウール断熱材16K相当"));
    // A single material shows the timber bridge input, with its coefficient disabled until the box
    // is checked.
    ASSERT_TRUE(wood->isVisibleTo(Frame()));
    EXPECT_FALSE(Find<QLineEdit>("WoodHeatBridgeCoefficientEdit")->isEnabled());
    Check("WoodHeatBridgeCheck", true);
    Type("WoodHeatBridgeCoefficientEdit", QStringLiteral("17"));
    Pick("WoodHeatBridgeMaterialCombo", QStringLiteral("天然木材"));
    ASSERT_TRUE(Commit());
    const auto& general = static_cast<const TGeneralPart&>(*wall);
    EXPECT_TRUE(general.IsWoodHeatBridge);
    EXPECT_EQ(general.WoodHeatBridgeCoefficient, 17);
    EXPECT_EQ(general.WoodHeatBridgeMaterial, "天然木材");

    Select(wall);
    auto* opening = static_cast<TWindowPart*>(Add(K::pkWindow));
    auto* open = Find<QCheckBox>("WinterOutBlindOpenCheck");
    EXPECT_FALSE(open->isVisibleTo(Frame()));
    // The winter-open check is shown only for an outside blind.
    Pick("ShelterCombo", QStringLiteral("外付ブラインド"));
    ASSERT_TRUE(open->isVisibleTo(Frame()));
    Check("WinterOutBlindOpenCheck", true);
    ASSERT_TRUE(Commit());
    EXPECT_TRUE(opening->IsWinterOutBlindOpen);
    // Opening in winter belongs to the outside blind: another device takes it away.
    Pick("ShelterCombo", QStringLiteral("障子"));
    EXPECT_FALSE(open->isVisibleTo(Frame()));
    ASSERT_TRUE(Commit());
    // Another shading device hides the check, and the commit clears the stored flag.
    EXPECT_FALSE(opening->IsWinterOutBlindOpen);
}

TEST_F(PartFrameTest, TheBuildingFrameOpensTheRoomDialog)
{
    QStringList shown;
    // Records every dialog opened and rejects it.
    prompts.OnDialog = [&](QDialog& dialog) {
        shown << dialog.objectName();
        return int(QDialog::Rejected);
    };
    Find<QPushButton>("RoomButton")->click();
    prompts.OnDialog = nullptr;
    // The room button opens exactly one dialog, PrimaryEnergyRoomDialog.
    EXPECT_EQ(shown, QStringList{QStringLiteral("PrimaryEnergyRoomDialog")});
    EXPECT_EQ(Find<QPushButton>("RoomButton")->text(), QStringLiteral("一次エネルギー消費量計算　居室・非居室床面積"));
}

/*
 * Builds a one-storey house only through the main window's input frames, calculates it, saves and
 * reopens it, and checks that both results match a stored building file. Each helper acts on the
 * frame of the part currently selected, so every part is chosen with Select before its inputs are
 * typed or picked. Calculate hooks the result dialog and reads its labels. AddWall and
 * SetFoundationWall bundle the inputs a designer would enter for a wall with its openings and for
 * one side of a slab foundation.
 */
#include "FrameTestSupport.h"

#include "base/NumberText.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <QDialog>
#include <QLabel>

#include <filesystem>
#include <map>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
using K = TPartKindType;
namespace fs = std::filesystem;

namespace {

class FrameEndToEndTest : public FrameTest {
protected:
    // F9; the labels of the result dialog, or none when the calculation refused.
    std::map<std::string, QString> Calculate()
    {
        // Filled only while the result dialog is shown, so an empty map means no dialog appeared
        // and the calculation refused.
        std::map<std::string, QString> labels;
        // The hook runs during the trigger below, which is why a local captured by reference is
        // enough.
        prompts.OnDialog = [&](QDialog& dialog) {
            for (const QLabel* label : dialog.findChildren<QLabel*>()) {
                // Only labels with an object name are kept, so unnamed captions never enter the
                // comparison.
                if (!label->objectName().isEmpty())
                    labels[label->objectName().toStdString()] = label->text();
            }
            // Rejecting closes the dialog at once and returns control to the test.
            return QDialog::Rejected;
        };
        window.EnergySavingStandardCalcAction->trigger();
        // Cleared because the hook refers to a local that dies when this method returns.
        prompts.OnDialog = nullptr;
        return labels;
    }

    // An opening as typed into its frame: design is a material entry's text or "#n" for the n-th
    // entry, and isEaves adds eaves of fixed size.
    struct TOpening {
        K kind;
        const char* design;
        const char* width;
        const char* height;
        bool isEaves;
    };

    // A wall of the storey with its openings, entered as a designer does.
    void AddWall(TBasePart* storey, const char* title, const char* area, const char* direction,
                 std::initializer_list<TOpening> openings)
    {
        // Selecting the storey first places the wall under it, not under the part added last.
        Select(storey);
        Add(K::pkWall);
        Type("TitleEdit", QString::fromUtf8(title));
        Pick("MaterialCombo", QStringLiteral("#0"));
        Type("AreaEdit", QString::fromUtf8(area));
        Pick("DirectionCombo", QString::fromUtf8(direction));
        // Kept because adding an opening selects the opening, and each later opening must go back
        // under this wall.
        TBasePart* wall = window.SelectedPart();
        for (const TOpening& opening : openings) {
            Select(wall);
            Add(opening.kind);
            Pick("MaterialCombo", QString::fromUtf8(opening.design));
            Type("WidthEdit", QString::fromUtf8(opening.width));
            Type("HeightEdit", QString::fromUtf8(opening.height));
            if (opening.isEaves) {
                Check("EavesCheck", true);
                Type("EavesLengthEdit", QStringLiteral("0.6"));
                Type("EavesUpperHeightEdit", QStringLiteral("0.3"));
            }
        }
    }

    // Length 1.82 matches one side of the 1.82*1.82 slab; only insulated walls get the outer
    // insulation board, 50 thick.
    void SetFoundationWall(TBasePart* wall, const char* direction, const char* border, bool isInsulated)
    {
        Select(wall);
        Type("ThicknessEdit", QStringLiteral("150"));
        Pick("DirectionCombo", QString::fromUtf8(direction));
        Pick("BorderCombo", QString::fromUtf8(border));
        Type("LeveeCrownEdit", QStringLiteral("0.4"));
        Type("LengthEdit", QStringLiteral("1.82"));
        if (isInsulated) {
            Check("KisoOutCheck", true);
            Pick("KisoOutMaterialCombo", QStringLiteral("押出法ポリスチレンフォーム保温板3種"));
            Type("KisoOutThicknessEdit", QStringLiteral("50"));
        }
    }
};

} // namespace

// The house of a new user, built through the input frames only, calculates exactly like the same
// house read from its building file.
TEST_F(FrameEndToEndTest, AHouseBuiltThroughTheFramesCalculatesLikeItsFile)
{
    Type("TitleEdit", QStringLiteral("八王子の家"));
    Pick("PrefectureCombo", QStringLiteral("東京都"));
    Pick("CityCombo", QStringLiteral("八王子市"));
    EXPECT_EQ(Find<QLabel>("RegionLabel")->text(), QStringLiteral("6 地域"));

    TBasePart* storey = Add(K::pkPartGroup);
    Type("TitleEdit", QStringLiteral("1階"));
    const char* window0 = "#0";
    AddWall(storey, "南面", "9.1*2.7", "南",
            {{K::pkWindow, window0, "1.69", "1.8", true}, {K::pkWindow, window0, "0.78", "1.1", false}});
    AddWall(storey, "北面", "9.1*2.7", "北", {{K::pkDoor, "#0", "0.8", "2.0", false}});
    AddWall(storey, "東面", "9.1*2.7", "東", {{K::pkWindow, window0, "1.69", "1.1", true}});
    AddWall(storey, "西面", "9.1*2.7", "西", {});
    Select(storey);
    Add(K::pkCeiling);
    Pick("MaterialCombo", QStringLiteral("#0"));
    Type("AreaEdit", QStringLiteral("9.1*9.1"));
    Select(storey);
    Add(K::pkFloor);
    Pick("MaterialCombo", QStringLiteral("#0"));
    // The slab's 1.82*1.82 is taken out of the floor so that area is not counted twice.
    Type("AreaEdit", QStringLiteral("9.1*9.1-1.82*1.82"));
    Pick("BorderCombo", QStringLiteral("外気に通じる床裏"));
    Select(storey);
    TBasePart* perimeter = Add(K::pkUnfloorOuter);
    Type("TitleEdit", QStringLiteral("玄関土間"));
    Type("AreaEdit", QStringLiteral("1.82*1.82"));
    // The outer slab comes with four foundation walls; this is checked before indexes 0 to 3 are
    // used.
    ASSERT_EQ(perimeter->PartCount(), 4);
    SetFoundationWall(perimeter->GetPart(0), "南", "外気", true);
    SetFoundationWall(perimeter->GetPart(1), "東", "外気", true);
    SetFoundationWall(perimeter->GetPart(2), "北", "外気に通じる床裏", false);
    SetFoundationWall(perimeter->GetPart(3), "西", "外気に通じる床裏", false);

    const auto built = Calculate();
    // On a refusal the failure shows the messages the program gave instead.
    ASSERT_FALSE(built.empty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(built.at("RegionText"), QStringLiteral("6"));
    EXPECT_EQ(built.at("AverageHeatTransferCoefficientText"), QStringLiteral("0.46"));
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();

    // Saved and opened again, every value is as entered.
    const fs::path saved = home.path() / "八王子の家.xml";
    // The queued name is what the save dialog returns.
    prompts.FileNames = {QString::fromStdString(saved.string())};
    window.SaveAsAction->trigger();
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(saved.string())));
    EXPECT_EQ(window.Building().City, "八王子市");
    const TBasePart& reopened = *window.Building().GetPart(0);
    EXPECT_EQ(reopened.Title, "1階");
    // The casts depend on the order of entry: the south wall first, and its eaves window first
    // under it.
    const auto& south = static_cast<const TGeneralPart&>(*reopened.GetPart(0));
    EXPECT_EQ(south.AreaText, "9.1*2.7");
    EXPECT_EQ(south.Direction(), TDirectionType::dtS);
    const auto& eaves = static_cast<const TWindowPart&>(*south.GetPart(0));
    EXPECT_TRUE(eaves.IsEaves);
    EXPECT_EQ(FloatToText(eaves.EavesLength), "0.6");
    // The reopened document must give every label exactly as the built one did.
    EXPECT_EQ(Calculate(), built);

    const fs::path fixture = fs::path(KALVORA_TEST_FIXTURES) / "document" / "hachioji-house.xml";
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(fixture.string())));
    // The stored file of the same house must also give the same labels.
    EXPECT_EQ(Calculate(), built);
}

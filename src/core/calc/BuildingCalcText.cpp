/*
 * Fills the text fields of a building's calculation summary. The UA, ηAC, ηAH, heat loss,
 * insolation and area results set beforehand are formatted to fixed decimals, next to the region's
 * standard values, judgements and grades from TEnergySavingStandard. Per-kind totals of area, heat
 * loss and insolation, and the room floor areas, come from TBuildingTotals. Region 8 has no
 * heating season, so its winter texts show kNoValue. TextFields gives a name-to-member table over
 * these strings.
 */
#include "calc/BuildingCalcText.h"

#include "base/DisplayNumber.h"
#include "calc/EnergySavingStandard.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartCast.h"
#include "model/PartTreeWalk.h"

#include <array>

namespace kalvora {

namespace {

const std::string kNone = "-";        // no standard, judgement or grade in this region
const std::string kNoValue = " - ";   // no value (no such parts, or no heating season)

// One row of the table in SetText: member pointers to the four texts a part kind fills, so a
// single loop writes every kind.
struct TKindTexts {
    TPartKindType Kind;
    std::string TBuildingCalcText::*Area;
    std::string TBuildingCalcText::*HeatLoss;
    std::string TBuildingCalcText::*Summer;
    std::string TBuildingCalcText::*Winter;
};

// The area, heat loss and both seasons' insolation of every part kind and the floor area of every
// room type, as TBuilding::GetPartKindData and GetRoomTypeArea give them, from one walk over the
// tree and one over the rooms instead of one walk per value: each total adds the same values in
// the same order. When a value cannot be had (a formula that does not evaluate), every total is
// asked of the building one by one, in the order the texts ask for them, which then raises the
// error it always raised.
class TBuildingTotals {
public:
    // catch (...) takes any exception from the sums; the half-filled arrays stay in place but are
    // never read, since the flag sends every query to the building.
    explicit TBuildingTotals(const TBuilding& building) : FBuilding(building)
    {
        try {
            SumParts(building);
            for (const auto& room : building.RoomList) {
                // Room kinds beyond the three slots are not summed; Room asks the building for
                // them.
                const auto type = static_cast<std::size_t>(room->Kind);
                if (type < FRooms.size())
                    FRooms[type] += room->FloorArea();
            }
            FIsSummed = true;
        } catch (...) {
            FIsSummed = false;
        }
    }

    Extended Part(TPartKindType kind, TBuildingDataType type) const
    {
        const auto k = static_cast<std::size_t>(kind);
        const auto t = static_cast<std::size_t>(type);
        // Bridges were added under their owner's kind, so FParts holds no totals of their own; a
        // bad kind or data type index also falls back to the building.
        if (!FIsSummed || kind == kBridge || k >= FParts.size() || t >= FParts[k].size())
            return FBuilding.GetPartKindData(kind, type);
        return FParts[k][t];
    }

    Extended Room(TRoomType type) const
    {
        const auto t = static_cast<std::size_t>(type);
        return FIsSummed && t < FRooms.size() ? FRooms[t] : FBuilding.GetRoomTypeArea(type);
    }

private:
    // The column order must match the TBuildingDataType values Part indexes by: 0 area, 1 heat
    // loss, 2 summer, 3 winter.
    void Add(TPartKindType kind, const TPart& part)
    {
        const auto k = static_cast<std::size_t>(kind);
        if (k >= FParts.size())
            return;
        auto& totals = FParts[k];
        totals[0] += part.Area();
        totals[1] += part.HeatLoss;
        totals[2] += part.InsolationHeatQuantitySummer;
        totals[3] += part.InsolationHeatQuantityWinter;
    }

    // A bridge counts with the kind of the part it lies in; the bridges' own totals, which the texts
    // do not show, are left to the building.
    void SumParts(const TBasePart& node)
    {
        ForEachPartBelow(node, [this](const TBasePart& child) {
            // Nodes that are not a TPart are skipped. A bridge with no owner, or whose owner is
            // itself a bridge, is added to no total.
            if (const auto* part = PartCast<TPart>(&child)) {
                if (part->PartKind != kBridge)
                    Add(part->PartKind, *part);
                else if (part->Owner != nullptr && part->Owner->PartKind != kBridge)
                    Add(part->Owner->PartKind, *part);
            }
        });
    }

    static constexpr TPartKindType kBridge = TPartKindType::pkLineHeatTransfer;
    const TBuilding& FBuilding;
    bool FIsSummed = false;
    // [kind][area, heat loss, summer insolation, winter insolation], in TBuildingDataType order
    std::array<std::array<Extended, 4>, kPartKindCount> FParts{};
    std::array<Extended, 3> FRooms{};
};

} // namespace

// The table is built once, on the first call. #name spells each member's name as text, so
// KALVORA_FIELD(City) gives {"City", &T::City}.
const std::vector<TBuildingCalcText::TTextField>& TBuildingCalcText::TextFields()
{
    using T = TBuildingCalcText;
#define KALVORA_FIELD(name) TTextField{#name, &T::name}
    static const std::vector<TTextField> fields = {
        KALVORA_FIELD(Region),
        KALVORA_FIELD(City),
        KALVORA_FIELD(AverageHeatTransferCoefficient),
        KALVORA_FIELD(AverageInsolationHeatCoefficientSummer),
        KALVORA_FIELD(AverageInsolationHeatCoefficientWinter),
        KALVORA_FIELD(StandardAverageHeatTransferCoefficient),
        KALVORA_FIELD(AverageHeatTransferCoefficientJudge),
        KALVORA_FIELD(AverageHeatTransferCoefficientGrade),
        KALVORA_FIELD(StandardAverageInsolationHeatCoefficientSummer),
        KALVORA_FIELD(AverageInsolationHeatCoefficientSummerJudge),
        KALVORA_FIELD(AverageInsolationHeatCoefficientSummerGrade),
        KALVORA_FIELD(HeatLoss),
        KALVORA_FIELD(SummerInsolationHeat),
        KALVORA_FIELD(WinterInsolationHeat),
        KALVORA_FIELD(OuterArea),
        KALVORA_FIELD(WallArea),
        KALVORA_FIELD(WallHeatLoss),
        KALVORA_FIELD(WallSummerInsolationHeat),
        KALVORA_FIELD(WallWinterInsolationHeat),
        KALVORA_FIELD(WindowArea),
        KALVORA_FIELD(WindowHeatLoss),
        KALVORA_FIELD(WindowSummerInsolationHeat),
        KALVORA_FIELD(WindowWinterInsolationHeat),
        KALVORA_FIELD(DoorArea),
        KALVORA_FIELD(DoorHeatLoss),
        KALVORA_FIELD(DoorSummerInsolationHeat),
        KALVORA_FIELD(DoorWinterInsolationHeat),
        KALVORA_FIELD(CeilingArea),
        KALVORA_FIELD(CeilingHeatLoss),
        KALVORA_FIELD(CeilingSummerInsolationHeat),
        KALVORA_FIELD(CeilingWinterInsolationHeat),
        KALVORA_FIELD(RoofArea),
        KALVORA_FIELD(RoofHeatLoss),
        KALVORA_FIELD(RoofSummerInsolationHeat),
        KALVORA_FIELD(RoofWinterInsolationHeat),
        KALVORA_FIELD(FloorArea),
        KALVORA_FIELD(FloorHeatLoss),
        KALVORA_FIELD(UnfloorArea),
        KALVORA_FIELD(UnfloorHeatLoss),
        KALVORA_FIELD(UnfloorOuterArea),
        KALVORA_FIELD(UnfloorOuterHeatLoss),
        KALVORA_FIELD(UnfloorWallArea),
        KALVORA_FIELD(UnfloorWallHeatLoss),
        KALVORA_FIELD(UnfloorWallSummerInsolationHeat),
        KALVORA_FIELD(UnfloorWallWinterInsolationHeat),
        KALVORA_FIELD(RoomFloorArea),
        KALVORA_FIELD(ElseRoomFloorArea),
        KALVORA_FIELD(RoomFloorTotalArea),
    };
#undef KALVORA_FIELD
    return fields;
}

// Needs FBuilding and the result data members to be set before the call.
void TBuildingCalcText::SetText()
{
    const TBuilding& building = *FBuilding;
    const int region = building.StandardArea;
    const bool noHeatingSeason = region == 8;

    // Built once here, so every total below comes from the same walk or the same fallback.
    const TBuildingTotals totals(building);

    TEnergySavingStandard standard;
    standard.SetStandardRegion(region);
    standard.SetForm(building.Form);

    Region = std::to_string(region);
    City = building.Prefecture + " " + building.City;

    AverageHeatTransferCoefficient = FormatFixed(FAverageHeatTransferCoefficientData, 2);
    const Extended standardUA = standard.AverageHeatTransferCoefficient();
    // A standard of 0 means the region has none, so the standard, judgement and grade all show
    // kNone.
    if (standardUA == 0) {
        StandardAverageHeatTransferCoefficient = kNone;
        AverageHeatTransferCoefficientJudge = kNone;
        AverageHeatTransferCoefficientGrade = kNone;
    } else {
        StandardAverageHeatTransferCoefficient = FormatFixed(standardUA, 2);
        // ✕ only when the value exceeds the standard; a value equal to it passes.
        AverageHeatTransferCoefficientJudge = FAverageHeatTransferCoefficientData > standardUA ? "✕" : "◯";
        AverageHeatTransferCoefficientGrade =
            std::to_string(standard.GetAverageHeatTransferCoefficientGrade(FAverageHeatTransferCoefficientData));
    }

    AverageInsolationHeatCoefficientSummer = FormatFixed(FAverageInsolationHeatCoefficientSummerData, 1);
    const Extended standardEtaAC = standard.AverageInsolationHeatCoefficientSummer();
    if (standardEtaAC == 0) {
        StandardAverageInsolationHeatCoefficientSummer = kNone;
        AverageInsolationHeatCoefficientSummerJudge = kNone;
        AverageInsolationHeatCoefficientSummerGrade = kNone;
    } else {
        StandardAverageInsolationHeatCoefficientSummer = FormatFixed(standardEtaAC, 1);
        AverageInsolationHeatCoefficientSummerJudge =
            FAverageInsolationHeatCoefficientSummerData > standardEtaAC ? "✕" : "◯";
        std::string grade = std::to_string(
            standard.GetAverageInsolationHeatCoefficientSummerGrade(FAverageInsolationHeatCoefficientSummerData));
        // The combined grade of a house is the lower of the two: a high ηAC grade is brought down
        // to the UA grade when that one is lower.
        if (grade == "5" || grade == "6" || grade == "7") {
            const std::string& uaGrade = AverageHeatTransferCoefficientGrade;
            // Only grades 5 to 7 are replaced, and only by the listed UA grades. Example: ηAC
            // grade 6 with UA grade 4 becomes 4; in region 8 a UA grade of 5 leaves 6; a UA grade
            // of kNone never replaces it.
            if (noHeatingSeason ? uaGrade == "4" : (uaGrade == "6" || uaGrade == "5" || uaGrade == "4"))
                grade = uaGrade;
        }
        AverageInsolationHeatCoefficientSummerGrade = grade;
    }

    AverageInsolationHeatCoefficientWinter =
        noHeatingSeason ? kNoValue : FormatFixed(FAverageInsolationHeatCoefficientWinterData, 1);

    HeatLoss = FormatFixed(FHeatLossData, 1);
    SummerInsolationHeat = FormatFixed(FInsolationHeatSummerData, 2);
    WinterInsolationHeat = noHeatingSeason ? kNoValue : FormatFixed(FInsolationHeatWinterData, 2);
    OuterArea = FormatFixed(FAreaData, 2);

    using T = TBuildingCalcText;
    using K = TPartKindType;
    using D = TBuildingDataType;
    // On fallback the building is asked in this order, kind by kind, which fixes which query
    // raises the error first.
    const TKindTexts kinds[] = {
        {K::pkWall, &T::WallArea, &T::WallHeatLoss, &T::WallSummerInsolationHeat, &T::WallWinterInsolationHeat},
        {K::pkWindow, &T::WindowArea, &T::WindowHeatLoss, &T::WindowSummerInsolationHeat,
         &T::WindowWinterInsolationHeat},
        {K::pkDoor, &T::DoorArea, &T::DoorHeatLoss, &T::DoorSummerInsolationHeat, &T::DoorWinterInsolationHeat},
        {K::pkCeiling, &T::CeilingArea, &T::CeilingHeatLoss, &T::CeilingSummerInsolationHeat,
         &T::CeilingWinterInsolationHeat},
        {K::pkRoof, &T::RoofArea, &T::RoofHeatLoss, &T::RoofSummerInsolationHeat, &T::RoofWinterInsolationHeat},
    };
    for (const TKindTexts& k : kinds) {
        const Extended area = totals.Part(k.Kind, D::dtArea);
        // A kind with no area shows kNoValue in all four texts, whatever its heat loss.
        if (area > 0) {
            this->*k.Area = FormatFixed(area, 2);
            this->*k.HeatLoss = FormatFixed(totals.Part(k.Kind, D::dtHeatLoss), 2);
            // Insolation takes three decimals, area and heat loss two.
            this->*k.Summer = FormatFixed(totals.Part(k.Kind, D::dtInsolationHeatQuantitySummer), 3);
            this->*k.Winter = noHeatingSeason
                                  ? kNoValue
                                  : FormatFixed(totals.Part(k.Kind, D::dtInsolationHeatQuantityWinter), 3);
        } else {
            this->*k.Area = this->*k.HeatLoss = this->*k.Summer = this->*k.Winter = kNoValue;
        }
    }

    // Floors have only area and heat loss texts, and no insolation texts.
    const Extended floorArea = totals.Part(K::pkFloor, D::dtArea);
    if (floorArea > 0) {
        FloorArea = FormatFixed(floorArea, 2);
        FloorHeatLoss = FormatFixed(totals.Part(K::pkFloor, D::dtHeatLoss), 2);
    } else {
        FloorArea = FloorHeatLoss = kNoValue;
    }

    const Extended outerArea = totals.Part(K::pkUnfloorOuter, D::dtArea);
    if (outerArea > 0) {
        // New-method foundations: the old-method texts keep whatever they held.
        UnfloorOuterArea = FormatFixed(outerArea, 2);
        UnfloorOuterHeatLoss = FormatFixed(totals.Part(K::pkUnfloorOuter, D::dtHeatLoss), 2);
        UnfloorWallArea = FormatFixed(totals.Part(K::pkUnfloorWall, D::dtArea), 2);
        UnfloorWallHeatLoss = FormatFixed(totals.Part(K::pkUnfloorWall, D::dtHeatLoss), 2);
        UnfloorWallSummerInsolationHeat =
            FormatFixed(totals.Part(K::pkUnfloorWall, D::dtInsolationHeatQuantitySummer), 3);
        UnfloorWallWinterInsolationHeat =
            noHeatingSeason
                ? kNoValue
                : FormatFixed(totals.Part(K::pkUnfloorWall, D::dtInsolationHeatQuantityWinter), 3);
    } else {
        // Without outer foundation area the new-method texts are cleared and the old-method ones
        // are filled or cleared instead.
        UnfloorOuterArea = UnfloorOuterHeatLoss = UnfloorWallArea = UnfloorWallHeatLoss =
            UnfloorWallSummerInsolationHeat = UnfloorWallWinterInsolationHeat = kNoValue;
        const Extended unfloorArea = totals.Part(K::pkUnfloor, D::dtArea);
        if (unfloorArea > 0) {
            UnfloorArea = FormatFixed(unfloorArea, 2);
            UnfloorHeatLoss = FormatFixed(totals.Part(K::pkUnfloor, D::dtHeatLoss), 2);
        } else {
            UnfloorArea = UnfloorHeatLoss = kNoValue;
        }
    }

    const Extended main = totals.Room(TRoomType::rtMain);
    const Extended elseMain = totals.Room(TRoomType::rtElseMain);
    const Extended notMain = totals.Room(TRoomType::rtNotMain);
    RoomFloorArea = FormatFixed(main, 2);
    ElseRoomFloorArea = FormatFixed(elseMain, 2);
    // The total adds all three room types, though only the first two are shown one by one.
    RoomFloorTotalArea = FormatFixed(main + elseMain + notMain, 2);
}

} // namespace kalvora

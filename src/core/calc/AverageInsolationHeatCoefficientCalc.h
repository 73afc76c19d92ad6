#pragma once

#include "calc/EnergyCalc.h"
#include "calc/StandardInsolationHeatCoefficient.h"
#include "model/PartKind.h"

#include <array>
#include <exception>

namespace kalvora {

class TBasePart;
class TPart;
class TGeneralPart;
class TWidthHeightMaterialPart;
class TWindowPart;
class TLineHeatTransferPart;
struct TKeptInsolationSteps;
template <class Inputs, class Outputs>
class TKeptResults;

// What the insolation steps look up by the region alone: ν of the eight compass directions by
// season, and the eaves factors worked out so far on the thread.
struct TRegionTables {
    std::array<const Extended*, 2> DirectionRows{};
    TEavesFactorTable* EavesFactors = nullptr;
};

// ηAC (summer) or ηAH (winter): the insolation heat m = A × η × ν of every envelope part, summed
// and divided by the envelope area, × 100. η of opaque parts comes from their U (heat-bridge
// averages included), of windows from their glass corrected by the shading factor f; ν is the
// orientation coefficient of the region. The UA calculation must have run on the same building
// first: the heat-bridge averages it stores in the parts are read here.
//
// Calc computes the season set with SetSeason; CalcBothSeasons computes both in one walk over the
// parts, which is what a calculation of the building does. Every per-part value (η, f, eaves
// ratios, ν, m) is stored in the parts for the result views.
class TAverageInsolationHeatCoefficientCalc : public TEnergySavingStandardCalc {
public:
    void SetSeason(TSeasonType season) { FSeason = season; }
    TSeasonType Season() const { return FSeason; }

    // ηA of the season: summer rounded up, winter rounded down, to one decimal.
    Extended Calc() override;
    // Total insolation heat Σm of the last Calc (two decimals).
    Extended InsolationHeat() const { return InsolationHeat(FSeason); }

    // Both seasons in one walk. Each part takes its summer step and then its winter step, the
    // steps Calc takes for one season, so the parts and the results are those of Calc for summer
    // followed by Calc for winter, and so is the error of a walk that fails: a winter step's error
    // is raised only once every summer step has gone through. Leaves the object set to winter.
    // A part whose inputs are the same, to the bit, as in the last walk of both seasons on this
    // thread takes that walk's results instead of working them out again.
    void CalcBothSeasons();
    // ηA and Σm of a season as the last walk that covered it left them.
    using TEnergySavingStandardCalc::CalcResult;
    Extended CalcResult(TSeasonType season) const { return FSeasonResult[SeasonIndex(season)]; }
    Extended InsolationHeat(TSeasonType season) const { return FSeasonHeat[SeasonIndex(season)]; }
    // The first part in tree order whose results (U, heat loss, η and m of both seasons, and a
    // slab's two losses) were not all finite once the last walk had passed it; nullptr when all were.
    // A walk that went through has passed every part, after the UA calculation had stored its part.
    const TPart* FirstPartNotFinite() const { return FFirstNotFinite; }

    // ν of a direction for the building's region and the season; horizontal surfaces take 1.0
    // (0 in region 8 in winter).
    Extended GetDirectionCoefficient(TDirectionType direction) const;

private:
    // A season's slot in the per-season values: summer 0, winter 1.
    static constexpr size_t SeasonIndex(TSeasonType season) { return season == TSeasonType::snWinter ? 1 : 0; }
    using TSeasonValues = std::array<Extended, 2>;

    // Walks the parts for the seasons `first` to `last` and works out their results.
    void Walk(TSeasonType first, TSeasonType last);
    // Runs `step(season)` for each season of the walk, summer first.
    template <class Step>
    void ForEachSeason(Step&& step);
    Extended DirectionCoefficient(TSeasonType season, TDirectionType direction) const;

    // Each adds the part's m of every season of the walk to `total`.
    void CalcPartList(TBasePart& node, TSeasonValues& total);
    void StoreUnexposedPart(TPart& part, TDirectionType direction);
    void CalcGeneralPart(TGeneralPart& part, TSeasonValues& total);
    void CalcWindowPart(TWindowPart& part, TSeasonValues& total);
    void CalcDoorPart(TWidthHeightMaterialPart& part, TSeasonValues& total);
    void CalcLineHeatTransferPart(TLineHeatTransferPart& part, TSeasonValues& total);
    // The frame factor of the window entry the part names; 1 when its frame is not considered, for
    // a double window, or when the entry is missing.
    const Extended& WindowFrameFactor(const TWindowPart& part) const;
    template <class Step>
    using TSeasonOutputsOf = typename decltype(Step::TOutputs::Seasons)::value_type;
    template <class Step>
    void WorkOutSeasonStep(typename Step::TPartType& part, const typename Step::TInputs& inputs, Extended eta,
                           TSeasonType season, TSeasonOutputsOf<Step>& outputs,
                           const std::exception_ptr& sizeError = nullptr);
    template <class Step>
    void StoreSeasonStep(typename Step::TPartType& part, const typename Step::TInputs& inputs, TSeasonType season,
                         const TSeasonOutputsOf<Step>& outputs, TSeasonValues& total);
    template <class Step>
    int RunSeasonSteps(typename Step::TPartType& part, const typename Step::TInputs& inputs,
                       const std::exception_ptr& sizeError, typename Step::TOutputs& outputs, TSeasonValues& total);
    template <class Step>
    void RunStep(typename Step::TPartType& part, const typename Step::TInputs& inputs,
                 const std::exception_ptr& sizeError,
                 TKeptResults<typename Step::TInputs, typename Step::TOutputs>& kept, TSeasonValues& total);
    // A walk of both seasons takes the results kept from the last one for parts whose inputs are
    // the same, and keeps its own; a walk of one season works every part out.
    bool IsKeepingWalk() const { return FFirstSeason != FLastSeason; }

    TSeasonType FSeason = TSeasonType::snSummer;
    TSeasonType FFirstSeason = TSeasonType::snSummer;
    TSeasonType FLastSeason = TSeasonType::snSummer;
    // The first error of a winter step in a walk of both seasons, raised after the summer steps.
    std::exception_ptr FWinterError;
    TRegionTables FRegionTables;
    // The parts' results kept on this thread.
    TKeptInsolationSteps* FKept = nullptr;
    TSeasonValues FSeasonHeat{};
    TSeasonValues FSeasonResult{};
    const TPart* FFirstNotFinite = nullptr;
};

// Solar absorptance factor of a part whose absorptance the user entered: absorptance / 0.8 to two
// decimals (1.0 for the standard absorptance 0.8).
Extended GetSolarAbsorptionRateCoefficient(Extended solarAbsorptionRate);

} // namespace kalvora

/*
 * Builds the advice list from a building: a results marker, then heading-and-line groups for large
 * or lossy openings (only when the building has window area) and for poorly insulated floors
 * (regions 1 to 7 only), a fallback line when no group was added, and always a closing block of
 * cautions. Floor U values are area-weighted averages gathered over the whole part tree, split by
 * border type. Analyze needs SetBuilding to have been given a building first, and the window
 * heat-loss ratio if that check is to fire.
 */
#include "calc/BuildingAnalysis.h"

#include "base/NumberText.h"
#include "model/Building.h"
#include "model/Part.h"

#include <algorithm>

namespace kalvora {

namespace {

const std::string kIndent = "\u3000"; // advice lines are indented by one ideographic space

// Running sums of area × U and of area, kept apart for floors on each of the two borders that are
// checked.
struct TFloorAverages {
    Extended YukauraAreaU = 0, YukauraArea = 0;
    Extended OpenAirAreaU = 0, OpenAirArea = 0;
};

// Recurses into every child, including the children of a floor, so floors at any depth count;
// floors on any other border are left out of both averages.
void CollectFloors(const TBasePart& node, TFloorAverages& sums)
{
    for (const auto& child : node.PartList) {
        if (auto* floor = dynamic_cast<const TGeneralPart*>(child.get());
            floor != nullptr && floor->PartKind == TPartKindType::pkFloor) {
            const Extended area = floor->Area();
            if (floor->Border == TBorderType::btYukaura) {
                sums.YukauraAreaU += area * floor->HeatTransferCoefficient;
                sums.YukauraArea += area;
            } else if (floor->Border == TBorderType::btOpenAir) {
                sums.OpenAirAreaU += area * floor->HeatTransferCoefficient;
                sums.OpenAirArea += area;
            }
        }
        CollectFloors(*child, sums);
    }
}

// No floor on a border gives 0, which the checks below skip because they ask for U > 0.
Extended Average(Extended areaU, Extended area) { return area == 0 ? 0 : areaU / area; }

} // namespace

void TBuildingAnalysis::AddLine(const std::string& line)
{
    // Empty lines stay unindented so they remain blank separators between groups.
    FAnalysisMessage.push_back(line.empty() ? line : kIndent + line);
}

void TBuildingAnalysis::AddHeading(const std::string& heading)
{
    // Lines are indented and headings are not, so only an earlier heading can match. Both window
    // findings add the same heading; the second finding's lines then follow the first group under
    // that one heading.
    if (std::find(FAnalysisMessage.begin(), FAnalysisMessage.end(), heading) == FAnalysisMessage.end())
        FAnalysisMessage.push_back(heading);
}

void TBuildingAnalysis::Analyze()
{
    // Each call starts from an empty list, so repeated calls do not pile up messages.
    FAnalysisMessage.clear();
    FAnalysisMessage.push_back("[分析結果]");
    const TBuilding& building = *FBuilding;
    const int region = building.StandardArea;

    const Extended windowArea = building.GetPartKindData(TPartKindType::pkWindow, TBuildingDataType::dtArea);
    if (windowArea > 0) {
        const Extended doorArea = building.GetPartKindData(TPartKindType::pkDoor, TBuildingDataType::dtArea);
        const Extended outerArea = building.OuterArea();
        // Openings share of the envelope. Example: windows 20 ㎡ + doors 4 ㎡ over 200 ㎡ gives 0.12,
        // flagged in every region, since regions 1 to 3 flag from 0.10 and the others from 0.12.
        const Extended ratio = outerArea == 0 ? 0 : (windowArea + doorArea) / outerArea;
        const bool largeOpenings = region >= 1 && region <= 3 ? ratio >= 0.1L : ratio >= 0.12L;
        if (largeOpenings) {
            AddHeading("●窓");
            AddLine("開口部の面積が大きい可能性があります。");
            AddLine("開口部の大きさを見直すことをお勧めします。");
            AddLine("");
        }
        // The ratio comes from the caller and is only looked at when there is window area.
        if (FWindowHeatLossRatio > 0.51L) {
            AddHeading("●窓");
            AddLine("開口部からの熱損失が全体の5割を超えています。");
            AddLine("");
        }
    }

    TFloorAverages floors;
    CollectFloors(building, floors);
    const Extended yukauraU = Average(floors.YukauraAreaU, floors.YukauraArea);
    const Extended openAirU = Average(floors.OpenAirAreaU, floors.OpenAirArea);
    if (region >= 1 && region <= 7) {
        const Extended yukauraLimit = region <= 3 ? 0.34L : 0.48L;
        const Extended openAirLimit = region <= 3 ? 0.24L : 0.34L;
        if (yukauraU > 0 && yukauraU > yukauraLimit) {
            AddHeading("●床");
            AddLine("床裏に接している床の断熱性能が不足している可能性があります。");
            AddLine("熱貫流率は" + FloatToText(yukauraLimit) + "W/㎡K以下にすることをお勧めします。");
            AddLine("");
        }
        if (openAirU > 0 && openAirU > openAirLimit) {
            AddHeading("●床");
            AddLine("外気に接している床の断熱性能が不足している可能性があります。");
            AddLine("熱貫流率は" + FloatToText(openAirLimit) + "W/㎡K以下にすることをお勧めします。");
            AddLine("");
        }
    }

    // A size of 1 means only the marker line is there, so no finding was added.
    if (FAnalysisMessage.size() == 1) {
        AddLine("特に問題のある部位は見つかりませんでした。");
        AddLine("");
    }

    FAnalysisMessage.push_back("[注意事項]");
    AddLine("本分析は一般的な住宅をベースに分析しています。");
    AddLine("そのため、住宅によっては当てはまらない場合があります。");
    AddLine("また、一部の性能が低くても、全体の性能でカバーできる可能性もあります。");
    AddLine("他のタブのグラフやデータ、計算書などをご参照のうえ、総合的にご判断ください。");
}

} // namespace kalvora

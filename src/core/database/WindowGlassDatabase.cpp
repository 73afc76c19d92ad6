#include "database/WindowGlassDatabase.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "database/CommaText.h"

namespace kalvora {

namespace {

constexpr std::size_t kHeaderLines = 4;
constexpr int kCycle = 2 * TInsolationHeatCorrectionCoefficient::kRowCount;
constexpr std::size_t kCoefficientCount = TInsolationHeatCorrectionCoefficient::kRegionCount *
                                          TInsolationHeatCorrectionCoefficient::kOrientationCount;

// Fills `row` from the L value at field index `first` and the 64 coefficients after it. Summer
// values must be numbers; in winter rows "ND" (no data) stands for 0.
void ReadCoefficientRow(const std::filesystem::path& file, std::size_t lineIndex, const std::vector<std::string>& fields,
                        std::size_t first, bool winter, TInsolationHeatCorrectionCoefficient::TRow& row)
{
    const std::string place = PathText(file) + " の " + std::to_string(lineIndex + 1) + " 行目";
    if (fields.size() < first + 1 + kCoefficientCount)
        throw EConvertError(place + ": 項目が " + std::to_string(first + 1 + kCoefficientCount) + " 個必要ですが " +
                            std::to_string(fields.size()) + " 個しかありません");
    auto value = [&](std::size_t index) -> Extended {
        const std::string& text = fields[index];
        Extended v = 0;
        if (TryTextToFloat(text, v))
            return v;
        if (winter && text == "ND")
            return 0;
        throw EConvertError(place + " " + std::to_string(index + 1) + " 番目の項目: \"" + text +
                            "\" は数値ではありません");
    };
    row.L = value(first);
    for (std::size_t i = 0; i < kCoefficientCount; ++i)
        row.Coefficient[i / 8][i % 8] = value(first + 1 + i);
}

// Data lines of a coefficient file with their line indexes; blank lines carry no data and are passed over.
std::vector<std::pair<std::size_t, std::vector<std::string>>> CoefficientDataLines(const std::filesystem::path& file)
{
    const std::vector<std::string> lines = ReadTabTextLines(file);
    std::vector<std::pair<std::size_t, std::vector<std::string>>> data;
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i)
        if (!lines[i].empty())
            data.emplace_back(i, SplitCommaFields(lines[i]));
    return data;
}

TInsolationHeatCorrectionCoefficient::TRow& CycleRow(TInsolationHeatCorrectionCoefficient& table, int position)
{
    const int n = TInsolationHeatCorrectionCoefficient::kRowCount;
    return position < n ? table.LSummerCoefficient[position] : table.LWinterCoefficient[position - n];
}

} // namespace

Extended TInsolationHeatCorrectionCoefficient::GetCoefficient(TSeasonType season, int row, int region,
                                                               TDirectionType direction) const
{
    const int orientation = static_cast<int>(direction) - static_cast<int>(TDirectionType::dtN);
    if (row < 0 || row >= kRowCount || region < 1 || region > kRegionCount || orientation < 0 ||
        orientation >= kOrientationCount)
        return 0;
    const auto& rows = season == TSeasonType::snSummer ? LSummerCoefficient : LWinterCoefficient;
    return rows[row].Coefficient[region - 1][orientation];
}

void ReadWindowGlassCoefficientFile(const std::filesystem::path& file,
                                    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>>& sets)
{
    int position = 0;
    TInsolationHeatCorrectionCoefficient* current = nullptr;
    for (const auto& [lineIndex, fields] : CoefficientDataLines(file)) {
        if (position == 0) {
            sets.push_back(std::make_unique<TInsolationHeatCorrectionCoefficient>());
            current = sets.back().get();
            current->Title = fields[0];
        }
        ReadCoefficientRow(file, lineIndex, fields, 2, position >= kCycle / 2, CycleRow(*current, position));
        position = (position + 1) % kCycle;
    }
}

void TShadeCoefficientFile::Read()
{
    if (!Coefficient)
        throw EKalvoraError("日よけの補正係数の読み込み先がありません");
    int position = 0;
    for (const auto& [lineIndex, fields] : CoefficientDataLines(FPath / FileName)) {
        ReadCoefficientRow(FPath / FileName, lineIndex, fields, 1, position >= kCycle / 2,
                           CycleRow(*Coefficient, position));
        position = (position + 1) % kCycle;
    }
}

} // namespace kalvora

/*
 * Reads and writes the glass list file, and reads the correction coefficient files that go with
 * it. Both coefficient files share one layout, handled by CoefficientDataLines, ReadCoefficientRow
 * and CycleRow. After four header lines, each non-blank line is one row, and a position counter
 * runs from 0 to 43: positions 0 to 21 fill summer rows and 22 to 43 fill winter rows. The glass
 * reader starts a new set at each position 0, while the shade reader keeps filling the one table
 * it was given. TWindowGlassDatabaseFile turns "@" lines into single glasses and "$" lines into
 * double glasses, and writes them back in the same field order.
 */
#include "database/WindowGlassDatabase.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "materials/WindowGlassMaterial.h"

namespace kalvora {

namespace {

// These lines are skipped by index, whatever they hold.
constexpr std::size_t kHeaderLines = 4;
// 44 rows per block: 22 summer rows, then 22 winter rows.
constexpr int kCycle = 2 * TInsolationHeatCorrectionCoefficient::kRowCount;
// 8 regions × 8 orientations = 64 coefficients per row.
constexpr std::size_t kCoefficientCount = TInsolationHeatCorrectionCoefficient::kRegionCount *
                                          TInsolationHeatCorrectionCoefficient::kOrientationCount;

// Fills `row` from the L value at field index `first` and the 64 coefficients after it. Summer
// values must be numbers; in winter rows "ND" (no data) stands for 0.
void ReadCoefficientRow(const std::filesystem::path& file, std::size_t lineIndex, const std::vector<std::string>& fields,
                        std::size_t first, bool winter, TInsolationHeatCorrectionCoefficient::TRow& row)
{
    const std::string place = PathText(file) + " の " + std::to_string(lineIndex + 1) + " 行目";
    // L plus 64 coefficients starting at `first`: the glass file (first = 2) needs 67 fields and
    // the shade file (first = 1) needs 66.
    if (fields.size() < first + 1 + kCoefficientCount)
        throw EConvertError(place + ": 項目が " + std::to_string(first + 1 + kCoefficientCount) + " 個必要ですが " +
                            std::to_string(fields.size()) + " 個しかありません");
    auto value = [&](std::size_t index) -> Extended {
        const std::string& text = fields[index];
        Extended v = 0;
        if (TryTextToFloat(text, v))
            return v;
        // "ND" is accepted only in winter rows; in a summer row it throws like any other
        // non-number.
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
    // A file with four lines or fewer yields no data. Indexes keep counting blank lines, so
    // messages name the real line in the file.
    for (std::size_t i = kHeaderLines; i < lines.size(); ++i)
        if (!lines[i].empty())
            data.emplace_back(i, SplitFields(lines[i], ','));
    return data;
}

TInsolationHeatCorrectionCoefficient::TRow& CycleRow(TInsolationHeatCorrectionCoefficient& table, int position)
{
    const int n = TInsolationHeatCorrectionCoefficient::kRowCount;
    // Requires position < 44: position 21 is the last summer row, and 22 maps to winter row 0.
    return position < n ? table.LSummerCoefficient[position] : table.LWinterCoefficient[position - n];
}

} // namespace

Extended TInsolationHeatCorrectionCoefficient::GetCoefficient(TSeasonType season, int row, int region,
                                                               TDirectionType direction) const
{
    // The orientation is the direction's offset from dtN, so any direction before dtN or eight or
    // more after it gives 0.
    const int orientation = static_cast<int>(direction) - static_cast<int>(TDirectionType::dtN);
    // Regions are 1-based here and 0-based in Coefficient.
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
        // Position 0 opens a set titled by field 0 of the block's first line; field 1 is never
        // read.
        if (position == 0) {
            sets.push_back(std::make_unique<TInsolationHeatCorrectionCoefficient>());
            current = sets.back().get();
            current->Title = fields[0];
        }
        ReadCoefficientRow(file, lineIndex, fields, 2, position >= kCycle / 2, CycleRow(*current, position));
        // After 44 rows the counter wraps and the next line opens a new set. A file ending
        // mid-block leaves that set's remaining rows at zero.
        position = (position + 1) % kCycle;
    }
}

void TShadeCoefficientFile::Read()
{
    // Throws before reading anything when no target table is set.
    if (!Coefficient)
        throw EKalvoraError("日よけの補正係数の読み込み先がありません");
    int position = 0;
    // Every block writes into the same table, so later blocks overwrite earlier ones row by row; L
    // is at field 1.
    for (const auto& [lineIndex, fields] : CoefficientDataLines(FPath / FileName)) {
        ReadCoefficientRow(FPath / FileName, lineIndex, fields, 1, position >= kCycle / 2,
                           CycleRow(*Coefficient, position));
        position = (position + 1) % kCycle;
    }
}

// ---- glass list and file ------------------------------------------------------------------------

void TWindowGlassDatabase::Clear()
{
    CorrectionCoefficientList.clear();
    TMaterialDatabase::Clear();
}

void TWindowGlassDatabase::Assign(const TMaterialDatabase& Source)
{
    // Assigning a list to itself does nothing.
    if (&Source == this)
        return;
    TMaterialDatabase::Assign(Source);
    // From a plain TMaterialDatabase only materials are copied; each set is copied into a new
    // object, so the two lists own separate sets.
    if (auto* glass = dynamic_cast<const TWindowGlassDatabase*>(&Source))
        for (const auto& set : glass->CorrectionCoefficientList) {
            auto copy = std::make_unique<TInsolationHeatCorrectionCoefficient>();
            copy->Assign(*set);
            CorrectionCoefficientList.push_back(std::move(copy));
        }
}

namespace {

const char* const kGlassHeader = "ガラス種別\t取得日射量補正係数種別\tガラスのみ\t和障子\t外付けブラインド\tカテゴリ";

TWindowFrameType FrameField(const std::string& text)
{
    const int frame = TMaterialDatabaseFile::FieldInt(text, "建具の種類");
    // Accepts only ordinals 0 to kWindowFrameCount - 1.
    if (frame < 0 || frame >= kWindowFrameCount)
        throw EConvertError("建具の種類 '" + text + "' は 0 から " + std::to_string(kWindowFrameCount - 1) +
                            " の番号ではありません");
    return static_cast<TWindowFrameType>(frame);
}

} // namespace

std::filesystem::path TWindowGlassDatabaseFile::GetFileName() const
{
    return Path() / FileName;
}

void TWindowGlassDatabaseFile::Read()
{
    TMaterialDatabase& list = Database();
    // Clear is virtual, so on a glass list this also drops its coefficient sets.
    list.Clear();
    ReadMainFile([](const std::string&) {}, true);
    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>> sets;
    // Sets are gathered locally and moved in only after the whole file is read. A throw therefore
    // leaves the materials read but no sets.
    ReadWindowGlassCoefficientFile(Path() / CoefficientFileName, sets);
    // When the database is not a glass list, the sets read are discarded.
    if (auto* glass = dynamic_cast<TWindowGlassDatabase*>(&list))
        glass->CorrectionCoefficientList = std::move(sets);
}

TMaterialDatabaseFile::TFileLines TWindowGlassDatabaseFile::FileLines()
{
    // The header comes first, then one line per material in list order, all in the one glass file.
    std::vector<std::string> lines{kGlassHeader};
    for (const auto& material : Database().Materials()) {
        std::string line;
        SetMaterialStrings(*material, line);
        lines.push_back(std::move(line));
    }
    return {{GetFileName(), std::move(lines)}};
}

std::unique_ptr<TMaterial> TWindowGlassDatabaseFile::CreateMaterial(const std::string& Str)
{
    // The marker character is dropped before splitting, so fields[0] is the title for both
    // markers.
    const std::vector<std::string> fields = SplitTabFields(DropFirstChars(Str, 1));
    if (!Str.empty() && Str[0] == '$') {
        // The class field after the category is never read, so a line that ends with the category
        // (as older files have it) holds every value.
        RequireFields(fields, 7);
        auto glass = std::make_unique<TDoubleWindowGlassMaterial>();
        glass->Title = fields[0];
        glass->OutsideWindow = fields[1];
        glass->InsideWindow = fields[2];
        // A member η that is not a number stays 0 (with the one after it); the calculation refreshes
        // both from the named glasses.
        Extended eta = 0;
        if (TryTextToFloat(fields[3], eta)) {
            glass->OutsideInsolationHeatCoefficient = eta;
            if (TryTextToFloat(fields[4], eta))
                glass->InsideInsolationHeatCoefficient = eta;
        }
        glass->WindowFrame = FrameField(fields[5]);
        glass->Category = fields[6];
        // Field 7 (GlassKindDivision) is skipped; GlassSpec is read only when field 8 exists.
        if (fields.size() > 8)
            glass->GlassSpec = FieldInt(fields[8], "ガラス仕様");
        return glass;
    }
    if (Str.empty() || Str[0] != '@')
        throw EFileError("行の先頭が「@」でも「$」でもありません");
    // Field 1 (GlassKindDivision) is required to exist but is not read.
    RequireFields(fields, 6);
    auto glass = std::make_unique<TWindowGlassMaterial>();
    glass->Title = fields[0];
    glass->NotSolarShelter = FieldFloat(fields[2], "日射熱取得率(ガラスのみ)");
    glass->ShojiSolarShelter = FieldFloat(fields[3], "日射熱取得率(和障子)");
    glass->OutBlindSolarShelter = FieldFloat(fields[4], "日射熱取得率(外付けブラインド)");
    glass->Category = fields[5];
    if (fields.size() > 6)
        glass->GlassSpec = FieldInt(fields[6], "ガラス仕様");
    return glass;
}

void TWindowGlassDatabaseFile::SetMaterialStrings(const TMaterial& AMaterial, std::string& Str)
{
    // Supplies the η values, GlassKindDivision and GlassSpec written for a material that is not a
    // TWindowGlassMaterial.
    static const TWindowGlassMaterial kNoGlassValues;
    auto* single = dynamic_cast<const TWindowGlassMaterial*>(&AMaterial);
    const TWindowGlassMaterial& glass = single ? *single : kNoGlassValues;
    // Every text written is passed to CheckFieldText before any line is built.
    for (const std::string* text : {&AMaterial.Title, &AMaterial.Category, &glass.GlassKindDivision})
        CheckFieldText(*text, AMaterial);
    if (auto* pair = dynamic_cast<const TDoubleWindowGlassMaterial*>(&AMaterial)) {
        CheckFieldText(pair->OutsideWindow, AMaterial);
        CheckFieldText(pair->InsideWindow, AMaterial);
        // The field order matches CreateMaterial's "$" indexes 0 to 8.
        Str = "$" + AMaterial.Title + "\t" + pair->OutsideWindow + "\t" + pair->InsideWindow + "\t" +
              FloatToText(pair->OutsideInsolationHeatCoefficient) + "\t" +
              FloatToText(pair->InsideInsolationHeatCoefficient) + "\t" +
              IntToText(static_cast<int>(pair->WindowFrame)) + "\t" + AMaterial.Category + "\t" +
              pair->GlassKindDivision + "\t" + IntToText(pair->GlassSpec);
        return;
    }
    // GlassSpec is always written, so reading it back finds field 6.
    Str = "@" + AMaterial.Title + "\t" + glass.GlassKindDivision + "\t" + FloatToText(glass.NotSolarShelter) + "\t" +
          FloatToText(glass.ShojiSolarShelter) + "\t" + FloatToText(glass.OutBlindSolarShelter) + "\t" +
          AMaterial.Category + "\t" + IntToText(glass.GlassSpec);
}

} // namespace kalvora

#pragma once

#include "base/Extended.h"
#include "database/MaterialDatabase.h"
#include "database/MaterialDatabaseFile.h"
#include "model/PartKind.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kalvora {

// Insolation correction coefficients of one glass kind (or of the shading table): 22 rows per season,
// each with an L value and one coefficient per climate region 1 to 8 and orientation dtN to dtNW.
class TInsolationHeatCorrectionCoefficient {
public:
    static constexpr int kRowCount = 22;
    static constexpr int kRegionCount = 8;
    static constexpr int kOrientationCount = 8;

    struct TRow {
        Extended L = 0;
        // [region - 1][orientation], orientation 0 = dtN … 7 = dtNW
        std::array<std::array<Extended, kOrientationCount>, kRegionCount> Coefficient{};
    };

    std::string Title;
    std::array<TRow, kRowCount> LSummerCoefficient{};
    std::array<TRow, kRowCount> LWinterCoefficient{};

    void Assign(const TInsolationHeatCorrectionCoefficient& source) { *this = source; }

    // 0 for a region, row or orientation outside the table (dtHorizontal included).
    Extended GetCoefficient(TSeasonType season, int row, int region, TDirectionType direction) const;
};

// The glass list, with the correction coefficient sets read together with it (one per glass kind
// name, in file order).
class TWindowGlassDatabase : public TMaterialDatabase {
public:
    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>> CorrectionCoefficientList;

    // Frees the coefficient sets, then the materials.
    void Clear() override;
    // Copies the materials, then every coefficient set when `Source` is a glass list too.
    void Assign(const TMaterialDatabase& Source) override;
};

// The glass file "WindowGlass.txt" (whatever PartKind says) and, on reading, the glass coefficient
// file beside it. Writing stores the glass file only.
//   "@" Title, GlassKindDivision, η alone, η with shoji, η with outside blind, Category [, GlassSpec]
//   "$" Title, OutsideWindow, InsideWindow, η outside, η inside, WindowFrame, Category,
//       GlassKindDivision [, GlassSpec]
// GlassKindDivision is written but not read back: the glass list keeps it empty.
class TWindowGlassDatabaseFile : public TMaterialDatabaseFile {
public:
    static constexpr const char* FileName = "WindowGlass.txt";
    static constexpr const char* CoefficientFileName = "WindowGlassCoefficient.txt";

    std::filesystem::path GetFileName() const override;
    // Clears the list (and its coefficient sets), reads the glass file, then the coefficient file.
    void Read() override;
    TFileLines FileLines() override;
    std::unique_ptr<TMaterial> CreateMaterial(const std::string& Str) override;
    void SetMaterialStrings(const TMaterial& AMaterial, std::string& Str) override;
};

// Reads the glass coefficient file "WindowGlassCoefficient.txt" (four header lines, then blocks of
// 22 summer and 22 winter rows; a block's first line names its set). Appends one set per block.
// Throws EFileError for a missing file and EConvertError naming file, line and field for a value that
// does not convert or a line with too few fields.
void ReadWindowGlassCoefficientFile(const std::filesystem::path& file,
                                    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>>& sets);

// Reader of the shading table "ShadeCoefficient.txt": the glass coefficient layout without the set
// name; rows beyond the 44th start the cycle again and overwrite earlier ones. The program never
// writes this file.
class TShadeCoefficientFile {
public:
    static constexpr const char* FileName = "ShadeCoefficient.txt";

    void SetPath(std::filesystem::path path) { FPath = std::move(path); }
    TInsolationHeatCorrectionCoefficient* Coefficient = nullptr; // not owned

    void Read();

private:
    std::filesystem::path FPath;
};

} // namespace kalvora

#pragma once

#include "model/PartKind.h"

#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TGeneralPart;
class TPart;

// One cell of a breakdown table.
struct TBreakdownCell {
    std::string Text;
    bool IsRightAligned = false;
};

// How a result of one part was obtained, as a grid of labelled rows with the formula in words.
// A column of width 1 and a separator row are drawn as a thin line.
struct TBreakdownTable {
    std::string Caption;
    std::vector<int> ColumnWidths;
    int FixedRows = 0;
    int FixedCols = 0;
    std::vector<std::vector<TBreakdownCell>> Rows;
    std::vector<bool> IsSeparatorRow;

    int ColumnCount() const { return static_cast<int>(ColumnWidths.size()); }
    int RowCount() const { return static_cast<int>(Rows.size()); }
    // Appends an empty row (a separator when asked) and returns its index.
    int AddRow(bool isSeparator = false);
    void Set(int row, int column, std::string text, bool isRightAligned = false);
    const std::string& Text(int row, int column) const { return Rows[row][column].Text; }
    // True when every cell of the row is empty.
    bool IsEmptyRow(int row) const;
};

// The layers of an opaque construction section by section, as its breakdown shows them.
struct TLayerBreakdown {
    struct TLayer {
        std::string Material, Lambda, Thickness, R;
    };
    struct TSection {
        std::string Title;
        std::string Ratio; // area ratio a, percent
        std::vector<TLayer> Layers;
        std::string SumR;  // ΣR = the layers + Ro + Ri
        std::string U;     // 1 / ΣR
    };
    std::vector<TSection> Sections;
    std::string Ro, Ri;
    std::string Ua;        // the part's U (area-weighted over the sections)
    bool IsPlane = false;  // a design specification (not a single material)
};

// The layer breakdown of a wall, ceiling, roof or floor built of a design specification or of one
// conduction material (with its timber heat-bridge section); false for anything else.
bool MakeLayerBreakdown(const TGeneralPart& part, TAllMaterialDatabase& allMaterialDB, TLayerBreakdown& breakdown);

// "熱貫流率計算書": U of an opaque part layer by layer, U of a window or door with its attached
// members, ψ of an old-method foundation, or the ψ inputs of foundation wall `wallIndex` of an
// earth-floor perimeter.
TBreakdownTable MakeHeatTransferBreakdown(const TPart& part, TAllMaterialDatabase& allMaterialDB,
                                          int wallIndex = 0);

// "日射熱取得率計算書": the insolation factor f and η of a window for one season; an empty table
// for any other part. `region` is the building's region (1 to 8).
TBreakdownTable MakeWindowInsolationBreakdown(const TPart& part, TSeasonType season, int region,
                                              TAllMaterialDatabase& allMaterialDB);

// The formula of the window's insolation factor f in words.
std::string InsolationFactorFormula(const TPart& window, TSeasonType season, int region);

} // namespace kalvora

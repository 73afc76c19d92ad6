/*
 * Holds the fixed ν and default-f tables behind bounds-checked lookups, and works out the shading
 * factor f of a window under eaves. Region and glass class arrive 1-based and are shifted to
 * 0-based indexes. The season picks row 0 for summer and row 1 for winter. A direction's enum
 * value is used directly as the column, so the ν lookup rejects value 0 while the f table keeps it
 * as its first column. WindowEavesFactor first adjusts the heights through WindowEavesHeights and
 * then applies the formula that WindowEavesFactorFormula shows as text, so those two must change
 * together.
 */
#include "calc/StandardInsolationHeatCoefficient.h"

#include <cmath>

namespace kalvora {

namespace {

// ν by region (1 to 8), season (summer, winter) and direction N, NE, E, SE, S, SW, W, NW.
constexpr Extended kDirectionCoefficient[8][2][8] = {
    {{0.329L, 0.430L, 0.545L, 0.560L, 0.502L, 0.526L, 0.508L, 0.411L},
     {0.260L, 0.333L, 0.564L, 0.823L, 0.935L, 0.790L, 0.535L, 0.325L}},
    {{0.341L, 0.412L, 0.503L, 0.527L, 0.507L, 0.548L, 0.529L, 0.428L},
     {0.263L, 0.341L, 0.554L, 0.766L, 0.856L, 0.753L, 0.544L, 0.341L}},
    {{0.335L, 0.390L, 0.468L, 0.487L, 0.476L, 0.550L, 0.553L, 0.447L},
     {0.284L, 0.348L, 0.540L, 0.751L, 0.851L, 0.750L, 0.542L, 0.351L}},
    {{0.322L, 0.426L, 0.518L, 0.508L, 0.437L, 0.481L, 0.481L, 0.401L},
     {0.256L, 0.330L, 0.531L, 0.724L, 0.815L, 0.723L, 0.527L, 0.326L}},
    {{0.373L, 0.437L, 0.500L, 0.500L, 0.472L, 0.520L, 0.518L, 0.442L},
     {0.238L, 0.310L, 0.568L, 0.846L, 0.983L, 0.815L, 0.538L, 0.297L}},
    {{0.341L, 0.431L, 0.512L, 0.498L, 0.434L, 0.491L, 0.504L, 0.427L},
     {0.261L, 0.325L, 0.579L, 0.833L, 0.936L, 0.763L, 0.523L, 0.317L}},
    {{0.307L, 0.415L, 0.509L, 0.490L, 0.412L, 0.479L, 0.495L, 0.406L},
     {0.227L, 0.281L, 0.543L, 0.843L, 1.023L, 0.848L, 0.548L, 0.284L}},
    {{0.325L, 0.414L, 0.515L, 0.528L, 0.480L, 0.517L, 0.505L, 0.411L},
     {0, 0, 0, 0, 0, 0, 0, 0}},
};

// Default f by region (1 to 8), glass class (1 to 3), season and direction Horizontal, N, NE, E,
// SE, S, SW, W, NW. Region 8 has no heating-season row (0).
constexpr Extended kStandardFactor[8][3][2][9] = {
    {{{0.934L, 0.894L, 0.907L, 0.925L, 0.912L, 0.865L, 0.908L, 0.923L, 0.908L},
      {0.900L, 0.898L, 0.884L, 0.907L, 0.927L, 0.928L, 0.924L, 0.905L, 0.886L}},
     {{0.899L, 0.847L, 0.862L, 0.888L, 0.866L, 0.800L, 0.861L, 0.885L, 0.863L},
      {0.825L, 0.838L, 0.817L, 0.849L, 0.878L, 0.876L, 0.872L, 0.846L, 0.820L}},
     {{0.877L, 0.833L, 0.846L, 0.874L, 0.845L, 0.774L, 0.840L, 0.871L, 0.847L},
      {0.794L, 0.810L, 0.785L, 0.820L, 0.852L, 0.849L, 0.847L, 0.817L, 0.789L}}},
    {{{0.934L, 0.899L, 0.907L, 0.921L, 0.907L, 0.869L, 0.910L, 0.921L, 0.907L},
      {0.905L, 0.897L, 0.887L, 0.909L, 0.925L, 0.918L, 0.922L, 0.910L, 0.886L}},
     {{0.900L, 0.853L, 0.861L, 0.882L, 0.860L, 0.805L, 0.863L, 0.883L, 0.861L},
      {0.834L, 0.836L, 0.820L, 0.852L, 0.874L, 0.861L, 0.869L, 0.854L, 0.820L}},
     {{0.878L, 0.839L, 0.846L, 0.867L, 0.840L, 0.780L, 0.842L, 0.868L, 0.845L},
      {0.806L, 0.807L, 0.788L, 0.824L, 0.848L, 0.831L, 0.842L, 0.826L, 0.788L}}},
    {{{0.936L, 0.894L, 0.905L, 0.915L, 0.903L, 0.858L, 0.908L, 0.926L, 0.908L},
      {0.906L, 0.899L, 0.888L, 0.906L, 0.923L, 0.921L, 0.922L, 0.907L, 0.887L}},
     {{0.903L, 0.847L, 0.859L, 0.874L, 0.853L, 0.792L, 0.859L, 0.890L, 0.862L},
      {0.836L, 0.840L, 0.822L, 0.848L, 0.871L, 0.866L, 0.870L, 0.850L, 0.821L}},
     {{0.882L, 0.833L, 0.844L, 0.859L, 0.833L, 0.766L, 0.837L, 0.875L, 0.845L},
      {0.807L, 0.812L, 0.791L, 0.819L, 0.844L, 0.837L, 0.844L, 0.822L, 0.790L}}},
    {{{0.940L, 0.893L, 0.905L, 0.925L, 0.903L, 0.844L, 0.900L, 0.921L, 0.905L},
      {0.912L, 0.897L, 0.883L, 0.911L, 0.921L, 0.913L, 0.921L, 0.909L, 0.882L}},
     {{0.908L, 0.846L, 0.858L, 0.887L, 0.852L, 0.776L, 0.850L, 0.881L, 0.858L},
      {0.846L, 0.837L, 0.816L, 0.853L, 0.868L, 0.853L, 0.868L, 0.852L, 0.814L}},
     {{0.886L, 0.831L, 0.841L, 0.871L, 0.830L, 0.750L, 0.827L, 0.865L, 0.841L},
      {0.817L, 0.809L, 0.784L, 0.825L, 0.841L, 0.822L, 0.841L, 0.824L, 0.782L}}},
    {{{0.934L, 0.902L, 0.907L, 0.919L, 0.903L, 0.863L, 0.906L, 0.919L, 0.906L},
      {0.901L, 0.902L, 0.874L, 0.909L, 0.929L, 0.930L, 0.926L, 0.906L, 0.875L}},
     {{0.900L, 0.857L, 0.863L, 0.878L, 0.854L, 0.801L, 0.859L, 0.880L, 0.860L},
      {0.826L, 0.843L, 0.803L, 0.851L, 0.881L, 0.875L, 0.877L, 0.847L, 0.806L}},
     {{0.879L, 0.843L, 0.847L, 0.863L, 0.834L, 0.779L, 0.839L, 0.864L, 0.844L},
      {0.794L, 0.816L, 0.770L, 0.822L, 0.857L, 0.847L, 0.853L, 0.818L, 0.773L}}},
    {{{0.937L, 0.889L, 0.906L, 0.923L, 0.901L, 0.852L, 0.901L, 0.924L, 0.907L},
      {0.902L, 0.907L, 0.876L, 0.910L, 0.932L, 0.926L, 0.922L, 0.909L, 0.880L}},
     {{0.904L, 0.840L, 0.860L, 0.885L, 0.851L, 0.790L, 0.851L, 0.885L, 0.862L},
      {0.829L, 0.849L, 0.806L, 0.851L, 0.885L, 0.870L, 0.871L, 0.851L, 0.812L}},
     {{0.883L, 0.825L, 0.844L, 0.870L, 0.829L, 0.767L, 0.829L, 0.869L, 0.845L},
      {0.797L, 0.822L, 0.773L, 0.823L, 0.862L, 0.841L, 0.845L, 0.822L, 0.780L}}},
    {{{0.941L, 0.879L, 0.905L, 0.924L, 0.900L, 0.845L, 0.897L, 0.924L, 0.905L},
      {0.902L, 0.909L, 0.867L, 0.903L, 0.928L, 0.933L, 0.929L, 0.905L, 0.868L}},
     {{0.909L, 0.828L, 0.859L, 0.887L, 0.847L, 0.781L, 0.845L, 0.885L, 0.859L},
      {0.828L, 0.851L, 0.796L, 0.844L, 0.880L, 0.878L, 0.881L, 0.845L, 0.795L}},
     {{0.888L, 0.812L, 0.841L, 0.871L, 0.824L, 0.758L, 0.822L, 0.869L, 0.841L},
      {0.795L, 0.824L, 0.763L, 0.814L, 0.856L, 0.849L, 0.858L, 0.816L, 0.762L}}},
    {{{0.935L, 0.890L, 0.901L, 0.920L, 0.908L, 0.876L, 0.905L, 0.920L, 0.903L},
      {0, 0, 0, 0, 0, 0, 0, 0, 0}},
     {{0.901L, 0.842L, 0.853L, 0.882L, 0.861L, 0.820L, 0.858L, 0.881L, 0.856L},
      {0, 0, 0, 0, 0, 0, 0, 0, 0}},
     {{0.879L, 0.827L, 0.835L, 0.865L, 0.840L, 0.798L, 0.837L, 0.865L, 0.839L},
      {0, 0, 0, 0, 0, 0, 0, 0, 0}}},
};

// Any season other than snWinter, summer included, selects row 0.
int SeasonIndex(TSeasonType season) { return season == TSeasonType::snWinter ? 1 : 0; }

} // namespace

// Reuses the region check of StandardDirectionCoefficients. Direction values 1 to 8 map to row
// indexes 0 to 7. Any other value, 0 included, gives 0 instead of reading outside the eight-entry
// row.
Extended GetStandardDirectionCoefficient(int region, TSeasonType season, TDirectionType direction)
{
    const Extended* row = StandardDirectionCoefficients(region, season);
    const int d = static_cast<int>(direction);
    if (row == nullptr || d < 1 || d > 8)
        return 0;
    // A direction value of 5, for example, reads row[4], the fifth ν of that region and season.
    return row[d - 1];
}

const Extended* StandardDirectionCoefficients(int region, TSeasonType season)
{
    // Both tables hold eight regions. Outside 1 to 8 the result is nullptr, which callers must
    // check before indexing.
    if (region < 1 || region > 8)
        return nullptr;
    return kDirectionCoefficient[region - 1][SeasonIndex(season)];
}

Extended GetStandardInsolationHeatCoefficient(int region, int glassSpec, TSeasonType season,
                                              TDirectionType direction)
{
    const int d = static_cast<int>(direction);
    // Unlike the ν lookup, direction 0 is valid here because this table has nine columns. Any
    // index outside the table gives 0, the value the header says is replaced by
    // DefaultWindowFactor.
    if (region < 1 || region > 8 || glassSpec < 1 || glassSpec > 3 || d < 0 || d > 8)
        return 0;
    // For example, region 3, glass class 2 in winter reads kStandardFactor[2][1][1][d].
    return kStandardFactor[region - 1][glassSpec - 1][SeasonIndex(season)][d];
}

Extended DefaultWindowFactor(TSeasonType season)
{
    // Every season other than snSummer gets the winter value.
    return season == TSeasonType::snSummer ? 0.93L : 0.51L;
}

bool IsSouthernDirection(TDirectionType direction)
{
    // These three directions choose the winter formula in regions 1 to 7 and the summer formula in
    // region 8. In summer in regions 1 to 7, only dtS on its own picks a different formula.
    return direction == TDirectionType::dtSE || direction == TDirectionType::dtS ||
           direction == TDirectionType::dtSW;
}

TWindowEavesHeights WindowEavesHeights(Extended eavesUpperHeight, Extended windowHeight)
{
    TWindowEavesHeights heights;
    // A negative distance puts the eaves below the window head. For example, y1 = -0.3 and h = 1.2
    // give Y1 = 0 and Y2 = 0.9, scaled later by 0.9/1.2. With y1 = -1.5 the height Y2 is clamped
    // to 0, so the final f becomes 0.
    if (eavesUpperHeight < 0) {
        heights.Y1 = 0;
        heights.Y2 = windowHeight + eavesUpperHeight;
        if (heights.Y2 < 0)
            heights.Y2 = 0;
        heights.IsScaled = true;
    } else {
        // Eaves at or above the head: both heights are used unchanged and no scaling follows.
        heights.Y1 = eavesUpperHeight;
        heights.Y2 = windowHeight;
    }
    return heights;
}

std::optional<Extended> WindowEavesFactor(int region, TSeasonType season, TDirectionType direction,
                                          Extended y1, Extended h, Extended z)
{
    // The formulas see the adjusted heights a and b, but the final scaling divides by the original
    // h.
    const TWindowEavesHeights heights = WindowEavesHeights(y1, h);
    const Extended a = heights.Y1;
    const Extended b = heights.Y2;
    Extended f;
    if (season == TSeasonType::snSummer) {
        // A zero projection would divide by zero, so it yields no value rather than an infinite f.
        if (z == 0)
            return std::nullopt;
        if (region != 8) {
            // Worked example: summer, region 5, south, a = 0.3, b = 1.2, z = 0.6 gives
            // 0.01*(24+9*2.1/0.6) = 0.01*(24+31.5) = 0.555.
            if (direction == TDirectionType::dtS)
                f = 0.01L * (24 + 9 * (3 * a + b) / z);
            else
                f = 0.01L * (16 + 24 * (2 * a + b) / z);
        } else if (IsSouthernDirection(direction)) {
            f = 0.01L * (16 + 19 * (2 * a + b) / z);
        } else {
            f = 0.01L * (16 + 24 * (2 * a + b) / z);
        }
        // Any other non-finite result, from overflow or NaN in the inputs, is reported as no value
        // too.
        if (!std::isfinite(f))
            return std::nullopt;
        if (f > 0.93L)
            f = 0.93L;
    } else if (region != 8) {
        // Only regions 1 to 7 divide by z in winter. Region 8 winter accepts z = 0 because it
        // never reads z.
        if (z == 0)
            return std::nullopt;
        // Worked example: a = 0, b = 1.2, z = 0.6, southern gives 0.01*(5+20*1.2/0.6) = 0.45.
        if (IsSouthernDirection(direction))
            f = 0.01L * (5 + 20 * (3 * a + b) / z);
        else
            f = 0.01L * (10 + 15 * (2 * a + b) / z);
        if (!std::isfinite(f))
            return std::nullopt;
        if (f > 0.72L)
            f = 0.72L;
    } else {
        // Region 8 in winter ignores the heights for the formula, but the scaling below still
        // applies when the eaves are below the head.
        f = 1.0L;
    }
    if (heights.IsScaled) {
        // For example, f = 0.6 with Y2 = 0.9 and h = 1.2 becomes 0.45. With h = 0 this is 0/0, so
        // the check below turns it into no value.
        f = f * heights.Y2 / h;
        if (!std::isfinite(f))
            return std::nullopt;
    }
    return f;
}

// Follows WindowEavesFactor branch for branch, so the text shown matches the value computed; y1
// and y2 in the text stand for the adjusted heights.
std::string WindowEavesFactorFormula(int region, TSeasonType season, TDirectionType direction)
{
    if (season == TSeasonType::snSummer) {
        if (region != 8)
            return direction == TDirectionType::dtS ? "0.01*(24+9*(3*y1+y2)/Zy)"
                                                    : "0.01*(16+24*(2*y1+y2)/Zy)";
        return IsSouthernDirection(direction) ? "0.01*(16+19*(2*y1+y2)/Zy)"
                                              : "0.01*(16+24*(2*y1+y2)/Zy)";
    }
    // Region 8 winter has no formula, matching its fixed f of 1.0.
    if (region == 8)
        return "";
    return IsSouthernDirection(direction) ? "0.01*(5+20*(3*y1+y2)/Zy)"
                                          : "0.01*(10+15*(2*y1+y2)/Zy)";
}

} // namespace kalvora

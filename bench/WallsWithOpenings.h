#pragma once

// The large buildings of the benches: walls of shipped constructions turning round the compass, each
// with three windows and a door (five parts to a wall).
#include "model/Part.h"

#include <string>

namespace kalvora::bench {

inline void AddWallsWithOpenings(TBasePart& building, int walls)
{
    const TDirectionType directions[] = {TDirectionType::dtN, TDirectionType::dtE, TDirectionType::dtS,
                                         TDirectionType::dtW};
    for (int i = 0; i < walls; ++i) {
        auto& wall = dynamic_cast<TGeneralPart&>(*building.CreatePart(TPartKindType::pkWall));
        wall.Title = "外壁" + std::to_string(i);
        wall.MaterialName = "軸組 充填 高性能グラスウール16K 105mm";
        wall.AreaText = "9.1*2.9";
        wall.SetDirection(directions[i % 4]);
        for (int w = 0; w < 3; ++w) {
            auto& window = dynamic_cast<TWindowPart&>(*wall.AddPart(TPartKindType::pkWindow));
            window.Title = "窓" + std::to_string(w);
            window.MaterialName = "樹脂窓 Low-E複層ガラス(日射取得型) ガス入り";
            window.GlassKind = "Low-E二層複層ガラス(日射取得型)";
            window.Width = 1.69L;
            window.Height = 1.17L;
        }
        auto& door = dynamic_cast<TWidthHeightMaterialPart&>(*wall.AddPart(TPartKindType::pkDoor));
        door.MaterialName = "枠：金属製熱遮断構造・戸：金属製高断熱フラッシュ構造・ガラスのないもの";
        door.Width = 0.9L;
        door.Height = 2.1L;
    }
}

} // namespace kalvora::bench

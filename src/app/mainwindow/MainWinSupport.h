#pragma once

// What the main window's source files share: its title, text conversions, and the commands that add
// a part, in menu order.

#include "model/PartKind.h"

#include <QString>

#include <filesystem>
#include <string>

namespace kalvora::app {

inline const QString AppTitle = QStringLiteral("カルボラ");

inline QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

inline std::filesystem::path ToPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

struct TPartAddCommand {
    TPartKindType kind;
    const char* name;
    const char* caption;
    const char* hint;
};

// Menu captions and hints of the add commands, in menu order.
inline const TPartAddCommand PartAddCommands[] = {
    {TPartKindType::pkPartGroup, "PartGroupAddAction", "グループ追加", "グループ（階や部屋など部位をグループに分ける）"},
    {TPartKindType::pkWall, "WallAddAction", "外壁追加", "外壁"},
    {TPartKindType::pkWindow, "WindowAddAction", "窓追加", "窓"},
    {TPartKindType::pkDoor, "DoorAddAction", "ドア追加", "ドア"},
    {TPartKindType::pkCeiling, "CeilingAddAction", "天井追加", "天井"},
    {TPartKindType::pkRoof, "RoofAddAction", "屋根追加", "屋根"},
    {TPartKindType::pkFloor, "FloorAddAction", "床追加", "床"},
    {TPartKindType::pkLineHeatTransfer, "LineHeatTransferAddAction", "線熱橋追加",
     "線熱橋（RC造の構造熱橋、S造の鉄骨柱・梁熱橋）"},
    {TPartKindType::pkUnfloorOuter, "UnfloorOuterAddAction", "土間床等外周部追加（新計算法）", "土間床等外周部"},
    {TPartKindType::pkUnfloorWall, "UnfloorWallAddAction", "基礎壁追加（新計算法）", "基礎壁"},
    {TPartKindType::pkUnfloor, "UnfloorAddAction", "基礎・土間床追加（旧計算法）", "基礎・土間床(旧計算)"},
};

} // namespace kalvora::app

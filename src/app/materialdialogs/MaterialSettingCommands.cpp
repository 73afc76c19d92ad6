/*
 * Connects the settings menu's material commands and the input frames' list buttons to the
 * material list dialog, and reads or sets the design specification a part refers to. Both dialog
 * paths pick the list from the all-material set the same way: glass mode takes the window-glass
 * list, every other mode takes the part kind's list. When that list is missing, nothing is shown
 * and the call returns false or an empty choice. RunMaterialSetting opens the list for editing,
 * while PickMaterial opens it as a picker through PickFromList.
 */
#include "materialdialogs/MaterialSettingCommands.h"

#include "widgets/Prompts.h"

#include "database/AllMaterialDatabase.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

namespace kalvora::app {

using K = TPartKindType;

// The window and glass commands share pkWindow and differ only in Mode, so the list lookups below
// test the mode before the kind.
const std::array<TMaterialSettingCommand, 8> MaterialSettingCommands = {{
    {"WallMaterialAction", "外壁材料設定...", "外壁材料設定", "λ値", K::pkWall, TListMode::lmSingle},
    {"WindowMaterialAction", "窓設定(U値)...", "窓設定", "U値", K::pkWindow, TListMode::lmWindow},
    {"WindowGlassMaterialAction", "窓ガラス設定(η値)...", "窓ガラス設定", "η値", K::pkWindow, TListMode::lmGlass},
    {"DoorMaterialAction", "ドア設定...", "ドア設定", "U値", K::pkDoor, TListMode::lmSingle},
    {"CeilingMaterialAction", "天井材料設定...", "天井材料設定", "λ値", K::pkCeiling, TListMode::lmSingle},
    {"RoofMaterialAction", "屋根材料設定...", "屋根材料設定", "λ値", K::pkRoof, TListMode::lmSingle},
    {"FloorMaterialAction", "床材料設定...", "床材料設定", "λ値", K::pkFloor, TListMode::lmSingle},
    {"UnfloorMaterialAction", "基礎・土間床材料設定...", "基礎・土間床材料設定", "λ値", K::pkUnfloor, TListMode::lmSingle},
}};

bool RunMaterialSetting(QWidget* parent, TAllMaterialDatabase& set, const TMaterialSettingCommand& command)
{
    TMaterialDatabase* list = command.Mode == TListMode::lmGlass ? set.WindowGlassDB : set.GetPartMaterialDB(command.Kind);
    if (!list)
        return false;
    TMaterialListDialog dialog(*list, command.Kind, command.Mode, set.MaterialDir(), parent);
    // The dialog's objectName comes from the command's name, so "WallMaterialAction" gives
    // "WallMaterialDialog".
    dialog.setObjectName(QString::fromLatin1(command.Name).replace(QStringLiteral("Action"), QStringLiteral("Dialog")));
    dialog.setWindowTitle(QString::fromUtf8(command.DialogCaption));
    dialog.SetValueTitle(QString::fromUtf8(command.ValueTitle));
    // OK alone is not enough: an accepted dialog whose working copy was never changed also returns
    // false.
    return Prompts().Exec(dialog) == QDialog::Accepted && dialog.IsChange();
}

TListChoice PickMaterial(QWidget* parent, TAllMaterialDatabase& set, TPartKindType kind, TListMode mode,
                         const QString& current, const QString& category)
{
    TMaterialDatabase* list = mode == TListMode::lmGlass ? set.WindowGlassDB : set.GetPartMaterialDB(kind);
    if (!list)
        return {};
    TListPick pick;
    // The door list is a single-mode list but holds U values, so the caption and the value column
    // branch on the kind as well as on the mode.
    const bool isDoor = kind == TPartKindType::pkDoor;
    pick.Caption = mode == TListMode::lmGlass    ? QStringLiteral("ガラスリスト")
                   : mode == TListMode::lmWindow ? QStringLiteral("窓リスト")
                   : isDoor                      ? QStringLiteral("開口部リスト")
                                                 : QStringLiteral("材料リスト");
    pick.ValueTitle = mode == TListMode::lmGlass                  ? QStringLiteral("η値")
                      : mode == TListMode::lmWindow || isDoor     ? QStringLiteral("U値")
                                                                  : QStringLiteral("λ値");
    pick.Current = current;
    pick.Category = category;
    return PickFromList(parent, *list, kind, mode, set.MaterialDir(), pick);
}

std::string DesignOfPart(const TBasePart& part)
{
    // The foundation type is tested first, so a TUnfloorPart always reports its DesignMaterial.
    if (const auto* unfloor = dynamic_cast<const TUnfloorPart*>(&part))
        return unfloor->DesignMaterial;
    if (const auto* material = dynamic_cast<const TPart*>(&part))
        return material->MaterialName;
    return {};
}

bool AssignDesignToPart(TBasePart& part, const std::string& title)
{
    if (auto* unfloor = dynamic_cast<TUnfloorPart*>(&part)) {
        unfloor->DesignMaterial = title;
        return true;
    }
    if (auto* material = dynamic_cast<TPart*>(&part)) {
        material->MaterialName = title;
        return true;
    }
    // A part of neither type is left unchanged.
    return false;
}

} // namespace kalvora::app

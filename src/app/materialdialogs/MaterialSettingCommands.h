#pragma once

#include "materialdialogs/MaterialListDialog.h"

#include "model/PartKind.h"

#include <array>
#include <string>

class QWidget;

namespace kalvora {
class TAllMaterialDatabase;
class TBasePart;
} // namespace kalvora

namespace kalvora::app {

// One of the eight material-setting commands of the settings menu.
struct TMaterialSettingCommand {
    const char* Name;          // the QAction's objectName
    const char* MenuCaption;
    const char* DialogCaption;
    const char* ValueTitle;
    TPartKindType Kind;
    TListMode Mode;
};
extern const std::array<TMaterialSettingCommand, 8> MaterialSettingCommands;

// Shows the command's list dialog on the kind's list of `set`; true when the user pressed OK and
// the list (and its files) changed.
bool RunMaterialSetting(QWidget* parent, TAllMaterialDatabase& set, const TMaterialSettingCommand& command);

// The kind's list as a picker (not editable) for the input frames' list buttons, captioned by what
// it lists (材料リスト, 開口部リスト, 窓リスト, ガラスリスト), opened on `current` and `category`.
TListChoice PickMaterial(QWidget* parent, TAllMaterialDatabase& set, TPartKindType kind, TListMode mode,
                         const QString& current, const QString& category);

// The design specification a part refers to (a foundation's specification, else its material).
std::string DesignOfPart(const TBasePart& part);
// Makes the part refer to the design specification `title`; false for a part without one.
bool AssignDesignToPart(TBasePart& part, const std::string& title);

} // namespace kalvora::app

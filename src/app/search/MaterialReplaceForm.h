#pragma once

#include "search/MaterialReplace.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kalvora {
class TAllMaterialDatabase;
class TBuilding;
} // namespace kalvora

namespace kalvora::app {

// The choices of a material replacement, shared by the replace dialog and the folder replacement:
// the radio group "部位" (KindRadio0 … KindRadio7), the lists "検索" (SearchCombo) and "置換"
// (ReplaceCombo) filled from the kind's list, and the thickness group (ThicknessCheck,
// ThicknessEdit). A thickness can be set only for a replacement by a single material.
class TMaterialReplaceForm : public QWidget {
    Q_OBJECT
public:
    // `building`, when given, preselects the first material the tree uses for the kind.
    TMaterialReplaceForm(TAllMaterialDatabase& allMaterialDB, const TBuilding* building, QWidget* parent = nullptr);

    // The first complaint about the choices ("検索を選択してください", "置換を選択してください",
    // "厚さが正しくありません"), empty when they are complete.
    QString Check() const;
    // The replacement chosen (valid after an empty Check()).
    TMaterialReplaceSettings Settings() const;

    // The part kind of each radio item, in order.
    static TPartKindType KindOfItem(int item);

private:
    void FillLists(bool isPreselect);
    void KindChanged();
    void ReplacementChanged();
    void UpdateThicknessEdit();

    TAllMaterialDatabase& FAllMaterialDB;
    const TBuilding* FBuilding;
    QButtonGroup* FKinds = nullptr;
    QComboBox* FSearchCombo = nullptr;
    QComboBox* FReplaceCombo = nullptr;
    QCheckBox* FThicknessCheck = nullptr;
    QLineEdit* FThicknessEdit = nullptr;
    QLabel* FThicknessLabel = nullptr;
    QLabel* FMillimetreLabel = nullptr;
};

} // namespace kalvora::app

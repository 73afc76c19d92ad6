#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace kalvora {
class TMaterial;
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

// What an entry dialog edits.
enum class TEntryKind {
    ekConduction,   // λ, or U when switched (walls, ceilings, roofs, floors, foundations)
    ekHeatTransfer, // U (doors)
    ekWindow,       // U of a window
    ekGlass,        // the three η of a glass and its pane count
};

// Adds or edits one entry of a material list: name, value and category, plus the glass values.
// The name must be unique in the list it is given; the checks are the core's.
class TMaterialEntryDialog : public QDialog {
    Q_OBJECT
public:
    TMaterialEntryDialog(TEntryKind kind, TMaterialDatabase& list, const std::vector<std::string>& categories,
                         QWidget* parent = nullptr);

    // Shows an existing entry (its class decides λ or U); the λ/U switch is then locked.
    void SetMaterial(const TMaterial& material);
    void SetCategory(const std::string& category);
    // A new material of the entry's class built from the inputs (after OK).
    std::unique_ptr<TMaterial> NewMaterial() const;
    // Writes the inputs into `material` (after OK).
    void WriteTo(TMaterial& material) const;
    // The value is a U value (conduction dialogs switched to U).
    bool IsHeatTransferMaterial() const;

    void accept() override;

private:
    bool CheckInput();
    void UpdateValueCaption();

    TEntryKind FKind;
    TMaterialDatabase& FList;
    std::string FOldName;
    bool FIsEdit = false;
    QLineEdit* FNameEdit = nullptr;
    QLabel* FValueLabel = nullptr;
    QLabel* FUnitLabel = nullptr;
    QLineEdit* FValueEdit = nullptr;
    QCheckBox* FUSwitch = nullptr;
    QComboBox* FCategoryCombo = nullptr;
    QLineEdit* FEtaEdits[3] = {};
    QComboBox* FGlassSpecCombo = nullptr;
    QComboBox* FFrameKindCombo = nullptr; // windows: the frame that corrects the glass η
};

} // namespace kalvora::app

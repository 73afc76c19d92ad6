#pragma once

#include "frames/PartFrame.h"

#include "model/PartKind.h"

class QGroupBox;

namespace kalvora {
class TMaterial;
class TMaterialDatabase;
class TPart;
} // namespace kalvora

namespace kalvora::app {

class TEavesPicture;

// One insulation layer of a foundation: the layer's check (or a choice elsewhere), its material,
// thickness and, for slab layers, its width.
struct TInsulationInputs {
    QGroupBox* Group = nullptr;
    TFormGrid* Grid = nullptr;
    QCheckBox* Check = nullptr;
    QComboBox* Material = nullptr;
    QLineEdit* Thickness = nullptr;
    QLineEdit* Width = nullptr;

    // An unused layer: no material, zeros, the inputs disabled (the check stays usable).
    void Clear();
    // A layer in use: every input enabled.
    void Open();
    // Open when `isUsed`, cleared otherwise.
    void Follow(bool isUsed) { isUsed ? Open() : Clear(); }
    void Show(bool isUsed, const std::string& material, Extended thickness);
};


// The frame of an envelope part: the design selector (filled from the kind's material list), the
// shading inputs of windows and the solar-absorption inputs. Every frame below derives from it.
class TMaterialPartFrame : public TPartFrame {
    Q_OBJECT
public:
    TMaterialPartFrame(TPartKindType kind, const QString& designCaption, QWidget* parent = nullptr);

    TPartKindType Kind() const { return FKind; }
    TMaterialDatabase* MaterialDB() const { return FMaterialDB; }
    // Sets the list (not owned) and refills the selectors from it.
    void SetMaterialDB(TMaterialDatabase* list);
    // The main window's spare part of this kind (not owned): it receives a copy of each committed
    // part (see TFrameHost::LendDesign).
    void SetBackupPart(TPart* part) { FBackupPart = part; }
    TPart* BackupPart() const { return FBackupPart; }
    // The material category last chosen in a list dialog for this kind.
    QString BackupCategory;

    QComboBox* MaterialCombo() const { return FMaterialCombo; }
    // Refills the selectors from the list.
    virtual void SetMaterialCombo();

    void RefreshControls() override;
    bool GetInputData() override;
    void SetInputData() override;

protected:
    TPart* EnvelopePart() const;
    // The material of the list the design selector names; null when it names none.
    TMaterial* SelectedMaterial() const;
    QCheckBox* EavesCheck() const { return FEavesCheck; }
    // The group with the shading inputs is offered by the window frame only.
    void OfferEaves();
    // A group with one insulation layer of a foundation; objectNames begin with `prefix`
    // (KisoOut → KisoOutCheck, KisoOutMaterialCombo, KisoOutThicknessEdit, KisoOutWidthEdit).
    TInsulationInputs AddInsulation(const char* prefix, const QString& title, const QString& checkCaption,
                                    const QString& widthCaption = {});
    // The design selector into the part: its MaterialName; foundations keep theirs elsewhere.
    virtual void WriteDesign(TPart& part);
    // A layer the user put in use (or whose material the user cleared) without a material is
    // refused with `message`.
    bool CheckMaterial(const QAbstractButton* use, const QComboBox* combo, const char* message, bool& ok);
    // Whether the solar-absorption group belongs to this kind at all.
    virtual bool HasSolarAbsorption() const;

    QComboBox* FMaterialCombo = nullptr;

private:
    TPartKindType FKind;
    TMaterialDatabase* FMaterialDB = nullptr;
    TPart* FBackupPart = nullptr;

    TFormGrid* FEavesGrid = nullptr;
    QGroupBox* FEavesGroup = nullptr;
    TEavesPicture* FEavesPicture = nullptr;
    QCheckBox* FEavesCheck = nullptr;
    QLineEdit* FEavesLengthEdit = nullptr;
    QLineEdit* FEavesUpperHeightEdit = nullptr;
    QCheckBox* FSeasonEavesCheck = nullptr;
    QLineEdit* FEavesUpperHeightWinterEdit = nullptr;
    bool FIsSeasonShown = false;

    TFormGrid* FSolarGrid = nullptr;
    QGroupBox* FSolarGroup = nullptr;
    QCheckBox* FSolarCheck = nullptr;
    QLineEdit* FSolarEdit = nullptr;
};

} // namespace kalvora::app

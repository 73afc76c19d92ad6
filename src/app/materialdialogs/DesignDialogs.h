/*
 * Declares three guided specification dialogs built on TSpecificationDialog: a
 * filled-plus-external insulation construction, a window specification and a foundation
 * specification. Each one overrides the same four hooks: TakeNewMaterial and WriteToEdited for
 * producing or updating a material, and CheckInput and PreviewText for validation and the preview.
 * The construction and foundation dialogs also expose Input(), which gathers their widgets into an
 * input struct. Only the widgets are held as members, apart from the carried construction and the
 * glass database reference.
 */
#pragma once

#include "materialdialogs/SpecificationDialog.h"

#include "database/MaterialEditing.h"

class QCheckBox;
class QGroupBox;
class QRadioButton;

namespace kalvora {
class TMultipleMaterial;
class TUnfloorDesignMaterial;
class TWindowGlassDatabase;
class TWindowMaterial;
} // namespace kalvora

namespace kalvora::app {

class TFoundationPicture;

// The guided construction: filled insulation with its framing, external insulation. Boards and
// finishes of an edited specification are carried through unchanged.
class TMultipleMaterialDialog : public TSpecificationDialog {
    Q_OBJECT
public:
    TMultipleMaterialDialog(TMaterialDatabase& list, TPartKindType kind, std::filesystem::path materialDir,
                            TMultipleMaterial* edited = nullptr, QWidget* parent = nullptr);
    // Declared out of line because FCarried is a unique_ptr to a type that is only
    // forward-declared here, so its deleter needs the complete type where the destructor is
    // defined.
    ~TMultipleMaterialDialog() override;

    std::unique_ptr<TMaterial> TakeNewMaterial() override;
    void WriteToEdited() override;
    TMultipleMaterialInput Input() const;

protected:
    bool CheckInput() override;
    QString PreviewText() override;

private:
    void UpdateGroups();

    // Owned by the dialog and released together with it.
    std::unique_ptr<TMultipleMaterial> FCarried;
    QGroupBox* FInnerGroup = nullptr;
    QComboBox* FInnerCombo = nullptr;
    QLineEdit* FInnerThickness = nullptr;
    QComboBox* FMethodCombo = nullptr;
    QLineEdit* FRatioEdit = nullptr;
    QGroupBox* FOuterGroup = nullptr;
    QComboBox* FOuterCombo = nullptr;
    QLineEdit* FOuterThickness = nullptr;
    QCheckBox* FReductionCheck = nullptr;
};

// A window specification: an insulation entry of the window list (its U) and a glass (its η),
// optionally with a fixed size.
class TWindowSpecificationDialog : public TSpecificationDialog {
    Q_OBJECT
public:
    TWindowSpecificationDialog(TMaterialDatabase& windows, TWindowGlassDatabase& glasses,
                               std::filesystem::path materialDir, TWindowMaterial* edited = nullptr,
                               QWidget* parent = nullptr);

    std::unique_ptr<TMaterial> TakeNewMaterial() override;
    void WriteToEdited() override;

protected:
    bool CheckInput() override;
    QString PreviewText() override;
    // Overrides the base duplicate-name text with a window-specific message.
    std::string DuplicateNameMessage() const override { return "同じ窓が存在します"; }

private:
    void WriteTo(TWindowMaterial& window) const;

    // Held by reference, so the glass database must outlive the dialog.
    TWindowGlassDatabase& FGlasses;
    QComboBox* FInsulationCombo = nullptr;
    QComboBox* FGlassCombo = nullptr;
    QComboBox* FFrameKindCombo = nullptr;
    QCheckBox* FSizeCheck = nullptr;
    QLineEdit* FWidthEdit = nullptr;
    QLineEdit* FHeightEdit = nullptr;
};

// A foundation specification of the old method: strip or slab foundation, its heights and the
// four insulation groups.
class TUnfloorDesignMaterialDialog : public TSpecificationDialog {
    Q_OBJECT
public:
    TUnfloorDesignMaterialDialog(TMaterialDatabase& list, std::filesystem::path materialDir,
                                 TUnfloorDesignMaterial* edited = nullptr, QWidget* parent = nullptr);

    std::unique_ptr<TMaterial> TakeNewMaterial() override;
    void WriteToEdited() override;
    TUnfloorDesignInput Input() const;

protected:
    bool CheckInput() override;
    QString PreviewText() override;

private:
    // One insulation group's widgets; FGroups keeps a fixed four of these, one per group.
    struct TGroupWidgets {
        QGroupBox* Group = nullptr;
        QComboBox* Material = nullptr;
        QLineEdit* Thickness = nullptr;
        QLineEdit* Width = nullptr;
    };
    void UpdateEnabling();

    QRadioButton* FNunoRadio = nullptr;
    QRadioButton* FBetaRadio = nullptr;
    TFoundationPicture* FPicture = nullptr;
    QLineEdit* FLeveeCrownEdit = nullptr;
    QLineEdit* FTeibanHeightEdit = nullptr;
    QLineEdit* FKisoDepthEdit = nullptr;
    TGroupWidgets FGroups[4];
};

} // namespace kalvora::app

#pragma once

#include "frames/MaterialPartFrame.h"

#include <QDialog>

class QPushButton;

namespace kalvora {
class TGeneralPart;
class TPlaneMaterial;
} // namespace kalvora

namespace kalvora::app {

// Walls, ceilings, roofs and floors: area formula, design, thickness, direction (walls), the
// space beyond, the ventilation layer and the steel heat bridge.
class TGeneralPartFrame : public TMaterialPartFrame {
    Q_OBJECT
public:
    explicit TGeneralPartFrame(TPartKindType kind, QWidget* parent = nullptr);

    void SetMaterialCombo() override;
    void RefreshControls() override;
    bool GetInputData() override;
    void SetInputData() override;
    void ChangeMaterial() override;

protected:
    TGeneralPart* GeneralPart() const;
    // The spaces offered for this kind and the building's form.
    virtual std::vector<TBorderType> BorderChoices() const;
    // The design specification the selector names; null for a single material or nothing.
    TPlaneMaterial* SelectedPlaneMaterial() const;
    void ShowBorderChoices();
    // Why a stored boundary is not among the choices.
    QString BorderNotOfferedNote(TBorderType border) const;
    // The foundation wall hides what does not belong to it.
    void HideForFoundationWall();

    QLineEdit* FAreaEdit = nullptr;
    QPushButton* FRoofAreaButton = nullptr;
    QLineEdit* FThicknessEdit = nullptr;
    QComboBox* FDirectionCombo = nullptr;
    QComboBox* FBorderCombo = nullptr;
    QCheckBox* FVentiLayerCheck = nullptr;
    QGroupBox* FWoodGroup = nullptr;
    TFormGrid* FWoodGrid = nullptr;
    QCheckBox* FWoodCheck = nullptr;
    QLineEdit* FWoodRatioEdit = nullptr;
    QComboBox* FWoodMaterialCombo = nullptr;
    QGroupBox* FMetalGroup = nullptr;
    TFormGrid* FMetalGrid = nullptr;
    QCheckBox* FMetalCheck = nullptr;
    QLineEdit* FMetalCorrectionEdit = nullptr;

private:
    void OpenRoofAreaCalculator();
    // The simple wood heat bridge counts only for a part of one conduction material.
    bool IsWoodHeatBridgeUsed() const;
    bool FIsFoundationWall = false;
};

// Roofs: an opaque part with the roof-area calculator.
class TRoofFrame : public TGeneralPartFrame {
    Q_OBJECT
public:
    explicit TRoofFrame(QWidget* parent = nullptr);
};

// The roof-area calculator: the horizontal projection and the pitch give the sloped area as a
// formula.
class TRoofAreaCalcDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRoofAreaCalcDialog(QWidget* parent = nullptr);
    // The area formula, once the dialog was accepted.
    QString Formula() const { return FFormula; }
    QLineEdit* ProjectionEdit() const { return FProjectionEdit; }
    QComboBox* PitchCombo() const { return FPitchCombo; }
    void accept() override;

private:
    QLineEdit* FProjectionEdit;
    QComboBox* FPitchCombo;
    QString FFormula;
};

} // namespace kalvora::app

#pragma once

#include "frames/GeneralPartFrame.h"

class QRadioButton;

namespace kalvora {
class TUnfloorDesignMaterial;
class TUnfloorOuterPart;
class TUnfloorPart;
class TUnfloorWallPart;
} // namespace kalvora

namespace kalvora::app {

class TFoundationPicture;

// Frames with insulation layers share how the layers are made and filled.
class TUnfloorFrameBase : public TMaterialPartFrame {
    Q_OBJECT
public:
    using TMaterialPartFrame::TMaterialPartFrame;

protected:
    // The foundation specification the design selector names; null otherwise.
    const TUnfloorDesignMaterial* SelectedDesign() const;
    bool HasSolarAbsorption() const override { return false; }
    QComboBox* AddKindCombo();
};

// Foundation and earth floor, old method.
class TUnfloorFrame : public TUnfloorFrameBase {
    Q_OBJECT
public:
    explicit TUnfloorFrame(QWidget* parent = nullptr);

    void SetMaterialCombo() override;
    void RefreshControls() override;
    bool GetInputData() override;
    void SetInputData() override;
    void ChangeMaterial() override;

protected:
    void WriteDesign(TPart& part) override;

private:
    TUnfloorPart* UnfloorPart() const;
    bool IsStrip() const;
    // A strip foundation's slab height follows the insulation depth: H2 = −W1.
    void FollowStripHeight();
    void Lock(bool isLocked);

    QPushButton* FClearButton = nullptr;
    QLineEdit* FAreaEdit = nullptr;
    QLineEdit* FOpenAirLengthEdit = nullptr;
    QLineEdit* FYukauraLengthEdit = nullptr;
    QComboBox* FKindCombo = nullptr;
    QLineEdit* FLeveeCrownEdit = nullptr;
    QLineEdit* FTeibanHeightEdit = nullptr;
    QLineEdit* FKisoDepthEdit = nullptr;
    TFoundationPicture* FPicture = nullptr;
    TInsulationInputs FKisoOut, FKisoIn, FTeibanOut, FTeibanIn;
    bool FIsLocked = false;
};

// Earth-floor perimeter, new method; its foundation walls carry the foundation insulation.
class TUnfloorOuterFrame : public TUnfloorFrameBase {
    Q_OBJECT
public:
    explicit TUnfloorOuterFrame(QWidget* parent = nullptr);

    void SetMaterialCombo() override;
    void RefreshControls() override;
    bool GetInputData() override;
    void SetInputData() override;
    void ChangeMaterial() override;

protected:
    void WriteDesign(TPart& part) override;

private:
    TUnfloorOuterPart* OuterPart() const;

    QLineEdit* FAreaEdit = nullptr;
    QCheckBox* FInputPsiCheck = nullptr;
    QLineEdit* FPsiEdit = nullptr;
    QComboBox* FKindCombo = nullptr;
    QLineEdit* FTeibanHeightEdit = nullptr;
    QLineEdit* FKisoDepthEdit = nullptr;
    QRadioButton* FTopRadio = nullptr;
    QRadioButton* FBottomRadio = nullptr;
    QRadioButton* FNoneRadio = nullptr;
    TInsulationInputs FTop, FBottom;
    bool FIsLocked = false;
};

// A foundation wall below an earth-floor perimeter.
class TUnfloorWallFrame : public TGeneralPartFrame {
    Q_OBJECT
public:
    explicit TUnfloorWallFrame(QWidget* parent = nullptr);

    void SetMaterialCombo() override;
    void RefreshControls() override;
    bool GetInputData() override;
    void SetInputData() override;

private:
    TUnfloorWallPart* WallPart() const;

    QLineEdit* FLeveeCrownEdit = nullptr;
    QLineEdit* FLengthEdit = nullptr;
    TInsulationInputs FKisoOut, FKisoIn;
};

} // namespace kalvora::app

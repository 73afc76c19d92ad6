#pragma once

#include "frames/MaterialPartFrame.h"

class QPushButton;

namespace kalvora {
class TWidthHeightMaterialPart;
class TWindowGlassDatabase;
class TWindowMaterial;
class TWindowPart;
} // namespace kalvora

namespace kalvora::app {

// Doors (and the base of the window frame): the opening's design, width, height and the
// windbreak room; the area the model derives from them is shown beside.
class TWidthHeightFrame : public TMaterialPartFrame {
    Q_OBJECT
public:
    explicit TWidthHeightFrame(QWidget* parent = nullptr);

    bool GetInputData() override;
    void SetInputData() override;

    // Windows only: the glass category last chosen in the glass list.
    QString BackupGlassCategory;

protected:
    TWidthHeightFrame(TPartKindType kind, const QString& designCaption, const QString& widthCaption,
                      const QString& heightCaption, QWidget* parent);
    TWidthHeightMaterialPart* OpeningPart() const;
    void ShowArea();

    QComboBox* FGlassCombo = nullptr; // windows only
    QLineEdit* FWidthEdit = nullptr;
    QLineEdit* FHeightEdit = nullptr;
    QLabel* FAreaLabel = nullptr;
    TFormGrid* FAccessoryGrid = nullptr;
    QCheckBox* FWindbreakRoomCheck = nullptr;
};

// Windows: in addition the glass, the shutters, the shading device, the eaves and the shading
// coefficients typed from the external web calculator.
class TWindowFrame : public TWidthHeightFrame {
    Q_OBJECT
public:
    static const char* const ShadeCoefficientUrl;

    explicit TWindowFrame(QWidget* parent = nullptr);

    TWindowGlassDatabase* WindowGlassDB() const { return FWindowGlassDB; }
    // Sets the glass list (not owned) and refills the glass selector.
    void SetWindowGlassDB(TWindowGlassDatabase* list);
    void SetWindowGlassCombo();

    void SetMaterialCombo() override;
    void RefreshControls() override;
    bool GetInputData() override;
    void SetInputData() override;
    void ChangeMaterial() override;

private:
    TWindowPart* WindowPart() const;
    // The window specification the design selector names; null for a plain window or nothing.
    const TWindowMaterial* SelectedSpecification() const;
    // Windbreak room, shutter and storm shutter exclude one another.
    void KeepOnlyAccessory(QCheckBox* checked);

    TWindowGlassDatabase* FWindowGlassDB = nullptr;
    QCheckBox* FShutterCheck = nullptr;
    QCheckBox* FAmadoCheck = nullptr;
    QComboBox* FShelterCombo = nullptr;
    QCheckBox* FWinterBlindOpenCheck = nullptr;
    TFormGrid* FShadeGrid = nullptr;
    QCheckBox* FInputShadeCheck = nullptr;
    QLineEdit* FSummerShadeEdit = nullptr;
    QLineEdit* FWinterShadeEdit = nullptr;
    QPushButton* FShadeWebButton = nullptr;
    QList<QWidget*> FShadeNotes;
};

// Line thermal bridges: ψ, the length formula and the share of a party floor or wall.
class TLineHeatTransferPartFrame : public TMaterialPartFrame {
    Q_OBJECT
public:
    explicit TLineHeatTransferPartFrame(QWidget* parent = nullptr);

    bool GetInputData() override;
    void SetInputData() override;

private:
    QLineEdit* FPsiEdit = nullptr;
    QLineEdit* FLengthEdit = nullptr;
    QLineEdit* FApportionEdit = nullptr;
};

} // namespace kalvora::app

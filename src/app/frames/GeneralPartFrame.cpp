/*
 * Provides the input frame for walls, ceilings, floors and roofs, together with the dialog that
 * turns a roof's horizontal projection and pitch into an area formula. The constructor lays out
 * the main rows (area, thickness, direction, adjacent space, vent layer) and two heat-bridge
 * groups, timber and steel, and watches every input. RefreshControls decides which rows are shown
 * or enabled from the owner building's form, structure and options and from the chosen material. A
 * selected plane design supplies the thickness and locks its edit. SetInputData loads the part and
 * then lets the base frame choose the material; GetInputData writes back and passes `ok` through
 * every read so that any refused input makes the commit fail. HideForFoundationWall turns the
 * frame into its foundation-wall form.
 */
#include "frames/GeneralPartFrame.h"

#include "widgets/Prompts.h"

#include "base/Errors.h"
#include "database/MaterialChoices.h"
#include "database/MaterialDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/PartInputRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

namespace {

// Shared by the area edit and the roof dialog's projection edit.
const QString AreaHint = QStringLiteral("面積は数値だけでなく数式（1+2×3など）も入力できます");

// Only these kinds get a direction row and have their direction written back.
bool HasDirection(TPartKindType kind)
{
    return kind == TPartKindType::pkWall || kind == TPartKindType::pkUnfloorWall;
}

} // namespace

TGeneralPartFrame::TGeneralPartFrame(TPartKindType kind, QWidget* parent)
    : TMaterialPartFrame(kind, QStringLiteral("設計仕様・材料"), parent)
{
    TFormGrid& grid = MainGrid();
    // Walls and roofs ask for the gross area, openings included; the other kinds get the plain
    // label.
    const bool isGross = kind == TPartKindType::pkWall || kind == TPartKindType::pkRoof;
    FAreaEdit = grid.AddLine("AreaEdit", isGross ? QStringLiteral("面積\n（開口部を含めた面積）") : QStringLiteral("面積"),
                             QStringLiteral("㎡"), AreaHint);
    // Only a roof gets the button that opens TRoofAreaCalcDialog.
    if (kind == TPartKindType::pkRoof) {
        FRoofAreaButton = new QPushButton(QStringLiteral("勾配から計算..."), this);
        FRoofAreaButton->setObjectName(QStringLiteral("RoofAreaButton"));
        FRoofAreaButton->setToolTip(QStringLiteral("屋根の勾配を考慮した面積を計算"));
        grid.AddBeside(FRoofAreaButton);
        connect(FRoofAreaButton, &QPushButton::clicked, this, &TGeneralPartFrame::OpenRoofAreaCalculator);
    }
    WatchFormula(grid, FAreaEdit, true);
    FThicknessEdit = grid.AddLine("ThicknessEdit", QStringLiteral("厚さ"), QStringLiteral("mm"));
    FDirectionCombo = grid.AddCombo("DirectionCombo", QStringLiteral("方位"));
    // Starts at 1, so combo index i stands for direction i + 1; SetInputData and GetInputData map
    // back and forth by this offset, and dtHorizontal has no entry.
    for (int i = 1; i < kDirectionCount; ++i)
        FDirectionCombo->addItem(QString::fromStdString(GetDirectionName(static_cast<TDirectionType>(i))));
    // A direction pick is committed at once and reported as a title change, since the shown title
    // can carry the wall's direction.
    connect(FDirectionCombo, &QComboBox::activated, this, [this] {
        Changed();
        emit CommitRequested();
        emit TitleChanged();
    });
    FBorderCombo = grid.AddCombo("BorderCombo", QStringLiteral("隣接空間"));
    FVentiLayerCheck = grid.AddCheck("VentiLayerCheck", QStringLiteral("外気側通気層あり"));

    // A part of one material (not a construction with a timber section of its own) may take its
    // framing into account by a share of timber.
    FWoodGrid = &AddGroup(QStringLiteral("木材熱橋"), &FWoodGroup);
    FWoodCheck = FWoodGrid->AddCheck("WoodHeatBridgeCheck", QStringLiteral("木材熱橋を簡易的に考慮する"));
    FWoodRatioEdit = FWoodGrid->AddLine("WoodHeatBridgeCoefficientEdit", QStringLiteral("熱橋面積率"), QStringLiteral("％"));
    FWoodMaterialCombo = FWoodGrid->AddCombo("WoodHeatBridgeMaterialCombo", QStringLiteral("木材"));

    FMetalGrid = &AddGroup(QStringLiteral("鉄骨造の熱橋"), &FMetalGroup);
    FMetalCheck = FMetalGrid->AddCheck("MetalHeatBridgeCheck", QStringLiteral("鉄骨造の熱橋を考慮する"));
    FMetalCorrectionEdit = FMetalGrid->AddLine("MetalHeatBridgeCorrectionEdit", QStringLiteral("補正熱貫流率"),
                                               QStringLiteral("W/(㎡K)"));

    // Every input is registered with the base frame's change tracking.
    for (QLineEdit* edit : {FAreaEdit, FThicknessEdit, FWoodRatioEdit, FMetalCorrectionEdit})
        Watch(edit);
    for (QComboBox* combo : {FDirectionCombo, FBorderCombo, FWoodMaterialCombo})
        Watch(combo);
    for (QCheckBox* check : {FVentiLayerCheck, FWoodCheck, FMetalCheck})
        Watch(check);
}

TGeneralPart* TGeneralPartFrame::GeneralPart() const
{
    return dynamic_cast<TGeneralPart*>(Part());
}

// The flag also keeps the thickness editable, skips reading the timber inputs and changes the note
// for a border that is not offered.
void TGeneralPartFrame::HideForFoundationWall()
{
    FIsFoundationWall = true;
    MainGrid().SetRowVisible(FAreaEdit, false);
    MainGrid().SetRowVisible(FVentiLayerCheck, false);
    FWoodGroup->hide();
    FMetalGroup->hide();
}

// Without a list both combos keep what they hold.
void TGeneralPartFrame::SetMaterialCombo()
{
    if (!MaterialDB())
        return;
    FillCombo(FMaterialCombo, PlaneDesignChoices(*MaterialDB()));
    FillCombo(FWoodMaterialCombo, TimberChoices(*MaterialDB()));
}

// True only for a TConductionMaterial; no selection gives false.
bool TGeneralPartFrame::IsWoodHeatBridgeUsed() const
{
    const TMaterial* material = SelectedMaterial();
    return material && dynamic_cast<const TConductionMaterial*>(material);
}

TPlaneMaterial* TGeneralPartFrame::SelectedPlaneMaterial() const
{
    return dynamic_cast<TPlaneMaterial*>(SelectedMaterial());
}

std::vector<TBorderType> TGeneralPartFrame::BorderChoices() const
{
    // A part without an owner building gets the choices of a single-form building.
    const TBuilding* building = OwnerBuilding();
    return GetBorderChoices(Kind(), building ? building->Form : THouseFormType::hfSingle);
}

void TGeneralPartFrame::ShowBorderChoices()
{
    std::vector<std::string> names;
    for (TBorderType border : BorderChoices())
        names.push_back(GetBorderName(border));
    FillCombo(FBorderCombo, names);
    if (const TGeneralPart* part = GeneralPart())
        ShowChoice(FBorderCombo, GetBorderName(part->Border), BorderNotOfferedNote(part->Border));
}

// Finds the form whose choices hold `border` for this kind; a foundation wall never matches, so it
// always gets the part note.
QString TGeneralPartFrame::BorderNotOfferedNote(TBorderType border) const
{
    // Offered to this kind in a building of the other form: the form is what keeps it out.
    for (THouseFormType form : {THouseFormType::hfSingle, THouseFormType::hfCooperation}) {
        const std::vector<TBorderType> choices = GetBorderChoices(Kind(), form);
        if (!FIsFoundationWall && std::find(choices.begin(), choices.end(), border) != choices.end())
            return QStringLiteral("この建物形式では選択できません");
    }
    return QStringLiteral("この部位では選択できません");
}

void TGeneralPartFrame::RefreshControls()
{
    TMaterialPartFrame::RefreshControls();
    TFormGrid& grid = MainGrid();
    // Thickness can be typed only when no plane design is selected, because a design carries its
    // own thickness; a foundation wall keeps it editable.
    grid.SetRowEnabled(FThicknessEdit, FIsFoundationWall || !SelectedPlaneMaterial());
    grid.SetRowVisible(FDirectionCombo, HasDirection(Kind()));
    const TBuilding* building = OwnerBuilding();
    if (!FIsFoundationWall) {
        // The vent-layer row appears only when the building-wide option for the part's kind is on;
        // kinds other than wall and roof never show it.
        const bool venti = building && ((Kind() == TPartKindType::pkWall && building->IsWallVentiLayer) ||
                                        (Kind() == TPartKindType::pkRoof && building->IsRoofVentiLayer));
        grid.SetRowVisible(FVentiLayerCheck, venti);
        FMetalGroup->setVisible(building && building->HouseMaterial == THouseMaterialType::hmSteel);
        // A bridge switched on where it does not count stays in view, for the user to take out.
        FWoodGroup->setVisible(IsWoodHeatBridgeUsed() || FWoodCheck->isChecked());
        FWoodGrid->SetRowEnabled(FWoodRatioEdit, FWoodCheck->isChecked());
        FWoodGrid->SetRowEnabled(FWoodMaterialCombo, FWoodCheck->isChecked());
    }
    // Applies to a foundation wall too, even though its groups are hidden.
    FMetalGrid->SetRowEnabled(FMetalCorrectionEdit, FMetalCheck->isChecked());
}

void TGeneralPartFrame::SetInputData()
{
    if (const TGeneralPart* part = GeneralPart()) {
        ShowText(FAreaEdit, part->AreaText);
        ShowNumber(FThicknessEdit, part->Thickness);
        const TDirectionType direction = part->OwnDirection();
        // dtHorizontal maps to -1, no selection; other directions to their value minus one.
        SelectIndex(FDirectionCombo, direction == TDirectionType::dtHorizontal ? -1 : static_cast<int>(direction) - 1);
        ShowBorderChoices();
        FVentiLayerCheck->setChecked(part->IsVentiLayer);
        FWoodCheck->setChecked(part->IsWoodHeatBridge);
        ShowNumber(FWoodRatioEdit, part->WoodHeatBridgeCoefficient);
        ShowChoice(FWoodMaterialCombo, part->WoodHeatBridgeMaterial);
        FMetalCheck->setChecked(part->IsMetalHeatBridge);
        ShowNumber(FMetalCorrectionEdit, part->MetalHeatBridgeCorrectionHeatTransferCoefficient);
    }
    // The base frame selects the stored material; the design's thickness then replaces the stored
    // one.
    TMaterialPartFrame::SetInputData();
    if (const TPlaneMaterial* design = SelectedPlaneMaterial(); design && !FIsFoundationWall)
        ShowNumber(FThicknessEdit, design->Thickness());
}

void TGeneralPartFrame::ChangeMaterial()
{
    // A newly chosen design puts its thickness in the edit at once, not only at the next load.
    if (const TPlaneMaterial* design = SelectedPlaneMaterial(); design && !FIsFoundationWall)
        ShowNumber(FThicknessEdit, design->Thickness());
    // A U-valued entry has no layer that timber could bridge.
    if (SelectedMaterial() && !IsWoodHeatBridgeUsed() && !SelectedPlaneMaterial())
        FWoodCheck->setChecked(false);
    RefreshControls();
}

bool TGeneralPartFrame::GetInputData()
{
    // Starts from the base frame's answer; each read below can turn `ok` false without stopping
    // the others.
    bool ok = TMaterialPartFrame::GetInputData();
    TGeneralPart* part = GeneralPart();
    if (!part)
        return ok;
    ReadFormula(FAreaEdit, part->AreaText, QStringLiteral("面積"), true, ok);
    ReadNumber(FThicknessEdit, part->Thickness, "厚さが正しくありません", ok);
    // Only walls face a direction of their own; the others keep whatever they hold.
    if (HasDirection(Kind()) && IsEdited(FDirectionCombo)) {
        const int index = FDirectionCombo->currentIndex();
        part->SetDirection(index < 0 ? TDirectionType::dtHorizontal : static_cast<TDirectionType>(index + 1));
    }
    // The border is written only when the user edited it and something is selected, so a stored
    // border that is not offered survives.
    if (IsEdited(FBorderCombo) && ComboIndex(FBorderCombo) >= 0)
        part->Border = GetBorderIndex(ComboText(FBorderCombo));
    ReadCheck(FVentiLayerCheck, part->IsVentiLayer);
    // A foundation wall keeps its stored timber values.
    if (!FIsFoundationWall) {
        ReadCheck(FWoodCheck, part->IsWoodHeatBridge);
        ReadNumber(FWoodRatioEdit, part->WoodHeatBridgeCoefficient, "熱橋面積率が正しくありません", ok);
        ReadChoice(FWoodMaterialCombo, part->WoodHeatBridgeMaterial);
    }
    // The heat-bridge values of the other structures are kept as stored while their inputs are
    // not offered.
    ReadCheck(FMetalCheck, part->IsMetalHeatBridge);
    ReadNumber(FMetalCorrectionEdit, part->MetalHeatBridgeCorrectionHeatTransferCoefficient,
               "補正熱貫流率が正しくありません", ok);
    return ok;
}

void TGeneralPartFrame::OpenRoofAreaCalculator()
{
    TRoofAreaCalcDialog dialog(this);
    // Only an accepted dialog replaces the area text, with the formula it built.
    if (Prompts().Exec(dialog) == QDialog::Accepted)
        FAreaEdit->setText(dialog.Formula());
}

TRoofFrame::TRoofFrame(QWidget* parent) : TGeneralPartFrame(TPartKindType::pkRoof, parent) {}

TRoofAreaCalcDialog::TRoofAreaCalcDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RoofAreaCalcDialog"));
    setWindowTitle(QStringLiteral("屋根実面積計算式"));
    auto* layout = new QVBoxLayout(this);
    auto* gridLayout = new QGridLayout;
    layout->addLayout(gridLayout);
    FProjectionEdit = new QLineEdit(this);
    FProjectionEdit->setObjectName(QStringLiteral("ProjectionEdit"));
    FProjectionEdit->setToolTip(AreaHint);
    FPitchCombo = new QComboBox(this);
    FPitchCombo->setObjectName(QStringLiteral("PitchCombo"));
    // The pitch combo is editable, so values other than 1 to 10 can be typed; it opens with
    // nothing chosen.
    FPitchCombo->setEditable(true);
    for (int pitch = 1; pitch <= 10; ++pitch)
        FPitchCombo->addItem(QString::number(pitch));
    FPitchCombo->setCurrentIndex(-1);
    auto caption = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    gridLayout->addWidget(caption(QStringLiteral("屋根の水平投射面積")), 0, 0);
    gridLayout->addWidget(FProjectionEdit, 0, 1);
    gridLayout->addWidget(new QLabel(QStringLiteral("㎡"), this), 0, 2);
    gridLayout->addWidget(caption(QStringLiteral("屋根勾配")), 1, 0);
    gridLayout->addWidget(FPitchCombo, 1, 1);
    gridLayout->addWidget(new QLabel(QStringLiteral("寸勾配 （寸 / 10）"), this), 1, 2);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TRoofAreaCalcDialog::accept()
{
    // MakeRoofAreaFormula builds the formula from the projection and pitch texts; an EKalvoraError
    // is shown and the dialog stays open for correction.
    try {
        FFormula = QString::fromStdString(
            MakeRoofAreaFormula(FProjectionEdit->text().toStdString(), FPitchCombo->currentText().toStdString()));
    } catch (const EKalvoraError& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return;
    }
    // Reached only when a formula was built, so Formula() is set whenever the dialog is accepted.
    QDialog::accept();
}

} // namespace kalvora::app

/*
 * Editing frames for three foundation part kinds: the old-method foundation and earth floor, the
 * new-method earth-floor perimeter, and the foundation wall below it. Each constructor adds its
 * rows to the main grid and watches the edits, and SetMaterialCombo fills the design and
 * insulation combos from the material database. SetInputData copies part fields into the controls
 * before calling the base class. The two slab frames then re-apply the design choice through
 * ChangeMaterial. When a design is selected, ChangeMaterial copies its values into the inputs and
 * sets FIsLocked, which RefreshControls keeps honouring, so those inputs stay disabled.
 * GetInputData writes the controls back into the part, collecting one ok flag.
 */
#include "frames/UnfloorFrames.h"

#include "drawing/FoundationPicture.h"

#include "base/NumberText.h"
#include "database/MaterialChoices.h"
#include "database/MaterialDatabase.h"
#include "materials/UnfloorDesignMaterial.h"
#include "model/UnfloorPart.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kalvora::app {

namespace {

// Shown as the hint beside the area edit of both slab frames.
const QString AreaHint = QStringLiteral("面積は数値だけでなく数式（1+2×3など）も入力できます");
// Lengths take "*" only: unlike an area, a length formula is evaluated as typed, so "×" is no operator there.
const QString LengthHint = QStringLiteral("周長は数値だけでなく数式（1+2*3など）も入力できます");

// Every layer gets the same list; all three SetMaterialCombo methods use this for their insulation
// layers.
void FillLayers(std::initializer_list<TInsulationInputs*> layers, const std::vector<std::string>& names)
{
    for (TInsulationInputs* layer : layers)
        TPartFrame::FillCombo(layer->Material, names);
}

} // namespace

// Both slab frames' ChangeMaterial start here, and a null result leaves their inputs unlocked.
const TUnfloorDesignMaterial* TUnfloorFrameBase::SelectedDesign() const
{
    return dynamic_cast<const TUnfloorDesignMaterial*>(SelectedMaterial());
}

// Items are added in UnfloorTypeNames order, so a combo index is taken directly as a TUnfloorType
// value when parts and designs are shown and read back. The two lists must keep the same order.
QComboBox* TUnfloorFrameBase::AddKindCombo()
{
    QComboBox* combo = MainGrid().AddCombo("UnfloorKindCombo", QStringLiteral("基礎種類"));
    for (std::string_view name : UnfloorTypeNames)
        combo->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    Watch(combo);
    return combo;
}

// ---- old method ----------------------------------------------------------------------------------

TUnfloorFrame::TUnfloorFrame(QWidget* parent)
    : TUnfloorFrameBase(TPartKindType::pkUnfloor, QStringLiteral("設計仕様"), parent)
{
    TFormGrid& grid = MainGrid();
    FMaterialCombo->setToolTip(QStringLiteral("設計仕様を使用しない場合は以下の断熱材などを設定してください"));
    FClearButton = new QPushButton(QStringLiteral("クリア"), this);
    FClearButton->setObjectName(QStringLiteral("DesignClearButton"));
    FClearButton->setToolTip(QStringLiteral("設計仕様を使用しない場合はこのボタンをクリックしてください"));
    grid.AddBeside(FClearButton);
    // Emptying the selection first lets ChangeMaterial find no design, so it unlocks the inputs
    // and refreshes them before the change is reported.
    connect(FClearButton, &QPushButton::clicked, this, [this] {
        SelectIndex(FMaterialCombo, -1);
        ChangeMaterial();
        Changed();
        emit MaterialChanged();
    });
    FAreaEdit = grid.AddLine("AreaEdit", QStringLiteral("外皮面積"), QStringLiteral("㎡"), AreaHint);
    FOpenAirLengthEdit = grid.AddLine("OpenAirLengthEdit", QStringLiteral("外気に接する周長"), QStringLiteral("m"), LengthHint);
    FYukauraLengthEdit = grid.AddLine("YukauraLengthEdit", QStringLiteral("床裏に接する周長"), QStringLiteral("m"), LengthHint);
    // The flag is true only for the area, matching the flag ReadFormula gets for each edit in
    // GetInputData.
    WatchFormula(grid, FAreaEdit, true);
    WatchFormula(grid, FOpenAirLengthEdit, false);
    WatchFormula(grid, FYukauraLengthEdit, false);
    FKindCombo = AddKindCombo();
    FLeveeCrownEdit = grid.AddLine("LeveeCrownEdit", QStringLiteral("基礎天端高さ[H1]"), QStringLiteral("m"));
    FTeibanHeightEdit = grid.AddLine("TeibanHeightEdit", QStringLiteral("底盤高さ[H2]"), QStringLiteral("m"));
    FKisoDepthEdit = grid.AddLine("KisoDepthEdit", QStringLiteral("基礎断熱深さ[W1]"), QStringLiteral("m"));
    FPicture = new TFoundationPicture(this);
    grid.AddRow(FPicture, QString());
    FKisoOut = AddInsulation("KisoOut", QStringLiteral("基礎（室外）"), QStringLiteral("基礎断熱あり"));
    FKisoIn = AddInsulation("KisoIn", QStringLiteral("基礎（室内）"), QStringLiteral("基礎断熱あり"));
    FTeibanOut = AddInsulation("TeibanOut", QStringLiteral("底盤（室外）"), QStringLiteral("底盤断熱あり"),
                               QStringLiteral("底盤断熱幅[W3]"));
    FTeibanIn = AddInsulation("TeibanIn", QStringLiteral("底盤（室内）"), QStringLiteral("底盤断熱あり"),
                              QStringLiteral("底盤断熱幅[W2]"));
    // FollowStripHeight reads only the depth edit, so each of these connections just reruns the
    // same derivation, and only for a strip foundation.
    for (QLineEdit* edit : {FAreaEdit, FOpenAirLengthEdit, FYukauraLengthEdit, FLeveeCrownEdit, FTeibanHeightEdit,
                            FKisoDepthEdit}) {
        Watch(edit);
        connect(edit, &QLineEdit::textChanged, this, &TUnfloorFrame::FollowStripHeight);
    }
    // A layer may have no width edit, so each edit is null-checked before connecting.
    for (const TInsulationInputs* layer : {&FKisoOut, &FKisoIn, &FTeibanOut, &FTeibanIn}) {
        for (QLineEdit* edit : {layer->Thickness, layer->Width}) {
            if (edit)
                connect(edit, &QLineEdit::textChanged, this, &TUnfloorFrame::FollowStripHeight);
        }
    }
    // H2 is derived before the refresh, so switching to a strip foundation fills the height that
    // is then shown disabled.
    connect(FKindCombo, &QComboBox::currentIndexChanged, this, [this] {
        FollowStripHeight();
        RefreshControls();
    });
}

TUnfloorPart* TUnfloorFrame::UnfloorPart() const
{
    return dynamic_cast<TUnfloorPart*>(Part());
}

// Any other index, including -1 with nothing selected, counts as a slab.
bool TUnfloorFrame::IsStrip() const
{
    return FKindCombo->currentIndex() == static_cast<int>(TUnfloorType::utNunoKiso);
}

// For example, W1 "0.3" gives H2 as FloatToText of −0.3. Text that does not parse as a number
// empties H2 instead of leaving a stale value.
void TUnfloorFrame::FollowStripHeight()
{
    if (!IsStrip())
        return;
    Extended depth = 0;
    FTeibanHeightEdit->setText(TryTextToFloat(Text(FKisoDepthEdit), depth) ? QString::fromStdString(FloatToText(-depth))
                                                                          : QString());
}

void TUnfloorFrame::SetMaterialCombo()
{
    if (!MaterialDB())
        return;
    FillCombo(FMaterialCombo, UnfloorDesignChoices(*MaterialDB()));
    FillLayers({&FKisoOut, &FKisoIn, &FTeibanOut, &FTeibanIn}, UnfloorInsulationChoices(*MaterialDB()));
}

void TUnfloorFrame::RefreshControls()
{
    TUnfloorFrameBase::RefreshControls();
    // A strip foundation's H2 is derived, so its row is editable only for a slab, and the picture
    // switches to match.
    const bool isSlab = !IsStrip();
    FPicture->SetSlab(isSlab);
    MainGrid().SetRowEnabled(FTeibanHeightEdit, isSlab);
    // A strip foundation has no slab insulation of its own; a slab layer it holds all the same
    // (from a construction, or from before the kind changed) counts in the calculation, so it
    // stays in view, where the user can see it and take it out.
    const bool isSlabLayerShown =
        isSlab || FTeibanOut.Check->isChecked() || FTeibanIn.Check->isChecked();
    FTeibanOut.Group->setVisible(isSlabLayerShown);
    FTeibanIn.Group->setVisible(isSlabLayerShown);
    // Each layer's material, thickness and width follow its own check box.
    for (TInsulationInputs* layer : {&FKisoOut, &FKisoIn, &FTeibanOut, &FTeibanIn})
        layer->Follow(layer->Check->isChecked());
    // W1 matters only while a foundation layer is on.
    MainGrid().SetRowEnabled(FKisoDepthEdit, FKisoOut.Check->isChecked() || FKisoIn.Check->isChecked());
    // The row enabling above would reopen rows that a selected design fixed, so the lock is
    // applied again last.
    if (FIsLocked)
        Lock(true);
}

// Unlocking does not touch the depth and height rows; RefreshControls decides those from the kind
// and the layer checks.
void TUnfloorFrame::Lock(bool isLocked)
{
    FIsLocked = isLocked;
    TFormGrid& grid = MainGrid();
    grid.SetRowEnabled(FKindCombo, !isLocked);
    for (TInsulationInputs* layer : {&FKisoOut, &FKisoIn, &FTeibanOut, &FTeibanIn})
        layer->Group->setEnabled(!isLocked);
    grid.SetRowEnabled(FLeveeCrownEdit, !isLocked);
    if (isLocked) {
        grid.SetRowEnabled(FKisoDepthEdit, false);
        grid.SetRowEnabled(FTeibanHeightEdit, false);
    }
}

// Values go in before the base call. The kind is set early, and its change handler runs
// FollowStripHeight with the old W1, so H2 is derived again once W1 is shown.
void TUnfloorFrame::SetInputData()
{
    if (const TUnfloorPart* part = UnfloorPart()) {
        ShowText(FAreaEdit, part->AreaText);
        ShowText(FOpenAirLengthEdit, part->OpenAirLengthStr);
        ShowText(FYukauraLengthEdit, part->YukauraLengthStr);
        FKindCombo->setCurrentIndex(static_cast<int>(part->UnfloorKind));
        ShowNumber(FLeveeCrownEdit, part->LeveeCrown);
        FKisoOut.Show(part->IsKisoOutMaterial, part->KisoOutMaterial, part->KisoOutThickness);
        FKisoIn.Show(part->IsKisoInMaterial, part->KisoInMaterial, part->KisoInThickness);
        // These must be the same part fields that GetInputData writes for the outside slab layer.
        FTeibanOut.Show(part->IsTeibanOutMaterial, part->MaterialName, part->Thickness);
        FTeibanIn.Show(part->IsTeibanInMaterial, part->TeibanInMaterial, part->TeibanInThickness);
        ShowNumber(FKisoDepthEdit, part->KisoDepth);
        ShowNumber(FTeibanIn.Width, part->TeibanInWidth);
        ShowNumber(FTeibanOut.Width, part->TeibanOutWidth);
        if (IsStrip())
            FollowStripHeight();
        else
            ShowNumber(FTeibanHeightEdit, part->TeibanHeight);
    }
    TUnfloorFrameBase::SetInputData();
    // The design choice is applied after the base class has run. ChangeMaterial then either
    // overwrites the inputs with the design's values and locks them, or unlocks them.
    if (const TUnfloorPart* part = UnfloorPart()) {
        ShowChoice(FMaterialCombo, part->DesignMaterial);
        ChangeMaterial();
    }
}

// Without a design the current values are kept and only the lock is lifted.
void TUnfloorFrame::ChangeMaterial()
{
    const TUnfloorDesignMaterial* design = SelectedDesign();
    if (!design) {
        Lock(false);
        RefreshControls();
        return;
    }
    // Unlocking first keeps the refresh fired by the kind change from relocking halfway through.
    // The final RefreshControls computes row states unlocked, and Lock(true) then disables the
    // design's inputs.
    Lock(false);
    // This fires the kind handler with the old W1, which is why H2 is derived again below after W1
    // is shown.
    FKindCombo->setCurrentIndex(static_cast<int>(design->UnfloorKind));
    FKisoOut.Show(design->IsKisoOutMaterial, design->KisoOutMaterial, design->KisoOutThickness);
    FKisoIn.Show(design->IsKisoInMaterial, design->KisoInMaterial, design->KisoInThickness);
    FTeibanOut.Show(design->IsTeibanOutMaterial, design->TeibanOutMaterial, design->TeibanOutThickness);
    ShowNumber(FTeibanOut.Width, design->TeibanOutWidth);
    FTeibanIn.Show(design->IsTeibanInMaterial, design->TeibanInMaterial, design->TeibanInThickness);
    ShowNumber(FTeibanIn.Width, design->TeibanInWidth);
    ShowNumber(FLeveeCrownEdit, design->LeveeCrown);
    ShowNumber(FKisoDepthEdit, design->KisoDepth);
    if (IsStrip())
        FollowStripHeight();
    else
        ShowNumber(FTeibanHeightEdit, design->TeibanHeight);
    RefreshControls();
    Lock(true);
}

// Only the design choice is stored; a part of any other type is left untouched.
void TUnfloorFrame::WriteDesign(TPart& part)
{
    if (auto* unfloor = dynamic_cast<TUnfloorPart*>(&part))
        ReadChoice(FMaterialCombo, unfloor->DesignMaterial);
}

// ok starts from the base result and is handed to each read that can reject its text. Every read
// runs even after one has failed.
bool TUnfloorFrame::GetInputData()
{
    bool ok = TUnfloorFrameBase::GetInputData();
    TUnfloorPart* part = UnfloorPart();
    if (!part)
        return ok;
    ReadFormula(FAreaEdit, part->AreaText, QStringLiteral("外皮面積"), true, ok);
    ReadFormula(FOpenAirLengthEdit, part->OpenAirLengthStr, QStringLiteral("外気に接する周長"), false, ok);
    ReadFormula(FYukauraLengthEdit, part->YukauraLengthStr, QStringLiteral("床裏に接する周長"), false, ok);
    ReadIndex(FKindCombo, part->UnfloorKind);
    ReadNumber(FLeveeCrownEdit, part->LeveeCrown, "天端高さが正しくありません", ok);
    // For a strip foundation this stores the derived −W1.
    ReadNumber(FTeibanHeightEdit, part->TeibanHeight, "底盤高さが正しくありません", ok);
    ReadCheck(FKisoOut.Check, part->IsKisoOutMaterial);
    ReadChoice(FKisoOut.Material, part->KisoOutMaterial);
    ReadNumber(FKisoOut.Thickness, part->KisoOutThickness, "基礎断熱（室外）の厚さが正しくありません", ok);
    ReadCheck(FKisoIn.Check, part->IsKisoInMaterial);
    ReadChoice(FKisoIn.Material, part->KisoInMaterial);
    ReadNumber(FKisoIn.Thickness, part->KisoInThickness, "基礎断熱（室内）の厚さが正しくありません", ok);
    // The outside slab layer keeps its material and thickness in the part's own fields.
    ReadCheck(FTeibanOut.Check, part->IsTeibanOutMaterial);
    ReadChoice(FTeibanOut.Material, part->MaterialName);
    ReadNumber(FTeibanOut.Thickness, part->Thickness, "底盤断熱（室外）の厚さが正しくありません", ok);
    ReadCheck(FTeibanIn.Check, part->IsTeibanInMaterial);
    ReadChoice(FTeibanIn.Material, part->TeibanInMaterial);
    ReadNumber(FTeibanIn.Thickness, part->TeibanInThickness, "底盤断熱（室内）の厚さが正しくありません", ok);
    ReadNumber(FKisoDepthEdit, part->KisoDepth, "基礎断熱深さが正しくありません", ok);
    ReadNumber(FTeibanIn.Width, part->TeibanInWidth, "底盤断熱幅(室内)が正しくありません", ok);
    ReadNumber(FTeibanOut.Width, part->TeibanOutWidth, "底盤断熱幅(室外)が正しくありません", ok);
    return ok;
}

// ---- earth-floor perimeter -------------------------------------------------------------------------

TUnfloorOuterFrame::TUnfloorOuterFrame(QWidget* parent)
    : TUnfloorFrameBase(TPartKindType::pkUnfloorOuter, QStringLiteral("設計仕様"), parent)
{
    TFormGrid& grid = MainGrid();
    // The design row is hidden, but a stored design is still shown and applied in SetInputData and
    // written by WriteDesign.
    grid.SetRowVisible(FMaterialCombo, false);
    FAreaEdit = grid.AddLine("AreaEdit", QStringLiteral("外皮面積"), QStringLiteral("㎡"), AreaHint);
    WatchFormula(grid, FAreaEdit, true);
    FInputPsiCheck = grid.AddCheck("InputLineHeatTransferCheck", QStringLiteral("線熱貫流率を直接入力する"));
    FPsiEdit = grid.AddLine("InputLineHeatTransferEdit", QStringLiteral("線熱貫流率"), QStringLiteral("W/(mK)"));
    FKindCombo = AddKindCombo();
    FTeibanHeightEdit = grid.AddLine("TeibanHeightEdit", QStringLiteral("土間床上端と地盤面の差"), QStringLiteral("m"));
    grid.AddNote(QStringLiteral("（土間床上端が地盤面より低い場合はマイナス値）"));
    FKisoDepthEdit = grid.AddLine("KisoDepthEdit", QStringLiteral("根入れ深さ"), QStringLiteral("m"));
    grid.AddNote(QStringLiteral("（基礎断熱などは基礎壁で設定します）"));

    QGroupBox* choiceBox = nullptr;
    // AddGroup hands back the group's box, which parents the radios.
    TFormGrid& choice = AddGroup(QStringLiteral("底盤断熱"), &choiceBox);
    FTopRadio = new QRadioButton(QStringLiteral("底盤断熱（上端）あり"), choiceBox);
    FTopRadio->setObjectName(QStringLiteral("TeibanTopRadio"));
    FBottomRadio = new QRadioButton(QStringLiteral("底盤断熱（下端）あり"), choiceBox);
    FBottomRadio->setObjectName(QStringLiteral("TeibanBottomRadio"));
    FNoneRadio = new QRadioButton(QStringLiteral("底盤断熱なし"), choiceBox);
    FNoneRadio->setObjectName(QStringLiteral("TeibanNoneRadio"));
    // The button group makes the three radios exclusive.
    auto* radios = new QButtonGroup(this);
    for (QRadioButton* radio : {FTopRadio, FBottomRadio, FNoneRadio}) {
        radios->addButton(radio);
        choice.AddRow(radio, QString());
        // toggled fires for both the radio losing its check and the one gaining it, so one click
        // runs this pair twice.
        connect(radio, &QRadioButton::toggled, this, [this] {
            Changed();
            RefreshControls();
        });
    }
    // These layers get no check caption; the radios choose which one applies.
    FTop = AddInsulation("TeibanTop", QStringLiteral("底盤（上端）"), QString(), QStringLiteral("底盤断熱長さ"));
    FBottom = AddInsulation("TeibanBottom", QStringLiteral("底盤（下端）"), QString(), QStringLiteral("底盤断熱長さ"));
    // This comes after the layers exist, because checking the radio fires RefreshControls, which
    // uses both layer groups.
    FNoneRadio->setChecked(true);

    for (QLineEdit* edit : {FAreaEdit, FPsiEdit, FTeibanHeightEdit, FKisoDepthEdit})
        Watch(edit);
    Watch(FInputPsiCheck);
    // Unlike the old-method frame, there is no derived height here, so a kind change only
    // refreshes.
    connect(FKindCombo, &QComboBox::currentIndexChanged, this, [this] { RefreshControls(); });
}

TUnfloorOuterPart* TUnfloorOuterFrame::OuterPart() const
{
    return dynamic_cast<TUnfloorOuterPart*>(Part());
}

void TUnfloorOuterFrame::SetMaterialCombo()
{
    if (!MaterialDB())
        return;
    FillCombo(FMaterialCombo, UnfloorDesignChoices(*MaterialDB()));
    FillLayers({&FTop, &FBottom}, UnfloorInsulationChoices(*MaterialDB()));
}

void TUnfloorOuterFrame::RefreshControls()
{
    TUnfloorFrameBase::RefreshControls();
    TFormGrid& grid = MainGrid();
    // Direct ψ disables the kind, depth and height rows; otherwise a selected design's lock
    // decides.
    const bool isDirect = FInputPsiCheck->isChecked();
    grid.SetRowEnabled(FPsiEdit, isDirect);
    grid.SetRowEnabled(FKindCombo, !isDirect && !FIsLocked);
    grid.SetRowEnabled(FKisoDepthEdit, !isDirect && !FIsLocked);
    grid.SetRowEnabled(FTeibanHeightEdit, !isDirect && !FIsLocked);
    if (isDirect) {
        // ψ typed directly: the slab inputs keep their values but take no part.
        FTop.Group->setEnabled(false);
        FBottom.Group->setEnabled(false);
        return;
    }
    FTop.Group->setEnabled(!FIsLocked);
    FBottom.Group->setEnabled(true);
    // Each layer's inputs follow its radio, so with "none" both stay inactive.
    FTop.Follow(FTopRadio->isChecked());
    FBottom.Follow(FBottomRadio->isChecked());
}

void TUnfloorOuterFrame::SetInputData()
{
    if (const TUnfloorOuterPart* part = OuterPart()) {
        ShowText(FAreaEdit, part->AreaText);
        FInputPsiCheck->setChecked(part->IsInputLineHeatTransfer);
        ShowNumber(FPsiEdit, part->InputLineHeatTransfer);
        FKindCombo->setCurrentIndex(static_cast<int>(part->UnfloorKind));
        ShowNumber(FTeibanHeightEdit, part->TeibanHeight);
        (part->IsTeibanInMaterial ? FTopRadio : part->IsTeibanOutMaterial ? FBottomRadio : FNoneRadio)->setChecked(true);
        FTop.Show(part->IsTeibanInMaterial, part->TeibanInMaterial, part->TeibanInThickness);
        ShowNumber(FTop.Width, part->TeibanInWidth);
        FBottom.Show(part->IsTeibanOutMaterial, part->TeibanOutMaterial, part->TeibanOutThickness);
        ShowNumber(FBottom.Width, part->TeibanOutWidth);
        ShowNumber(FKisoDepthEdit, part->KisoDepth);
    }
    TUnfloorFrameBase::SetInputData();
    if (const TUnfloorOuterPart* part = OuterPart()) {
        ShowChoice(FMaterialCombo, part->DesignMaterial);
        ChangeMaterial();
    }
}

// FIsLocked is set directly rather than through a Lock method. It stays false while the design's
// values go in, so the kind handler's refresh leaves rows open, and the final RefreshControls
// applies the lock.
void TUnfloorOuterFrame::ChangeMaterial()
{
    const TUnfloorDesignMaterial* design = SelectedDesign();
    FIsLocked = false;
    if (design) {
        FKindCombo->setCurrentIndex(static_cast<int>(design->UnfloorKind));
        (design->IsTeibanInMaterial ? FTopRadio : design->IsTeibanOutMaterial ? FBottomRadio : FNoneRadio)->setChecked(true);
        FTop.Show(design->IsTeibanInMaterial, design->TeibanInMaterial, design->TeibanInThickness);
        ShowNumber(FTop.Width, design->TeibanInWidth);
        FBottom.Show(design->IsTeibanOutMaterial, design->TeibanOutMaterial, design->TeibanOutThickness);
        ShowNumber(FBottom.Width, design->TeibanOutWidth);
        ShowNumber(FKisoDepthEdit, design->KisoDepth);
        ShowNumber(FTeibanHeightEdit, design->TeibanHeight);
        FIsLocked = true;
    }
    RefreshControls();
}

void TUnfloorOuterFrame::WriteDesign(TPart& part)
{
    if (auto* outer = dynamic_cast<TUnfloorOuterPart*>(&part))
        ReadChoice(FMaterialCombo, outer->DesignMaterial);
}

// The radios are written back as the two flags, so at most one of the top and bottom flags ends up
// true.
bool TUnfloorOuterFrame::GetInputData()
{
    bool ok = TUnfloorFrameBase::GetInputData();
    TUnfloorOuterPart* part = OuterPart();
    if (!part)
        return ok;
    ReadFormula(FAreaEdit, part->AreaText, QStringLiteral("外皮面積"), true, ok);
    ReadCheck(FInputPsiCheck, part->IsInputLineHeatTransfer);
    ReadNumber(FPsiEdit, part->InputLineHeatTransfer, "線熱貫流率が正しくありません", ok);
    ReadIndex(FKindCombo, part->UnfloorKind);
    ReadNumber(FTeibanHeightEdit, part->TeibanHeight, "土間床上端と地盤面の差が正しくありません", ok);
    // CheckMaterial ties the material check to this layer's radio.
    ReadCheck(FTopRadio, part->IsTeibanInMaterial);
    ReadChoice(FTop.Material, part->TeibanInMaterial);
    CheckMaterial(FTopRadio, FTop.Material, "底盤断熱（上端）の断熱材を選択してください", ok);
    ReadNumber(FTop.Thickness, part->TeibanInThickness, "底盤断熱（上端）の厚さが正しくありません", ok);
    ReadCheck(FBottomRadio, part->IsTeibanOutMaterial);
    ReadChoice(FBottom.Material, part->TeibanOutMaterial);
    CheckMaterial(FBottomRadio, FBottom.Material, "底盤断熱（下端）の断熱材を選択してください", ok);
    ReadNumber(FBottom.Thickness, part->TeibanOutThickness, "底盤断熱（下端）の厚さが正しくありません", ok);
    ReadNumber(FKisoDepthEdit, part->KisoDepth, "根入れ深さが正しくありません", ok);
    ReadNumber(FTop.Width, part->TeibanInWidth, "底盤断熱幅(上端)が正しくありません", ok);
    ReadNumber(FBottom.Width, part->TeibanOutWidth, "底盤断熱幅(下端)が正しくありません", ok);
    return ok;
}

// ---- foundation wall -------------------------------------------------------------------------------

TUnfloorWallFrame::TUnfloorWallFrame(QWidget* parent) : TGeneralPartFrame(TPartKindType::pkUnfloorWall, parent)
{
    // The body material row only shows which foundation this wall belongs to, so it is relabelled
    // and kept disabled.
    HideForFoundationWall();
    TFormGrid& grid = MainGrid();
    grid.Caption(FMaterialCombo)->setText(QStringLiteral("基礎"));
    grid.SetRowEnabled(FMaterialCombo, false);
    FLeveeCrownEdit = grid.AddLine("LeveeCrownEdit", QStringLiteral("基礎壁高さ"), QStringLiteral("m"));
    FLengthEdit = grid.AddLine("LengthEdit", QStringLiteral("基礎長さ"), QStringLiteral("m"));
    FKisoOut = AddInsulation("KisoOut", QStringLiteral("基礎（室外）"), QStringLiteral("基礎断熱あり"));
    FKisoIn = AddInsulation("KisoIn", QStringLiteral("基礎（室内）"), QStringLiteral("基礎断熱あり"));
    Watch(FLeveeCrownEdit);
    Watch(FLengthEdit);
}

TUnfloorWallPart* TUnfloorWallFrame::WallPart() const
{
    return dynamic_cast<TUnfloorWallPart*>(Part());
}

// The body combo lists wall bodies rather than design specifications.
void TUnfloorWallFrame::SetMaterialCombo()
{
    if (!MaterialDB())
        return;
    FillCombo(FMaterialCombo, UnfloorWallBodyChoices(*MaterialDB()));
    FillLayers({&FKisoOut, &FKisoIn}, UnfloorInsulationChoices(*MaterialDB()));
}

void TUnfloorWallFrame::RefreshControls()
{
    TGeneralPartFrame::RefreshControls();
    // Disabled again after the base refresh so the body row stays read-only whatever the base
    // sets.
    MainGrid().SetRowEnabled(FMaterialCombo, false);
    FKisoOut.Follow(FKisoOut.Check->isChecked());
    FKisoIn.Follow(FKisoIn.Check->isChecked());
}

// Wall fields are shown before the base class fills the shared rows.
void TUnfloorWallFrame::SetInputData()
{
    if (const TUnfloorWallPart* part = WallPart()) {
        ShowNumber(FLeveeCrownEdit, part->LeveeCrown);
        ShowNumber(FLengthEdit, part->Length);
        FKisoOut.Show(part->IsKisoOutMaterial, part->KisoOutMaterial, part->KisoOutThickness);
        FKisoIn.Show(part->IsKisoInMaterial, part->KisoInMaterial, part->KisoInThickness);
    }
    TGeneralPartFrame::SetInputData();
}

bool TUnfloorWallFrame::GetInputData()
{
    // Each layer's material check is tied to that layer's own check box.
    bool ok = TGeneralPartFrame::GetInputData();
    TUnfloorWallPart* part = WallPart();
    if (!part)
        return ok;
    ReadNumber(FLeveeCrownEdit, part->LeveeCrown, "基礎高さが正しくありません", ok);
    ReadNumber(FLengthEdit, part->Length, "基礎長さが正しくありません", ok);
    ReadCheck(FKisoOut.Check, part->IsKisoOutMaterial);
    ReadChoice(FKisoOut.Material, part->KisoOutMaterial);
    CheckMaterial(FKisoOut.Check, FKisoOut.Material, "基礎断熱（室外）の断熱材を選択してください", ok);
    ReadNumber(FKisoOut.Thickness, part->KisoOutThickness, "基礎断熱（室外）の厚さが正しくありません", ok);
    ReadCheck(FKisoIn.Check, part->IsKisoInMaterial);
    ReadChoice(FKisoIn.Material, part->KisoInMaterial);
    CheckMaterial(FKisoIn.Check, FKisoIn.Material, "基礎断熱（室内）の断熱材を選択してください", ok);
    ReadNumber(FKisoIn.Thickness, part->KisoInThickness, "基礎断熱（室内）の厚さが正しくありません", ok);
    return ok;
}

} // namespace kalvora::app

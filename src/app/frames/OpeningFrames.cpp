/*
 * Frames for parts sized by width and height (doors and windows) and for line thermal bridges.
 * TWidthHeightFrame adds width, height, a live area readout and a windbreak-room accessory.
 * TWindowFrame extends it with glass, solar shelter, shutter and Amado accessories, shading and
 * shading-coefficient inputs, and keeps glass and size in step with a window specification chosen
 * in the design selector. Each GetInputData calls its base first and then reads its own fields
 * into the same part, so the ok flag passes through every layer. TLineHeatTransferPartFrame hides
 * the design selector and edits a coefficient, a length formula and an apportion ratio.
 */
#include "frames/OpeningFrames.h"
#include "materialdialogs/MaterialListDialog.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "database/MaterialChoices.h"
#include "database/WindowGlassDatabase.h"
#include "materials/WindowMaterial.h"
#include "database/MaterialDatabase.h"
#include "model/Part.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>

namespace kalvora::app {

const char* const TWindowFrame::ShadeCoefficientUrl = "https://kalvora.jp/shade/";

// With no arguments the frame is a door frame with generic captions.
TWidthHeightFrame::TWidthHeightFrame(QWidget* parent)
    : TWidthHeightFrame(TPartKindType::pkDoor, QStringLiteral("材料"), QStringLiteral("幅"), QStringLiteral("高さ"),
                        parent)
{
}

// Only the window kind gets the glass row, placed above the size rows.
TWidthHeightFrame::TWidthHeightFrame(TPartKindType kind, const QString& designCaption, const QString& widthCaption,
                                     const QString& heightCaption, QWidget* parent)
    : TMaterialPartFrame(kind, designCaption, parent)
{
    TFormGrid& grid = MainGrid();
    // A window's glass belongs with its design, above the size.
    if (kind == TPartKindType::pkWindow) {
        FGlassCombo = grid.AddCombo("GlassCombo", QStringLiteral("ガラス仕様"));
        AddListButton(grid, FGlassCombo, QStringLiteral("ガラスリスト"), kind, int(TListMode::lmGlass),
                      &BackupGlassCategory);
    }
    FWidthEdit = grid.AddLine("WidthEdit", widthCaption, QStringLiteral("m"));
    FHeightEdit = grid.AddLine("HeightEdit", heightCaption, QStringLiteral("m"));
    FAreaLabel = new QLabel(this);
    FAreaLabel->setObjectName(QStringLiteral("OpeningAreaLabel"));
    // The area label is derived, so it is not watched for changes.
    grid.AddRow(FAreaLabel, QStringLiteral("面積"), QStringLiteral("㎡"));
    FAccessoryGrid = &AddGroup(QStringLiteral("付属部材"));
    FWindbreakRoomCheck = FAccessoryGrid->AddCheck("WindbreakRoomCheck", QStringLiteral("風除室"));
    for (QLineEdit* edit : {FWidthEdit, FHeightEdit}) {
        Watch(edit);
        // textChanged also fires on setText, so the area updates both while the user types and
        // when SetInputData or a window specification fills the edits.
        connect(edit, &QLineEdit::textChanged, this, &TWidthHeightFrame::ShowArea);
    }
    Watch(FWindbreakRoomCheck);
}

TWidthHeightMaterialPart* TWidthHeightFrame::OpeningPart() const
{
    return dynamic_cast<TWidthHeightMaterialPart*>(Part());
}

// A temporary TWidthHeightMaterialPart supplies the model's Area() rule. The result is shown with
// two decimals. If either text fails to parse, a dash replaces the number, so a stale area never
// stays shown.
void TWidthHeightFrame::ShowArea()
{
    // The area is the model's, from the width and height as they stand in the inputs.
    TWidthHeightMaterialPart opening;
    if (TryTextToFloat(Text(FWidthEdit), opening.Width) && TryTextToFloat(Text(FHeightEdit), opening.Height))
        FAreaLabel->setText(QString::fromStdString(FormatFixed(opening.Area(), 2)));
    else
        FAreaLabel->setText(QStringLiteral("－"));
}

void TWidthHeightFrame::SetInputData()
{
    // Width, height and windbreak room are shown first; the base then shows the design, shading
    // and solar values.
    if (const TWidthHeightMaterialPart* part = OpeningPart()) {
        ShowNumber(FWidthEdit, part->Width);
        ShowNumber(FHeightEdit, part->Height);
        FWindbreakRoomCheck->setChecked(part->IsWindbreakRoom);
    }
    TMaterialPartFrame::SetInputData();
}

bool TWidthHeightFrame::GetInputData()
{
    // The base reads the design, shading and solar values and sets ok before the size is read.
    bool ok = TMaterialPartFrame::GetInputData();
    TWidthHeightMaterialPart* part = OpeningPart();
    if (!part)
        return ok;
    ReadNumber(FWidthEdit, part->Width, "幅が正しくありません", ok);
    ReadNumber(FHeightEdit, part->Height, "高さが正しくありません", ok);
    ReadCheck(FWindbreakRoomCheck, part->IsWindbreakRoom);
    return ok;
}

TWindowFrame::TWindowFrame(QWidget* parent)
    : TWidthHeightFrame(TPartKindType::pkWindow, QStringLiteral("窓仕様"), QStringLiteral("幅[x2]"),
                        QStringLiteral("高さ[y2]"), parent)
{
    TFormGrid& grid = MainGrid();
    FShelterCombo = grid.AddCombo("ShelterCombo", QStringLiteral("日射遮蔽物"));
    // Items are added in SolarShelterNames order, so a combo index equals a TSolarShelterType
    // value. setCurrentIndex, ReadIndex and the index comparisons below rely on this.
    for (std::string_view name : SolarShelterNames)
        FShelterCombo->addItem(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    FWinterBlindOpenCheck = grid.AddCheck("WinterOutBlindOpenCheck", QStringLiteral("暖房期は外付けブラインドを開ける"));
    FShutterCheck = FAccessoryGrid->AddCheck("ShutterCheck", QStringLiteral("シャッター"));
    FAmadoCheck = FAccessoryGrid->AddCheck("AmadoCheck", QStringLiteral("雨戸"));
    // Only windows show the shading group.
    OfferEaves();

    FShadeGrid = &AddGroup(QStringLiteral("日よけ効果係数"), nullptr, true);
    FInputShadeCheck = FShadeGrid->AddCheck("InputShadeCoefficientCheck", QStringLiteral("日よけ効果係数を入力する"));
    FShadeWebButton = new QPushButton(QStringLiteral("日よけ効果係数 Webアプリ"), this);
    FShadeWebButton->setObjectName(QStringLiteral("ShadeCoefficientWebButton"));
    FShadeGrid->AddRow(FShadeWebButton, QString());
    connect(FShadeWebButton, &QPushButton::clicked, this,
            [] { QDesktopServices::openUrl(QUrl(QString::fromLatin1(ShadeCoefficientUrl))); });
    FShadeNotes << FShadeGrid->AddNote(QStringLiteral("上ボタンをクリックするとホームページを開きます\n"
                                                      "データを入力して計算結果を以下に入力してください\n"
                                                      "（データは自動で入力されないのでご注意ください）"));
    FSummerShadeEdit = FShadeGrid->AddLine("SummerShadeCoefficientEdit", QStringLiteral("冷房期"));
    FWinterShadeEdit = FShadeGrid->AddLine("WinterShadeCoefficientEdit", QStringLiteral("暖房期"));

    Watch(FGlassCombo);
    Watch(FShelterCombo);
    for (QCheckBox* check : {FShutterCheck, FAmadoCheck, FWinterBlindOpenCheck, FInputShadeCheck})
        Watch(check);
    for (QLineEdit* edit : {FSummerShadeEdit, FWinterShadeEdit})
        Watch(edit);
    // The three accessories exclude each other. Ticking one clears the other two; for example,
    // ticking Amado while the shutter is on clears the shutter and the windbreak room. clicked
    // fires only on user action, so setChecked in SetInputData does not trigger this.
    for (QCheckBox* check : {FWindbreakRoomCheck, FShutterCheck, FAmadoCheck}) {
        connect(check, &QCheckBox::clicked, this, [this, check](bool checked) {
            if (checked)
                KeepOnlyAccessory(check);
        });
    }
    // Coefficients belong to the eaves: taking the eaves away takes them too.
    connect(EavesCheck(), &QCheckBox::clicked, this, [this](bool checked) {
        // clicked is user-only, so a part loaded with eaves off and coefficients on keeps its
        // coefficients until the user changes something.
        if (!checked)
            FInputShadeCheck->setChecked(false);
    });
    connect(FShelterCombo, &QComboBox::activated, this, [this](int index) {
        // Shoji clears the shutter and Amado checks, which RefreshControls also disables; the
        // windbreak room stays as it is.
        if (index == static_cast<int>(TSolarShelterType::ssShoji)) {
            FShutterCheck->setChecked(false);
            FAmadoCheck->setChecked(false);
        }
        // Opening the blind in winter belongs to the outside blind only.
        if (index != static_cast<int>(TSolarShelterType::ssOutBlind))
            FWinterBlindOpenCheck->setChecked(false);
        RefreshControls();
    });
}

TWindowPart* TWindowFrame::WindowPart() const
{
    return dynamic_cast<TWindowPart*>(Part());
}

// If the given check is one of the three, only it remains checked.
void TWindowFrame::KeepOnlyAccessory(QCheckBox* checked)
{
    for (QCheckBox* check : {FWindbreakRoomCheck, FShutterCheck, FAmadoCheck}) {
        if (check != checked)
            check->setChecked(false);
    }
}

void TWindowFrame::SetWindowGlassDB(TWindowGlassDatabase* list)
{
    FWindowGlassDB = list;
    SetWindowGlassCombo();
}

void TWindowFrame::SetWindowGlassCombo()
{
    // With no glass database the selector keeps its current items.
    if (FWindowGlassDB)
        FillCombo(FGlassCombo, AllMaterialChoices(*FWindowGlassDB));
}

void TWindowFrame::SetMaterialCombo()
{
    // Window frames list window designs, not every material.
    if (MaterialDB())
        FillCombo(FMaterialCombo, WindowDesignChoices(*MaterialDB()));
}

const TWindowMaterial* TWindowFrame::SelectedSpecification() const
{
    // Null unless the selected material is a TWindowMaterial marked IsSpecification; a plain
    // window material counts as none.
    const auto* window = dynamic_cast<const TWindowMaterial*>(SelectedMaterial());
    return window && window->IsSpecification ? window : nullptr;
}

// A specification fixes the glass, so the glass row is disabled; it fixes the size only when
// IsSize is set. For example, a specification without IsSize disables the glass but leaves width
// and height editable.
void TWindowFrame::RefreshControls()
{
    TWidthHeightFrame::RefreshControls();
    const TWindowMaterial* specification = SelectedSpecification();
    TFormGrid& grid = MainGrid();
    grid.SetRowEnabled(FGlassCombo, !specification);
    const bool isSized = specification && specification->IsSize;
    grid.SetRowEnabled(FWidthEdit, !isSized);
    grid.SetRowEnabled(FHeightEdit, !isSized);
    const bool isShoji = FShelterCombo->currentIndex() == static_cast<int>(TSolarShelterType::ssShoji);
    FShutterCheck->setEnabled(!isShoji);
    FAmadoCheck->setEnabled(!isShoji);
    const bool isBlind = FShelterCombo->currentIndex() == static_cast<int>(TSolarShelterType::ssOutBlind);
    grid.SetRowVisible(FWinterBlindOpenCheck, isBlind);
    // Coefficients stored without eaves still count in the calculation: they stay shown, so the
    // user sees them and may turn them off.
    FInputShadeCheck->setEnabled(EavesCheck()->isChecked() || FInputShadeCheck->isChecked());
    const bool isInput = FInputShadeCheck->isChecked();
    for (QWidget* input : {static_cast<QWidget*>(FSummerShadeEdit), static_cast<QWidget*>(FWinterShadeEdit),
                           static_cast<QWidget*>(FShadeWebButton)})
        FShadeGrid->SetRowVisible(input, isInput);
    // The notes added with AddNote are shown and hidden directly, alongside the rows.
    for (QWidget* note : FShadeNotes)
        note->setVisible(isInput);
}

// The design is looked up from the stored MaterialName, not from the selector, because the base
// call below is what shows the selector. The fixed size is written after that call, because
// TWidthHeightFrame::SetInputData first shows the part's own width and height, which the fixed
// size must replace.
void TWindowFrame::SetInputData()
{
    const TWindowMaterial* design = nullptr;
    if (const TWindowPart* part = WindowPart()) {
        // A window of a window specification has that design's glass, and its size where
        // the design fixes one: the calculation takes them from there, whatever the part
        // stores until then.
        design = MaterialDB() ? dynamic_cast<const TWindowMaterial*>(MaterialDB()->GetMaterial(part->MaterialName)) : nullptr;
        if (design && !design->IsSpecification)
            design = nullptr;
        // The specification's glass is shown even when the part stores different glass.
        ShowChoice(FGlassCombo, design ? design->GlassKind : part->GlassKind);
        FShutterCheck->setChecked(part->IsShutter);
        FAmadoCheck->setChecked(part->IsAmado);
        FShelterCombo->setCurrentIndex(static_cast<int>(part->Shelter));
        FWinterBlindOpenCheck->setChecked(part->IsWinterOutBlindOpen);
        ShowNumber(FSummerShadeEdit, part->SummerShadeCoefficient);
        ShowNumber(FWinterShadeEdit, part->WinterShadeCoefficient);
        FInputShadeCheck->setChecked(part->IsInputShadeCoefficient);
    }
    TWidthHeightFrame::SetInputData();
    if (design && design->IsSize) {
        ShowNumber(FWidthEdit, design->Width);
        ShowNumber(FHeightEdit, design->Height);
    }
}

// Runs on a user's design choice. A specification copies its glass into the glass selector, and
// its size into the edits when IsSize is set. A non-specification design leaves glass and size as
// they are and only updates which rows are enabled.
void TWindowFrame::ChangeMaterial()
{
    if (const TWindowMaterial* specification = SelectedSpecification()) {
        ShowChoice(FGlassCombo, specification->GlassKind);
        if (specification->IsSize) {
            ShowNumber(FWidthEdit, specification->Width);
            ShowNumber(FHeightEdit, specification->Height);
        }
    }
    RefreshControls();
}

bool TWindowFrame::GetInputData()
{
    bool ok = TWidthHeightFrame::GetInputData();
    TWindowPart* part = WindowPart();
    if (!part)
        return ok;
    // The glass selector holds the specification's glass whenever one is chosen, so that glass is
    // what the part stores.
    ReadChoice(FGlassCombo, part->GlassKind);
    ReadCheck(FShutterCheck, part->IsShutter);
    ReadCheck(FAmadoCheck, part->IsAmado);
    ReadIndex(FShelterCombo, part->Shelter);
    ReadCheck(FWinterBlindOpenCheck, part->IsWinterOutBlindOpen);
    ReadCheck(FInputShadeCheck, part->IsInputShadeCoefficient);
    // With the coefficient check off, the stored coefficients are left as they were.
    if (FInputShadeCheck->isChecked()) {
        ReadNumber(FSummerShadeEdit, part->SummerShadeCoefficient, "冷房期の日よけ効果係数が正しくありません", ok);
        ReadNumber(FWinterShadeEdit, part->WinterShadeCoefficient, "暖房期の日よけ効果係数が正しくありません", ok);
    }
    return ok;
}

TLineHeatTransferPartFrame::TLineHeatTransferPartFrame(QWidget* parent)
    : TMaterialPartFrame(TPartKindType::pkLineHeatTransfer, QStringLiteral("材料"), parent)
{
    TFormGrid& grid = MainGrid();
    // The selector is hidden, but the base GetInputData still reads it into MaterialName through
    // WriteDesign.
    grid.SetRowVisible(FMaterialCombo, false);
    FPsiEdit = grid.AddLine("PsiEdit", QStringLiteral("線熱貫流率\n（RC造の構造熱橋、S造の鉄骨柱・梁熱橋）"),
                            QStringLiteral("W/(mK)"));
    FLengthEdit = grid.AddLine("LineLengthEdit", QStringLiteral("熱橋長さ"), QStringLiteral("m"),
                               QStringLiteral("長さは数値だけでなく数式（1+2*3など）も入力できます"));
    WatchFormula(grid, FLengthEdit, false);
    FApportionEdit = grid.AddLine("ApportionRatioEdit", QStringLiteral("共同住宅の界床・界壁の按分"), QStringLiteral("%"));
    for (QLineEdit* edit : {FPsiEdit, FLengthEdit, FApportionEdit})
        Watch(edit);
}

void TLineHeatTransferPartFrame::SetInputData()
{
    if (const auto* part = dynamic_cast<const TLineHeatTransferPart*>(Part())) {
        ShowNumber(FPsiEdit, part->HeatTransferCoefficient);
        ShowText(FLengthEdit, part->LineLengthStr);
        // The apportion ratio is a whole-number percent, both shown and read as an integer.
        ShowInteger(FApportionEdit, part->ApportionRatio);
    }
    TMaterialPartFrame::SetInputData();
}

bool TLineHeatTransferPartFrame::GetInputData()
{
    bool ok = TMaterialPartFrame::GetInputData();
    auto* part = dynamic_cast<TLineHeatTransferPart*>(Part());
    if (!part)
        return ok;
    ReadNumber(FPsiEdit, part->HeatTransferCoefficient, "線熱貫流率が正しくありません", ok);
    // The length is stored as text in LineLengthStr, so a formula such as 1+2*3 is kept as typed.
    ReadFormula(FLengthEdit, part->LineLengthStr, QStringLiteral("熱橋長さ"), false, ok);
    ReadInteger(FApportionEdit, part->ApportionRatio, "共同住宅の界床・界壁の按分が正しくありません", ok);
    return ok;
}

} // namespace kalvora::app

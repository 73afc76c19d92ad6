/*
 * Builds a dialog that adds or edits one material entry of a material list. The constructor lays
 * out name, value and category for every kind, plus a U-value switch for conduction entries, a
 * frame selector for windows, and three η edits with a pane-count selector for glass. SetMaterial
 * loads an existing entry, and accept lets the dialog close only after CheckInput passes. The
 * caller then turns the inputs into a material through NewMaterial or WriteTo. The entry's class
 * decides whether the value is stored as λ or as U.
 */
#include "materialdialogs/MaterialEntryDialog.h"

#include "materialdialogs/DialogSupport.h"

#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// Gives a right-aligned edit of at most 120 pixels, used for every numeric input of the dialog.
QLineEdit* NumberEdit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(120);
    return edit;
}

} // namespace

TMaterialEntryDialog::TMaterialEntryDialog(TEntryKind kind, TMaterialDatabase& list,
                                           const std::vector<std::string>& categories, QWidget* parent)
    : QDialog(parent), FKind(kind), FList(list)
{
    setObjectName(QStringLiteral("MaterialEntryDialog"));
    setWindowTitle(QStringLiteral("材料設定"));
    auto* form = new QFormLayout;
    FNameEdit = new QLineEdit(this);
    FNameEdit->setObjectName(QStringLiteral("MaterialEdit"));
    FNameEdit->setMinimumWidth(320);
    form->addRow(QStringLiteral("材料名"), FNameEdit);

    FValueEdit = NumberEdit(this, "ValueEdit");
    FValueLabel = new QLabel(this);
    FUnitLabel = new QLabel(this);
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(FValueEdit);
    valueRow->addWidget(FUnitLabel);
    valueRow->addStretch();
    // Only conduction dialogs can switch between λ and U, so only they get the switch, and its
    // toggling relabels the value row.
    if (kind == TEntryKind::ekConduction) {
        FUSwitch = new QCheckBox(QStringLiteral("熱貫流率(U値)で登録する"), this);
        FUSwitch->setObjectName(QStringLiteral("HeatTransferSwitch"));
        valueRow->addWidget(FUSwitch);
        connect(FUSwitch, &QCheckBox::toggled, this, &TMaterialEntryDialog::UpdateValueCaption);
    }
    form->addRow(FValueLabel, valueRow);
    FValueLabel->setBuddy(FValueEdit);
    // Runs once here so the label and unit have text before the switch is ever toggled.
    UpdateValueCaption();

    FCategoryCombo = new QComboBox(this);
    FCategoryCombo->setObjectName(QStringLiteral("CategoryCombo"));
    FCategoryCombo->setEditable(true);
    FillCategoryCombo(FCategoryCombo, categories, kNoCategory);
    form->addRow(QStringLiteral("カテゴリー"), FCategoryCombo);

    // The frame selector exists only for windows, so WriteTo and SetMaterial must check
    // FFrameKindCombo for null.
    if (kind == TEntryKind::ekWindow) {
        FFrameKindCombo = FrameKindCombo(this);
        form->addRow(QStringLiteral("建具の種類(&F)"), FFrameKindCombo);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // Glass entries have no single value: the shared value row is hidden and the three η edits
    // take its place.
    if (kind == TEntryKind::ekGlass) {
        FValueLabel->hide();
        FValueEdit->hide();
        FUnitLabel->hide();
        auto* group = new QGroupBox(QStringLiteral("日射熱取得率（η値）"), this);
        auto* etaForm = new QFormLayout(group);
        const char* names[] = {"NotEdit", "ShojiEdit", "OutBlindEdit"};
        const char* captions[] = {"ガラスのみ", "障子", "外付ブラインド"};
        for (int i = 0; i < 3; ++i) {
            FEtaEdits[i] = NumberEdit(group, names[i]);
            etaForm->addRow(QString::fromUtf8(captions[i]), FEtaEdits[i]);
        }
        FGlassSpecCombo = new QComboBox(group);
        FGlassSpecCombo->setObjectName(QStringLiteral("GlassSpecCombo"));
        // The blank first item gives four indices, 0 to 3, the range SetMaterial clamps GlassSpec
        // to and WriteTo stores back.
        FGlassSpecCombo->addItems({QString(), QStringLiteral("1層"), QStringLiteral("2層"), QStringLiteral("3層以上")});
        etaForm->addRow(QStringLiteral("ガラス仕様"), FGlassSpecCombo);
        layout->addWidget(group);
    }
    layout->addWidget(MakeOkCancel(this));
}

// A conduction dialog with the switch off shows 熱伝導率(&C) in W/mK, and with it on shows 熱貫流率(&C) in
// W/㎡K. Every other kind always shows 熱貫流率 in W/㎡K.
void TMaterialEntryDialog::UpdateValueCaption()
{
    const bool isU = FKind != TEntryKind::ekConduction || (FUSwitch && FUSwitch->isChecked());
    if (FKind == TEntryKind::ekConduction) {
        FValueLabel->setText(isU ? QStringLiteral("熱貫流率(&C)") : QStringLiteral("熱伝導率(&C)"));
    } else {
        FValueLabel->setText(QStringLiteral("熱貫流率（U値）"));
    }
    FUnitLabel->setText(isU ? QStringLiteral("W/㎡K") : QStringLiteral("W/mK"));
}

// Uses the same test as UpdateValueCaption, so the caption shown always matches the class
// NewMaterial builds.
bool TMaterialEntryDialog::IsHeatTransferMaterial() const
{
    return FKind != TEntryKind::ekConduction || (FUSwitch && FUSwitch->isChecked());
}

void TMaterialEntryDialog::SetMaterial(const TMaterial& material)
{
    FIsEdit = true;
    FOldName = material.Title;
    FNameEdit->setText(Q(material.Title));
    FCategoryCombo->setCurrentText(Q(material.Category));
    // A conduction entry shows its λ and leaves the switch off. Any other class shows its U and
    // turns the switch on, which relabels the row through the toggled signal.
    if (const auto* c = dynamic_cast<const TConductionMaterial*>(&material)) {
        FValueEdit->setText(Q(FloatToText(c->ConductionCoefficient)));
    } else {
        if (FUSwitch)
            FUSwitch->setChecked(true);
        FValueEdit->setText(Q(FloatToText(material.HeatTransferCoefficient())));
    }
    // The switch is locked because WriteTo writes into the existing object, whose λ or U class
    // cannot change.
    if (FUSwitch)
        FUSwitch->setEnabled(false);
    if (const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(&material)) {
        FEtaEdits[0]->setText(Q(FloatToText(glass->NotSolarShelter)));
        FEtaEdits[1]->setText(Q(FloatToText(glass->ShojiSolarShelter)));
        FEtaEdits[2]->setText(Q(FloatToText(glass->OutBlindSolarShelter)));
        FGlassSpecCombo->setCurrentIndex(std::clamp(glass->GlassSpec, 0, 3));
    }
    if (const auto* window = dynamic_cast<const TWindowMaterial*>(&material); window && FFrameKindCombo)
        FFrameKindCombo->setCurrentIndex(static_cast<int>(window->FrameKind));
}

void TMaterialEntryDialog::SetCategory(const std::string& category)
{
    FCategoryCombo->setCurrentText(Q(category));
}

// Checks the name, then the value, then, for glass only and only if all is still well, each η in
// turn, stopping at the first bad one.
bool TMaterialEntryDialog::CheckInput()
{
    bool ok = true;
    // FOldName is empty for a new entry. For an edit it lets MaterialNameError accept the entry's
    // own current name.
    const std::string nameError = MaterialNameError(S(FNameEdit->text()), FOldName, FList);
    if (!nameError.empty())
        ok = Refuse(this, nameError, FNameEdit);
    const bool isLambda = FKind == TEntryKind::ekConduction;
    const std::string what = isLambda ? "熱伝導率" : "熱貫流率";
    // The hidden value edit of a glass dialog gets "1" so the shared value check passes; WriteTo
    // never stores this value for glass.
    if (FKind == TEntryKind::ekGlass)
        FValueEdit->setText(QStringLiteral("1"));
    Extended value = 0;
    // For example, "0" in a conduction dialog parses but fails value <= 0, giving 熱伝導率が正しくありません.
    // Other kinds say 熱貫流率 instead.
    if (FValueEdit->text().trimmed().isEmpty())
        ok = Refuse(this, what + "が入力されていません", FValueEdit);
    else if (!TryTextToFloat(S(FValueEdit->text()), value) || value <= 0)
        ok = Refuse(this, what + "が正しくありません", FValueEdit);
    if (FKind == TEntryKind::ekGlass && ok) {
        const char* captions[] = {"「ガラスのみ」", "「障子」", "「外ブラインド」"};
        for (int i = 0; i < 3; ++i) {
            Extended eta = 0;
            if (!TryTextToFloat(S(FEtaEdits[i]->text()), eta) || eta <= 0)
                return Refuse(this, std::string(captions[i]) + "が正しくありません", FEtaEdits[i]);
        }
    }
    return ok;
}

void TMaterialEntryDialog::accept()
{
    if (CheckInput())
        QDialog::accept();
}

// Conduction dialogs switched to U build a THeatTransferMaterial, otherwise a TConductionMaterial.
// The other kinds each map to a single class.
std::unique_ptr<TMaterial> TMaterialEntryDialog::NewMaterial() const
{
    std::unique_ptr<TMaterial> material;
    switch (FKind) {
    case TEntryKind::ekConduction:
        if (IsHeatTransferMaterial())
            material = std::make_unique<THeatTransferMaterial>();
        else
            material = std::make_unique<TConductionMaterial>();
        break;
    case TEntryKind::ekHeatTransfer:
        material = std::make_unique<THeatTransferMaterial>();
        break;
    case TEntryKind::ekWindow:
        material = std::make_unique<TWindowMaterial>();
        break;
    case TEntryKind::ekGlass:
        material = std::make_unique<TWindowGlassMaterial>();
        break;
    }
    WriteTo(*material);
    return material;
}

void TMaterialEntryDialog::WriteTo(TMaterial& material) const
{
    material.Title = S(FNameEdit->text());
    material.Category = S(FCategoryCombo->currentText());
    Extended value = 0;
    // The parse result is not checked here; CheckInput has already validated the text before OK
    // was allowed.
    TryTextToFloat(S(FValueEdit->text()), value);
    // Conduction materials take the value as λ. Glass is skipped because its value edit holds only
    // the placeholder from CheckInput.
    if (auto* c = dynamic_cast<TConductionMaterial*>(&material))
        c->ConductionCoefficient = value;
    else if (FKind != TEntryKind::ekGlass)
        material.SetHeatTransferCoefficient(value);
    if (auto* glass = dynamic_cast<TWindowGlassMaterial*>(&material)) {
        TryTextToFloat(S(FEtaEdits[0]->text()), glass->NotSolarShelter);
        TryTextToFloat(S(FEtaEdits[1]->text()), glass->ShojiSolarShelter);
        TryTextToFloat(S(FEtaEdits[2]->text()), glass->OutBlindSolarShelter);
        glass->GlassSpec = FGlassSpecCombo->currentIndex();
    }
    if (auto* window = dynamic_cast<TWindowMaterial*>(&material); window && FFrameKindCombo)
        window->FrameKind = static_cast<TWindowFrameKindType>(FFrameKindCombo->currentIndex());
}

} // namespace kalvora::app

/*
 * Builds three editors of design specifications on TSpecificationDialog: a layered construction
 * with filled and outer insulation, a window combining an insulation entry with a glass entry, and
 * a foundation with up to four insulation groups. Each dialog fills its widgets from the edited
 * material or from defaults and registers its inputs with WatchForPreview. Input reads the widgets
 * back into an input record of texts, which shared functions check and build from. CheckInput maps
 * a failing field name to the widget that gets the focus. TakeNewMaterial builds a new material,
 * and WriteToEdited rebuilds the edited one in place.
 */
#include "materialdialogs/DesignDialogs.h"

#include "drawing/FoundationPicture.h"

#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/MaterialListDialog.h"
#include "widgets/Prompts.h"

#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "database/WindowGlassDatabase.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// A right-aligned field at most 100 pixels wide, with an object name so it can be found by name.
// Its text starts as "0" unless a text is given.
QLineEdit* NumberEdit(QWidget* parent, const char* name, const QString& text = QStringLiteral("0"))
{
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(100);
    return edit;
}

// A number input followed by its unit.
QHBoxLayout* WithUnit(QWidget* parent, QLineEdit* edit, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(unit, parent));
    row->addStretch();
    return row;
}

// Shows at least 28 characters and up to 20 entries at once. FillNameCombo fills the names and
// selects `current`.
QComboBox* NameCombo(QWidget* parent, const char* name, const QStringList& names, const QString& current)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMaxVisibleItems(20);
    combo->setMinimumContentsLength(28);
    FillNameCombo(combo, names, current);
    return combo;
}

// A selector with a list button that opens `list` as a picker.
QHBoxLayout* WithListButton(QDialog* dialog, QComboBox* combo, TMaterialDatabase& list, TPartKindType kind,
                            TListMode mode, const std::filesystem::path& dir, const QString& caption,
                            const QString& valueTitle, std::function<void()> afterPick = {})
{
    auto* button = new QToolButton(dialog);
    button->setText(QStringLiteral("…"));
    button->setToolTip(caption);
    // The list is captured by reference, so it must outlive the dialog. The combo, the texts and
    // afterPick are copied into the handler.
    QObject::connect(button, &QToolButton::clicked, dialog, [=, &list] {
        TListPick pick;
        pick.Caption = caption;
        pick.ValueTitle = valueTitle;
        pick.Current = combo->currentText();
        const QString name = PickFromList(dialog, list, kind, mode, dir, pick).Name;
        // An empty name leaves the selection and afterPick untouched.
        if (name.isEmpty())
            return;
        // A picked name that the combo does not hold gives -1 from findText, so the first entry is
        // selected instead.
        combo->setCurrentIndex(std::max(combo->findText(name), 0));
        if (afterPick)
            afterPick();
    });
    auto* row = new QHBoxLayout;
    row->addWidget(combo, 1);
    row->addWidget(button);
    return row;
}

// Spaces around a number are removed before the text reaches the checks and the parsing.
QString Text(const QLineEdit* edit)
{
    return edit->text().trimmed();
}

} // namespace

// ---- Guided construction --------------------------------------------------------------------

TMultipleMaterialDialog::TMultipleMaterialDialog(TMaterialDatabase& list, TPartKindType kind,
                                                 std::filesystem::path materialDir, TMultipleMaterial* edited,
                                                 QWidget* parent)
    : TSpecificationDialog(QStringLiteral("設計仕様"), list, kind, std::move(materialDir), parent)
{
    setObjectName(QStringLiteral("MultipleMaterialDialog"));
    SetEdited(edited);
    // The categories kept are those of design specifications and of materials that are not
    // conduction materials.
    FillCategories([](const TMaterial& m) { return IsDesignSpecification(m) || !dynamic_cast<const TConductionMaterial*>(&m); },
                   edited ? edited->Category : std::string());
    const TMultipleMaterialInput input = edited ? TMultipleMaterialInput::Of(*edited) : TMultipleMaterialInput();
    if (edited) {
        // FCarried is a copy of the edited material, taken before WriteToEdited rebuilds it, and
        // it is passed to the check and build functions. It stays null when a new material is
        // made.
        FCarried = std::make_unique<TMultipleMaterial>();
        FCarried->Assign(*edited);
    }
    const QStringList insulations = LayerMaterialNames(list, true);

    FInnerGroup = new QGroupBox(QStringLiteral("充填断熱する"), this);
    FInnerGroup->setObjectName(QStringLiteral("InnerGroup"));
    FInnerGroup->setCheckable(true);
    FInnerGroup->setChecked(input.IsInner);
    auto* inner = new QFormLayout(FInnerGroup);
    FInnerCombo = NameCombo(FInnerGroup, "InnerCombo", insulations, Q(input.InnerMaterial));
    inner->addRow(QStringLiteral("断熱材"), WithListButton(this, FInnerCombo, list, kind, TListMode::lmSingle, FMaterialDir,
                                                           QStringLiteral("材料設定"), QStringLiteral("λ値")));
    FInnerThickness = NumberEdit(FInnerGroup, "InnerThicknessEdit", Q(input.InnerThickness));
    inner->addRow(QStringLiteral("厚さ"), WithUnit(FInnerGroup, FInnerThickness, QStringLiteral("mm")));
    FMethodCombo = new QComboBox(FInnerGroup);
    FMethodCombo->setObjectName(QStringLiteral("MethodCombo"));
    // The methods offered depend on the part kind. A combo index maps back to a method through
    // WoodHeatBridgeOfChoice with the same kind.
    const auto methods = WoodHeatBridgeChoices(kind);
    for (TWoodHeatBridgeType method : methods)
        FMethodCombo->addItem(QString::fromUtf8(WoodHeatBridgeNames[static_cast<int>(method)].data()));
    inner->addRow(QStringLiteral("断熱工法"), FMethodCombo);
    FRatioEdit = NumberEdit(FInnerGroup, "RatioEdit", Q(input.InnerRatio));
    inner->addRow(QStringLiteral("木材熱橋比率"), WithUnit(FInnerGroup, FRatioEdit, QStringLiteral("%")));
    const auto chosen = std::find(methods.begin(), methods.end(), input.InnerMethod);
    // Index -1 shows no method when filled insulation is off or when the stored method is not
    // offered for this kind.
    FMethodCombo->setCurrentIndex(input.IsInner && chosen != methods.end() ? int(chosen - methods.begin()) : -1);
    // Only wbElse lets the user type the ratio; the other methods bring their own ratio text.
    FRatioEdit->setEnabled(WoodHeatBridgeOfChoice(kind, FMethodCombo->currentIndex()) == TWoodHeatBridgeType::wbElse);
    // activated comes only from a user choice, so only a method the user picks replaces the ratio
    // with that method's text. Setting the index in code, as above, keeps the stored ratio.
    connect(FMethodCombo, &QComboBox::activated, this, [this](int index) {
        const TWoodHeatBridgeType method = WoodHeatBridgeOfChoice(FPartKind, index);
        FRatioEdit->setText(Q(WoodHeatBridgeRatioText(method)));
        FRatioEdit->setEnabled(method == TWoodHeatBridgeType::wbElse);
    });

    FOuterGroup = new QGroupBox(QStringLiteral("外張断熱する"), this);
    FOuterGroup->setObjectName(QStringLiteral("OuterGroup"));
    FOuterGroup->setCheckable(true);
    FOuterGroup->setChecked(input.IsOuter);
    auto* outer = new QFormLayout(FOuterGroup);
    FOuterCombo = NameCombo(FOuterGroup, "OuterCombo", insulations, Q(input.OuterMaterial));
    outer->addRow(QStringLiteral("断熱材"), WithListButton(this, FOuterCombo, list, kind, TListMode::lmSingle, FMaterialDir,
                                                           QStringLiteral("材料設定"), QStringLiteral("λ値")));
    FOuterThickness = NumberEdit(FOuterGroup, "OuterThicknessEdit", Q(input.OuterThickness));
    outer->addRow(QStringLiteral("厚さ"), WithUnit(FOuterGroup, FOuterThickness, QStringLiteral("mm")));
    FReductionCheck = new QCheckBox(QStringLiteral("下地材など、断熱材を貫通する部材がある(低減率0.9)"), FOuterGroup);
    FReductionCheck->setObjectName(QStringLiteral("ReductionRatioCheck"));
    FReductionCheck->setChecked(input.IsOuterReduction);
    outer->addRow(FReductionCheck);
    // Ceilings and floors have no outer insulation. Input also forces IsOuter off for them, so the
    // hidden group's check state has no effect.
    FOuterGroup->setVisible(kind != TPartKindType::pkCeiling && kind != TPartKindType::pkFloor);

    Body()->addWidget(FInnerGroup);
    Body()->addWidget(FOuterGroup);
    Body()->addStretch();
    connect(FInnerGroup, &QGroupBox::toggled, this, &TMultipleMaterialDialog::UpdateGroups);
    connect(FOuterGroup, &QGroupBox::toggled, this, &TMultipleMaterialDialog::UpdateGroups);
    for (QObject* watched : std::initializer_list<QObject*>{FInnerCombo, FInnerThickness, FRatioEdit, FOuterCombo,
                                                             FOuterThickness, FReductionCheck, FInnerGroup, FOuterGroup})
        WatchForPreview(watched);
    // Shows the preview for the starting values before any watched widget changes.
    RefreshPreview();
}

TMultipleMaterialDialog::~TMultipleMaterialDialog() = default;

void TMultipleMaterialDialog::UpdateGroups()
{
    // A group switched off starts again from nothing when switched on.
    if (!FInnerGroup->isChecked()) {
        FInnerCombo->setCurrentIndex(0);
        FInnerThickness->setText(QStringLiteral("0"));
        // With no method chosen, the next method the user picks sets the ratio again.
        FMethodCombo->setCurrentIndex(-1);
        FRatioEdit->setText(QStringLiteral("0"));
    }
    if (!FOuterGroup->isChecked()) {
        FOuterCombo->setCurrentIndex(0);
        FOuterThickness->setText(QStringLiteral("0"));
        FReductionCheck->setChecked(false);
    }
    // Resetting the fields runs before the preview, so the preview sees the cleared values.
    RefreshPreview();
}

TMultipleMaterialInput TMultipleMaterialDialog::Input() const
{
    TMultipleMaterialInput input;
    // Numbers stay text here; CheckMultipleMaterialInput parses them and names the field that
    // fails.
    input.Title = S(FTitleEdit->text());
    input.Category = S(FCategoryCombo->currentText());
    input.IsInner = FInnerGroup->isChecked();
    input.InnerMaterial = S(FInnerCombo->currentText());
    input.InnerThickness = S(Text(FInnerThickness));
    input.InnerMethod = WoodHeatBridgeOfChoice(FPartKind, FMethodCombo->currentIndex());
    input.InnerRatio = S(Text(FRatioEdit));
    // Checked against the kind again, because a hidden outer group may still be checked from the
    // edited material.
    input.IsOuter = FPartKind != TPartKindType::pkCeiling && FPartKind != TPartKindType::pkFloor && FOuterGroup->isChecked();
    input.OuterMaterial = S(FOuterCombo->currentText());
    input.OuterThickness = S(Text(FOuterThickness));
    input.IsOuterReduction = FReductionCheck->isChecked();
    return input;
}

bool TMultipleMaterialDialog::CheckInput()
{
    // A TInputError converts to false when there is no error. Otherwise its Field selects the
    // widget to focus, and an unknown field focuses the title.
    const TInputError error = CheckMultipleMaterialInput(Input(), FCarried.get());
    if (!error)
        return true;
    QWidget* focus = FTitleEdit;
    if (error.Field == "InnerMaterial") focus = FInnerCombo;
    else if (error.Field == "InnerThickness") focus = FInnerThickness;
    else if (error.Field == "InnerRatio") focus = FRatioEdit;
    else if (error.Field == "OuterMaterial") focus = FOuterCombo;
    else if (error.Field == "OuterThickness") focus = FOuterThickness;
    return Refuse(this, error.Message, focus);
}

QString TMultipleMaterialDialog::PreviewText()
{
    const TMultipleMaterialInput input = Input();
    // A failing check, or neither insulation switched on, shows "U値 -" instead of building a
    // temporary material.
    if (CheckMultipleMaterialInput(input, FCarried.get()) || (!input.IsInner && !input.IsOuter))
        return QStringLiteral("U値 -");
    TMultipleMaterial preview;
    // The preview builds into a local material, so neither the edited material nor the list
    // changes while the user types.
    BuildMultipleMaterial(input, FPartKind, FCarried.get(), preview);
    return Q(PreviewHeatTransferText(FPartKind, preview, FList));
}

std::unique_ptr<TMaterial> TMultipleMaterialDialog::TakeNewMaterial()
{
    auto material = std::make_unique<TMultipleMaterial>();
    BuildMultipleMaterial(Input(), FPartKind, FCarried.get(), *material);
    return material;
}

void TMultipleMaterialDialog::WriteToEdited()
{
    // The cast guards the type of FEdited; when it is not a TMultipleMaterial, nothing is written.
    if (auto* multiple = dynamic_cast<TMultipleMaterial*>(FEdited))
        BuildMultipleMaterial(Input(), FPartKind, FCarried.get(), *multiple);
}

// ---- Window specification -------------------------------------------------------------------

TWindowSpecificationDialog::TWindowSpecificationDialog(TMaterialDatabase& windows, TWindowGlassDatabase& glasses,
                                                       std::filesystem::path materialDir, TWindowMaterial* edited,
                                                       QWidget* parent)
    : TSpecificationDialog(QStringLiteral("窓仕様"), windows, TPartKindType::pkWindow, std::move(materialDir), parent),
      FGlasses(glasses)
{
    setObjectName(QStringLiteral("WindowSpecificationDialog"));
    SetEdited(edited);
    // Every category of the window list is offered.
    FillCategories([](const TMaterial&) { return true; }, edited ? edited->Category : std::string());
    QStringList insulations, glassNames;
    // Only entries that are not window specifications become insulation choices, so the insulation
    // never names another specification.
    for (const auto& m : windows.Materials())
        if (!IsWindowSpecification(*m))
            insulations << Q(m->Title);
    for (const auto& m : glasses.Materials())
        glassNames << Q(m->Title);
    auto* form = new QFormLayout;
    FInsulationCombo = NameCombo(this, "InsulationCombo", insulations, edited ? Q(edited->Insulation) : QString());
    form->addRow(QStringLiteral("断熱仕様（U値）"),
                 WithListButton(this, FInsulationCombo, windows, TPartKindType::pkWindow, TListMode::lmWindow,
                                FMaterialDir, QStringLiteral("窓選択"), QStringLiteral("U値")));
    // Glass names come from the separate glass database, and the list button picks from it in
    // glass mode.
    FGlassCombo = NameCombo(this, "GlassCombo", glassNames, edited ? Q(edited->GlassKind) : QString());
    form->addRow(QStringLiteral("ガラス仕様（η値）"),
                 WithListButton(this, FGlassCombo, glasses, TPartKindType::pkWindow, TListMode::lmGlass, FMaterialDir,
                                QStringLiteral("ガラス選択"), QStringLiteral("η値")));
    FFrameKindCombo = FrameKindCombo(this);
    // The combo index equals the frame kind's enum value; WriteTo casts the index back the same
    // way.
    if (edited)
        FFrameKindCombo->setCurrentIndex(static_cast<int>(edited->FrameKind));
    form->addRow(QStringLiteral("建具の種類(&F)"), FFrameKindCombo);
    Body()->addLayout(form);
    auto* sizeGroup = new QGroupBox(QStringLiteral("幅・高さ"), this);
    auto* size = new QFormLayout(sizeGroup);
    FSizeCheck = new QCheckBox(QStringLiteral("窓の幅・高さを入力する"), sizeGroup);
    FSizeCheck->setObjectName(QStringLiteral("SizeCheck"));
    size->addRow(FSizeCheck);
    // Width and height are shown only when the edited window has a size; otherwise they start at
    // "0".
    const bool isSize = edited && edited->IsSize;
    FWidthEdit = NumberEdit(sizeGroup, "WidthEdit", isSize ? Q(FloatToText(edited->Width)) : QStringLiteral("0"));
    FHeightEdit = NumberEdit(sizeGroup, "HeightEdit", isSize ? Q(FloatToText(edited->Height)) : QStringLiteral("0"));
    size->addRow(QStringLiteral("幅"), WithUnit(sizeGroup, FWidthEdit, QStringLiteral("m")));
    size->addRow(QStringLiteral("高さ"), WithUnit(sizeGroup, FHeightEdit, QStringLiteral("m")));
    // The check is set before the toggled handler is connected, so enableSize is called directly
    // once to match it.
    FSizeCheck->setChecked(isSize);
    // Switching the size off clears both values, so a later switch-on starts again from "0".
    auto enableSize = [this](bool on) {
        FWidthEdit->setEnabled(on);
        FHeightEdit->setEnabled(on);
        if (!on) {
            FWidthEdit->setText(QStringLiteral("0"));
            FHeightEdit->setText(QStringLiteral("0"));
        }
    };
    enableSize(isSize);
    connect(FSizeCheck, &QCheckBox::toggled, this, enableSize);
    Body()->addWidget(sizeGroup);
    Body()->addStretch();
    // Only the two combos change the preview; size and frame kind do not appear in it.
    WatchForPreview(FInsulationCombo);
    WatchForPreview(FGlassCombo);
    RefreshPreview();
    setMinimumWidth(520);
}

bool TWindowSpecificationDialog::CheckInput()
{
    // Without a size there is nothing to parse. Otherwise each value is parsed into a scratch
    // variable only to see whether it reads.
    if (!FSizeCheck->isChecked())
        return true;
    Extended value = 0;
    if (!TryTextToFloat(S(Text(FWidthEdit)), value))
        return Refuse(this, "幅が正しくありません", FWidthEdit);
    if (!TryTextToFloat(S(Text(FHeightEdit)), value))
        return Refuse(this, "高さが正しくありません", FHeightEdit);
    return true;
}

QString TWindowSpecificationDialog::PreviewText()
{
    const TMaterial* insulation = FList.GetMaterial(S(FInsulationCombo->currentText()));
    const auto* glass = dynamic_cast<const TWindowGlassMaterial*>(FGlasses.GetMaterial(S(FGlassCombo->currentText())));
    // A name found in neither database, or a glass entry that is not a TWindowGlassMaterial, shows
    // "-" for its value.
    const QString u = insulation ? Q(UValueText(insulation->HeatTransferCoefficient())) + QStringLiteral(" W/㎡K")
                                 : QStringLiteral("-");
    const QString eta = glass ? Q(EtaText(glass->InsolationHeatCoefficient())) : QStringLiteral("-");
    return QStringLiteral("U値 %1　η値 %2").arg(u, eta);
}

void TWindowSpecificationDialog::WriteTo(TWindowMaterial& window) const
{
    window.Title = S(FTitleEdit->text());
    window.Category = S(FCategoryCombo->currentText());
    window.IsSpecification = true;
    window.Insulation = S(FInsulationCombo->currentText());
    window.GlassKind = S(FGlassCombo->currentText());
    window.FrameKind = static_cast<TWindowFrameKindType>(FFrameKindCombo->currentIndex());
    window.IsSize = FSizeCheck->isChecked();
    // Both start at 0, so a window without a size stores none, even when the edits still hold
    // numbers.
    window.Width = 0;
    window.Height = 0;
    if (window.IsSize) {
        TryTextToFloat(S(Text(FWidthEdit)), window.Width);
        TryTextToFloat(S(Text(FHeightEdit)), window.Height);
    }
}

std::unique_ptr<TMaterial> TWindowSpecificationDialog::TakeNewMaterial()
{
    auto window = std::make_unique<TWindowMaterial>();
    WriteTo(*window);
    return window;
}

void TWindowSpecificationDialog::WriteToEdited()
{
    // When FEdited is not a TWindowMaterial, nothing is written.
    if (auto* window = dynamic_cast<TWindowMaterial*>(FEdited))
        WriteTo(*window);
}

// ---- Foundation specification ---------------------------------------------------------------

TUnfloorDesignMaterialDialog::TUnfloorDesignMaterialDialog(TMaterialDatabase& list, std::filesystem::path materialDir,
                                                           TUnfloorDesignMaterial* edited, QWidget* parent)
    : TSpecificationDialog(QStringLiteral("基礎・土間床設計仕様"), list, TPartKindType::pkUnfloor,
                           std::move(materialDir), parent)
{
    setObjectName(QStringLiteral("UnfloorDesignMaterialDialog"));
    SetEdited(edited);
    // Only design specifications supply categories here.
    FillCategories([](const TMaterial& m) { return IsDesignSpecification(m); }, edited ? edited->Category : std::string());
    const TUnfloorDesignInput input = edited ? TUnfloorDesignInput::Of(*edited) : TUnfloorDesignInput();
    const QStringList insulations = LayerMaterialNames(list, true);

    auto* kindGroup = new QGroupBox(QStringLiteral("基礎種類"), this);
    auto* kindRow = new QHBoxLayout(kindGroup);
    FNunoRadio = new QRadioButton(QStringLiteral("布基礎"), kindGroup);
    FNunoRadio->setObjectName(QStringLiteral("NunoKisoRadio"));
    FBetaRadio = new QRadioButton(QStringLiteral("べた基礎"), kindGroup);
    FBetaRadio->setObjectName(QStringLiteral("BetaKisoRadio"));
    kindRow->addWidget(FNunoRadio);
    kindRow->addWidget(FBetaRadio);
    kindRow->addStretch();
    (input.Kind == TUnfloorType::utBetakiso ? FBetaRadio : FNunoRadio)->setChecked(true);

    auto* heights = new QFormLayout;
    FLeveeCrownEdit = NumberEdit(this, "LeveeCrownEdit", Q(input.LeveeCrown));
    FTeibanHeightEdit = NumberEdit(this, "TeibanHeightEdit", Q(input.TeibanHeight));
    FKisoDepthEdit = NumberEdit(this, "KisoDepthEdit", Q(input.KisoDepth));
    heights->addRow(QStringLiteral("基礎天端高さ[H1]"), WithUnit(this, FLeveeCrownEdit, QStringLiteral("m")));
    heights->addRow(QStringLiteral("底盤高さ[H2]"), WithUnit(this, FTeibanHeightEdit, QStringLiteral("m")));
    heights->addRow(QStringLiteral("基礎断熱深さ[W1]"), WithUnit(this, FKisoDepthEdit, QStringLiteral("m")));

    auto* groups = new QGridLayout;
    // The array order fixes the group index g: 0 KisoOut, 1 KisoIn, 2 TeibanOut and 3 TeibanIn.
    // CheckInput relies on the same order when it reads the digit at the end of a field name.
    const TUnfloorGroupInput* inputs[] = {&input.KisoOut, &input.KisoIn, &input.TeibanOut, &input.TeibanIn};
    for (int g = 0; g < 4; ++g) {
        auto& w = FGroups[g];
        // Groups 0 and 1 are captioned as foundation insulation, and groups 2 and 3 as slab
        // insulation.
        w.Group = new QGroupBox(Q(UnfloorGroupCaptions[g]) + QStringLiteral(" — ") +
                                    (g < 2 ? QStringLiteral("基礎断熱あり") : QStringLiteral("底盤断熱あり")),
                                this);
        w.Group->setObjectName(QStringLiteral("Group%1").arg(g));
        w.Group->setCheckable(true);
        w.Group->setChecked(inputs[g]->IsOn);
        auto* form = new QFormLayout(w.Group);
        w.Material = NameCombo(w.Group, "MaterialCombo", insulations, Q(inputs[g]->Material));
        // The name gets the group index, so the four combos can be told apart by name.
        w.Material->setObjectName(QStringLiteral("MaterialCombo%1").arg(g));
        form->addRow(QStringLiteral("材料"), WithListButton(this, w.Material, list, TPartKindType::pkUnfloor,
                                                            TListMode::lmSingle, FMaterialDir, QStringLiteral("材料設定"),
                                                            QStringLiteral("λ値"), [this] { UpdateEnabling(); }));
        w.Thickness = NumberEdit(w.Group, "ThicknessEdit", Q(inputs[g]->Thickness));
        w.Thickness->setObjectName(QStringLiteral("ThicknessEdit%1").arg(g));
        form->addRow(QStringLiteral("厚さ"), WithUnit(w.Group, w.Thickness, QStringLiteral("mm")));
        // Only the slab groups (2 and 3) have a width. Width stays null for the others, and Input
        // turns that into "0".
        if (g >= 2) {
            w.Width = NumberEdit(w.Group, "WidthEdit", Q(inputs[g]->Width));
            w.Width->setObjectName(QStringLiteral("WidthEdit%1").arg(g));
            form->addRow(g == 2 ? QStringLiteral("底盤断熱幅[W3]") : QStringLiteral("底盤断熱幅[W2]"),
                         WithUnit(w.Group, w.Width, QStringLiteral("m")));
        }
        // Grid row g / 2, column g % 2; for example, g = 3 goes to row 1, column 1.
        groups->addWidget(w.Group, g / 2, g % 2);
        connect(w.Group, &QGroupBox::toggled, this, &TUnfloorDesignMaterialDialog::UpdateEnabling);
        WatchForPreview(w.Material);
        WatchForPreview(w.Thickness);
        WatchForPreview(w.Group);
    }
    FPicture = new TFoundationPicture(this);
    auto* kindAndHeights = new QVBoxLayout;
    kindAndHeights->addWidget(kindGroup);
    kindAndHeights->addLayout(heights);
    kindAndHeights->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(kindAndHeights);
    top->addWidget(FPicture, 1);
    Body()->addLayout(top);
    Body()->addLayout(groups);
    Body()->addStretch();
    connect(FNunoRadio, &QRadioButton::toggled, this, &TUnfloorDesignMaterialDialog::UpdateEnabling);
    // While the strip foundation is chosen, every change of the insulation depth recomputes the
    // slab height text.
    connect(FKisoDepthEdit, &QLineEdit::textChanged, this, [this] {
        if (FNunoRadio->isChecked())
            FTeibanHeightEdit->setText(Q(NunoKisoTeibanHeightText(S(Text(FKisoDepthEdit)))));
    });
    // Runs once to set visibility, enabling and the derived slab height for the starting kind.
    UpdateEnabling();
    setMinimumWidth(640);
}

void TUnfloorDesignMaterialDialog::UpdateEnabling()
{
    const bool isNuno = FNunoRadio->isChecked();
    FPicture->SetSlab(!isNuno);
    FTeibanHeightEdit->setEnabled(!isNuno);
    // For a strip foundation, the slab height follows from the depth and cannot be typed.
    if (isNuno)
        FTeibanHeightEdit->setText(Q(NunoKisoTeibanHeightText(S(Text(FKisoDepthEdit)))));
    for (int g = 0; g < 4; ++g) {
        auto& w = FGroups[g];
        if (g >= 2) {
            if (isNuno) {
                // The blocker keeps toggled from calling UpdateEnabling again while the loop is
                // running; the fields of the unchecked group are cleared just below.
                const QSignalBlocker block(w.Group);
                w.Group->setChecked(false);
            }
            w.Group->setVisible(!isNuno);
        }
        // Every unchecked group is reset, so its hidden values never reach Input.
        if (!w.Group->isChecked()) {
            w.Material->setCurrentIndex(0);
            w.Thickness->setText(QStringLiteral("0"));
            if (w.Width)
                w.Width->setText(QStringLiteral("0"));
        }
    }
    // The depth can be edited only while a foundation-side group (0 or 1) is on.
    FKisoDepthEdit->setEnabled(FGroups[0].Group->isChecked() || FGroups[1].Group->isChecked());
    RefreshPreview();
}

TUnfloorDesignInput TUnfloorDesignMaterialDialog::Input() const
{
    TUnfloorDesignInput input;
    input.Title = S(FTitleEdit->text());
    input.Category = S(FCategoryCombo->currentText());
    // Any state of the radios other than the slab foundation checked counts as the strip
    // foundation.
    input.Kind = FBetaRadio->isChecked() ? TUnfloorType::utBetakiso : TUnfloorType::utNunoKiso;
    TUnfloorGroupInput* groups[] = {&input.KisoOut, &input.KisoIn, &input.TeibanOut, &input.TeibanIn};
    // Each group becomes {on, material, thickness, width}, in the same order as the widgets.
    for (int g = 0; g < 4; ++g) {
        const auto& w = FGroups[g];
        *groups[g] = {w.Group->isChecked(), S(w.Material->currentText()), S(Text(w.Thickness)),
                      w.Width ? S(Text(w.Width)) : std::string("0")};
    }
    input.LeveeCrown = S(Text(FLeveeCrownEdit));
    input.TeibanHeight = S(Text(FTeibanHeightEdit));
    input.KisoDepth = S(Text(FKisoDepthEdit));
    return input;
}

bool TUnfloorDesignMaterialDialog::CheckInput()
{
    const TInputError error = CheckUnfloorDesignInput(Input());
    if (!error)
        return true;
    // A field name that none of the branches matches leaves the focus null.
    QWidget* focus = nullptr;
    const std::string& f = error.Field;
    // A field such as "Material2" names its group by its last character: '2' - '0' gives group 2.
    // The name must end in a digit from 0 to 3.
    if (f.starts_with("Material"))
        focus = FGroups[f.back() - '0'].Material;
    else if (f.starts_with("Thickness"))
        focus = FGroups[f.back() - '0'].Thickness;
    else if (f == "LeveeCrown")
        focus = FLeveeCrownEdit;
    else if (f == "TeibanHeight")
        focus = FTeibanHeightEdit;
    else if (f == "KisoDepth")
        focus = FKisoDepthEdit;
    else if (f == "Width3")
        focus = FGroups[3].Width;
    else if (f == "Width2")
        focus = FGroups[2].Width;
    return Refuse(this, error.Message, focus);
}

QString TUnfloorDesignMaterialDialog::PreviewText()
{
    // Unlike the construction preview, this builds without running the check first.
    TUnfloorDesignMaterial preview;
    BuildUnfloorDesignMaterial(Input(), preview);
    const std::string text = UnfloorInsulationText(preview);
    // An empty insulation text is shown as "なし".
    return QStringLiteral("断熱仕様: ") + (text.empty() ? QStringLiteral("なし") : Q(text));
}

std::unique_ptr<TMaterial> TUnfloorDesignMaterialDialog::TakeNewMaterial()
{
    auto material = std::make_unique<TUnfloorDesignMaterial>();
    BuildUnfloorDesignMaterial(Input(), *material);
    return material;
}

void TUnfloorDesignMaterialDialog::WriteToEdited()
{
    // When FEdited is not a TUnfloorDesignMaterial, nothing is written.
    if (auto* unfloor = dynamic_cast<TUnfloorDesignMaterial*>(FEdited))
        BuildUnfloorDesignMaterial(Input(), *unfloor);
}

} // namespace kalvora::app

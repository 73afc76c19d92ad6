/*
 * Builds the widget that picks a material replacement: a radio group of eight part kinds, search
 * and replace combo boxes filled from the chosen kind's material list, and an optional thickness
 * in millimetres. Changing the kind refills both lists and may preselect the first material the
 * building uses for that kind. Changing the kind or the replacement decides whether a thickness
 * may be given, and the thickness check enables its edit. Check validates the current choices, and
 * Settings turns them into TMaterialReplaceSettings; the folder dialog calls Settings only after
 * Check returned an empty text.
 */
#include "search/MaterialReplaceForm.h"

#include "widgets/ListWidgets.h"

#include "base/NumberText.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "materials/Material.h"
#include "model/PhysicalRange.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

struct TKindItem {
    const char* caption;
    TPartKindType kind;
};

// KindOfItem indexes this array with the radio group's checked id, and the radio captions are
// added in this same order.
const TKindItem KindItems[] = {
    {"外壁", TPartKindType::pkWall},          {"窓（仕様）", TPartKindType::pkWindow},
    {"窓（ガラス）", TPartKindType::pkWindowGlass}, {"ドア", TPartKindType::pkDoor},
    {"天井", TPartKindType::pkCeiling},       {"屋根", TPartKindType::pkRoof},
    {"床", TPartKindType::pkFloor},           {"基礎・土間床", TPartKindType::pkUnfloor},
};

// Shared setup for both combo boxes: up to 20 visible items and at least 360 pixels wide.
QComboBox* MakeList(const char* name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setMaxVisibleItems(20);
    combo->setMinimumWidth(360);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return combo;
}

} // namespace

TPartKindType TMaterialReplaceForm::KindOfItem(int item)
{
    // The clamp covers a checked id of -1 (no button checked), which maps to the first entry,
    // pkWall. The upper bound 7 is the last index of the eight entries.
    return KindItems[std::clamp(item, 0, 7)].kind;
}

TMaterialReplaceForm::TMaterialReplaceForm(TAllMaterialDatabase& allMaterialDB, const TBuilding* building,
                                           QWidget* parent)
    : QWidget(parent), FAllMaterialDB(allMaterialDB), FBuilding(building)
{
    QStringList kindCaptions;
    for (const TKindItem& item : KindItems)
        kindCaptions << QString::fromUtf8(item.caption);
    // MakeRadioGroup sets FKinds, which every later kind lookup reads.
    QGroupBox* kindBox = MakeRadioGroup(QStringLiteral("部位"), kindCaptions, this, FKinds);

    FSearchCombo = MakeList("SearchCombo", this);
    FReplaceCombo = MakeList("ReplaceCombo", this);
    auto* searchLabel = new QLabel(QStringLiteral("検索（設計仕様・材料など）"), this);
    searchLabel->setBuddy(FSearchCombo);
    auto* replaceLabel = new QLabel(QStringLiteral("置換（設計仕様・材料など）"), this);
    replaceLabel->setBuddy(FReplaceCombo);

    auto* thicknessBox = new QGroupBox(QStringLiteral("材料厚さ"), this);
    FThicknessCheck = new QCheckBox(QStringLiteral("厚さも置換する"), thicknessBox);
    FThicknessCheck->setObjectName(QStringLiteral("ThicknessCheck"));
    FThicknessLabel = new QLabel(QStringLiteral("厚さ"), thicknessBox);
    FThicknessEdit = new QLineEdit(QStringLiteral("0"), thicknessBox);
    FThicknessEdit->setObjectName(QStringLiteral("ThicknessEdit"));
    FThicknessEdit->setAlignment(Qt::AlignRight);
    FThicknessEdit->setMaximumWidth(100);
    FThicknessLabel->setBuddy(FThicknessEdit);
    FMillimetreLabel = new QLabel(QStringLiteral("mm"), thicknessBox);
    auto* thicknessLayout = new QHBoxLayout(thicknessBox);
    thicknessLayout->addWidget(FThicknessCheck);
    thicknessLayout->addSpacing(16);
    thicknessLayout->addWidget(FThicknessLabel);
    thicknessLayout->addWidget(FThicknessEdit);
    thicknessLayout->addWidget(FMillimetreLabel);
    thicknessLayout->addStretch();
    // Until a kind or a replacement is chosen, nothing says the thickness may be set.
    FThicknessCheck->setEnabled(false);
    // Applies the unchecked state, so the thickness edit and its labels start disabled.
    UpdateThicknessEdit();

    auto* right = new QVBoxLayout;
    right->addWidget(searchLabel);
    right->addWidget(FSearchCombo);
    right->addSpacing(8);
    right->addWidget(replaceLabel);
    right->addWidget(FReplaceCombo);
    right->addSpacing(8);
    right->addWidget(thicknessBox);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kindBox);
    layout->addLayout(right, 1);

    // The lists are filled before the signals are connected, so this first fill triggers no
    // ReplacementChanged.
    FillLists(true);
    // idToggled fires for both the button turned off and the one turned on; reacting only to the
    // checked one refills the lists once per change.
    connect(FKinds, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            KindChanged();
    });
    connect(FReplaceCombo, &QComboBox::currentIndexChanged, this, [this] { ReplacementChanged(); });
    connect(FThicknessCheck, &QCheckBox::toggled, this, [this] { UpdateThicknessEdit(); });
}

void TMaterialReplaceForm::FillLists(bool isPreselect)
{
    const TPartKindType kind = KindOfItem(FKinds->checkedId());
    // The blockers stop clear, addItem and setCurrentIndex from emitting currentIndexChanged, so a
    // refill never runs ReplacementChanged. The blockers lift when the function returns.
    const QSignalBlocker blockSearch(FSearchCombo);
    const QSignalBlocker blockReplace(FReplaceCombo);
    FSearchCombo->clear();
    FReplaceCombo->clear();
    // A kind with no material list leaves both combo boxes empty.
    if (const TMaterialDatabase* list = FAllMaterialDB.GetPartMaterialDB(kind)) {
        for (const auto& material : list->Materials()) {
            FSearchCombo->addItem(QString::fromStdString(material->Title));
            FReplaceCombo->addItem(QString::fromStdString(material->Title));
        }
    }
    // An index of -1 leaves nothing chosen, so Check asks for both a search and a replacement.
    FSearchCombo->setCurrentIndex(-1);
    FReplaceCombo->setCurrentIndex(-1);
    if (!isPreselect || !FBuilding)
        return;
    // findText returns -1 for a name that is not in the list, which leaves the search box
    // unchosen. A thickness the building used is copied into the edit even while the edit is
    // disabled.
    if (const auto used = FirstUsedMaterial(*FBuilding, kind)) {
        FSearchCombo->setCurrentIndex(FSearchCombo->findText(QString::fromStdString(used->Name)));
        if (used->Thickness)
            FThicknessEdit->setText(QString::fromStdString(FloatToText(*used->Thickness)));
    }
}

void TMaterialReplaceForm::KindChanged()
{
    FillLists(true);
    // Windows, doors and glass carry no thickness of their own.
    const TPartKindType kind = KindOfItem(FKinds->checkedId());
    const bool hasThickness = kind != TPartKindType::pkWindow && kind != TPartKindType::pkWindowGlass &&
                              kind != TPartKindType::pkDoor;
    // The box is unchecked before it is disabled, so it is never left checked for these kinds and
    // Settings never reports a thickness for them.
    if (!hasThickness)
        FThicknessCheck->setChecked(false);
    FThicknessCheck->setEnabled(hasThickness);
    UpdateThicknessEdit();
}

void TMaterialReplaceForm::ReplacementChanged()
{
    const TMaterialDatabase* list = FAllMaterialDB.GetPartMaterialDB(KindOfItem(FKinds->checkedId()));
    // A thickness may be set only when IsThicknessMaterial accepts the chosen replacement within
    // this kind's list; the list pointer may be null and is passed on as it is.
    const bool isSingle = IsThicknessMaterial(list, FReplaceCombo->currentText().toStdString());
    if (!isSingle)
        FThicknessCheck->setChecked(false);
    FThicknessCheck->setEnabled(isSingle);
    UpdateThicknessEdit();
}

void TMaterialReplaceForm::UpdateThicknessEdit()
{
    // The edit is enabled exactly when the box is checked, and Check relies on that enabled state
    // to decide whether to validate the thickness.
    const bool on = FThicknessCheck->isChecked();
    FThicknessEdit->setEnabled(on);
    FThicknessLabel->setEnabled(on);
    FMillimetreLabel->setEnabled(on);
}

QString TMaterialReplaceForm::Check() const
{
    if (FSearchCombo->currentText().isEmpty())
        return QStringLiteral("検索を選択してください");
    if (FReplaceCombo->currentText().isEmpty())
        return QStringLiteral("置換を選択してください");
    if (!FThicknessEdit->isEnabled())
        return {};
    // Text that does not parse as a number, such as "abc", is refused. A parsed value then passes
    // only if QuantityRangeError returns empty text.
    Extended thickness = 0;
    if (!TryTextToFloat(FThicknessEdit->text().trimmed().toStdString(), thickness))
        return QStringLiteral("厚さが正しくありません");
    // The thickness goes into every replaced part: one no layer can have is refused here, as the
    // command line refuses it, rather than written into the building.
    return QString::fromStdString(QuantityRangeError("厚さ", thickness, TQuantityKind::qkThickness));
}

TMaterialReplaceSettings TMaterialReplaceForm::Settings() const
{
    TMaterialReplaceSettings settings;
    settings.PartKind = KindOfItem(FKinds->checkedId());
    settings.SearchMaterial = FSearchCombo->currentText().toStdString();
    settings.ReplaceMaterial = FReplaceCombo->currentText().toStdString();
    settings.IsThickness = FThicknessCheck->isChecked();
    // The box's text counts only when the thickness is replaced.
    if (settings.IsThickness)
        TryTextToFloat(FThicknessEdit->text().trimmed().toStdString(), settings.Thickness);
    // The settings keep a pointer to the form's database, which must outlive their use.
    settings.AllMaterialDB = &FAllMaterialDB;
    return settings;
}

} // namespace kalvora::app

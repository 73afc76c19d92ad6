/*
 * Implements the layer dialog used in four modes. Sections mode gives one checkbox and material
 * selector per section name. One mode gives a single material. Inner mode is filled insulation,
 * offering insulators only, with a construction method and a wood framing ratio. Outer mode is
 * external insulation with a reduction checkbox. AddSelector registers every selector in
 * FSelectors, which in sections mode lines up index by index with FChecks. The getters read the
 * widgets back after accept has validated thickness and ratio.
 */
#include "materialdialogs/LayerDialog.h"

#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/MaterialListDialog.h"
#include "widgets/Prompts.h"

#include "base/NumberText.h"
#include "database/MaterialEditing.h"
#include "materials/Material.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvora::app {

TLayerDialog::TLayerDialog(TLayerMode mode, TMaterialDatabase& list, TPartKindType kind,
                           std::filesystem::path materialDir, const QStringList& sectionNames, QWidget* parent)
    : QDialog(parent), FMode(mode), FList(list), FPartKind(kind), FMaterialDir(std::move(materialDir))
{
    setObjectName(QStringLiteral("LayerDialog"));
    // isInsulation affects only the caption of the single-material row.
    const bool isInsulation = mode == TLayerMode::lyoInner || mode == TLayerMode::lyoOuter;
    // A filled insulation is an insulation material: concrete or steel has no place there.
    FNames = LayerMaterialNames(list, mode == TLayerMode::lyoInner);
    switch (mode) {
    case TLayerMode::lyoSections: setWindowTitle(QStringLiteral("層材料設定")); break;
    case TLayerMode::lyoOne: setWindowTitle(QStringLiteral("設定")); break;
    case TLayerMode::lyoInner: setWindowTitle(QStringLiteral("充填断熱設定")); break;
    case TLayerMode::lyoOuter: setWindowTitle(QStringLiteral("外張断熱")); break;
    }
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    int row = 0;
    if (mode == TLayerMode::lyoSections) {
        for (int s = 0; s < sectionNames.size(); ++s) {
            // Sections are numbered from 1 in both the label and the object name.
            auto* check = new QCheckBox(QStringLiteral("面%1 - %2").arg(s + 1).arg(sectionNames[s]), this);
            check->setObjectName(QStringLiteral("SectionCheck%1").arg(s + 1));
            check->setChecked(true);
            FChecks.push_back(check);
            grid->addWidget(check, row, 0);
            QComboBox* combo = AddSelector(this, QStringLiteral("MaterialCombo%1").arg(s + 1));
            grid->addWidget(combo, row, 1);
            // The list button comes from the property that AddSelector sets on the combo.
            grid->addWidget(combo->property("listButton").value<QToolButton*>(), row, 2);
            // Unchecking a section disables its selector and resets it to the blank entry.
            connect(check, &QCheckBox::toggled, this, [combo](bool on) {
                combo->setEnabled(on);
                if (!on)
                    combo->setCurrentIndex(0);
            });
            // A choice in one section fills the sections still empty: most layers run through all.
            connect(combo, &QComboBox::activated, this, [this, combo] {
                // The same index is valid in FSelectors and FChecks because each section adds one
                // check and one selector, in that order. For example, choosing in section 2 fills
                // section 1 if it is blank and checked, but leaves section 3 alone if it already
                // has a material.
                for (std::size_t i = 0; i < FSelectors.size(); ++i)
                    if (FSelectors[i] != combo && FChecks[i]->isChecked() && FSelectors[i]->currentText().isEmpty())
                        FSelectors[i]->setCurrentText(combo->currentText());
            });
            ++row;
        }
    } else {
        const QString caption = isInsulation ? QStringLiteral("断熱材") : QStringLiteral("材料");
        grid->addWidget(new QLabel(caption, this), row, 0);
        QComboBox* combo = AddSelector(this, QStringLiteral("MaterialCombo1"));
        grid->addWidget(combo, row, 1);
        grid->addWidget(combo->property("listButton").value<QToolButton*>(), row, 2);
        ++row;
    }
    FThicknessEdit = new QLineEdit(this);
    FThicknessEdit->setObjectName(QStringLiteral("ThicknessEdit"));
    FThicknessEdit->setAlignment(Qt::AlignRight);
    FThicknessEdit->setMaximumWidth(100);
    auto* thicknessRow = new QHBoxLayout;
    thicknessRow->addWidget(FThicknessEdit);
    thicknessRow->addWidget(new QLabel(QStringLiteral("mm"), this));
    thicknessRow->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("厚さ"), this), row, 0);
    grid->addLayout(thicknessRow, row, 1);
    ++row;
    if (mode == TLayerMode::lyoInner) {
        FMethodCombo = new QComboBox(this);
        FMethodCombo->setObjectName(QStringLiteral("MethodCombo"));
        // The choices depend on the part kind, so a combo index maps back to a method only through
        // WoodHeatBridgeOfChoice with the same kind.
        for (TWoodHeatBridgeType method : WoodHeatBridgeChoices(kind))
            FMethodCombo->addItem(QString::fromUtf8(WoodHeatBridgeNames[static_cast<int>(method)].data()));
        grid->addWidget(new QLabel(QStringLiteral("断熱工法"), this), row, 0);
        grid->addWidget(FMethodCombo, row++, 1);
        FRatioEdit = new QLineEdit(this);
        FRatioEdit->setObjectName(QStringLiteral("RatioEdit"));
        FRatioEdit->setAlignment(Qt::AlignRight);
        FRatioEdit->setMaximumWidth(100);
        auto* ratioRow = new QHBoxLayout;
        ratioRow->addWidget(FRatioEdit);
        ratioRow->addWidget(new QLabel(QStringLiteral("%"), this));
        ratioRow->addStretch();
        grid->addWidget(new QLabel(QStringLiteral("木材熱橋比率"), this), row, 0);
        grid->addLayout(ratioRow, row++, 1);
        // The signal is connected after the items are added, so no change signal fires for index
        // 0; MethodChosen(0) is called directly to set the initial ratio.
        connect(FMethodCombo, &QComboBox::currentIndexChanged, this, &TLayerDialog::MethodChosen);
        MethodChosen(0);
    }
    if (mode == TLayerMode::lyoOuter) {
        FReductionCheck = new QCheckBox(QStringLiteral("下地材など、断熱材を貫通する部材がある(低減率0.9)"), this);
        FReductionCheck->setObjectName(QStringLiteral("ReductionRatioCheck"));
        grid->addWidget(FReductionCheck, row++, 0, 1, 3);
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(MakeOkCancel(this));
    setMinimumWidth(480);
}

// Every selector is listed in its own blank-first way and appended to FSelectors, so selector
// order is creation order.
QComboBox* TLayerDialog::AddSelector(QWidget* parent, const QString& objectName)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(objectName);
    combo->setMaxVisibleItems(20);
    combo->setMinimumContentsLength(24);
    FillNameCombo(combo, FNames, QString());
    auto* button = new QToolButton(parent);
    button->setText(QStringLiteral("…"));
    button->setToolTip(QStringLiteral("材料リスト"));
    connect(button, &QToolButton::clicked, this, [this, combo] { PickFromList(combo); });
    // The button is stored as a property so that the constructor can place it in the grid next to
    // its combo.
    combo->setProperty("listButton", QVariant::fromValue(button));
    FSelectors.push_back(combo);
    return combo;
}

// Rebuilds the names with the given category last and refills each selector. A selector's current
// name survives only if it is still among the names; otherwise the non-editable combo falls back
// to blank.
void TLayerDialog::SetChangeOrderCategory(const std::string& category)
{
    FChangeOrderCategory = category;
    FNames = LayerMaterialNames(FList, FMode == TLayerMode::lyoInner, category);
    for (QComboBox* combo : FSelectors)
        FillNameCombo(combo, FNames, combo->currentText());
}

void TLayerDialog::PickFromList(QComboBox* combo)
{
    TListPick pick;
    pick.Caption = QStringLiteral("材料設定");
    pick.ValueTitle = QStringLiteral("λ値");
    pick.Current = combo->currentText();
    // The picker receives the same category to place last.
    pick.ChangeOrderCategory = FChangeOrderCategory;
    if (FMode == TLayerMode::lyoInner)
        pick.Filter = [](const TMaterial& material) { return material.IsInsulator(); };
    const QString name = app::PickFromList(this, FList, FPartKind, TListMode::lmSingle, FMaterialDir, pick).Name;
    // A picked name that the selector does not hold is ignored, so the selection stays unchanged.
    if (name.isEmpty() || combo->findText(name) < 0)
        return;
    combo->setCurrentIndex(std::max(combo->findText(name), 0));
    // Emitting activated makes a list pick fill the empty sections exactly as a choice in the
    // drop-down does.
    emit combo->activated(combo->currentIndex());
}

void TLayerDialog::MethodChosen(int index)
{
    const TWoodHeatBridgeType method = WoodHeatBridgeOfChoice(FPartKind, index);
    FRatioEdit->setText(Q(WoodHeatBridgeRatioText(method)));
    // Only wbElse lets the user type a ratio; every other method shows the fixed text from
    // WoodHeatBridgeRatioText and locks the field.
    FRatioEdit->setEnabled(method == TWoodHeatBridgeType::wbElse);
}

void TLayerDialog::SetThickness(const QString& thickness)
{
    FThicknessEdit->setText(thickness);
}

void TLayerDialog::SetMaterials(const QStringList& names)
{
    // Names are paired with selectors up to the shorter of the two lists. A name a selector lacks
    // turns into the blank entry.
    for (std::size_t i = 0; i < FSelectors.size() && static_cast<int>(i) < names.size(); ++i) {
        const int index = FSelectors[i]->findText(names[static_cast<int>(i)]);
        FSelectors[i]->setCurrentIndex(std::max(index, 0));
    }
}

QString TLayerDialog::Thickness() const
{
    return FThicknessEdit->text().trimmed();
}

QStringList TLayerDialog::Materials() const
{
    QStringList names;
    for (std::size_t i = 0; i < FSelectors.size(); ++i)
        names << (i < FChecks.size() && !FChecks[i]->isChecked() ? QString() : FSelectors[i]->currentText());
    return names;
}

bool TLayerDialog::IsReductionRatio() const
{
    // The checkbox exists only in outer mode; in other modes the result is false.
    return FReductionCheck && FReductionCheck->isChecked();
}

QString TLayerDialog::FramingRatio() const
{
    // The ratio edit exists only in inner mode; in other modes this is an empty string.
    return FRatioEdit ? FRatioEdit->text().trimmed() : QString();
}

TWoodHeatBridgeType TLayerDialog::Method() const
{
    // Without a method combo, that is outside inner mode, the method reads as wbElse.
    return FMethodCombo ? WoodHeatBridgeOfChoice(FPartKind, FMethodCombo->currentIndex()) : TWoodHeatBridgeType::wbElse;
}

void TLayerDialog::accept()
{
    Extended thickness = 0;
    // The thickness must parse as a number and must not be exactly zero.
    if (!TryTextToFloat(S(Thickness()), thickness)) {
        Refuse(this, "厚さが正しくありません", FThicknessEdit);
        return;
    }
    if (thickness == 0) {
        Refuse(this, "厚さが0です", FThicknessEdit);
        return;
    }
    Extended ratio = 0;
    // The ratio is only checked for parsing, and only when the inner-mode edit exists.
    if (FRatioEdit && !TryTextToFloat(S(FramingRatio()), ratio)) {
        Refuse(this, "木材熱橋比率正しくありません", FRatioEdit);
        return;
    }
    QDialog::accept();
}

} // namespace kalvora::app

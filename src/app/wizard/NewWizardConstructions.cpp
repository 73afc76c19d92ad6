/*
 * Lets the user pick, for each kind of generated part, a construction with its insulation and
 * thickness, asks for new names where a choice departs from the listed construction, and finally
 * builds the new building. FillMaterialRows refreshes all choices from the material lists, while
 * SpecificationChosen and EditSpecification keep a single row in step with its construction.
 * LeaveMaterialPage validates the rows and sets each row's NeedsNewName flag, which both the
 * new-name page and Finish read. Finish works through FRows in wall, ceiling, roof, floor order,
 * derives constructions where needed and hands the names and thicknesses to TBuildingPartMaterial.
 */
#include "wizard/NewWizard.h"
#include "wizard/NewWizardSupport.h"

#include "base/NumberText.h"
#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "materialdialogs/PlaneMaterialDialog.h"
#include "materials/ConductionMaterial.h"
#include "materials/PlaneMaterial.h"
#include "model/Building.h"
#include "widgets/ListWidgets.h"
#include "widgets/Prompts.h"
#include "wizard/BuildingPartMaterial.h"

#include <QComboBox>
#include <QGridLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

// The wizard's construction pages: which construction each kind of generated part gets, the
// names of constructions derived from them, and the finish that builds the new building.
namespace kalvora::app {

using namespace wizardtext;

QWidget* TNewWizardForm::CreateMaterialPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral("設計仕様")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("断熱材")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("厚さ(mm)")), 0, 3);
    int r = 1;
    // One grid row per entry of FRows, in FRows' order; the object names carry the kind's number
    // so each widget can be found by name.
    for (TMaterialRow& row : FRows) {
        auto* caption = new QLabel(row.Caption);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.Specification = new QComboBox;
        row.Specification->setObjectName(QStringLiteral("Specification%1").arg(static_cast<int>(row.Kind)));
        row.Specification->setMinimumContentsLength(28);
        row.Insulation = new QComboBox;
        row.Insulation->setObjectName(QStringLiteral("Insulation%1").arg(static_cast<int>(row.Kind)));
        row.Insulation->setMinimumContentsLength(16);
        row.Thickness = new QLineEdit;
        row.Thickness->setObjectName(QStringLiteral("Thickness%1").arg(static_cast<int>(row.Kind)));
        row.Thickness->setMaximumWidth(80);
        row.Thickness->setAlignment(Qt::AlignRight);
        row.Edit = new QPushButton(QStringLiteral("..."));
        row.Edit->setObjectName(QStringLiteral("Edit%1").arg(static_cast<int>(row.Kind)));
        row.Edit->setToolTip(QStringLiteral("編集"));
        row.Edit->setVisible(false);
        // FRows is a fixed array member, so the row's address stays valid as long as the form
        // exists and the lambdas can hold it.
        TMaterialRow* target = &row;
        // activated fires only on a user choice, so the programmatic setCurrentIndex calls in
        // FillMaterialRows do not re-run SpecificationChosen and overwrite what they restored.
        connect(row.Specification, &QComboBox::activated, this, [this, target] { SpecificationChosen(*target); });
        connect(row.Edit, &QPushButton::clicked, this, [this, target] { EditSpecification(*target); });
        grid->addWidget(caption, r, 0);
        grid->addWidget(row.Specification, r, 1);
        grid->addWidget(row.Insulation, r, 2);
        grid->addWidget(row.Thickness, r, 3);
        grid->addWidget(row.Edit, r, 4);
        ++r;
    }
    // The foundation row has no construction column, only an insulation material and its thickness
    // in columns 2 and 3.
    auto* caption = new QLabel(QStringLiteral("基礎断熱"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FFoundationMaterial = new QComboBox;
    FFoundationMaterial->setObjectName(QStringLiteral("FoundationInsulationCombo"));
    FFoundationThickness = new QLineEdit;
    FFoundationThickness->setObjectName(QStringLiteral("FoundationThicknessEdit"));
    FFoundationThickness->setMaximumWidth(80);
    FFoundationThickness->setAlignment(Qt::AlignRight);
    grid->addWidget(caption, r, 0);
    grid->addWidget(FFoundationMaterial, r, 2);
    grid->addWidget(FFoundationThickness, r, 3);
    // Construction names are the longer ones: their column takes the larger share.
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    // The empty row below the entries takes the spare height, keeping the note at the bottom of
    // the page.
    grid->setRowStretch(r + 1, 1);
    grid->addWidget(Note(QStringLiteral("断熱材や厚さを変えると、新しい名前の設計仕様が作成されます。")), r + 2, 0, 1, 4);
    return page;
}

QWidget* TNewWizardForm::CreateNewNamePage()
{
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->setLabelAlignment(Qt::AlignRight);
    form->addRow(Note(QStringLiteral("断熱材または厚さを変更した設計仕様の名前を入力してください。")));
    // Every row gets a name field here; LeaveMaterialPage later shows only those whose
    // NeedsNewName is set.
    for (TMaterialRow& row : FRows) {
        row.NewName = new QLineEdit;
        row.NewName->setObjectName(QStringLiteral("NewName%1").arg(static_cast<int>(row.Kind)));
        row.NewNameLabel = new QLabel(row.Caption);
        form->addRow(row.NewNameLabel, row.NewName);
    }
    return page;
}

// ---- construction pages ---------------------------------------------------------------------

void TNewWizardForm::FillMaterialRows()
{
    // Which rows are active follows the insulation arrangement: the wall row always is, the
    // ceiling and roof rows exclude each other, and the floor row is active unless the foundation
    // is insulated. With roof and foundation both checked, only the wall and roof rows are active.
    const bool roof = FRoofInsulation->isChecked();
    const bool foundation = FFoundationInsulation->isChecked();
    FRows[0].Active = true;
    FRows[1].Active = !roof;
    FRows[2].Active = roof;
    FRows[3].Active = !foundation;
    for (TMaterialRow& row : FRows) {
        // The previous selections are kept by position, since clearing the combos loses them.
        const int specification = row.Specification->currentIndex();
        const int insulation = row.Insulation->currentIndex();
        row.Specification->clear();
        row.Insulation->clear();
        // A list holds both constructions and layer materials: planes go to the construction
        // combo, every other non-dummy material to the insulation combo.
        for (const auto& material : ListOf(row.Kind).Materials()) {
            if (dynamic_cast<const TPlaneMaterial*>(material.get()))
                row.Specification->addItem(Q(material->Title));
            else if (!dynamic_cast<const TDummyMaterial*>(material.get()))
                row.Insulation->addItem(Q(material->Title));
        }
        ShowFullNames(row.Specification);
        ShowFullNames(row.Insulation);
        row.Specification->setEnabled(row.Active);
        row.Insulation->setEnabled(row.Active);
        row.Thickness->setEnabled(row.Active);
        row.Edit->setVisible(false);
        // An inactive row keeps its filled lists but shows no choice, so none of its values is
        // checked or used later.
        if (!row.Active) {
            row.Specification->setCurrentIndex(-1);
            row.Insulation->setCurrentIndex(-1);
            row.Thickness->clear();
            continue;
        }
        // A position of -1 means the row had no selection before, as on the first fill after the
        // combos were built.
        if (specification < 0) {
            // A first run proposes the first construction of the list with its own insulation.
            row.Specification->setCurrentIndex(row.Specification->count() > 0 ? 0 : -1);
            SpecificationChosen(row);
            continue;
        }
        // Earlier positions are clamped to the new list length: an index of 5 in a list now 3 long
        // becomes 2, and an empty list gives -1 and no selection.
        row.Specification->setCurrentIndex(std::min(specification, row.Specification->count() - 1));
        row.Insulation->setCurrentIndex(std::min(insulation, row.Insulation->count() - 1));
        // SpecificationChosen is not called on this path, so the Edit button's visibility is
        // worked out here in the same way.
        const auto* shown = dynamic_cast<const TPlaneMaterial*>(ListOf(row.Kind).GetMaterial(S(row.Specification->currentText())));
        row.Edit->setVisible(shown && !dynamic_cast<const TMultipleMaterial*>(shown));
        // What the user chose and typed stays; only a construction without an insulation layer has
        // nothing to change.
        const TMaterial* layer = shown ? SpecificationInsulationLayer(*shown, ListOf(row.Kind)) : nullptr;
        row.Insulation->setEnabled(layer != nullptr);
        row.Thickness->setEnabled(dynamic_cast<const TConductionMaterial*>(layer) != nullptr);
    }
    // The foundation combo follows the same keep-by-position rule and is filled from the pkUnfloor
    // list with every non-dummy material.
    const int chosen = FFoundationMaterial->currentIndex();
    FFoundationMaterial->clear();
    for (const auto& material : ListOf(TPartKindType::pkUnfloor).Materials())
        if (!dynamic_cast<const TDummyMaterial*>(material.get()))
            FFoundationMaterial->addItem(Q(material->Title));
    ShowFullNames(FFoundationMaterial);
    FFoundationMaterial->setEnabled(foundation);
    FFoundationThickness->setEnabled(foundation);
    if (foundation) {
        // With no earlier choice, chosen is -1, so index stays below 0 and a proposal is searched
        // for.
        int index = std::min(chosen, FFoundationMaterial->count() - 1);
        if (index < 0) {
            // Proposes the list's first insulation rather than whatever material comes first.
            for (const auto& material : ListOf(TPartKindType::pkUnfloor).Materials())
                if (dynamic_cast<const TConductionMaterial*>(material.get()) &&
                    !dynamic_cast<const TDummyMaterial*>(material.get()) &&
                    material->Category.find("断熱材") != std::string::npos) {
                    // findText gives that title's position in the combo; if the list has no such
                    // material, index stays -1 and nothing is selected.
                    index = FFoundationMaterial->findText(Q(material->Title));
                    break;
                }
        }
        FFoundationMaterial->setCurrentIndex(index);
    } else {
        FFoundationMaterial->setCurrentIndex(-1);
        FFoundationThickness->clear();
    }
}

// The construction is looked up again by the shown title, so an empty combo or an unknown title
// gives null and leaves the insulation and thickness fields as they were.
void TNewWizardForm::SpecificationChosen(TMaterialRow& row)
{
    const auto* specification =
        dynamic_cast<const TPlaneMaterial*>(ListOf(row.Kind).GetMaterial(S(row.Specification->currentText())));
    // Only a free-form construction is edited here; a guided one is changed through its insulation.
    row.Edit->setVisible(row.Active && specification && !dynamic_cast<const TMultipleMaterial*>(specification));
    if (!specification)
        return;
    const TMaterial* layer = SpecificationInsulationLayer(*specification, ListOf(row.Kind));
    // The insulation combo is matched by title; a layer whose title the combo does not hold
    // (dummies are never added) gives -1, which clears and disables the choice.
    const int index = layer ? row.Insulation->findText(Q(layer->Title)) : -1;
    row.Insulation->setCurrentIndex(index);
    row.Insulation->setEnabled(index >= 0);
    // A thickness belongs to an insulation layer of its own; a construction without one has none
    // to change.
    const auto* conduction = dynamic_cast<const TConductionMaterial*>(layer);
    // The thickness is taken from the listed layer, so choosing a construction replaces any
    // thickness typed before.
    row.Thickness->setText(conduction ? Q(FloatToText(conduction->Thickness)) : QString());
    row.Thickness->setEnabled(conduction != nullptr);
}

void TNewWizardForm::EditSpecification(TMaterialRow& row)
{
    TMaterialDatabase& list = ListOf(row.Kind);
    const std::string chosenTitle = S(row.Specification->currentText());
    // The dialog works on a copy of the construction inside a copy of the list; the list and its
    // files change together only after OK, and a failed write leaves both as they were.
    TMaterialDatabase working;
    working.Assign(list);
    auto* chosen = dynamic_cast<TPlaneMaterial*>(working.GetMaterial(chosenTitle));
    // The button is shown only for free-form constructions; a title that working does not hold
    // also ends here without opening the dialog.
    if (!chosen || dynamic_cast<TMultipleMaterial*>(chosen))
        return;
    // The dialog edits a clone, so Cancel leaves working's own construction untouched.
    std::unique_ptr<TMaterial> edited = CloneMaterial(*chosen);
    auto* copy = static_cast<TPlaneMaterial*>(edited.get());
    TPlaneMaterialDialog dialog(working, row.Kind, FMaterials.MaterialDir(), copy, this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    try {
        dialog.WriteToEdited();
        const std::string title = copy->Title;
        if (title != chosenTitle)
            working.Insert(0, std::move(edited));
        else
            chosen->Assign(*copy);
        // Conduction values that depend on the edited construction are recomputed in working
        // before it is written, so the files and the list get the same values.
        UpdateMultipleMaterialConduction(working);
        UpdatePlaneMaterialConduction(row.Kind, working);
        // The current list is passed along with the working copy; an EListChangedElsewhere thrown
        // here is handled below by refilling the rows.
        const std::vector<std::string> notes =
            WriteMaterialListFiles(FMaterials.MaterialDir(), row.Kind, false, working, &list);
        list.Assign(working);
        ShowNotes(this, notes);
        // Refilling restores each row by position, which a construction inserted at the top shifts
        // by one, so the edited row is then reselected by its title and its insulation and
        // thickness refreshed.
        FillMaterialRows();
        row.Specification->setCurrentIndex(row.Specification->findText(Q(title)));
        SpecificationChosen(row);
    } catch (const EListChangedElsewhere& error) {
        // The choices now show what the other program wrote.
        FillMaterialRows();
        Refuse(QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        Refuse(QString::fromUtf8(error.what()));
    }
}

// Only active rows are checked, and a thickness only while its field is enabled, that is, while
// the construction has a conduction insulation layer. value only receives the parsed number and is
// not read afterwards.
bool TNewWizardForm::LeaveMaterialPage()
{
    struct Check {
        const TMaterialRow& row;
        const char* noSpecification;
        const char* badThickness;
    };
    const Check checks[] = {
        {FRows[0], "外壁の設計仕様選択してください", "外壁の断熱材の厚さが正しくありません"},
        {FRows[1], "天井の設計仕様選択してください", "天井の断熱材の厚さが正しくありません"},
        {FRows[2], "屋根の設計仕様選択してください", "屋根の断熱材の厚さが正しくありません"},
        {FRows[3], "床の設計仕様を選択してください", "床の断熱材の厚さが正しくありません"},
    };
    Extended value = 0;
    for (const Check& check : checks) {
        if (!check.row.Active)
            continue;
        if (check.row.Specification->currentIndex() < 0)
            return Refuse(QString::fromUtf8(check.noSpecification));
        if (check.row.Thickness->isEnabled() && !ReadInsulationThickness(S(check.row.Thickness->text()), value)) {
            check.row.Thickness->setFocus();
            return Refuse(QString::fromUtf8(check.badThickness));
        }
    }
    // The foundation fields are checked only when foundation insulation is chosen.
    if (FFoundationInsulation->isChecked()) {
        if (FFoundationMaterial->currentIndex() < 0)
            return Refuse(QStringLiteral("基礎断熱の断熱材を選択してください"));
        if (!ReadInsulationThickness(S(FFoundationThickness->text()), value)) {
            FFoundationThickness->setFocus();
            return Refuse(QStringLiteral("基礎断熱の断熱材の厚さが正しくありません"));
        }
    }
    // Every row's flag is cleared and recomputed, so an inactive row, or one set back to the
    // listed values, never asks for a name.
    for (TMaterialRow& row : FRows) {
        row.NeedsNewName = false;
        if (!row.Active)
            continue;
        const auto* specification =
            dynamic_cast<const TPlaneMaterial*>(ListOf(row.Kind).GetMaterial(S(row.Specification->currentText())));
        // SpecificationNeedsNewName compares the chosen insulation title and the typed thickness
        // with the construction in its list.
        row.NeedsNewName = specification && SpecificationNeedsNewName(*specification, ListOf(row.Kind),
                                                                       S(row.Insulation->currentText()),
                                                                       S(row.Thickness->text()));
        // The visibility set here decides which name fields the next page shows.
        row.NewName->setVisible(row.NeedsNewName);
        row.NewNameLabel->setVisible(row.NeedsNewName);
    }
    return true;
}

// A name is checked only against its own kind's list: an empty name, or one that list already
// holds, is refused.
bool TNewWizardForm::LeaveNewNamePage()
{
    for (const TMaterialRow& row : FRows) {
        if (!row.NeedsNewName)
            continue;
        const std::string name = S(row.NewName->text());
        if (name.empty())
            return Refuse(row.Caption + QStringLiteral("の設計仕様名を入力してください"));
        if (ListOf(row.Kind).GetMaterial(name))
            return Refuse(row.Caption + QStringLiteral("の設計仕様名はすでに登録されています"));
    }
    return true;
}

// Reads the site, structure and insulation arrangement, generates the storey parts into a building
// of its own, then resolves each active row to a construction name and thickness and lets
// TBuildingPartMaterial assign them. Every refusal returns false before FResult is set.
bool TNewWizardForm::Finish()
{
    TWizardInsulation insulation;
    insulation.IsRoofInsulation = FRoofInsulation->isChecked();
    insulation.IsFundationInsulation = FFoundationInsulation->isChecked();
    // An unselected direction combo gives -1, which is clamped to the first entry of
    // PlanDirections.
    insulation.PlanDirection = PlanDirections[std::max(0, FPlanDirection->currentIndex())];

    Extended foundationThickness = 0;
    // An empty foundation thickness is accepted as 0; only text that does not parse is refused.
    if (!FFoundationThickness->text().trimmed().isEmpty() && !ReadNumber(FFoundationThickness, foundationThickness))
        return Refuse(QStringLiteral("基礎断熱の厚さが正しくありません"));

    // Everything is built into a building of the wizard's own; the material lists change only
    // once the parts stand.
    auto building = std::make_unique<TBuilding>();
    // Site and structure are set only when their combos have a selection; the enum casts take the
    // combo position as the enum value, so the combo entries must follow the enum order.
    if (FPrefecture->currentIndex() >= 0)
        building->Prefecture = S(FPrefecture->currentText());
    if (FCity->currentIndex() >= 0)
        building->City = S(FCity->currentText());
    if (FStructure->currentIndex() >= 0)
        building->HouseMaterial = static_cast<THouseMaterialType>(FStructure->currentIndex());
    if (FForm->currentIndex() >= 0)
        building->Form = static_cast<THouseFormType>(FForm->currentIndex());
    building->Method = TBuildingMethodType::hmZairai;
    try {
        // A throw from part generation refuses before any material list has been touched.
        GenerateStoreyParts(*building, FStoreys, insulation);
    } catch (const std::exception& error) {
        return Refuse(QString::fromUtf8(error.what()));
    }

    TBuildingPartMaterial choice;
    // These pointers are indexed like FRows (wall, ceiling, roof, floor), so row i writes into the
    // matching field; inactive rows leave theirs as constructed.
    std::string* names[] = {&choice.WallInsulation, &choice.CeilingInsulation, &choice.RoofInsulation,
                            &choice.FloorInsulation};
    Extended* thicknesses[] = {&choice.WallThickness, &choice.CeilingThickness, &choice.RoofThickness,
                               &choice.FloorThickness};
    try {
        for (size_t i = 0; i < FRows.size(); ++i) {
            TMaterialRow& row = FRows[i];
            if (!row.Active)
                continue;
            TMaterialDatabase& list = ListOf(row.Kind);
            const auto* chosen = dynamic_cast<const TPlaneMaterial*>(list.GetMaterial(S(row.Specification->currentText())));
            std::string name = chosen ? chosen->Title : std::string();
            // A derived construction goes to the top of its kind's list with its conduction values
            // updated; if DeriveSpecification returns nothing, the chosen construction's own name
            // is used.
            if (row.NeedsNewName && chosen) {
                Extended thickness = 0;
                ReadNumber(row.Thickness, thickness);
                if (auto derived = DeriveSpecification(*chosen, list, S(row.NewName->text()),
                                                       S(row.Insulation->currentText()), thickness)) {
                    name = derived->Title;
                    list.Insert(0, std::move(derived));
                    UpdateMultipleMaterialConduction(list);
                    UpdatePlaneMaterialConduction(row.Kind, list);
                }
            }
            *names[i] = name;
            // The thickness comes from the construction the final name resolves to in the list, or
            // 0 if none does.
            const auto* named = dynamic_cast<const TPlaneMaterial*>(list.GetMaterial(name));
            *thicknesses[i] = named ? named->Thickness() : 0;
        }
    } catch (const std::exception& error) {
        return Refuse(QString::fromUtf8(error.what()));
    }
    choice.Building = building.get();
    choice.UnfloorInsulation = FFoundationInsulation->isChecked() ? S(FFoundationMaterial->currentText()) : std::string();
    choice.UnfloorThickness = foundationThickness;
    choice.AllMaterialDB = &FMaterials;
    choice.SetMaterial();
    // The building is handed over before saving, so a failed save still ends in success with a
    // building to take.
    FResult = std::move(building);
    try {
        ShowNotes(this, FMaterials.Save());
    } catch (const std::exception& error) {
        // The building is made; only the new constructions could not be written to the data folder.
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
    }
    // Clearing the flags keeps a later run from deriving constructions again before the material
    // page has recomputed them.
    for (TMaterialRow& row : FRows)
        row.NeedsNewName = false;
    return true;
}

} // namespace kalvora::app

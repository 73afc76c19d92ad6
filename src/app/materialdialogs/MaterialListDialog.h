#pragma once

#include "model/PartKind.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kalvora {
class TMaterial;
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

// Which list a list dialog shows.
enum class TListMode {
    lmSingle, // conduction lists (λ) and the door list (U)
    lmWindow, // the window list (U), window specifications left out
    lmGlass,  // the glass list (η)
};

// A material list in a modal dialog. It works on a private copy: キャンセル discards every change;
// OK writes that kind's files from the copy and only then takes the copy over, so the list in
// memory and its files never disagree. A write that fails keeps the dialog open and says why.
// Not editable, the dialog is a picker: double click or OK returns the chosen row.
class TMaterialListDialog : public QDialog {
    Q_OBJECT
public:
    TMaterialListDialog(TMaterialDatabase& list, TPartKindType kind, TListMode mode,
                        std::filesystem::path materialDir, QWidget* parent = nullptr);
    ~TMaterialListDialog() override;

    void SetValueTitle(const QString& title);
    void SetEditable(bool isEdit);
    void SetSelectName(const QString& name);
    void SetSelectCategory(const QString& category);
    void SetChangeOrderCategory(const std::string& category);
    // Offers only the entries `filter` accepts (and their categories).
    void SetFilter(std::function<bool(const TMaterial&)> filter);

    // The chosen row's title, empty when none.
    QString SelectName() const;
    QString SelectCategory() const;
    // The chosen row's material in the working copy (valid while the dialog exists).
    TMaterial* SelectMaterial() const;
    bool IsChange() const { return FIsChange; }
    TMaterialDatabase& WorkingList() { return *FTempDB; }

    void AddMaterial();
    void EditMaterial();
    void DeleteMaterial();
    void CopyMaterial();
    // 二重窓追加: a double window of two windows (glass list: a double glass of two glasses).
    void AddDoubleWindow();
    void MoveMaterial(int step);
    // The selected entry dropped on the row `targetRow`: it takes that entry's place. Refused
    // while a category other than すべて is chosen, where the order seen is not the list's.
    void DropMaterial(int targetRow);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillCategoryCombo();
    void FillMaterialList();
    void SelectTitle(const QString& title);
    // A new entry goes to the top of the working copy and is shown selected.
    void InsertNewMaterial(std::unique_ptr<TMaterial> material);
    void UpdateButtons();
    bool IsPeer(const TMaterial& material) const;
    std::vector<std::string> EntryCategories() const;
    bool IsShown(const TMaterial& material) const;

    TMaterialDatabase& FMaterialDB;
    std::unique_ptr<TMaterialDatabase> FTempDB;
    TPartKindType FPartKind;
    TListMode FMode;
    std::filesystem::path FMaterialDir;
    std::string FChangeOrderCategory;
    std::function<bool(const TMaterial&)> FFilter;
    bool FIsEdit = true;
    bool FIsChange = false;

    QComboBox* FCategoryCombo = nullptr;
    QLineEdit* FSearchEdit = nullptr;
    QTableWidget* FTable = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FEditButton = nullptr;
    QPushButton* FDeleteButton = nullptr;
    QPushButton* FCopyButton = nullptr;
    QPushButton* FUpButton = nullptr;
    QPushButton* FDownButton = nullptr;
    QPushButton* FDoubleWindowButton = nullptr;
};

// How a picker opens: its caption and value column, the name and category preselected, the
// category listed last and which entries it offers at all (every entry when empty).
struct TListPick {
    QString Caption;
    QString ValueTitle;
    QString Current;
    QString Category;
    std::string ChangeOrderCategory;
    std::function<bool(const TMaterial&)> Filter;
};

// What the user chose in a picker: the name (empty when cancelled or nothing was chosen) and the
// category the list showed when it was closed.
struct TListChoice {
    QString Name;
    QString Category;
};

// Shows `list` as a picker (not editable).
TListChoice PickFromList(QWidget* parent, TMaterialDatabase& list, TPartKindType kind, TListMode mode,
                         const std::filesystem::path& materialDir, const TListPick& pick);

} // namespace kalvora::app

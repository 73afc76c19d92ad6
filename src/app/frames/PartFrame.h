#pragma once

#include "base/Extended.h"
#include "model/PartKind.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QToolButton;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kalvora {
class TBasePart;
class TBuilding;
} // namespace kalvora

namespace kalvora::app {

// A grid of labelled inputs: caption right-aligned, the input, its unit. Rows are found again by
// their input, so a frame can show, hide or disable a whole row at once.
class TFormGrid {
public:
    explicit TFormGrid(QGridLayout* grid) : FGrid(grid) {}

    QLineEdit* AddLine(const char* objectName, const QString& caption, const QString& unit = {},
                       const QString& hint = {});
    QComboBox* AddCombo(const char* objectName, const QString& caption);
    QCheckBox* AddCheck(const char* objectName, const QString& caption);
    // A row whose input the caller made.
    void AddRow(QWidget* input, const QString& caption, const QString& unit = {});
    // A widget beside the last row's unit (a button that belongs to the input).
    void AddBeside(QWidget* widget);
    // A line of explanation under the inputs.
    QLabel* AddNote(const QString& text);
    // A label at the end of the row of `input` (after its unit and any widget beside it), shown
    // and enabled with the row.
    QLabel* AddValueLabel(QWidget* input);

    QLabel* Caption(QWidget* input) const { return FCaptions.value(input); }
    int CaptionWidth() const;
    void SetCaptionWidth(int width);
    void SetRowVisible(QWidget* input, bool visible);
    void SetRowEnabled(QWidget* input, bool enabled);

private:
    QGridLayout* FGrid;
    int FRow = 0;
    QHash<QWidget*, QList<QWidget*>> FRows;
    QWidget* FLastInput = nullptr; // the input of the last row, which AddBeside joins
    QHash<QWidget*, QLabel*> FCaptions;
};

// The editor of one part in the right-hand pane. It shows the part's values (SetPart), tracks
// whether anything changed (IsChange) and writes its inputs back on commit (GetInputData), where
// each number that does not convert is refused with a message of its own: that field of the part
// keeps its value, the others are still written and the commit answers false.
//
// Looking never edits: a commit writes back only the inputs whose contents differ from what the
// frame showed for the part (IsEdited). A value the frame does not offer, or shows differently
// from how it is stored (a construction's thickness, a strip foundation's slab height), stays as
// stored until the user changes that input.
//
// The base frame edits the title only and serves the groups.
class TPartFrame : public QWidget {
    Q_OBJECT
public:
    explicit TPartFrame(QWidget* parent = nullptr);

    TBasePart* Part() const { return FPart; }
    // Binds the frame to `part` (not owned) and shows its values.
    void SetPart(TBasePart* part);
    bool IsChange() const { return FIsChange; }
    void SetIsChange(bool value) { FIsChange = value; }
    QLineEdit* TitleEdit() const { return FTitleEdit; }

    // Which inputs are shown and enabled, from the current inputs.
    virtual void RefreshControls() {}
    // Commit: writes the inputs into the part; false when an input was refused.
    virtual bool GetInputData();
    // After a commit that took every input: what the frame shows is now the part's.
    void MarkCommitted() { RememberShown(); }
    // Shows the bound part's values.
    virtual void SetInputData();
    // Follows a new design choice.
    virtual void ChangeMaterial() { RefreshControls(); }

    // Opens a material list as a picker: the name chosen, or an empty text when the user cancelled.
    // `category` preselects the list's category and, on OK, takes the one the user left chosen.
    // The main window installs it once; `mode` is a TListMode of the list dialogs.
    using TListPicker = std::function<QString(QWidget* parent, TPartKindType kind, int mode, const QString& current,
                                              QString& category)>;
    static void SetListPicker(TListPicker picker);

signals:
    // The first change of an input since the part was shown.
    void Edited();
    // The title, or a wall's direction, changed: the node text follows.
    void TitleChanged();
    // An input whose change shows elsewhere at once (a wall's direction) wants the frame committed.
    void CommitRequested();
    // The user picked another design.
    void MaterialChanged();

protected:
    // A list button beside the last row of `grid`: the name picked from the list of `kind` is
    // chosen in `combo` as if the user had picked it there. The list opens on `*category` (the
    // category remembered for the kind) and remembers the one the user left chosen.
    QToolButton* AddListButton(TFormGrid& grid, QComboBox* combo, const QString& hint, TPartKindType kind, int mode,
                               QString* category);

    // The building the part belongs to; null for a part outside a building.
    TBuilding* OwnerBuilding() const;
    QVBoxLayout* Body() const { return FBody; }
    // A titled group of rows, added to the frame's body; tail groups stay below all others.
    TFormGrid& AddGroup(const QString& title, QGroupBox** box = nullptr, bool isTail = false);
    TFormGrid& MainGrid() { return *FMainGrid; }

    void Changed();
    // Whether the user changed the input since the part was shown (an input the frame did not
    // show counts as changed).
    bool IsEdited(const QWidget* input) const;
    // Every change of the input sets the change flag; a check also re-derives the controls.
    void Watch(QLineEdit* edit);
    void Watch(QComboBox* combo);
    void Watch(QCheckBox* check);
    // A formula input shows beside it what it evaluates to as the user types (「= 12.35 ㎡」, as
    // the part will round it) and marks at once a formula that does not evaluate.
    // `isArea`: an area formula, else a length.
    void WatchFormula(TFormGrid& grid, QLineEdit* edit, bool isArea);

    // Number inputs: shown in the program's number text, read back with the same rules.
    static void ShowNumber(QLineEdit* edit, Extended value);
    static void ShowInteger(QLineEdit* edit, int value);
    // Each Read writes an input into its field only when the input was edited. A number text
    // that does not convert shows `message`, leaves the field and clears `ok`.
    bool ReadNumber(QLineEdit* edit, Extended& field, const char* message, bool& ok);
    bool ReadInteger(QLineEdit* edit, int& field, const char* message, bool& ok);
    void ReadText(QLineEdit* edit, std::string& field);
    // A formula the evaluator would cut short is refused as the document reader refuses it:
    // "<caption>の式が長すぎます ...". `isArea`: an area (prepared as areas are) or a length.
    void ReadFormula(QLineEdit* edit, std::string& field, const QString& caption, bool isArea, bool& ok);
    void ReadCheck(QAbstractButton* check, bool& field);
    // The selector's value (its stored text for an entry shown as not offered).
    void ReadChoice(QComboBox* combo, std::string& field);
    // The entry's position as an enumeration; nothing is written while no entry is selected.
    template <typename E> void ReadIndex(QComboBox* combo, E& field)
    {
        if (const int index = EditedIndex(combo); index >= 0)
            field = static_cast<E>(index);
    }
    // The selected position when the user changed the selector, else -1.
    int EditedIndex(const QComboBox* combo) const;
public:
    // Fills a pick-only selector with `names` and keeps or clears the selection by text.
    static void FillCombo(QComboBox* combo, const std::vector<std::string>& names);
    // Selects the entry of that text, or none when there is none; selecting the entry that is
    // already selected is no change.
    static void SelectText(QComboBox* combo, const std::string& text);
    static void SelectIndex(QComboBox* combo, int index);
    // Shows a stored value: selects its entry, or, for a value the selector does not offer, a
    // disabled entry 「<value> (<note>)」 that stands for it, so the value is seen and kept.
    static void ShowChoice(QComboBox* combo, const std::string& value, const QString& note = NotListedNote);
    static const QString NotListedNote;
    // The value the selector shows: the entry's text, the stored value of an entry that is not
    // offered, empty with no selection.
    static std::string ComboText(const QComboBox* combo);
    // The position of the selected entry among those offered; -1 for none or one not offered.
    static int ComboIndex(const QComboBox* combo);

protected:
    static std::string Text(const QLineEdit* edit);
    static void ShowText(QLineEdit* edit, const std::string& text);

private:
    void OrderTabs();
    // Remembers what every input shows; IsEdited compares against it.
    void RememberShown();
    static QString InputState(const QWidget* input);

    TBasePart* FPart = nullptr;
    bool FIsChange = false;
    QHash<const QWidget*, QString> FShown;
    QVBoxLayout* FBody = nullptr;
    QLineEdit* FTitleEdit = nullptr;
    TFormGrid* FMainGrid = nullptr;
    int FTailCount = 0;
    std::vector<std::unique_ptr<TFormGrid>> FGrids;
};

} // namespace kalvora::app

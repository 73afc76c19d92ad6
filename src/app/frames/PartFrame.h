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
    // Shows the bound part's values.
    virtual void SetInputData();
    // Follows a new design choice.
    virtual void ChangeMaterial() { RefreshControls(); }

    // Opens a material list as a picker: the name chosen, or an empty text when the user cancelled.
    // The main window installs it once; `mode` is a TListMode of the list dialogs.
    using TListPicker = std::function<QString(QWidget* parent, TPartKindType kind, int mode, const QString& current)>;
    static void SetListPicker(TListPicker picker);

signals:
    // The title, or a wall's direction, changed: the node text follows.
    void TitleChanged();
    // The user picked another design.
    void MaterialChanged();

protected:
    // A list button beside the last row of `grid`: the name picked from the list of `kind` is
    // chosen in `combo` as if the user had picked it there.
    QToolButton* AddListButton(TFormGrid& grid, QComboBox* combo, const QString& hint, TPartKindType kind, int mode);

    // The building the part belongs to; null for a part outside a building.
    TBuilding* OwnerBuilding() const;
    QVBoxLayout* Body() const { return FBody; }
    // A titled group of rows, added to the frame's body; tail groups stay below all others.
    TFormGrid& AddGroup(const QString& title, QGroupBox** box = nullptr, bool isTail = false);
    TFormGrid& MainGrid() { return *FMainGrid; }

    void Changed() { FIsChange = true; }
    // Every change of the input sets the change flag; a check also re-derives the controls.
    void Watch(QLineEdit* edit);
    void Watch(QComboBox* combo);
    void Watch(QCheckBox* check);

    // Number inputs: shown in the program's number text, read back with the same rules.
    static void ShowNumber(QLineEdit* edit, Extended value);
    static void ShowInteger(QLineEdit* edit, int value);
    // Reads `edit` into `field`; a text that does not convert shows `message`, leaves the field
    // and clears `ok`.
    bool ReadNumber(QLineEdit* edit, Extended& field, const char* message, bool& ok);
    bool ReadInteger(QLineEdit* edit, int& field, const char* message, bool& ok);
public:
    // Fills a pick-only selector with `names` and keeps or clears the selection by text.
    static void FillCombo(QComboBox* combo, const std::vector<std::string>& names);
    // Selects the entry of that text, or none when there is none; selecting the entry that is
    // already selected is no change.
    static void SelectText(QComboBox* combo, const std::string& text);
    static void SelectIndex(QComboBox* combo, int index);

protected:
    static std::string ComboText(const QComboBox* combo);
    static std::string Text(const QLineEdit* edit);
    static void ShowText(QLineEdit* edit, const std::string& text);

private:
    void OrderTabs();

    TBasePart* FPart = nullptr;
    bool FIsChange = false;
    QVBoxLayout* FBody = nullptr;
    QLineEdit* FTitleEdit = nullptr;
    TFormGrid* FMainGrid = nullptr;
    int FTailCount = 0;
    std::vector<std::unique_ptr<TFormGrid>> FGrids;
};

} // namespace kalvora::app

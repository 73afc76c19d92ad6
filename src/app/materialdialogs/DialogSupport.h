#pragma once

#include <QDialog>
#include <QString>
#include <QTableWidgetItem>

#include <string>
#include <vector>

class QComboBox;
class QTableWidget;
#include <QDialogButtonBox>
class QLineEdit;
class QWidget;

namespace kalvora {
class TMaterial;
class TMaterialDatabase;
} // namespace kalvora

// Small pieces shared by the material and design specification dialogs.
namespace kalvora::app {

inline QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}
inline std::string S(const QString& text)
{
    return text.trimmed().toStdString();
}

// A table cell that holds a number as the lists show it ("-", "0.038", "1.50"): right-aligned and
// sorted by its value, "-" and empty cells first.
class TNumberItem : public QTableWidgetItem {
public:
    explicit TNumberItem(const QString& text);
    bool operator<(const QTableWidgetItem& other) const override;
};

// Shows `message` as an error and gives `focus` the input focus; returns false so that a check can
// `return Refuse(...)`.
bool Refuse(QWidget* parent, const std::string& message, QWidget* focus = nullptr);

// The OK / キャンセル buttons every dialog ends with, OK as the default.
QDialogButtonBox* MakeOkCancel(QDialog* dialog);

// An editable category selector filled with `items`, showing `current`.
void FillCategoryCombo(QComboBox* combo, const std::vector<std::string>& items, const std::string& current);

// Material names of `list` that are not design specifications, in list order; entries of exactly
// `lastCategory` (when not empty) after all others. With `insulationOnly` only insulators.
QStringList LayerMaterialNames(const TMaterialDatabase& list, bool insulationOnly = false,
                               const std::string& lastCategory = {});

// Selects and shows the row whose first column reads `title`; no row is selected when none does.
void SelectRowByTitle(QTableWidget* table, const QString& title);

// A drop-down of names with `current` selected (kept as typed text when it is not among them).
void FillNameCombo(QComboBox* combo, const QStringList& names, const QString& current);

// The window entries' frame kinds ("FrameKindCombo"), in ordinal order with their factors, the
// first (not considered) chosen.
QComboBox* FrameKindCombo(QWidget* parent);

} // namespace kalvora::app

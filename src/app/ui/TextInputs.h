#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace kalvora::app {

QLineEdit* MakeLineEdit(const char* objectName, QWidget* parent);
// The widgets side by side in one row of a form, left-aligned unless `stretch` is false.
QWidget* MakeRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true);

// The grade of an architect or an architect's office: "一級", "二級", "木造", or any text typed.
QComboBox* MakeGradeCombo(const char* objectName, QWidget* parent);

// A list of lines kept in a document (notes, remarks) shown in a memo and read back.
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);

} // namespace kalvora::app

#pragma once

#include <initializer_list>
#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

namespace kalvora::app {

QLineEdit* MakeLineEdit(const char* objectName, QWidget* parent);
// The widgets side by side in one row of a form, left-aligned unless `stretch` is false.
QWidget* MakeRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch = true);

// The grade of an architect or an architect's office: "一級", "二級", "木造", or any text typed.
QComboBox* MakeGradeCombo(const char* objectName, QWidget* parent);

// A memo of several lines; Tab leaves it for the next input.
QPlainTextEdit* MakeMemo(const char* objectName, QWidget* parent, int height);

// The architect's inputs and those of the architect's office, in two titled groups.
struct TArchitectInputs {
    QGroupBox* ArchitectGroup = nullptr;
    QLineEdit* Name = nullptr;
    QComboBox* Grade = nullptr; // 一級 / 二級 / 木造 建築士
    QLineEdit* Regist = nullptr;
    QLineEdit* Number = nullptr;
    QGroupBox* OfficeGroup = nullptr;
    QLineEdit* Office = nullptr;
    QLineEdit* OfficeAddress = nullptr;
    QComboBox* OfficeGrade = nullptr; // 一級 / 二級 / 木造 建築士事務所
};
TArchitectInputs MakeArchitectInputs(QWidget* parent, const QString& architectTitle, const QString& officeTitle);

// A list of lines kept in a document (notes, remarks) shown in a memo and read back.
void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines);
std::vector<std::string> MemoLines(const QPlainTextEdit* memo);

} // namespace kalvora::app

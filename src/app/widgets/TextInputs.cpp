/*
 * Builds the named input widgets for forms, including the grouped architect and office inputs. It
 * also moves document line lists into and out of memos. MakeArchitectInputs composes the smaller
 * factories into two group boxes. It returns a struct of pointers so that callers can read and
 * fill each input, while Qt parents own all the widgets. ShowLines and MemoLines are a pair that
 * join and split on '\n'.
 */
#include "widgets/TextInputs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>

namespace kalvora::app {

QLineEdit* MakeLineEdit(const char* objectName, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(objectName));
    return edit;
}

QWidget* MakeRow(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretch)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets) {
        // Reparenting puts the row in charge of each widget, including labels that were created
        // with no parent.
        widget->setParent(row);
        layout->addWidget(widget);
    }
    if (stretch)
        layout->addStretch();
    return row;
}

QComboBox* MakeGradeCombo(const char* objectName, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->setEditable(true);
    // Editable, so these three grades are only suggestions and any typed text is kept.
    combo->addItems({QStringLiteral("一級"), QStringLiteral("二級"), QStringLiteral("木造")});
    combo->setMinimumWidth(80);
    return combo;
}

QPlainTextEdit* MakeMemo(const char* objectName, QWidget* parent, int height)
{
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(objectName));
    memo->setTabChangesFocus(true);
    // The height is fixed, so the memo does not grow with the form; longer text scrolls.
    memo->setFixedHeight(height);
    return memo;
}

TArchitectInputs MakeArchitectInputs(QWidget* parent, const QString& architectTitle, const QString& officeTitle)
{
    TArchitectInputs inputs;
    // The group is stored in the struct and also kept locally as the parent for the inputs created
    // below.
    QGroupBox* architect = inputs.ArchitectGroup = new QGroupBox(architectTitle, parent);
    auto* architectForm = new QFormLayout(architect);
    inputs.Name = MakeLineEdit("ArchitectNameEdit", architect);
    architectForm->addRow(QStringLiteral("氏名"), inputs.Name);
    // The grade combo is not given its own form row; it goes into the qualification row below.
    inputs.Grade = MakeGradeCombo("ArchitectCombo", architect);
    inputs.Regist = MakeLineEdit("ArchitectRegistEdit", architect);
    inputs.Regist->setPlaceholderText(QStringLiteral("大臣 / 知事"));
    inputs.Number = MakeLineEdit("ArchitectNumberEdit", architect);
    // The number field is capped at 110 px so the closing "号" label stays next to it.
    inputs.Number->setMaximumWidth(110);
    // The qualification row reads as one phrase: grade, "建築士", a full-width space, issuing
    // authority, "登録 第", number, "号"; the unparented labels are adopted by the row.
    architectForm->addRow(QStringLiteral("資格"),
                          MakeRow(architect, {inputs.Grade, new QLabel(QStringLiteral("建築士")),
                                              new QLabel(QStringLiteral("　")), inputs.Regist,
                                              new QLabel(QStringLiteral("登録 第")), inputs.Number,
                                              new QLabel(QStringLiteral("号"))}));

    QGroupBox* office = inputs.OfficeGroup = new QGroupBox(officeTitle, parent);
    auto* officeForm = new QFormLayout(office);
    inputs.Office = MakeLineEdit("ArchitectOfficeEdit", office);
    officeForm->addRow(QStringLiteral("名称"), inputs.Office);
    inputs.OfficeAddress = MakeLineEdit("ArchitectOfficeAddressEdit", office);
    officeForm->addRow(QStringLiteral("所在地"), inputs.OfficeAddress);
    inputs.OfficeGrade = MakeGradeCombo("ArchitectOfficeClassificationCombo", office);
    officeForm->addRow(QStringLiteral("区分"),
                       MakeRow(office, {inputs.OfficeGrade, new QLabel(QStringLiteral("建築士事務所"))}));
    // Both groups are parented to `parent` but placed in no layout; the caller must add them where
    // they belong.
    return inputs;
}

void ShowLines(QPlainTextEdit* memo, const std::vector<std::string>& lines)
{
    QStringList list;
    for (const std::string& line : lines)
        list << QString::fromStdString(line);
    memo->setPlainText(list.join(QLatin1Char('\n')));
}

std::vector<std::string> MemoLines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    std::vector<std::string> lines;
    if (text.isEmpty())
        return lines;
    // One string per line; an empty memo gives an empty vector, so ShowLines of {""} reads back as
    // {}.
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace kalvora::app

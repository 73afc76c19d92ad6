/*
 * Small helpers that create named form inputs and move a list of text lines into and out of a
 * plain-text memo. ShowLines and MemoLines are meant to be used as a pair, joining and splitting
 * on '\n'.
 */
#include "ui/TextInputs.h"

#include <QComboBox>
#include <QHBoxLayout>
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
        // Each widget is reparented to the row, so the row owns it even if it was created with
        // another parent.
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
    // The combo is editable, so the three entries are only suggestions and any typed grade is
    // kept.
    combo->addItems({QStringLiteral("一級"), QStringLiteral("二級"), QStringLiteral("木造")});
    combo->setMinimumWidth(80);
    return combo;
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
    // Empty text gives no lines rather than one empty line; so ShowLines of {""} reads back as {},
    // while {"a", ""} reads back unchanged.
    if (text.isEmpty())
        return lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    return lines;
}

} // namespace kalvora::app

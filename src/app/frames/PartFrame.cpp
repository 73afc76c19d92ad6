#include "frames/PartFrame.h"

#include "ui/Prompts.h"

#include "base/NumberText.h"
#include "model/BasePart.h"
#include "model/Building.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

namespace {

QLabel* NewCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

void TFormGrid::AddRow(QWidget* input, const QString& caption, const QString& unit)
{
    QWidget* parent = FGrid->parentWidget();
    QList<QWidget*> row{input};
    if (!caption.isEmpty()) {
        QLabel* label = NewCaption(caption, parent);
        label->setBuddy(input);
        FGrid->addWidget(label, FRow, 0);
        FCaptions.insert(input, label);
        row << label;
    }
    FGrid->addWidget(input, FRow, 1);
    if (!unit.isEmpty()) {
        auto* unitLabel = new QLabel(unit, parent);
        FGrid->addWidget(unitLabel, FRow, 2);
        row << unitLabel;
    }
    FRows.insert(input, row);
    FLastInput = input;
    ++FRow;
}

QLineEdit* TFormGrid::AddLine(const char* objectName, const QString& caption, const QString& unit, const QString& hint)
{
    auto* edit = new QLineEdit(FGrid->parentWidget());
    edit->setObjectName(QString::fromLatin1(objectName));
    if (!hint.isEmpty())
        edit->setToolTip(hint);
    AddRow(edit, caption, unit);
    return edit;
}

QComboBox* TFormGrid::AddCombo(const char* objectName, const QString& caption)
{
    auto* combo = new QComboBox(FGrid->parentWidget());
    combo->setObjectName(QString::fromLatin1(objectName));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(16);
    AddRow(combo, caption);
    return combo;
}

QCheckBox* TFormGrid::AddCheck(const char* objectName, const QString& caption)
{
    auto* check = new QCheckBox(caption, FGrid->parentWidget());
    check->setObjectName(QString::fromLatin1(objectName));
    AddRow(check, QString());
    return check;
}

void TFormGrid::AddBeside(QWidget* widget)
{
    FGrid->addWidget(widget, FRow - 1, 3);
    // It is shown and enabled with its row.
    if (FLastInput)
        FRows[FLastInput] << widget;
}

QLabel* TFormGrid::AddNote(const QString& text)
{
    auto* note = new QLabel(text, FGrid->parentWidget());
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: palette(mid);"));
    FGrid->addWidget(note, FRow++, 1, 1, 2);
    FRows.insert(note, {note});
    FLastInput = note;
    return note;
}

int TFormGrid::CaptionWidth() const
{
    int width = 0;
    for (const QLabel* caption : FCaptions)
        width = std::max(width, caption->sizeHint().width());
    return width;
}

void TFormGrid::SetCaptionWidth(int width)
{
    FGrid->setColumnMinimumWidth(0, width);
}

void TFormGrid::SetRowVisible(QWidget* input, bool visible)
{
    for (QWidget* widget : FRows.value(input, {input}))
        widget->setVisible(visible);
}

void TFormGrid::SetRowEnabled(QWidget* input, bool enabled)
{
    for (QWidget* widget : FRows.value(input, {input}))
        widget->setEnabled(enabled);
}

TPartFrame::TPartFrame(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PartFrame"));
    FBody = new QVBoxLayout(this);
    FBody->setContentsMargins(12, 12, 12, 12);
    FBody->setSpacing(10);
    FBody->addStretch(1);
    FMainGrid = &AddGroup(QStringLiteral("基本"));
    FTitleEdit = FMainGrid->AddLine("TitleEdit", QStringLiteral("タイトル"));
    connect(FTitleEdit, &QLineEdit::textChanged, this, [this] {
        Changed();
        emit TitleChanged();
    });
}

TFormGrid& TPartFrame::AddGroup(const QString& title, QGroupBox** box, bool isTail)
{
    auto* group = new QGroupBox(title, this);
    auto* grid = new QGridLayout(group);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(2, 56);
    grid->setHorizontalSpacing(8);
    FBody->insertWidget(FBody->count() - 1 - (isTail ? 0 : FTailCount), group);
    if (isTail)
        ++FTailCount;
    FGrids.push_back(std::make_unique<TFormGrid>(grid));
    if (box)
        *box = group;
    return *FGrids.back();
}

void TPartFrame::SetPart(TBasePart* part)
{
    FPart = part;
    SetInputData();
    // The inputs of every group line up under one another.
    int width = 0;
    for (const auto& grid : FGrids)
        width = std::max(width, grid->CaptionWidth());
    for (const auto& grid : FGrids)
        grid->SetCaptionWidth(width);
    OrderTabs();
}

void TPartFrame::OrderTabs()
{
    // The Tab key follows the page as it reads: group by group, row by row, left to right,
    // whichever class made the input first.
    QList<QWidget*> chain;
    for (int i = 0; i < FBody->count(); ++i) {
        QWidget* box = FBody->itemAt(i)->widget();
        auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
        if (!grid)
            continue;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                QWidget* input = item ? item->widget() : nullptr;
                if (input && (input->focusPolicy() & Qt::TabFocus) && !chain.contains(input))
                    chain << input;
            }
        }
    }
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

TBuilding* TPartFrame::OwnerBuilding() const
{
    return FPart ? dynamic_cast<TBuilding*>(FPart->TopOwner()) : nullptr;
}

void TPartFrame::SetInputData()
{
    if (FPart)
        ShowText(FTitleEdit, FPart->Title);
    RefreshControls();
    FIsChange = false;
}

bool TPartFrame::GetInputData()
{
    if (FPart)
        FPart->Title = Text(FTitleEdit);
    return true;
}

void TPartFrame::Watch(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
}

void TPartFrame::Watch(QComboBox* combo)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
}

void TPartFrame::Watch(QCheckBox* check)
{
    connect(check, &QCheckBox::toggled, this, [this] {
        Changed();
        RefreshControls();
    });
}

void TPartFrame::ShowNumber(QLineEdit* edit, Extended value)
{
    edit->setText(QString::fromStdString(FloatToText(value)));
}

void TPartFrame::ShowInteger(QLineEdit* edit, int value)
{
    edit->setText(QString::fromStdString(IntToText(value)));
}

bool TPartFrame::ReadNumber(QLineEdit* edit, Extended& field, const char* message, bool& ok)
{
    Extended value = 0;
    if (TryTextToFloat(Text(edit), value)) {
        field = value;
        return true;
    }
    ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(message));
    ok = false;
    return false;
}

bool TPartFrame::ReadInteger(QLineEdit* edit, int& field, const char* message, bool& ok)
{
    std::int64_t value = 0;
    if (TryTextToInt(Text(edit), value) && value >= INT32_MIN && value <= INT32_MAX) {
        field = static_cast<int>(value);
        return true;
    }
    ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(message));
    ok = false;
    return false;
}

void TPartFrame::FillCombo(QComboBox* combo, const std::vector<std::string>& names)
{
    const QString current = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& name : names)
        combo->addItem(QString::fromStdString(name));
    combo->setCurrentIndex(combo->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TPartFrame::SelectText(QComboBox* combo, const std::string& text)
{
    SelectIndex(combo, text.empty() ? -1
                                    : combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TPartFrame::SelectIndex(QComboBox* combo, int index)
{
    // QComboBox reports a change even when "no entry" is chosen again.
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

std::string TPartFrame::ComboText(const QComboBox* combo)
{
    return combo->currentIndex() < 0 ? std::string() : combo->currentText().toStdString();
}

std::string TPartFrame::Text(const QLineEdit* edit)
{
    return edit->text().toStdString();
}

void TPartFrame::ShowText(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
}

namespace {

TPartFrame::TListPicker& ListPicker()
{
    static TPartFrame::TListPicker picker;
    return picker;
}

} // namespace

void TPartFrame::SetListPicker(TListPicker picker)
{
    ListPicker() = std::move(picker);
}

QToolButton* TPartFrame::AddListButton(TFormGrid& grid, QComboBox* combo, const QString& hint, TPartKindType kind,
                                       int mode)
{
    auto* button = new QToolButton(this);
    button->setObjectName(combo->objectName() + QStringLiteral("ListButton"));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    grid.AddBeside(button);
    connect(button, &QToolButton::clicked, this, [this, combo, kind, mode] {
        if (!ListPicker())
            return;
        const QString chosen = ListPicker()(this, kind, mode, combo->currentText());
        const int index = chosen.isEmpty() ? -1 : combo->findText(chosen);
        if (index < 0)
            return;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    });
    return button;
}

} // namespace kalvora::app

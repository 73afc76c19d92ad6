/*
 * Builds the form that edits one part. TFormGrid lays each row into a QGridLayout with caption,
 * input, unit, a widget beside it and a value label in columns 0 to 4, and it remembers the row's
 * widgets under its input so the whole row can be hidden or disabled at once. TPartFrame stacks
 * titled groups of such grids above a stretch. SetPart shows the part and then records what each
 * input shows, so the Read helpers write back only the inputs whose state has changed since then.
 * A selector may end with a disabled entry that stands for a stored value the list does not offer,
 * and ComboText, ComboIndex and FillCombo read through it.
 */
#include "frames/PartFrame.h"

#include "widgets/ListWidgets.h"
#include "widgets/Prompts.h"

#include "base/NumberText.h"
#include "model/BasePart.h"
#include "model/Building.h"
#include "model/Expression.h"
#include "model/Part.h"
#include "base/DisplayNumber.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

namespace {

// The roles of an entry that stands for a stored value the selector does not offer.
constexpr int StoredValueRole = Qt::UserRole;
constexpr int NoteRole = Qt::UserRole + 1;

QLabel* NewCaption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

// Fills column 0 with the caption, column 1 with the input and column 2 with the unit. The row
// list starts with the input itself, so SetRowVisible and SetRowEnabled also reach the labels.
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
    // AddBeside joins this row, so a button must be added right after the row it belongs to.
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
    // The check carries its own text, so its caption column stays empty and it plays no part in
    // CaptionWidth.
    AddRow(check, QString());
    return check;
}

void TFormGrid::AddBeside(QWidget* widget)
{
    // FRow has already moved past the last row, so FRow - 1 is that row; column 3 lies between the
    // unit and the value label.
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
    // The note spans columns 1 and 2 on a row of its own and becomes the last input, so a later
    // AddBeside joins the note's row.
    FGrid->addWidget(note, FRow++, 1, 1, 2);
    FRows.insert(note, {note});
    FLastInput = note;
    return note;
}

QLabel* TFormGrid::AddValueLabel(QWidget* input)
{
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    // Finds the row the input sits on, so the value label lands in column 4 of that same row.
    FGrid->getItemPosition(FGrid->indexOf(input), &row, &column, &rowSpan, &columnSpan);
    auto* label = new QLabel(FGrid->parentWidget());
    FGrid->addWidget(label, row, 4);
    FRows[input] << label;
    return label;
}

int TFormGrid::CaptionWidth() const
{
    int width = 0;
    // Only rows added with a caption count, because FCaptions holds nothing else.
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
    // An input that was never added as a row falls back to a list of just itself, so the call
    // still reaches that widget.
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
    // The stretch goes in first and groups are inserted before it, which keeps the groups packed
    // at the top.
    FBody->addStretch(1);
    // This pointer stays valid as FGrids grows, because each TFormGrid lives on the heap behind
    // its unique_ptr.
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
    // Example: with the body [G1, T1, stretch] and FTailCount 1, count is 3. A plain group goes in
    // at 3-1-1 = 1, above T1. A tail group goes in at 3-1-0 = 2, below T1 and above the stretch.
    FBody->insertWidget(FBody->count() - 1 - (isTail ? 0 : FTailCount), group);
    if (isTail)
        ++FTailCount;
    FGrids.push_back(std::make_unique<TFormGrid>(grid));
    if (box)
        *box = group;
    return *FGrids.back();
}

const QString TPartFrame::NotListedNote = QStringLiteral("一覧にありません");

void TPartFrame::SetPart(TBasePart* part)
{
    FPart = part;
    // The inputs are filled before RememberShown takes its snapshot. What SetInputData and
    // RefreshControls set therefore counts as shown, not as edited.
    SetInputData();
    RememberShown();
    // The inputs of every group line up under one another.
    int width = 0;
    // Captions are measured across every group and set to the widest, so all inputs share one left
    // edge.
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
        // The stretch item has no widget and is skipped, and so is any widget without a grid
        // layout.
        QWidget* box = FBody->itemAt(i)->widget();
        auto* grid = box ? qobject_cast<QGridLayout*>(box->layout()) : nullptr;
        if (!grid)
            continue;
        for (int row = 0; row < grid->rowCount(); ++row) {
            for (int column = 0; column < grid->columnCount(); ++column) {
                QLayoutItem* item = grid->itemAtPosition(row, column);
                QWidget* input = item ? item->widget() : nullptr;
                // A widget that spans several cells is met more than once, and contains() keeps it
                // only once. Labels have no tab focus and drop out.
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
    // The cast yields null whenever the top owner is not a TBuilding.
    return FPart ? dynamic_cast<TBuilding*>(FPart->TopOwner()) : nullptr;
}

void TPartFrame::SetInputData()
{
    if (FPart)
        ShowText(FTitleEdit, FPart->Title);
    RefreshControls();
    // ShowText fires textChanged and so Changed(), which would otherwise leave the frame marked as
    // changed.
    FIsChange = false;
}

bool TPartFrame::GetInputData()
{
    if (FPart)
        ReadText(FTitleEdit, FPart->Title);
    return true;
}

void TPartFrame::Changed()
{
    // Edited is sent only on the first change, until something clears FIsChange again.
    if (FIsChange)
        return;
    FIsChange = true;
    emit Edited();
}

QString TPartFrame::InputState(const QWidget* input)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(input))
        return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(input))
        return QString::fromStdString(ComboText(combo));
    if (const auto* button = qobject_cast<const QAbstractButton*>(input))
        return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

void TPartFrame::RememberShown()
{
    FShown.clear();
    // findChildren searches every descendant, but only line edits, selectors and checkable buttons
    // are recorded, so the "..." list buttons are left out.
    for (const QWidget* input : findChildren<QWidget*>()) {
        const auto* button = qobject_cast<const QAbstractButton*>(input);
        if (qobject_cast<const QLineEdit*>(input) || qobject_cast<const QComboBox*>(input) ||
            (button && button->isCheckable()))
            FShown.insert(input, InputState(input));
    }
    // What the frame itself set while showing the part is not the user's change.
    FIsChange = false;
}

bool TPartFrame::IsEdited(const QWidget* input) const
{
    const auto shown = FShown.constFind(input);
    // An input missing from the snapshot, such as one made after SetPart, counts as edited and is
    // always written.
    return shown == FShown.cend() || *shown != InputState(input);
}

void TPartFrame::Watch(QLineEdit* edit)
{
    connect(edit, &QLineEdit::textChanged, this, [this] { Changed(); });
}

void TPartFrame::WatchFormula(TFormGrid& grid, QLineEdit* edit, bool isArea)
{
    QLabel* value = grid.AddValueLabel(edit);
    value->setObjectName(edit->objectName() + QStringLiteral("Value"));
    // The width fits a four-digit value, so the label keeps its width as the result grows.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("= 0000.00 ㎡")));
    const QString unit = isArea ? QStringLiteral(" ㎡") : QStringLiteral(" m");
    const QString invalidStyle = QStringLiteral("QLineEdit { background: #fde8e6; border: 1px solid #c0392b; }");
    auto show = [edit, value, unit, invalidStyle, isArea] {
        const std::string text = edit->text().toStdString();
        Extended result = 0;
        // Text made only of spaces counts as empty: it shows no value and is not marked invalid.
        const bool isEmpty = text.find_first_not_of(' ') == std::string::npos;
        const bool isValid = EvaluatePartFormula(text, isArea, result);
        if (isEmpty || isValid) {
            value->setText(isEmpty ? QString() : QStringLiteral("= ") + QString::fromStdString(FormatFixed(result, 2)) + unit);
            value->setStyleSheet(QString());
            value->setToolTip(isArea ? QStringLiteral("計算に使う面積 (小数点以下2桁に四捨五入)")
                                     : QStringLiteral("計算に使う長さ (小数点以下2桁に切り捨て)"));
            edit->setStyleSheet(QString());
        } else {
            value->setText(QStringLiteral("計算できない式です"));
            value->setStyleSheet(QStringLiteral("color: #b0201a;"));
            // The tooltip tells a formula that is too long apart from one that does not evaluate.
            value->setToolTip(IsFormulaInputTooLong(text, isArea) ? QString::fromUtf8(kFormulaTooLongMessage)
                                                                  : QStringLiteral("数値と + - × ÷ ( ) で式を入力してください"));
            edit->setStyleSheet(invalidStyle);
        }
    };
    // The label is the connection's context, so the handler goes away with the label. The call
    // below shows the first state at once.
    connect(edit, &QLineEdit::textChanged, value, show);
    show();
}

void TPartFrame::Watch(QComboBox* combo)
{
    connect(combo, &QComboBox::currentIndexChanged, this, [this] { Changed(); });
    // Once the user chose an offered entry, the value that was not on offer is gone from the part.
    connect(combo, &QComboBox::activated, this, [combo] {
        const int last = combo->count() - 1;
        if (last >= 0 && last != combo->currentIndex() && combo->itemData(last, StoredValueRole).isValid())
            combo->removeItem(last);
    });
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
    // An input left untouched never converts, so a stored value that is shown differently
    // survives.
    if (!IsEdited(edit))
        return true;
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
    if (!IsEdited(edit))
        return true;
    std::int64_t value = 0;
    // The text must also fit in 32 bits: "3000000000" converts but is refused with the message.
    if (TryTextToInt(Text(edit), value) && value >= INT32_MIN && value <= INT32_MAX) {
        field = static_cast<int>(value);
        return true;
    }
    ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(message));
    ok = false;
    return false;
}

void TPartFrame::ReadText(QLineEdit* edit, std::string& field)
{
    if (IsEdited(edit))
        field = Text(edit);
}

void TPartFrame::ReadFormula(QLineEdit* edit, std::string& field, const QString& caption, bool isArea, bool& ok)
{
    if (!IsEdited(edit))
        return;
    const std::string formula = Text(edit);
    // Only the length is checked here, and the text is stored as typed.
    if (IsFormulaInputTooLong(formula, isArea)) {
        ShowMessage(this, TMessageKind::mkError, caption + QStringLiteral("の") + QString::fromUtf8(kFormulaTooLongMessage));
        ok = false;
        return;
    }
    field = formula;
}

void TPartFrame::ReadCheck(QAbstractButton* check, bool& field)
{
    if (IsEdited(check))
        field = check->isChecked();
}

int TPartFrame::EditedIndex(const QComboBox* combo) const
{
    return IsEdited(combo) ? ComboIndex(combo) : -1;
}

void TPartFrame::ReadChoice(QComboBox* combo, std::string& field)
{
    if (IsEdited(combo))
        field = ComboText(combo);
}

void TPartFrame::FillCombo(QComboBox* combo, const std::vector<std::string>& names)
{
    // The value and note are read before clear() erases them. The blocker stops the refill from
    // firing currentIndexChanged and so Changed().
    const std::string current = ComboText(combo);
    const QString note = combo->currentData(NoteRole).toString();
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const std::string& name : names)
        combo->addItem(QString::fromStdString(name));
    // A stored value that is not offered stays shown as such.
    if (note.isEmpty())
        SelectText(combo, current);
    else
        ShowChoice(combo, current, note);
    ShowFullNames(combo);
}

int TPartFrame::ComboIndex(const QComboBox* combo)
{
    return combo->currentData(StoredValueRole).isValid() ? -1 : combo->currentIndex();
}

void TPartFrame::SelectText(QComboBox* combo, const std::string& text)
{
    // An empty text selects nothing rather than searching for an empty entry.
    SelectIndex(combo, text.empty() ? -1
                                    : combo->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TPartFrame::SelectIndex(QComboBox* combo, int index)
{
    // QComboBox reports a change even when "no entry" is chosen again.
    if (combo->currentIndex() != index)
        combo->setCurrentIndex(index);
}

void TPartFrame::ShowChoice(QComboBox* combo, const std::string& value, const QString& note)
{
    // At most one entry stands for a stored value, always the last one.
    const int last = combo->count() - 1;
    const int marker = last >= 0 && combo->itemData(last, StoredValueRole).isValid() ? last : -1;
    const QString text = QString::fromStdString(value);
    const int listed = value.empty() ? -1 : combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if ((listed >= 0 && listed != marker) || value.empty()) {
        SelectIndex(combo, listed);
    } else if (marker < 0 || combo->itemData(marker, StoredValueRole).toString() != text) {
        // addItem stores the user data in Qt::UserRole, which is StoredValueRole, so ComboText
        // returns the bare value without the note.
        combo->addItem(text + QStringLiteral(" (") + note + QStringLiteral(")"), text);
        const int index = combo->count() - 1;
        combo->setItemData(index, note, NoteRole);
        // Shown, but not offered: once another entry is chosen it cannot be chosen again.
        if (auto* model = qobject_cast<QStandardItemModel*>(combo->model()))
            model->item(index)->setEnabled(false);
        SelectIndex(combo, index);
    } else {
        SelectIndex(combo, marker);
        return;
    }
    if (marker >= 0)
        combo->removeItem(marker);
}

std::string TPartFrame::ComboText(const QComboBox* combo)
{
    // No selection gives an empty text.
    if (combo->currentIndex() < 0)
        return {};
    const QVariant stored = combo->currentData(StoredValueRole);
    return (stored.isValid() ? stored.toString() : combo->currentText()).toStdString();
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
    // One picker held in a function-local static is shared by every frame.
    static TPartFrame::TListPicker picker;
    return picker;
}

} // namespace

void TPartFrame::SetListPicker(TListPicker picker)
{
    ListPicker() = std::move(picker);
}

QToolButton* TPartFrame::AddListButton(TFormGrid& grid, QComboBox* combo, const QString& hint, TPartKindType kind,
                                       int mode, QString* category)
{
    auto* button = new QToolButton(this);
    button->setObjectName(combo->objectName() + QStringLiteral("ListButton"));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    grid.AddBeside(button);
    connect(button, &QToolButton::clicked, this, [this, combo, kind, mode, category] {
        // Until a picker is installed, the button does nothing.
        if (!ListPicker())
            return;
        QString shown = *category;
        const QString chosen = ListPicker()(this, kind, mode, QString::fromStdString(ComboText(combo)), shown);
        // The category is taken back only when a name was chosen, so cancelling keeps the
        // remembered one.
        if (!chosen.isEmpty())
            *category = shown;
        const int index = chosen.isEmpty() ? -1 : combo->findText(chosen);
        // A name the selector does not list changes nothing.
        if (index < 0)
            return;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    });
    return button;
}

} // namespace kalvora::app

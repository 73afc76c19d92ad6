/*
 * Edits the foundation ψ table held by the all-material database as a grid of four key columns
 * followed by the value columns. Each key cell stores its ordinal under KeyRole and is read back
 * through it, so AddRow's duplicate test and ReadTable work on numbers, not on the displayed
 * names. The constructor loads the database's current rows; AddRow and DeleteRow change only the
 * grid. accept turns the grid into a fresh table through ReadTable, compares it with the loaded
 * one and writes it only when it differs.
 */
#include "materialdialogs/UnfloorTableDialog.h"

#include "materialdialogs/DialogSupport.h"
#include "widgets/Prompts.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "database/AllMaterialDatabase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

constexpr int kKeyColumns = 4;
// Role under which each key cell keeps the enum value or class number it displays.
constexpr int KeyRole = Qt::UserRole + 1;

// Narrow heads for the sixteen value columns; the full name is the head's tool tip.
QString ValueHead(int column)
{
    // Column 0 is the one without slab insulation; the rest come in groups of five classes per
    // width band. Column 7, for example, gives (7 - 1) / 5 = 1, the second band, and (7 - 1) % 5 +
    // 1 = 2, class 2.
    if (column == 0)
        return QStringLiteral("底盤断熱\nなし");
    const char* bands[] = {"幅0.3m〜", "幅0.45m〜", "幅0.9m〜"};
    return QString::fromUtf8(bands[(column - 1) / 5]) + QStringLiteral("\n区分%1").arg((column - 1) % 5 + 1);
}

// The slab side under the column head "底盤断熱".
QString SideText(TTeibanSideType side)
{
    return side == TTeibanSideType::tsOutside ? QStringLiteral("下端") : QStringLiteral("上端又はなし");
}

// Two decimals as the tables are published; more only where the value has them.
QString PsiText(Extended value)
{
    // Rounds to two decimals and keeps that text only when it parses back to exactly the stored
    // value: 0.5 shows as 0.50, while 0.125 rounds to 0.13, which differs, so FloatToText shows
    // the full value.
    const std::string fixed = FormatFixed(value, 2);
    Extended back = 0;
    return Q(TryTextToFloat(fixed, back) && back == value ? fixed : FloatToText(value));
}

QTableWidgetItem* KeyItem(const QString& text, int ordinal)
{
    auto* item = new QTableWidgetItem(text);
    item->setData(KeyRole, ordinal);
    // Keys cannot be edited in the grid; changing a key means deleting the row and adding another.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

QComboBox* KeyCombo(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->addItems(items);
    return combo;
}

// Rows are compared position by position, so the same rows in another order count as a change and
// lead to a save.
bool SameRows(const TUnfloorLineHeatTransferTable& a, const TUnfloorLineHeatTransferTable& b)
{
    if (a.Rows().size() != b.Rows().size())
        return false;
    for (std::size_t i = 0; i < a.Rows().size(); ++i)
        if (!a.Rows()[i].SameKey(b.Rows()[i]) || a.Rows()[i].Values != b.Rows()[i].Values)
            return false;
    return true;
}

} // namespace

TUnfloorTableDialog::TUnfloorTableDialog(TAllMaterialDatabase& allMaterialDB, QWidget* parent)
    : QDialog(parent), FAllMaterialDB(allMaterialDB)
{
    setObjectName(QStringLiteral("UnfloorTableDialog"));
    setWindowTitle(QStringLiteral("基礎の線熱貫流率表"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);

    auto* note = new QLabel(QStringLiteral("土間外周の基礎壁の線熱貫流率ψ(W/mK)を、基礎断熱の熱抵抗の区分(a: 室外側、b: 室内側)と"
                                           "底盤断熱の幅・熱抵抗の区分ごとに登録します。\n"
                                           "この表に行がない断熱の組合せは、基礎形状によらない値で計算します。"),
                            this);
    note->setWordWrap(true);

    // AddRow casts each combo's current index straight to the key, so these item orders must
    // follow the enum orders of TUnfloorOuterType and TTeibanSideType.
    FKindCombo = KeyCombo(this, "KindCombo", {QStringLiteral("布基礎"), QStringLiteral("べた基礎")});
    FSideCombo = KeyCombo(this, "SideCombo", {SideText(TTeibanSideType::tsInside), SideText(TTeibanSideType::tsOutside)});
    QStringList classes;
    // The class combos list 0 up to kUnfloorResistanceClassCount - 1 in order, so an item's index
    // equals its class number.
    for (int i = 0; i < kUnfloorResistanceClassCount; ++i)
        classes << QString::number(i);
    FOutClassCombo = KeyCombo(this, "OutClassCombo", classes);
    FInClassCombo = KeyCombo(this, "InClassCombo", classes);
    auto* addButton = new QPushButton(QStringLiteral("行を追加(&A)"), this);
    addButton->setObjectName(QStringLiteral("AddRowButton"));
    // Not auto-default, so giving these buttons focus does not make Enter press them.
    addButton->setAutoDefault(false);
    auto* deleteButton = new QPushButton(QStringLiteral("行を削除(&D)"), this);
    deleteButton->setObjectName(QStringLiteral("DeleteRowButton"));
    deleteButton->setAutoDefault(false);
    auto* keyRow = new QHBoxLayout;
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        keyRow->addWidget(l);
        keyRow->addWidget(buddy);
        keyRow->addSpacing(8);
    };
    label(QStringLiteral("基礎種類(&K)"), FKindCombo);
    label(QStringLiteral("底盤断熱(&S)"), FSideCombo);
    label(QStringLiteral("区分a 室外側(&O)"), FOutClassCombo);
    label(QStringLiteral("区分b 室内側(&I)"), FInClassCombo);
    keyRow->addWidget(addButton);
    keyRow->addStretch();
    keyRow->addWidget(deleteButton);

    FTable = new QTableWidget(0, kKeyColumns + kUnfloorTableColumnCount, this);
    FTable->setObjectName(QStringLiteral("TableView"));
    QStringList heads{QStringLiteral("基礎種類"), QStringLiteral("底盤断熱"), QStringLiteral("区分a"),
                      QStringLiteral("区分b")};
    for (int column = 0; column < kUnfloorTableColumnCount; ++column)
        heads << ValueHead(column);
    FTable->setHorizontalHeaderLabels(heads);
    for (int column = 0; column < kUnfloorTableColumnCount; ++column)
        FTable->horizontalHeaderItem(kKeyColumns + column)->setToolTip(Q(UnfloorTableColumnName(column)));
    FTable->verticalHeader()->setDefaultSectionSize(22);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any key press in a cell starts editing at once, so values can be typed without a
    // double-click.
    FTable->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Without a loaded table the loop runs over an empty vector and the grid starts empty.
    for (const TUnfloorLineHeatTransferRow& row : FAllMaterialDB.UnfloorLineHeatTransferTable
                                                      ? FAllMaterialDB.UnfloorLineHeatTransferTable->Rows()
                                                      : std::vector<TUnfloorLineHeatTransferRow>{})
        AppendRow(row, true);
    FTable->resizeColumnsToContents();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(keyRow);
    layout->addWidget(FTable, 1);
    layout->addWidget(MakeOkCancel(this));
    resize(1340, 560);

    connect(addButton, &QPushButton::clicked, this, &TUnfloorTableDialog::AddRow);
    connect(deleteButton, &QPushButton::clicked, this, &TUnfloorTableDialog::DeleteRow);
}

void TUnfloorTableDialog::AppendRow(const TUnfloorLineHeatTransferRow& row, bool withValues)
{
    const int r = FTable->rowCount();
    FTable->insertRow(r);
    FTable->setItem(r, 0, KeyItem(Q(UnfloorTableKindName(row.Kind)), static_cast<int>(row.Kind)));
    FTable->setItem(r, 1, KeyItem(SideText(row.Side), static_cast<int>(row.Side)));
    FTable->setItem(r, 2, KeyItem(QString::number(row.OutClass), row.OutClass));
    FTable->setItem(r, 3, KeyItem(QString::number(row.InClass), row.InClass));
    // Value cells are TNumberItem; a row from AddRow leaves them empty for the user to type, and
    // ReadTable's parser decides what an empty cell means.
    for (int column = 0; column < kUnfloorTableColumnCount; ++column)
        FTable->setItem(r, kKeyColumns + column,
                        new TNumberItem(withValues ? PsiText(row.Values[static_cast<std::size_t>(column)]) : QString()));
}

void TUnfloorTableDialog::AddRow()
{
    TUnfloorLineHeatTransferRow row;
    row.Kind = static_cast<TUnfloorOuterType>(FKindCombo->currentIndex());
    row.Side = static_cast<TTeibanSideType>(FSideCombo->currentIndex());
    row.OutClass = FOutClassCombo->currentIndex();
    row.InClass = FInClassCombo->currentIndex();
    for (int r = 0; r < FTable->rowCount(); ++r) {
        // A match needs all four stored ordinals to agree; the first matching row is selected at
        // its first value cell and the message numbers it from 1.
        if (FTable->item(r, 0)->data(KeyRole).toInt() == static_cast<int>(row.Kind) &&
            FTable->item(r, 1)->data(KeyRole).toInt() == static_cast<int>(row.Side) &&
            FTable->item(r, 2)->data(KeyRole).toInt() == row.OutClass &&
            FTable->item(r, 3)->data(KeyRole).toInt() == row.InClass) {
            FTable->setCurrentCell(r, kKeyColumns);
            Refuse(this, "この組合せの行は既にあります (" + std::to_string(r + 1) + " 行目)", FTable);
            return;
        }
    }
    AppendRow(row, false);
    // The new row goes to the end with its first value cell current, so typing fills it straight
    // away.
    FTable->setCurrentCell(FTable->rowCount() - 1, kKeyColumns);
    FTable->setFocus();
}

void TUnfloorTableDialog::DeleteRow()
{
    const int r = FTable->currentRow();
    // With no current row nothing is asked and nothing is removed.
    if (r < 0)
        return;
    // The confirmation names the row by its shown key texts, joined as kind・side a=…, b=….
    const QString key = FTable->item(r, 0)->text() + QStringLiteral("・") + FTable->item(r, 1)->text() +
                        QStringLiteral(" a=") + FTable->item(r, 2)->text() + QStringLiteral(", b=") +
                        FTable->item(r, 3)->text();
    if (ShowMessage(this, TMessageKind::mkConfirmation, key + QStringLiteral(" の行を削除します\r\nよろしいですか？"),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    FTable->removeRow(r);
}

bool TUnfloorTableDialog::ReadTable(TUnfloorLineHeatTransferTable& table)
{
    for (int r = 0; r < FTable->rowCount(); ++r) {
        std::vector<std::string> fields;
        for (int column = 0; column < kKeyColumns; ++column)
            fields.push_back(std::to_string(FTable->item(r, column)->data(KeyRole).toInt()));
        for (int column = kKeyColumns; column < FTable->columnCount(); ++column) {
            const QTableWidgetItem* item = FTable->item(r, column);
            fields.push_back(S(item ? item->text() : QString()));
        }
        // An exception from parsing or adding stops at the first bad row: that row's first value
        // cell is selected, the message carries the row number from 1 and the exception text, and
        // later rows are not read.
        try {
            table.Add(UnfloorLineHeatTransferRowFromFields(fields));
        } catch (const std::exception& error) {
            FTable->setCurrentCell(r, kKeyColumns);
            return Refuse(this, std::to_string(r + 1) + " 行目: " + error.what(), FTable);
        }
    }
    return true;
}

void TUnfloorTableDialog::accept()
{
    // Built fresh on each OK, so a refused grid leaves the database's table untouched.
    TUnfloorLineHeatTransferTable table;
    if (!ReadTable(table))
        return;
    // Nothing changed: the data folder is left alone.
    if (FAllMaterialDB.UnfloorLineHeatTransferTable && SameRows(table, *FAllMaterialDB.UnfloorLineHeatTransferTable)) {
        QDialog::accept();
        return;
    }
    // When the database had no table, even an empty grid is saved. A failed save keeps the dialog
    // open with the error, so the user can retry or cancel.
    try {
        FAllMaterialDB.SaveUnfloorLineHeatTransferTable(table);
    } catch (const std::exception& error) {
        Refuse(this, error.what());
        return;
    }
    QDialog::accept();
}

} // namespace kalvora::app

#pragma once

#include "database/UnfloorLineHeatTransferTable.h"

#include <QDialog>

class QComboBox;
class QTableWidget;

namespace kalvora {
class TAllMaterialDatabase;
}

namespace kalvora::app {

// "基礎の線熱貫流率表": the rows of the foundation ψ tables of the data folder. The user adds a
// row for an insulation combination (foundation kind, slab side, classes a and b), types its
// sixteen ψ and may correct or delete rows. OK checks every row as the file reader does, writes the
// data folder's file and only then takes the table over; a refused value names its row and column.
class TUnfloorTableDialog : public QDialog {
    Q_OBJECT
public:
    TUnfloorTableDialog(TAllMaterialDatabase& allMaterialDB, QWidget* parent = nullptr);

    QTableWidget& Table() { return *FTable; }
    // Appends an empty row for the key chosen above the table; a key that is there already is
    // refused with a message and its row selected.
    void AddRow();
    void DeleteRow();
    void accept() override;

private:
    void AppendRow(const TUnfloorLineHeatTransferRow& row, bool withValues);
    // The table as the user typed it; false (after a message) when a cell is refused.
    bool ReadTable(TUnfloorLineHeatTransferTable& table);

    TAllMaterialDatabase& FAllMaterialDB;
    QTableWidget* FTable = nullptr;
    QComboBox* FKindCombo = nullptr;
    QComboBox* FSideCombo = nullptr;
    QComboBox* FOutClassCombo = nullptr;
    QComboBox* FInClassCombo = nullptr;
};

} // namespace kalvora::app

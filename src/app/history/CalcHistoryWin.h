#pragma once

#include "history/CalcHistory.h"

#include <QTreeWidget>
#include <QWidget>

#include <functional>

class QAction;
class QToolBar;

namespace kalvora {
class TAppData;
}

namespace kalvora::app {

class TCalcHistoryGraphForm;

// The rows of a history list; dragging a row moves its record instead of letting the view shuffle
// its own items, so rows and records never disagree.
class THistoryListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit THistoryListView(QWidget* parent);
    // Row dragged, row it was dropped on (the row count when dropped below the last row).
    std::function<void(int from, int to)> OnMove;

protected:
    void dropEvent(QDropEvent* event) override;
};

// "計算履歴": the records of a history as a table with a check box per row (which records the graph
// draws), sorting by column, title editing, deleting, copying, dragging to reorder, and saving and
// opening history files. The window refers to the record list and the graph window; it owns neither.
class TCalcHistoryForm : public QWidget {
    Q_OBJECT
public:
    TCalcHistoryForm(THistoryKind kind, const QString& caption, QWidget* parent);

    void SetHistoryGraphForm(TCalcHistoryGraphForm* graph) { FGraph = graph; }
    void SetAppData(const TAppData* appData) { FAppData = appData; }
    // Shows the records of `list`; the window edits that list.
    void SetCalcHistoryList(TCalcHistoryList* list);
    // Refills the rows from the list (after the main window added a record).
    void UpdateData();

    THistoryListView* List() const { return FListView; }
    QAction* GraphAction = nullptr;
    QAction* DeleteAction = nullptr;
    QAction* DeleteAllAction = nullptr;
    QAction* CopyAction = nullptr;
    QAction* CheckAllAction = nullptr;
    QAction* UncheckAllAction = nullptr;
    QAction* OpenAction = nullptr;
    QAction* SaveAsAction = nullptr;

    // Commands, public for the menu and for tests.
    void SortByColumn(int column);
    void EditTitle();
    void DeleteSelected();
    void DeleteAll();
    void CopyToClipboard();
    void SetAllChecked(bool checked);
    void OpenHistoryFile();
    bool OpenHistoryFile(const QString& fileName);
    void SaveHistoryFileAs();
    bool SaveHistoryFile(const QString& fileName);
    void MoveRecord(int from, int to);

protected:
    struct TColumn {
        QString Caption;
        int Width;
        bool IsRight;
    };
    virtual std::vector<TColumn> ListColumns() const = 0;
    // The cells after the title, each as shown (with its trailing blank).
    virtual QStringList CellTexts(const TCalcHistory& record) const = 0;
    // What a column sorts by: by default the time for the title column and GetValue(column - 1)
    // for the others.
    virtual Extended SortKey(const TCalcHistory& record, int column) const;
    // After every fill and sort: cells that depend on other rows.
    virtual void AfterFill() {}

    void UpdateListView();
    // Widens the window to show every column, as far as the screen allows (never narrows it).
    void WidenToColumns();
    void RefreshGraph();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    QToolBar* FToolBar = nullptr;
    TCalcHistoryList* FList = nullptr;

private:
    QAction* MakeAction(const char* name, const QString& caption, void (TCalcHistoryForm::*slot)());
    void ShowContextMenu(const QPoint& position);
    void ItemChanged(QTreeWidgetItem* item, int column);
    QString FileFilter() const;

    THistoryKind FKind;
    THistoryListView* FListView = nullptr;
    TCalcHistoryGraphForm* FGraph = nullptr;
    const TAppData* FAppData = nullptr;
    int FSortColumnIndex = -1;
    int FSortColumnCoefficient = 1;
    bool FFilling = false;
};

// "省エネ基準計算履歴": UA, ηAC, ηAH, the totals and when each record was made. A double click on
// the tool bar (or its detail button) adds the opening area and heat-loss ratio columns.
class TEnergyStandardCalcHistoryForm : public TCalcHistoryForm {
    Q_OBJECT
public:
    explicit TEnergyStandardCalcHistoryForm(QWidget* parent = nullptr);
    bool IsDetailView() const { return FIsDetailView; }
    void SetDetailView(bool on);

protected:
    std::vector<TColumn> ListColumns() const override;
    QStringList CellTexts(const TCalcHistory& record) const override;
    Extended SortKey(const TCalcHistory& record, int column) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FIsDetailView = false;
    QAction* FDetailAction = nullptr;
};

// "年間暖冷房負荷計算履歴": heating and cooling loads with each record's total as a percentage of
// the first record's.
class TStedyHeatingEnergyCalcHistoryForm : public TCalcHistoryForm {
    Q_OBJECT
public:
    explicit TStedyHeatingEnergyCalcHistoryForm(QWidget* parent = nullptr);

protected:
    std::vector<TColumn> ListColumns() const override;
    QStringList CellTexts(const TCalcHistory& record) const override;
    void AfterFill() override;
};

} // namespace kalvora::app

/*
 * Builds the calculation-history list windows: a tree view whose rows mirror a record list that
 * the window edits but does not own, with commands to sort, retitle, delete, copy, check, reorder,
 * open and save. Every command changes the record list first and then rebuilds all rows through
 * UpdateListView. That method asks the subclass for its columns and cell texts, then calls
 * AfterFill for cells that depend on other rows. FFilling is raised while rows are written, so the
 * check-box handler reacts only to the user's clicks. Two subclasses supply the columns:
 * energy-standard records with an optional detail view, and heating and cooling loads with a
 * percentage column.
 */
#include "history/CalcHistoryWin.h"

#include "history/CalcHistoryGraphWin.h"
#include "widgets/Prompts.h"

#include "base/DisplayNumber.h"
#include "database/AppData.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QMenu>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <exception>
#include <set>

namespace kalvora::app {

namespace {

// A cell as the list shows it: fixed decimals and one trailing blank.
QString Cell(Extended value, int decimals)
{
    return QString::fromStdString(FormatFixed(value, decimals)) + QLatin1Char(' ');
}

// A whole number with thousands separators and one trailing blank.
QString GroupedCell(Extended value)
{
    // Commas are inserted from the right every three characters; each insert lies left of the ones
    // already made, so the remaining indexes stay valid. For example, "-1234567" (size 8, start 1)
    // gets a comma at 5 and then at 2, giving "-1,234,567". "123456" gets one at 3 only.
    std::string digits = FormatFixed(value, 0);
    // The loop must not stop past the sign, or a comma could follow the minus.
    const std::size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(digits.size()) - 3; i > static_cast<std::ptrdiff_t>(start);
         i -= 3)
        digits.insert(static_cast<std::size_t>(i), ",");
    return QString::fromStdString(digits) + QLatin1Char(' ');
}

} // namespace

// ---- list view --------------------------------------------------------------------------------

THistoryListView::THistoryListView(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("ListView"));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Dragging within the view is enabled, but dropEvent decides what a drop does.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setAlternatingRowColors(true);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder); // no sort yet
    header()->setStretchLastSection(false);
}

void THistoryListView::dropEvent(QDropEvent* event)
{
    // Only drops from this view are taken, and only when a handler is set; anything else is
    // refused.
    if (event->source() != this || !OnMove) {
        event->ignore();
        return;
    }
    const QTreeWidgetItem* current = currentItem();
    const QTreeWidgetItem* target = itemAt(event->position().toPoint());
    const int from = current ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(current)) : -1;
    // A drop below the last row gives the row count, so the handler can treat it as "move to the
    // end".
    const int to = target ? indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(target)) : topLevelItemCount();
    // The view must not move its own items: the records move and the rows are refilled.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    // With no current item there is no dragged row, and the drop does nothing.
    if (from >= 0)
        OnMove(from, to);
}

// ---- list window ------------------------------------------------------------------------------

TCalcHistoryForm::TCalcHistoryForm(THistoryKind kind, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), FKind(kind)
{
    setWindowTitle(caption);
    resize(900, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    FToolBar = new QToolBar(this);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    FToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(FToolBar);
    FListView = new THistoryListView(this);
    FListView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FListView, 1);

    GraphAction = MakeAction("GraphAction", QStringLiteral("グラフ"), nullptr);
    GraphAction->setToolTip(QStringLiteral("グラフ"));
    GraphAction->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    // The action has no slot of its own; it only brings a graph window forward if one was set.
    connect(GraphAction, &QAction::triggered, this, [this] {
        if (FGraph) {
            FGraph->show();
            FGraph->raise();
            FGraph->activateWindow();
        }
    });
    FToolBar->addAction(GraphAction);
    DeleteAction = MakeAction("DeleteAction", QStringLiteral("削除(&D)"), &TCalcHistoryForm::DeleteSelected);
    // With a widget shortcut added to the list view, Delete fires only while the list has focus.
    DeleteAction->setShortcut(QKeySequence::Delete);
    DeleteAction->setShortcutContext(Qt::WidgetShortcut);
    FListView->addAction(DeleteAction);
    DeleteAllAction = MakeAction("DeleteAllAction", QStringLiteral("すべてを削除(&R)..."), &TCalcHistoryForm::DeleteAll);
    CopyAction = MakeAction("CopyAction", QStringLiteral("コピー(&C)"), &TCalcHistoryForm::CopyToClipboard);
    CheckAllAction = MakeAction("CheckAllAction", QStringLiteral("すべてをチェックする(&C)"), nullptr);
    connect(CheckAllAction, &QAction::triggered, this, [this] { SetAllChecked(true); });
    UncheckAllAction = MakeAction("UncheckAllAction", QStringLiteral("すべてのチェックを外す(&O)"), nullptr);
    connect(UncheckAllAction, &QAction::triggered, this, [this] { SetAllChecked(false); });
    // OpenHistoryFile is overloaded; the cast picks the argument-less version that asks for a file
    // name.
    OpenAction = MakeAction("OpenAction", QStringLiteral("開く(&O)..."),
                            static_cast<void (TCalcHistoryForm::*)()>(&TCalcHistoryForm::OpenHistoryFile));
    SaveAsAction = MakeAction("SaveAsAction", QStringLiteral("名前を付けて保存(&A)..."),
                              &TCalcHistoryForm::SaveHistoryFileAs);

    // A drag lands here, so the record list is reordered before any row changes.
    FListView->OnMove = [this](int from, int to) { MoveRecord(from, to); };
    connect(FListView->header(), &QHeaderView::sectionClicked, this, &TCalcHistoryForm::SortByColumn);
    connect(FListView, &QTreeWidget::itemDoubleClicked, this, [this] { EditTitle(); });
    connect(FListView, &QTreeWidget::itemChanged, this, &TCalcHistoryForm::ItemChanged);
    connect(FListView, &QWidget::customContextMenuRequested, this, &TCalcHistoryForm::ShowContextMenu);
}

// A null slot leaves the action unconnected, so the caller can connect its own lambda.
QAction* TCalcHistoryForm::MakeAction(const char* name, const QString& caption, void (TCalcHistoryForm::*slot)())
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (slot)
        connect(action, &QAction::triggered, this, slot);
    return action;
}

// The rows are rebuilt at once, so the window never shows an earlier list's rows.
void TCalcHistoryForm::SetCalcHistoryList(TCalcHistoryList* list)
{
    FList = list;
    UpdateListView();
}

void TCalcHistoryForm::UpdateData()
{
    UpdateListView();
}

void TCalcHistoryForm::showEvent(QShowEvent* event)
{
    // The rows are rebuilt each time the window is shown, so records added while it was hidden
    // appear.
    QWidget::showEvent(event);
    UpdateListView();
}

void TCalcHistoryForm::hideEvent(QHideEvent* event)
{
    // Hiding the list also closes its graph.
    if (FGraph && FGraph->isVisible())
        FGraph->close();
    QWidget::hideEvent(event);
}

void TCalcHistoryForm::UpdateListView()
{
    // setCheckState and setText below emit itemChanged; FFilling makes ItemChanged ignore them.
    FFilling = true;
    FListView->clear();
    // The columns are fetched on every fill, so a subclass can change how many there are (the
    // detail view does).
    const std::vector<TColumn> columns = ListColumns();
    FListView->setColumnCount(static_cast<int>(columns.size()));
    QStringList captions;
    for (const TColumn& column : columns)
        captions << column.Caption;
    FListView->setHeaderLabels(captions);
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        FListView->setColumnWidth(i, columns[static_cast<std::size_t>(i)].Width);
        FListView->headerItem()->setTextAlignment(
            i, columns[static_cast<std::size_t>(i)].IsRight ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft);
    }
    if (FList) {
        for (const auto& record : *FList) {
            auto* item = new QTreeWidgetItem(FListView);
            item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
            item->setCheckState(0, record->Checked ? Qt::Checked : Qt::Unchecked);
            item->setText(0, QString::fromStdString(record->Title));
            const QStringList cells = CellTexts(*record);
            for (int c = 0; c < cells.size(); ++c) {
                // Cell c goes in column c + 1, because column 0 holds the check box and the title.
                item->setText(c + 1, cells[c]);
                if (columns[static_cast<std::size_t>(c + 1)].IsRight)
                    item->setTextAlignment(c + 1, Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        // AfterFill runs only when a list is set, after every row exists.
        AfterFill();
    }
    FFilling = false;
    const bool hasRows = FListView->topLevelItemCount() > 0;
    // An empty list disables every command that needs rows; OpenAction and GraphAction stay
    // enabled.
    for (QAction* action : {DeleteAction, DeleteAllAction, CopyAction, CheckAllAction, UncheckAllAction, SaveAsAction})
        action->setEnabled(hasRows);
}

void TCalcHistoryForm::RefreshGraph()
{
    // A hidden graph is not rebuilt here.
    if (FGraph && FGraph->isVisible())
        FGraph->UpdateData();
}

void TCalcHistoryForm::ItemChanged(QTreeWidgetItem* item, int column)
{
    // Only a user's check-box click in column 0 matters; fills and title writes are filtered out
    // by FFilling.
    if (FFilling || column != 0 || !FList)
        return;
    // The row index is the record index, because rows are always filled in list order.
    const int row = FListView->indexOfTopLevelItem(item);
    if (row < 0 || row >= static_cast<int>(FList->size()))
        return;
    TCalcHistory& record = *(*FList)[static_cast<std::size_t>(row)];
    const bool checked = item->checkState(0) == Qt::Checked;
    // An unchanged state returns early, so a repeated signal does not redraw the graph.
    if (record.Checked == checked)
        return;
    record.Checked = checked;
    RefreshGraph();
}

void TCalcHistoryForm::SortByColumn(int column)
{
    if (!FList)
        return;
    // A second click on the same column flips the direction; any other column starts ascending.
    // Clicking column 2 gives 1, again gives -1, then column 3 gives 1.
    FSortColumnCoefficient = column == FSortColumnIndex ? -FSortColumnCoefficient : 1;
    FSortColumnIndex = column;
    SortHistory(
        *FList, [this, column](const TCalcHistory& record) { return SortKey(record, column); }, FSortColumnCoefficient);
    UpdateListView();
    // The indicator is set after the refill, so the header shows the order just applied.
    FListView->header()->setSortIndicator(column, FSortColumnCoefficient > 0 ? Qt::AscendingOrder
                                                                             : Qt::DescendingOrder);
    RefreshGraph();
}

void TCalcHistoryForm::WidenToColumns()
{
    // For the energy-standard form the widths sum to 1170, or 1380 with the two detail columns.
    // The frame on both sides and a scroll bar are added, and the result is capped at the screen's
    // available width.
    int columns = 0;
    for (const TColumn& column : ListColumns())
        columns += column.Width;
    int wanted = columns + 2 * FListView->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const QScreen* shown = screen())
        wanted = std::min(wanted, shown->availableGeometry().width());
    if (width() < wanted)
        resize(wanted, height());
}

Extended TCalcHistoryForm::SortKey(const TCalcHistory& record, int column) const
{
    // The title column sorts by the time the record was made.
    if (column == 0)
        return static_cast<Extended>(record.Time.time_since_epoch().count());
    return record.GetValue(column - 1);
}

void TCalcHistoryForm::EditTitle()
{
    QTreeWidgetItem* item = FListView->currentItem();
    if (!item || !FList)
        return;
    // The row is taken before the modal dialog runs, and the record at that index is renamed.
    const int row = FListView->indexOfTopLevelItem(item);
    const QString before = item->text(0);
    QInputDialog input(this);
    input.setObjectName(QStringLiteral("TitleInput"));
    input.setWindowTitle(QStringLiteral("編集"));
    input.setLabelText(QStringLiteral("タイトル"));
    input.setTextValue(before);
    if (Prompts().Exec(input) != QDialog::Accepted)
        return;
    const QString after = input.textValue();
    // An unchanged title touches neither the record nor the graph.
    if (after == before)
        return;
    (*FList)[static_cast<std::size_t>(row)]->Title = after.toStdString();
    // Only the one cell is rewritten, under FFilling, instead of refilling every row.
    FFilling = true;
    item->setText(0, after);
    FFilling = false;
    RefreshGraph();
}

void TCalcHistoryForm::DeleteSelected()
{
    if (!FList)
        return;
    // The set holds each row once, in ascending order.
    std::set<int> rows;
    for (QTreeWidgetItem* item : FListView->selectedItems())
        rows.insert(FListView->indexOfTopLevelItem(item));
    if (rows.empty())
        return;
    // Rows are erased from the highest down, so earlier erases do not shift the indexes still to
    // come. For rows {1, 3}, row 3 goes first, then row 1.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        if (*row >= 0 && *row < static_cast<int>(FList->size()))
            FList->erase(FList->begin() + *row);
    UpdateListView();
    RefreshGraph();
}

void TCalcHistoryForm::DeleteAll()
{
    if (!FList || FList->empty())
        return;
    // Everything is deleted only after the user confirms with Yes.
    if (ShowMessage(this, TMessageKind::mkConfirmation, QStringLiteral("すべての項目を削除してよろしいですか？"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    FList->clear();
    UpdateListView();
    RefreshGraph();
}

void TCalcHistoryForm::CopyToClipboard()
{
    const int rows = FListView->topLevelItemCount();
    if (rows == 0)
        return;
    QString text;
    QStringList captions;
    for (int c = 0; c < FListView->columnCount(); ++c)
        captions << FListView->headerItem()->text(c);
    // The copy is tab-separated with CRLF line ends, headers first, and uses the texts as shown,
    // trailing blanks included. The check state is not copied.
    text += captions.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    for (int r = 0; r < rows; ++r) {
        const QTreeWidgetItem* item = FListView->topLevelItem(r);
        QStringList cells;
        for (int c = 0; c < FListView->columnCount(); ++c)
            cells << item->text(c);
        text += cells.join(QLatin1Char('\t')) + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(text);
}

void TCalcHistoryForm::SetAllChecked(bool checked)
{
    // Each change emits itemChanged with FFilling down, so ItemChanged updates every changed
    // record and redraws the graph for each one.
    for (int r = 0; r < FListView->topLevelItemCount(); ++r)
        FListView->topLevelItem(r)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

QString TCalcHistoryForm::FileFilter() const
{
    // The kind of history decides which file extension is offered.
    return FKind == THistoryKind::hkEnergyStandard ? QStringLiteral("計算履歴(*.ehis) (*.ehis)")
                                                   : QStringLiteral("計算履歴(*.shis) (*.shis)");
}

void TCalcHistoryForm::OpenHistoryFile()
{
    // The dialog starts in the app data's data-file folder when app data is set.
    const QString folder = FAppData ? QString::fromStdString(FAppData->DataFilePath) : QString();
    const QString fileName = Prompts().OpenFileName(this, folder, QString(), FileFilter());
    if (!fileName.isEmpty())
        OpenHistoryFile(fileName);
}

bool TCalcHistoryForm::OpenHistoryFile(const QString& fileName)
{
    if (!FList)
        return false;
    try {
        // A file of the other kind is reported and refused; read errors arrive as exceptions and
        // are shown as error messages.
        if (LoadHistoryFile(std::filesystem::path(fileName.toStdString()), FKind, *FList) ==
            THistoryLoadResult::hlForeign) {
            ShowMessage(this, TMessageKind::mkInformation,
                        fileName + QStringLiteral("\r\nは") + windowTitle() + QStringLiteral("のファイルではありません"));
            return false;
        }
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
    // The loaded order follows no column, so the sort state and indicator are cleared. The next
    // click on any column then starts ascending.
    FSortColumnIndex = -1;
    FListView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    UpdateListView();
    RefreshGraph();
    return true;
}

void TCalcHistoryForm::SaveHistoryFileAs()
{
    const QString folder = FAppData ? QString::fromStdString(FAppData->DataFilePath) : QString();
    const QString suffix = FKind == THistoryKind::hkEnergyStandard ? QStringLiteral("ehis") : QStringLiteral("shis");
    const QString fileName = Prompts().SaveFileName(this, folder, QString(), FileFilter(), suffix);
    if (!fileName.isEmpty())
        SaveHistoryFile(fileName);
}

bool TCalcHistoryForm::SaveHistoryFile(const QString& fileName)
{
    if (!FList)
        return false;
    try {
        // The qualified name calls the free function, not this member of the same name.
        kalvora::SaveHistoryFile(std::filesystem::path(fileName.toStdString()), FKind, *FList);
        return true;
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
}

void TCalcHistoryForm::MoveRecord(int from, int to)
{
    if (!FList || from < 0)
        return;
    // A negative target becomes 0.
    MoveHistory(*FList, static_cast<std::size_t>(from), static_cast<std::size_t>(std::max(to, 0)));
    UpdateListView();
    // Dragging down selects row to - 1 and dragging up selects row to. For example, 1 to 4 selects
    // row 3 and 4 to 1 selects row 1. The min keeps a drop below the last row on the last row.
    const int row = to > from ? to - 1 : to;
    if (QTreeWidgetItem* item = FListView->topLevelItem(std::min(row, FListView->topLevelItemCount() - 1)))
        FListView->setCurrentItem(item);
    RefreshGraph();
}

void TCalcHistoryForm::ShowContextMenu(const QPoint& position)
{
    QMenu menu(this);
    // The menu reuses the form's actions, so the enabling done in UpdateListView applies here too.
    menu.addAction(DeleteAction);
    menu.addAction(DeleteAllAction);
    menu.addSeparator();
    menu.addAction(CopyAction);
    menu.addSeparator();
    menu.addAction(CheckAllAction);
    menu.addAction(UncheckAllAction);
    menu.addSeparator();
    menu.addAction(OpenAction);
    menu.addAction(SaveAsAction);
    // The position arrives in viewport coordinates and is mapped to the screen.
    menu.exec(FListView->viewport()->mapToGlobal(position));
}

// ---- standard calculation ---------------------------------------------------------------------

TEnergyStandardCalcHistoryForm::TEnergyStandardCalcHistoryForm(QWidget* parent)
    : TCalcHistoryForm(THistoryKind::hkEnergyStandard, QStringLiteral("省エネ基準計算履歴"), parent)
{
    setObjectName(QStringLiteral("EnergyStandardCalcHistoryForm"));
    FDetailAction = new QAction(QStringLiteral("詳細表示"), this);
    FDetailAction->setObjectName(QStringLiteral("DetailViewAction"));
    FDetailAction->setCheckable(true);
    FDetailAction->setToolTip(QStringLiteral("開口部面積比率と開口部熱損失比率の列を表示します"));
    connect(FDetailAction, &QAction::toggled, this, &TEnergyStandardCalcHistoryForm::SetDetailView);
    FToolBar->addAction(FDetailAction);
    // The filter turns a double click on the tool bar into a detail-view toggle.
    FToolBar->installEventFilter(this);
    // The first fill happens here, not in the base constructor, where ListColumns would not yet
    // reach this class.
    UpdateListView();
    WidenToColumns();
}

void TEnergyStandardCalcHistoryForm::SetDetailView(bool on)
{
    // The early return also ends the loop that setChecked starts by emitting toggled back into
    // this method.
    if (FIsDetailView == on)
        return;
    FIsDetailView = on;
    FDetailAction->setChecked(on);
    UpdateListView();
    // Turning the detail view on widens the window; turning it off leaves the width alone.
    if (on)
        WidenToColumns();
}

bool TEnergyStandardCalcHistoryForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FToolBar && event->type() == QEvent::MouseButtonDblClick) {
        SetDetailView(!FIsDetailView);
        // The double click is consumed so the tool bar does not see it.
        return true;
    }
    return TCalcHistoryForm::eventFilter(watched, event);
}

std::vector<TCalcHistoryForm::TColumn> TEnergyStandardCalcHistoryForm::ListColumns() const
{
    std::vector<TColumn> columns{
        {QStringLiteral("タイトル"), 200, false},
        {QStringLiteral("外皮平均熱貫流率"), 120, true},
        {QStringLiteral("平均日射熱取得率(冷房期)"), 160, true},
        {QStringLiteral("平均日射熱取得率(暖房期)"), 160, true},
        {QStringLiteral("熱損失量"), 70, true},
        {QStringLiteral("平均日射熱取得量(冷房期)"), 160, true},
        {QStringLiteral("平均日射熱取得量(暖房期)"), 160, true},
        {QStringLiteral("計算日時"), 140, false},
    };
    // The two detail columns become columns 8 and 9.
    if (FIsDetailView) {
        columns.push_back({QStringLiteral("開口部面積比率"), 100, true});
        columns.push_back({QStringLiteral("開口部熱損失比率"), 110, true});
    }
    return columns;
}

QStringList TEnergyStandardCalcHistoryForm::CellTexts(const TCalcHistory& record) const
{
    // Every record in this list is taken to be an energy-standard record.
    const auto& r = static_cast<const TEnergyStandardCalcHistory&>(record);
    const Extended etaAH = r.AverageInsolationHeatCoefficientWinter;
    QStringList cells{Cell(r.AverageHeatTransferCoefficient, 2),
                      Cell(r.AverageInsolationHeatCoefficient, 1),
                      std::isnan(etaAH) ? QStringLiteral("- ") : Cell(etaAH, 1),
                      Cell(r.HeatLoss, 2),
                      Cell(r.SummerInsolationHeat, 3),
                      Cell(r.WinterInsolationHeat, 3),
                      QString::fromStdString(HistoryTimeToText(r.Time))};
    if (FIsDetailView)
        cells << Cell(r.WindowRatio, 1) << Cell(r.GetValue(6), 0);
    return cells;
}

Extended TEnergyStandardCalcHistoryForm::SortKey(const TCalcHistory& record, int column) const
{
    // The value behind each column (-1: when the record was made).
    constexpr int valueOfColumn[] = {-1, 0, 1, 7, 2, 3, 4, -1, 5, 6};
    // For example, column 3 (ηAH) sorts by GetValue(7); column 0, column 7 and any column outside
    // the table sort by time.
    const int value = column >= 0 && column < static_cast<int>(std::size(valueOfColumn)) ? valueOfColumn[column] : -1;
    return value < 0 ? TCalcHistoryForm::SortKey(record, 0) : record.GetValue(value);
}

// ---- heating load -----------------------------------------------------------------------------

TStedyHeatingEnergyCalcHistoryForm::TStedyHeatingEnergyCalcHistoryForm(QWidget* parent)
    : TCalcHistoryForm(THistoryKind::hkStedyHeating, QStringLiteral("年間暖冷房負荷計算履歴"), parent)
{
    setObjectName(QStringLiteral("StedyHeatingEnergyCalcHistoryForm"));
    // The fill happens in the subclass constructor so that this class's columns are used.
    UpdateListView();
}

std::vector<TCalcHistoryForm::TColumn> TStedyHeatingEnergyCalcHistoryForm::ListColumns() const
{
    return {{QStringLiteral("タイトル"), 200, false},
            {QStringLiteral("暖房負荷"), 80, true},
            {QStringLiteral("冷房負荷"), 80, true},
            {QStringLiteral("暖冷房負荷"), 80, true},
            {QStringLiteral("%"), 60, true}};
}

QStringList TStedyHeatingEnergyCalcHistoryForm::CellTexts(const TCalcHistory& record) const
{
    // The fourth cell is left empty for AfterFill, since it needs the first record.
    return {GroupedCell(record.GetValue(0)), GroupedCell(record.GetValue(1)), GroupedCell(record.GetValue(2)),
            QString()};
}

void TStedyHeatingEnergyCalcHistoryForm::AfterFill()
{
    if (!FList || FList->empty())
        return;
    // Relative to the first record in the current order; a first record without load gives "-".
    const Extended reference = FList->front()->GetValue(2);
    // The row count matches the list size because a full fill has just run.
    for (int r = 0; r < List()->topLevelItemCount(); ++r) {
        const Extended total = (*FList)[static_cast<std::size_t>(r)]->GetValue(2);
        List()->topLevelItem(r)->setText(4, reference != 0 ? Cell(total / reference * 100, 0) : QStringLiteral("- "));
    }
}

} // namespace kalvora::app

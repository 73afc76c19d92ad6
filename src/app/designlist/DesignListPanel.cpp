/*
 * Shows the material list of the current part kind as a filterable table, and runs the commands
 * that add, edit, delete, duplicate, convert, reorder and choose its entries. SetPartKind must run
 * first: it picks the list, headings, visible buttons, columns and saved layout, then Refill fills
 * the category combo and the rows. Every change goes through Commit. Commit lets a dialog or edit
 * work on a copy of the list, recomputes the derived values, writes the list files, and only then
 * copies the result into the live list. Rows are found by the title kept in kTitleRole on their
 * first cell, so a selection survives filtering, sorting and refilling.
 */
#include "designlist/DesignListPanel.h"

#include "materialdialogs/DesignDialogs.h"
#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/PlaneMaterialDialog.h"
#include "materialdialogs/WindowAddDialog.h"
#include "widgets/Prompts.h"

#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "database/WindowGlassDatabase.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowMaterial.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSplitter>

#include <numeric>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// Item data role on column 0 that holds the material's exact title; the displayed cell text comes
// from DesignListCells and is not used for lookups.
constexpr int kTitleRole = Qt::UserRole + 1;
constexpr int kMinimumPanelHeight = 75;

// Wall, ceiling, roof and floor share the guided and detailed add dialogs, the conduction refresh
// in Commit, and the guided-to-detailed conversion.
bool IsConstructionKind(TPartKindType kind)
{
    return kind == TPartKindType::pkWall || kind == TPartKindType::pkCeiling || kind == TPartKindType::pkRoof ||
           kind == TPartKindType::pkFloor;
}

// Kinds for which the panel shows a table; the line heat transfer kind shows only the heading, and
// every other kind hides the panel.
bool HasList(TPartKindType kind)
{
    return IsConstructionKind(kind) || kind == TPartKindType::pkWindow || kind == TPartKindType::pkDoor ||
           kind == TPartKindType::pkUnfloor;
}

// Renames an entry whose dialog changed its title: the list's index follows the material.
void FollowRename(TMaterialDatabase& list, TMaterial& material, const std::string& oldTitle)
{
    // Work on a copy of the new title, because the material's own title is changed in the next
    // lines.
    const std::string newTitle = material.Title;
    if (newTitle == oldTitle)
        return;
    // The old title is put back while Rename runs, so the entry still carries the title it is
    // stored under; e.g. a rename from "A" to "B" sets "A", calls Rename("A", "B"), then sets "B"
    // again.
    material.Title = oldTitle;
    list.Rename(oldTitle, newTitle);
    material.Title = newTitle;
}

} // namespace

// Builds the heading, the filter controls, the command buttons and the table, and wires them to
// the commands; no columns or rows exist until SetPartKind runs.
TDesignListPanel::TDesignListPanel(TAllMaterialDatabase& set, QWidget* parent) : QWidget(parent), FSet(set)
{
    setObjectName(QStringLiteral("DesignListPanel"));
    FHeading = new QLabel(this);
    FHeading->setObjectName(QStringLiteral("DesignHeading"));
    QFont bold = FHeading->font();
    bold.setBold(true);
    FHeading->setFont(bold);
    FCategoryCombo = new QComboBox(this);
    FCategoryCombo->setObjectName(QStringLiteral("DesignCategoryCombo"));
    FCategoryCombo->setToolTip(QStringLiteral("カテゴリ"));
    FCategoryCombo->setMinimumWidth(120);
    FSearchEdit = new QLineEdit(this);
    FSearchEdit->setObjectName(QStringLiteral("DesignSearchEdit"));
    FSearchEdit->setPlaceholderText(QStringLiteral("名前で絞り込み"));
    FSearchEdit->setClearButtonEnabled(true);
    FSearchEdit->setMinimumWidth(60);

    // The buttons may narrow to their caption: the row must never force the main window wider
    // than the user made it, nor push the splitter.
    auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        // The minimum width is the caption's text width plus 16 pixels, so a caption 40 pixels
        // wide keeps a button at least 56 pixels wide.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 16);
        return b;
    };
    FAddButton = button("DesignAddButton", QStringLiteral("定形"), QStringLiteral("断熱材や柱などを簡易に登録"));
    FDetailButton = button("DesignDetailAddButton", QStringLiteral("詳細"), QStringLiteral("詳細な材料構成を登録"));
    FWindowAddButton = button("WindowAddButton", QStringLiteral("窓追加"),
                              QStringLiteral("ガラス・窓・窓仕様をまとめて登録"));
    FEditButton = button("DesignEditButton", QStringLiteral("編集"), QStringLiteral("編集"));
    FDeleteButton = button("DesignDelButton", QStringLiteral("削除"), QStringLiteral("削除"));
    FDuplicateButton = button("DesignDuplicateButton", QStringLiteral("複製"), QStringLiteral("複製"));
    FUpButton = new QToolButton(this);
    FUpButton->setObjectName(QStringLiteral("DesignUpButton"));
    FUpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    FUpButton->setToolTip(QStringLiteral("上へ移動"));
    FDownButton = new QToolButton(this);
    FDownButton->setObjectName(QStringLiteral("DesignDownButton"));
    FDownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    FDownButton->setToolTip(QStringLiteral("下へ移動"));
    FSelectButton = button("DesignSelectButton", QStringLiteral("設計仕様選択"), QStringLiteral("部位の仕様を選択する"));
    // The conversion command has no button; it is reached only through the table's context menu.
    FConvertAction = new QAction(QStringLiteral("変換(定形→詳細)"), this);
    FConvertAction->setObjectName(QStringLiteral("DesignConvertAction"));
    FConvertAction->setToolTip(QStringLiteral("変換"));

    auto* top = new QHBoxLayout;
    top->addWidget(FHeading);
    top->addSpacing(8);
    top->addWidget(FCategoryCombo);
    // Stretch factor 1 gives the search field all the spare width of the row.
    top->addWidget(FSearchEdit, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{FAddButton, FDetailButton, FWindowAddButton, FEditButton,
                                                       FDeleteButton, FDuplicateButton, FUpButton, FDownButton})
        top->addWidget(w);
    top->addSpacing(8);
    top->addWidget(FSelectButton);

    // The table starts with no rows and no columns; SetPartKind sets the columns for each kind.
    FTable = new QTableWidget(0, 0, this);
    FTable->setObjectName(QStringLiteral("DesignListView"));
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, SelectedTitle can read the first selected row as the only one.
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells cannot be edited in place; every change goes through a dialog and Commit.
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->verticalHeader()->hide();
    FTable->setAlternatingRowColors(true);
    // Names that differ only at their end stay apart when the column cuts them (one line per row:
    // a wrapped name would be cut at every line).
    FTable->setWordWrap(false);
    FTable->setTextElideMode(Qt::ElideMiddle);
    FTable->setContextMenuPolicy(Qt::CustomContextMenu);
    FTable->horizontalHeader()->setStretchLastSection(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(FTable, 1);

    connect(FAddButton, &QPushButton::clicked, this, &TDesignListPanel::AddGuided);
    connect(FDetailButton, &QPushButton::clicked, this, &TDesignListPanel::AddDetailed);
    connect(FWindowAddButton, &QPushButton::clicked, this, &TDesignListPanel::AddWindow);
    connect(FEditButton, &QPushButton::clicked, this, &TDesignListPanel::Edit);
    connect(FDeleteButton, &QPushButton::clicked, this, &TDesignListPanel::Delete);
    connect(FDuplicateButton, &QPushButton::clicked, this, &TDesignListPanel::Duplicate);
    // Move takes -1 for one place up and +1 for one place down.
    connect(FUpButton, &QToolButton::clicked, this, [this] { Move(-1); });
    connect(FDownButton, &QToolButton::clicked, this, [this] { Move(+1); });
    connect(FSelectButton, &QPushButton::clicked, this, &TDesignListPanel::Choose);
    connect(FConvertAction, &QAction::triggered, this, &TDesignListPanel::Convert);
    // The row and column that the double-click signal carries are dropped; Edit acts on the
    // selected row.
    connect(FTable, &QTableWidget::cellDoubleClicked, this, &TDesignListPanel::Edit);
    // Each selection change re-enables or disables the commands that need a selected entry.
    connect(FTable, &QTableWidget::itemSelectionChanged, this, &TDesignListPanel::UpdateCommands);
    connect(FTable, &QWidget::customContextMenuRequested, this, &TDesignListPanel::ShowContextMenu);
    // Delete (also Ctrl+Del) and Enter act on the list only while it or its delete button has the
    // focus: the tree's commands keep their window-wide shortcuts.
    FTable->installEventFilter(this);
    FDeleteButton->installEventFilter(this);
    // However small the user drags the panel, its row of commands and a row of the list stay.
    setMinimumHeight(kMinimumPanelHeight);
    // The category text is remembered per part kind, and the selected title is read before
    // FillRows clears the rows, so the same entry can be selected again if it is still shown.
    connect(FCategoryCombo, &QComboBox::currentIndexChanged, this, [this] {
        FCategoryOfKind[FKind] = FCategoryCombo->currentText();
        const QString selected = SelectedTitle();
        FillRows();
        SetCurrentDesign(selected);
    });
    // A search change refills the rows the same way and keeps the selection when the entry still
    // matches.
    connect(FSearchEdit, &QLineEdit::textChanged, this, [this] {
        const QString selected = SelectedTitle();
        FillRows();
        SetCurrentDesign(selected);
    });
    // The panel stays hidden until SetPartKind finds a kind it shows.
    hide();
}

TDesignListPanel::~TDesignListPanel() = default;

// Handles Delete and Ctrl+Del for the table and its delete button, and Enter for the table; every
// other event goes to the base filter.
bool TDesignListPanel::eventFilter(QObject* watched, QEvent* event)
{
    const bool isOwn = watched == FTable || watched == FDeleteButton;
    const bool isKey = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
    const auto* key = isKey ? static_cast<QKeyEvent*>(event) : nullptr;
    const bool isDelete = key && key->key() == Qt::Key_Delete &&
                          (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::ControlModifier);
    // Ctrl+Del is also the tree's shortcut: here it belongs to the list.
    if (isOwn && isDelete && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (isOwn && isDelete) {
        // For doors the delete button is hidden, so the key is swallowed without deleting
        // anything.
        if (FDeleteButton->isVisible())
            Delete();
        return true;
    }
    // key is never null here, because a KeyPress event makes isKey true.
    if (watched == FTable && event->type() == QEvent::KeyPress) {
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Choose();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Returns nullptr when the material set has no list for the current kind; callers check for this
// before using it.
TMaterialDatabase* TDesignListPanel::List() const
{
    return FSet.GetPartMaterialDB(FKind);
}

// Saves the panel height and column widths under the current kind, so the values are not taken
// from a hidden table whose sizes are not real.
void TDesignListPanel::StoreLayout()
{
    const int kind = static_cast<int>(FKind);
    if (!FLayoutStore || !HasList(FKind) || !isVisible() || !FTable->isVisible() || kind < 0 || kind >= TAppData::kDesignKindCount)
        return;
    FLayoutStore->DesignPanelHeight[kind] = height();
    auto& widths = FLayoutStore->DesignListViewWidth[kind];
    for (int c = 0; c < static_cast<int>(widths.size()); ++c)
        widths[c] = c < FTable->columnCount() ? FTable->horizontalHeader()->sectionSize(c) : 0;
}

// Applies the saved column widths and panel height of the current kind, or the given defaults
// where nothing positive was saved.
void TDesignListPanel::RestoreLayout(const std::vector<int>& defaultWidths)
{
    const int kind = static_cast<int>(FKind);
    const bool isStored = FLayoutStore && kind >= 0 && kind < TAppData::kDesignKindCount;
    for (int c = 0; c < static_cast<int>(defaultWidths.size()); ++c) {
        // Only the first nine columns can take a saved width; from index 9 on, the default always
        // applies.
        const int stored = isStored && c < 9 ? FLayoutStore->DesignListViewWidth[kind][c] : 0;
        FTable->horizontalHeader()->resizeSection(c, stored > 0 ? stored : defaultWidths[c]);
    }
    auto* pane = qobject_cast<QSplitter*>(parentWidget());
    const int stored = isStored ? FLayoutStore->DesignPanelHeight[kind] : 0;
    // With no saved height, the panel asks for about eight rows of the table.
    const int height = stored > 0 ? stored : EightRowsHeight();
    if (pane && height > 0) {
        QList<int> sizes = pane->sizes();
        const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
        // The split changes only for a two-pane splitter that is taller than the wanted height:
        // sizes {300, 500} with height 250 become {250, 550}, while a total of 200 is left as it
        // is.
        if (sizes.size() == 2 && total > height)
            pane->setSizes({height, total - height});
    }
}

// Adds the layout margins, the top row (measured by the combo's size hint), the layout spacing,
// the table frame on both sides, the header, eight default row heights and room for a horizontal
// scroll bar.
int TDesignListPanel::EightRowsHeight() const
{
    const QMargins margins = layout()->contentsMargins();
    return margins.top() + margins.bottom() + FCategoryCombo->sizeHint().height() + layout()->spacing() +
           2 * FTable->frameWidth() + FTable->horizontalHeader()->sizeHint().height() +
           8 * FTable->verticalHeader()->defaultSectionSize() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

// Switches the panel to another part kind and rebuilds its commands, columns and rows for that
// kind.
void TDesignListPanel::SetPartKind(TPartKindType kind)
{
    // This runs before FKind changes, so the layout of the kind being left is the one saved.
    StoreLayout();
    FKind = kind;
    const bool isShown = HasList(kind) && List();
    // The line heat transfer kind keeps the panel visible for its heading alone, with every
    // control hidden below.
    setVisible(isShown || kind == TPartKindType::pkLineHeatTransfer);
    if (kind == TPartKindType::pkLineHeatTransfer) {
        FHeading->setText(QStringLiteral("線熱橋"));
        for (QWidget* w : std::initializer_list<QWidget*>{FCategoryCombo, FSearchEdit, FTable, FAddButton, FDetailButton,
                                                           FWindowAddButton, FEditButton, FDeleteButton, FDuplicateButton, FUpButton,
                                                           FDownButton, FSelectButton})
            w->hide();
        return;
    }
    // A kind without a table, or without a list in the set, leaves the panel hidden by setVisible
    // above.
    if (!isShown)
        return;
    const bool isConstruction = IsConstructionKind(kind);
    const bool isDoor = kind == TPartKindType::pkDoor;
    FHeading->setText(isConstruction ? QStringLiteral("設計仕様")
                      : kind == TPartKindType::pkWindow ? QStringLiteral("窓仕様")
                      : isDoor                          ? QStringLiteral("ドア")
                                                        : QStringLiteral("基礎・土間床"));
    FAddButton->setText(isConstruction ? QStringLiteral("定形") : QStringLiteral("仕様"));
    FAddButton->setToolTip(isConstruction ? QStringLiteral("断熱材や柱などを簡易に登録")
                           : kind == TPartKindType::pkWindow ? QStringLiteral("窓仕様を登録")
                                                             : QStringLiteral("設計仕様を登録"));
    FSelectButton->setText(kind == TPartKindType::pkWindow ? QStringLiteral("窓仕様選択")
                           : isDoor                        ? QStringLiteral("ドア選択")
                                                           : QStringLiteral("設計仕様選択"));
    FCategoryCombo->show();
    FSearchEdit->show();
    FTable->show();
    FSelectButton->show();
    // Doors can only be chosen: adding, editing, deleting, duplicating and moving are all hidden
    // for them.
    FAddButton->setVisible(!isDoor);
    FDetailButton->setVisible(isConstruction);
    FWindowAddButton->setVisible(kind == TPartKindType::pkWindow);
    for (QWidget* w : std::initializer_list<QWidget*>{FEditButton, FDeleteButton, FDuplicateButton, FUpButton, FDownButton})
        w->setVisible(!isDoor);

    const auto columns = DesignListColumns(kind);
    // Sorting is turned off before the old rows go and the new headers are set.
    FTable->setSortingEnabled(false);
    FTable->setRowCount(0);
    FTable->setColumnCount(static_cast<int>(columns.size()));
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        auto* header = new QTableWidgetItem(Q(columns[c]));
        if (IsDesignListNumberColumn(kind, c))
            header->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        FTable->setHorizontalHeaderItem(c, header);
    }
    // Default widths for each kind, in column order, used where no width was saved.
    RestoreLayout(isConstruction ? std::vector<int>{250, 45, 45, 50, 200, 40, 70, 50, 200, 40}
                  : kind == TPartKindType::pkWindow ? std::vector<int>{100, 250, 45, 250, 40, 40, 120}
                  : isDoor                          ? std::vector<int>{370, 45}
                                                    : std::vector<int>{170, 60, 400});
    Refill();
    // setCurrentIndex fires the combo's signal only when the index changes, and that signal
    // refills the rows for the remembered category; otherwise the rows from Refill already match.
    const QString remembered = FCategoryOfKind.count(kind) ? FCategoryOfKind[kind] : QString();
    if (!remembered.isEmpty())
        FCategoryCombo->setCurrentIndex(FCategoryCombo->findText(remembered));
}

// Does nothing when the current kind has no list in the set.
void TDesignListPanel::Refill()
{
    if (!List())
        return;
    FillCategoryCombo();
    FillRows();
}

bool TDesignListPanel::IsRowCandidate(const TMaterial& material) const
{
    return IsDesignListEntry(FKind, material);
}

// Rebuilds the combo from the categories of design specifications and heat transfer materials, and
// keeps the previous choice if it is still there, else falls back to the all-categories entry at
// index 0.
void TDesignListPanel::FillCategoryCombo()
{
    const QString chosen = FCategoryCombo->currentText();
    const auto items = CollectCategories(*List(), [](const TMaterial& m) {
        return IsDesignSpecification(m) || dynamic_cast<const THeatTransferMaterial*>(&m);
    });
    // The combo's signals are blocked while it is rebuilt, so clearing and refilling it neither
    // refills the rows nor overwrites the remembered category.
    const QSignalBlocker block(FCategoryCombo);
    FCategoryCombo->clear();
    FCategoryCombo->addItem(QString::fromUtf8(kAllCategories));
    for (const auto& item : items)
        FCategoryCombo->addItem(Q(item));
    const int index = FCategoryCombo->findText(chosen);
    FCategoryCombo->setCurrentIndex(index >= 0 ? index : 0);
}

// Rebuilds the rows from the live list, keeping the list order; the rows are filtered by kind,
// category and title.
void TDesignListPanel::FillRows()
{
    // Sorting stays off while rows are inserted, because a sorting QTableWidget can move a row
    // while its items are still being set.
    FTable->setSortingEnabled(false);
    FTable->setRowCount(0);
    TMaterialDatabase* list = List();
    if (!list)
        return;
    const std::string chosen = S(FCategoryCombo->currentText());
    const bool isChosen = FCategoryCombo->currentIndex() >= 0;
    const QString search = FSearchEdit->text().trimmed();
    for (const auto& material : list->Materials()) {
        // With no current combo entry (index -1), no row is shown at all.
        if (!IsRowCandidate(*material) || !isChosen || !CategoryMatches(material->Category, chosen))
            continue;
        // The trimmed search text must appear anywhere in the title, ignoring case; an empty
        // search keeps every row.
        if (!search.isEmpty() && !Q(material->Title).contains(search, Qt::CaseInsensitive))
            continue;
        const auto cells = DesignListCells(FKind, *material, *list);
        const int row = FTable->rowCount();
        FTable->insertRow(row);
        for (int c = 0; c < FTable->columnCount(); ++c) {
            // Cells past the end of DesignListCells stay empty.
            const QString text = c < static_cast<int>(cells.size()) ? Q(cells[c]) : QString();
            QTableWidgetItem* item = IsDesignListNumberColumn(FKind, c) ? new TNumberItem(text) : new QTableWidgetItem(text);
            if (c == 0) {
                // Only the first cell carries the title role, and its tooltip shows the title and
                // the category on two lines.
                item->setData(kTitleRole, Q(material->Title));
                item->setToolTip(Q(material->Title + "\n" + material->Category));
            }
            FTable->setItem(row, c, item);
        }
    }
    FTable->setSortingEnabled(true);
    // A section of -1 clears the sort indicator, so no column header is marked as sorted after a
    // refill.
    FTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    UpdateCommands();
}

void TDesignListPanel::SetCurrentDesign(const QString& title)
{
    SelectRowByTitle(FTable, title);
    UpdateCommands();
}

// Returns an empty string when no row is selected.
QString TDesignListPanel::SelectedTitle() const
{
    const auto rows = FTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : FTable->item(rows.first().row(), 0)->data(kTitleRole).toString();
}

// Looks the selected title up in the live list; returns nullptr when the kind has no list.
TMaterial* TDesignListPanel::SelectedMaterial() const
{
    TMaterialDatabase* list = List();
    return list ? list->GetMaterial(S(SelectedTitle())) : nullptr;
}

void TDesignListPanel::UpdateCommands()
{
    const TMaterial* material = SelectedMaterial();
    const bool isSelected = material != nullptr;
    // Index 0 is the all-categories entry; moving is offered only there, because the order being
    // changed belongs to the whole list, not to a filtered part of it.
    const bool isAll = FCategoryCombo->currentIndex() <= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{FEditButton, FDeleteButton, FDuplicateButton, FSelectButton})
        w->setEnabled(isSelected);
    FUpButton->setEnabled(isSelected && isAll);
    FDownButton->setEnabled(isSelected && isAll);
    // Conversion needs a selected guided (multiple) material in a construction kind.
    FConvertAction->setEnabled(isSelected && IsConstructionKind(FKind) && dynamic_cast<const TMultipleMaterial*>(material));
}

void TDesignListPanel::ShowContextMenu(const QPoint& position)
{
    // Conversion is the menu's only entry, so other kinds get no menu.
    if (!IsConstructionKind(FKind))
        return;
    QMenu menu(this);
    menu.addAction(FConvertAction);
    menu.exec(FTable->viewport()->mapToGlobal(position));
}

// Runs one change as a unit. change edits a working copy and names the title to select; if it
// returns false, nothing is written and the live list stays as it was.
bool TDesignListPanel::Commit(const std::function<bool(TMaterialDatabase& working, QString& select)>& change,
                              bool marksDocument)
{
    TMaterialDatabase* list = List();
    if (!list)
        return false;
    TMaterialDatabase working;
    working.Assign(*list);
    QString select;
    std::vector<std::string> notes;
    try {
        if (!change(working, select))
            return false;
        // The derived conduction or window heat transfer values are recomputed on the copy before
        // writing, so the files and the live list hold the values that match the edited entries.
        if (IsConstructionKind(FKind)) {
            UpdateMultipleMaterialConduction(working);
            UpdatePlaneMaterialConduction(FKind, working);
        } else if (FKind == TPartKindType::pkWindow) {
            RefreshWindowHeatTransfer(working);
        }
        // The live list is passed along with the copy, and the notes that are returned are shown
        // only after the change has been applied.
        notes = WriteMaterialListFiles(FSet.MaterialDir(), FKind, false, working, list);
    } catch (const EListChangedElsewhere& error) {
        // The list now shows what the other program wrote.
        Refill();
        Refuse(this, std::string("設計仕様を保存できませんでした。\r\n") + error.what());
        return false;
    } catch (const std::exception& error) {
        Refuse(this, std::string("設計仕様を保存できませんでした。一覧は変更前のままです。\r\n") + error.what());
        return false;
    }
    // The live list takes the copy only after the files were written; any exception above skips
    // this step.
    list->Assign(working);
    Refill();
    SetCurrentDesign(select);
    ShowNotes(this, notes);
    emit listChanged(FKind);
    // Reordering passes false: the list still reports listChanged, but the open document is not
    // marked as changed.
    if (marksDocument)
        emit documentChanged();
    return true;
}

// The dialog is chosen by part kind and edits against the working copy; doors have no guided
// dialog, so the change is cancelled for them.
void TDesignListPanel::AddGuided()
{
    Commit([this](TMaterialDatabase& working, QString& select) {
        std::unique_ptr<TSpecificationDialog> dialog;
        if (IsConstructionKind(FKind)) {
            dialog = std::make_unique<TMultipleMaterialDialog>(working, FKind, FSet.MaterialDir(), nullptr, this);
            dialog->SetPresetCategory(QStringLiteral("設計仕様-定形"));
        } else if (FKind == TPartKindType::pkWindow) {
            dialog = std::make_unique<TWindowSpecificationDialog>(working, *FSet.WindowGlassDB, FSet.MaterialDir(), nullptr, this);
            dialog->SetPresetCategory(QStringLiteral("窓仕様"));
        } else if (FKind == TPartKindType::pkUnfloor) {
            dialog = std::make_unique<TUnfloorDesignMaterialDialog>(working, FSet.MaterialDir(), nullptr, this);
            dialog->SetPresetCategory(QStringLiteral("設計仕様"));
        } else {
            return false;
        }
        if (Prompts().Exec(*dialog) != QDialog::Accepted)
            return false;
        auto material = dialog->TakeNewMaterial();
        select = Q(material->Title);
        // A new entry goes to the top of the list and becomes the selected row.
        working.Insert(0, std::move(material));
        return true;
    });
}

// Adds a detailed construction; only construction kinds have it.
void TDesignListPanel::AddDetailed()
{
    if (!IsConstructionKind(FKind))
        return;
    Commit([this](TMaterialDatabase& working, QString& select) {
        TPlaneMaterialDialog dialog(working, FKind, FSet.MaterialDir(), nullptr, this);
        dialog.SetPresetCategory(QStringLiteral("設計仕様-詳細"));
        if (Prompts().Exec(dialog) != QDialog::Accepted)
            return false;
        auto material = dialog.TakeNewMaterial();
        select = Q(material->Title);
        working.Insert(0, std::move(material));
        return true;
    });
}

// Adds a glass and the window specification that uses it in one step, so two lists are copied and
// written, and both live lists are replaced only after both files are written.
void TDesignListPanel::AddWindow()
{
    TMaterialDatabase* windows = FSet.WindowMaterialDB;
    TWindowGlassDatabase* glasses = FSet.WindowGlassDB;
    if (FKind != TPartKindType::pkWindow || !windows || !glasses)
        return;
    TMaterialDatabase workingWindows;
    workingWindows.Assign(*windows);
    TWindowGlassDatabase workingGlasses;
    workingGlasses.Assign(*glasses);
    TWindowAddDialog dialog(workingWindows, workingGlasses, this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    QString select;
    bool isGlassWritten = false;
    std::vector<std::string> notes;
    try {
        // The dialog has worked on the copies, so a cancelled dialog leaves both live lists and
        // both files untouched.
        auto specification = AddWindowInOneStep(dialog.Input(), workingWindows, workingGlasses);
        select = Q(specification->Title);
        workingWindows.Insert(0, std::move(specification));
        // The glass file is written first; isGlassWritten becomes true only once that write has
        // returned, so a failure inside it needs no cleanup.
        notes = WriteMaterialListFiles(FSet.MaterialDir(), FKind, true, workingGlasses, glasses);
        isGlassWritten = true;
        for (std::string& note : WriteMaterialListFiles(FSet.MaterialDir(), FKind, false, workingWindows, windows))
            notes.push_back(std::move(note));
    } catch (const std::exception& error) {
        // The glass just added goes again, so that the glass file holds no glass without its window;
        // what another program added to the file meanwhile stays.
        if (isGlassWritten) {
            // Errors from this cleanup are dropped, so the message for the first error is still
            // shown.
            try {
                const std::string glassName = WindowAddGlassName(dialog.Input());
                workingGlasses.Remove(glassName);
                WriteMaterialListFiles(FSet.MaterialDir(), FKind, true, workingGlasses);
                // After the cleanup write, the live glass list takes the copy without the new
                // glass.
                glasses->Assign(workingGlasses);
            } catch (const std::exception&) {
            }
        }
        Refill();
        Refuse(this, std::string("設計仕様を保存できませんでした。一覧は変更前のままです。\r\n") + error.what());
        return;
    }
    glasses->Assign(workingGlasses);
    windows->Assign(workingWindows);
    Refill();
    SetCurrentDesign(select);
    ShowNotes(this, notes);
    emit listChanged(FKind);
    // This command always marks the document as changed.
    emit documentChanged();
}

// Opens the dialog that matches the selected entry's type, inside Commit; doors are ignored.
void TDesignListPanel::Edit()
{
    const QString title = SelectedTitle();
    if (title.isEmpty() || FKind == TPartKindType::pkDoor)
        return;
    Commit([this, title](TMaterialDatabase& working, QString& select) {
        // A title missing from the working copy gives a null material, no cast matches, and the
        // change is cancelled.
        TMaterial* material = working.GetMaterial(S(title));
        std::unique_ptr<TSpecificationDialog> dialog;
        // The first matching cast picks the dialog; a window material that is not a specification
        // gets no dialog.
        if (auto* multiple = dynamic_cast<TMultipleMaterial*>(material))
            dialog = std::make_unique<TMultipleMaterialDialog>(working, FKind, FSet.MaterialDir(), multiple, this);
        else if (auto* unfloor = dynamic_cast<TUnfloorDesignMaterial*>(material))
            dialog = std::make_unique<TUnfloorDesignMaterialDialog>(working, FSet.MaterialDir(), unfloor, this);
        else if (auto* plane = dynamic_cast<TPlaneMaterial*>(material))
            dialog = std::make_unique<TPlaneMaterialDialog>(working, FKind, FSet.MaterialDir(), plane, this);
        else if (auto* window = dynamic_cast<TWindowMaterial*>(material); window && window->IsSpecification)
            dialog = std::make_unique<TWindowSpecificationDialog>(working, *FSet.WindowGlassDB, FSet.MaterialDir(), window, this);
        if (!dialog || Prompts().Exec(*dialog) != QDialog::Accepted)
            return false;
        // The old title is read before WriteToEdited, which may change it; FollowRename needs both
        // titles.
        const std::string oldTitle = material->Title;
        dialog->WriteToEdited();
        FollowRename(working, *material, oldTitle);
        select = Q(material->Title);
        return true;
    });
}

// Asks for confirmation, then removes the selected entry inside Commit.
void TDesignListPanel::Delete()
{
    const QString title = SelectedTitle();
    if (title.isEmpty() || FKind == TPartKindType::pkDoor)
        return;
    if (ShowMessage(this, TMessageKind::mkInformation, QStringLiteral("[%1]を削除してもよろしいですか？").arg(title),
                    QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    // The row index is kept so that, after the delete, the same row or the new last row is
    // selected: deleting row 5 of rows 0 to 5 selects row 4.
    const int row = FTable->currentRow();
    if (Commit([&](TMaterialDatabase& working, QString&) { return working.Remove(S(title)) >= 0; }) &&
        FTable->rowCount() > 0)
        FTable->selectRow(std::min(row, FTable->rowCount() - 1));
}

// Inserts a copy right after its source, under a title that DuplicateTitle makes against the
// working copy.
void TDesignListPanel::Duplicate()
{
    const QString title = SelectedTitle();
    if (title.isEmpty() || FKind == TPartKindType::pkDoor)
        return;
    Commit([&](TMaterialDatabase& working, QString& select) {
        const TMaterial* source = working.GetMaterial(S(title));
        auto copy = source ? CloneMaterial(*source) : nullptr;
        // A source that is missing, or a clone that comes back empty, cancels the change.
        if (!copy)
            return false;
        copy->Title = DuplicateTitle(source->Title, working);
        select = Q(copy->Title);
        working.Insert(working.IndexOf(source) + 1, std::move(copy));
        return true;
    });
}

// Adds a detailed construction built from the selected guided one right after it; the guided entry
// itself stays in the list.
void TDesignListPanel::Convert()
{
    const QString title = SelectedTitle();
    if (!IsConstructionKind(FKind) || !dynamic_cast<const TMultipleMaterial*>(SelectedMaterial()))
        return;
    Commit([&](TMaterialDatabase& working, QString& select) {
        auto* source = dynamic_cast<TMultipleMaterial*>(working.GetMaterial(S(title)));
        if (!source)
            return false;
        // The sections of the guided form become the detailed construction's own.
        source->CreatePlaneMaterial(FKind == TPartKindType::pkFloor);
        auto detailed = std::make_unique<TPlaneMaterial>();
        detailed->Assign(*source);
        detailed->Title = DuplicateTitle(source->Title, working);
        select = Q(detailed->Title);
        working.Insert(working.IndexOf(source) + 1, std::move(detailed));
        return true;
    });
}

// The predicate given to MoveTarget: construction kinds count only design specifications as
// neighbours, windows only window specifications, and other kinds every entry.
bool TDesignListPanel::IsMovePeer(const TMaterial& material) const
{
    if (IsConstructionKind(FKind))
        return IsDesignSpecification(material);
    if (FKind == TPartKindType::pkWindow)
        return IsWindowSpecification(material);
    return true;
}

// Moves the selected entry by step within the whole list; this is refused while a category filter
// is active.
void TDesignListPanel::Move(int step)
{
    const QString title = SelectedTitle();
    if (title.isEmpty() || FCategoryCombo->currentIndex() > 0)
        return;
    Commit(
        [&](TMaterialDatabase& working, QString& select) {
            const int index = working.IndexOf(working.GetMaterial(S(title)));
            const int target = MoveTarget(working, index, step, [this](const TMaterial& m) { return IsMovePeer(m); });
            // A negative target from MoveTarget means the entry cannot move that way, and the
            // change is cancelled.
            if (target < 0)
                return false;
            working.Move(index, target);
            select = title;
            return true;
        },
        false);
}

// Emits the selected title for the part; with nothing selected, the user gets a message and
// nothing is emitted.
void TDesignListPanel::Choose()
{
    const QString title = SelectedTitle();
    if (title.isEmpty()) {
        Refuse(this, "仕様を選択してからボタンをクリックしてください");
        return;
    }
    emit designChosen(title);
}

} // namespace kalvora::app

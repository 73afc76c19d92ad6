/*
 * Shows a material list as a table for browsing, editing or picking one entry. All edits go to
 * FTempDB, a copy of the given database, and reach the real list only when accept has written the
 * list files. Each row keeps a pointer to its entry in the copy, and every change refills the
 * table through FillMaterialList. That refill applies the category combo, the search text, an
 * optional filter and the list mode. Edit actions require SetEditable(true) and set FIsChange.
 * PickFromList opens the dialog read-only as a picker.
 */
#include "materialdialogs/MaterialListDialog.h"

#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/DoubleWindowDialog.h"
#include "materialdialogs/MaterialEntryDialog.h"
#include "widgets/Prompts.h"

#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "database/WindowGlassDatabase.h"
#include "materials/ConductionMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <QComboBox>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// Row data under this role is a raw pointer into FTempDB's entries, so a row is valid only until
// the next refill or removal.
constexpr int kMaterialRole = Qt::UserRole + 1;

// Entries whose editing or deleting would break the constructions that rely on them.
std::string ProtectedEntryMessage(const TMaterial& material, const char* verb)
{
    // The title test runs first, so an entry titled 天然木材 is protected whatever its class. For
    // example, deleting it gives "[天然木材]を削除することはできません". Unprotected entries give an empty string.
    std::string name;
    if (material.Title == "天然木材")
        name = "天然木材";
    else if (dynamic_cast<const TAirLayerMaterial*>(&material))
        name = "空気層";
    else if (dynamic_cast<const THollowLayerMaterial*>(&material))
        name = "中空層";
    if (name.empty())
        return {};
    return "[" + name + "]を" + verb + "することはできません";
}

} // namespace

TMaterialListDialog::TMaterialListDialog(TMaterialDatabase& list, TPartKindType kind, TListMode mode,
                                         std::filesystem::path materialDir, QWidget* parent)
    : QDialog(parent), FMaterialDB(list), FPartKind(kind), FMode(mode), FMaterialDir(std::move(materialDir))
{
    setObjectName(QStringLiteral("MaterialListDialog"));
    setWindowTitle(mode == TListMode::lmSingle ? QStringLiteral("材料リスト") : QStringLiteral("窓リスト"));
    // The copy is created with the same database class as `list` before Assign fills it from
    // `list`.
    if (dynamic_cast<TWindowGlassDatabase*>(&list))
        FTempDB = std::make_unique<TWindowGlassDatabase>();
    else
        FTempDB = std::make_unique<TMaterialDatabase>();
    FTempDB->Assign(list);

    FCategoryCombo = new QComboBox(this);
    FCategoryCombo->setObjectName(QStringLiteral("CategoryCombo"));
    FCategoryCombo->setMaxVisibleItems(15);
    FCategoryCombo->setMinimumWidth(200);
    FSearchEdit = new QLineEdit(this);
    FSearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    FSearchEdit->setPlaceholderText(QStringLiteral("名前で絞り込み"));
    FSearchEdit->setClearButtonEnabled(true);
    auto* filterRow = new QHBoxLayout;
    auto* categoryLabel = new QLabel(QStringLiteral("カテゴリ(&G)"), this);
    categoryLabel->setBuddy(FCategoryCombo);
    filterRow->addWidget(categoryLabel);
    filterRow->addWidget(FCategoryCombo);
    filterRow->addSpacing(12);
    filterRow->addWidget(FSearchEdit, 1);

    FTable = new QTableWidget(0, 2, this);
    FTable->setObjectName(QStringLiteral("ListView"));
    FTable->setHorizontalHeaderLabels({QStringLiteral("材料"), QStringLiteral("値")});
    FTable->horizontalHeaderItem(1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FTable->verticalHeader()->hide();
    FTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FTable->horizontalHeader()->resizeSection(1, 90);
    // Shown in the list's own order until the user sorts by a column.
    FTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    FTable->setAlternatingRowColors(true);
    // Rows are reordered by dragging them onto another row (editable lists only).
    FTable->setDragDropMode(QAbstractItemView::DragDrop);
    FTable->setDefaultDropAction(Qt::MoveAction);
    FTable->setDragDropOverwriteMode(true);
    // Drops on the viewport are intercepted by eventFilter so that they move list entries instead
    // of table cells.
    FTable->viewport()->installEventFilter(this);
    // Window entries also show the frame that corrects their glass's η.
    if (kind == TPartKindType::pkWindow && mode == TListMode::lmWindow) {
        FTable->setColumnCount(3);
        FTable->setHorizontalHeaderItem(2, new QTableWidgetItem(QStringLiteral("建具の種類")));
        FTable->horizontalHeader()->resizeSection(2, 130);
    }

    // The tooltip falls back to the caption, and autoDefault is off so that Enter keeps going to
    // the dialog's OK button.
    auto makeButton = [this](const char* name, const QString& caption, const QString& hint = {}) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setToolTip(hint.isEmpty() ? caption : hint);
        button->setAutoDefault(false);
        return button;
    };
    FAddButton = makeButton("AddButton", QStringLiteral("追加(&A)"));
    FEditButton = makeButton("EditButton", QStringLiteral("編集(&E)"));
    FDeleteButton = makeButton("DeleteButton", QStringLiteral("削除(&D)"));
    FCopyButton = makeButton("CopyButton", QStringLiteral("複製(&C)"));
    FUpButton = makeButton("UpButton", QString(), QStringLiteral("上へ移動"));
    FUpButton->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    FDownButton = makeButton("DownButton", QString(), QStringLiteral("下に移動"));
    FDownButton->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    FDoubleWindowButton = makeButton("DoubleWindowAddBtn", QStringLiteral("二重窓追加"));
    FDoubleWindowButton->setVisible(mode != TListMode::lmSingle && kind == TPartKindType::pkWindow);
    auto* side = new QVBoxLayout;
    for (QPushButton* button : {FAddButton, FEditButton, FDeleteButton, FCopyButton, FUpButton, FDownButton})
        side->addWidget(button);
    side->addSpacing(12);
    side->addWidget(FDoubleWindowButton);
    side->addStretch();

    auto* middle = new QHBoxLayout;
    middle->addWidget(FTable, 1);
    middle->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addLayout(middle, 1);
    layout->addWidget(MakeOkCancel(this));
    // The window list is wider to make room for its third column.
    resize(FTable->columnCount() > 2 ? 690 : 560, 520);

    connect(FAddButton, &QPushButton::clicked, this, &TMaterialListDialog::AddMaterial);
    connect(FDoubleWindowButton, &QPushButton::clicked, this, &TMaterialListDialog::AddDoubleWindow);
    connect(FEditButton, &QPushButton::clicked, this, &TMaterialListDialog::EditMaterial);
    connect(FDeleteButton, &QPushButton::clicked, this, &TMaterialListDialog::DeleteMaterial);
    connect(FCopyButton, &QPushButton::clicked, this, &TMaterialListDialog::CopyMaterial);
    connect(FUpButton, &QPushButton::clicked, this, [this] { MoveMaterial(-1); });
    connect(FDownButton, &QPushButton::clicked, this, [this] { MoveMaterial(+1); });
    // In edit mode a double-click opens the editor. Otherwise it picks the row and closes the
    // dialog.
    connect(FTable, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FIsEdit)
            EditMaterial();
        else
            accept();
    });
    connect(FTable, &QTableWidget::itemSelectionChanged, this, &TMaterialListDialog::UpdateButtons);
    connect(FCategoryCombo, &QComboBox::currentIndexChanged, this, [this] {
        FillMaterialList();
        UpdateButtons();
    });
    connect(FSearchEdit, &QLineEdit::textChanged, this, &TMaterialListDialog::FillMaterialList);

    // The category combo is filled first because FillMaterialList reads its current text.
    FillCategoryCombo();
    FillMaterialList();
    UpdateButtons();
}

TMaterialListDialog::~TMaterialListDialog() = default;

void TMaterialListDialog::SetValueTitle(const QString& title)
{
    FTable->horizontalHeaderItem(1)->setText(title);
}

void TMaterialListDialog::SetEditable(bool isEdit)
{
    FIsEdit = isEdit;
    // Dragging and dropping are allowed only in edit mode, matching the guard in DropMaterial.
    FTable->setDragEnabled(isEdit);
    FTable->viewport()->setAcceptDrops(isEdit);
    for (QPushButton* button : {FAddButton, FEditButton, FDeleteButton, FCopyButton, FUpButton, FDownButton})
        button->setVisible(isEdit);
    // Later calls to UpdateButtons further limit the up and down buttons to the all-categories
    // view.
    FDoubleWindowButton->setVisible(isEdit && FMode != TListMode::lmSingle && FPartKind == TPartKindType::pkWindow);
    UpdateButtons();
}

void TMaterialListDialog::SetSelectName(const QString& name)
{
    SelectTitle(name);
}

void TMaterialListDialog::SetSelectCategory(const QString& category)
{
    // An empty category keeps the current choice. An unknown one makes findText return -1, which
    // leaves no current item, and FillMaterialList then lists no rows.
    if (category.isEmpty())
        return;
    FCategoryCombo->setCurrentIndex(FCategoryCombo->findText(category));
}

void TMaterialListDialog::SetChangeOrderCategory(const std::string& category)
{
    FChangeOrderCategory = category;
    FillMaterialList();
}

QString TMaterialListDialog::SelectName() const
{
    // The row's text, not its material: the material may just have been deleted.
    const auto rows = FTable->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : FTable->item(rows.first().row(), 0)->text();
}

QString TMaterialListDialog::SelectCategory() const
{
    return FCategoryCombo->currentText();
}

// Returns nullptr when no row is selected. Otherwise it returns the entry in FTempDB stored on the
// row's name cell.
TMaterial* TMaterialListDialog::SelectMaterial() const
{
    const auto rows = FTable->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return nullptr;
    return static_cast<TMaterial*>(FTable->item(rows.first().row(), 0)->data(kMaterialRole).value<void*>());
}

// The filter also limits which categories are offered, so both the combo and the table are
// refilled.
void TMaterialListDialog::SetFilter(std::function<bool(const TMaterial&)> filter)
{
    FFilter = std::move(filter);
    FillCategoryCombo();
    FillMaterialList();
}

// The filter is applied first. Single lists then hide design specifications and window lists hide
// window specifications, while glass lists show all that pass the filter.
bool TMaterialListDialog::IsShown(const TMaterial& material) const
{
    if (FFilter && !FFilter(material))
        return false;
    if (FMode == TListMode::lmSingle)
        return !IsDesignSpecification(material);
    if (FMode == TListMode::lmWindow)
        return !IsWindowSpecification(material);
    return true;
}

void TMaterialListDialog::FillCategoryCombo()
{
    // The previous choice is kept by its text, falling back to index 0, the all-categories item,
    // when that category no longer exists.
    const QString chosen = FCategoryCombo->currentText();
    const auto items = CollectCategories(
        *FTempDB, [this](const TMaterial& m) { return !IsDesignSpecification(m) && (!FFilter || FFilter(m)); });
    // Blocking signals stops the clear and the adds from triggering a refill for each change;
    // callers refill the table afterwards.
    const QSignalBlocker block(FCategoryCombo);
    FCategoryCombo->clear();
    FCategoryCombo->addItem(QString::fromUtf8(kAllCategories));
    for (const auto& item : items)
        FCategoryCombo->addItem(Q(item));
    const int index = FCategoryCombo->findText(chosen);
    FCategoryCombo->setCurrentIndex(index >= 0 ? index : 0);
}

// Skips index 0 because it is the all-categories item, not a real category.
std::vector<std::string> TMaterialListDialog::EntryCategories() const
{
    std::vector<std::string> items;
    for (int i = 1; i < FCategoryCombo->count(); ++i)
        items.push_back(S(FCategoryCombo->itemText(i)));
    return items;
}

void TMaterialListDialog::FillMaterialList()
{
    const QString selected = SelectName();
    // Sorting is off while rows are inserted so that each new row stays at the index the following
    // setItem calls write to.
    FTable->setSortingEnabled(false);
    FTable->setRowCount(0);
    const std::string chosen = S(FCategoryCombo->currentText());
    const QString search = FSearchEdit->text().trimmed();
    // Double windows show the values of their two members as the list now holds them.
    for (const auto& material : FTempDB->Materials()) {
        if (auto* doubleGlass = dynamic_cast<TDoubleWindowGlassMaterial*>(material.get())) {
            if (const auto* outside = dynamic_cast<const TWindowGlassMaterial*>(FMaterialDB.GetMaterial(doubleGlass->OutsideWindow)))
                doubleGlass->OutsideInsolationHeatCoefficient = outside->NotSolarShelter;
            if (const auto* inside = dynamic_cast<const TWindowGlassMaterial*>(FMaterialDB.GetMaterial(doubleGlass->InsideWindow)))
                doubleGlass->InsideInsolationHeatCoefficient = inside->NotSolarShelter;
        }
        if (auto* doubleWindow = dynamic_cast<TDoubleWindowMaterial*>(material.get())) {
            if (const TMaterial* outside = FMaterialDB.GetMaterial(doubleWindow->OutsideWindow))
                doubleWindow->OutsideWindowHeatTransfer = outside->HeatTransferCoefficient();
            if (const TMaterial* inside = FMaterialDB.GetMaterial(doubleWindow->InsideWindow))
                doubleWindow->InsideWindowHeatTransfer = inside->HeatTransferCoefficient();
        }
    }
    // Called once with false, which adds every shown entry outside FChangeOrderCategory. The
    // optional second call with true adds the entries of that category. For example, with
    // FChangeOrderCategory "A" the rows of category "A" follow all others, and with it empty every
    // entry comes in the first pass.
    auto addRows = [&](bool lastPass) {
        for (const auto& material : FTempDB->Materials()) {
            if (!IsShown(*material))
                continue;
            const bool isLast = !FChangeOrderCategory.empty() && material->Category == FChangeOrderCategory;
            if (isLast != lastPass)
                continue;
            // A combo with no current item, index -1, lets no row through.
            if (FCategoryCombo->currentIndex() < 0 || !CategoryMatches(material->Category, chosen))
                continue;
            // The search is a case-insensitive substring match on the title only.
            if (!search.isEmpty() && !Q(material->Title).contains(search, Qt::CaseInsensitive))
                continue;
            const int row = FTable->rowCount();
            FTable->insertRow(row);
            auto* name = new QTableWidgetItem(Q(material->Title));
            name->setData(kMaterialRole, QVariant::fromValue(static_cast<void*>(material.get())));
            name->setToolTip(Q(material->Category));
            FTable->setItem(row, 0, name);
            FTable->setItem(row, 1, new TNumberItem(Q(MaterialValueText(*material, FMode == TListMode::lmGlass))));
            if (FTable->columnCount() > 2) {
                const auto* window = dynamic_cast<const TWindowMaterial*>(material.get());
                // Only single windows show their frame's short name. Double windows and non-window
                // entries show "-".
                const bool counts = window && !dynamic_cast<const TDoubleWindowMaterial*>(window);
                FTable->setItem(row, 2, new QTableWidgetItem(counts ? Q(std::string(WindowFrameKindInfo(window->FrameKind).ShortName))
                                                                    : QStringLiteral("-")));
            }
        }
    };
    addRows(false);
    if (!FChangeOrderCategory.empty())
        addRows(true);
    FTable->setSortingEnabled(true);
    // The sort indicator is cleared again after each refill, as in the constructor.
    FTable->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // The selection is restored by the name remembered before the table was cleared, so it
    // survives the refill when that entry is still shown.
    SelectTitle(selected);
}

void TMaterialListDialog::SelectTitle(const QString& title)
{
    SelectRowByTitle(FTable, title);
    UpdateButtons();
}

void TMaterialListDialog::UpdateButtons()
{
    const bool isSelected = SelectMaterial() != nullptr;
    // Moves change positions in the full list, so up and down are offered only while all
    // categories are shown.
    const bool isAll = FCategoryCombo->currentIndex() == 0;
    for (QPushButton* button : {FEditButton, FDeleteButton, FCopyButton, FUpButton, FDownButton})
        button->setEnabled(FIsEdit && isSelected);
    FUpButton->setVisible(FIsEdit && isAll);
    FDownButton->setVisible(FIsEdit && isAll);
    // For example, a glass list of a wall gives canAdd false. Single lists and any list of windows
    // allow adding.
    const bool canAdd = FMode == TListMode::lmSingle || FPartKind == TPartKindType::pkWindow;
    FAddButton->setEnabled(FIsEdit && canAdd);
}

void TMaterialListDialog::AddMaterial()
{
    if (!FIsEdit)
        return;
    // The kind follows the mode first: glass and window lists use their own kinds. In single
    // lists, doors enter U values and every other part kind enters λ.
    TEntryKind kind = TEntryKind::ekConduction;
    if (FMode == TListMode::lmGlass)
        kind = TEntryKind::ekGlass;
    else if (FMode == TListMode::lmWindow)
        kind = TEntryKind::ekWindow;
    else if (FPartKind == TPartKindType::pkDoor)
        kind = TEntryKind::ekHeatTransfer;
    // The entry dialog checks names against the working copy, so entries added since opening count
    // as taken.
    TMaterialEntryDialog dialog(kind, *FTempDB, EntryCategories(), this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    InsertNewMaterial(dialog.NewMaterial());
}

void TMaterialListDialog::InsertNewMaterial(std::unique_ptr<TMaterial> material)
{
    const QString title = Q(material->Title);
    // New entries go to the top of the list. Categories are refilled because the entry may bring a
    // new one.
    FTempDB->Insert(0, std::move(material));
    FIsChange = true;
    FillCategoryCombo();
    FillMaterialList();
    SelectTitle(title);
}

void TMaterialListDialog::AddDoubleWindow()
{
    if (!FIsEdit || FPartKind != TPartKindType::pkWindow || FMode == TListMode::lmSingle)
        return;
    TDoubleWindowDialog dialog(*FTempDB, FMode == TListMode::lmGlass, EntryCategories(), FMaterialDir, this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    InsertNewMaterial(dialog.NewMaterial());
}

void TMaterialListDialog::EditMaterial()
{
    TMaterial* material = SelectMaterial();
    if (!FIsEdit || !material)
        return;
    // 天然木材, air layers and hollow layers are refused before any editor opens.
    if (const std::string refused = ProtectedEntryMessage(*material, "編集"); !refused.empty()) {
        Refuse(this, refused);
        return;
    }
    const std::string oldTitle = material->Title;
    // A double window takes its values from its members: it is edited in its own dialog.
    if (dynamic_cast<TDoubleWindowMaterial*>(material) || dynamic_cast<TDoubleWindowGlassMaterial*>(material)) {
        TDoubleWindowDialog dialog(*FTempDB, FMode == TListMode::lmGlass, EntryCategories(), FMaterialDir, this);
        dialog.SetMaterial(*material);
        if (Prompts().Exec(dialog) != QDialog::Accepted)
            return;
        dialog.WriteTo(*material);
    } else {
        // In single lists, any entry that is not a TConductionMaterial is edited as a U value.
        TEntryKind kind = TEntryKind::ekConduction;
        if (FMode == TListMode::lmGlass)
            kind = TEntryKind::ekGlass;
        else if (FMode == TListMode::lmWindow)
            kind = TEntryKind::ekWindow;
        else if (!dynamic_cast<TConductionMaterial*>(material))
            kind = TEntryKind::ekHeatTransfer;
        TMaterialEntryDialog dialog(kind, *FTempDB, EntryCategories(), this);
        dialog.SetMaterial(*material);
        if (Prompts().Exec(dialog) != QDialog::Accepted)
            return;
        dialog.WriteTo(*material);
    }
    const std::string newTitle = material->Title;
    // Rename is called while the entry still carries the old title, and the new title is set back
    // afterwards.
    if (newTitle != oldTitle) {
        material->Title = oldTitle;
        FTempDB->Rename(oldTitle, newTitle);
        material->Title = newTitle;
    }
    FIsChange = true;
    FillCategoryCombo();
    FillMaterialList();
    SelectTitle(Q(newTitle));
}

void TMaterialListDialog::DeleteMaterial()
{
    TMaterial* material = SelectMaterial();
    if (!FIsEdit || !material)
        return;
    if (const std::string refused = ProtectedEntryMessage(*material, "削除"); !refused.empty()) {
        Refuse(this, refused);
        return;
    }
    // The row is saved before the refill so the selection can stay in place. For example, deleting
    // the last of five rows, index 4, leaves four rows, and min(4, 3) selects the new last row.
    const int row = FTable->currentRow();
    if (ShowMessage(this, TMessageKind::mkConfirmation, Q("[" + material->Title + "]を削除してもよろしいですか？"),
                    QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The entry is removed by its title, and the pointer is not used after this point.
    FTempDB->Remove(material->Title);
    FIsChange = true;
    FillMaterialList();
    if (FTable->rowCount() > 0)
        FTable->selectRow(std::min(row, FTable->rowCount() - 1));
}

void TMaterialListDialog::CopyMaterial()
{
    TMaterial* material = SelectMaterial();
    if (!FIsEdit || !material)
        return;
    // A class that CloneMaterial cannot copy gives null, and nothing is added.
    auto copy = CloneMaterial(*material);
    if (!copy)
        return;
    // The copy gets a title from CopyTitle checked against the working copy, and is inserted at
    // the top like a new entry.
    copy->Title = CopyTitle(material->Title, *FTempDB);
    const QString title = Q(copy->Title);
    FTempDB->Insert(0, std::move(copy));
    FIsChange = true;
    FillCategoryCombo();
    FillMaterialList();
    SelectTitle(title);
}

bool TMaterialListDialog::IsPeer(const TMaterial& material) const
{
    // In window lists of windows, only window entries that are not window specifications are
    // peers. In single lists of walls, ceilings, roofs and floors, only conduction materials are
    // peers. Any other combination treats every entry as a peer.
    const bool isConductionKind = FPartKind == TPartKindType::pkWall || FPartKind == TPartKindType::pkCeiling ||
                                  FPartKind == TPartKindType::pkRoof || FPartKind == TPartKindType::pkFloor;
    if (FMode == TListMode::lmWindow && FPartKind == TPartKindType::pkWindow)
        return dynamic_cast<const TWindowMaterial*>(&material) && !IsWindowSpecification(material);
    if (FMode == TListMode::lmSingle && isConductionKind)
        return dynamic_cast<const TConductionMaterial*>(&material) != nullptr;
    return true;
}

void TMaterialListDialog::MoveMaterial(int step)
{
    TMaterial* material = SelectMaterial();
    if (!FIsEdit || !material)
        return;
    const int index = FTempDB->IndexOf(material);
    // MoveTarget is given IsPeer to decide which entries count as neighbours. A negative target
    // leaves the order as it is.
    const int target = MoveTarget(*FTempDB, index, step, [this](const TMaterial& m) { return IsPeer(m); });
    if (target >= 0)
        FTempDB->Move(index, target);
    FIsChange = true;
    FillMaterialList();
}

void TMaterialListDialog::DropMaterial(int targetRow)
{
    TMaterial* material = SelectMaterial();
    if (!FIsEdit || !material)
        return;
    // A drop reorders the full list, so it is refused while a single category is shown.
    if (FCategoryCombo->currentIndex() != 0) {
        Refuse(this, "カテゴリで「すべて」を選択してから移動してください");
        return;
    }
    // rowAt gives -1 below the last row, which leads to no target and so no move.
    QTableWidgetItem* item = targetRow >= 0 && targetRow < FTable->rowCount() ? FTable->item(targetRow, 0) : nullptr;
    const auto* target = item ? static_cast<TMaterial*>(item->data(kMaterialRole).value<void*>()) : nullptr;
    if (!target || target == material)
        return;
    // The dragged entry takes the target entry's index in the full list, so it lands where the
    // target was.
    FTempDB->Move(FTempDB->IndexOf(material), FTempDB->IndexOf(target));
    FIsChange = true;
    FillMaterialList();
}

bool TMaterialListDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The view would move cells, not entries: the drop is taken here and the list refilled.
    if (watched == FTable->viewport() && event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        // Only drags from this table are handled. Others go to the base class.
        if (drop->source() == FTable) {
            DropMaterial(FTable->rowAt(drop->position().toPoint().y()));
            // IgnoreAction keeps the view from removing the source row as it would after a move;
            // DropMaterial has already refilled the table.
            drop->setDropAction(Qt::IgnoreAction);
            drop->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TMaterialListDialog::accept()
{
    // A read-only picker just closes, leaving the databases as they are.
    if (!FIsEdit) {
        QDialog::accept();
        return;
    }
    std::vector<std::string> notes;
    if (FIsChange) {
        try {
            // The files are written before the real list is touched. If writing throws, a message
            // is shown, the dialog stays open and FMaterialDB keeps its old entries.
            notes = WriteMaterialListFiles(FMaterialDir, FPartKind, FMode == TListMode::lmGlass, *FTempDB, &FMaterialDB);
        } catch (const std::exception& error) {
            Refuse(this, std::string("材料ファイルを保存できませんでした。変更はまだ保存されていません。\r\n") + error.what());
            return;
        }
        FMaterialDB.Assign(*FTempDB);
    }
    QDialog::accept();
    // Notes are shown on the parent after the dialog has closed. They are empty when nothing
    // changed.
    ShowNotes(parentWidget(), notes);
}

TListChoice PickFromList(QWidget* parent, TMaterialDatabase& list, TPartKindType kind, TListMode mode,
                         const std::filesystem::path& materialDir, const TListPick& pick)
{
    TMaterialListDialog picker(list, kind, mode, materialDir, parent);
    picker.setWindowTitle(pick.Caption);
    picker.SetValueTitle(pick.ValueTitle);
    // The picker is read-only. The category is set before the name so that the name's row is in
    // the table when SelectTitle looks for it.
    picker.SetEditable(false);
    if (pick.Filter)
        picker.SetFilter(pick.Filter);
    if (!pick.ChangeOrderCategory.empty())
        picker.SetChangeOrderCategory(pick.ChangeOrderCategory);
    picker.SetSelectCategory(pick.Category);
    picker.SetSelectName(pick.Current);
    // Cancel gives an empty choice. OK gives the selected row's name and the combo's category
    // text.
    if (Prompts().Exec(picker) != QDialog::Accepted)
        return {};
    return {picker.SelectName(), picker.SelectCategory()};
}

} // namespace kalvora::app

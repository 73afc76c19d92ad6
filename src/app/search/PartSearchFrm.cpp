/*
 * Builds the modeless search window and keeps its result table in step with the filter widgets. A
 * change of kind, title text or material, and the refresh button, each call Rebuild, which fetches
 * the current building through the stored callback, runs SearchParts and stores each row's part
 * pointer in its first column. A change of kind first refills the material list and clears the
 * title with signals blocked, so the table is rebuilt once. Selecting a row checks that its part
 * is still in the building before PartChange is emitted.
 */
#include "search/PartSearchFrm.h"

#include "widgets/ListWidgets.h"
#include "widgets/WindowPlacement.h"

#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "model/Building.h"
#include "search/PartSearch.h"
#include "search/PartWalk.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace kalvora::app {

namespace {

// One radio button per entry; the kind is empty for "すべて", which searches every kind and hides the
// material filter.
struct TKindItem {
    const char* caption;
    std::optional<TPartKindType> kind;
};

// The radio group's checked id is used directly as an index into this array, so the order of
// entries must match the order of the buttons.
const TKindItem KindItems[] = {
    {"すべて", std::nullopt},
    {"外壁", TPartKindType::pkWall},
    {"窓", TPartKindType::pkWindow},
    {"ドア", TPartKindType::pkDoor},
    {"天井", TPartKindType::pkCeiling},
    {"屋根", TPartKindType::pkRoof},
    {"床", TPartKindType::pkFloor},
    {"基礎・土間床", TPartKindType::pkUnfloor},
};

// A result column: header caption, initial width in pixels, and whether its text is right-aligned.
struct TColumn {
    const char* caption;
    int width;
    bool isRight;
};

// Seven columns, in the same order as the seven strings each search row supplies in Rebuild.
const TColumn Columns[] = {
    {"部位", 90, false},  {"タイトル", 170, false}, {"設計仕様", 300, false}, {"厚さ", 50, true},
    {"面積", 60, true},   {"方位", 40, false},      {"隣接空間", 150, false},
};

// Holds the row's part pointer, as an integer, in the first column of each result item.
constexpr int PartRole = Qt::UserRole;

} // namespace

TPartSearchForm::TPartSearchForm(std::function<TBuilding*()> building, TAllMaterialDatabase& allMaterialDB,
                                 TAppData& appData, QWidget* parent)
    : QWidget(parent, Qt::Window), FBuilding(std::move(building)), FAllMaterialDB(allMaterialDB), FAppData(appData)
{
    setObjectName(QStringLiteral("PartSearchForm"));
    setWindowTitle(QStringLiteral("検索"));
    // The window deletes itself when closed, after closeEvent has stored its placement.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(960, 480);

    QStringList kindCaptions;
    for (const TKindItem& item : KindItems)
        kindCaptions << QString::fromUtf8(item.caption);
    QGroupBox* kindBox = MakeRadioGroup(QStringLiteral("部位"), kindCaptions, this, FKinds);

    FTitleEdit = new QLineEdit(this);
    FTitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    FTitleEdit->setClearButtonEnabled(true);
    auto* titleLabel = new QLabel(QStringLiteral("タイトル"), this);
    titleLabel->setBuddy(FTitleEdit);
    FMaterialCombo = new QComboBox(this);
    FMaterialCombo->setObjectName(QStringLiteral("MaterialCombo"));
    FMaterialCombo->setMaxVisibleItems(20);
    FMaterialCombo->setMinimumWidth(320);
    FMaterialLabel = new QLabel(QStringLiteral("設計仕様・材料"), this);
    FMaterialLabel->setBuddy(FMaterialCombo);
    auto* refresh = new QPushButton(QStringLiteral("再表示"), this);
    refresh->setObjectName(QStringLiteral("RefreshButton"));
    refresh->setShortcut(QKeySequence(Qt::Key_F5));
    refresh->setToolTip(QStringLiteral("再表示 (F5)"));

    auto* filters = new QHBoxLayout;
    auto* titleColumn = new QVBoxLayout;
    titleColumn->addWidget(titleLabel);
    titleColumn->addWidget(FTitleEdit);
    auto* materialColumn = new QVBoxLayout;
    materialColumn->addWidget(FMaterialLabel);
    materialColumn->addWidget(FMaterialCombo);
    filters->addLayout(titleColumn, 1);
    filters->addLayout(materialColumn, 2);
    filters->addWidget(refresh, 0, Qt::AlignBottom);

    QStringList headers;
    for (const TColumn& column : Columns)
        headers << QString::fromUtf8(column.caption);
    FTable = MakeRowList("ResultTable", headers, this);
    // The 7 must stay equal to the number of Columns; the header gets the right alignment here and
    // each cell gets it in Rebuild.
    for (int i = 0; i < 7; ++i) {
        FTable->setColumnWidth(i, Columns[i].width);
        if (Columns[i].isRight)
            FTable->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
    }

    auto* right = new QVBoxLayout;
    right->addLayout(filters);
    right->addWidget(FTable, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(kindBox);
    layout->addLayout(right, 1);

    // idToggled fires for the button turned off as well as for the one turned on; only the latter
    // is acted on, so one change of kind rebuilds once.
    connect(FKinds, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            KindChanged();
    });
    connect(FTitleEdit, &QLineEdit::textChanged, this, &TPartSearchForm::Rebuild);
    connect(FMaterialCombo, &QComboBox::currentIndexChanged, this, &TPartSearchForm::Rebuild);
    connect(refresh, &QPushButton::clicked, this, &TPartSearchForm::Rebuild);
    // Moving the current row, by mouse or by keys, hands its part to the main window at once.
    connect(FTable, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { RowChanged(item); });
    // A double click has already made the row current through currentItemChanged, so closing ends
    // the search with that part selected.
    connect(FTable, &QTreeWidget::itemDoubleClicked, this, &QWidget::close);
    auto* closeAction = new QAction(this);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    connect(closeAction, &QAction::triggered, this, &QWidget::close);
    addAction(closeAction);
    // Fills the material list and the table for the kind checked at start.
    KindChanged();
}

void TPartSearchForm::KindChanged()
{
    // With "すべて" checked the kind is empty, so the material list keeps only its empty entry and
    // the material filter is hidden.
    const int item = FKinds->checkedId();
    const std::optional<TPartKindType> kind = KindItems[item].kind;
    {
        // Without these blockers, clearing and refilling the combo and clearing the title would
        // each call Rebuild; the single call at the end replaces them.
        const QSignalBlocker blockMaterial(FMaterialCombo);
        const QSignalBlocker blockTitle(FTitleEdit);
        FMaterialCombo->clear();
        // The empty first entry lets the material filter be taken off again.
        FMaterialCombo->addItem(QString());
        if (const TBuilding* building = FBuilding(); building && kind) {
            // The list offers only materials the building uses for this kind, looked up against
            // that kind's material database.
            for (const std::string& name : GetUsedMaterialNames(*building, *kind, FAllMaterialDB.GetPartMaterialDB(*kind)))
                FMaterialCombo->addItem(QString::fromStdString(name));
        }
        FMaterialCombo->setCurrentIndex(0);
        FTitleEdit->clear();
    }
    FMaterialLabel->setVisible(kind.has_value());
    FMaterialCombo->setVisible(kind.has_value());
    Rebuild();
}

void TPartSearchForm::Rebuild()
{
    // Blocking the table keeps clear() and the refill from emitting currentItemChanged, so no
    // PartChange is raised while the rows are replaced.
    const QSignalBlocker block(FTable);
    FTable->clear();
    const TBuilding* building = FBuilding();
    // With no open building the table stays empty.
    if (!building)
        return;
    TPartSearchFilter filter;
    filter.Kind = KindItems[FKinds->checkedId()].kind;
    filter.Title = FTitleEdit->text().toStdString();
    // The material is read only for a specific kind, since the combo is hidden for "すべて".
    if (filter.Kind)
        filter.Material = FMaterialCombo->currentText().toStdString();
    QList<QTreeWidgetItem*> items;
    for (const TPartSearchRow& row : SearchParts(*building, filter)) {
        auto* item = new QTreeWidgetItem(QStringList{
            QString::fromStdString(row.Kind), QString::fromStdString(row.Title), QString::fromStdString(row.Material),
            QString::fromStdString(row.Thickness), QString::fromStdString(row.Area),
            QString::fromStdString(row.Direction), QString::fromStdString(row.Border)});
        // RowChanged checks this stored pointer against the live tree before using it.
        item->setData(0, PartRole, QVariant::fromValue(reinterpret_cast<quintptr>(row.Part)));
        for (int i = 0; i < 7; ++i)
            if (Columns[i].isRight)
                item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    // All rows are inserted in one step rather than one insertion per row.
    FTable->addTopLevelItems(items);
}

void TPartSearchForm::RowChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The integer is turned back into a pointer, but the pointer is only compared, never
    // dereferenced, until it has been found in the current tree.
    const auto* part = reinterpret_cast<const TBasePart*>(item->data(0, PartRole).value<quintptr>());
    const TBuilding* building = FBuilding();
    // The tree may have changed since the table was built: only a part still in it is handed out.
    const auto parts = building ? PartsDepthFirst<const TBasePart>(*building) : std::vector<const TBasePart*>{};
    // A part missing from the tree means the table is stale: it is rebuilt and no part is emitted.
    if (std::find(parts.begin(), parts.end(), part) == parts.end()) {
        Rebuild();
        return;
    }
    emit PartChange(part);
}

void TPartSearchForm::closeEvent(QCloseEvent* event)
{
    // The window's position, size and state are kept in the application data on every close.
    const TWindowPlacement placement = CurrentPlacement(*this);
    FAppData.SearchFormLeft = placement.Left;
    FAppData.SearchFormTop = placement.Top;
    FAppData.SearchFormWidth = placement.Width;
    FAppData.SearchFormHeight = placement.Height;
    FAppData.SearchFormWindowState = placement.WindowState;
    QWidget::closeEvent(event);
}

} // namespace kalvora::app

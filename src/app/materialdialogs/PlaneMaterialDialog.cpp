/*
 * Edits a layered design specification: sections (such as an insulated part and a stud part) that
 * each take a share of the area, and layers that each hold one thickness and one material per
 * section. FInput holds the data, and the two grids only show it. Each action runs ReadTables to
 * copy the typed text into FInput, changes FInput, then runs ShowInput to rebuild both grids and
 * refresh the U-value preview. FIsShowing marks a rebuild, so grid signals and ReadTables ignore
 * the grids while they are being filled. CheckInput validates FInput, and TakeNewMaterial or
 * WriteToEdited build a TPlaneMaterial from it with the title and category taken from the base
 * dialog.
 */
#include "materialdialogs/PlaneMaterialDialog.h"

#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/LayerDialog.h"
#include "widgets/Prompts.h"

#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "materials/PlaneMaterial.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// An empty ratio cell opened for editing starts with what the other sections leave of 100.
class TRatioDelegate : public QStyledItemDelegate {
public:
    TRatioDelegate(std::function<QString(int)> suggest, QObject* parent)
        : QStyledItemDelegate(parent), FSuggest(std::move(suggest))
    {
    }
    // Only the ratio row (row 1) gets a suggestion, and only when the cell is empty, so a ratio
    // already typed is never overwritten and name cells open unchanged.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setEditorData(editor, index);
        auto* edit = qobject_cast<QLineEdit*>(editor);
        if (edit && index.row() == 1 && edit->text().isEmpty())
            edit->setText(FSuggest(index.column()));
    }

private:
    // Maps a section's column to the ratio text suggested for it.
    std::function<QString(int)> FSuggest;
};

// Drops one leading '#', the mark for a reduction rate of 0.9 on a thickness: "#50" gives "50",
// and "50" stays as it is.
QString StripHash(const QString& text)
{
    return text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
}

} // namespace

TPlaneMaterialDialog::TPlaneMaterialDialog(TMaterialDatabase& list, TPartKindType kind,
                                           std::filesystem::path materialDir, TPlaneMaterial* edited, QWidget* parent)
    : TSpecificationDialog(QStringLiteral("設計仕様"), list, kind, std::move(materialDir), parent)
{
    setObjectName(QStringLiteral("PlaneMaterialDialog"));
    SetEdited(edited);
    // An edit starts from the edited material's values; a new entry starts from
    // TPlaneMaterialInput::New.
    FInput = edited ? TPlaneMaterialInput::Of(*edited) : TPlaneMaterialInput::New();
    // The category combo offers the categories of entries that are design specifications or are
    // not conduction materials at all.
    FillCategories([](const TMaterial& m) { return IsDesignSpecification(m) || !dynamic_cast<const TConductionMaterial*>(&m); },
                   edited ? edited->Category : std::string());

    FSectionTable = new QTableWidget(2, 0, this);
    FSectionTable->setObjectName(QStringLiteral("SectionGrid"));
    FSectionTable->setVerticalHeaderLabels({QStringLiteral("名称"), QStringLiteral("面積比(%)")});
    FSectionTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Two rows (name and ratio) under the header, always in full view.
    const int rowHeight = fontMetrics().height() + 14;
    FSectionTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FSectionTable->verticalHeader()->setMinimumSectionSize(rowHeight);
    FSectionTable->verticalHeader()->setDefaultSectionSize(rowHeight);
    FSectionTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FSectionTable->setFixedHeight(3 * rowHeight + 8);
    FSectionTable->setItemDelegate(new TRatioDelegate(
        [this](int section) {
            // The grids are read first so that the suggestion counts ratios just typed in the
            // other columns.
            ReadTables();
            return Q(FInput.SuggestedRatio(section));
        },
        this));

    // Lets eventFilter handle Delete, copy and paste on the selected section cell.
    FSectionTable->installEventFilter(this);

    FLayerTable = new QTableWidget(0, 1, this);
    FLayerTable->setObjectName(QStringLiteral("Grid"));
    FLayerTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    FLayerTable->setSelectionMode(QAbstractItemView::SingleSelection);
    FLayerTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // The thickness column keeps 80 px, and the material columns share the rest.
    FLayerTable->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    FLayerTable->horizontalHeader()->resizeSection(0, 80);
    FLayerTable->setMinimumHeight(220);

    auto* sectionButtons = new QHBoxLayout;
    auto button = [this](const char* name, const QString& caption, const QString& hint = {}) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Not auto-default, so a focused tool button is not pressed by Enter.
        b->setAutoDefault(false);
        if (!hint.isEmpty())
            b->setToolTip(hint);
        return b;
    };
    QPushButton* addSection = button("AddSectionButton", QStringLiteral("面追加"));
    QPushButton* delSection = button("DeleteSectionButton", QStringLiteral("面削除"));
    sectionButtons->addWidget(new QLabel(QStringLiteral("面（断熱部・柱部など、面積比の合計100%）"), this));
    sectionButtons->addStretch();
    sectionButtons->addWidget(addSection);
    sectionButtons->addWidget(delSection);

    auto* layerButtons = new QGridLayout;
    QPushButton* addLayer = button("AddLayerButton", QStringLiteral("層追加"));
    QPushButton* insertLayer = button("InsertLayerButton", QStringLiteral("層挿入"));
    QPushButton* editLayer = button("EditLayerButton", QStringLiteral("層編集"));
    QPushButton* delLayer = button("DeleteLayerButton", QStringLiteral("層削除"));
    QPushButton* inner = button("AddInnerInsulationButton", QStringLiteral("充填断熱追加"));
    QPushButton* outer = button("AddOuterInsulationButton", QStringLiteral("外張断熱追加"));
    QPushButton* board = button("AddPlasterboardButton", QStringLiteral("せっこうボード追加"));
    QPushButton* plywood = button("AddPlywoodButton", QStringLiteral("合板追加"));
    QPushButton* up = button("UpButton", QString(), QStringLiteral("上へ移動"));
    up->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    QPushButton* down = button("DownButton", QString(), QStringLiteral("下へ移動"));
    down->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    int r = 0;
    // The eight add and edit buttons each span both grid columns; up and down share the next row,
    // and the stretch row below keeps them all at the top.
    for (QPushButton* b : {addLayer, insertLayer, editLayer, delLayer, inner, outer, board, plywood})
        layerButtons->addWidget(b, r++, 0, 1, 2);
    layerButtons->addWidget(up, r, 0);
    layerButtons->addWidget(down, r, 1);
    layerButtons->setRowStretch(r + 1, 1);
    // External insulation is offered except for ceilings and floors, and plasterboard except for
    // floors.
    outer->setVisible(kind != TPartKindType::pkCeiling && kind != TPartKindType::pkFloor);
    board->setVisible(kind != TPartKindType::pkFloor);

    auto* layers = new QHBoxLayout;
    layers->addWidget(FLayerTable, 1);
    layers->addLayout(layerButtons);
    Body()->addLayout(sectionButtons);
    Body()->addWidget(FSectionTable);
    Body()->addWidget(new QLabel(QStringLiteral("層（室外側から室内側へ。厚さに「#」を付けると低減率0.9）"), this));
    Body()->addLayout(layers, 1);

    connect(addSection, &QPushButton::clicked, this, &TPlaneMaterialDialog::AddSection);
    connect(delSection, &QPushButton::clicked, this, &TPlaneMaterialDialog::DeleteSection);
    connect(addLayer, &QPushButton::clicked, this, [this] { AddLayer(false); });
    connect(insertLayer, &QPushButton::clicked, this, [this] { AddLayer(true); });
    connect(editLayer, &QPushButton::clicked, this, &TPlaneMaterialDialog::EditLayer);
    connect(delLayer, &QPushButton::clicked, this, &TPlaneMaterialDialog::DeleteLayer);
    connect(inner, &QPushButton::clicked, this, &TPlaneMaterialDialog::AddFilledInsulation);
    connect(outer, &QPushButton::clicked, this, &TPlaneMaterialDialog::AddExternalInsulation);
    connect(board, &QPushButton::clicked, this, [this] { AddBoard(false); });
    connect(plywood, &QPushButton::clicked, this, [this] { AddBoard(true); });
    connect(up, &QPushButton::clicked, this, [this] { MoveLayer(-1); });
    connect(down, &QPushButton::clicked, this, [this] { MoveLayer(+1); });
    connect(FLayerTable, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        // Column 0 (thickness) is edited in place; the material cells are read-only, so a double
        // click there opens the layer dialog instead.
        if (column > 0)
            EditLayer();
    });
    for (QTableWidget* table : {FSectionTable, FLayerTable})
        connect(table, &QTableWidget::itemChanged, this, [this] {
            // ShowInput fires itemChanged for each item it sets, so without this check half-built
            // grids would be read back into FInput.
            if (!FIsShowing) {
                ReadTables();
                RefreshPreview();
            }
        });
    ShowInput();
    resize(860, 600);
}

// Reads the grids first, so the caller also sees text typed but not yet committed by another
// action.
const TPlaneMaterialInput& TPlaneMaterialDialog::Input()
{
    ReadTables();
    return FInput;
}

QStringList TPlaneMaterialDialog::SectionNames() const
{
    QStringList names;
    for (const auto& section : FInput.Sections)
        names << Q(section.Title);
    return names;
}

void TPlaneMaterialDialog::ReadTables()
{
    // The loops stop at the shorter of FInput and the grid. Only the thickness is read from the
    // layer grid, because the material cells cannot be typed into and FInput already holds them.
    if (FIsShowing)
        return;
    for (int s = 0; s < static_cast<int>(FInput.Sections.size()) && s < FSectionTable->columnCount(); ++s) {
        FInput.Sections[s].Title = S(FSectionTable->item(0, s)->text());
        FInput.Sections[s].Ratio = S(FSectionTable->item(1, s)->text());
    }
    for (int r = 0; r < static_cast<int>(FInput.Layers.size()) && r < FLayerTable->rowCount(); ++r)
        FInput.Layers[r].Thickness = S(FLayerTable->item(r, 0)->text());
}

void TPlaneMaterialDialog::ShowInput()
{
    FIsShowing = true;
    // The selected layer row is remembered and selected again after the rebuild if it still
    // exists.
    const int current = FLayerTable->currentRow();
    const int sections = static_cast<int>(FInput.Sections.size());
    FSectionTable->setColumnCount(sections);
    for (int s = 0; s < sections; ++s) {
        FSectionTable->setHorizontalHeaderItem(s, new QTableWidgetItem(QStringLiteral("面%1").arg(s + 1)));
        FSectionTable->setItem(0, s, new QTableWidgetItem(Q(FInput.Sections[s].Title)));
        FSectionTable->setItem(1, s, new TNumberItem(Q(FInput.Sections[s].Ratio)));
    }
    FLayerTable->setColumnCount(sections + 1);
    QStringList headers{QStringLiteral("厚さ(mm)")};
    for (int s = 0; s < sections; ++s)
        headers << QStringLiteral("材料 面%1").arg(s + 1);
    FLayerTable->setHorizontalHeaderLabels(headers);
    FLayerTable->setRowCount(static_cast<int>(FInput.Layers.size()));
    for (int r = 0; r < FLayerTable->rowCount(); ++r) {
        const auto& layer = FInput.Layers[r];
        FLayerTable->setItem(r, 0, new TNumberItem(Q(layer.Thickness)));
        for (int s = 0; s < sections; ++s) {
            // A layer with fewer materials than sections shows empty cells for the missing ones.
            auto* item = new QTableWidgetItem(Q(s < static_cast<int>(layer.Materials.size()) ? layer.Materials[s] : ""));
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            FLayerTable->setItem(r, s + 1, item);
        }
    }
    if (current >= 0 && current < FLayerTable->rowCount())
        FLayerTable->selectRow(current);
    FIsShowing = false;
    // The preview is refreshed only once the grids are complete and FIsShowing is cleared.
    RefreshPreview();
}

int TPlaneMaterialDialog::CurrentLayer() const
{
    const int row = FLayerTable->currentRow();
    // Returns -1 when no row is selected or the row has no layer in FInput.
    return row >= 0 && row < static_cast<int>(FInput.Layers.size()) ? row : -1;
}

// Runs the layer dialog on FInput.Layers[row], which must exist, and writes the result into FInput
// only when the user accepts; on cancel it returns false and FInput is left as it was.
bool TPlaneMaterialDialog::RunLayerDialog(TLayerMode mode, int row, const QString& preset, const QString& caption)
{
    TLayerDialog dialog(mode, FList, FPartKind, FMaterialDir, SectionNames(), this);
    dialog.SetChangeOrderCategory(kLayerLastCategory);
    if (!caption.isEmpty())
        dialog.setWindowTitle(caption);
    auto& layer = FInput.Layers[row];
    if (mode == TLayerMode::lyoSections) {
        // The dialog is shown the thickness without its '#', and the mark is put back on accept,
        // so "#50" is shown as "50" and an entered 60 is stored as "#60".
        dialog.SetThickness(StripHash(Q(layer.Thickness)));
        QStringList names;
        for (const auto& m : layer.Materials)
            names << Q(m);
        dialog.SetMaterials(names);
    } else if (!preset.isEmpty()) {
        dialog.SetMaterials({preset});
    }
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return false;
    const QString thickness = dialog.Thickness();
    const QStringList materials = dialog.Materials();
    switch (mode) {
    case TLayerMode::lyoSections: {
        const bool hadHash = !layer.Thickness.empty() && layer.Thickness.front() == '#';
        layer.Thickness = S((hadHash ? QStringLiteral("#") : QString()) + thickness);
        // Only as many materials as both the layer and the dialog have are copied; extra names are
        // ignored, and sections without a name keep their old material.
        for (std::size_t s = 0; s < layer.Materials.size() && static_cast<int>(s) < materials.size(); ++s)
            layer.Materials[s] = S(materials[static_cast<int>(s)]);
        break;
    }
    case TLayerMode::lyoInner: {
        Extended ratio = 0;
        TryTextToFloat(S(dialog.FramingRatio()), ratio);
        FInput.SetFilledInsulation(row, S(materials.value(0)), S(thickness), ratio);
        break;
    }
    case TLayerMode::lyoOuter:
        // External insulation goes into every section, with '#' put before the thickness when the
        // dialog's reduction option is set.
        FInput.SetLayerForAllSections(row, S(materials.value(0)),
                                      S((dialog.IsReductionRatio() ? QStringLiteral("#") : QString()) + thickness));
        break;
    case TLayerMode::lyoOne:
        FInput.SetLayerForAllSections(row, S(materials.value(0)), S(thickness));
        break;
    }
    return true;
}

void TPlaneMaterialDialog::AddLayer(bool isInsert)
{
    ReadTables();
    int row = CurrentLayer();
    bool isNew = true; // a row made for the dialog goes again on Cancel
    if (isInsert && row >= 0) {
        // Inserting needs a selected row: an empty layer with one blank material per section goes
        // above it. Without a selection the layer is appended.
        FInput.Layers.insert(FInput.Layers.begin() + row, {"", std::vector<std::string>(FInput.Sections.size())});
    } else {
        const auto before = FInput.Layers.size();
        row = FInput.AppendLayer();
        // AppendLayer may hand back an existing row without adding one; isNew is then false, so a
        // cancel does not erase that row.
        isNew = FInput.Layers.size() != before;
    }
    if (!RunLayerDialog(TLayerMode::lyoSections, row) && isNew)
        FInput.Layers.erase(FInput.Layers.begin() + row);
    ShowInput();
    // The index is clamped because a cancel may have removed the last row.
    FLayerTable->selectRow(std::min(row, FLayerTable->rowCount() - 1));
}

void TPlaneMaterialDialog::EditLayer()
{
    ReadTables();
    const int row = CurrentLayer();
    if (row < 0)
        return;
    RunLayerDialog(TLayerMode::lyoSections, row);
    ShowInput();
}

void TPlaneMaterialDialog::DeleteLayer()
{
    ReadTables();
    const int row = CurrentLayer();
    if (row < 0)
        return;
    // The only layer is cleared rather than removed, so the grid always keeps one layer row.
    if (FInput.Layers.size() == 1)
        FInput.Layers[0] = {"", std::vector<std::string>(FInput.Sections.size())};
    else
        FInput.Layers.erase(FInput.Layers.begin() + row);
    ShowInput();
}

void TPlaneMaterialDialog::MoveLayer(int step)
{
    ReadTables();
    const int row = CurrentLayer();
    const int target = row + step;
    // A move past either end is ignored; otherwise the layer swaps with its neighbour and the
    // selection follows it.
    if (row < 0 || target < 0 || target >= static_cast<int>(FInput.Layers.size()))
        return;
    std::swap(FInput.Layers[row], FInput.Layers[target]);
    ShowInput();
    FLayerTable->selectRow(target);
}

void TPlaneMaterialDialog::AddFilledInsulation()
{
    ReadTables();
    const auto before = FInput.Layers.size();
    const int row = FInput.AppendLayer();
    // On cancel, the last layer is removed only if AppendLayer actually added one.
    if (!RunLayerDialog(TLayerMode::lyoInner, row) && FInput.Layers.size() != before)
        FInput.Layers.pop_back();
    ShowInput();
}

void TPlaneMaterialDialog::AddExternalInsulation()
{
    ReadTables();
    const auto before = FInput.Layers.size();
    const int row = FInput.AppendLayer();
    if (!RunLayerDialog(TLayerMode::lyoOuter, row)) {
        if (FInput.Layers.size() != before)
            FInput.Layers.pop_back();
    } else {
        // External insulation is the outermost layer.
        auto layer = std::move(FInput.Layers[row]);
        FInput.Layers.erase(FInput.Layers.begin() + row);
        FInput.Layers.insert(FInput.Layers.begin(), std::move(layer));
    }
    ShowInput();
}

void TPlaneMaterialDialog::AddBoard(bool isPlywood)
{
    ReadTables();
    QString preset;
    const QString prefix = isPlywood ? QStringLiteral("合板") : QStringLiteral("せっこうボード");
    // The preset material for plywood must be named exactly 合板. For plasterboard, the first list
    // name that equals or starts with せっこうボード is taken, and when none matches the dialog opens
    // with no preset.
    for (const QString& name : LayerMaterialNames(FList))
        if (name == prefix || (!isPlywood && name.startsWith(prefix))) {
            preset = name;
            break;
        }
    const auto before = FInput.Layers.size();
    const int row = FInput.AppendLayer();
    if (!RunLayerDialog(TLayerMode::lyoOne, row, preset,
                        isPlywood ? QStringLiteral("合板追加") : QStringLiteral("せっこうボード追加"))) {
        if (FInput.Layers.size() != before)
            FInput.Layers.pop_back();
    } else if (isPlywood && FPartKind == TPartKindType::pkFloor) {
        // A floor is listed from the room side: its plywood is the first layer.
        auto layer = std::move(FInput.Layers[row]);
        FInput.Layers.erase(FInput.Layers.begin() + row);
        FInput.Layers.insert(FInput.Layers.begin(), std::move(layer));
    }
    ShowInput();
}

void TPlaneMaterialDialog::AddSection()
{
    ReadTables();
    // The grids are rebuilt only when AddSection reports that a section was added.
    if (FInput.AddSection())
        ShowInput();
}

void TPlaneMaterialDialog::DeleteSection()
{
    ReadTables();
    // Without a selected column the user is told to choose a section and nothing changes.
    const int column = FSectionTable->currentColumn();
    if (column < 0) {
        Refuse(this, "面を選択してください");
        return;
    }
    FInput.DeleteSection(column);
    ShowInput();
}

bool TPlaneMaterialDialog::eventFilter(QObject* watched, QEvent* event)
{
    // While a cell is edited its editor has the keys; these reach the grid itself.
    if (watched != FSectionTable || event->type() != QEvent::KeyPress)
        return TSpecificationDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    QTableWidgetItem* cell = FSectionTable->currentItem();
    if (!cell)
        return TSpecificationDialog::eventFilter(watched, event);
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
        // Clearing the text fires itemChanged, so FInput and the preview follow the cleared cell.
        cell->setText(QString());
        return true;
    }
    if (key->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(cell->text());
        return true;
    }
    if (key->matches(QKeySequence::Paste)) {
        const QString text = QGuiApplication::clipboard()->text().trimmed();
        Extended ratio = 0;
        // The name row accepts any pasted text; the ratio row accepts only text that parses as a
        // number and beeps otherwise. Either way the key is consumed.
        if (cell->row() == 0 || TryTextToFloat(S(text), ratio))
            cell->setText(text);
        else
            QApplication::beep();
        return true;
    }
    // Other keys, such as those that start editing, go on to the base filter.
    return TSpecificationDialog::eventFilter(watched, event);
}

bool TPlaneMaterialDialog::CheckInput()
{
    ReadTables();
    const TInputError error = CheckPlaneMaterialInput(FInput);
    // A ratio error puts the focus on the section grid, and any other error on the layer grid.
    if (error)
        return Refuse(this, error.Message, error.Field == "Ratio" ? FSectionTable : FLayerTable);
    return true;
}

QString TPlaneMaterialDialog::PreviewText()
{
    // FInput is used as it stands, without reading the grids, and the preview shows "U値 -" while
    // the input fails the check.
    if (CheckPlaneMaterialInput(FInput))
        return QStringLiteral("U値 -");
    // A separate material is built for the preview, so the edited entry is left untouched.
    TPlaneMaterial preview;
    BuildPlaneMaterial(FInput, preview);
    return Q(PreviewHeatTransferText(FPartKind, preview, FList));
}

std::unique_ptr<TMaterial> TPlaneMaterialDialog::TakeNewMaterial()
{
    ReadTables();
    // The title and category come from the base dialog's widgets and replace those in FInput
    // before the material is built.
    FInput.Title = S(FTitleEdit->text());
    FInput.Category = S(FCategoryCombo->currentText());
    auto material = std::make_unique<TPlaneMaterial>();
    BuildPlaneMaterial(FInput, *material);
    return material;
}

void TPlaneMaterialDialog::WriteToEdited()
{
    ReadTables();
    FInput.Title = S(FTitleEdit->text());
    FInput.Category = S(FCategoryCombo->currentText());
    // When the edited entry is not a TPlaneMaterial, nothing is written.
    if (auto* plane = dynamic_cast<TPlaneMaterial*>(FEdited))
        BuildPlaneMaterial(FInput, *plane);
}

} // namespace kalvora::app

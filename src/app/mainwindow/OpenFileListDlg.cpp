/*
 * Lists the building files of a folder, and optionally of its subfolders, in a sortable and
 * filterable table. Each row shows a file's title, place and standard-calculation results, and the
 * user picks one to open or calculates it without opening it. Setting or typing a folder calls
 * ListFiles, which reads each matching file through AddFile into its own building; Sort and
 * ApplyFilter then order the rows and hide some. Every load, both in the list and in CalcSelected,
 * goes into the material copy FMaterials, never into FAllMaterialDB, and that copy is rebuilt on
 * each listing. After accept the caller reads the chosen path from FileName.
 */
#include "mainwindow/OpenFileListDlg.h"

#include "report/EnergySavingStandardDlg.h"
#include "widgets/ListWidgets.h"
#include "widgets/Prompts.h"

#include "base/CalculationDate.h"
#include "calc/RetiredMethods.h"
#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/CityDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "model/Building.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// On the file-name column PathRole holds the full path. SortRole holds the value a column sorts by
// wherever its display text would sort wrongly.
constexpr int PathRole = Qt::UserRole;
constexpr int SortRole = Qt::UserRole + 1;

// toStdString gives UTF-8, so the path is built from the QString's UTF-8 bytes.
std::filesystem::path ToPath(const QString& text)
{
    return std::filesystem::path(text.toStdString());
}

// The kinds of file the list shows: building files and plain XML building documents together
// first, then each alone.
struct TFileKind {
    const char* Caption;
    std::vector<const char*> Patterns;
};

// The combo box index selects the entry, so order matters: index 0, the first added, lists both
// extensions. The table is built once, on the first call.
const std::vector<TFileKind>& FileKinds()
{
    static const std::vector<TFileKind> kinds{
        {"建物ファイル (*.kvrb *.xml)", {"*.kvrb", "*.xml"}},
        {"*.kvrb (*.kvrb)", {"*.kvrb"}},
        {"*.xml (*.xml)", {"*.xml"}},
    };
    return kinds;
}

// A row sorts by the value kept for its column: the full modification time for the date column
// (two files of the same minute still keep their order), the number for the results, the text
// (code-unit order) for the others.
class TFileItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // When the row is not in a tree the comparison uses column 0. In the UA column, a file that
    // failed to read has no SortRole value, so it sorts before every number in ascending order.
    // When neither row has a value, their texts are compared.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(column, SortRole);
        const QVariant b = other.data(column, SortRole);
        if (a.isValid() && b.isValid())
            return QVariant::compare(a, b) == QPartialOrdering::Less;
        if (a.isValid() != b.isValid())
            return !a.isValid(); // a row without a value (a file that did not read) comes first
        return text(column) < other.text(column);
    }
};

// A listed file read into a fresh building, its entries merged into the copy of the set.
struct TListedFile {
    // Each TListedFile creates its own building at construction, and moving the struct moves that
    // ownership.
    std::unique_ptr<TBuilding> building = std::make_unique<TBuilding>();
    std::vector<TDifferingMaterial> differing;
};

// Restore runs on the shared copy before every load, so one file's read starts from the restored
// copy rather than from whatever the previous file left in it. Errors from Load propagate to the
// caller. companyInfo may be null, and AddFile passes null.
TListedFile LoadForList(const QString& path, TMaterialSetCopy& materials, TCompanyInfo* companyInfo)
{
    materials.Restore();
    TListedFile listed;
    TBuildingFile file;
    file.FileName = ToPath(path);
    file.Building = listed.building.get();
    file.AllMaterialDB = &materials.Set();
    file.CompanyInfo = companyInfo;
    file.Load();
    listed.differing = std::move(file.DifferingMaterials);
    return listed;
}

} // namespace

// Builds only the widgets and connections and points the owned city database at cityListDir. No
// file is read until SetDataFolder is called.
TOpenFileListDialog::TOpenFileListDialog(TAllMaterialDatabase& allMaterialDB, const std::filesystem::path& cityListDir,
                                         QWidget* parent)
    : QDialog(parent), FAllMaterialDB(allMaterialDB), FCityDatabase(std::make_unique<TCityDatabase>())
{
    setObjectName(QStringLiteral("OpenFileListDialog"));
    setWindowTitle(QStringLiteral("ファイル一覧"));
    resize(1040, 560);
    FCityDatabase->SetPath(cityListDir);

    FFolderEdit = new QLineEdit(this);
    FFolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    FFolderEdit->setToolTip(QStringLiteral("フォルダを入力して Enter キーで一覧を表示します"));
    // Enter here lists the typed folder; it must not reach the dialog's default button (開く).
    FFolderEdit->installEventFilter(this);
    auto* folderLabel = new QLabel(QStringLiteral("フォルダ"), this);
    folderLabel->setBuddy(FFolderEdit);
    auto* folderButton = new QPushButton(QStringLiteral("フォルダ..."), this);
    folderButton->setObjectName(QStringLiteral("FolderButton"));
    // Without auto-default, focus on this button would let Enter press it; only 開く is the default
    // button.
    folderButton->setAutoDefault(false);
    FSubFolderCheck = new QCheckBox(QStringLiteral("サブフォルダのファイルも表示する"), this);
    FSubFolderCheck->setObjectName(QStringLiteral("SubFolderCheck"));
    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FFilterEdit->setClearButtonEnabled(true);
    FFilterEdit->setPlaceholderText(QStringLiteral("ファイル名・タイトル・都道府県・市町村で絞り込み"));
    auto* filterLabel = new QLabel(QStringLiteral("絞り込み"), this);
    filterLabel->setBuddy(FFilterEdit);
    FKindCombo = new QComboBox(this);
    FKindCombo->setObjectName(QStringLiteral("KindCombo"));
    for (const TFileKind& kind : FileKinds())
        FKindCombo->addItem(QString::fromUtf8(kind.Caption));
    FKindCombo->setToolTip(QStringLiteral("一覧に表示するファイルの種類"));

    FList = MakeRowList("FileList",
                        {QStringLiteral("ファイル名"), QStringLiteral("更新日時"), QStringLiteral("タイトル"),
                         QStringLiteral("都道府県"), QStringLiteral("市町村"), QStringLiteral("UA"), QStringLiteral("ηAC"),
                         QStringLiteral("ηAH"), QStringLiteral("備考")},
                        this);
    // A note is read from its beginning (「読み込めません: …」); every cell shows its whole text as a tooltip.
    FList->setTextElideMode(Qt::ElideRight);
    // One width per column, in header order. The loop runs up to colNote, so this array must hold
    // colNote + 1 entries, in the same order as the col constants.
    const int widths[] = {180, 120, 200, 70, 90, 50, 50, 50, 200};
    for (int i = 0; i <= colNote; ++i)
        FList->setColumnWidth(i, widths[i]);
    for (int column : {colUa, colEtaAc, colEtaAh})
        FList->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    // Header clicks go to the handler below, which keeps its own sort column and direction in
    // FSortColumn and FSortMode.
    FList->header()->setSectionsClickable(true);
    FList->header()->setSortIndicatorShown(true);
    FList->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* calcButton = new QPushButton(QStringLiteral("計算"), this);
    calcButton->setObjectName(QStringLiteral("CalcButton"));
    calcButton->setAutoDefault(false);
    calcButton->setToolTip(QStringLiteral("選択したファイルを開かずに省エネルギー基準計算をします"));
    auto* buttons = new QDialogButtonBox(this);
    auto* open = buttons->addButton(QStringLiteral("開く"), QDialogButtonBox::AcceptRole);
    open->setObjectName(QStringLiteral("OpenButton"));
    open->setDefault(true);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);

    auto* top = new QHBoxLayout;
    top->addWidget(folderLabel);
    top->addWidget(FFolderEdit, 1);
    top->addWidget(folderButton);
    auto* second = new QHBoxLayout;
    second->addWidget(filterLabel);
    second->addWidget(FFilterEdit, 1);
    second->addWidget(FKindCombo);
    second->addWidget(FSubFolderCheck);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(calcButton);
    bottom->addStretch();
    bottom->addWidget(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(second);
    layout->addWidget(FList, 1);
    layout->addLayout(bottom);

    connect(folderButton, &QPushButton::clicked, this, [this] {
        const QString folder = Prompts().FolderName(this, FDataFolder);
        if (!folder.isEmpty())
            SetDataFolder(folder);
    });
    connect(FSubFolderCheck, &QCheckBox::toggled, this, &TOpenFileListDialog::ListFiles);
    connect(FKindCombo, &QComboBox::currentIndexChanged, this, &TOpenFileListDialog::ListFiles);
    connect(FFilterEdit, &QLineEdit::textChanged, this, &TOpenFileListDialog::ApplyFilter);
    // Clicking the current column flips the sign of FSortMode, and clicking another column keeps
    // the direction. With FSortMode 1 on UA (descending), a click on UA makes it -1 (ascending).
    connect(FList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column == FSortColumn)
            FSortMode = -FSortMode;
        else
            FSortColumn = column;
        Sort(FSortColumn);
    });
    connect(FList, &QTreeWidget::itemDoubleClicked, this, &QDialog::accept);
    // The menu appears only over a row; its command, like the button, works on the current row
    // only when that row is selected.
    connect(FList, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (!FList->itemAt(position))
            return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("計算"), this, [this] { CalcSelected(); });
        menu.exec(FList->viewport()->mapToGlobal(position));
    });
    connect(calcButton, &QPushButton::clicked, this, [this] { CalcSelected(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TOpenFileListDialog::~TOpenFileListDialog() = default;

// Only Return and Enter presses in the folder edit are consumed. They list the typed folder and
// never reach the default 開く button, while every other event passes on.
bool TOpenFileListDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FFolderEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ListTypedFolder();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Either kind of separator may be typed. An empty entry or one that is not a folder shows an error
// and puts focus back, leaving FDataFolder and the list unchanged.
void TOpenFileListDialog::ListTypedFolder()
{
    const QString folder = QDir::fromNativeSeparators(FFolderEdit->text().trimmed());
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        ShowMessage(this, TMessageKind::mkError,
                    QStringLiteral("フォルダがありません\r\n") + QDir::toNativeSeparators(folder));
        FFolderEdit->setFocus();
        return;
    }
    SetDataFolder(folder);
}

// Every folder change relists at once, reading and calculating each matching file.
void TOpenFileListDialog::SetDataFolder(const QString& folder)
{
    FDataFolder = folder;
    FFolderEdit->setText(QDir::toNativeSeparators(folder));
    ListFiles();
}

// Returns an empty string unless the current item is also selected, so a current row left over
// after clearSelection opens nothing.
QString TOpenFileListDialog::FileName() const
{
    const QTreeWidgetItem* item = FList->currentItem();
    return item && item->isSelected() ? item->data(colFileName, PathRole).toString() : QString();
}

// Kept in FFileName so each relisting reselects it. The stored path must equal fileName exactly;
// the same file written with other separators is not found, and then nothing stays selected.
void TOpenFileListDialog::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    FList->clearSelection();
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FList->topLevelItem(i);
        if (item->data(colFileName, PathRole).toString() == fileName) {
            FList->setCurrentItem(item);
            FList->scrollToItem(item);
            return;
        }
    }
}

void TOpenFileListDialog::ListFiles()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A fresh copy on each listing, so entries merged by an earlier listing's files are gone.
    FMaterials = std::make_unique<TMaterialSetCopy>(FAllMaterialDB);
    FList->setUpdatesEnabled(false);
    FList->clear();
    if (!FDataFolder.isEmpty()) {
        QStringList patterns;
        // currentIndex is -1 when the combo has no current item; std::max turns that into the
        // first entry.
        for (const char* pattern : FileKinds()[std::max(0, FKindCombo->currentIndex())].Patterns)
            patterns << QString::fromLatin1(pattern);
        QDirIterator files(FDataFolder, patterns, QDir::Files,
                           FSubFolderCheck->isChecked() ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (files.hasNext())
            AddFile(files.next());
    }
    // Sorting comes before filtering and reselection, so the rows keep the chosen order and the
    // remembered file is found after the relisting.
    Sort(FSortColumn);
    ApplyFilter();
    FList->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
    SetFileName(FFileName);
}

// The name and date columns are always filled. A load failure leaves a warning icon and the reason
// in the note, with no title or results. A calculation failure leaves the result columns empty and
// its message in the note.
void TOpenFileListDialog::AddFile(const QString& path)
{
    const QFileInfo info(path);
    auto* item = new TFileItem(FList);
    // Building files go by their name; a plain XML document keeps its extension, which tells it
    // from a building file of the same name.
    const bool isBuildingFile = info.suffix().compare(QStringLiteral("kvrb"), Qt::CaseInsensitive) == 0;
    // "house.kvrb" shows as "house", while "house.xml" shows as "house.xml"; "a.b.kvrb" shows as
    // "a.b".
    item->setText(colFileName, isBuildingFile ? info.completeBaseName() : info.fileName());
    item->setData(colFileName, PathRole, path);
    item->setToolTip(colFileName, QDir::toNativeSeparators(path));
    const QDateTime modified = info.lastModified();
    item->setText(colModified, modified.toString(QStringLiteral("yyyy/MM/dd hh:mm")));
    // Milliseconds since the epoch, so files saved at 10:15:05 and 10:15:40 both show 10:15 and
    // still sort in order.
    item->setData(colModified, SortRole, modified.toMSecsSinceEpoch());
    for (int column : {colUa, colEtaAc, colEtaAh})
        item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);

    TListedFile listed;
    try {
        // Unlike CalcSelected, the listing passes no company info.
        listed = LoadForList(path, *FMaterials, nullptr);
    } catch (const std::exception& error) {
        // The file stays in the list, marked, with the reader's reason; the listing goes on.
        const QString reason = QString::fromUtf8(error.what());
        item->setIcon(colFileName, FList->style()->standardIcon(QStyle::SP_MessageBoxWarning));
        item->setText(colNote, QStringLiteral("読み込めません: ") + reason);
        item->setToolTip(colNote, reason);
        item->setForeground(colNote, QColor(0xb0, 0x20, 0x20));
        return;
    }
    const TBuilding* building = listed.building.get();
    item->setText(colTitle, QString::fromStdString(building->Title));
    item->setText(colPrefecture, QString::fromStdString(building->Prefecture));
    item->setText(colCity, QString::fromStdString(building->City));
    // The results below are those of the lists' definitions; the file's own would give others.
    QString note;
    if (!listed.differing.empty()) {
        note = QStringLiteral("一覧と異なる設計仕様 ") +
               QString::fromStdString(QuotedMaterialNames(DifferingMaterialNames(listed.differing))) +
               QStringLiteral(" (一覧の内容で計算)");
        item->setIcon(colFileName, FList->style()->standardIcon(QStyle::SP_MessageBoxInformation));
        item->setToolTip(colFileName, QDir::toNativeSeparators(path) + QStringLiteral("\n") + note);
        item->setForeground(colNote, QColor(0x8a, 0x5a, 0x00));
    }
    // The tooltip carries the whole note, because the column elides long text on the right.
    auto showNote = [&](const QString& text) {
        item->setText(colNote, text);
        item->setToolTip(colNote, text);
    };
    try {
        const TStandardCalcResult result = RunStandardCalculation(*listed.building, FMaterials->Set(), *FCityDatabase);
        const TBuildingCalcText text = MakeBuildingCalcText(*building, result);
        item->setText(colUa, QString::fromStdString(text.AverageHeatTransferCoefficient));
        item->setText(colEtaAc, QString::fromStdString(text.AverageInsolationHeatCoefficientSummer));
        item->setText(colEtaAh, QString::fromStdString(text.AverageInsolationHeatCoefficientWinter));
        // The sort values are numbers, so 9.8 sorts before 10.5, whereas comparing the texts would
        // put "10.5" first.
        item->setData(colUa, SortRole, static_cast<double>(result.AverageHeatTransferCoefficient));
        item->setData(colEtaAc, SortRole, static_cast<double>(result.AverageInsolationHeatCoefficientSummer));
        item->setData(colEtaAh, SortRole, static_cast<double>(result.AverageInsolationHeatCoefficientWinter));
        // Results of a retired method are marked where the list shows them.
        const QString notice = QString::fromStdString(OldUnfloorMethodNotice(*building, CalculationDate()));
        if (!notice.isEmpty()) {
            item->setIcon(colNote, FList->style()->standardIcon(QStyle::SP_MessageBoxWarning));
            item->setForeground(colNote, QColor(0xb0, 0x20, 0x20));
        }
        // With both a notice and a note the cell reads "notice / note"; with only one it shows
        // that one, and with neither it is empty.
        showNote(notice.isEmpty() ? note : note.isEmpty() ? notice : notice + QStringLiteral(" / ") + note);
    } catch (const std::exception& error) {
        const QString message = QString::fromUtf8(error.what());
        // The calculation error comes first and any material note follows it.
        showNote(note.isEmpty() ? message : message + QStringLiteral(" / ") + note);
    }
}

void TOpenFileListDialog::Sort(int column)
{
    // FSortMode 1 sorts descending, and any other value sorts ascending; the header indicator is
    // set to match.
    const Qt::SortOrder order = FSortMode == 1 ? Qt::DescendingOrder : Qt::AscendingOrder;
    FList->sortItems(column, order);
    FList->header()->setSortIndicator(column, order);
}

// A row stays shown when the trimmed filter appears anywhere in its file name, title, prefecture
// or city, ignoring case; an empty filter shows every row.
void TOpenFileListDialog::ApplyFilter()
{
    const QString filter = FFilterEdit->text().trimmed();
    for (int i = 0; i < FList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = FList->topLevelItem(i);
        bool shown = filter.isEmpty();
        for (int column : {colFileName, colTitle, colPrefecture, colCity})
            shown = shown || item->text(column).contains(filter, Qt::CaseInsensitive);
        item->setHidden(!shown);
    }
}

// Returns false when no row is selected, or when loading, calculating or showing the result fails;
// each failure except the first is reported to the user. FMaterials is still null when no listing
// has run yet.
bool TOpenFileListDialog::CalcSelected()
{
    const QString path = FileName();
    if (path.isEmpty())
        return false;
    // A building of its own: the open document is not touched.
    if (!FMaterials)
        FMaterials = std::make_unique<TMaterialSetCopy>(FAllMaterialDB);
    TListedFile listed;
    TCompanyInfo companyInfo;
    TStandardCalcResult result;
    try {
        listed = LoadForList(path, *FMaterials, &companyInfo);
        result = RunStandardCalculation(*listed.building, FMaterials->Set(), *FCityDatabase);
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
    TEnergySavingStandardDialog dialog(this);
    // The open document is another building: the window says which one it shows.
    const QString title = QString::fromStdString(listed.building->Title);
    // A title "家A" for the file "x.kvrb" gives "省エネルギー基準 - 家A (x.kvrb)"; an empty title gives
    // "省エネルギー基準 - (x.kvrb)".
    dialog.setWindowTitle(QStringLiteral("省エネルギー基準 - ") + (title.isEmpty() ? QString() : title + QStringLiteral(" ")) +
                          QStringLiteral("(") + QFileInfo(path).fileName() + QStringLiteral(")"));
    dialog.SetMaterials(FMaterials->Set());
    dialog.SetMaterialNote(DifferingMaterialsNote(DifferingMaterialNames(listed.differing), false));
    try {
        dialog.SetResult(*listed.building, result);
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
    Prompts().Exec(dialog);
    return true;
}

} // namespace kalvora::app

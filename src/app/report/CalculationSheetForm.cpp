/*
 * Shows the calculation sheet of a building as list views and exports it. In simple mode there is
 * one list; in detailed mode four lists (heat loss, summer and winter insolation, area) sit on
 * tabs, and activating a part row opens its breakdown dialog. FLists and FViews are filled in the
 * same order, so a tab index, a view index and a list index name the same list. Print, PDF and
 * Excel build their report anew from the building, database and calculation text on each request
 * and need that text; copy and CSV use the list on screen.
 */
#include "report/CalculationSheetForm.h"

#include "base/CalculationDate.h"
#include "base/TextFile.h"
#include "calc/CalcSupport.h"
#include "calc/RetiredMethods.h"
#include "database/AppData.h"
#include "materials/HeatTransferMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "report/CalculationBreakdown.h"
#include "report/CalculationBreakdownDlg.h"
#include "report/CalculationReport.h"
#include "report/CalculationWorkbook.h"
#include "print/ReportPainter.h"
#include "print/WorkbookWriter.h"
#include "widgets/Prompts.h"
#include "widgets/WindowPlacement.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <functional>

namespace kalvora::app {

namespace {

// Falls back to the home folder when the platform names no documents location.
QString DocumentsFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() ? QDir::homePath() : folder;
}

// No desktop to hand a file to when running without a screen (tests, the offscreen platform).
bool CanOpenFiles()
{
    return QGuiApplication::platformName() != QStringLiteral("offscreen");
}

// Asks where to save `what` (its file picker preset, filter and suffix), writes it with the wait
// cursor and names a failure in a message. Returns the file written; empty when the user cancelled
// or the writing failed.
QString SaveAs(QWidget* parent, const QString& what, const QString& preset, const QString& filter,
               const QString& suffix, const std::function<bool(const QString& fileName, QString& error)>& write)
{
    // The picker opens in the documents folder with `preset` as the suggested name; an empty
    // result means cancelled.
    const QString fileName = Prompts().SaveFileName(parent, DocumentsFolder(), preset, filter, suffix);
    if (fileName.isEmpty())
        return QString();
    QString error;
    // The cursor is restored right after writing and before any message, so the message box never
    // shows the wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool written = write(fileName, error);
    QApplication::restoreOverrideCursor();
    if (written)
        return fileName;
    // The message names the native path and the writer's error text.
    ShowMessage(parent, TMessageKind::mkError,
                what + QStringLiteral("を保存できませんでした\r\n") + QDir::toNativeSeparators(fileName) +
                    QStringLiteral("\r\n") + error);
    return QString();
}

} // namespace

TCalculationSheetForm::TCalculationSheetForm(TMode mode, const TBuilding& building,
                                             TAllMaterialDatabase& allMaterialDB, const TBuildingCalcText* text,
                                             QWidget* parent)
    : QDialog(parent), FMode(mode), FBuilding(building), FAllMaterialDB(allMaterialDB), FText(text)
{
    setObjectName(mode == TMode::Simple ? QStringLiteral("SimpleCalculationSheetForm")
                                        : QStringLiteral("CalculationSheetForm"));
    setWindowTitle(QStringLiteral("計算書"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CreateToolBar());
    // The notice is added only when CreateRetiredMethodNotice returns a label.
    if (QLabel* notice = CreateRetiredMethodNotice(building, this))
        layout->addWidget(notice);
    if (mode == TMode::Simple) {
        FLists.push_back(MakeSimpleSheet(building, allMaterialDB));
        // Totals rows are added only when calculation text is given; without it the lists show no
        // totals.
        if (text)
            AddSheetTotals(FLists.back(), *text);
        AddList(FLists.back(), "ListView");
        layout->addWidget(FViews.back());
    } else {
        TDetailedSheet sheet = MakeDetailedSheet(building, allMaterialDB);
        if (text)
            AddSheetTotals(sheet, *text);
        // This order fixes the indices used later: 0 heat loss, 1 summer, 2 winter, 3 area, and
        // OpenBreakdown relies on it.
        FLists = {sheet.HeatLoss, sheet.SummerInsolation, sheet.WinterInsolation, sheet.Area};
        FTabs = new QTabWidget(this);
        FTabs->setObjectName(QStringLiteral("PageControl"));
        const char* names[] = {"HeatLossListView", "SummerInsolationHeatListView", "WinterInsolationHeatListView",
                               "AreaListView"};
        for (int i = 0; i < 4; ++i) {
            AddList(FLists[i], names[i]);
            FTabs->addTab(FViews.back(), QString::fromStdString(FLists[i].Caption));
        }
        // A hidden tab keeps its place, so the indices of the area tab and of the lists do not
        // shift.
        FTabs->setTabVisible(2, sheet.IsWinterShown);
        layout->addWidget(FTabs);
    }
    FitToLists();
}

void TCalculationSheetForm::FitToLists()
{
    // Wide enough for the widest list's columns, as far as the screen allows; the height leaves
    // room for a couple of dozen rows.
    int width = 0;
    for (QTreeWidget* view : FViews) {
        int columns = 0;
        for (int c = 0; c < view->columnCount(); ++c)
            columns += view->columnWidth(c);
        width = std::max(width, columns);
    }
    // Room for the layout margins on both sides, the view frame, a vertical scroll bar and 8 spare
    // pixels.
    const int frame = 2 * layout()->contentsMargins().left() + 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // Example: lists whose columns sum to 900 and 1200 pixels give 1200 plus the frame; the height
    // is thirty text lines.
    QSize wanted(width + frame, 30 * fontMetrics().height());
    if (const QScreen* screen = this->screen())
        wanted = wanted.boundedTo(screen->availableGeometry().size() * 0.95);
    // The 800×480 floor is applied after the screen bound, so it holds even on a smaller screen.
    resize(wanted.expandedTo(QSize(800, 480)));
}

QLabel* CreateRetiredMethodNotice(const TBuilding& building, QWidget* parent)
{
    // An empty notice text means no label, and the caller then adds nothing.
    const std::string notice = OldUnfloorMethodNotice(building, CalculationDate());
    if (notice.empty())
        return nullptr;
    auto* label = new QLabel(QString::fromStdString(notice), parent);
    label->setObjectName(QStringLiteral("RetiredMethodNotice"));
    label->setWordWrap(true);
    // Selectable so the notice text can be copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(QStringLiteral("QLabel { background:#fde8e6; color:#8b1a10; border:1px solid #e3a39b;"
                                        " padding:4px; font-weight:bold }"));
    return label;
}

QWidget* TCalculationSheetForm::CreateToolBar()
{
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    // Buttons are not auto-default, so Enter does not press whichever of them has focus; `slot`
    // may be a member pointer or a lambda.
    auto button = [&](const QString& caption, const char* name, const QString& hint, auto slot) {
        auto* b = new QPushButton(caption, bar);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    if (FMode == TMode::Simple) {
        // In simple mode the PDF button only opens the service address from the app data in the
        // browser.
        button(QStringLiteral("計算書PDF作成サービス"), "CalcPdfBtn", QString(),
               [] { QDesktopServices::openUrl(QUrl(QString::fromStdString(TAppData().PdfServiceUrl))); });
        // The detailed sheet prints the calculation itself; the service is only an offer.
        row->addWidget(new QLabel(QStringLiteral("詳細な計算過程は「計算書(詳細)」で印刷・PDF保存できます"), bar));
    } else {
        // Print preview and the PDF file are offered only in detailed mode.
        button(QStringLiteral("印刷プレビュー"), "PrintPreviewBtn", QStringLiteral("印刷プレビュー"),
               &TCalculationSheetForm::PrintPreview)
            ->setShortcut(QKeySequence::Print);
        button(QStringLiteral("PDF"), "PdfBtn", QStringLiteral("計算書をPDFファイルに保存します"),
               &TCalculationSheetForm::ExportPdf);
    }
    row->addStretch();
    button(QStringLiteral("コピー"), "CopyBtn", QStringLiteral("表示中の一覧をクリップボードにコピーします (Ctrl+C)"),
           &TCalculationSheetForm::CopyCurrentList)
        ->setShortcut(QKeySequence::Copy);
    button(QStringLiteral("CSV保存"), "CsvBtn", QStringLiteral("表示中の一覧をCSVファイルに保存します"),
           &TCalculationSheetForm::ExportCurrentListCsv);
    // The workbook needs the calculation text, so the button is disabled without it.
    button(QStringLiteral("Excel保存"), "XlsxBtn",
           QStringLiteral("判定と計算書をExcelブックに保存します (合計は部位の行から求める式)"),
           &TCalculationSheetForm::ExportWorkbook)
        ->setEnabled(FText != nullptr);
    // Escape and the close button both reject the dialog.
    auto* close = button(QStringLiteral("閉じる"), "CloseBtn", QString(), &QDialog::reject);
    close->setShortcut(Qt::Key_Escape);
    return bar;
}

void TCalculationSheetForm::AddList(const TSheetList& list, const char* objectName)
{
    auto* view = new QTreeWidget(this);
    view->setObjectName(QString::fromLatin1(objectName));
    view->setRootIsDecorated(false);
    // The numbers stay beside each other; a window wider than this list's columns leaves the rest empty.
    view->header()->setStretchLastSection(false);
    view->setUniformRowHeights(true);
    view->setAlternatingRowColors(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setColumnCount(static_cast<int>(list.Columns.size()));
    QStringList heads;
    for (const TSheetColumn& column : list.Columns)
        heads << QString::fromStdString(column.Caption);
    view->setHeaderLabels(heads);
    QList<QTreeWidgetItem*> items;
    auto addRow = [&](const TSheetRow& row) {
        auto* item = new QTreeWidgetItem;
        // Each item keeps its position in this list, and the totals rows are counted after the
        // part rows.
        item->setData(0, Qt::UserRole, static_cast<int>(items.size()));
        for (size_t c = 0; c < list.Columns.size() && c < row.Cells.size(); ++c) {
            item->setText(static_cast<int>(c), QString::fromStdString(row.Cells[c]));
            // A long title or construction name is read in full where the column cuts it.
            item->setToolTip(static_cast<int>(c), item->text(static_cast<int>(c)));
            if (list.Columns[c].IsRightAligned)
                item->setTextAlignment(static_cast<int>(c), Qt::AlignRight | Qt::AlignVCenter);
        }
        items << item;
        return item;
    };
    for (const TSheetRow& row : list.Rows)
        addRow(row);
    // Totals follow the part rows, so their positions start at Rows.size(), which OpenBreakdown
    // turns away.
    for (const TSheetRow& row : list.Totals) {
        QTreeWidgetItem* item = addRow(row);
        QFont bold = item->font(0);
        bold.setBold(true);
        for (int c = 0; c < item->columnCount(); ++c) {
            item->setFont(c, bold);
            item->setBackground(c, palette().brush(QPalette::Midlight));
        }
        // The totals stand for no part: nothing to break down.
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
    }
    view->addTopLevelItems(items);
    // Columns as wide as their contents, at least as their heads need and at most some thirty
    // Japanese characters: what a column cuts short is still read in the cell's tooltip.
    const int widest = 30 * fontMetrics().horizontalAdvance(QChar(0x3042));
    // Each width is the content plus one average character, capped at thirty times the advance of
    // that one character; right-aligned columns get a right-aligned head as well.
    for (size_t c = 0; c < list.Columns.size(); ++c) {
        const int column = static_cast<int>(c);
        if (list.Columns[c].IsRightAligned)
            view->headerItem()->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        view->resizeColumnToContents(column);
        view->setColumnWidth(column, std::min(view->columnWidth(column) + fontMetrics().averageCharWidth(), widest));
    }
    // Taken before push_back, index is this view's position in FViews and therefore in FLists.
    const int index = static_cast<int>(FViews.size());
    if (FMode == TMode::Detailed)
        connect(view, &QTreeWidget::itemActivated, this, [this, index, view](QTreeWidgetItem* item) {
            OpenBreakdown(index, view->indexOfTopLevelItem(item));
        });
    FViews.push_back(view);
}

int TCalculationSheetForm::CurrentList() const
{
    // In simple mode there are no tabs and the single list is index 0.
    return FTabs ? FTabs->currentIndex() : 0;
}

bool TCalculationSheetForm::OpenBreakdown(int list, int row)
{
    // Only heat loss (0) and the two insolation lists (1, 2) have breakdowns; the area list and
    // any row past the part rows, such as a total, return false.
    if (FMode != TMode::Detailed || list < 0 || list > 2 || row < 0 ||
        row >= static_cast<int>(FLists[list].Rows.size()))
        return false;
    const TSheetRow& sheetRow = FLists[list].Rows[row];
    const TPart& part = *sheetRow.Part;
    TBreakdownTable table;
    if (list == 0) {
        if (dynamic_cast<const TGeneralPart*>(&part) &&
            dynamic_cast<const THeatTransferMaterial*>(FindPartMaterial(FAllMaterialDB, part.PartKind, part.MaterialName)))
            return false; // given directly by its U: nothing to break down
        // A negative WallIndex is passed as 0.
        table = MakeHeatTransferBreakdown(part, FAllMaterialDB, std::max(sheetRow.WallIndex, 0));
    } else {
        // The insolation lists break down windows only; list 1 uses the summer season and list 2
        // the winter.
        if (part.PartKind != TPartKindType::pkWindow)
            return false;
        table = MakeWindowInsolationBreakdown(part, list == 1 ? TSeasonType::snSummer : TSeasonType::snWinter,
                                              FBuilding.StandardArea, FAllMaterialDB);
    }
    // Caption: the table caption, the part title and the row's third cell in brackets, or empty
    // brackets when the row has fewer cells.
    const QString caption = QString::fromStdString(table.Caption + " - " + part.Title + " [" +
                                                   (sheetRow.Cells.size() > 2 ? sheetRow.Cells[2] : "") + "]");
    TCalculationBreakdownDialog dialog(table, caption, this);
    Prompts().Exec(dialog);
    // True means a breakdown was shown; false means the row has none.
    return true;
}

void TCalculationSheetForm::PrintPreview()
{
    // Without calculation text there is no report to build.
    if (!FText)
        return;
    // Built once per preview and captured by reference; it outlives the modal preview, which
    // repaints from it on each paint request.
    const TCalculationReport report =
        MakeCalculationReport(FBuilding, FAllMaterialDB, *FText, CurrentReportStamp(), true, FMaterialNote);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("計算書"));
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    preview.resize(1000, 800);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this,
            [&report](QPrinter* target) { print::TReportPainter(report).Paint(*target); });
    Prompts().Exec(preview);
}

void TCalculationSheetForm::ExportPdf()
{
    if (!FText)
        return;
    // The report is built inside the writer, so only after a file name has been chosen.
    const QString fileName =
        SaveAs(this, QStringLiteral("PDFファイル"), QStringLiteral("計算書.pdf"), QStringLiteral("PDF(*.pdf)"),
               QStringLiteral("pdf"), [this](const QString& name, QString& error) {
                   return print::WriteReportPdf(
                       MakeCalculationReport(FBuilding, FAllMaterialDB, *FText, CurrentReportStamp(), true, FMaterialNote),
                       name, &error);
               });
    // The written PDF is handed to the desktop to open, except on the offscreen platform.
    if (!fileName.isEmpty() && CanOpenFiles())
        QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

void TCalculationSheetForm::CopyCurrentList()
{
    // Copies the list on screen as tab-separated text.
    QGuiApplication::clipboard()->setText(QString::fromStdString(SheetListToTabText(FLists[CurrentList()])));
}

void TCalculationSheetForm::ExportCurrentListCsv()
{
    const TSheetList& list = FLists[CurrentList()];
    // The suggested file name is made from the list caption plus .csv.
    const QString preset = QString::fromStdString(FileNameFromText(list.Caption)) + QStringLiteral(".csv");
    const QString fileName = Prompts().SaveFileName(this, DocumentsFolder(), preset, QStringLiteral("CSV(*.csv)"),
                                                    QStringLiteral("csv"));
    if (fileName.isEmpty())
        return;
    try {
        // Only EFileError is caught here, and its message gives the error text without the path.
        WriteFileAtomically(std::filesystem::path(fileName.toStdString()), SheetListToCsv(list));
    } catch (const EFileError& error) {
        ShowMessage(this, TMessageKind::mkError,
                    QStringLiteral("CSVファイルを保存できませんでした\r\n") + QString::fromStdString(error.what()));
    }
}

void TCalculationSheetForm::ExportWorkbook()
{
    if (!FText)
        return;
    // The writer's reason string becomes the message text on failure; the returned file name is
    // not used.
    SaveAs(this, QStringLiteral("Excelファイル"), QStringLiteral("計算書.xlsx"), QStringLiteral("Excelブック(*.xlsx)"),
           QStringLiteral("xlsx"), [this](const QString& name, QString& error) {
               std::string reason;
               const bool written = print::WriteCalculationWorkbook(
                   MakeCalculationWorkbook(FBuilding, FAllMaterialDB, *FText, CurrentReportStamp(), FMaterialNote),
                   std::filesystem::path(name.toStdString()), reason);
               error = QString::fromStdString(reason);
               return written;
           });
}

void ShowCalculationSheet(TCalculationSheetForm::TMode mode, const TBuilding& building,
                          TAllMaterialDatabase& allMaterialDB, const TBuildingCalcText& text, TAppData* appData,
                          QWidget* parent, const std::string& materialNote)
{
    // The form always gets the text here, so every button its mode offers is enabled.
    TCalculationSheetForm form(mode, building, allMaterialDB, &text, parent);
    // Set before Exec, so reports made from the form include the note.
    form.SetMaterialNote(materialNote);
    // Without app data the form opens at its own size and nothing is stored afterwards.
    if (appData)
        RestorePlacement(form, {appData->CalcFormLeft, appData->CalcFormTop, appData->CalcFormWidth,
                                appData->CalcFormHeight, appData->CalcFormWindowState});
    Prompts().Exec(form);
    if (!appData)
        return;
    // The placement is read after Exec returns, whether the form was closed or cancelled.
    const TWindowPlacement placement = CurrentPlacement(form);
    appData->CalcFormLeft = placement.Left;
    appData->CalcFormTop = placement.Top;
    appData->CalcFormWidth = placement.Width;
    appData->CalcFormHeight = placement.Height;
    appData->CalcFormWindowState = placement.WindowState;
    // A failed write only shows the error; the new placement stays in appData.
    try {
        appData->Write();
    } catch (const std::exception& error) {
        ShowMessage(parent, TMessageKind::mkError, QString::fromUtf8(error.what()));
    }
}

} // namespace kalvora::app

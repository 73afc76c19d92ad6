/*
 * Tests the calculation sheet windows and the report command against the core functions that make
 * the same tables: the result dialog's two sheet buttons, the breakdown dialogs, PDF, CSV,
 * clipboard and Excel output, print preview, and the main window's path to the sheets. The fixture
 * loads a calculated example and registers its material set for the program while each test runs.
 * Modal dialogs, file pickers and messages go through the scripted prompts of AppTest, so each
 * test queues its answers or sets OnDialog before the click that asks. PDF contents are read back
 * with the external pdftotext and pdfinfo tools.
 */
#include "AppTestSupport.h"
#include "CliRun.h"
#include "core/report/CalculatedExample.h"

#include "base/TextFile.h"
#include "report/CalculationBreakdown.h"
#include "report/CalculationBreakdownDlg.h"
#include "report/CalculationReport.h"
#include "report/CalculationSheetForm.h"
#include "report/EnergySavingStandardDlg.h"
#include "print/ReportPainter.h"
#include "database/AppData.h"
#include "mainwindow/MainWin.h"

#include <QAction>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::print;

namespace {

// A fixed stamp for the reports these tests build, so their text does not follow the running
// build; the preview test uses CurrentReportStamp instead because it compares against what the
// form itself prints.
const TReportStamp kStamp{"9.9.9", "2026/01/02"};

// The timber house calculated, registered as the program's material set.
class SheetWindows : public test::AppTest {
protected:
    // x is constructed before this body runs, so &x.Set is a live set when it is registered; forms
    // that look materials up through TAppCommonData then see the example's materials.
    SheetWindows() : x("timber-house-tokyo.xml") { TAppCommonData::SetAllMaterialDB(&x.Set); }
    // The destructor body runs before x is destroyed, so the registration is cleared while the set
    // still exists and no later test can reach a set that has ended.
    ~SheetWindows() override { TAppCommonData::SetAllMaterialDB(nullptr); }

    // Every row of a list view as the texts of its cells.
    static std::vector<std::vector<std::string>> Rows(const QTreeWidget& view)
    {
        std::vector<std::vector<std::string>> rows;
        // Only top-level items are read, cell by cell in column order; child items of the view
        // would not appear in the result.
        for (int r = 0; r < view.topLevelItemCount(); ++r) {
            std::vector<std::string> cells;
            for (int c = 0; c < view.columnCount(); ++c)
                cells.push_back(view.topLevelItem(r)->text(c).toStdString());
            rows.push_back(cells);
        }
        return rows;
    }
    // The part rows and the totals.
    static std::vector<std::vector<std::string>> Rows(const TSheetList& list)
    {
        std::vector<std::vector<std::string>> rows;
        // Part rows first and totals after, the same order in which the form's views show them, so
        // the two Rows overloads can be compared directly with EXPECT_EQ.
        for (const TSheetRow& row : list.Rows)
            rows.push_back(row.Cells);
        for (const TSheetRow& row : list.Totals)
            rows.push_back(row.Cells);
        return rows;
    }

    // Index of the first part row whose cell 0 is the kind and cell 1 the title; totals are not
    // searched. It returns -1 when no row matches, which callers check with ASSERT_GE before
    // indexing Rows.
    static int RowOf(const TSheetList& list, const std::string& kind, const std::string& title)
    {
        for (size_t r = 0; r < list.Rows.size(); ++r)
            if (list.Rows[r].Cells[0] == kind && list.Rows[r].Cells[1] == title)
                return static_cast<int>(r);
        return -1;
    }

    // The PDF's text layer, as copy and search see it.
    std::string PdfText(const QString& file)
    {
        QProcess process;
        // The "-" target makes pdftotext write the text to standard output. If the tool cannot
        // start or exceeds the 30-second wait, the output is empty and every search in the test
        // fails rather than passing.
        process.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        process.waitForFinished(30000);
        return QString::fromUtf8(process.readAllStandardOutput()).toStdString();
    }

    int PdfPages(const QString& file)
    {
        QProcess process;
        process.start(QStringLiteral("pdfinfo"), {file});
        process.waitForFinished(30000);
        // pdfinfo prints a line such as "Pages:          12"; mid(6) drops the six characters of
        // "Pages:" and trimmed() the padding, giving 12. It returns -1 when no such line is found.
        for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
            if (line.startsWith(QStringLiteral("Pages:")))
                return line.mid(6).trimmed().toInt();
        return -1;
    }

    // The calculated timber house: its Building, material Set, Result and Text feed both the
    // windows and the core functions the windows are compared with.
    kalvora::testing::TCalculatedExample x;
};

} // namespace

TEST_F(SheetWindows, BothSheetsOpenFromTheResultDialogWithTheCoreRows)
{
    TEnergySavingStandardDialog dialog;
    dialog.SetResult(x.Building, x.Result);
    std::vector<std::string> opened;
    // Both buttons open their form through prompts.Exec, so this runs once per click; it records
    // the object name and returns Rejected so each click returns before the next.
    prompts.OnDialog = [&](QDialog& shown) {
        opened.push_back(shown.objectName().toStdString());
        auto* form = qobject_cast<TCalculationSheetForm*>(&shown);
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        // The simple form has one list equal to MakeSimpleSheet plus its totals; the detailed form
        // has four, in the order heat loss, summer insolation, winter insolation and area.
        if (shown.objectName() == QStringLiteral("SimpleCalculationSheetForm")) {
            EXPECT_EQ(form->ListCount(), 1);
            TSheetList simple = MakeSimpleSheet(x.Building, x.Set);
            AddSheetTotals(simple, x.Text);
            EXPECT_EQ(Rows(*form->ListView(0)), Rows(simple));
        } else {
            TDetailedSheet sheet = MakeDetailedSheet(x.Building, x.Set);
            AddSheetTotals(sheet, x.Text);
            EXPECT_EQ(form->ListCount(), 4);
            EXPECT_EQ(Rows(*form->ListView(0)), Rows(sheet.HeatLoss));
            EXPECT_EQ(Rows(*form->ListView(1)), Rows(sheet.SummerInsolation));
            EXPECT_EQ(Rows(*form->ListView(2)), Rows(sheet.WinterInsolation));
            EXPECT_EQ(Rows(*form->ListView(3)), Rows(sheet.Area));
        }
        // Each list ends with its totals, set apart and not a part to break down.
        for (int i = 0; i < form->ListCount(); ++i) {
            const QTreeWidget& view = *form->ListView(i);
            // The last top-level item is the totals row added by AddSheetTotals, since
            // Rows(TSheetList) puts the totals after the part rows.
            const QTreeWidgetItem* last = view.topLevelItem(view.topLevelItemCount() - 1);
            EXPECT_EQ(last->text(0), QStringLiteral("合計"));
            EXPECT_TRUE(last->font(0).bold());
            EXPECT_FALSE(form->OpenBreakdown(i, view.topLevelItemCount() - 1));
        }
        return int(QDialog::Rejected);
    };
    // Simple is clicked before detailed, which fixes the order expected in opened.
    dialog.findChild<QPushButton*>(QStringLiteral("SimpleCalcSheetButton"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("CalcSheetButton"))->click();
    EXPECT_EQ(opened, (std::vector<std::string>{"SimpleCalculationSheetForm", "CalculationSheetForm"}));
}

TEST_F(SheetWindows, BreakdownsOfAWallAndAWindowShowTheCoreTables)
{
    TCalculationSheetForm form(TCalculationSheetForm::TMode::Detailed, x.Building, x.Set, &x.Text);
    // Row 0 is the heat loss list and row 1 the summer insolation list; these indices are used
    // both to open the breakdowns and to pick the part the expected table is built from.
    const int wallRow = RowOf(form.SheetList(0), "外壁", "1階 - 1階 南壁");
    const int windowRow = RowOf(form.SheetList(1), "窓", "1階 - LDK 掃出し窓1");
    ASSERT_GE(wallRow, 0);
    ASSERT_GE(windowRow, 0);
    QStringList captions;
    prompts.OnDialog = [&](QDialog& shown) {
        auto* dialog = qobject_cast<TCalculationBreakdownDialog*>(&shown);
        EXPECT_NE(dialog, nullptr);
        captions << shown.windowTitle();
        const QTableWidget* grid = dialog->Grid();
        // The first dialog shown is the wall's heat-transfer breakdown and the second the window's
        // summer insolation breakdown, matching the order in which they are opened below.
        const TBreakdownTable table =
            captions.size() == 1
                ? MakeHeatTransferBreakdown(*form.SheetList(0).Rows[wallRow].Part, x.Set)
                : MakeWindowInsolationBreakdown(*form.SheetList(1).Rows[windowRow].Part, TSeasonType::snSummer, 6, x.Set);
        EXPECT_EQ(grid->rowCount(), table.RowCount());
        for (int r = 0; r < table.RowCount(); ++r)
            for (int c = 0; c < table.ColumnCount(); ++c)
                EXPECT_EQ(grid->item(r, c)->text().toStdString(), table.Text(r, c)) << r << "," << c;
        // The grid opens with its last row current.
        EXPECT_EQ(grid->currentRow(), table.RowCount() - 1);
        return int(QDialog::Rejected);
    };
    // Keyboard: Enter on a row opens its breakdown like a double-click.
    QTreeWidget* heatLoss = form.ListView(0);
    // Emitting itemActivated stands in for Enter or a double-click on the wall row, taking the
    // same path a user would.
    emit heatLoss->itemActivated(heatLoss->topLevelItem(wallRow), 0);
    EXPECT_TRUE(form.OpenBreakdown(1, windowRow));
    // Walls are not broken down on the insolation lists.
    EXPECT_FALSE(form.OpenBreakdown(1, RowOf(form.SheetList(1), "外壁", "1階 - 1階 南壁")));
    EXPECT_EQ(captions, (QStringList{QStringLiteral("熱貫流率計算書 - 1階 南壁 [軸組 充填 高性能グラスウール16K 105mm]"),
                                     QStringLiteral("日射熱取得率計算書 - LDK 掃出し窓1 [樹脂窓 Low-E複層ガラス(日射取得型) ガス入り]")}));
}

TEST_F(SheetWindows, PdfOfTheReportHasEveryPageWithTheJudgementAndPartTitles)
{
    const TCalculationReport report = MakeCalculationReport(x.Building, x.Set, x.Text, kStamp);
    const QString file = QString::fromStdString((home.path() / "計算 書.pdf").string());
    QString error;
    ASSERT_TRUE(WriteReportPdf(report, file, &error)) << error.toStdString();

    // Painting the report into a second writer returns the number of sheets printed; a report page
    // may take more than one sheet, hence at least as many sheets as pages.
    QPdfWriter counter(QString::fromStdString((home.path() / "count.pdf").string()));
    const int sheets = TReportPainter(report).Paint(counter);
    EXPECT_GE(sheets, static_cast<int>(report.Pages.size()));
    EXPECT_EQ(PdfPages(file), sheets);
    const std::string text = PdfText(file);
    for (const TReportPage& page : report.Pages)
        EXPECT_NE(text.find(page.Title), std::string::npos) << page.Title;
    // Ideographs that the font draws like a radical (皮, 土, 西) read as the ideographs.
    EXPECT_NE(text.find("外皮平均熱貫流率 UA"), std::string::npos);
    EXPECT_NE(text.find("1階 - 1階 西壁"), std::string::npos);
    EXPECT_NE(text.find("◯"), std::string::npos);
    EXPECT_NE(text.find("0.46"), std::string::npos);
    EXPECT_NE(text.find("0.01*(24+9*(3*y1+y2)/Zy)"), std::string::npos);
    // The page numbering counts sheets, not report pages: with 12 sheets the text must contain "1
    // / 12".
    EXPECT_NE(text.find("1 / " + std::to_string(sheets)), std::string::npos);

    // The command line writes the same pages.
    const std::string cliFile = (home.path() / "cli.pdf").string();
    std::string output;
    // RunCli returns the command's exit status, 0 on success; paths are single-quoted because the
    // source folder is joined in as a string literal and may contain spaces.
    EXPECT_EQ(RunCli("report '" KALVORA_SOURCE_DIR "/examples/timber-house-tokyo.xml' --data '" KALVORA_SOURCE_DIR
                     "/data/InitializeFile/Material' -o '" + cliFile + "'",
                     output),
              0)
        << output;
    EXPECT_EQ(PdfPages(QString::fromStdString(cliFile)), sheets);
}

TEST_F(SheetWindows, FailedPdfExportTellsTheUserAndLeavesNoFile)
{
    const TCalculationReport report = MakeCalculationReport(x.Building, x.Set, x.Text, kStamp);
    QString error;
    // The folder "gone" is never created, so the write must fail and name the reason in error.
    const QString missingFolder = QString::fromStdString((home.path() / "gone" / "x.pdf").string());
    EXPECT_FALSE(WriteReportPdf(report, missingFolder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(missingFolder));

    TCalculationSheetForm form(TCalculationSheetForm::TMode::Detailed, x.Building, x.Set, &x.Text);
    // One file answer for the picker and one OK for the error message that follows; Messages then
    // holds exactly that message.
    prompts.FileNames = {missingFolder};
    prompts.Answers = {QMessageBox::Ok};
    form.findChild<QPushButton*>(QStringLiteral("PdfBtn"))->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].startsWith(QStringLiteral("PDFファイルを保存できませんでした")));

    // A successful export replaces an older file of the same name.
    const QString target = QString::fromStdString((home.path() / "計算書.pdf").string());
    {
        // The inner scope closes the old file before the export writes over it.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    prompts.FileNames = {target};
    form.findChild<QPushButton*>(QStringLiteral("PdfBtn"))->click();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A "%PDF" header where "old" was shows the export replaced the existing file.
    EXPECT_TRUE(written.read(5).startsWith("%PDF"));
}

TEST_F(SheetWindows, ListCopiedAndSavedAsCsvWithTheShownTexts)
{
    TCalculationSheetForm form(TCalculationSheetForm::TMode::Simple, x.Building, x.Set, &x.Text);
    const QString file = QString::fromStdString((home.path() / "一覧.csv").string());
    prompts.FileNames = {file};
    form.findChild<QPushButton*>(QStringLiteral("CsvBtn"))->click();
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // The saved bytes must equal SheetListToCsv of the list shown, totals included.
    EXPECT_EQ(csv.readAll().toStdString(), SheetListToCsv(form.SheetList(0)));
    EXPECT_EQ(form.SheetList(0).Totals.size(), 1u); // the file ends with the totals
    // The file is proposed under the list's own name.
    EXPECT_EQ(prompts.Presets, QStringList{QStringLiteral("計算書.csv")});
    TCalculationSheetForm detailed(TCalculationSheetForm::TMode::Detailed, x.Building, x.Set, &x.Text);
    // An empty file name cancels the picker, so the detailed form's proposed name is checked
    // without writing a file.
    prompts.FileNames = {QString()};
    detailed.findChild<QPushButton*>(QStringLiteral("CsvBtn"))->click();
    EXPECT_EQ(prompts.Presets.back(), QStringLiteral("外皮平均熱貫流率.csv"));
    form.findChild<QPushButton*>(QStringLiteral("CopyBtn"))->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), SheetListToTabText(form.SheetList(0)));
}

// Both sheets save the calculation as a workbook the core makes; a folder that cannot take it is
// named in a message and nothing is left behind.
TEST_F(SheetWindows, BothSheetsSaveTheCalculationAsAnExcelWorkbook)
{
    // The same file name serves both modes; it is removed first so each iteration checks the file
    // its own click wrote.
    for (const auto mode : {TCalculationSheetForm::TMode::Simple, TCalculationSheetForm::TMode::Detailed}) {
        TCalculationSheetForm form(mode, x.Building, x.Set, &x.Text);
        auto* button = form.findChild<QPushButton*>(QStringLiteral("XlsxBtn"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Excel保存"));
        const QString file = QString::fromStdString((home.path() / "計算書.xlsx").string());
        QFile::remove(file);
        prompts.FileNames = {file};
        button->click();
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        // An xlsx workbook is a ZIP archive, whose data begins with "PK".
        EXPECT_TRUE(written.read(2).startsWith("PK"));
        EXPECT_TRUE(prompts.Messages.isEmpty());
    }
    TCalculationSheetForm form(TCalculationSheetForm::TMode::Detailed, x.Building, x.Set, &x.Text);
    const QString missingFolder = QString::fromStdString((home.path() / "gone" / "x.xlsx").string());
    prompts.FileNames = {missingFolder};
    prompts.Answers = {QMessageBox::Ok};
    form.findChild<QPushButton*>(QStringLiteral("XlsxBtn"))->click();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].startsWith(QStringLiteral("Excelファイルを保存できませんでした")));
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST_F(SheetWindows, PrintPreviewShowsTheSamePagesAsThePdf)
{
    TCalculationSheetForm form(TCalculationSheetForm::TMode::Detailed, x.Building, x.Set, &x.Text);
    int previewPages = -1;
    prompts.OnDialog = [&](QDialog& shown) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(&shown);
        EXPECT_NE(preview, nullptr);
        // updatePreview lays the pages out before pageCount is read; without it the count may not
        // reflect the report.
        if (auto* widget = shown.findChild<QPrintPreviewWidget*>()) {
            widget->updatePreview();
            previewPages = widget->pageCount();
        }
        return int(QDialog::Rejected);
    };
    form.findChild<QPushButton*>(QStringLiteral("PrintPreviewBtn"))->click();
    QPdfWriter counter(QString::fromStdString((home.path() / "count.pdf").string()));
    EXPECT_EQ(previewPages,
              TReportPainter(MakeCalculationReport(x.Building, x.Set, x.Text, CurrentReportStamp())).Paint(counter));
}

TEST_F(SheetWindows, ReportCommandRefusesBadUsageAndReportsAnUnwritableTarget)
{
    const std::string example = "'" KALVORA_SOURCE_DIR "/examples/timber-house-tokyo.xml'";
    const std::string data = " --data '" KALVORA_SOURCE_DIR "/data/InitializeFile/Material'";
    std::string output;
    // Two input files with a single -o target are refused with exit status 2, and the message
    // points to --out-dir.
    EXPECT_EQ(RunCli("report " + example + " " + example + " -o x.pdf" + data, output), 2);
    EXPECT_NE(output.find("--out-dir"), std::string::npos) << output;
    const std::string target = (home.path() / "no such folder" / "x.pdf").string();
    EXPECT_EQ(RunCli("report " + example + data + " -o '" + target + "'", output), 2);
    EXPECT_NE(output.find("PDFファイルを保存できませんでした"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(target));
    // Several buildings: one PDF each, named after the building file.
    const std::string folder = (home.path() / "pdf").string();
    std::filesystem::create_directory(folder);
    // With --out-dir each building gets its own PDF named after its file, as the two checks below
    // expect.
    EXPECT_EQ(RunCli("report " + example + " '" KALVORA_SOURCE_DIR "/examples/flat-osaka.xml'" + data +
                         " --out-dir '" + folder + "'",
                     output),
              0)
        << output;
    EXPECT_TRUE(std::filesystem::exists(home.path() / "pdf" / "timber-house-tokyo.pdf"));
    EXPECT_TRUE(std::filesystem::exists(home.path() / "pdf" / "flat-osaka.pdf"));
}

// A report never lands on what the user owns: an input of the run (a file that merely ends in .pdf,
// or another file's PDF), a read-only PDF, or a file outside the output folder that a link there
// points to.
TEST_F(SheetWindows, ReportCommandNeverWritesOverWhatTheUserOwns)
{
    namespace fs = std::filesystem;
    const fs::path example = KALVORA_SOURCE_DIR "/examples/timber-house-tokyo.xml";
    const std::string data = " --data '" KALVORA_SOURCE_DIR "/data/InitializeFile/Material'";
    const auto q = [](const fs::path& path) { return " '" + path.string() + "'"; };
    const fs::path house = home.path() / "house.xml";
    const fs::path plan = home.path() / "plan.pdf";
    fs::create_directories(home.path() / "d1");
    fs::create_directories(home.path() / "d2");
    // plan.pdf is an XML building file that only ends in .pdf; d1 and d2 hold two inputs with the
    // same name, so both would map to the same PDF in one output folder.
    for (const fs::path& copy : {house, plan, home.path() / "d1" / "house.xml", home.path() / "d2" / "house.xml"})
        fs::copy_file(example, copy);
    const fs::path readOnly = home.path() / "ro.pdf";
    WriteFileAtomically(readOnly, "old");
    fs::permissions(readOnly, fs::perms::owner_read);
    const fs::path victim = home.path() / "victim.pdf";
    WriteFileAtomically(victim, "victim");
    fs::create_directories(home.path() / "pdf");
    // A link in the output folder named as the house's PDF, pointing at a file outside it.
    fs::create_symlink(victim, home.path() / "pdf" / "house.pdf");

    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {q(plan), "読み込む建物ファイルには書き出せません"},
        {q(house) + q(home.path() / "house.pdf") + " --out-dir" + q(home.path()), "読み込む建物ファイルには書き出せません"},
        {q(home.path() / "d1" / "house.xml") + q(home.path() / "d2" / "house.xml") + " --out-dir" + q(home.path() / "out"),
         "の書き出し先が同じです"},
        {q(house) + " -o" + q(readOnly), "読み取り専用のファイルには上書き保存できません"},
        {q(house) + " --out-dir" + q(home.path() / "pdf"), "リンクになっている名前には書き出せません"},
    };
    // Each case must fail with exit status 2 and its own message; the checks after the loop
    // confirm that no file was written over or created.
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(RunCli("report" + c.args + data, output), 2) << c.args << "\n" << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.args << "\n" << output;
    }
    EXPECT_EQ(ReadFileBytes(house), ReadFileBytes(example));
    EXPECT_EQ(ReadFileBytes(plan), ReadFileBytes(example));
    EXPECT_FALSE(fs::exists(home.path() / "out"));
    EXPECT_FALSE(fs::exists(home.path() / "house.pdf"));
    EXPECT_EQ(ReadFileBytes(readOnly), "old");
    EXPECT_EQ(ReadFileBytes(victim), "victim");
    EXPECT_TRUE(fs::is_symlink(home.path() / "pdf" / "house.pdf"));
}

// The user's path: F9 in the main window, then the detailed sheet from the result dialog, whose
// place is kept in the settings.
class SheetFromMainWindow : public test::AppTest {};

TEST_F(SheetFromMainWindow, F9ThenTheDetailedSheetKeepsItsPlace)
{
    // The window is shown because the calculation is started from the main window, as a user would
    // start it.
    TMainWin window;
    window.show();
    const std::filesystem::path house = home.path() / "house.kvrb";
    test::WriteSmallHouse(house);
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
    QStringList opened;
    prompts.OnDialog = [&](QDialog& dialog) {
        opened << dialog.objectName();
        // The result dialog's button opens the detailed sheet from inside this call, so the second
        // OnDialog call is nested in the first.
        if (dialog.objectName() == QStringLiteral("EnergySavingStandardDialog"))
            dialog.findChild<QPushButton*>(QStringLiteral("CalcSheetButton"))->click();
        else
            EXPECT_EQ(qobject_cast<TCalculationSheetForm*>(&dialog)->SheetList(0).Rows.size(), 4u);
        return int(QDialog::Rejected);
    };
    window.EnergySavingStandardCalcAction->trigger();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("EnergySavingStandardDialog"), QStringLiteral("CalculationSheetForm")}));
    // A positive width shows that the form's size was kept in the application settings data after
    // it closed.
    EXPECT_GT(window.AppData().CalcFormWidth, 0);
}

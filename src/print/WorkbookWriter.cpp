/*
 * Writes a calculation workbook to an .xlsx file through libxlsxwriter. WriteCalculationWorkbook
 * makes a private temporary folder and has WriteWorkbook build the file there. It then writes the
 * file's bytes over the target with WriteFileAtomically, and the folder is removed on the way out
 * whether or not that succeeded. WriteSheet sizes columns and rows, writes each cell through
 * WriteCell with a format shared from TFormats, and sets the print layout. Library errors become
 * exceptions through Check and end as the returned error text.
 */
#include "print/WorkbookWriter.h"

#include "base/TextFile.h"
#include "print/ReportPainter.h"
#include "report/CalculationWorkbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>

namespace kalvora::print {

namespace {

namespace fs = std::filesystem;

using K = TWorkbookRowKind;

constexpr double kFontSize = 10;
constexpr double kLineHeight = 15; // points of one line of text in the sheet's font
// 10 mm expressed in inches, the unit libxlsxwriter's margins take.
constexpr double kMarginInches = 10 / 25.4;
constexpr int kPaperA4 = 9;
constexpr uint32_t kHeadFill = 0xE8EEF4;

// A folder of its own for the one file libxlsxwriter writes, and for its temporary files; removed
// with everything in it when done.
class TPrivateFolder {
public:
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the name does not
    // clash with another run; on failure it throws before FPath is set.
    TPrivateFolder()
    {
        std::string name = (fs::temp_directory_path() / "kalvora-xlsx-XXXXXX").string();
        if (!::mkdtemp(name.data()))
            throw std::runtime_error("一時フォルダを作成できません");
        FPath = name;
    }
    // Removes the folder with all its contents and ignores errors, so the destructor never throws.
    ~TPrivateFolder()
    {
        std::error_code ignored;
        fs::remove_all(FPath, ignored);
    }
    TPrivateFolder(const TPrivateFolder&) = delete;
    TPrivateFolder& operator=(const TPrivateFolder&) = delete;

    const fs::path& Path() const { return FPath; }

private:
    fs::path FPath;
};

// Text for a page header: "&" starts a code there.
std::string HeaderText(const std::string& text)
{
    // Each '&' is doubled so that it prints as itself: "A&B" becomes "A&&B".
    std::string escaped;
    for (const char c : text) {
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

std::string NumberFormat(const TWorkbookCell& cell)
{
    // Two decimals with the suffix m give 0.00"m", while no decimals and no suffix give 0; the
    // quotes make the suffix print literally.
    std::string format = cell.Decimals > 0 ? "0." + std::string(cell.Decimals, '0') : "0";
    if (!cell.Suffix.empty())
        format += "\"" + cell.Suffix + "\"";
    return format;
}

// The formats of one workbook, made once per look.
class TFormats {
public:
    explicit TFormats(lxw_workbook* workbook) : FWorkbook(workbook), FFont(ReportFontFamily().toStdString()) {}

    // Formats are cached by row kind and number format, so every cell of the same look shares one
    // format object. A number cell always has a non-empty format, at least "0", so number and text
    // cells of a Data row get distinct keys; the text wrap below depends on that.
    lxw_format* Of(K kind, const TWorkbookCell& cell)
    {
        const std::string number = cell.IsNumber() ? NumberFormat(cell) : std::string();
        const std::string key = std::to_string(static_cast<int>(kind)) + "\t" + number;
        if (auto it = FFormats.find(key); it != FFormats.end())
            return it->second;
        // The format belongs to the workbook; the map keeps only the pointer for reuse.
        lxw_format* format = workbook_add_format(FWorkbook);
        format_set_font_name(format, FFont.c_str());
        format_set_font_charset(format, 128); // Japanese, so that a reader without the font takes a Japanese one
        format_set_font_size(format, kFontSize);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
        if (!number.empty())
            format_set_num_format(format, number.c_str());
        switch (kind) {
        case K::Title:
            format_set_bold(format);
            format_set_font_size(format, 14);
            break;
        case K::Heading:
            format_set_bold(format);
            format_set_font_size(format, 11);
            break;
        case K::Head:
            format_set_bold(format);
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_text_wrap(format);
            format_set_border(format, LXW_BORDER_THIN);
            format_set_bg_color(format, kHeadFill);
            break;
        case K::Data:
            format_set_border(format, LXW_BORDER_THIN);
            if (!cell.IsNumber())
                format_set_text_wrap(format);
            break;
        case K::Total:
            format_set_bold(format);
            format_set_border(format, LXW_BORDER_THIN);
            // The double top border sets the total apart from the rows above it.
            format_set_top(format, LXW_BORDER_DOUBLE);
            break;
        case K::Note:
        case K::Blank:
            break;
        }
        FFormats.emplace(key, format);
        return format;
    }

private:
    lxw_workbook* FWorkbook;
    std::string FFont;
    std::map<std::string, lxw_format*> FFormats;
};

void Check(lxw_error result)
{
    if (result != LXW_NO_ERROR)
        throw std::runtime_error(lxw_strerror(result));
}

// A cell spanning several columns is merged first, carrying its text. A number or formula is then
// written into the merge's first cell, over the empty string the merge put there, while a
// single-column text cell is written directly. A formula is stored with Value as its cached
// result, so readers that do not recalculate still show the number.
void WriteCell(lxw_worksheet* sheet, int row, int column, const TWorkbookCell& cell, lxw_format* format)
{
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    if (cell.Span > 1)
        Check(worksheet_merge_range(sheet, r, c, r, static_cast<lxw_col_t>(column + cell.Span - 1),
                                    cell.IsNumber() ? "" : cell.Text.c_str(), format));
    if (!cell.Formula.empty())
        Check(worksheet_write_formula_num(sheet, r, c, ("=" + cell.Formula).c_str(), format,
                                          static_cast<double>(cell.Value)));
    else if (cell.IsNumber())
        Check(worksheet_write_number(sheet, r, c, static_cast<double>(cell.Value), format));
    else if (cell.Span == 1)
        Check(worksheet_write_string(sheet, r, c, cell.Text.c_str(), format));
}

// The lines the tallest cell of a row takes.
int RowLines(const TWorkbookRow& row)
{
    int lines = 1;
    for (const TWorkbookCell& cell : row.Cells)
        lines = std::max(lines, 1 + static_cast<int>(std::count(cell.Text.begin(), cell.Text.end(), '\n')));
    return lines;
}

void WriteSheet(lxw_workbook* workbook, TFormats& formats, const TWorkbookSheet& source, const TReportStamp& stamp,
                const std::string& title)
{
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, source.Name.c_str());
    if (!sheet)
        throw std::runtime_error("シートを作成できません: " + source.Name);
    for (size_t c = 0; c < source.ColumnWidths.size(); ++c)
        Check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                                   source.ColumnWidths[c], nullptr));
    for (size_t r = 0; r < source.Rows.size(); ++r) {
        const TWorkbookRow& row = source.Rows[r];
        const int lines = RowLines(row);
        // Only rows that need it get an explicit height: 22 points for a title row, n × 15 points
        // for a row of n lines; the others keep the default.
        if (lines > 1 || row.Kind == K::Title)
            Check(worksheet_set_row(sheet, static_cast<lxw_row_t>(r),
                                    row.Kind == K::Title ? 22 : lines * kLineHeight, nullptr));
        int column = 0;
        for (const TWorkbookCell& cell : row.Cells) {
            WriteCell(sheet, static_cast<int>(r), column, cell, formats.Of(row.Kind, cell));
            // Columns advance by the span, at least 1, so the cell after a merged one lands past
            // the merge.
            column += std::max(1, cell.Span);
        }
    }
    // The head rows stay in view when scrolling and are printed again at the top of each page;
    // they are rows 0 to HeaderRows − 1.
    if (source.HeaderRows > 0) {
        worksheet_freeze_panes(sheet, static_cast<lxw_row_t>(source.HeaderRows), 0);
        Check(worksheet_repeat_rows(sheet, 0, static_cast<lxw_row_t>(source.HeaderRows - 1)));
    }
    worksheet_set_paper(sheet, kPaperA4);
    if (source.IsLandscape)
        worksheet_set_landscape(sheet);
    else
        worksheet_set_portrait(sheet);
    // Top and bottom are 0.2 inch larger than the sides, which leaves room for the page header and
    // footer.
    worksheet_set_margins(sheet, kMarginInches, kMarginInches, kMarginInches + 0.2, kMarginInches + 0.2);
    // One page wide and as many pages tall as needed; 0 leaves the height free.
    worksheet_fit_to_pages(sheet, 1, 0);
    // &L and &R put the title on the left and the date on the right; ampersands in either were
    // doubled by HeaderText.
    Check(worksheet_set_header(sheet, ("&L" + HeaderText(title) + "&R" + HeaderText(stamp.Date)).c_str()));
    // Centres the page number over the page count.
    Check(worksheet_set_footer(sheet, "&C&P / &N"));
}

void WriteWorkbook(const TCalculationWorkbook& source, const fs::path& file, const fs::path& tempFolder)
{
    std::string folder = tempFolder.string();
    lxw_workbook_options options{};
    // The option points into folder, which stays alive until the workbook is closed at the end of
    // this function.
    options.tmpdir = folder.data();
    lxw_workbook* workbook = workbook_new_opt(file.c_str(), &options);
    if (!workbook)
        throw std::runtime_error("ブックを作成できません");
    try {
        // The library takes the texts as char*; it copies them.
        std::string title = source.Title.empty() ? "計算書" : source.Title + " 計算書";
        std::string subject = "カルボラ";
        std::string author = "Kalvora";
        lxw_doc_properties properties{};
        properties.title = title.data();
        properties.subject = subject.data();
        properties.author = author.data();
        // A fixed time for the same stamp, so that the same building gives the same file.
        properties.created = static_cast<time_t>(source.Stamp.Time);
        Check(workbook_set_properties(workbook, &properties));
        TFormats formats(workbook);
        for (const TWorkbookSheet& sheet : source.Sheets)
            WriteSheet(workbook, formats, sheet, source.Stamp, source.Title);
    } catch (...) {
        workbook_close(workbook);
        throw;
    }
    // libxlsxwriter assembles and writes the file at close, so write errors surface here.
    Check(workbook_close(workbook));
}

} // namespace

bool WriteCalculationWorkbook(const TCalculationWorkbook& workbook, const std::filesystem::path& fileName,
                              std::string& error)
{
    try {
        // The folder is destroyed when the try block ends, removing the built file after its bytes
        // were read, on success and on failure alike.
        const TPrivateFolder folder;
        const fs::path made = folder.Path() / "workbook.xlsx";
        WriteWorkbook(workbook, made, folder.Path());
        WriteFileAtomically(fileName, ReadFileBytes(made));
        return true;
    } catch (const std::exception& e) {
        // Any standard exception from folder creation, the library or the file copy ends here as
        // the error text.
        error = e.what();
        return false;
    }
}

} // namespace kalvora::print

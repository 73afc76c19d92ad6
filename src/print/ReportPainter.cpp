/*
 * Lays a calculation report out on A4 sheets at a fixed layout resolution and paints it on any
 * paged device, and saves it as a PDF whose text layer is rewritten so that copied and searched
 * text keeps its ideographs. TReportRun walks the pages line by line, starting a new sheet for
 * each report page and whenever a line overflows. The same walk runs twice: first without a
 * painter to count the sheets, then with one to draw them. Both passes break at the same lines, so
 * the foot can print "n / total". WriteReportPdf paints into memory, folds radicals in the bytes,
 * and only then saves the file.
 */
#include "print/ReportPainter.h"

#include "report/CalculationReport.h"

#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QRawFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <vector>

namespace kalvora::print {

namespace {

// Used on all four sides, so the printable width of a portrait A4 sheet is 190 mm, about 5386
// pixels at the layout resolution.
constexpr qreal kMarginMm = 10;
constexpr qreal kBodyPoints = 8;
// The report is laid out at this resolution whatever the device (preview, printer, PDF writer), so
// every device breaks the sheets at the same lines; the painter scales it to the device.
constexpr int kLayoutDpi = 720;

// Text is measured on an image of the layout resolution, without hinting, so the measure does not
// depend on the device either.
const QImage& MeasureDevice()
{
    static const QImage image = [] {
        QImage result(1, 1, QImage::Format_ARGB32);
        // 720 dots per inch over 0.0254 metres per inch gives 28346 dots per metre after rounding,
        // so metrics built on this image measure in layout pixels.
        result.setDotsPerMeterX(qRound(kLayoutDpi / 0.0254));
        result.setDotsPerMeterY(qRound(kLayoutDpi / 0.0254));
        return result;
    }();
    return image;
}

QPageLayout SheetLayout(bool landscape)
{
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
}

QFont Font(qreal points, bool bold = false)
{
    QFont font(ReportFontFamily());
    // Sizes are set in layout pixels, not points, so the font has the same size on every device:
    // the 8-point body text is 8 × 720 / 72 = 80 pixels.
    font.setPixelSize(qRound(points * kLayoutDpi / 72));
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Shaped Latin runs lose their digits in the PDF's text layer (copy and search); the report's
    // texts need no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

bool IsHeadKind(const std::string& kind)
{
    return kind == "Header2" || kind == "Header3" || kind == "Header4" || kind == "Start";
}

bool IsBlankKind(const std::string& kind) { return kind.empty() || kind == "Space"; }

bool IsFramed(const std::string& kind)
{
    // Every kind except blank, Heading, Note and Rule is drawn as a row of boxed, filled cells;
    // kinds not named anywhere here are framed too.
    return !(IsBlankKind(kind) || kind == "Heading" || kind == "Note" || kind == "Rule");
}

// One pass over the report: measures every line and, when painting, draws it. Both passes break
// the sheets at the same lines, so the first pass gives the sheet count the page numbers need.
class TReportRun {
public:
    // With a null painter the run only measures and counts sheets, and totalSheets goes unused
    // because no foot is drawn. FPad, the inner padding of a cell, is 0.7 mm, about 19.8 layout
    // pixels.
    TReportRun(const TCalculationReport& report, QPagedPaintDevice& device, QPainter* painter, int totalSheets)
        : FReport(report), FDevice(device), FPainter(painter), FTotal(totalSheets),
          FDpi(kLayoutDpi), FPad(Mm(0.7))
    {
    }

    int Run()
    {
        // Every report page begins a sheet of its own, even when the previous sheet still has
        // room.
        for (const TReportPage& page : FReport.Pages) {
            FPage = &page;
            StartSheet();
            for (size_t i = 0; i < page.Lines.size(); ++i) {
                const TReportLine& line = page.Lines[i];
                const qreal height = LineHeight(line);
                // A breakdown (from its heading to the blank line after it) stays on one sheet
                // when it fits on one.
                if ((line.Kind == "Title" || line.Kind == "Header1") && FY > FBodyTop) {
                    // The block moves to a fresh sheet only when it would cross the bottom and
                    // fits within an empty sheet's body. A block taller than that starts where it
                    // is and breaks like any other lines, and a block already at the body top is
                    // never moved.
                    const qreal block = BlockHeight(page, i);
                    if (FY + block > FBottom && block <= FBottom - FBodyTop) {
                        StartSheet();
                    }
                }
                // The FY > FBodyTop test lets a line taller than a whole body sit alone on a sheet
                // and overflow it, instead of starting sheets without end.
                if (FY + height > FBottom && FY > FBodyTop) {
                    // A blank line that would overflow is dropped rather than carried over; the
                    // line after it is then checked against the same sheet.
                    if (IsBlankKind(line.Kind))
                        continue; // a blank line never starts a sheet
                    StartSheet();
                }
                if (FPainter)
                    DrawLine(line, height);
                // FY advances in both passes, so the measuring pass places every break where the
                // painting pass will.
                FY += height;
            }
        }
        return FSheet;
    }

private:
    // Converts millimetres to layout pixels: 8 mm is 8 × 720 / 25.4 ≈ 226.8.
    qreal Mm(qreal mm) const { return mm * FDpi / 25.4; }

    // Sums the heights from the line at first up to, but not including, the next blank line, or to
    // the end of the page when none follows.
    qreal BlockHeight(const TReportPage& page, size_t first) const
    {
        qreal height = 0;
        for (size_t i = first; i < page.Lines.size() && !IsBlankKind(page.Lines[i].Kind); ++i)
            height += LineHeight(page.Lines[i]);
        return height;
    }

    // Only the painting pass touches the device. The first sheet uses the layout Paint set before
    // begin(), and each later sheet sets its own orientation before newPage(). The painter is
    // rescaled on each sheet to map layout pixels to device pixels, for example 300/720 for the
    // PDF writer. FBodyTop is taken after the head is drawn, so the body starts below it, and the
    // foot is drawn at once.
    void StartSheet()
    {
        const QPageLayout layout = SheetLayout(FPage->IsLandscape);
        const QRect paint = layout.paintRectPixels(kLayoutDpi);
        if (FPainter && FSheet > 0) {
            FDevice.setPageLayout(layout);
            FDevice.newPage();
        }
        if (FPainter) {
            FPainter->resetTransform();
            FPainter->scale(qreal(FDevice.logicalDpiX()) / kLayoutDpi, qreal(FDevice.logicalDpiY()) / kLayoutDpi);
        }
        ++FSheet;
        FWidth = paint.width();
        FHeight = paint.height();
        ColumnPositions();
        // The body ends 8 mm above the paint rect's bottom, which leaves room for the 5 mm foot
        // and a 3 mm gap.
        FBottom = FHeight - Mm(8);
        FY = 0;
        DrawSheetHead();
        FBodyTop = FY;
        DrawFoot();
    }

    // FX gets one edge more than there are columns and splits the sheet width in proportion to the
    // column widths: widths 2, 1, 1 on 4000 pixels give edges 0, 2000, 3000, 4000. When the widths
    // total 0 the divisor is 1, so every edge sits at 0.
    void ColumnPositions()
    {
        int total = 0;
        for (const TReportColumn& column : FPage->Columns)
            total += column.Width;
        FX.assign(1, 0);
        for (const TReportColumn& column : FPage->Columns)
            FX.push_back(FX.back() + FWidth * column.Width / std::max(total, 1));
    }

    // Measures word-wrapped text in a box of the given width with unbounded height. A width below
    // 1 is raised to 1, and empty text counts as one line of the font.
    qreal TextHeight(const QFont& font, const QString& text, qreal width) const
    {
        const QFontMetricsF metrics(font, &MeasureDevice());
        if (text.isEmpty())
            return metrics.height();
        return metrics.boundingRect(QRectF(0, 0, std::max<qreal>(width, 1), 1e9), Qt::TextWordWrap, text).height();
    }

    void DrawText(const QRectF& rect, const QFont& font, const QString& text, Qt::Alignment alignment)
    {
        if (!FPainter)
            return;
        FPainter->setFont(font);
        FPainter->setPen(Qt::black);
        FPainter->drawText(rect, alignment | Qt::TextWordWrap, text);
    }

    // Advances FY in both passes, because DrawText only skips the drawing. In order it places an
    // optional 5 mm subtitle, the 8 mm title, one 5 mm row with the building name on the left and
    // the date on the right, and a 1 mm gap. Last come the column heads as a Header2 row, when any
    // column has a head.
    void DrawSheetHead()
    {
        const qreal headHeight = Mm(5);
        if (!FPage->SubTitle.empty()) {
            DrawText(QRectF(0, FY, FWidth, headHeight), Font(9), QString::fromStdString(FPage->SubTitle),
                     Qt::AlignHCenter | Qt::AlignVCenter);
            FY += headHeight;
        }
        const qreal titleHeight = Mm(8);
        DrawText(QRectF(0, FY, FWidth, titleHeight), Font(14, true), QString::fromStdString(FPage->Title),
                 Qt::AlignHCenter | Qt::AlignVCenter);
        FY += titleHeight;
        DrawText(QRectF(0, FY, FWidth, headHeight), Font(kBodyPoints),
                 QStringLiteral("物件名：") + QString::fromStdString(FReport.BuildingTitle),
                 Qt::AlignLeft | Qt::AlignVCenter);
        DrawText(QRectF(0, FY, FWidth, headHeight), Font(kBodyPoints),
                 QStringLiteral("作成日：") + QString::fromStdString(FReport.Stamp.Date), Qt::AlignRight | Qt::AlignVCenter);
        FY += headHeight + Mm(1);

        bool anyHead = false;
        for (const TReportColumn& column : FPage->Columns)
            anyHead = anyHead || !column.Head.empty();
        if (!anyHead)
            return;
        // Each head takes exactly one column, so the heads row lines up with FX.
        TReportLine heads{"Header2", {}};
        for (const TReportColumn& column : FPage->Columns)
            heads.Cells.push_back({column.Head, 1});
        const qreal height = LineHeight(heads);
        if (FPainter)
            DrawLine(heads, height);
        FY += height;
    }

    void DrawFoot()
    {
        // The foot occupies the last 5 mm of the paint rect, below FBottom; in the measuring pass
        // nothing is drawn.
        const QRectF foot(0, FHeight - Mm(5), FWidth, Mm(5));
        if (!FPainter)
            return;
        FPainter->setPen(QPen(Qt::gray, Mm(0.2)));
        FPainter->drawLine(QPointF(0, foot.top()), QPointF(FWidth, foot.top()));
        DrawText(foot, Font(7), QStringLiteral("カルボラ ") + QString::fromStdString(FReport.Stamp.ProgramVersion),
                 Qt::AlignLeft | Qt::AlignVCenter);
        // FSheet is counted before this call, so the first sheet reads 1.
        DrawText(foot, Font(8), QStringLiteral("%1 / %2").arg(FSheet).arg(FTotal), Qt::AlignHCenter | Qt::AlignVCenter);
        DrawText(foot, Font(7), QString::fromStdString(FPage->Title), Qt::AlignRight | Qt::AlignVCenter);
    }

    QFont LineFont(const TReportLine& line) const
    {
        if (line.Kind == "Heading")
            return Font(10, true);
        if (line.Kind == "Note")
            return Font(7);
        const bool bold = line.Kind == "Title" || line.Kind == "Header1" || line.Kind == "Calc" ||
                          line.Kind == "Total" || line.Kind == "Average" || line.Kind == "Warning";
        return Font(kBodyPoints, bold);
    }

    // The cells of a line with their left and right edges.
    struct TPlacedCell {
        QString Text;
        qreal Left, Right;
        int Column, Span;
    };
    // Lays the cells from column 0 rightwards. Each span is clamped to at least 1 and to the
    // columns left, and cells beyond the last column are dropped. With three columns and spans 2
    // and 2, the second cell is cut down to column 2 alone.
    std::vector<TPlacedCell> Place(const TReportLine& line) const
    {
        std::vector<TPlacedCell> cells;
        const int columns = static_cast<int>(FPage->Columns.size());
        int column = 0;
        for (const TReportCell& cell : line.Cells) {
            if (column >= columns)
                break;
            const int span = std::min(std::max(cell.Span, 1), columns - column);
            cells.push_back({QString::fromStdString(cell.Text), FX[column], FX[column + span], column, span});
            column += span;
        }
        return cells;
    }

    // Blank and Rule lines are a fixed 3 mm. Other lines take their tallest wrapped cell, measured
    // inside the padding. A Heading adds 2 mm and no padding; every other line is at least one
    // empty line high, plus padding on top and bottom.
    qreal LineHeight(const TReportLine& line) const
    {
        if (IsBlankKind(line.Kind))
            return Mm(3);
        if (line.Kind == "Rule")
            return Mm(3);
        const QFont font = LineFont(line);
        qreal height = 0;
        for (const TPlacedCell& cell : Place(line))
            height = std::max(height, TextHeight(font, cell.Text, cell.Right - cell.Left - 2 * FPad));
        if (line.Kind == "Heading")
            return height + Mm(2);
        return std::max(height, TextHeight(font, QString(), 0)) + 2 * FPad;
    }

    // The checks run in order and the first match wins. A spanning cell reads from the left unless
    // the line is Header3 or Header4, and head kinds are centred. Only then do the column's
    // centring and right alignment apply to single-column cells, and Label lines are never
    // right-aligned.
    Qt::Alignment CellAlignment(const TReportLine& line, const TPlacedCell& cell) const
    {
        // A text across several columns (a construction's name) reads from the left.
        if (cell.Span > 1 && line.Kind != "Header3" && line.Kind != "Header4")
            return Qt::AlignLeft | Qt::AlignVCenter;
        if (IsHeadKind(line.Kind))
            return Qt::AlignCenter;
        if (cell.Span == 1 && FPage->Columns[cell.Column].IsCentred)
            return Qt::AlignCenter;
        if (cell.Span == 1 && FPage->Columns[cell.Column].IsRightAligned && line.Kind != "Label")
            return Qt::AlignRight | Qt::AlignVCenter;
        return Qt::AlignLeft | Qt::AlignVCenter;
    }

    // Chosen by the line's kind; in a Label line only the first column gets the head shade.
    QColor Background(const TReportLine& line, const TPlacedCell& cell) const
    {
        if (line.Kind == "Title" || line.Kind == "Header1")
            return QColor(0xdd, 0xe6, 0xf3);
        if (IsHeadKind(line.Kind) || (line.Kind == "Label" && cell.Column == 0))
            return QColor(0xee, 0xee, 0xee);
        if (line.Kind == "Calc" || line.Kind == "Total" || line.Kind == "Average")
            return QColor(0xf7, 0xf7, 0xf7);
        if (line.Kind == "Warning")
            return QColor(0xfd, 0xe8, 0xe6);
        return Qt::white;
    }

    // Draws at FY with the height LineHeight gave, and the caller advances FY afterwards. It is
    // only reached when a painter is set.
    void DrawLine(const TReportLine& line, qreal height)
    {
        if (IsBlankKind(line.Kind))
            return;
        if (line.Kind == "Rule") {
            FPainter->setPen(QPen(Qt::black, Mm(0.3)));
            FPainter->drawLine(QPointF(0, FY + height / 2), QPointF(FWidth, FY + height / 2));
            return;
        }
        const QFont font = LineFont(line);
        const bool framed = IsFramed(line.Kind);
        for (const TPlacedCell& cell : Place(line)) {
            const QRectF box(cell.Left, FY, cell.Right - cell.Left, height);
            if (framed) {
                FPainter->fillRect(box, Background(line, cell));
                FPainter->setPen(QPen(Qt::black, Mm(0.15)));
                FPainter->drawRect(box);
            }
            // Text is inset by FPad on each side, matching the width TextHeight measured with.
            DrawText(box.adjusted(FPad, FPad, -FPad, -FPad), font, cell.Text, CellAlignment(line, cell));
        }
        // Empty columns right of the last cell are framed too, so every row closes its grid.
        if (framed && !line.Cells.empty()) {
            const auto placed = Place(line);
            // next is the first column after the last placed cell. Each column from there to the
            // right edge gets an empty box with that column's background.
            const int next = placed.empty() ? 0 : placed.back().Column + placed.back().Span;
            for (int c = next; c < static_cast<int>(FPage->Columns.size()); ++c) {
                const QRectF box(FX[c], FY, FX[c + 1] - FX[c], height);
                FPainter->fillRect(box, Background(line, {QString(), 0, 0, c, 1}));
                FPainter->drawRect(box);
            }
        }
    }

    const TCalculationReport& FReport;
    QPagedPaintDevice& FDevice;
    QPainter* FPainter;
    int FTotal;
    qreal FDpi;
    qreal FPad;
    const TReportPage* FPage = nullptr;
    int FSheet = 0;
    qreal FWidth = 0, FHeight = 0, FBottom = 0, FY = 0, FBodyTop = 0;
    std::vector<qreal> FX;
};

// The CJK font draws an ideograph and the radical of the same shape with one glyph, and the PDF
// writer names each glyph in the text layer by its lowest code: 皮 would be copied and searched
// as the radical ⽪ (U+2F6A), so "外皮" would not be found. This maps each radical to the
// ideograph that shares its glyph.
const QHash<uint, uint>& RadicalIdeographs()
{
    // Built once, on first use, from the report font's glyph table.
    static const QHash<uint, uint> map = [] {
        QHash<uint, uint> result;
        const QRawFont raw = QRawFont::fromFont(Font(kBodyPoints));
        auto glyph = [&raw](uint code) {
            const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(static_cast<char16_t>(code))));
            return glyphs.isEmpty() ? 0u : glyphs.front();
        };
        QHash<quint32, uint> ideographOfGlyph;
        // Ideographs are scanned upwards and only the first holder of a glyph is kept, so each
        // glyph maps to its lowest ideograph.
        for (uint code = 0x4E00; code <= 0x9FFF; ++code)
            if (const quint32 g = glyph(code); g && !ideographOfGlyph.contains(g))
                ideographOfGlyph.insert(g, code);
        // A radical enters the map only when the font draws it with a glyph that some ideograph
        // also uses; radicals with glyphs of their own are left out.
        for (uint code = 0x2E80; code <= 0x2FDF; ++code)
            if (const quint32 g = glyph(code); g && ideographOfGlyph.contains(g))
                result.insert(code, ideographOfGlyph.value(g));
        return result;
    }();
    return map;
}

// Rewrites the radicals of the PDF's text-layer tables (the code arrays of its "bfrange" lists)
// to their ideographs. Every code keeps its four hex digits, so no offset in the file moves.
void FoldRadicalsInTextLayer(QByteArray& pdf)
{
    const QHash<uint, uint>& map = RadicalIdeographs();
    qsizetype from = 0;
    // Each bfrange list is handled between its begin and end markers, and scanning resumes at the
    // end marker. A list without an end marker stops the whole scan.
    while ((from = pdf.indexOf("beginbfrange", from)) >= 0) {
        const qsizetype end = pdf.indexOf("endbfrange", from);
        if (end < 0)
            return;
        bool inArray = false;
        for (qsizetype i = from; i + 5 < end; ++i) {
            const char c = pdf.at(i);
            if (c == '[' || c == ']') {
                // Only codes inside square brackets are rewritten; the range bounds outside arrays
                // are left as they are.
                inArray = c == '[';
            } else if (inArray && c == '<' && pdf.at(i + 5) == '>') {
                bool ok = false;
                const uint code = pdf.mid(i + 1, 4).toUInt(&ok, 16);
                if (ok && map.contains(code)) {
                    // The ideograph is written as four upper-case hex digits, zero-padded, so the
                    // replacement has the same length as the code it overwrites.
                    const QByteArray ideograph = QByteArray::number(map.value(code), 16).toUpper().rightJustified(4, '0');
                    pdf.replace(i + 1, 4, ideograph);
                }
                i += 5;
            }
        }
        from = end;
    }
}

} // namespace

QString ReportFontFamily()
{
    return QStringLiteral("Noto Sans CJK JP");
}

TReportPainter::TReportPainter(const TCalculationReport& report) : FReport(report) {}

int TReportPainter::Paint(QPagedPaintDevice& device) const
{
    // The measuring pass paints nothing and returns the sheet count that the painting pass needs
    // for its feet.
    const int sheets = TReportRun(FReport, device, nullptr, 0).Run();
    const bool firstLandscape = !FReport.Pages.empty() && FReport.Pages.front().IsLandscape;
    // The first page's layout has to be on the device before begin(), which opens that page; later
    // sheets set theirs in StartSheet.
    device.setPageLayout(SheetLayout(firstLandscape));
    QPainter painter;
    if (!painter.begin(&device))
        return -1;
    painter.setRenderHint(QPainter::Antialiasing, false);
    TReportRun(FReport, device, &painter, sheets).Run();
    // A painter that fails to end also yields -1, even though every sheet was drawn.
    if (!painter.end())
        return -1;
    return sheets;
}

bool WriteReportPdf(const TCalculationReport& report, const QString& fileName, QString* error)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit(); fail cancels
    // the write, so the target is left as it was.
    QSaveFile file(fileName);
    auto fail = [&](const QString& reason) {
        file.cancelWriting();
        if (error)
            *error = reason;
        return false;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    // The PDF is made in memory because its text layer can only be folded once the whole file
    // exists.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block, so it is gone before the buffer's bytes are read. Its
        // 300 dpi makes the run scale layout pixels by 300/720.
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setCreator(QStringLiteral("Kalvora"));
        writer.setTitle(QString::fromStdString(report.BuildingTitle) + QStringLiteral(" 計算書"));
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
        if (TReportPainter(report).Paint(writer) < 0)
            return fail(QStringLiteral("PDF を描画できませんでした"));
    }
    QByteArray pdf = buffer.data();
    FoldRadicalsInTextLayer(pdf);
    if (file.write(pdf) != pdf.size() || file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    // The reason for a failed commit is passed back; the target is replaced only when commit
    // succeeds.
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace kalvora::print

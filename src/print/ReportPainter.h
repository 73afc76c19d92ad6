#pragma once

#include <QString>

class QPagedPaintDevice;

namespace kalvora {
struct TCalculationReport;
}

namespace kalvora::print {

// Lays the calculation report out on A4 sheets (10 mm margins, portrait or landscape per page,
// a CJK font) with the page title and column heads on top of every sheet and the page number at
// the foot, and paints it onto a printer or a PDF writer. The app's preview and PDF export and the
// command line's report command all go through here, so they give the same pages.
class TReportPainter {
public:
    explicit TReportPainter(const TCalculationReport& report);

    // Paints every sheet; returns the number of sheets, or -1 when the device cannot be painted on.
    int Paint(QPagedPaintDevice& device) const;

private:
    const TCalculationReport& FReport;
};

// The font the report is printed in (a Japanese font that the PDF embeds).
QString ReportFontFamily();

// Writes the report as a PDF file. The file is written beside the target under another name and
// renamed over it only when complete, so a failure (unwritable folder, full disk) leaves no
// half-written file and an existing file intact. On failure returns false with the reason.
bool WriteReportPdf(const TCalculationReport& report, const QString& fileName, QString* error);

} // namespace kalvora::print

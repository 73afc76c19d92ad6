#pragma once

#include <string>
#include <vector>

namespace kalvora {

class TAllMaterialDatabase;
class TBuilding;
class TBuildingCalcText;

// What the report says about when and by what it was made. The program passes the current one;
// tests pass a fixed one, so a building always gives the same pages.
struct TReportStamp {
    std::string ProgramVersion;
    std::string Date; // "2026/12/12"
    long long Time = 0; // the same moment in seconds since 1970 (UTC); 0 when not known
};
// The running program's version and today's date.
TReportStamp CurrentReportStamp();

// A cell of a report line: its text and how many page columns it covers.
struct TReportCell {
    std::string Text;
    int Span = 1;
};

// One printed line. Kinds: "Heading" (a section heading), "Note" (a note under a table), "Warning"
// (a note the reader must not miss, such as a retired method in use), "Rule"
// (a horizontal line), "Title" and "Header1" (a heading across the first cells), "Header2",
// "Header3", "Header4" (column heads), "Label" (a label with its value), "Start", "Data",
// "Calc", "Total", "Average" (framed rows) and "Space" (a blank row).
struct TReportLine {
    std::string Kind;
    std::vector<TReportCell> Cells;
};

struct TReportColumn {
    std::string Head;     // "\n" separates the lines of a two-line head
    int Width = 10;       // relative width on the page
    bool IsRightAligned = false;
    bool IsCentred = false; // marks and grades
};

// One page (printed over as many sheets of paper as its lines need), with the title and column
// heads repeated at the top of every sheet.
struct TReportPage {
    std::string Name;
    std::string Title;
    std::string SubTitle;
    bool IsLandscape = false;
    std::vector<TReportColumn> Columns;
    std::vector<TReportLine> Lines;
};

// The calculation report: the judgement page, the sheet's lists and the breakdowns, in print order;
// pages with nothing to show are left out.
struct TCalculationReport {
    TReportStamp Stamp;
    std::string BuildingTitle;
    std::vector<TReportPage> Pages;

    const TReportPage* FindPage(const std::string& name) const;
};

// Builds the report from the results the calculation stored in the building's parts and from the
// result texts. `text` must have been set for the same calculation. `materialNote` (see
// DifferingMaterialsNote) is printed under the judgement when the file's entries differed from the
// lists'.
TCalculationReport MakeCalculationReport(const TBuilding& building, TAllMaterialDatabase& allMaterialDB,
                                         const TBuildingCalcText& text, const TReportStamp& stamp,
                                         bool isJudgePage = true, const std::string& materialNote = {});

// The report as plain text, page by page, one line per printed line with its cells separated by
// TAB (for review and comparison).
std::string ReportText(const TCalculationReport& report);

} // namespace kalvora

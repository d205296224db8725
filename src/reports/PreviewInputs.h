#pragma once
#include <QList>
#include <QString>

// What the preview is given to lay out, and the small state its layout passes keep: which
// reports, in which order, how many pages each has.
namespace reports {

// The reports of a report-number list ("12;3;"): each piece that a ";" ends is one report, the
// number at its start rounded to a whole number (halves to even), 0 when the piece is empty or
// does not begin with a number (or lies outside 32 bits); text after the last ";" is left out.
// A text without any ";" is one report (the exporters' single report number); an empty text
// none.
QList<int> SplitReportList(const QString& list);
// The list text of report numbers: each number followed by ";".
QString JoinReportList(const QList<int>& numbers);

// The preview's input properties. They keep their values from one use of the preview to the
// next: a caller sets every one it relies on.
struct PreviewInputs {
    qint16 tableCode = 0;      // GetPrintTableCode: the single table's report number
    QString tableList;         // GetPrintDTableArry: list mode's numbers; empty for one table
    QString printKind;         // GetPrintKind: "L" continuous, "D" each report from a new page
    QString tableState;        // GetPrintTableState: "FM" a cover, anything else tables ("QT")
    int qdKind = 0;            // GetPrintQDKind: the bill edition, for saving widths
    int pageKind = 0;          // GetPrintPageKind: 3 or 17 carry page subtotals
    int rowHeight = 0;         // GetRowHeight: twips

    bool isCover() const { return tableState == QStringLiteral("FM"); }
    bool isListMode() const { return !tableList.isEmpty(); }
    bool hasPageSubtotals() const { return pageKind == 3 || pageKind == 17; }
    bool isContinuous() const { return printKind == QStringLiteral("L"); }
    // GetPrintTableCode from a report-number text: its leading number, rounded (halves to
    // even). Throws the overflow error when the number does not fit 16 bits.
    void setTableCode(const QString& text);
};

// The layout state of one load of the preview.
struct PreviewState {
    QList<int> reportNumbers;     // list mode, in list order
    int reportCount = 1;          // 1 for a single table
    QList<int> reportPageCounts;  // one per report, counted by the counting pass
    int currentReport = 0;        // ordinal from 1 of the report being laid out
    int pageInReport = 0;
    bool pageTotalsKnown = false;

    // The report number of an ordinal (from 1): the list's, or the single table's.
    int reportAt(int ordinal, const PreviewInputs& inputs) const;
};

// The state a load starts from: in list mode the list split, else one report.
PreviewState previewStateFor(const PreviewInputs& inputs);

// PrintData/P_<n> of a working folder, n written as a plain decimal number.
QString printDataPathOf(const QString& workFolder, int reportNumber);

}  // namespace reports

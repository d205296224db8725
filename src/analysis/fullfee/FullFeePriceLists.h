#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The full-fee price tables shipped in the program folder's 全费价目表: one workbook (.xls or
// .xlsx) per region, only read. A table shows the workbook's first sheet from A1 at row 1 and
// column 1 (row 0 and column 0 hidden), the norm code in column 2 and its name in column 3.
namespace analysis::fullfee {

// <program folder>/全费价目表.
QString priceListFolder();
inline const QString kDefaultPriceList = QStringLiteral("定额11");

// The regions: the names of the folder's workbooks without their extension (any letter case), in
// name order, each once.
QStringList priceListRegions(const QString& folder);
// The workbook of a region in the folder (.xlsx before .xls); empty when there is none.
QString priceListPath(const QString& folder, const QString& region);
// LoadQfjFile: the workbook's first sheet into the table; false with the reason naming the file,
// the table as it was.
bool loadPriceList(const QString& path, grid::GridModel& table, QString* error);

// FindQfjCode: the first row from 1 whose code is exactly the text; -1 none or for an empty text.
int findPriceListCode(const grid::GridModel& table, const QString& code);

// FindQfjName: the rows whose name holds the text, one after the other from the top; it starts
// again at the top when the text or the region changes.
class PriceListNameSearch {
public:
    // The next row from the start row whose name holds the text (the start row then the row after
    // it); -1 when none is left or the text is empty, nothing then changes.
    int next(const grid::GridModel& table, const QString& text);
    void restart() { m_start = 1; }
    int start() const { return m_start; }

private:
    int m_start = 1;
    QString m_text;
};

}  // namespace analysis::fullfee

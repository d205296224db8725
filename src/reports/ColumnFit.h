#pragma once
#include <QList>
#include <QString>

#include <functional>

namespace grid {
class GridModel;
}

// Fitting a table's columns to the width of a page so that every figure stands on one line: the
// widths keep their proportions where the figures allow it, and a column too narrow for its widest
// figure takes the width it needs from the columns whose texts wrap. Every target that narrows a
// report to its page (the printed pages, the Word table, the reports page's 适应页宽) fits this way,
// so that an amount never breaks over two lines ("3613.7/5").
namespace reports {

// A text that must stand on one line: it holds no Chinese character and no blank (an amount, a
// quantity, a code such as "1-1-1", a unit such as "10m3"). Texts with Chinese characters wrap.
bool isUnbreakable(const QString& text);

// What a column asks of the fit: `need` the width its widest unbreakable text takes with its
// padding, `floor` the width below which it gives nothing (at least its need).
struct ColumnRoom {
    double need = 0;
    double floor = 0;
};

// The widths (any unit, 0 a hidden column that stays 0) fitted into `room`: each in proportion
// first; then every column below its need is raised to it, and what that costs is taken from the
// columns above their floors, each in proportion to what it can give. When the others cannot give
// enough, the narrow columns get what there is, shared in proportion to what each lacks. The
// widths add up to `room` give or take their rounding to whole units. Widths that add up to 0, or
// no room, come back as they are.
QList<int> fitColumnWidths(const QList<int>& widths, const QList<ColumnRoom>& rooms, double room);

// A text's width in the unit of the fit.
using TextWidth = std::function<double(const QString&)>;

// The rooms of the columns of print data (body rows from the metadata rows on; a full-width row
// spans its row and asks nothing of a column): the widest unbreakable text as printed (a zero of
// a blank-zero column prints empty) plus `padding`; no column gives below `wrapFloor` (room for
// its heading and its wrapped texts).
QList<ColumnRoom> printDataRooms(const grid::GridModel& printData, const TextWidth& width, double padding,
                                 double wrapFloor);

// A width estimate of a text in twips that errs wide, for targets whose fonts the program does not
// measure (Word): a Chinese character one em, a Latin letter 0.85 em, any other character 0.65 em.
double estimatedTwips(const QString& text, double points);

}  // namespace reports

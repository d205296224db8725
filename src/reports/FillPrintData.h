#pragma once
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

namespace grid {
class GridModel;
}

// FillPrintData: the body rows of one report table, right after CreatTableCols laid it out. The
// data kind and the table code choose a filler of its own (the order table below) or the generic
// path: the page the data kind names, framed for the sheet-copy bodies, and the body of the
// table code. Fillers and bodies register into a ReportDispatch; a report whose filler or body
// is not registered keeps its metadata rows only.
namespace reports {

struct ReportInputs;
struct KindFeeRates;
class PageCache;
class SheetCopy;

// What a filler works with: the unit work's inputs, the print-data grid laid out for the table,
// the build's shared pages and the window's fee rates.
struct FillContext {
    const ReportInputs& inputs;
    grid::GridModel& printData;
    PageCache& pages;
    KindFeeRates& feeRates;
};

// The fillers with a body of their own, in the order the dispatch tests them.
enum class Filler {
    Materials,          // data kind "CJ" or "CJXXJ": FillCJData
    OtherItems,         // data kind beginning "QT": FillQTData
    MeasureSummary,     // data kind "CS_HZ": FillCSHZData
    Equipment,          // data kind "SB": FillSBData
    MeasureItems,       // table code "B112", "B113", "B114": FillFiledataCS
    CompositeAnalysis,  // table code "B6" and more characters: FillZHDJFXB
    Fees,               // data kind beginning "FY", or table code "FY_T": FillFYData
};

// The filler the dispatch chooses, or none for the generic path.
std::optional<Filler> fillerFor(const QString& tableCode, const QString& dataKind);

// The table codes of the generic path that have a body of their own (the others take the
// default body).
bool hasOwnBody(const QString& tableCode);

class ReportDispatch {
public:
    // A filler writes the whole body and sets the grid's row count itself.
    using FillerFn = std::function<void(FillContext&, const QString& tableCode, const QString& dataKind)>;
    // A body of the generic path writes into the frame that SheetCopy holds.
    using BodyFn = std::function<void(SheetCopy&)>;

    // The default body and the body of "BE"; no filler.
    ReportDispatch();

    // The program's dispatch, into which the fillers register.
    static ReportDispatch& standard();

    void setFiller(Filler filler, FillerFn fn);
    void setBody(const QString& tableCode, BodyFn fn);
    bool hasFiller(Filler filler) const;
    bool hasBody(const QString& tableCode) const;

    void FillPrintData(FillContext& context, const QString& tableCode, const QString& dataKind) const;

private:
    QHash<int, FillerFn> m_fillers;
    QHash<QString, BodyFn> m_bodies;
    BodyFn m_defaultBody;
};

}  // namespace reports

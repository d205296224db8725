#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/grid/GapArray.h"
#include "platform/grid/GridModel.h"

// The subtotal, total and title rows of one sheet ("  小    计", "  合    计", the part titles),
// kept up to date from the sheet's own change notifications: whatever adds, removes or reprices a
// row (a typed quantity, a code typed over a row, a deletion, a paste, an import, an undo) is
// heard here, and the closing rows follow when the work that changed the sheet is done, without
// each road asking for it.
//
// What the closing rows show are sums of what the rows show: each row's figures are read from its
// cells and kept, and the sums of every block (the rows since the last title or marker row) are
// kept exactly, in millionths, so that a change, an insertion or a removal of a row adds or takes
// away its figures and the sums stay to the last millionth those of adding every row again,
// whatever the order. A typed row then costs its own cells and the few closing rows that show it,
// however long the sheet. Rows inserted or removed shift what is kept; whatever cannot be followed
// row by row (a reset, which is how a batch of changes ends, a title or marker row made, removed
// or changed in kind, another sheet, other rules) makes the next update read the whole sheet.
//
// The sums are those of the sheet as the update leaves it: title and marker rows add nothing, so
// that what is written into them never comes back into the sums.
namespace pricing {

// What decides what a row adds and what the closing rows show.
struct ClosingRules {
    bool normMode = false;       // norm mode: priced rows by kind, fee bases; bill mode: bill items and level rows
    bool measureSheet = false;   // bill mode: the marker rows' column 23 shows their amount
    QString amountFormat;        // the figures' format
    bool operator==(const ClosingRules&) const = default;
};

class ClosingRows : private grid::GridObserver {
public:
    // The rows that price from other rows (norm mode's explanation and percentage rows) get their
    // unit prices again before a block that holds them is summed.
    using Refresh = std::function<void(grid::GridModel& sheet, int row, bool explanation)>;

    ClosingRows() = default;
    ~ClosingRows();
    ClosingRows(const ClosingRows&) = delete;
    ClosingRows& operator=(const ClosingRows&) = delete;

    // Told once after the first change heard since the last update: the owner brings the rows up
    // to date when the work under way is done (the window: when its event loop runs again).
    void setChangeHeard(std::function<void()> told) { m_changeHeard = std::move(told); }

    // Follows this sheet from now on; another sheet than the one followed is read whole next.
    void follow(grid::GridModel& sheet);
    // Whether a change was heard since the last update.
    bool pending() const { return m_pending; }

    // Brings the closing and title rows of the sheet up to date: only the rows changed since the
    // last update are read, and only the closing rows whose sums moved are written (a cell that
    // shows its figure already is left alone). Inside a batch update of the sheet every row is
    // read. A failure reaches the caller, and the next update reads every row.
    void update(grid::GridModel& sheet, const ClosingRules& rules, const Refresh& refresh = {});

    // Forgets what was kept: the next update reads the whole sheet.
    void invalidate();
    // How many rows the last update read.
    size_t rowsRead() const { return m_rowsRead; }

    // While one lives, what the owner writes into the sheet is not heard as a change (the cells a
    // whole pass of its own writes).
    class OwnWrites {
    public:
        explicit OwnWrites(ClosingRows& rows) : m_rows(rows), m_was(rows.m_writing) { m_rows.m_writing = true; }
        ~OwnWrites() { m_rows.m_writing = m_was; }
        OwnWrites(const OwnWrites&) = delete;
        OwnWrites& operator=(const OwnWrites&) = delete;

    private:
        ClosingRows& m_rows;
        bool m_was;
    };
    // The owner has brought the rows up to date itself: nothing heard so far is pending, and the
    // next update reads the whole sheet.
    void takenCareOf();

    // ---- exact sums ----
    using Exact = __int128;
    static constexpr double kUnitsPerOne = 1e6;  // millionths
    static Exact exact(double value);
    static double value(Exact exact);

    // The figures a row adds. Bill mode: a bill item's amount, management fee and profit (its
    // quantity times columns 19 and 20) and provisional amount; a level row's amount, labour,
    // machine, main material and base amounts. Norm mode: a priced row's amount, labour, machine,
    // main material, base amounts and fee base.
    enum Figure {
        BillAmount,
        Fee,
        Profit,
        Provisional,
        Amount,
        Labour,
        Machine,
        MainMaterial,
        Base,
        BaseLabour,
        BaseMachine,
        FeeBase,
        kFigures
    };
    struct Sums {
        Exact v[kFigures] = {};
        void add(const Sums& o)
        {
            for (int i = 0; i < kFigures; ++i)
                v[i] += o.v[i];
        }
    };

private:
    enum class RowType : std::uint8_t { Plain, Title, Subtotal, Total, OtherMarker };
    struct Row {
        double v[kFigures];
        RowType type;
        bool dirty;
        bool refreshed;  // norm mode: an explanation or percentage row
    };
    Row readRow(const grid::GridModel& sheet, int r) const;
    static void readAmounts(const grid::GridModel& sheet, int r, Row& row);
    static Sums exactOf(const Row& row);

    // GridObserver
    void cellsChanged(const grid::CellRange& range) override;
    void rowsInserted(int row, int count) override;
    void rowsAboutToBeRemoved(int row, int count) override;
    void rowsRemoved(int row, int count) override;
    void gridReset() override { heardWhole(); }
    void gridDestroyed() override;

    void heard();
    void heardWhole();
    void markDirty(int row);
    // The block (index into m_blocks) a row's figures go to: the first title or marker at or
    // below it, or the rows after the last one.
    size_t blockOf(int row) const;
    void blockChanged(size_t block);

    void readWhole(grid::GridModel& sheet, const Refresh& refresh);
    // False when the rows changed cannot be followed: the whole sheet is to be read.
    bool absorb(grid::GridModel& sheet);
    void refreshBlocks(grid::GridModel& sheet, const Refresh& refresh);
    void write(grid::GridModel& sheet);
    void writeMarker(grid::GridModel& sheet, int row, bool subtotal, const Sums& sums);
    void emptyTitle(grid::GridModel& sheet, int row);

    grid::GridModel* m_sheet = nullptr;
    ClosingRules m_rules;
    std::function<void()> m_changeHeard;
    bool m_pending = false;
    bool m_writing = false;
    bool m_whole = true;
    size_t m_rowsRead = 0;

    grid::memory::GapArray<Row> m_rows;  // per sheet row (the header rows too, adding nothing)
    std::vector<int> m_dirty;            // rows changed since the last update, each once
    // The title and marker rows, top to bottom, and the sums of each block: block k ends with event
    // k; the last block holds the rows after the last event and reaches no row.
    std::vector<int> m_eventRows;
    std::vector<RowType> m_eventTypes;
    std::vector<Sums> m_blocks;
    // The sums of the blocks before each event, known up to m_prefixKnown.
    std::vector<Sums> m_before;
    size_t m_prefixKnown = 0;
    // What the next update writes.
    std::vector<char> m_blockMoved;  // per block
    size_t m_firstMoved = size_t(-1);
    std::vector<int> m_eventsTouched;  // event rows changed by someone else (a figure typed over)
    std::vector<size_t> m_blocksTouched;  // norm mode: blocks with a row changed, inserted or removed
};

}  // namespace pricing

#include "editor/dialogs/RegionChoice.h"

#include "editor/dialogs/AuxDialogsEditor.h"
#include "editor/sheets/EditorRegion.h"
#include "editor/sheets/SheetColumns.h"
#include "editor/sheets/UnitWorkPages.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"
#include "storage/PrjWindowInfo.h"

#include <array>

namespace editor {

namespace C = RegionColumns;

QString RegionTableOf(long normSystemNumber)
{
    return regionTableIsDQ(normSystemNumber) ? kRegionTableDQ : kRegionTableTDQ;
}

std::vector<RegionRow> ReadRegionRows(db::Connection& mainConn, const QString& table)
{
    // The table is one of the two names above, never a text from outside.
    const QString name = table == kRegionTableDQ ? kRegionTableDQ : kRegionTableTDQ;
    db::Recordset rs = mainConn.query(QStringLiteral("SELECT * FROM %1 ORDER BY OrderCodeTX").arg(name));
    std::vector<RegionRow> rows;
    for (; !rs.eof(); rs.moveNext()) {
        RegionRow r;
        r.id = static_cast<long>(rs.integer(QStringLiteral("ID")));
        r.coreCode = rs.text(QStringLiteral("CoreCode"));
        r.coreName = rs.text(QStringLiteral("CoreName"));
        r.djCode = rs.text(QStringLiteral("DJCode"));
        r.baseCode = rs.text(QStringLiteral("BaseCode"));
        r.baseName = rs.text(QStringLiteral("BaseName"));
        r.common = rs.integer(QStringLiteral("Visible")) != 0;
        r.orderCode = rs.text(QStringLiteral("OrderCodeTX"));
        rows.push_back(std::move(r));
    }
    return rows;
}

void FillRegionGrid(grid::GridModel& g, const std::vector<RegionRow>& rows)
{
    g.clear();
    g.setCols(C::Count);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setText(0, C::Code, QStringLiteral("代号"));
    g.setText(0, C::Name, QStringLiteral("名称"));
    g.setText(0, C::FeeBasis, QStringLiteral("计费基础"));
    for (int c = 0; c < C::Count; ++c)
        g.setColHidden(c, c != C::Name);
    g.setColWidth(C::Name, kRegionNameWidth);
    g.setColWidth(C::FeeBasis, kFeeBasisWidth);
    g.setColWidth(C::Common, kCommonWidth);
    g.setColCheckBox(C::Common, true);
    g.setOutlineCol(C::Name);
    g.setRows(static_cast<int>(rows.size()) + 1);
    int r = 1;
    for (const RegionRow& region : rows) {
        g.setText(r, C::Code, region.coreCode);
        g.setText(r, C::Name, region.coreName);
        g.setText(r, C::DJCode, region.djCode);
        g.setText(r, C::FeeBasis, region.baseName);
        g.setText(r, C::Common, region.common ? QStringLiteral("-1") : QStringLiteral("0"));
        g.setText(r, C::Id, QString::number(region.id));
        g.setNode(r, true);
        g.setOutlineLevel(r, static_cast<int>(region.orderCode.size()));
        ++r;
    }
    g.setEditable(false);
}

int RegionRowOfCode(const grid::GridModel& g, const QString& code)
{
    for (int r = 1; r < g.rows(); ++r)
        if (g.text(r, C::Code) == code)
            return r;
    return g.rows() > 1 ? 1 : 0;
}

FeeBasis FeeBasisAt(int position)
{
    static const std::array<FeeBasis, 9> table{{
        {QStringLiteral("Z8"), QStringLiteral("定额15(76)")},
        {QStringLiteral("Z7"), QStringLiteral("定额13(66)")},
        {QStringLiteral("Z6"), QStringLiteral("定额11")},
        {QStringLiteral("Z5"), QStringLiteral("定额(53)")},
        {QStringLiteral("Z4"), QStringLiteral("定额(44)")},
        {QStringLiteral("Z3"), QStringLiteral("定额(36)")},
        {QStringLiteral("Z2"), QStringLiteral("定额06")},
        {QStringLiteral("Z1"), QStringLiteral("定额(28)")},
        {QStringLiteral("Z"), QStringLiteral("定额03")},
    }};
    if (position >= 0 && position < static_cast<int>(table.size()))
        return table[static_cast<size_t>(position)];
    return {QStringLiteral("Z4"), QStringLiteral("定额(44)")};
}

int FeeBasisPosition(const QString& entry)
{
    return static_cast<int>(kFeeBasisList.split(QLatin1Char('|')).indexOf(entry));
}

bool WriteCommonRegion(db::Connection& mainConn, const QString& table, const QString& code, bool common)
{
    const QString name = table == kRegionTableDQ ? kRegionTableDQ : kRegionTableTDQ;
    try {
        mainConn.execute(QStringLiteral("UPDATE %1 SET Visible=? WHERE CoreCode=?").arg(name),
                         {common ? -1 : 0, code});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool WriteFeeBasis(db::Connection& mainConn, const QString& code, int position)
{
    const FeeBasis basis = FeeBasisAt(position);
    try {
        mainConn.execute(QStringLiteral("UPDATE S_DQ SET BaseCode=?, BaseName=? WHERE CoreCode=?"),
                         {basis.code, basis.name, code});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void ShowCommonRegionsOnly(grid::GridModel& g, bool onlyCommon)
{
    for (int r = 1; r < g.rows(); ++r)
        g.setRowHidden(r, onlyCommon && g.text(r, C::Common) != QLatin1String("-1"));
}

// ---- help texts ----

namespace {

const QString kOpenBold = QStringLiteral("<B>");
const QString kColour = QStringLiteral("<C=");
const QString kClose = QStringLiteral("</>");

// The length of an opening tag at a position: "<B>" or "<B><C=n>" (n a whole number); 0 when none
// stands there.
int OpeningTagLength(const QString& text, int at)
{
    if (!QStringView(text).mid(at).startsWith(kOpenBold))
        return 0;
    const int colour = at + static_cast<int>(kOpenBold.size());
    if (QStringView(text).mid(colour).startsWith(kColour)) {
        int p = colour + static_cast<int>(kColour.size());
        const int digits = p;
        if (p < text.size() && text.at(p) == QLatin1Char('-'))
            ++p;
        while (p < text.size() && text.at(p).isDigit())
            ++p;
        if (p > digits && p < text.size() && text.at(p) == QLatin1Char('>'))
            return p + 1 - at;
    }
    return static_cast<int>(kOpenBold.size());
}

}  // namespace

HelpText ParseHelpMarkup(const QString& markup)
{
    HelpText out;
    int p = 0;
    while (p < markup.size()) {
        const int lt = static_cast<int>(markup.indexOf(QLatin1Char('<'), p));
        if (lt < 0) {
            out.text += QStringView(markup).mid(p);
            break;
        }
        out.text += QStringView(markup).mid(p, lt - p);
        const int tag = OpeningTagLength(markup, lt);
        const int close = tag > 0 ? static_cast<int>(markup.indexOf(kClose, lt + tag)) : -1;
        if (close < 0) {
            // Not a span: the "<" is a character of the text.
            out.text += QLatin1Char('<');
            p = lt + 1;
            continue;
        }
        const QStringView span = QStringView(markup).mid(lt + tag, close - lt - tag);
        if (!span.isEmpty())
            out.bold.append({static_cast<int>(out.text.size()), static_cast<int>(span.size())});
        out.text += span;
        p = close + static_cast<int>(kClose.size());
    }
    return out;
}

bool RegionHelpMarkup(const grid::GridModel& help, long id, QString& markup)
{
    if (id < 0 || id >= help.rows() || help.cols() <= 4)
        return false;
    markup = help.text(static_cast<int>(id), 4);
    return true;
}

// ---- confirming ----

void ConfirmRegion(AuxDialogsEditor& editor, int kind, const QString& code, const QString& name)
{
    if (kind != kRegionFromInfoGrid && kind != kRegionFromToolbar)
        return;
    grid::GridModel& info = editor.pages().vsfEdit(EditorGrid::Info);
    info.setText(InfoRows::Region, InfoColumns::Code, code);
    info.setText(InfoRows::Region, InfoColumns::Value, name);
    PrjWindowInfo& record = editor.slotRecord();
    record.RegionCode = code;
    record.InfoText[InfoRows::Region] = name;
    editor.setUnitWorkRegion(code);
    if (kind == kRegionFromToolbar)
        editor.showRegionCaptions();
    editor.rereadRegionPrices(EditorGrid::SubItems);
    editor.repriceSheet(EditorGrid::SubItems);
    if (record.PricingMode == kBillPricing) {
        editor.rereadRegionPrices(EditorGrid::Measures);
        editor.repriceSheet(EditorGrid::Measures);
    }
    if (kind == kRegionFromInfoGrid)
        editor.saveUnitWorkPages();
    else
        editor.markUnitWorkChanged();
}

}  // namespace editor

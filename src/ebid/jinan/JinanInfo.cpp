/*
 * Moves project information and rates from the database into two grids and back, and builds an
 * HTML bid-opening sheet from the same tables. InitInfoGrids has to come before LoadInfoGrids,
 * which appends below the header row; ApplyRateLayout and CheckRequired then work on the grid
 * rows, and SaveInfoGrids writes them back by key and id. The sheet does not look at the grids:
 * sheetValues reads the tables, cbdPage picks one of two layouts and storeSheet keeps the result,
 * so edits reach the sheet after they are saved. Row 0 of both grids is the header, and data rows
 * start at 1.
 */
#include "ebid/jinan/JinanInfo.h"

#include "ebid/jinan/JinanExport.h"
#include "ebid/jinan/JinanPages.h"
#include "foundation/CheckedNumber.h"
#include "foundation/NumberText.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridModel.h"

#include <QColor>
#include <QLocale>

namespace jinan {

namespace I = InfoGridColumns;
namespace R = RateGridColumns;

QStringList infoKeys()
{
    // The list is a filter and does not set the order of the grid rows, which follows rowid.
    // LoadInfoGrids makes one placeholder per entry, so a new key needs no change to the SQL, but
    // it can shift the row positions that requiredInfoRows counts on.
    return {QStringLiteral("xmbh"), QStringLiteral("gclb"), QStringLiteral("gcyt"),  QStringLiteral("jsdw"),
            QStringLiteral("jsgc"), QStringLiteral("gq"),   QStringLiteral("kgrq"),  QStringLiteral("jgrq"),
            QStringLiteral("tbdw"), QStringLiteral("stbd"), QStringLiteral("xmjl"),  QStringLiteral("xmjljb"),
            QStringLiteral("xmjlbh"), QStringLiteral("zlcn"), QStringLiteral("zlyq"), QStringLiteral("jscs"),
            QStringLiteral("tbrt"), QStringLiteral("qrqz"), QStringLiteral("zsbc")};
}

// These are values of fl.id, matched against the hidden Id column, and not grid row numbers.
QList<int> newLayoutRateIds() { return {6, 7, 11, 16, 23}; }

namespace {

const QColor kRed(255, 0, 0);

// Captions fill from column 0 and may be fewer than cols: the information grid has 5 columns and 4
// captions, so its spare column gets no text.
void header(grid::GridModel& g, int cols, const QStringList& captions)
{
    g.setCols(cols);
    g.setRows(1);
    g.setFixedRows(1);
    g.setFixedCols(0);
    g.setEditable(true);
    for (int c = 0; c < captions.size(); ++c)
        g.setText(0, c, captions[c]);
}

// A non-zero leading number means set, so "-1" reads as checked and "0" as not. CheckRequired and
// SaveInfoGrids both ask here, which keeps them agreed on which rates are deleted.
bool isChecked(const QString& text) { return checked::leadingNumberOf(text) != 0; }

}  // namespace

void InitInfoGrids(grid::GridModel& info, grid::GridModel& rates)
{
    // Assigning a fresh model drops the rows of an earlier load; without it the next load would
    // append to them.
    info = grid::GridModel();
    header(info, I::Count, {QStringLiteral("序号"), QStringLiteral("工程信息编号"), QStringLiteral("名称"), QStringLiteral("工程信息值")});
    // There is one width per column, so this array has to grow together with I::Count. A width of
    // 0 doubles as the mark for hidden: 500, 0, 2000, 2000, 0 hides columns 1 and 4. A hidden
    // column still holds its text, and SaveInfoGrids finds its rows through the hidden key.
    const int infoWidths[] = {500, 0, 2000, 2000, 0};
    for (int c = 0; c < I::Count; ++c) {
        info.setColWidth(c, infoWidths[c]);
        info.setColHidden(c, infoWidths[c] == 0);
    }
    rates = grid::GridModel();
    header(rates, R::Count,
           {QStringLiteral("序号"), QStringLiteral("ID"), QStringLiteral("名称"), QStringLiteral("费率(%)/单价"),
            QStringLiteral("类型"), QStringLiteral("删除标志"), QStringLiteral("fltype")});
    const int rateWidths[] = {500, 0, 4000, 2000, 2000, 1000, 0, 0};
    for (int c = 0; c < R::Count; ++c) {
        rates.setColWidth(c, rateWidths[c]);
        rates.setColHidden(c, rateWidths[c] == 0);
    }
    for (int c : {R::Rate, R::Specialty, R::Deleted})
        rates.setColAlignment(c, grid::Alignment::CenterCenter);
    rates.setColCheckBox(R::Deleted, true);
}

void LoadInfoGrids(db::Connection& c, grid::GridModel& info, grid::GridModel& rates)
{
    // Both lists grow in step, so the number of placeholders in the IN clause equals the number of
    // bound values.
    QStringList marks;
    QVariantList keys;
    for (const QString& key : infoKeys()) {
        marks << QStringLiteral("?");
        keys << key;
    }
    // The template's order: no sorting.
    int n = 0;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT gcxxbh, mc, gcxxz FROM dxgcxx WHERE gcxxbh IN (%1) ORDER BY rowid")
                                        .arg(marks.join(u',')),
                                    keys);
         !rs.eof(); rs.moveNext()) {
        // The row count is read before the grid grows, so it is the index of the new last row: 1
        // when there is just the header. Calling this twice without InitInfoGrids in between would
        // show every row twice.
        const int row = info.rows();
        info.setRows(row + 1);
        info.setText(row, I::Number, QString::number(++n));
        info.setText(row, I::Key, rs.text(0));
        info.setText(row, I::Name, rs.text(1));
        info.setText(row, I::Value, rs.text(2));
    }
    // The ordinal starts again at 1 for the rates. It is for display; the hidden id is what ties a
    // row to fl.
    n = 0;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT id, mc, fl, fltype1, isdel, fltype FROM fl ORDER BY fltype, fltype1"));
         !rs.eof(); rs.moveNext()) {
        const int row = rates.rows();
        rates.setRows(row + 1);
        rates.setText(row, R::Number, QString::number(++n));
        rates.setText(row, R::Id, rs.text(0));
        rates.setText(row, R::Name, rs.text(1));
        // A null rate becomes an empty cell, so it stays distinct from a stored number on screen.
        rates.setText(row, R::Rate, rs.isNull(2) ? QString() : modFuction::PlainNumber(rs.number(2)));
        rates.setText(row, R::Specialty, rs.text(3));
        // Whatever non-zero value isdel holds is brought to "-1", the same pair of texts that
        // ApplyRateLayout writes.
        rates.setText(row, R::Deleted, rs.integer(4) != 0 ? QStringLiteral("-1") : QStringLiteral("0"));
        rates.setText(row, R::Type, rs.text(5));
    }
}

void ApplyRateLayout(grid::GridModel& rates, bool newLayout)
{
    const QList<int> kept = newLayoutRateIds();
    for (int r = 1; r < rates.rows(); ++r) {
        // Leaving the 2014 layout clears every flag, including those loaded from fl or ticked by
        // hand, so switching there and back does not bring earlier flags back.
        if (!newLayout) {
            rates.setRowHidden(r, false);
            rates.setText(r, R::Deleted, QStringLiteral("0"));
            continue;
        }
        // Ids are compared as integers, and the fallback 0 is not in the list, so a row without a
        // numeric id is hidden. For example, id "11" stays visible and keeps whatever flag it had,
        // while id "12" is flagged "-1" and hidden.
        const bool keep = kept.contains(checked::leadingIntegerOr<int>(rates.text(r, R::Id), 0));
        if (!keep)
            rates.setText(r, R::Deleted, QStringLiteral("-1"));
        rates.setRowHidden(r, !keep);
    }
}

// The numbers are positions in the grid, not keys, so they hold as long as LoadInfoGrids keeps the
// rowid order. With 19 data rows a bid gets 2 to 19. With 10 data rows the other kinds get 6 to
// 10, because positions past the end are left out and the caller can use each result as a row
// index. With no data rows the list is empty and nothing is required.
QList<int> requiredInfoRows(int kind, int dataRows)
{
    QList<int> rows;
    if (kind == int(ExportKind::Bid)) {
        for (int r = 2; r <= dataRows; ++r)
            rows << r;
        return rows;
    }
    // 建设单位's row is not among them; the cell that is tested is the one that is marked.
    for (int r : {6, 7, 8, 9, 10, 11, 12, 16})
        if (r <= dataRows)
            rows << r;
    return rows;
}

bool CheckRequired(grid::GridModel& info, grid::GridModel& rates, int kind)
{
    // The loops go on after the first gap, so that one pass colours all the missing cells and the
    // flag remembers that there was one.
    bool missing = false;
    for (int r : requiredInfoRows(kind, info.rows() - 1)) {
        if (!info.text(r, I::Value).isEmpty())
            continue;
        info.setBackColor(grid::CellRange(r, I::Value, r, I::Value), kRed);
        missing = true;
    }
    // The other kinds leave here, before any rate is looked at.
    if (kind != int(ExportKind::Bid))
        return missing;
    for (int r = 1; r < rates.rows(); ++r) {
        // A row flagged deleted is exempt whatever its rate. This is also how the rows hidden by
        // ApplyRateLayout pass, since it flags them first. A rate of zero counts as missing.
        if (isChecked(rates.text(r, R::Deleted)) || numberOf(rates.text(r, R::Rate)) != 0)
            continue;
        rates.setBackColor(grid::CellRange(r, R::Rate, r, R::Rate), kRed);
        missing = true;
    }
    return missing;
}

// The whole text has to be a number once the outer spaces are gone: "3.5" and " 3.5 " parse,
// "3.5%" and "1,000" do not. Empty is accepted because finding gaps is left to CheckRequired. A
// text that parses can still be refused by the range check.
bool isRateText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && checked::isAmountInRange(v);
}

void SaveInfoGrids(db::Connection& c, const grid::GridModel& info, const grid::GridModel& rates)
{
    // The search starts below the header, so a hit is always greater than 0 and -1 means that the
    // grid has no such key. The comparison minds case, which works because the grid's key text
    // came from the table itself.
    const auto infoRow = [&](const QString& key) {
        for (int r = 1; r < info.rows(); ++r)
            if (info.text(r, I::Key) == key)
                return r;
        return -1;
    };
    const auto rateRow = [&](const QString& id) {
        for (int r = 1; r < rates.rows(); ++r)
            if (rates.text(r, R::Id) == id)
                return r;
        return -1;
    };
    // The rowids are collected first, so the updates do not run while a query on the same table is
    // still being stepped through. Walking the table's rows instead of the grid's also means that
    // several rows with one key all receive the same value.
    QList<QPair<qint64, QString>> infoRows;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT rowid, gcxxbh FROM dxgcxx")); !rs.eof(); rs.moveNext())
        infoRows.push_back({rs.integer(0), rs.text(1)});
    for (const auto& [rowid, key] : infoRows)
        if (const int r = infoRow(key); r > 0)
            c.execute(QStringLiteral("UPDATE dxgcxx SET gcxxz=? WHERE rowid=?"), {info.text(r, I::Value), rowid});
    // Hidden rows are still part of the grid, so the flags set by ApplyRateLayout reach fl as
    // well: a row with id 12, hidden by the 2014 layout, is stored with isdel -1.
    QList<QPair<qint64, QString>> rateRows;
    for (db::Recordset rs = c.query(QStringLiteral("SELECT rowid, id FROM fl")); !rs.eof(); rs.moveNext())
        rateRows.push_back({rs.integer(0), rs.text(1)});
    for (const auto& [rowid, id] : rateRows)
        if (const int r = rateRow(id); r > 0)
            c.execute(QStringLiteral("UPDATE fl SET fl=?, isdel=? WHERE rowid=?"),
                      {numberOf(rates.text(r, R::Rate)), isChecked(rates.text(r, R::Deleted)) ? -1 : 0, rowid});
}

// ---- the bid-opening sheet ---------------------------------------------------------------------

QString SheetDate::text() const
{
    // Without a format the text depends on the settings of the machine; set one where the same
    // text is needed everywhere.
    return format.isEmpty() ? QLocale::system().toString(date, QLocale::ShortFormat) : date.toString(format);
}

QString SheetValues::value(const QString& key) const
{
    // There is no early exit, which is what lets the last entry win. An absent key gives an empty
    // text, which the page prints as a blank. The comparison is exact, so keys are passed in upper
    // case.
    QString found;
    for (const auto& [k, v] : info)
        if (k == key)
            found = v;
    return found;
}

QString SheetValues::rate(int type, const QString& specialty) const
{
    // Type 101 with 建筑 becomes "101/建筑". sheetValues builds its slots in the same form, so the two
    // have to change together.
    const QString slot = QString::number(type) + u'/' + specialty;
    QString found;
    for (const auto& [k, v] : rates)
        if (k == slot)
            found = v;
    return found;
}

SheetValues sheetValues(db::Connection& c)
{
    SheetValues v;
    // Upper-casing here lets the pages look up "TBDW" whatever case the table holds.
    for (db::Recordset rs = c.query(QStringLiteral("SELECT gcxxbh, gcxxz FROM dxgcxx")); !rs.eof(); rs.moveNext())
        v.info.push_back({rs.text(0).toUpper(), rs.text(1)});
    static const QStringList specialties = {QStringLiteral("建筑"), QStringLiteral("装饰"), QStringLiteral("安装")};
    for (db::Recordset rs = c.query(QStringLiteral("SELECT fltype, fltype1, fl FROM fl ORDER BY fltype, fltype1")); !rs.eof();
         rs.moveNext()) {
        const int type = checked::leadingIntegerOr<int>(rs.text(0), 0);
        const QString specialty = rs.text(1);
        const QString rate = rs.isNull(2) ? QString() : modFuction::PlainNumber(rs.number(2));
        // The order of the branches matters. Type 104 with one of the three specialties goes to
        // its slot, 104 with 市政 fits no branch and is dropped, and 104 with another text is the
        // day-work labour price. If several rows reach that same field, the last one in the sorted
        // order stays.
        if (type >= 101 && type <= 104 && specialties.contains(specialty))
            v.rates.push_back({QString::number(type) + u'/' + specialty, rate});
        else if (type == 104 && specialty != QLatin1String("市政"))
            v.dayWorkLabour = rate;
        else if (type == 105)
            v.contractorRate = rate;
    }
    return v;
}

namespace {

const QString kDocType = QStringLiteral(
    R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">)"
    R"(<html xmlns="http://www.w3.org/1999/xhtml">)");

// The older layout, in force before December 2014.
QString olderPage(const SheetValues& v, const QString& today)
{
    // Escaping happens here, on output, and SheetValues keeps the raw text: "A<B" is printed as
    // "A&lt;B". The labour price and the contractor rate do not pass through these helpers, so
    // they are escaped where they are used.
    const auto val = [&](const char* key) { return v.value(QLatin1String(key)).toHtmlEscaped(); };
    const auto rate = [&](int type, const char16_t* specialty) { return v.rate(type, QString::fromUtf16(specialty)).toHtmlEscaped(); };
    // This piece opens a nested table and stops right after the 建筑 label, so the rate for 建筑 has
    // to follow it directly.
    const QString column = QStringLiteral(
        R"(<table cellspacing="0" style="border-collapse:collapse; width:100%; border-spacing:3; font-size:14px"><tr><td>建筑:&nbsp;)");
    QString p;
    p += kDocType;
    p += QStringLiteral(R"(<head><meta http-equiv="Content-Type" content="text/html; charset=gb2312" /><title>无标题文档</title>)");
    p += QStringLiteral(R"(</head><br><br><br>)");
    p += QStringLiteral(R"(<body><p align="center"><font size=4>唱       标       单</font></p>)");
    p += QStringLiteral(R"(<table align="center" bordercolor="#000000" border="1" cellspacing="0" style="border-collapse:collapse; width:95%; border-spacing:0; font-size:14px">)");
    p += QStringLiteral(R"(<tr><td><div align="left">投标人：</div></td><td colspan="5">)") + val("TBDW") + QStringLiteral(R"(</td></tr>)");
    p += QStringLiteral(R"(<tr><td><div align="left">工程名称：</div></td><td colspan="5">)") + val("XMMC") + QStringLiteral(R"(</td></tr>)");
    p += QStringLiteral(R"(<tr><td ><div align="left">投标总价1:</div></td><td colspan="5">大写：)") + val("TBZJD")
         + QStringLiteral(R"( &nbsp;&nbsp;(小写: )") + val("TBZJ") + QStringLiteral(R"(&nbsp;元&nbsp;&nbsp;)</td></tr>)");
    p += QStringLiteral(R"(<tr><td  colspan=6 ><table><tr><td>投标总价2=投标总价1-暂列金额-专业工程暂估价中甲方分包部分</td></tr>)");
    p += QStringLiteral(R"(<tr><td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;大写:)") + val("TBZJD2")
         + QStringLiteral(R"(&nbsp;&nbsp;&nbsp;&nbsp;(小写:)") + val("TBZJ2") + QStringLiteral(R"()&nbsp;&nbsp;</td></tr>)")
         + QStringLiteral(R"(</table></td></tr>)");
    p += QStringLiteral(R"(<tr><td><div align="left">措施项目费：</div></td><td colspan="5">)") + val("CSXM")
         + QStringLiteral(R"(元</td></tr><tr><td rowspan=1 width="20%"><div align="left">清单外项目竞报</div></td><td colspan=5><table border="1" cellspacing="0" style="border-collapse:collapse; width:100%; border-spacing:3; font-size:14px">)");
    p += QStringLiteral(R"(<tr><td>企业管理费费率(%)</td><td>利润率费率(%)</td><td>措施费费率（%）</td><td>人工单价(元/工日)</td></tr>)");
    // Each group closes its own cell and opens the next one. Type 101 fills the first cell, the
    // loop fills the second and third for 102 and 103, and the cell it leaves open takes the
    // labour prices. That makes four cells under four headings, so a further type needs a heading
    // too.
    p += QStringLiteral(R"(<tr><td>)") + column + rate(101, u"建筑") + QStringLiteral(R"(</td></tr><tr><td>装饰:&nbsp;)")
         + rate(101, u"装饰") + QStringLiteral(R"(</td></tr><tr><td>安装:&nbsp;)") + rate(101, u"安装")
         + QStringLiteral(R"(</td></tr></table></td><td>)");
    for (int type : {102, 103})
        p += column + rate(type, u"建筑") + QStringLiteral(R"(</td></tr><tr><td>装饰:&nbsp;)") + rate(type, u"装饰")
             + QStringLiteral(R"(</td></tr><tr><td>安装:&nbsp;)") + rate(type, u"安装") + QStringLiteral(R"(</td></tr></table></td><td>)");
    p += QStringLiteral(R"(<table cellspacing="0" style="border-collapse:collapse; width:100%; border-spacing:3; font-size:14px"><tr><td>计日工人工费:&nbsp;)")
         + v.dayWorkLabour.toHtmlEscaped() + QStringLiteral(R"(</td></tr><tr><td>建筑:&nbsp;)") + rate(104, u"建筑")
         + QStringLiteral(R"(</td></tr><tr><td>装饰:&nbsp;)") + rate(104, u"装饰") + QStringLiteral(R"(</td></tr><tr><td>安装:&nbsp;)")
         + rate(104, u"安装") + QStringLiteral(R"(</td></tr></table></td></table></td></tr>)");
    p += QStringLiteral(R"(<tr><td colspan=6>总包管理费费率:&nbsp;)") + v.contractorRate.toHtmlEscaped()
         + QStringLiteral(R"( %</td></tr><tr><td rowspan="3"><div align="left">工期要求：</div></td><td colspan="5">开工时间：)") + val("KGRQ")
         + QStringLiteral(R"(</td></tr><tr>)");
    p += QStringLiteral(R"(<td colspan="5">竣工时间：)") + val("JGRQ") + QStringLiteral(R"(</td></tr><tr><td colspan="5">日历天数：)")
         + val("GQ") + QStringLiteral(R"(</td></tr>)");
    p += QStringLiteral(R"(<tr><td><div align="left">项目经理：</div></td><td>)") + val("XMJL")
         + QStringLiteral(R"(</td><td><div align="left">级别：</div></td><td>)") + val("XMJLJB")
         + QStringLiteral(R"(</td><td><div align="left">编号：</div></td><td>)") + val("XMJLBH") + QStringLiteral(R"(</td></tr>)");
    // This closes the row before it and opens the next. The first row is therefore opened by hand,
    // and the last one stays open until the signature piece closes it.
    const QString fullRow = QStringLiteral(R"(</td></tr><tr><td colspan="6" align="left">)");
    p += QStringLiteral(R"(<tr><td colspan="6" align="left">)") + val("ZLCN");
    for (const char* key : {"ZLYQ", "JSCS", "TBRT"})
        p += fullRow + val(key);
    // An empty value drops this row altogether, whereas the rows before it are printed even when
    // blank.
    if (!v.value(QStringLiteral("ZSBC")).isEmpty())
        p += fullRow + val("ZSBC");
    p += QStringLiteral(R"(</td></tr><tr><td colspan="6" align="left">投标人现场确认（签字）：</td></tr>)");
    p += QStringLiteral(R"(</table><table align="center" border=0 width="95%"><tr><td align=left><font size=3>投标人（盖章）:</font></td></tr><tr><td align=left><font size=3>法定代表人：（签字或盖章）</font></td></tr><tr><td align=right><font size=3>)")
         + today.toHtmlEscaped() + QStringLiteral(R"(</font></td></tr></table></body></html>)");
    return p;
}

// The layout of December 2014 and later.
QString newPage(const SheetValues& v, const QString& today)
{
    const auto val = [&](const char* key) { return v.value(QLatin1String(key)).toHtmlEscaped(); };
    // The type is fixed because this layout takes its specialty rates from type 104 alone.
    const auto rate = [&](const char16_t* specialty) { return v.rate(104, QString::fromUtf16(specialty)).toHtmlEscaped(); };
    QString p;
    p += kDocType;
    p += QStringLiteral(R"(<head><meta http-equiv="Content-Type" content="text/html; charset=gb2312" /><title>工程唱标单</title>)");
    p += QStringLiteral(R"(</head><br><br><br>)");
    p += QStringLiteral(R"(<body><p align="center">工程唱标单</p>)");
    p += QStringLiteral(R"(<table align="center" bordercolor="#000000" border="1" cellpadding="8" cellspacing="0" style="border-collapse:collapse; width:95%; border-spacing:1; font-size:14px">)");
    p += QStringLiteral(R"(<tr><td colspan=6>投标人：)") + val("TBDW") + QStringLiteral(R"(<br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td colspan=6>工程名称：)") + val("XMMC") + QStringLiteral(R"(<br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td colspan=6>投标总价1：<u>大写：)") + val("TBZJD") + QStringLiteral(R"( 元；(小写：)") + val("TBZJ")
         + QStringLiteral(R"( )</u><br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td colspan=6>投标总价2＝投标总价1-暂列金额-专业工程暂估价<br /><span>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<u>大写：<u>)")
         + val("TBZJD2") + QStringLiteral(R"(&nbsp;</u> 元；(小写：<u>)") + val("TBZJ2")
         + QStringLiteral(R"(</u>&nbsp;)</u></span><br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td>人工单价<br />(元/工日)</td><td colspan=5> 建筑：)") + rate(u"建筑") + QStringLiteral(R"(<br />装饰：)")
         + rate(u"装饰") + QStringLiteral(R"(<br />安装：)") + rate(u"安装") + QStringLiteral(R"(<br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td colspan=6>总包管理费费率：<u>)") + v.contractorRate.toHtmlEscaped()
         + QStringLiteral(R"(</u>%<br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td>工期<br />要求</td><td colspan=5>开工时间：)") + val("KGRQ") + QStringLiteral(R"(<br />竣工时间：)")
         + val("JGRQ") + QStringLiteral(R"(<br />日历天数：)") + val("GQ") + QStringLiteral(R"(<br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td>项目经理</td><td>)") + val("XMJL") + QStringLiteral(R"(</td><td>级别</td><td>)") + val("XMJLJB")
         + QStringLiteral(R"(</td><td>编号</td><td>)") + val("XMJLBH") + QStringLiteral(R"(</td></tr>)");
    // Each pass writes a complete row, unlike the chained rows of olderPage, so a key can be added
    // or moved without touching its neighbours.
    for (const char* key : {"ZLCN", "ZLYQ", "JSCS", "TBRT"})
        p += QStringLiteral(R"(<tr><td colspan=6>)") + val(key) + QStringLiteral(R"(<br /></td></tr>)");
    p += QStringLiteral(R"(<tr><td colspan=6>投标人现场确认（签字）：<br /></td></tr>)");
    p += QStringLiteral(R"(</table><table align="center" bordercolor="#000000" border="0" cellpadding="8" cellspacing="0" style="border-collapse:collapse; width:95%; border-spacing:1; font-size:14px"><tr><td align=left><font size=3>投标人（盖章）:</font></td></tr><tr><td align=left><font size=3>法定代表人：（签字或盖章）</font></td></tr><tr><td align=right><font size=3>)")
         + today.toHtmlEscaped() + QStringLiteral(R"(</font></td></tr></table></body></html>)");
    return p;
}

// On an empty cbd the subquery gives null, which equals no rowid, so the update changes nothing;
// the caller still gets the page.
QString storeSheet(db::Connection& c, const QString& page)
{
    c.execute(QStringLiteral("UPDATE cbd SET cbddata=? WHERE rowid=(SELECT Min(rowid) FROM cbd)"), {page});
    return page;
}

}  // namespace

// It needs no connection, so a page can be built from values filled in by hand.
QString cbdPage(const SheetValues& values, bool newLayout, const QString& today)
{
    return newLayout ? newPage(values, today) : olderPage(values, today);
}

QString CreatCBD(db::Connection& c, const SheetDate& today)
{
    return storeSheet(c, cbdPage(sheetValues(c), false, today.text()));
}

QString CreatCBDNew(db::Connection& c, const SheetDate& today)
{
    return storeSheet(c, cbdPage(sheetValues(c), true, today.text()));
}

}  // namespace jinan

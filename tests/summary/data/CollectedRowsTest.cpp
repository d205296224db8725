// Every row, field, stored type and value a collection writes for a small project with every page
// the summary reads, in bill mode and in norm mode, against the rows recorded in
// collected-rows.txt. The cells run through numbers with many digits, texts, units, blanks,
// huge and percent values, so that a change in how rows are written that changes a single stored
// value or its type shows here.
#include "SummaryFixture.h"


#include <QTextStream>

using namespace summarytest;
namespace C = SheetColumns;
namespace M = CJGridColumns;

namespace {

const char16_t* const kValues[] = {u"12.5",   u"-3.25元", u"0.1",  u"",      u"123456789.123456789", u"abc",
                                   u"1e999",  u"15%",     u"7",    u"0.333333333333333333", u" 42 ", u"-0",
                                   u"2.675",  u"1,234.5", u"99999999999999999999", u"t",   u"0.005", u"101.5"};
constexpr int kValueCount = int(std::size(kValues));

// A page whose every cell holds one of kValues, varied by row, column and seed.
grid::GridModel filledPage(int rows, int cols, int seed, int fixedRows = 1)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(fixedRows + rows);
    g.setFixedRows(fixedRows);
    for (int r = fixedRows; r < g.rows(); ++r)
        for (int c = 0; c < cols; ++c)
            g.setText(r, c, QString::fromUtf16(kValues[(r * 7 + c * 3 + seed) % kValueCount]));
    return g;
}

void set(grid::GridModel& g, int row, int col, const char16_t* text) { g.setText(row, col, QString::fromUtf16(text)); }

// Every table of the database, each row in the order of its ID, each field as its stored type and
// value (doubles with all their digits).
QStringList dump(db::Connection& conn)
{
    QStringList tables;
    {
        db::Recordset rs = conn.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"));
        for (; !rs.eof(); rs.moveNext())
            tables << rs.text(0);
    }
    QStringList lines;
    for (const QString& table : tables) {
        lines << QStringLiteral("[") + table + QStringLiteral("]");
        // The engine's own counters by table name: the order it made them in is read by no one.
        const QString order = table == QStringLiteral("sqlite_sequence") ? QStringLiteral("name") : QStringLiteral("rowid");
        db::Recordset rs = conn.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" ORDER BY ") + order);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                switch (v.typeId()) {
                case QMetaType::LongLong: cells << QStringLiteral("i") + QString::number(v.toLongLong()); break;
                case QMetaType::Double: cells << QStringLiteral("r") + QString::number(v.toDouble(), 'g', 17); break;
                case QMetaType::QString: cells << QStringLiteral("t") + v.toString(); break;
                default: cells << (v.isValid() ? QStringLiteral("?") : QStringLiteral("null")); break;
                }
            }
            lines << cells.join(QLatin1Char('|'));
        }
    }
    return lines;
}

QStringList expectedSection(const QString& name)
{
    QFile f(qEnvironmentVariable("MOFAN_SOURCE_DIR") + QStringLiteral("/tests/summary/data/collected-rows.txt"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    bool inside = false;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QStringLiteral("== "))) {
            inside = line.mid(3) == name;
            continue;
        }
        if (inside)
            lines << line;
    }
    return lines;
}

void expectRows(db::Connection& conn, const QString& section)
{
    const QStringList actual = dump(conn);
    const QStringList expected = expectedSection(section);
    ASSERT_FALSE(expected.isEmpty()) << "no recorded rows for " << section.toStdString();
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString a = i < actual.size() ? actual[i] : QStringLiteral("(none)");
        const QString e = i < expected.size() ? expected[i] : QStringLiteral("(none)");
        ASSERT_EQ(a.toStdString(), e.toStdString()) << section.toStdString() << ", line " << i + 1;
    }
}

class CollectedRows : public SummaryFixture {
public:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        if (IsSkipped())
            return;
        addRow(1, QStringLiteral("办公楼"), QString(), 0);
        const QString single = addRow(2, QStringLiteral("主楼"), project, 1);
        first = addRow(3, QStringLiteral("土建"), single, 2, QStringLiteral("建筑"));
        second = addRow(3, QStringLiteral("装饰"), single, 2, QStringLiteral("装饰"));
    }

    // The bill sheet: bill items (level 0) with norm rows under them, a title row, rows without
    // a name; every other cell from kValues.
    grid::GridModel sheet(int seed, int rows)
    {
        grid::GridModel g = filledPage(rows, C::Count, seed);
        static const char16_t* const codes[] = {u"010101001001", u"补03001", u"AB001", u"1-2-3", u"CB0012345678901", u""};
        for (int r = 1; r < g.rows(); ++r) {
            const bool item = r % 4 == 1;
            set(g, r, C::Level, item ? u"0" : u"1");
            set(g, r, C::Name, r % 9 == 0 ? u"" : item ? u"挖一般土方" : u"人工挖土方 一二类土");
            set(g, r, C::Code, codes[(r + seed) % 6]);
            if (r % 8 == 5)
                set(g, r, C::RowKind, u"0");
        }
        return g;
    }

    // Every page of a unit work.
    void fillWork(const QString& work, int seed, int billRows)
    {
        setPage(work, UnitWorkFiles::FB, sheet(seed, billRows));
        grid::GridModel fx = sheet(seed + 1, 10);
        for (int r = 1; r < fx.rows(); ++r)
            set(fx, r, C::Mark, r % 3 ? u"-1" : u"0");
        fx.setColData(FBSettings::AnalyseMarkedOnlyCol, QStringLiteral("1"));
        if (seed % 2)
            setPage(work, UnitWorkFiles::FB_FX, fx);
        grid::GridModel cs = sheet(seed + 2, 9);
        for (int r = 1; r < cs.rows(); ++r)
            set(cs, r, C::RecordId, r % 5 == 1 ? u"-3" : u"12");
        setPage(work, UnitWorkFiles::CS, cs);
        grid::GridModel summary = filledPage(4, 4, seed + 3);
        set(summary, 2, 1, u"");
        setPage(work, UnitWorkFiles::CS_HZ, summary);
        for (const char* page : {"QT", "QT_1", "QT_2", "QT_3", "QT_4", "QT_5", "QT_6"}) {
            grid::GridModel qt = filledPage(4, 9, seed + int(qstrlen(page)));
            for (int r = 1; r < qt.rows(); ++r)
                for (int c = 0; c < 4; ++c)
                    if (qt.text(r, c).isEmpty() && r != 3)
                        set(qt, r, c, u"其他项目");
            setPage(work, QString::fromLatin1(page), qt);
        }
        grid::GridModel cj = filledPage(6, 30, seed + 4);
        static const char16_t* const kinds[] = {u"AA", u"AD", u"ZC", u"BA", u"aa", u""};
        for (int r = 1; r < cj.rows(); ++r) {
            set(cj, r, M::KindCode, kinds[r % 6]);
            set(cj, r, M::MaterialId, r == 4 ? u"" : r == 6 ? u"-2" : u"101.5");
        }
        setPage(work, UnitWorkFiles::CJ, cj);
        grid::GridModel tz = filledPage(4, 31, seed + 5);
        set(tz, 2, M::KindCode, u"ZC");
        setPage(work, UnitWorkFiles::CJ_TZ, tz);
        setPage(work, UnitWorkFiles::CJXXJ, filledPage(5, 15, seed + 6, 2));
        grid::GridModel fy = filledPage(5, 9, seed + 7);
        set(fy, 3, 3, u"5%");
        set(fy, 4, 2, u"");
        setPage(work, UnitWorkFiles::FY, fy);
        setPage(work, UnitWorkFiles::FY_HZ, filledPage(4, 5, seed + 8));
        grid::GridModel total = filledPage(4, 28, seed + 9, 0);
        for (int r = 0; r < total.rows(); ++r) {
            set(total, r, 4, r == 2 ? u"0" : u"3.5");
            set(total, r, 27, u"1234.565");
        }
        setPage(work, UnitWorkFiles::TotalFY, total);
        for (int n : {0, 1, 3})
            setPage(work, UnitWorkFiles::FYn(n), filledPage(3, 9, seed + 10 + n));
    }

    QString first, second;
};

TEST_F(CollectedRows, BillMode)
{
    fillWork(first, 0, 40);
    fillWork(second, 5, 14);
    summary::SummaryCollection run(source(first));
    ASSERT_EQ(run.InitSummaryDb(), summary::BuildResult::Built);
    expectRows(run.connection(), QStringLiteral("bill"));
}

TEST_F(CollectedRows, NormMode)
{
    fillWork(first, 2, 40);
    fillWork(second, 11, 14);
    summary::SummaryCollection run(source(first, summary::CollectMode::Norm));
    ASSERT_EQ(run.InitSummaryDb(), summary::BuildResult::Built);
    expectRows(run.connection(), QStringLiteral("norm"));
}

}  // namespace

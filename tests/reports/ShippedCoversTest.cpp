// The cover templates and report lists shipped in the reference set: every cover a list offers
// has its template, fills without a key left over, and shows the cells that cover edits store
// where the edits expect them.
#include "reports/CoverFill.h"
#include "reports/ReportList.h"
#include "reports/ReportTools.h"

#include "foundation/modFuction.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace reports;

namespace {

class ShippedCoversTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        refdata = qEnvironmentVariable("MOFAN_REFDATA_DIR");
        if (!QFileInfo(refdata + QStringLiteral("/SysFile/PrintSet/QDBFn2")).isFile())
            GTEST_SKIP() << "reference data not built";
        ASSERT_TRUE(work.isValid());
    }

    static CoverSource source()
    {
        CoverSource s;
        s.info = QStringList(33, QString());
        s.info[3] = QStringLiteral("实验楼项目");
        s.info[4] = QStringLiteral("一号楼");
        s.info[5] = QStringLiteral("土建工程");
        s.info[8] = QStringLiteral("2026-12-01");
        s.info[9] = QStringLiteral("200");
        s.info[10] = QStringLiteral("某造价咨询公司");
        s.info[11] = QStringLiteral("李工");
        s.info[12] = QStringLiteral("王工");
        s.info[15] = QStringLiteral("建设单位甲");
        s.info[16] = QStringLiteral("赵总");
        s.info[17] = QStringLiteral("张三");
        s.info[18] = QStringLiteral(" 鲁12345");
        s.info[20] = QStringLiteral("施工单位乙");
        s.info[21] = QStringLiteral("钱总");
        s.info[22] = QStringLiteral("孙四");
        s.info[23] = QStringLiteral(" 鲁67890");
        s.info[26] = QStringLiteral("建筑");
        return s;
    }

    // The cover rows of both blocks of a list: number and whether any budget kind offers it.
    static QList<QPair<QString, bool>> coverRows(const grid::GridModel& list, int blockRow)
    {
        QList<QPair<QString, bool>> rows;
        const BlockRange range = parseRangeText(list.text(blockRow, 0));
        for (int r = range.r1; r <= range.r2 && r < list.rows(); ++r) {
            if (list.text(r, IndexCol::DataKind + 1) != QStringLiteral("FM"))
                continue;
            bool offered = false;
            for (int c = IndexCol::OfferedNormOr2003; c <= IndexCol::OfferedSettlement; ++c)
                offered = offered || list.text(r, c + 1).trimmed().toInt() != 0;
            rows.append({list.text(r, IndexCol::Number + 1), offered});
        }
        return rows;
    }

    grid::GridModel filled(int number) const
    {
        grid::GridModel cover;
        const CoverFillResult result =
            FillFM(cover, number, refdata, work.path(), work.filePath(QStringLiteral("XMFY")), source());
        EXPECT_EQ(result.outcome, FillOutcome::Filled) << number << ": " << result.message.toStdString();
        return cover;
    }

    QString refdata;
    QTemporaryDir work;
};

}  // namespace

// Each list offers its covers from templates that exist; a report number names one report of a
// block, so a cover never shares its data file name with a table.
TEST_F(ShippedCoversTest, EveryOfferedCoverHasItsTemplateAndItsOwnNumber)
{
    QSet<QString> offered;
    for (int spec : {0, 1, 2}) {
        grid::GridModel list;
        loadReportList(reportListPath(refdata, spec), list);
        for (int blockRow : {kBillBlockRow, kNormBlockRow}) {
            const BlockRange range = parseRangeText(list.text(blockRow, 0));
            QSet<QString> numbers;
            for (int r = range.r1; r <= range.r2; ++r) {
                const QString n = list.text(r, IndexCol::Number + 1);
                if (n.isEmpty())
                    continue;
                EXPECT_FALSE(numbers.contains(n)) << "edition " << spec << " block " << blockRow << ": " << n.toStdString();
                numbers << n;
            }
            for (const auto& [number, isOffered] : coverRows(list, blockRow)) {
                EXPECT_TRUE(QFileInfo(coverTemplatePath(refdata, number)).isFile()) << number.toStdString();
                if (isOffered)
                    offered << number;
            }
        }
    }
    // The covers whose totals, merging and edits have rules of their own are all offered.
    for (const char* n : {"1", "2", "3", "4", "5", "15", "16", "17", "23", "51", "60", "61", "62"})
        EXPECT_TRUE(offered.contains(QString::fromLatin1(n))) << n;
}

// Every shipped template fills without a key left on the visible cover and without an empty
// keyed cell.
TEST_F(ShippedCoversTest, EveryTemplateFillsWhole)
{
    // The grid templates FM<n>; their office twins (FM<n>.xlsx, ...) lie beside them.
    const QStringList templates = QDir(refdata + QStringLiteral("/SysFile/PrintSet"))
                                      .entryList({QStringLiteral("FM*")}, QDir::Files)
                                      .filter(QRegularExpression(QStringLiteral("^FM\\d+$")));
    ASSERT_GE(templates.size(), 13);
    for (const QString& name : templates) {
        const int number = name.mid(2).toInt();
        grid::GridModel raw;
        ASSERT_TRUE(grid::GridFile::load(coverTemplatePath(refdata, QString::number(number)), raw));
        const grid::GridModel cover = filled(number);
        ASSERT_GT(cover.rows(), 5) << number;
        EXPECT_EQ(cover.fixedRows(), 1) << number;
        EXPECT_EQ(cover.fixedCols(), 1) << number;
        for (int r = 1; r < cover.rows(); ++r) {
            for (int c = 1; c <= 6; ++c)
                EXPECT_FALSE(cover.text(r, c).contains(QLatin1Char('&')))
                    << name.toStdString() << " (" << r << "," << c << ") " << cover.text(r, c).toStdString();
            for (const auto& [column, keyColumn] : {std::pair{2, CoverCol::Key2}, std::pair{4, CoverCol::Key4}})
                if (coverKey(raw.text(r, keyColumn)))
                    EXPECT_FALSE(cover.text(r, column).isEmpty()) << name.toStdString() << " row " << r;
        }
        for (int c = 7; c < cover.cols(); ++c)
            EXPECT_EQ(cover.colWidth(c), 0) << name.toStdString() << " column " << c;
    }
}

// A cover's title word (key ZY: "建 筑 工 程 预 算 书") fits the cells it is shown in, merged ones
// together, in either mode.
TEST_F(ShippedCoversTest, TitlesFitTheirCells)
{
    const QStringList templates = QDir(refdata + QStringLiteral("/SysFile/PrintSet"))
                                      .entryList({QStringLiteral("FM*")}, QDir::Files)
                                      .filter(QRegularExpression(QStringLiteral("^FM\\d+$")));
    for (const QString& name : templates) {
        const int number = name.mid(2).toInt();
        for (const int mode : {1, 2}) {
            CoverSource s = source();
            s.pricingMode = mode;
            grid::GridModel raw;
            ASSERT_TRUE(grid::GridFile::load(coverTemplatePath(refdata, QString::number(number)), raw));
            grid::GridModel cover;
            FillFM(cover, number, refdata, work.path(), work.filePath(QStringLiteral("XMFY")), s);
            for (int r = 1; r < cover.rows() && r < raw.rows(); ++r) {
                if (coverKey(raw.text(r, CoverCol::Key2)) != QStringLiteral("ZY"))
                    continue;
                for (int c = 1; c <= 6; ++c) {
                    const QString text = cover.text(r, c);
                    if (text.trimmed().isEmpty() || cover.cellFontSize(r, c) < 16 || (c > 1 && cover.text(r, c - 1) == text))
                        continue;
                    int twips = 0;  // the run of equal cells the text is shown across
                    for (int k = c; k <= 6 && cover.text(r, k) == text; ++k)
                        twips += cover.colWidth(k);
                    QFont font(cover.cellFontName(r, c).isEmpty() ? QStringLiteral("宋体") : cover.cellFontName(r, c));
                    font.setPointSizeF(cover.cellFontSize(r, c));
                    font.setBold(cover.cellBold(r, c));
                    // Points to twips: 20 a point, whatever the screen.
                    const QFontMetricsF metrics(font);
                    const double needed = metrics.horizontalAdvance(text) * 72.0 / metrics.fontDpi() * 20.0;
                    EXPECT_LE(needed, twips) << name.toStdString() << " mode " << mode << " row " << r << " column "
                                             << c << ": " << text.toStdString();
                }
            }
        }
    }
}

// A long name stands whole on every cover, in either mode: the cell that shows it, merged with the
// equal cells beside it, is as wide as the name at the cell's font. A unit work's cover names the
// unit work in full (project, single works and unit work) where it says 工程名称, the project
// cover its project.
TEST_F(ShippedCoversTest, NamesStandWholeAcrossTheirRows)
{
    const QStringList templates = QDir(refdata + QStringLiteral("/SysFile/PrintSet"))
                                      .entryList({QStringLiteral("FM*")}, QDir::Files)
                                      .filter(QRegularExpression(QStringLiteral("^FM\\d+$")));
    const QStringList nameKeys = {QStringLiteral("XMWorkName"), QStringLiteral("DXDWWorkName"), QStringLiteral("WorkName")};
    int names = 0;
    for (const QString& name : templates) {
        const int number = name.mid(2).toInt();
        for (const int mode : {1, 2}) {
            CoverSource s = source();
            s.pricingMode = mode;
            s.info[3] = QStringLiteral("历城区港沟街道住宅小区");
            s.info[4] = QStringLiteral("1#楼");
            s.info[5] = QStringLiteral("土建工程");
            grid::GridModel raw;
            ASSERT_TRUE(grid::GridFile::load(coverTemplatePath(refdata, QString::number(number)), raw));
            grid::GridModel cover;
            FillFM(cover, number, refdata, work.path(), work.filePath(QStringLiteral("XMFY")), s);
            for (int r = 1; r < cover.rows() && r < raw.rows(); ++r) {
                const std::optional<QString> key = coverKey(raw.text(r, CoverCol::Key2));
                if (!key || !nameKeys.contains(*key))
                    continue;
                ++names;
                SCOPED_TRACE(testing::Message() << name.toStdString() << " mode " << mode << " row " << r);
                const QString text = cover.text(r, 2);
                if (raw.text(r, 1).remove(QLatin1Char(' ')).startsWith(QStringLiteral("工程名称")))
                    EXPECT_EQ(text, number == 5 ? s.info[3] : s.info[3] + s.info[4] + s.info[5]);
                // The run of equal cells the name is shown across, where the row merges.
                int first = 2, last = 2;
                if (cover.mergeCells() == grid::MergeMode::Free && cover.mergeRow(r)) {
                    while (first > 1 && cover.text(r, first - 1) == text)
                        --first;
                    while (last < 6 && cover.text(r, last + 1) == text)
                        ++last;
                }
                int twips = 0;
                for (int k = first; k <= last; ++k)
                    twips += std::max(cover.colWidth(k), 0);
                QFont font(cover.cellFontName(r, 2).isEmpty() ? QStringLiteral("宋体") : cover.cellFontName(r, 2));
                font.setPointSizeF(cover.cellFontSize(r, 2) > 0 ? cover.cellFontSize(r, 2) : 9);
                font.setBold(cover.cellBold(r, 2));
                const QFontMetricsF metrics(font);
                const double needed = metrics.horizontalAdvance(text) * 72.0 / metrics.fontDpi() * 20.0;
                EXPECT_LE(needed, twips) << text.toStdString() << " over columns " << first << " to " << last;
            }
        }
    }
    EXPECT_GE(names, 2 * 13);
}

// The rows whose edits reach the information values show those values: an edit then stores
// what the cover shows, and the capitals sit below the figure they spell.
TEST_F(ShippedCoversTest, EditedRowsCarryTheKeysOfTheValuesTheyStore)
{
    struct Case {
        int cover;
        int row;
        const char* key;
    };
    const Case cases[] = {
        {23, 3, "ZBR"},  {23, 4, "ZBFDDBR"}, {23, 5, "ZBZJGCS"}, {23, 6, "BZR"},        {23, 7, "WorkDate"},
        {15, 3, "BZDW"}, {15, 4, "ZBFDDBR"}, {15, 6, "ZBZJGCS"}, {15, 7, "BZR"},        {15, 8, "WorkDate"},
        {16, 3, "TBR"},  {16, 4, "TBFDDBR"}, {16, 5, "TBZJGCS"}, {16, 6, "BZR"},        {16, 7, "WorkDate"},
        {17, 2, "ZBR"},  {17, 6, "TBR"},     {17, 7, "TBFDDBR"}, {17, 8, "WorkDate"},   {17, 4, "WorkPriceX"},
        {17, 5, "WorkPriceD"}, {3, 4, "WorkPriceX"}, {3, 5, "WorkPriceD"}, {61, 4, "WorkPriceX"}, {61, 5, "WorkPriceD"},
    };
    for (const Case& c : cases) {
        grid::GridModel raw;
        ASSERT_TRUE(grid::GridFile::load(coverTemplatePath(refdata, QString::number(c.cover)), raw)) << c.cover;
        EXPECT_EQ(coverKey(raw.text(c.row, CoverCol::Key2)), QString::fromLatin1(c.key)) << c.cover << " row " << c.row;
        // The capitals' row takes no edit of its own: the figure's edit writes it.
        EXPECT_EQ(coverEditTarget(c.cover, c.row).has_value(), QString::fromLatin1(c.key) != QStringLiteral("WorkPriceD"))
            << c.cover << " row " << c.row;
    }
}

// Covers 60 and 62 spread their values over the merged cells; cover 5 shows the project total.
TEST_F(ShippedCoversTest, MergedCoversAndTheProjectTotal)
{
    for (const auto& [number, rows] : {std::pair{60, std::vector<int>{2, 3, 4, 5, 9}},
                                       std::pair{62, std::vector<int>{2, 3, 4, 5, 7}}}) {
        const grid::GridModel cover = filled(number);
        EXPECT_EQ(cover.text(1, 1), QStringLiteral("实验楼项目一号楼土建"));
        for (int c = 2; c <= 4; ++c)
            EXPECT_EQ(cover.text(1, c), cover.text(1, 1)) << number;
        for (int r : rows)
            for (int c = 3; c <= 4; ++c)
                EXPECT_EQ(cover.text(r, c), cover.text(r, 2)) << number << " row " << r;
    }

    grid::GridModel summary;
    summary.setRows(3);
    summary.setCols(6);
    summary.setText(1, 2, QStringLiteral("1000"));
    summary.setText(1, 4, QStringLiteral("100"));
    summary.setText(2, 2, QStringLiteral("250.5"));
    ASSERT_TRUE(grid::GridFile::save(summary, work.filePath(QStringLiteral("XMFY"))));
    const grid::GridModel cover = filled(5);
    bool figure = false, capitals = false;
    for (int r = 1; r < cover.rows(); ++r) {
        figure = figure || cover.text(r, 2) == QStringLiteral("1150.50(元)");
        capitals = capitals || cover.text(r, 2) == modFuction::MoneyToChinese(1150.5);
    }
    EXPECT_TRUE(figure);
    EXPECT_TRUE(capitals);
}

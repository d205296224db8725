#pragma once
// A summary database made from the shipped template with exactly the rows a case needs, over the
// project 办公楼: single works 主楼 (unit works 土建 3, 装饰 4) and 附楼 (unit work 安装 6); and a
// preview build of a report layout of a given width reading it.
#include <gtest/gtest.h>

#include "common/RefData.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/office/XlsxReader.h"
#include "platform/office/XlsxWriter.h"
#include "summary/export/SummaryWorkbook.h"
#include "summary/preview/PreviewBuild.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace reporttest {

// Expected rows as "cell|cell|…", and a text, from UTF-16 literals.
inline QStringList L(std::initializer_list<const char16_t*> rows)
{
    QStringList out;
    for (const char16_t* r : rows)
        out << QString::fromUtf16(r);
    return out;
}
inline QString U(const char16_t* s)
{
    return QString::fromUtf16(s);
}

class ReportFixture : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        const QString shipped = testdata::refdata(QStringLiteral("SysData/XMHZ.mdb"));
        if (!QFileInfo(shipped).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        path = dir.filePath(QStringLiteral("XMHZ.hz"));
        ASSERT_TRUE(QFile::copy(shipped, path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        conn.open(path);
        const struct {
            const char16_t* title;
            int parent;
        } org[] = {{u"办公楼", 0}, {u"主楼", 1}, {u"土建", 2}, {u"装饰", 2}, {u"附楼", 1}, {u"安装", 5}};
        tree.texts = {QString()};
        tree.parents = {0};
        for (const auto& o : org) {
            conn.execute(QStringLiteral("INSERT INTO h_ProjectOrg (Title, TreeID) VALUES (?, ?)"), {QString::fromUtf16(o.title), o.parent});
            tree.texts.push_back(QString::fromUtf16(o.title));
            tree.parents.push_back(o.parent);
        }
        options.MergeTitleRow = false;  // a name row holds its text in the name column only
    }

    void area(int work, const QVariant& areas)
    {
        conn.execute(QStringLiteral("UPDATE h_ProjectOrg SET dAreas=? WHERE ID=?"), {areas, work});
    }
    // A fee-sheet row.
    void charge(int work, const QVariant& code, const QString& title, const QVariant& rate, const QString& strRate, const QVariant& result,
                const QString& remark = {}, int sheet = 0, const QString& specialty = {}, double sheetTotal = 0)
    {
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge (dtTreeID, Code, Title, dRate, strRate, Result, Remark, tjKind, strDEZY, "
                                    "dResultBL) VALUES (?,?,?,?,?,?,?,?,?,?)"),
                     {work, code, title, rate, strRate, result, remark, sheet, specialty, sheetTotal});
    }
    // A line of the fee summary page.
    void summaryLine(int work, const QString& code, const QString& title, const QVariant& result, const QVariant& second)
    {
        conn.execute(QStringLiteral("INSERT INTO h_ProjectCharge08 (dtTreeID, Code, Title, Result, ZgResult, dRate) VALUES (?,?,?,?,?,0)"),
                     {work, code, title, result, second});
    }

    // A row of any table, field by field.
    void insert(const QString& table, const std::vector<std::pair<const char*, QVariant>>& fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : fields) {
            names << QLatin1Char('[') + QString::fromLatin1(name) + QLatin1Char(']');
            marks << QStringLiteral("?");
            values << value;
        }
        conn.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
    }

    // Runs a builder over a layout of `cols` columns; the rows as "cell|cell|…", trailing empty
    // cells dropped.
    QStringList run(const summary::ReportBuilder& builder, const QString& code, int cols, int stage = 2,
                    const QString& filter = QStringLiteral("h_ProjectOrg.ID not in(-2)"), int billSpec = 2)
    {
        grid.setRows(0);
        grid.setCols(cols);
        build = std::make_unique<summary::PreviewBuild>(grid, options, tree);
        build->setConnection(&conn);
        builder(*build, summary::ReportInputs{filter, code, billSpec, stage});
        return rows();
    }
    QStringList rows() const
    {
        QStringList out;
        for (int r = 0; r < grid.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.cols(); ++c)
                cells << grid.text(r, c);
            while (!cells.isEmpty() && cells.last().isEmpty())
                cells.removeLast();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QTemporaryDir dir;
    QString path;
    db::Connection conn;
    summary::PreviewTree tree;
    // The last build written as the summary window writes its workbook (under a head row of
    // column captions), and read back.
    office::XlsxReadSheet workbookOfTheBuild(const QString& reportName)
    {
        grid::GridModel head;
        head.setCols(grid.cols());
        head.setRows(1);
        head.setFixedRows(1);
        for (int col = 0; col < head.cols(); ++col)
            head.setText(0, col, QStringLiteral("列%1").arg(col));
        const office::XlsxSheet sheet = summary::summaryWorkbookSheet(head, grid, build->nameRows(), build->columnInfos(),
                                                                      build->mergeRanges(), reportName, QStringLiteral("办公楼"));
        const QString file = dir.filePath(reportName + QStringLiteral(".xlsx"));
        EXPECT_TRUE(office::writeXlsx(file, {sheet}));
        office::XlsxReadSheet back;
        EXPECT_TRUE(office::readXlsxSheet(file, 0, back));
        return back;
    }

    summary::SummaryOptions options;
    grid::GridModel grid;
    std::unique_ptr<summary::PreviewBuild> build;
};

}  // namespace reporttest

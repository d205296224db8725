#pragma once
// A program folder with the Rizhao templates beside the bid-evaluation one, unit works whose pages
// the Rizhao writers read (sheets, fee templates, other items, materials, fee sheet), project
// trees with the project manager's outline, and the rows of a written exchange file read back
// through the Access reader.
#include "EbidFixture.h"

#include "ebid/rizhao/RizhaoExport.h"
#include "platform/db/Recordset.h"

namespace rizhaotest {

using ebidtest::Cells;
using ebidtest::ExtraPage;
using ebidtest::UnitWork;

// A unit-price fee template page (<specialty>.qf): rows of (rate text, rate-row kind).
inline ExtraPage feeTemplate(const QString& specialty, const std::vector<std::pair<QString, QString>>& rows)
{
    ExtraPage page;
    page.name = specialty + QStringLiteral(".qf");
    for (const auto& [rate, kind] : rows)
        page.rows.push_back({{1, QStringLiteral("1")}, {2, QStringLiteral("费用")}, {3, rate}, {7, kind}});
    return page;
}

// A node of a tree: its level (1 project, 2 single works, 3 unit work) and outline depth.
struct Node {
    int level;
    int depth;
    QString name;
    const UnitWork* unitWork = nullptr;
    QString single;  // the folder the unit work lies in (empty: the project)
};

// The project tree as the project manager shows it: every row an outline node at its depth.
inline grid::GridModel outlinedTree(const QString& home, const QString& project, const std::vector<Node>& nodes)
{
    grid::GridModel tree;
    tree.setCols(PrjTreeColumns::Count);
    tree.setRows(1);
    tree.setFixedRows(1);
    for (const Node& node : nodes) {
        QString path;
        if (node.unitWork)
            path = ebidtest::makeUnitWorkFile(home, *node.unitWork, project, node.single);
        ebidtest::addTreeRow(tree, node.level, node.name, node.unitWork, path);
        const int row = tree.rows() - 1;
        tree.setNode(row, true);
        tree.setOutlineLevel(row, node.depth);
    }
    return tree;
}

// Every row of a query, each as "field|field|..." (NULL for a null, numbers in their shortest form).
inline QStringList rowsOf(db::Connection& c, const QString& sql)
{
    QStringList rows;
    for (db::Recordset rs = c.query(sql); !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            if (v.isNull())
                fields << QStringLiteral("NULL");
            else if (v.typeId() == QMetaType::Double)
                fields << QString::number(v.toDouble(), 'g', 17);
            else
                fields << v.toString();
        }
        rows << fields.join(u'|');
    }
    return rows;
}

// One writer run on pages of its own, into a fresh copy of the template; the rows it wrote as
// rowsOf gives them.
struct WriterRun {
    WriterRun(const QString& templatePath, const std::vector<ExtraPage>& pages, rizhao::DocKind kind = rizhao::DocKind::Bid)
        : x(db::ExchangeDb::fromTemplate(templatePath))
    {
        for (const ExtraPage& page : pages) {
            grid::GridModel g;
            g.setCols(page.cols);
            g.setRows(1 + int(page.rows.size()));
            g.setFixedRows(1);
            for (int r = 0; r < int(page.rows.size()); ++r) {
                for (const auto& [col, text] : page.rows[size_t(r)])
                    g.setText(r + 1, col, text);
                if (r < int(page.rowData.size()) && page.rowData[size_t(r)] != 0)
                    g.setRowData(r + 1, page.rowData[size_t(r)]);
            }
            EXPECT_TRUE(grid::GridFile::save(g, folder.path() + QLatin1Char('/') + page.name).ok);
        }
        uw.db = &x.connection();
        uw.folder = folder.path();
        uw.kind = kind;
    }
    QStringList rows(const QString& sql) { return rowsOf(x.connection(), sql); }

    QTemporaryDir folder;
    db::ExchangeDb x;
    rizhao::UnitWorkContext uw;
};

class RizhaoFixture : public ebidtest::EbidFixture {
protected:
    void SetUp() override
    {
        EbidFixture::SetUp();
        if (IsSkipped())
            return;
        for (const char* name : {"DataExchange_RiZhao.mdb", "PBDWrz.mdb"})
            ASSERT_TRUE(QFile::copy(testdata::refdata(QLatin1String(name)), at(QLatin1String(name))));
    }

    rizhao::ExportResult run(const grid::GridModel& tree, int row, rizhao::DocKind kind, bool withNorms = true)
    {
        rizhao::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = row;
        request.kind = kind;
        request.withNorms = withNorms;
        request.programFolder = home.path();
        return rizhao::CreatRZData(request);
    }

    QString templatePath() const { return at(QStringLiteral("DataExchange_RiZhao.mdb")); }

    // An exchange file read back through the Access reader.
    static db::ExchangeDb open(const QString& path) { return db::ExchangeDb::openAccess(path); }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

}  // namespace rizhaotest

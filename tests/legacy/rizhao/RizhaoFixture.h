#pragma once
// A program folder with the template RZJK.mdb and a main database holding the catalogue codes
// (PKPMIndex, empty until a test fills it), the project trees of the e-bid fixture, and the run of
// the earlier Rizhao export over them.
#include "ebid/EbidFixture.h"
#include "legacy/rizhao/RizhaoExport.h"

namespace ebidtest {

class RizhaoExportTest : public EbidFixture {
protected:
    void SetUp() override
    {
        EbidFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QFile::copy(testdata::refdata(legacyrz::kTemplateName), at(legacyrz::kTemplateName)));
        library.open(at(QStringLiteral("BillMain.mdb")), QString(), db::Connection::OpenMode::CreateIfMissing);
        library.executeScript(QStringLiteral("CREATE TABLE PKPMIndex (decode TEXT COLLATE NOCASE, lx INTEGER, CataCode TEXT COLLATE NOCASE);"));
    }
    // A unit work with its client, contractor (column 20) and price region (column 32).
    UnitWork unit(const QString& name, const QString& cost, const QString& area, const QString& client, const QString& region)
    {
        UnitWork uw = sampleUnitWork(name);
        uw.cost = cost;
        uw.area = area;
        extras[name] = {client, region};  // set on the tree row by project()
        return uw;
    }
    grid::GridModel project(const std::vector<std::pair<QString, std::vector<UnitWork>>>& singles)
    {
        grid::GridModel tree = makeTree(QStringLiteral("办公楼"), singles);
        for (int r = 1; r < tree.rows(); ++r) {
            const auto found = extras.constFind(tree.text(r, PrjTreeColumns::Name));
            if (found == extras.constEnd() || found->first.isEmpty())
                continue;
            tree.setText(r, PrjTreeColumns::Client, found->first);
            tree.setText(r, PrjTreeColumns::Contractor, found->first + QStringLiteral("施工"));
            tree.setText(r, legacyrz::kRegionColumn, found->second);
        }
        return tree;
    }
    int rowOf(const grid::GridModel& tree, const QString& name) const
    {
        for (int r = 1; r < tree.rows(); ++r)
            if (tree.text(r, PrjTreeColumns::Name) == name)
                return r;
        return -1;
    }
    legacyrz::ExportResult run(const grid::GridModel& tree, const QString& rowName, int jjKind = 1)
    {
        legacyrz::ExportRequest request;
        request.tree = &tree;
        request.selectedRow = rowOf(tree, rowName);
        request.jjKind = jjKind;
        request.programFolder = home.path();
        request.company = QStringLiteral("某造价公司");
        request.library = &library;
        return legacyrz::CreatRZData(request);
    }
    // The Project_XX record of the database written, as "Type|Author|Project_NM|PRC|AREA|CL_Area|CL_Date|JS|SG".
    QStringList projectRecord(const QString& path)
    {
        db::ExchangeDb x = db::ExchangeDb::openAccess(path);
        QStringList out;
        for (db::Recordset rs = x.connection().query(QStringLiteral(
                 "SELECT Type, Author, Project_NM, printf('%g', Project_PRC), printf('%g', Project_AREA), CL_Area, CL_Date,"
                 " Project_JS, Project_SG, FileDate FROM Project_XX"));
             !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < 9; ++i)
                f << rs.text(i);
            EXPECT_FALSE(rs.text(9).isEmpty());
            out << f.join(u'|');
        }
        return out;
    }

    // The rows of a query over the Access file written, each as its fields joined by "|"; a field
    // with no value shows as "~".
    static QStringList rowsOf(const QString& path, const QString& sql)
    {
        db::ExchangeDb x = db::ExchangeDb::openAccess(path);
        QStringList out;
        for (db::Recordset rs = x.connection().query(sql); !rs.eof(); rs.moveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                f << (rs.isNull(i) ? QStringLiteral("~") : rs.text(i));
            out << f.join(u'|');
        }
        return out;
    }

    QMap<QString, std::pair<QString, QString>> extras;  // unit work -> client, region
    db::Connection library;  // the main database's catalogue codes
};

}  // namespace ebidtest

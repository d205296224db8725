#pragma once
#include <QDir>

#include "common/RefData.h"
#include "editor/lookup/NormBrowser.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

// The shipped norm system HJ.mdb opened in a scratch program folder, with the browser's inputs of
// the region JN (price set SD) over the base generation Z8.
namespace lookuptest {

class NormSystemFixture : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        testdata::ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        conn.open(path(QStringLiteral("SysData/HJ.mdb")));
        in.systemId = 1;
        in.systemCode = QStringLiteral("HJ");
        in.coreCode = QStringLiteral("JN");
        in.coreName = QStringLiteral("济南市");
        in.djCoreCode = QStringLiteral("SD");
        in.baseCore = QStringLiteral("Z8");
        in.baseName = QStringLiteral("定额15(76)");
        in.djBaseCode = QStringLiteral("Z");
    }

    // A help table file of `rows` rows for HJ under the scratch program folder.
    void writeHelpTable(const grid::GridModel& help);

    long long count(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = conn.query(sql, params);
        return rs.eof() ? 0 : rs.integer(0);
    }

    db::Connection conn;
    lookup::NormBrowserInputs in;
};

}  // namespace lookuptest

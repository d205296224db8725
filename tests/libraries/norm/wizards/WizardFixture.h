#pragma once
// Copies of the shipped BillMain.mdb and norm system HJ.mdb (system HJ: chapters, main materials,
// no fee flags, each line rounded; regions 济南 JN and 青岛 QD of the price tables "SD" and nine
// base generations Z8 ... Z), with the wizard's inputs for 济南.
#include "common/RefData.h"
#include "libraries/norm/wizards/DEWizard.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/RecordingResponder.h"

#include <gtest/gtest.h>

namespace wizardtest {

inline std::string s(const QString& text)
{
    return text.toStdString();
}

class WizardFixture : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        normConn.open(path(QStringLiteral("SysData/HJ.mdb")));
    }

    normwiz::WizardInputs inputs(const QString& kind = QString())
    {
        normwiz::WizardInputs in;
        in.billMain = &mainConn;
        in.norm = &normConn;
        in.system = QStringLiteral("HJ");
        in.coreCode = QStringLiteral("JN");
        in.djCode = QStringLiteral("SD");
        in.formKind = kind;
        return in;
    }

    long long count(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = normConn.query(sql, params);
        return rs.eof() ? 0 : rs.integer(0);
    }
    QString text(const QString& sql, const QVariantList& params = {})
    {
        db::Recordset rs = normConn.query(sql, params);
        return rs.eof() || rs.isNull(0) ? QString() : rs.text(0);
    }
    // Every stored row of a norm: its D_DM fields, lines and prices, for "nothing was written".
    QString snapshot()
    {
        QStringList rows;
        for (const char* table : {"D_DM", "D_DS", "D_DMDJSD", "D_DMDJZ"})
            rows << QString::number(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))))
                        + QLatin1Char('/')
                        + QString::number(count(QStringLiteral("SELECT total_changes()")));
        return rows.join(u'|');
    }

    db::Connection normConn;
};

}  // namespace wizardtest

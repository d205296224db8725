/*
 * Fills and reads fee grids for the tests and builds fee-file managers whose services are
 * callbacks into the fixture. A test sets typedNames, opens a manager, and afterwards looks at
 * normOpens, the recorded boxes or the stored records. The callbacks hold a pointer to the
 * fixture, so a manager must not outlive it.
 */
#pragma once
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "common/RefData.h"
#include "editor/fees/FeeFileManager.h"
#include "editor/fees/FeeFileSheet.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"

// Copies of the shipped BillMain.mdb and norm-system database in a scratch program folder, and
// a fee-file manager on them.
namespace feefiletest {

namespace C = fees::FeeFileColumns;

using testdata::refdata;

// A fee row typed into the grid: name, rate, description, base.
struct Row {
    const char* name;
    // Left-out fields are empty strings, so {"a"} is a row with just a name. The row keeps bare
    // pointers, so give it literals or other text that outlives it.
    const char* rate = "";
    const char* base = "";
    const char* amount = "";
};

inline void fillRows(grid::GridModel& g, const std::vector<Row>& rows)
{
    fees::RefreshTableHead(g);
    // One more than the fee rows, for the heading in row 0: two fees need three grid rows, and fee
    // 1 sits in grid row 1.
    g.setRows(static_cast<int>(rows.size()) + 1);
    for (size_t k = 0; k < rows.size(); ++k) {
        const int i = static_cast<int>(k) + 1;
        g.setText(i, C::Seq, QString::number(i));
        g.setText(i, C::Name, QString::fromUtf8(rows[k].name));
        g.setText(i, C::Rate, QString::fromUtf8(rows[k].rate));
        g.setText(i, C::Base, QString::fromUtf8(rows[k].base));
        g.setText(i, C::Amount, QString::fromUtf8(rows[k].amount));
    }
}

inline QStringList column(const grid::GridModel& g, int col)
{
    QStringList out;
    for (int i = 1; i < g.rows(); ++i)
        out << g.text(i, col);
    return out;
}

class FeeFileFixture : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        normConn.open(path(QStringLiteral("SysData/HJ.mdb")));
    }
    QString userFolder() const { return path(QStringLiteral("用户费用")); }

    fees::FeeFileManager::Services services()
    {
        fees::FeeFileManager::Services s;
        s.mainConnection = [this] { return &mainConn; };
        s.openNormDatabase = [this](int position) {
            // Counted before the position is checked, so a refused opening counts as well.
            ++normOpens;
            if (position != 1)
                throw std::runtime_error("找不到文件“XX.mdb”。");
            // Each call opens a connection of its own and hands it to the caller, apart from
            // normConn on the same file.
            auto c = std::make_unique<db::Connection>();
            c->open(path(QStringLiteral("SysData/HJ.mdb")));
            return c;
        };
        s.userFeeFolder = userFolder();
        // Answers are used up from the front; once the list is empty, the prompt returns no text.
        s.askText = [this](const QString&) -> std::optional<QString> {
            if (typedNames.isEmpty())
                return std::nullopt;
            return typedNames.takeFirst();
        };
        return s;
    }

    // A manager opened on a region, norm mode, norm system 1, unless said otherwise.
    std::unique_ptr<fees::FeeFileManager> open(const QString& region, long mode = 1, long kind = 1)
    {
        auto m = std::make_unique<fees::FeeFileManager>(services());
        m->GetDQCode = region;
        m->GetYSkind = mode;
        // Kind goes to one of two fields, and the other is zeroed: mode 1 with kind 3 sets
        // GetMainXH to 3, mode 2 with kind 3 sets GetZYValue to 3. They are set before Open runs.
        m->GetMainXH = mode == 1 ? kind : 0;
        m->GetZYValue = mode == 1 ? 0 : kind;
        m->Open();
        return m;
    }

    int storedCount(db::Connection& c, const QString& table, const QString& area)
    {
        db::Recordset r = c.query(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AreaCode=?").arg(table), {area});
        return static_cast<int>(r.integer(0));
    }

    db::Connection normConn;
    QStringList typedNames;
    int normOpens = 0;
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
};

}  // namespace feefiletest

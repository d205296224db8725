#pragma once
#include <QColor>
#include <QDir>
#include <QFile>
#include <memory>

#include "common/RefData.h"
#include "foundation/AppError.h"
#include "libraries/bill/BillManager.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/RecordingResponder.h"

// A scratch program folder with copies of the shipped BillMain.mdb and HJ.mdb, the main database
// open for checks and a bill library manager open on it (plain edition, a fresh session).
namespace billtest {

inline std::string s(const QString& text) { return text.toStdString(); }

inline QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class BillManagerFixture : public testdata::ShippedDatabasesFixture {
protected:
    void SetUp() override
    {
        ShippedDatabasesFixture::SetUp();
        if (!ready())
            return;
        billmgr::Session() = billmgr::SessionState();
        openManager();
    }

    void openManager()
    {
        mgr = std::make_unique<billmgr::BillLibraryManager>(
            billmgr::BillLibraryManager::Inputs{path(QStringLiteral("SysData")), {}});
        mgr->open();
    }

    // A fresh copy of the shipped library, the manager opened on it again.
    void reopenCopy()
    {
        mgr.reset();
        mainConn.close();
        const QString bill = path(QStringLiteral("SysData/BillMain.mdb"));
        QFile::remove(bill);
        ASSERT_TRUE(QFile::copy(testdata::refdata(QStringLiteral("SysData/BillMain.mdb")), bill));
        QFile(bill).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        mainConn.open(bill);
        openManager();
    }

    long long count(const QString& sql)
    {
        db::Recordset rs = mainConn.query(sql);
        return rs.eof() ? 0 : rs.integer(0);
    }

    QString text(const QString& sql)
    {
        db::Recordset rs = mainConn.query(sql);
        return rs.eof() ? QString() : rs.text(0);
    }

    long idOfCode(const QString& code, const QString& table = QStringLiteral("Bill"))
    {
        db::Recordset rs = mainConn.query(QStringLiteral("SELECT ID FROM %1 WHERE Code=?").arg(table), {code});
        return rs.eof() ? 0 : long(rs.integer(0));
    }

    static int rowOfCode(const grid::GridModel& outline, const QString& code)
    {
        for (int r = 1; r < outline.rows(); ++r)
            if (outline.text(r, billmgr::OutlineCol::Code) == code)
                return r;
        return -1;
    }

    static int rowOfRef(const grid::GridModel& work, const QString& ref)
    {
        for (int r = 1; r < work.rows(); ++r)
            if (work.text(r, billmgr::WorkCol::Ref) == ref)
                return r;
        return -1;
    }

    // The outline read and the item of the code shown in the work and characteristic grids.
    void showItem(const QString& code, grid::GridModel& outline, grid::GridModel& work, grid::GridModel& write)
    {
        billmgr::BillLibraryManager::InitOutlineGrid(outline);
        billmgr::BillLibraryManager::InitWorkGrid(work);
        billmgr::BillLibraryManager::InitWriteGrid(write);
        mgr->FillBillToVsg(outline);
        ASSERT_TRUE(mgr->ShowBill(outline, rowOfCode(outline, code), work, write, nullptr));
    }

    std::unique_ptr<billmgr::BillLibraryManager> mgr;
};

}  // namespace billtest

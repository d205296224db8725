#pragma once
// What the norm library window's tests share: typing into a grid as a user does, and a program
// folder whose SysData holds the two-system fixture.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "../data/NormFixture.h"
#include "libraries/norm/frmManagerDE.h"
#include "platform/db/Connection.h"

namespace normwindowtest {

// The first key opens the cell editor, the rest go to it, and Enter closes it.
inline void typeIntoCell(QWidget* grid, const QString& text)
{
    QTest::keyClick(grid, text.at(0).toLatin1());
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysData")));
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("SysFile/HelpSM")));
        normfixture::MakeTwoSystems(dataFolder());
    }

    QString dataFolder() const { return dir.filePath(QStringLiteral("SysData")); }
    // The first system's database.
    db::Connection openNorm() const
    {
        db::Connection c;
        c.open(QDir(dataFolder()).filePath(QStringLiteral("A.mdb")));
        return c;
    }
    frmManagerDE::Inputs inputs(qint32 deIndex = 1, const QString& region = QStringLiteral("Z8")) const
    {
        return {dir.path(), dataFolder(), {}, deIndex, region};
    }

    QTemporaryDir dir;
};

}  // namespace normwindowtest

// How the office writers reach the disk: through one temporary beside the target, with the mode
// the user's umask gives every file (a .docx no less than a workbook), and a write cut short (a
// file-size limit) leaves the old file and no temporary behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/grid/GridModel.h"
#include "platform/office/DocxWriter.h"
#include "platform/office/XlsxWriter.h"

namespace {

// Multiplying by 7919 modulo 10007 scatters the last number from row to row: row 1 gives 7919, row
// 2 gives 5831. The texts therefore repeat little, and a sheet of many rows stays large even after
// compression.
grid::GridModel sample(int rows)
{
    grid::GridModel g;
    g.setRows(rows);
    g.setCols(4);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 4; ++c)
            g.setText(r, c, QStringLiteral("单元格%1-%2 %3").arg(r).arg(c).arg(r * 7919 % 10007));
    return g;
}

office::XlsxResult writeAs(bool docx, const QString& path, int rows = 3)
{
    if (!docx)
        return office::writeGridXlsx(path, sample(rows));
    office::DocxDocument d;
    for (int r = 0; r < rows; ++r) {
        office::DocxParagraph p;
        p.text = QStringLiteral("页眉%1 %2").arg(r).arg(r * 7919 % 10007);
        d.header.push_back(p);
    }
    return office::writeDocx(path, d);
}

// Yields 0 when the file cannot be read by stat, which matches none of the modes expected below,
// so a missing file fails the comparison.
mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// Hidden files are listed too, so a leftover temporary with a leading dot is also seen.
QStringList entries(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

}  // namespace

TEST(OfficeOutputFiles, OutputsTakeTheUmaskModeAndLeaveOneFile)
{
    for (const bool docx : {false, true}) {
        for (const mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
            QTemporaryDir dir;
            const QString path = dir.filePath(docx ? QStringLiteral("表.docx") : QStringLiteral("表.xlsx"));
            // The umask belongs to the whole process. It is put back before the first assertion,
            // because a failing ASSERT returns at once and would leave the changed mask to later
            // tests.
            const mode_t before = ::umask(mask);
            const office::XlsxResult r = writeAs(docx, path);
            ::umask(before);
            ASSERT_TRUE(r.ok) << r.error.toStdString();
            // Mask 022 gives 0644, 077 gives 0600 and 002 gives 0664.
            EXPECT_EQ(modeOf(path), 0666 & ~mask) << docx << " " << std::oct << mask;
            EXPECT_EQ(entries(dir), QStringList{QFileInfo(path).fileName()});
        }
    }
}

TEST(OfficeOutputFiles, AWriteCutShortByAFileSizeLimitKeepsTheOldFileAndNoTemporary)
{
    for (const bool docx : {false, true}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(docx ? QStringLiteral("表.docx") : QStringLiteral("表.xlsx"));
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        struct rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // By default SIGXFSZ ends the process. Once ignored, a write past the limit fails with an
        // error that the writer can report.
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Lowering only the soft limit lets the process raise it again afterwards without
        // privileges.
        small.rlim_cur = 4096;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        // The 2000 rows must still exceed 4096 bytes once packed, or the write would succeed and
        // prove nothing.
        const office::XlsxResult r = writeAs(docx, path, 2000);
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);

        EXPECT_FALSE(r.ok) << docx;
        EXPECT_FALSE(r.error.isEmpty()) << docx;
        QFile back(path);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), QByteArray("old")) << docx;
        EXPECT_EQ(entries(dir), QStringList{QFileInfo(path).fileName()}) << docx;
    }
}

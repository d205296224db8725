/*
 * Runs the Word export through outputHooks().exportWord and judges it by what it leaves behind:
 * the .docx read back, the messages shown and the URLs opened. The fixture puts a small print
 * table and some cover fields in a temporary program folder, and a fake owner hands them to the
 * export. A plain request exports the table grids, while one with page mode FM fills a cover
 * template. The last test does not export at all: it compares the shipped cover documents with
 * their grid templates.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/DocxReader.h"
#include "platform/system/DesktopOpen.h"
#include "platform/ui/RecordingResponder.h"
#include "reports/CoverFill.h"
#include "reports/PrintTable.h"
#include "reports/ReportInputs.h"
#include "reports/ReportsOwner.h"
#include "reports/ShowPrintTable.h"
#include "reports/export/CoverKeys.h"
#include "reports/export/WordExport.h"

using namespace reports;

namespace {

// With MOFAN_REFDATA_DIR unset this gives a path from the root, such as
// /SysFile/PrintSet/FM5.docx. The callers look for such a file first and skip their test when it
// is absent.
QString refdata(const QString& relative)
{
    return qEnvironmentVariable("MOFAN_REFDATA_DIR") + QLatin1Char('/') + relative;
}

// An unreadable file and an empty one both give an empty array, so a comparison only tells
// something against known content or once the file is known to be there.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reports page as the Word tool sees it.
class FakeOwner : public ReportsOwner {
public:
    // The fixture fills only data by hand. ShowPrintTable derives title and body from it, and
    // cover stays empty in these tests.
    grid::GridModel data, title, body, cover;
    ReportInputs inputs;
    CoverSource source;

    void ChangeSaveBSet() override {}
    grid::GridModel& printData() override { return data; }
    grid::GridModel& coverGrid() override { return cover; }
    int currentReportRow() const override { return 0; }
    const ReportInputs& reportInputs() const override { return inputs; }
    void designSaved(int, const QString&) override {}
    void showDesigner(QWidget*) override {}
    CoverSource coverSource() const override { return source; }
    const grid::GridModel& titleGrid() const override { return title; }
    const grid::GridModel& bodyGrid() const override { return body; }
};

// The responder and the URL opener are not passed to the export, yet they record its questions and
// opened files, so they must be alive while the hook runs. As members they are new for each test,
// which is why the counts start at zero.
class WordExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Sets the hook the tests call. TearDown clears it again because the hooks outlive the
        // fixture.
        word::installWordOutput();
        owner.inputs.programFolder = dir.path();
        owner.inputs.workFolder = dir.filePath(QStringLiteral("work"));
        owner.inputs.pricingMode = 2;
        owner.source.pricingMode = 2;
        // The entries below are written by index, so the list needs its length first; 26 is the
        // highest index used. Entries 3, 4 and 5 come back joined in the table's header line, 11
        // and 12 as cells of the cover.
        owner.source.info = QStringList(32, QString());
        owner.source.info[3] = QStringLiteral("甲工程");
        owner.source.info[4] = QStringLiteral("一号楼");
        owner.source.info[5] = QStringLiteral("土建工程");
        owner.source.info[11] = QStringLiteral("张三");
        owner.source.info[12] = QStringLiteral("李四");
        owner.source.info[26] = QStringLiteral("建筑");
        // A table of three columns, scope "DW", whose title holds characters no file name takes.
        grid::GridModel& g = owner.data;
        g.setCols(3);
        // The last two rows, Metadata and Metadata + 1, carry the body figures 0.00 and 12.50.
        // They read back as table rows 2 and 3, below two header rows.
        g.setRows(PrintRow::Metadata + 2);
        g.setText(PrintRow::Title, 0, QStringLiteral("分部/分项:清单"));
        g.setText(PrintRow::Title, 1, QStringLiteral("1"));
        g.setText(PrintRow::Title, 2, QStringLiteral("DW"));
        const QStringList captions{QStringLiteral("序号"), QStringLiteral("名称"), QStringLiteral("金额")};
        for (int c = 0; c < 3; ++c) {
            g.setText(PrintRow::Header1, c, captions[c]);
            g.setText(PrintRow::Header2, c, captions[c]);
            // Code 7 aligns the amount column to the right, and that is what makes its 0.00 come
            // out blank.
            g.setText(PrintRow::Alignment, c, c == 2 ? QStringLiteral("7") : QStringLiteral("1"));
            g.setColWidth(c, 1134);
        }
        g.setText(PrintRow::Metadata, 0, QStringLiteral("1"));
        g.setText(PrintRow::Metadata, 2, QStringLiteral("0.00"));
        g.setText(PrintRow::Metadata + 1, 2, QStringLiteral("12.50"));
        // Has to follow the filling of data, since the title and body grids are made from it.
        ShowPrintTable(owner.data, owner.title, owner.body);
    }
    void TearDown() override { outputHooks().exportWord = nullptr; }

    // The page mode stays unset, which asks for the table on show.
    OutputRequest table() const
    {
        OutputRequest r;
        r.reportNumbers = {QStringLiteral("3")};
        return r;
    }
    // The number picks the file at both ends: cover(5) reads the template FM5.docx and writes
    // Word/FM5.docx.
    OutputRequest cover(int number) const
    {
        OutputRequest r;
        r.reportNumbers = {QString::number(number)};
        r.pageMode = QStringLiteral("FM");
        return r;
    }
    QString wordFile(const QString& name) const { return QDir(dir.path()).filePath(QStringLiteral("Word/") + name); }

    QTemporaryDir dir;
    ui::RecordingResponder boxes;
    sys::RecordingUrlOpener opener;
    FakeOwner owner;
};

}  // namespace

TEST_F(WordExport, TheShownTableGoesToTheWordFolderUnderItsTitleAndIsOpened)
{
    ASSERT_TRUE(outputHooks().exportWord);
    outputHooks().exportWord(owner, table());
    // The slash and the colon of the title each become an underscore in the file name. The page
    // header checked below keeps the title as it was typed.
    const QString path = wordFile(QStringLiteral("分部_分项_清单.docx"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), path);
    office::DocxReadDocument d;
    ASSERT_TRUE(office::readDocx(path, d));
    ASSERT_EQ(d.tables.size(), 1);
    EXPECT_EQ(d.tables[0].rowCount(), 4);
    EXPECT_EQ(d.tables[0].text(2, 2), QString());  // a zero of a right-aligned column
    EXPECT_EQ(d.tables[0].text(3, 2), QStringLiteral("12.50"));
    EXPECT_EQ(d.headerParagraphs.value(0), QStringLiteral("分部/分项:清单"));
    // Scope DW joins all three names, from entries 3, 4 and 5 of the cover fields, without a
    // separator.
    EXPECT_EQ(d.headerParagraphs.value(1), QStringLiteral("工程名称：甲工程一号楼土建工程\t第 {PAGE} 页 共 {NUMPAGES} 页"));
    // Hidden files are counted too, so a temporary or lock file left beside the document would
    // fail the test.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("Word"))).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(WordExport, AnExistingDocumentIsReplacedOnlyOnYesAndOneInUseIsRefused)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("Word"))));
    const QString path = wordFile(QStringLiteral("分部_分项_清单.docx"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    // The answer is queued before the call because the export asks its question while it runs. On
    // No the old bytes stay and nothing is opened.
    boxes.queueAnswers({ui::Answer::No});
    outputHooks().exportWord(owner, table());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("输出文件已经存在，是否覆盖？")});
    EXPECT_EQ(readAll(path), QByteArray("old"));
    EXPECT_TRUE(opener.urls().isEmpty());

    boxes.clear();
    {
        // This is the name LibreOffice gives the lock file of an open document. Its mere presence
        // counts: the handle is closed at the end of the block, the file stays. The refusal is the
        // only message, so the overwrite question is not reached.
        QFile lock(wordFile(QStringLiteral(".~lock.分部_分项_清单.docx#")));
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    }
    outputHooks().exportWord(owner, table());
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Word文件已经打开，请关闭后重试")});
    EXPECT_EQ(readAll(path), QByteArray("old"));
    // Without this the last run, the one answered Yes, would be refused as well.
    QFile::remove(wordFile(QStringLiteral(".~lock.分部_分项_清单.docx#")));

    boxes.clear();
    boxes.queueAnswers({ui::Answer::Yes});
    outputHooks().exportWord(owner, table());
    office::DocxReadDocument d;
    EXPECT_TRUE(office::readDocx(path, d));
    // One URL after three exports: only the accepted run opened its document.
    EXPECT_EQ(opener.urls().size(), 1);
}

TEST_F(WordExport, ACoverIsFilledFromItsTemplateAndSavedFilled)
{
    const QString shipped = refdata(QStringLiteral("SysFile/PrintSet/FM5.docx"));
    if (!QFileInfo::exists(shipped))
        GTEST_SKIP() << "the reference data is not built";
    // QFile::copy does not create folders, so the template's folder has to exist first.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("SysFile/PrintSet"))));
    const QString templ = word::coverTemplatePath(dir.path(), 5);
    ASSERT_TRUE(QFile::copy(shipped, templ));
    const QByteArray before = readAll(templ);

    outputHooks().exportWord(owner, cover(5));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.lastText().toStdString();
    // Template and result share the name FM5.docx and differ only in their folder, hence the check
    // that the template's bytes are unchanged.
    const QString path = wordFile(QStringLiteral("FM5.docx"));
    ASSERT_EQ(opener.urls().size(), 1);
    EXPECT_EQ(opener.urls().first().toLocalFile(), path);
    EXPECT_EQ(readAll(templ), before);  // the template is only read
    office::DocxReadDocument d;
    ASSERT_TRUE(office::readDocx(path, d));
    ASSERT_FALSE(d.tables.isEmpty());
    QStringList texts;
    for (const auto& row : d.tables[0].rows)
        for (const office::DocxReadCell& c : row)
            texts << c.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("张三")));        // BZR
    EXPECT_TRUE(texts.contains(QStringLiteral("李四")));        // SHR
    EXPECT_TRUE(texts.contains(QStringLiteral("甲工程")));      // WorkName
    EXPECT_TRUE(texts.contains(QStringLiteral("零元整")));      // WorkPriceD, no fee files
    EXPECT_TRUE(texts.contains(QStringLiteral("0.00")));        // WorkPrice2X
    // A cell that still reads as a key would be a field the export left unfilled.
    for (const QString& t : texts)
        EXPECT_FALSE(covers::CoverKey(t).has_value()) << t.toStdString();
}

TEST_F(WordExport, AMissingCoverTemplateIsNamedAndNothingIsWritten)
{
    // No template was copied into this program folder, so FM9.docx cannot be found. The one
    // message has to name it.
    outputHooks().exportWord(owner, cover(9));
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_TRUE(boxes.lastText().contains(QStringLiteral("FM9.docx"))) << boxes.lastText().toStdString();
    EXPECT_FALSE(QFileInfo::exists(wordFile(QStringLiteral("FM9.docx"))));
    EXPECT_TRUE(opener.urls().isEmpty());
}

// Every cover the shipped report lists offer has its Word twin, holding the fields of the cover's
// grid template, each a key of the covers.
TEST(ShippedWordCovers, EveryOfferedCoverHasItsDocumentWithTheTemplatesFields)
{
    // The lists come from the source tree and the documents from the built reference data, so two
    // environment variables are needed. FM1.docx stands for the whole reference set when deciding
    // to skip.
    const QString lists = qEnvironmentVariable("MOFAN_SOURCE_DIR") + QStringLiteral("/data/pages/SysFile/PrintSet");
    if (!QFileInfo::exists(refdata(QStringLiteral("SysFile/PrintSet/FM1.docx"))))
        GTEST_SKIP() << "the reference data is not built";
    // A set, because the same cover number may be offered by more than one list.
    QSet<int> numbers;
    for (const QString& name : {QStringLiteral("QDBFn.tsv"), QStringLiteral("QDBFn1.tsv"), QStringLiteral("QDBFn2.tsv")}) {
        QFile f(lists + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
            const QStringList cells = line.split(QLatin1Char('\t'));
            // Cell 5 marks a cover row and cell 1 holds its number. The size check guards both
            // indexes and passes over the empty piece that split gives after a final newline.
            if (cells.size() > 5 && cells[5] == QStringLiteral("FM"))
                numbers.insert(cells[1].toInt());
        }
    }
    // Guards the loop below: if the lists were read wrongly and gave no numbers, it would pass
    // without checking anything.
    ASSERT_GE(numbers.size(), 10);
    CoverSource source;
    source.info = QStringList(32, QStringLiteral("值"));
    for (const int n : numbers) {
        SCOPED_TRACE(n);
        grid::GridModel templ;
        ASSERT_TRUE(grid::GridFile::load(refdata(QStringLiteral("SysFile/PrintSet/FM%1").arg(n)), templ));
        // A key repeated along a merging row is one field of the document, over the cells it spans.
        QStringList expected;
        for (int r = 1; r < templ.rows(); ++r) {
            QString previous;
            for (int c = 1; c < 10 && c < templ.cols(); ++c) {
                // A hidden column is passed over without touching previous, so a key repeated on
                // both sides of it still counts as one field.
                if (templ.colWidth(c) <= 0)
                    continue;
                const QString text = templ.text(r, c);
                // In a merging row the texts K, K, K give one expected field; in any other row
                // they give three.
                if (covers::CoverKey(text) && !(templ.mergeRow(r) && text == previous))
                    expected << text;
                previous = text;
            }
        }
        office::DocxReadDocument d;
        ASSERT_TRUE(office::readDocx(refdata(QStringLiteral("SysFile/PrintSet/FM%1.docx").arg(n)), d));
        ASSERT_EQ(d.tables.size(), 1);
        QStringList fields;
        for (const auto& row : d.tables[0].rows)
            for (const office::DocxReadCell& c : row)
                if (covers::CoverKey(c.text)) {
                    fields << c.text;
                    EXPECT_TRUE(covers::fieldValue(c.text, covers::CoverTarget::Word, source, {}).has_value())
                        << c.text.toStdString();
                }
        // The two lists are compared as sorted multisets: the order of the fields is free, but a
        // key missing or present once too often fails.
        expected.sort();
        fields.sort();
        EXPECT_EQ(fields, expected);
        EXPECT_FALSE(fields.isEmpty());
    }
}

// Pages going out: which pages a print takes, one job per print, the printers of the run, the PDF
// printer's file (asked for, replaced only after the question, never left half-written) and what
// a PDF holds when read back; the cover as one page; the page set-up a direct print uses.
#include "PrintTestSupport.h"

#include "platform/grid/GridFile.h"
#include "platform/system/FontFamilies.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "print/layout/CoverLayout.h"
#include "print/layout/PagePainter.h"
#include "print/window/DirectPrint.h"
#include "print/output/PrintOutput.h"
#include "print/output/PrintRange.h"
#include "reports/PreviewInputs.h"

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace print;
using namespace printtest;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// While alive, the process may no longer override file permissions (root included), so a
// read-only folder refuses new files as it does for any user.
class WithoutPermissionOverride {
public:
    WithoutPermissionOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutPermissionOverride()
    {
        if (m_lowered)
            syscall(SYS_capset, &m_header, m_saved);
    }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

}  // namespace

// The page list of every choice of the print dialog, refusals included.
TEST(PrintRange, ThePagesOfEachChoice)
{
    using R = PrintRange;
    using P = PageParity;
    struct Case {
        R range;
        const char* from;
        const char* to;
        P parity;
        int count, shown;
        std::optional<QList<int>> pages;
    };
    const std::vector<Case> cases = {
        {R::All, "1", "1", P::All, 5, 1, QList<int>{1, 2, 3, 4, 5}},
        {R::All, "1", "1", P::Odd, 5, 1, QList<int>{1, 3, 5}},
        {R::All, "1", "1", P::Even, 5, 1, QList<int>{2, 4}},
        // The page shown alone, whatever the parity.
        {R::Current, "9", "0", P::Odd, 5, 4, QList<int>{4}},
        {R::Current, "1", "1", P::Even, 5, 3, QList<int>{3}},
        {R::Pages, "2", "7", P::Even, 7, 1, QList<int>{2, 4, 6}},
        {R::Pages, "2", "7", P::Odd, 7, 1, QList<int>{3, 5, 7}},
        {R::Pages, "3", "3", P::All, 7, 1, QList<int>{3}},
        {R::Pages, "3", "3", P::Even, 7, 1, QList<int>{}},
        {R::Pages, "2页", " 4", P::All, 7, 1, QList<int>{2, 3, 4}},
        {R::Pages, "2.5", "3.5", P::All, 7, 1, QList<int>{2, 3, 4}},  // halves to even
        {R::Pages, "4", "3", P::All, 7, 1, std::nullopt},
        {R::Pages, "0", "3", P::All, 7, 1, std::nullopt},
        {R::Pages, "2", "8", P::All, 7, 1, std::nullopt},
        {R::Pages, "abc", "3", P::All, 7, 1, std::nullopt},
        {R::Pages, "1", "99999999999", P::All, 7, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        PrintChoice choice;
        choice.range = c.range;
        choice.fromText = QString::fromUtf8(c.from);
        choice.toText = QString::fromUtf8(c.to);
        choice.parity = c.parity;
        EXPECT_EQ(chosenPages(choice, c.count, c.shown), c.pages) << c.from << "-" << c.to << " " << int(c.range);
    }
    EXPECT_EQ(kBadRangeMessage, QStringLiteral("打印范围选择错误 ！"));
}

// The run's printer: the one the dialog chose while it is installed, else the system's default,
// else the PDF printer; the dialog opens at the kept one.
TEST(PrintOutput, TheCurrentPrinterOfTheRun)
{
    const QStringList names{QStringLiteral("前台"), QStringLiteral("财务室"), sys::kPdfPrinterName};
    {
        RecordingPrinters printers(names, QStringLiteral("财务室"));
        EXPECT_EQ(currentPrinterName(), QStringLiteral("财务室"));
        EXPECT_EQ(keptPrinterIndex(names), 0);
        keepPrinterName(QStringLiteral("前台"));
        EXPECT_EQ(currentPrinterName(), QStringLiteral("前台"));
        EXPECT_EQ(keptPrinterIndex(names), 0);
        keepPrinterName(sys::kPdfPrinterName);
        EXPECT_EQ(keptPrinterIndex(names), 2);
        keepPrinterName(QStringLiteral("已拆除"));
        EXPECT_EQ(currentPrinterName(), QStringLiteral("财务室"));
        EXPECT_EQ(keptPrinterIndex(names), 0);
    }
    RecordingPrinters none({sys::kPdfPrinterName}, QString());
    EXPECT_EQ(currentPrinterName(), sys::kPdfPrinterName);
    // The system's own list always ends with the PDF printer.
    EXPECT_EQ(sys::printerNames().last(), sys::kPdfPrinterName);
    EXPECT_EQ(sys::printerNames().count(sys::kPdfPrinterName), 1);
}

// A print is one job on its printer, copies set once; a printer that cannot be opened says so.
TEST(PrintOutput, AJobGoesWholeToItsPrinter)
{
    RecordingPrinters printers({QStringLiteral("前台"), QStringLiteral("坏的"), sys::kPdfPrinterName},
                               QStringLiteral("前台"), {QStringLiteral("坏的")});
    const grid::GridModel data = reportData(150);
    const PageSet set = reportPages(data);
    ASSERT_EQ(set.pages.size(), 5u);
    PrintJob job{{2, 4}, 3, QStringLiteral("清单")};
    EXPECT_EQ(printJob(set, job, QStringLiteral("前台")).status, PrintStatus::Printed);
    ASSERT_EQ(printers.jobs().size(), 1u);
    EXPECT_EQ(printers.jobs()[0].pages, (QList<int>{2, 4}));
    EXPECT_EQ(printers.jobs()[0].copies, 3);
    EXPECT_EQ(printers.jobs()[0].title, QStringLiteral("清单"));
    const PrintOutcome failed = printJob(set, job, QStringLiteral("坏的"));
    EXPECT_EQ(failed.status, PrintStatus::Failed);
    EXPECT_EQ(failed.reason, QStringLiteral("您没有装载打印机!"));
    EXPECT_EQ(printJob(set, job, QStringLiteral("不存在")).reason, kNoPrinterMessage);
    EXPECT_EQ(printers.jobs().size(), 1u);
}

// The chosen pages in one file of one print: pages, paper, the Chinese text and embedded fonts,
// read back with poppler.
TEST(PrintOutput, ThePdfPrinterWritesTheChosenPagesWithChineseTextInEmbeddedFonts)
{
    QTemporaryDir dir;
    RecordingPrinters printers({sys::kPdfPrinterName}, QString());
    ui::RecordingFileDialogResponder files;
    ui::RecordingResponder boxes;
    const grid::GridModel data = reportData(150);
    QtMeasurer measurer;
    LayoutInputs in;
    in.settings = a4Settings();
    in.minRowHeight = 400;
    in.work.projectName = QStringLiteral("某住宅楼");
    in.reports = {{1, &data}};
    const PageSet set = layoutReports(in, measurer);
    ASSERT_GE(set.pages.size(), 4u);
    const QString path = dir.filePath(QStringLiteral("清单.pdf"));
    files.queueAnswer(path);
    const PrintOutcome outcome = printJob(set, {{2, 4}, 2, QStringLiteral("分部分项工程量清单与计价表")}, sys::kPdfPrinterName);
    ASSERT_EQ(outcome.status, PrintStatus::Printed) << outcome.reason.toStdString();
    EXPECT_EQ(outcome.file, path);
    ASSERT_EQ(files.requests().size(), 1);
    EXPECT_EQ(files.lastRequest().kind, ui::FileDialogKind::Save);
    EXPECT_EQ(files.lastRequest().caption, QStringLiteral("打印到PDF文件"));
    EXPECT_TRUE(files.lastRequest().start.endsWith(QStringLiteral("/分部分项工程量清单与计价表.pdf")))
        << files.lastRequest().start.toStdString();
    EXPECT_TRUE(boxes.requests().isEmpty());

    EXPECT_EQ(pdfPages(path), 2);  // each chosen page once, whatever the copies
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("分部分项工程量清单与计价表"))) << info.toStdString();  // the title
    const QString text = popplerOutput(QStringLiteral("pdftotext"), path);
    EXPECT_TRUE(text.contains(QStringLiteral("分部分项工程量清单与计价表"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("挖土方")));
    EXPECT_TRUE(text.contains(QStringLiteral("第2页 共")));
    EXPECT_TRUE(text.contains(QStringLiteral("第4页 共")));
    EXPECT_FALSE(text.contains(QStringLiteral("第3页 共")));
    // Every font of the file is embedded, the CJK ones among them.
    const QStringList fonts = popplerOutput(QStringLiteral("pdffonts"), path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(fonts.size(), 2) << fonts.join(QLatin1Char('\n')).toStdString();
    bool cjk = false;
    for (const QString& line : fonts.mid(2)) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_GE(f.size(), 5) << line.toStdString();
        EXPECT_EQ(f.at(f.size() - 5), QStringLiteral("yes")) << "not embedded: " << line.toStdString();
        cjk = cjk || line.contains(QStringLiteral("CJK"));
    }
    EXPECT_TRUE(cjk) << fonts.join(QLatin1Char('\n')).toStdString();

    // The next print proposes the folder used last.
    files.queueAnswer(QString());
    EXPECT_EQ(printJob(set, {{1}, 1, QStringLiteral("a/b:c")}, sys::kPdfPrinterName).status, PrintStatus::Cancelled);
    EXPECT_EQ(files.lastRequest().start, dir.filePath(QStringLiteral("a_b_c.pdf")));
}

// An existing file is replaced only after the question; "否" goes back to the file question, and
// a cancel there prints nothing and keeps the file.
TEST(PrintOutput, ThePdfPrinterAsksBeforeReplacingAFile)
{
    QTemporaryDir dir;
    RecordingPrinters printers({sys::kPdfPrinterName}, QString());
    const PageSet set = reportPages(reportData(3));
    const QString path = dir.filePath(QStringLiteral("旧.pdf"));
    writeFile(path, "old");
    ui::RecordingFileDialogResponder files;
    ui::RecordingResponder boxes;
    files.queueAnswers({path, QString()});
    boxes.queueAnswers({ui::Answer::No});
    EXPECT_EQ(printJob(set, {{1}, 1, QStringLiteral("旧")}, sys::kPdfPrinterName).status, PrintStatus::Cancelled);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), ui::overwriteQuestion(path));
    EXPECT_EQ(files.requests().size(), 2);
    EXPECT_EQ(readAll(path), QByteArray("old"));

    files.queueAnswer(path);
    boxes.queueAnswers({ui::Answer::Yes});
    EXPECT_EQ(printJob(set, {{1}, 1, QStringLiteral("旧")}, sys::kPdfPrinterName).status, PrintStatus::Printed);
    EXPECT_EQ(pdfPages(path), 1);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("旧.pdf")});
}

// A read-only folder, a full disk, a folder in the file's place: the reason is said, the old file
// stays as it was and no part of the new one is left. A file open elsewhere is replaced whole; its
// reader keeps what it opened.
TEST(PrintOutput, AFileThatCannotBeWrittenIsExplainedAndNothingIsHalfWritten)
{
    const PageSet set = reportPages(reportData(100));
    RecordingPrinters printers({sys::kPdfPrinterName}, QString());
    ui::RecordingFileDialogResponder files;
    ui::RecordingResponder boxes;
    boxes.setDefaultAnswer(ui::Answer::Yes);

    struct Case {
        const char* name;
        std::function<PrintOutcome(const QString& folder, const QString& path)> run;
    };
    auto print = [&](const QString& path) {
        files.queueAnswer(path);
        return printJob(set, {{1, 2, 3}, 1, QStringLiteral("表")}, sys::kPdfPrinterName);
    };
    const std::vector<Case> cases = {
        {"read-only folder",
         [&](const QString& folder, const QString& path) {
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
             WithoutPermissionOverride asAUser;
             const PrintOutcome o = print(path);
             QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             return o;
         }},
        {"full disk",
         [&](const QString&, const QString& path) {
             PrintOutcome o;
             withFileSizeLimit(4096, [&] { o = print(path); });
             return o;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("报表.pdf"));
        writeFile(path, "old");
        const PrintOutcome o = c.run(dir.path(), path);
        EXPECT_EQ(o.status, PrintStatus::Failed);
        EXPECT_TRUE(o.reason.startsWith(QStringLiteral("无法写入文件“报表.pdf”："))) << o.reason.toStdString();
        EXPECT_GT(o.reason.size(), QStringLiteral("无法写入文件“报表.pdf”：").size());
        EXPECT_EQ(readAll(path), QByteArray("old"));
        EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("报表.pdf")});
    }

    QTemporaryDir dir;
    const QString folderInPlace = dir.filePath(QStringLiteral("目录.pdf"));
    ASSERT_TRUE(QDir().mkpath(folderInPlace));
    const PrintOutcome blocked = print(folderInPlace);
    EXPECT_EQ(blocked.status, PrintStatus::Failed);
    EXPECT_TRUE(blocked.reason.startsWith(QStringLiteral("无法写入文件“目录.pdf”"))) << blocked.reason.toStdString();
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    const QString inUse = dir.filePath(QStringLiteral("打开着.pdf"));
    writeFile(inUse, "old");
    QFile reader(inUse);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    EXPECT_EQ(print(inUse).status, PrintStatus::Printed);
    EXPECT_EQ(reader.readAll(), QByteArray("old"));
    EXPECT_EQ(pdfPages(inUse), 3);
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("打开着.pdf")});
}

// A paper chosen for the PDF printer in its page set-up takes the pages, centred at its top.
TEST(PrintOutput, ThePaperKeptForThePdfPrinterTakesThePages)
{
    QTemporaryDir dir;
    RecordingPrinters printers({sys::kPdfPrinterName}, QString());
    ui::RecordingFileDialogResponder files;
    keepPageLayout(sys::kPdfPrinterName, QPageLayout(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF()));
    QPrinter printer;
    ASSERT_TRUE(preparePrinter(printer, sys::kPdfPrinterName));
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A3);
    EXPECT_FALSE(preparePrinter(printer, QStringLiteral("没有这台打印机")));
    const QString path = dir.filePath(QStringLiteral("a3.pdf"));
    files.queueAnswer(path);
    ASSERT_EQ(printJob(reportPages(reportData(40)), {{1, 2}, 1, QString()}, sys::kPdfPrinterName).status,
              PrintStatus::Printed);
    EXPECT_EQ(pdfPages(path), 2);
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), path);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+119[01](\\.\\d+)? x 84[12](\\.\\d+)? pts"))))
        << info.toStdString();
}

// A list of pages goes to one printer job: a PDF printer of Qt's gets one file of those pages.
TEST(PrintOutput, PagesOfAListPrintAsOneJob)
{
    QTemporaryDir dir;
    const PageSet set = reportPages(reportData(150));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    printer.setOutputFileName(path);
    EXPECT_EQ(printPages(set, printer, QList<int>{5, 1, 3}), QString());
    EXPECT_EQ(pdfPages(path), 3);
    const QString text = popplerOutput(QStringLiteral("pdftotext"), path);
    ASSERT_GE(text.indexOf(QStringLiteral("第5")), 0) << text.toStdString();
    EXPECT_LT(text.indexOf(QStringLiteral("第5")), text.indexOf(QStringLiteral("第1")));
    EXPECT_FALSE(printPages(set, printer, QList<int>{9}).isEmpty());
}

// The cover grid as one undecorated page: shown cells only, from the margins' corner, merged runs
// as one cell, fonts and alignment of each cell, borders on the merged cell's sides, scaled down
// whole when it does not fit.
TEST(CoverLayout, TheCoverGridBecomesOnePage)
{
    grid::GridModel g;
    g.setRows(5);
    g.setCols(5);
    g.setFixedRows(1);
    g.setFixedCols(1);
    g.setColWidth(0, 300);
    g.setColWidth(1, 2000);
    g.setColWidth(2, 3000);
    g.setColWidth(3, 0);  // an attribute column
    g.setRowHeight(0, 300);
    g.setRowHeight(1, 1100);
    g.setRowHeight(2, 600);
    g.setRowHeight(3, 0);
    g.setMergeCells(grid::MergeMode::Free);
    g.setMergeRow(1, true);
    g.setText(0, 1, QStringLiteral("A"));
    for (int c = 1; c <= 2; ++c)
        g.setText(1, c, QStringLiteral("招标工程量清单"));
    g.setText(1, 3, QStringLiteral("宋体"));
    g.setFontSize(grid::CellRange(1, 1, 1, 2), 20);
    g.setBold(grid::CellRange(1, 1, 1, 2), true);
    g.setCellAlignment(grid::CellRange(1, 1, 1, 2), grid::Alignment::CenterCenter);
    g.setText(2, 1, QStringLiteral("招 标 人："));
    g.setCellAlignment(grid::CellRange(2, 1), grid::Alignment::RightBottom);
    g.setText(2, 2, QStringLiteral("某公司"));
    g.setFontName(grid::CellRange(2, 2), QStringLiteral("黑体"));
    g.setText(3, 1, QStringLiteral("藏起来的行"));
    g.setText(4, 1, QStringLiteral("默认高度"));
    grid::CellBorders b;
    b.left = b.right = b.top = b.bottom = 1;
    g.setBorders(grid::CellRange(1, 1, 1, 2), b);

    const reports::PrintSettings s = a4Settings();
    const PageSet set = layoutCover(g, s.page);
    ASSERT_EQ(set.pages.size(), 1u);
    const Page& p = set.pages[0];
    const double left = 20 * 56.7, top = 20 * 56.7;
    auto text = [&p](const QString& t) -> const PageText* {
        for (const PageText& x : p.texts)
            if (x.text == t)
                return &x;
        return nullptr;
    };
    ASSERT_EQ(p.texts.size(), 4u);  // the header, the attribute column and the hidden row stay out
    const PageText* title = text(QStringLiteral("招标工程量清单"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->box, QRectF(left, top, 5000, 1100));
    EXPECT_EQ(title->font, (FontSpec{QStringLiteral("宋体"), 20, true, false, false}));
    EXPECT_EQ(title->align, HAlign::Center);
    const PageText* label = text(QStringLiteral("招 标 人："));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->box, QRectF(left, top + 1100, 2000, 600));
    EXPECT_EQ(label->align, HAlign::Right);
    EXPECT_EQ(label->valign, VAlign::Bottom);
    EXPECT_EQ(label->font.size, 9);
    EXPECT_EQ(text(QStringLiteral("某公司"))->font.family, QStringLiteral("黑体"));
    EXPECT_EQ(text(QStringLiteral("默认高度"))->box, QRectF(left, top + 1700, 2000, kCoverDefaultRowHeight));
    // The merged title's frame: four sides, none between its two cells.
    ASSERT_EQ(p.lines.size(), 6u);
    for (const PageLine& l : p.lines) {
        EXPECT_EQ(l.pen, kCoverBorderPixel);
        EXPECT_FALSE(l.line.x1() == left + 2000 && l.line.x2() == left + 2000) << "a line inside the merged cell";
    }
    EXPECT_TRUE(p.reports.isEmpty());

    // Wider than the paper's room: scaled down whole.
    g.setColWidth(2, 2 * 9622);
    const PageSet wide = layoutCover(g, s.page);
    ASSERT_EQ(wide.pages.size(), 1u);
    const double room = (210 - 40) * 56.7;
    const double scale = room / (2000 + 2 * 9622 + kCoverDefaultColWidth);  // the last column keeps the default
    EXPECT_NEAR(wide.pages[0].texts[0].box.width(), (2000 + 2 * 9622) * scale, 1e-6);
    EXPECT_NEAR(wide.pages[0].texts[0].font.size, 20 * scale, 1e-9);

    // Nothing shown, no page.
    grid::GridModel empty;
    empty.setRows(1);
    empty.setCols(1);
    empty.setFixedRows(1);
    empty.setFixedCols(1);
    EXPECT_TRUE(layoutCover(empty, s.page).pages.empty());
}

// The report's print data from its file, its title for the job, a cover alone; a missing report
// is named.
TEST(DirectPrint, PagesOfTheShownReportOrCover)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("PrintData"));
    ASSERT_TRUE(grid::GridFile::save(reportData(50), reports::printDataPathOf(dir.path(), 7)));
    DirectPrintInputs in;
    in.workFolder = dir.path();
    in.reportNumbers = {7};
    in.settings = a4Settings();
    in.rowHeight = 400;
    FixedMeasurer m;
    QString title;
    const PageSet set = directPrintPages(in, m, &title);
    EXPECT_EQ(title, QStringLiteral("分部分项工程量清单与计价表"));
    ASSERT_EQ(set.pages.size(), 2u);
    // Fitted: eight columns share the printable width.
    const PageText* cell = set.pages[0].cellAt(1, 0, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_NEAR(cell->box.width(), 170 * 56.7 / 8, 1);

    in.reportNumbers = {8};
    EXPECT_EQ(directPrintPages(in, m).messages, QStringList{missingReportMessage(8)});

    grid::GridModel cover;
    cover.setRows(2);
    cover.setCols(2);
    cover.setFixedRows(1);
    cover.setFixedCols(1);
    cover.setText(1, 1, QStringLiteral("封面"));
    in.cover = &cover;
    const PageSet coverSet = directPrintPages(in, m);
    ASSERT_EQ(coverSet.pages.size(), 1u);
    EXPECT_EQ(coverSet.pages[0].texts.size(), 1u);
}

// Font lists offer the settings' names first, then the installed families, and a stored name
// that is neither, each once.
TEST(FontFamilies, FontListsOfferTheSettingsNamesTheInstalledFamiliesAndStoredNames)
{
    const QStringList offered = sys::offeredFontNames({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("宋体"),
                                                       QStringLiteral("DejaVu Sans")},
                                                      {QStringLiteral("华文行楷"), QStringLiteral("黑体"), QString()});
    EXPECT_EQ(offered, (QStringList{QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("楷体"),
                                    QStringLiteral("仿宋"), QStringLiteral("微软雅黑"), QStringLiteral("Noto Serif CJK SC"),
                                    QStringLiteral("DejaVu Sans"), QStringLiteral("华文行楷")}));
}

#pragma once
// Printing tests: a printer system of the test's own whose printers record the jobs they get,
// report pages laid out with the fixed measurer, and reading PDFs back with poppler's tools.
#include "common/TestFiles.h"
#include "platform/grid/GridModel.h"
#include "platform/system/Printers.h"
#include "print/layout/PageLayout.h"
#include "print/output/PrintOutput.h"
#include "reports/PrintTable.h"

#include <QProcess>
#include <QTest>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace printtest {

struct RecordedJob {
    QString printer;
    QList<int> pages;
    int copies = 1;
    QString title;
    int pagesInSet = 0;
};

// Puts a printer system in place for the test: the named printers record their jobs (those in
// `unopenable` cannot be opened), the PDF printer is the real one. Restores the run's on the way
// out, and forgets what the run kept.
class RecordingPrinters {
public:
    RecordingPrinters(QStringList names, QString defaultName, QStringList unopenable = {})
        : m_saved(print::printerSystem())
    {
        print::forgetPrinterChoices();
        auto jobs = m_jobs;
        print::printerSystem().names = [names] { return names; };
        print::printerSystem().defaultName = [defaultName] { return defaultName; };
        print::printerSystem().open = [jobs, names, unopenable](const QString& name) -> std::unique_ptr<print::PrintDevice> {
            if (sys::isPdfPrinter(name))
                return print::systemPrinters().open(name);
            if (!names.contains(name) || unopenable.contains(name))
                return nullptr;
            return std::make_unique<Device>(name, jobs);
        };
    }
    ~RecordingPrinters()
    {
        print::printerSystem() = m_saved;
        print::forgetPrinterChoices();
    }
    RecordingPrinters(const RecordingPrinters&) = delete;
    RecordingPrinters& operator=(const RecordingPrinters&) = delete;

    const std::vector<RecordedJob>& jobs() const { return *m_jobs; }

private:
    using Jobs = std::shared_ptr<std::vector<RecordedJob>>;
    class Device : public print::PrintDevice {
    public:
        Device(QString name, Jobs jobs) : m_name(std::move(name)), m_jobs(std::move(jobs)) {}
        QString name() const override { return m_name; }
        print::PrintOutcome print(const print::PageSet& set, const print::PrintJob& job) override
        {
            m_jobs->push_back({m_name, job.pages, job.copies, job.title, int(set.pages.size())});
            return {};
        }

    private:
        QString m_name;
        Jobs m_jobs;
    };
    print::PrinterSystem m_saved;
    Jobs m_jobs = std::make_shared<std::vector<RecordedJob>>();
};

// Print data of a report: eight columns of 1000 twips under one heading row, a Chinese title and
// `bodyRows` rows of numbers.
inline grid::GridModel reportData(int bodyRows, const QString& title = QStringLiteral("分部分项工程量清单与计价表"))
{
    constexpr int cols = 8;
    grid::GridModel g;
    g.setRows(reports::PrintRow::Metadata + bodyRows);
    g.setCols(cols);
    g.setFixedRows(reports::PrintRow::Metadata);
    g.setText(0, 0, title);
    g.setText(0, 1, QStringLiteral("1"));
    g.setText(0, 2, QStringLiteral("DW"));
    for (int c = 0; c < cols; ++c) {
        g.setColWidth(c, 1000);
        g.setText(reports::PrintRow::Header1, c, QStringLiteral("项目%1").arg(c));
        g.setText(reports::PrintRow::Header2, c, QStringLiteral("项目%1").arg(c));
    }
    for (int r = 0; r < bodyRows; ++r)
        for (int c = 0; c < cols; ++c)
            g.setText(reports::PrintRow::Metadata + r, c, c == 1 ? QStringLiteral("挖土方") : QString::number(r * 10 + c));
    return g;
}

inline reports::PrintSettings a4Settings()
{
    reports::PrintSettings s;
    s.page.paperWidth = 210;
    s.page.paperHeight = 297;
    s.page.marginTop = s.page.marginBottom = s.page.marginLeft = s.page.marginRight = 20;
    s.page.titleFont = QStringLiteral("黑体");
    s.page.titleSize = 16;
    s.page.headingFont = QStringLiteral("宋体");
    s.page.headingSize = 10;
    s.page.bodyFont = QStringLiteral("宋体");
    s.page.bodySize = 10;
    s.table.borderWidth = 2;
    s.table.innerWidth = 1;
    s.table.gridLines = 3;
    return s;
}

using testfiles::withFileSizeLimit;

// The pages of one report laid out with the fixed measurer: 32 body rows a page. The pages keep a
// copy of the data, which may be a temporary.
inline print::PageSet reportPages(const grid::GridModel& given)
{
    const auto kept = std::make_shared<const grid::GridModel>(given);
    const grid::GridModel& data = *kept;
    print::LayoutInputs in;
    in.settings = a4Settings();
    in.printKind = QStringLiteral("L");
    in.minRowHeight = 400;
    in.work.projectName = QStringLiteral("某住宅楼");
    in.work.unitWorkName = QStringLiteral("土建");
    in.reports = {{1, &data, kept}};
    print::FixedMeasurer m;
    return print::layoutReports(in, m);
}

// The output of a poppler tool on a file ("pdfinfo", "pdftotext", "pdffonts").
inline QString popplerOutput(const QString& tool, const QString& file)
{
    QProcess p;
    QStringList args{file};
    if (tool == QStringLiteral("pdftotext"))
        args = {QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")};
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Waits, letting events run, until the condition holds (a second at most).
template <class F>
bool waitFor(F condition)
{
    for (int i = 0; i < 100 && !condition(); ++i)
        QTest::qWait(10);
    return condition();
}

// The page count pdfinfo reads.
inline int pdfPages(const QString& file)
{
    for (const QString& line : popplerOutput(QStringLiteral("pdfinfo"), file).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

}  // namespace printtest

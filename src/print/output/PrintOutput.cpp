/*
 * Sends print jobs to a printer chosen by name and remembers, while the program runs, the printer
 * picked, the paper set for each printer and the folder of the last PDF. printJob lets the
 * replaceable PrinterSystem open a device: a system device sets up a QPrinter and paints the pages
 * on it, the PDF device asks for a path and writes a file. Both look up the paper kept under their
 * printer's name, so a page setup counts only if it was kept before the job is printed. The
 * remembered choices live in one static object that these functions share.
 */
#include "print/output/PrintOutput.h"
#include "platform/system/Printers.h"
#include "platform/ui/FileDialog.h"
#include "print/layout/PagePainter.h"
#include "startup/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace print {

namespace {

// An empty keptPrinter means that nothing was chosen yet. The key of layouts is the exact printer
// name, so a lookup must spell it as keepPageLayout received it.
struct RunState {
    QString keptPrinter;
    QHash<QString, QPageLayout> layouts;
    QString pdfFolder;
};

RunState& run()
{
    static RunState state;
    return state;
}

// A printer of the system: the job goes out with its copies set once.
class SystemPrintDevice : public PrintDevice {
public:
    explicit SystemPrintDevice(QString name) : m_name(std::move(name)) {}
    QString name() const override { return m_name; }
    PrintOutcome print(const PageSet& set, const PrintJob& job) override
    {
        QPrinter printer(QPrinter::HighResolution);
        if (!preparePrinter(printer, m_name))
            return {PrintStatus::Failed, kNoPrinterMessage, {}};
        printer.setDocName(job.title);
        // A kept layout brings its own orientation, already applied by preparePrinter; setting the
        // job's orientation as well would undo the user's page setup.
        if (!keptPageLayout(m_name))
            printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        if (job.copies > 1) {
            printer.setCopyCount(job.copies);
            // Pages 1 and 2 in two copies come out as 1, 2, 1, 2.
            printer.setCollateCopies(true);
        }
        // An empty text means success, here and in the PDF device.
        const QString reason = printPages(set, printer, job.pages);
        if (!reason.isEmpty())
            return {PrintStatus::Failed, reason, {}};
        return {};
    }

private:
    QString m_name;
};

// The PDF printer: the job becomes a file the user names; a file holds each page once, whatever
// the copies.
class PdfPrintDevice : public PrintDevice {
public:
    QString name() const override { return sys::kPdfPrinterName; }
    PrintOutcome print(const PageSet& set, const PrintJob& job) override
    {
        // Asked before any writing, so a cancelled job leaves no file behind.
        const QString path = askPdfPath(job.title);
        if (path.isEmpty())
            return {PrintStatus::Cancelled, {}, {}};
        const std::optional<QPageLayout> paper = keptPageLayout(sys::kPdfPrinterName);
        const QString reason = paper ? writePdf(set, path, job.title, job.pages, *paper)
                                     : writePdf(set, path, job.title, job.pages);
        if (!reason.isEmpty())
            return {PrintStatus::Failed, reason, {}};
        return {PrintStatus::Printed, {}, path};
    }
};

// Turns a title into a file name: " 2024/A:1 " becomes "2024_A_1", with control characters
// replaced too. Leading dots go after the replacing, and a title with nothing left, such as "..",
// takes the fixed name.
QString fileNameOf(const QString& title)
{
    QString name;
    for (const QChar ch : title.trimmed())
        name += ch.unicode() < 32 || QStringLiteral("\\/:*?\"<>|").contains(ch) ? QLatin1Char('_') : ch;
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("报表") : name;
}

}  // namespace

PrinterSystem systemPrinters()
{
    PrinterSystem s;
    // Asked again at each call, so the list and the default follow printers added or removed
    // during the run.
    s.names = [] { return sys::printerNames(); };
    s.defaultName = [] { return sys::defaultPrinterName(); };
    s.open = [](const QString& name) -> std::unique_ptr<PrintDevice> {
        // The PDF name is tested first because it is not looked up among the installed printers.
        if (sys::isPdfPrinter(name))
            return std::make_unique<PdfPrintDevice>();
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            return nullptr;
        return std::make_unique<SystemPrintDevice>(name);
    };
    return s;
}

// Returns a reference to the one instance, so assigning to it replaces the printers for printJob
// and currentPrinterName alike; systemPrinters runs only at the first call.
PrinterSystem& printerSystem()
{
    static PrinterSystem system = systemPrinters();
    return system;
}

QString keptPrinterName() { return run().keptPrinter; }

void keepPrinterName(const QString& name) { run().keptPrinter = name; }

// A kept printer missing from the list gives -1, which becomes 0. An empty list gives 0 too, so
// the result is a valid index only when there are names.
int keptPrinterIndex(const QStringList& names)
{
    const int i = run().keptPrinter.isEmpty() ? -1 : int(names.indexOf(run().keptPrinter));
    return std::max(i, 0);
}

QString currentPrinterName()
{
    const PrinterSystem& s = printerSystem();
    // Calling an empty std::function throws, so each member is tested before use.
    const QStringList names = s.names ? s.names() : QStringList();
    // A kept printer that left the list is passed over but not forgotten; it is used again once it
    // is back.
    if (!run().keptPrinter.isEmpty() && names.contains(run().keptPrinter))
        return run().keptPrinter;
    const QString fallback = s.defaultName ? s.defaultName() : QString();
    return fallback.isEmpty() ? sys::kPdfPrinterName : fallback;
}

std::optional<QPageLayout> keptPageLayout(const QString& printerName)
{
    const auto it = run().layouts.constFind(printerName);
    if (it == run().layouts.cend())
        return std::nullopt;
    return *it;
}

void keepPageLayout(const QString& printerName, const QPageLayout& layout) { run().layouts.insert(printerName, layout); }

void forgetPrinterChoices() { run() = RunState{}; }

// The name is checked and the printer selected first, the kept paper comes last, so that the
// layout acts on the output format and printer the job will use.
bool preparePrinter(QPrinter& printer, const QString& name)
{
    if (sys::isPdfPrinter(name)) {
        printer.setOutputFormat(QPrinter::PdfFormat);
    } else {
        if (name.isEmpty() || QPrinterInfo::printerInfo(name).isNull())
            return false;
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(name);
        if (!printer.isValid())
            return false;
    }
    if (const std::optional<QPageLayout> layout = keptPageLayout(name))
        printer.setPageLayout(*layout);
    return true;
}

// Each remembered or configured folder must still exist, since it may have been removed since; the
// home folder is the last resort and is taken untested.
QString proposedPdfPath(const QString& title)
{
    QString folder = run().pdfFolder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = modStart::AppFolders.AppPath;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    return QDir(folder).filePath(fileNameOf(title) + QStringLiteral(".pdf"));
}

QString askPdfPath(const QString& title)
{
    ui::SaveOptions options;
    options.defaultSuffix = QStringLiteral("pdf");
    const QString path = ui::getSaveFileName(kPdfFileCaption, proposedPdfPath(title), kPdfFileFilter, options);
    // Only a confirmed choice moves the remembered folder; cancelling keeps the earlier one.
    if (!path.isEmpty())
        run().pdfFolder = QFileInfo(path).absolutePath();
    return path;
}

PrintOutcome printJob(const PageSet& set, const PrintJob& job, const QString& printerName)
{
    const PrinterSystem& s = printerSystem();
    // The device belongs to this call and is destroyed on return, after its print has finished.
    std::unique_ptr<PrintDevice> device = s.open ? s.open(printerName) : nullptr;
    if (!device)
        return {PrintStatus::Failed, kNoPrinterMessage, {}};
    return device->print(set, job);
}

}  // namespace print

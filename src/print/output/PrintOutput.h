#pragma once
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QPrinter;

namespace print {
struct PageSet;
}

// Pages going out: one print job per print, on a printer of the run's list (the system's printers
// and the PDF printer, which writes a file the user names).
namespace print {

inline const QString kNoPrinterMessage = QStringLiteral("您没有装载打印机!");
inline const QString kPdfFileCaption = QStringLiteral("打印到PDF文件");
inline const QString kPdfFileFilter = QStringLiteral("PDF文件(*.pdf)|*.pdf");

// One print job: the pages (from 1, in order) and the copies of the whole job.
struct PrintJob {
    QList<int> pages;
    int copies = 1;
    QString title;  // the job's name; the PDF printer proposes it as the file's name
    bool landscape = false;  // the printer's paper turned, unless its page setup chose otherwise
};

enum class PrintStatus { Printed, Cancelled, Failed };
struct PrintOutcome {
    PrintStatus status = PrintStatus::Printed;
    QString reason;  // why it failed
    QString file;    // the PDF printer: the file written
};

// A printer that takes jobs.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual QString name() const = 0;
    virtual PrintOutcome print(const PageSet& set, const PrintJob& job) = 0;
};

// The printers of the run. Start-up leaves the system's; tests put their own in place.
struct PrinterSystem {
    std::function<QStringList()> names;       // in the system's order, the PDF printer last
    std::function<QString()> defaultName;     // the PDF printer when the system has none
    // The printer of a name, opened; nullptr when it cannot be opened.
    std::function<std::unique_ptr<PrintDevice>(const QString& name)> open;
};
PrinterSystem& printerSystem();
// The system's printers, as start-up leaves them.
PrinterSystem systemPrinters();

// The printer the print dialog chose last in this run (empty before the first choice); choosing
// one makes it the program's current printer.
QString keptPrinterName();
void keepPrinterName(const QString& name);
// Where the print dialog's list opens: at the kept printer, else at the first.
int keptPrinterIndex(const QStringList& names);
// The printer a print without a dialog goes to: the current printer while it is in the list, else
// the system's default printer, else the PDF printer.
QString currentPrinterName();

// The paper a printer's page setup ("属性") chose in this run, kept for its later jobs.
std::optional<QPageLayout> keptPageLayout(const QString& printerName);
void keepPageLayout(const QString& printerName, const QPageLayout& layout);
// Forgets the kept printer, papers and PDF folder (tests).
void forgetPrinterChoices();
// A printer set up for a name: the system printer of the name, or a PDF printer, with the paper
// kept for it. False when the name names no printer that can be opened.
bool preparePrinter(QPrinter& printer, const QString& name);

// The PDF printer's file: a name made of the title (characters no file name may hold become
// "_"), in the folder used last in this run, else the program folder, else the documents folder.
QString proposedPdfPath(const QString& title);
// Asks for the PDF file (the title proposed, the question before replacing a file); empty when
// the user cancelled.
QString askPdfPath(const QString& title);

// Prints a job on the named printer: "您没有装载打印机!" when it cannot be opened; the reason
// when the job failed. Says nothing itself.
PrintOutcome printJob(const PageSet& set, const PrintJob& job, const QString& printerName);

}  // namespace print

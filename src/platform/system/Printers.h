#pragma once
#include <QString>
#include <QStringList>

// The printers the program offers: the system's (CUPS) printers, and a printer that writes PDF
// files, which is always there.
namespace sys {

inline const QString kPdfPrinterName = QStringLiteral("打印到PDF文件");

// The system's printers in their order, then the PDF printer.
QStringList printerNames();
// The system's default printer; the PDF printer when the system has none.
QString defaultPrinterName();
bool isPdfPrinter(const QString& name);

}  // namespace sys

/*
 * The PDF printer is told apart by its name alone, and stands in for a missing default.
 */
#include "platform/system/Printers.h"

#include <QPrinterInfo>

namespace sys {

QStringList printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    // Keeps the name single and last, even if the system lists it too.
    names.removeAll(kPdfPrinterName);
    names.append(kPdfPrinterName);
    return names;
}

QString defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? kPdfPrinterName : name;
}

bool isPdfPrinter(const QString& name) { return name == kPdfPrinterName; }

}  // namespace sys

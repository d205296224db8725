/*
 * Maps each document kind to a fixed file name and opens that file from the unit work's folder.
 * The same name serves for the blank and for the working copy, so a renamed document needs its
 * blank renamed with it.
 */
#include "editor/sheets/UnitWorkDocuments.h"

#include "platform/system/DesktopOpen.h"
#include "platform/ui/MessageBox.h"
#include "storage/FileOperations.h"
#include "storage/PrjWindowInfo.h"
#include "storage/StorageFolders.h"

#include <QDir>
#include <QFileInfo>

namespace editor {

QString documentName(UnitWorkDocument document, qint32 pricingMode)
{
    switch (document) {
    case UnitWorkDocument::SettlementFiling: return QStringLiteral("济南市竣工结算备案文档.doc");
    case UnitWorkDocument::SettlementTables: return QStringLiteral("竣工结算表格.doc");
    case UnitWorkDocument::CompilationNotes:
        // Every mode other than kNormPricing gets the bill name.
        return pricingMode == kNormPricing ? QStringLiteral("定额编制说明.doc") : QStringLiteral("清单编制说明.doc");
    }
    // Reached only for a value outside the enumeration. OpenUnitWorkDocument then tests bare
    // folder paths, finds no file and returns false.
    return QString();
}

QString documentBlankFolder()
{
    return storage::AppPath() + QStringLiteral("/UserData");
}

bool OpenUnitWorkDocument(const PrjWindowInfo& slot, UnitWorkDocument document)
{
    const QString name = documentName(document, slot.PricingMode);
    const QString path = slot.WorkFolder + QLatin1Char('/') + name;
    // A document already in the folder is opened as it is, so the blank does not replace the
    // user's edits.
    if (!QFileInfo(path).isFile()) {
        const QString blank = documentBlankFolder() + QLatin1Char('/') + name;
        if (!QFileInfo(blank).isFile())
            return false;
        QString error;
        if (!storage::copyFile(blank, path, false, &error)) {
            ui::Warning(error);
            return false;
        }
    }
    if (!sys::openFile(path)) {
        ui::Warning(QStringLiteral("没有可以打开文档“%1”的程序。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return true;
}

}  // namespace editor

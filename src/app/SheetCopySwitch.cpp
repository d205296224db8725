#include "app/SheetCopySwitch.h"

#include "foundation/AppError.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/CommandBars.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QVariant>

#include <vector>

namespace app {
namespace {

const QString kOriginalTool = QStringLiteral("miFFile");
const QString kSortedTool = QStringLiteral("miFFileOrder1");
constexpr int kMarkerCol = 52;

void check(const grid::FileResult& result)
{
    if (!result)
        throw AppError(75, QStringLiteral("MDIfrmMain"), result.error);
}

// Saves the sheet as `saveAs`, then shows `show` when it exists. False when it does not.
bool swapCopies(grid::GridModel& sheet, const QString& workFolder, const QString& saveAs, const QString& show,
                const QString& marker)
{
    check(grid::GridFile::save(sheet, workFolder + QLatin1Char('/') + saveAs));
    const QString path = workFolder + QLatin1Char('/') + show;
    if (!QFileInfo(path).isFile())
        return false;
    // The sheet's settings (its column data: the bill standard, the calculation type, the lock,
    // the stage, the analysis options) belong to the unit work, not to one copy: the copy shown
    // takes them as they stand, whenever it was written.
    std::vector<QVariant> settings(static_cast<size_t>(sheet.cols()));
    for (int c = 0; c < sheet.cols(); ++c)
        settings[static_cast<size_t>(c)] = sheet.colData(c);
    check(grid::GridFile::load(path, sheet));
    for (int c = 0; c < sheet.cols() && c < static_cast<int>(settings.size()); ++c)
        sheet.setColData(c, settings[static_cast<size_t>(c)]);
    if (sheet.cols() <= kMarkerCol)
        sheet.setCols(kMarkerCol + 1);
    if (sheet.rows() < 1)
        sheet.setRows(1);
    sheet.setText(0, kMarkerCol, marker);
    return true;
}

// The sheet itself says which copy it is, whatever the main window's marks show (they follow the
// active editor, and another unit work may be active).
bool isSortedCopy(const grid::GridModel& sheet)
{
    return sheet.text(0, kMarkerCol).trimmed().toDouble() == 1;
}

}  // namespace

bool ShowOriginalSheet(grid::GridModel& sheet, const QString& workFolder, ui::CommandBars& bars)
{
    if (!isSortedCopy(sheet))
        return false;
    if (!swapCopies(sheet, workFolder, QStringLiteral("FB_2"), QStringLiteral("FB_1"), QStringLiteral("0")))
        return false;
    bars.setChecked(kOriginalTool, true);
    bars.setChecked(kSortedTool, false);
    bars.setCaption(QStringLiteral("miStatusClass"), kOriginalStatus);
    return true;
}

bool ShowSortedSheet(grid::GridModel& sheet, const QString& workFolder, ui::CommandBars& bars)
{
    if (isSortedCopy(sheet))
        return false;
    if (!swapCopies(sheet, workFolder, QStringLiteral("FB_1"), QStringLiteral("FB_2"), QStringLiteral("1"))) {
        ui::MsgBox(kNotSortedText, ui::Buttons::Ok, ui::Icon::Warning, ui::kProductTitle);
        return false;
    }
    bars.setChecked(kOriginalTool, false);
    bars.setChecked(kSortedTool, true);
    bars.setCaption(QStringLiteral("miStatusClass"), kSortedStatus);
    return true;
}

}  // namespace app

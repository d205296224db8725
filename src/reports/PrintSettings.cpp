#include "reports/PrintSettings.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"

#include <QDir>
#include <QStringList>

namespace reports {

namespace {

// Rows 1 to 19 of one settings column: row k is line k - 1 of the string.
class SettingRows {
public:
    explicit SettingRows(const QString& text)
    {
        QString plain = text;
        plain.remove(QLatin1Char('\r'));
        m_lines = plain.split(QLatin1Char('\n'));
    }
    QString text(int row) const { return m_lines.value(row - 1); }
    int whole(int row) const { return checked::roundedIntegerOr<int>(checked::leadingNumberOf(text(row)), 0); }
    bool yes(int row) const { return text(row) == QStringLiteral("是"); }

private:
    QStringList m_lines;
};

int gridLinesOf(const QString& text)
{
    if (text == QStringLiteral("标准"))
        return 3;
    if (text == QStringLiteral("仅横格"))
        return 1;
    if (text == QStringLiteral("仅竖格"))
        return 2;
    return 0;
}

QString loadCell(const QString& path, int row, int col)
{
    grid::GridModel g;
    const grid::FileResult loaded = grid::GridFile::load(path, g);
    if (!loaded)
        throw AppError(53, QStringLiteral("InitPrintTab"), loaded.error);
    return g.text(row, col);
}

}  // namespace

PrintSettings LoadPrintSet(const PrintSettingStrings& strings)
{
    PrintSettings s;
    const SettingRows page(strings.page);
    s.page.paperType = page.text(2);
    s.page.paperHeight = page.whole(3);
    s.page.paperWidth = page.whole(4);
    s.page.orientation = page.text(5);
    s.page.flip = page.yes(6);
    s.page.marginTop = page.whole(8);
    s.page.marginBottom = page.whole(9);
    s.page.marginLeft = page.whole(10);
    s.page.marginRight = page.whole(11);
    s.page.titleFont = page.text(13);
    s.page.titleSize = page.whole(14);
    s.page.headingFont = page.text(15);
    s.page.headingSize = page.whole(16);
    s.page.bodyFont = page.text(17);
    s.page.bodySize = page.whole(18);

    const SettingRows table(strings.table);
    s.table.borderWidth = table.whole(2);
    s.table.innerWidth = table.whole(3);
    s.table.gridLines = gridLinesOf(table.text(4));
    s.table.minRowHeight = table.whole(5);
    s.table.titleThroughRow = table.yes(7);
    s.table.boldTitles = table.yes(8);
    s.table.fillLastPage = table.yes(9);
    s.table.footerStyle = table.whole(10);
    s.table.pageSubtotals = table.yes(12);
    s.table.itemFeatureFormatting = table.yes(13);
    s.table.showFooter = table.yes(14);
    s.table.showIcon = table.yes(16);
    s.table.iconFile = table.text(17);
    s.table.wordWrap = table.yes(18);
    return s;
}

PrintSettingStrings loadUserPrintSettings(const QString& programFolder)
{
    const QDir userData(QDir(programFolder).filePath(QStringLiteral("UserData")));
    PrintSettingStrings strings;
    strings.page = loadCell(userData.filePath(QStringLiteral("UserSetP")), 1, 1);
    strings.table = loadCell(userData.filePath(QStringLiteral("UserSetT")), 1, 2);
    return strings;
}

}  // namespace reports

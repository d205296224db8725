/*
 * Converts the print settings between their stored text form and the structs the reports use. A
 * string is read from one cell of a grid file, split by settingValues into 18 rows and parsed by
 * LoadPrintSet; settingString joins rows into a string again. PrintSettingsStore keeps the strings
 * and the parsed settings of the run together, trying the user's file first and the factory file
 * second, separately for page and table. A load that fails leaves the record untouched.
 */
#include "reports/PrintSettings.h"

#include "foundation/AppError.h"
#include "foundation/CheckedNumber.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/ui/MessageBox.h"

#include <QDir>
#include <QStringList>

namespace reports {

namespace {

// Rows 1 to 18 of one settings column: row k is value k - 1 of the string.
class SettingRows {
public:
    explicit SettingRows(const QString& text) : m_lines(settingValues(text)) {}
    // Rows count from 1 and values from 0: for the values "", "A4", "297", row 1 is empty, row 2
    // is "A4" and row 3 is "297". A row past the end reads as empty.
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

QString loadCell(const SettingFile& file)
{
    return loadCell(file.path, file.row, file.col);
}

void saveCell(const SettingFile& file, const QString& text)
{
    grid::GridModel g;
    // A failed load is no error here: whatever it left in the grid is dropped and the file is
    // built up from nothing.
    if (!grid::GridFile::load(file.path, g))
        g = grid::GridModel();
    // Indices start at 0, so cell (1, 2) needs 2 rows and 3 columns. The grid grows where it is
    // too small and is not cut, which keeps its other cells.
    if (g.rows() <= file.row)
        g.setRows(file.row + 1);
    if (g.cols() <= file.col)
        g.setCols(file.col + 1);
    g.setText(file.row, file.col, text);
    const grid::FileResult saved = grid::GridFile::save(g, file.path);
    if (!saved)
        throw AppError(75, QStringLiteral("SavePrintSet"), saved.error);
}

SettingFile fileIn(const QString& programFolder, const char* relative, int row, int col)
{
    return SettingFile{QDir(programFolder).filePath(QString::fromLatin1(relative)), row, col};
}

}  // namespace

// Page rows 1, 7 and 12 and table rows 1, 6, 11 and 15 are group rows and are not read. The struct
// defaults do not survive: a string without row 3 gives a paper height of 0, not 297.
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

QStringList settingValues(const QString& string)
{
    QString plain = string;
    // CR LF must go first, so that it ends one value. If single line feeds were replaced before
    // it, each CR LF would turn into two carriage returns, and the extra empty value would move
    // the later rows down by one.
    plain.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    plain.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    QStringList values = plain.split(QLatin1Char('\r'));
    values.resize(kSettingRows);
    return values;
}

QString settingString(const QStringList& values)
{
    QStringList rows;
    for (int k = 0; k < kSettingRows; ++k) {
        QString value = values.value(k);
        // A line break left inside a value would be read back by settingValues as the end of that
        // value and shift the rows after it.
        for (const QChar c : {QLatin1Char('\r'), QLatin1Char('\n'), QLatin1Char('\t')})
            value.replace(c, QLatin1Char(' '));
        rows << value;
    }
    return rows.join(QLatin1Char('\r'));
}

SettingFile userPageFile(const QString& programFolder) { return fileIn(programFolder, "UserData/UserSetP", 1, 1); }
SettingFile userTableFile(const QString& programFolder) { return fileIn(programFolder, "UserData/UserSetT", 1, 2); }
SettingFile factoryPageFile(const QString& programFolder) { return fileIn(programFolder, "SysFile/PrintSet/PSet", 1, 1); }
SettingFile factoryTableFile(const QString& programFolder) { return fileIn(programFolder, "SysFile/PrintSet/TSet", 1, 2); }

PrintSettingStrings loadUserPrintSettings(const QString& programFolder)
{
    PrintSettingStrings strings;
    strings.page = loadCell(userPageFile(programFolder));
    strings.table = loadCell(userTableFile(programFolder));
    return strings;
}

void saveUserPrintSettings(const QString& programFolder, const PrintSettingStrings& strings)
{
    saveCell(userPageFile(programFolder), strings.page);
    saveCell(userTableFile(programFolder), strings.table);
}

bool PrintSettingsStore::load(const QString& programFolder)
{
    // Filled first and applied once both strings are there, so a failure on the table leaves the
    // old page settings in place too.
    PrintSettingStrings strings;
    QStringList userFailures;
    QString factoryFailure;
    const auto take = [&](const SettingFile& user, const SettingFile& factory, QString& into) {
        try {
            into = loadCell(user);
            return true;
        } catch (const AppError& e) {
            userFailures << e.description();
        }
        try {
            into = loadCell(factory);
            return true;
        } catch (const AppError& e) {
            factoryFailure = e.description();
            return false;
        }
    };
    // The && stops at the first pair that fails, so there is at most one factory failure to
    // report. The pairs are independent: a factory page string can go with the user's table
    // string.
    const bool loaded = take(userPageFile(programFolder), factoryPageFile(programFolder), strings.page)
                        && take(userTableFile(programFolder), factoryTableFile(programFolder), strings.table);
    if (!loaded) {
        ui::Warning(QStringLiteral("打印设置无法读取，仍用原来的打印设置。\n%1")
                        .arg((userFailures + QStringList{factoryFailure}).join(QLatin1Char('\n'))));
        return false;
    }
    // Said once per store, while the box above appears on each load that fails entirely.
    if (!userFailures.isEmpty() && !m_fallbackSaid) {
        m_fallbackSaid = true;
        ui::Warning(QStringLiteral("个人打印设置无法读取，改用默认打印设置。\n%1").arg(userFailures.join(QLatin1Char('\n'))));
    }
    apply(strings);
    return true;
}

// Replaces the parsed settings as a whole, including anything changed through the non-const
// settings().
void PrintSettingsStore::apply(const PrintSettingStrings& strings)
{
    m_strings = strings;
    m_settings = LoadPrintSet(strings);
}

PrintSettingsStore& printSettingsStore()
{
    static PrintSettingsStore store;
    return store;
}

}  // namespace reports

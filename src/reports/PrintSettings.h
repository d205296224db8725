#pragma once
#include <QString>

// The user's print settings: two multi-line texts, the page string and the table string, whose
// lines stand for rows 1 to 19 of the settings dialog's two columns. The user's copies are
// UserData/UserSetP (cell (1, 1)) and UserData/UserSetT (cell (1, 2)); SysFile/PrintSet/PSet and
// TSet hold the defaults.
namespace reports {

struct PageSettings {
    QString paperType;
    int paperHeight = 297;  // mm
    int paperWidth = 210;   // mm
    QString orientation;
    bool flip = false;
    int marginTop = 0, marginBottom = 0, marginLeft = 0, marginRight = 0;  // mm
    QString titleFont;
    int titleSize = 0;
    QString headingFont;
    int headingSize = 0;
    QString bodyFont;
    int bodySize = 0;
};

struct TableSettings {
    int borderWidth = 0;
    int innerWidth = 0;
    int gridLines = 0;  // 3 标准, 1 仅横格, 2 仅竖格, 0 any other text
    int minRowHeight = 0;
    bool titleThroughRow = false;  // 预算表标题通行打印
    bool boldTitles = false;       // 预算表标题加粗
    bool fillLastPage = false;
    int footerStyle = 0;
    bool pageSubtotals = false;
    bool itemFeatureFormatting = false;
    bool showFooter = false;
    bool showIcon = false;
    QString iconFile;
    bool wordWrap = false;
};

struct PrintSettings {
    PageSettings page;
    TableSettings table;
};

struct PrintSettingStrings {
    QString page;
    QString table;
};

// The settings the two strings hold (LoadPrintSet): line k of a string is row k + 1; yes/no rows
// are on for "是"; a whole number is the line's leading number rounded, halves to even.
PrintSettings LoadPrintSet(const PrintSettingStrings& strings);

// The user's two strings from UserData/UserSetP and UserData/UserSetT of the program folder.
// Throws an AppError naming the file that cannot be loaded.
PrintSettingStrings loadUserPrintSettings(const QString& programFolder);

}  // namespace reports

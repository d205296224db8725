#pragma once
#include <QString>
#include <QStringList>

// The print settings: two texts, the page string and the table string, each the values of rows 1
// to 18 of the settings dialog's two columns joined by a carriage return (group rows empty). The
// user's copies are UserData/UserSetP (cell (1, 1)) and UserData/UserSetT (cell (1, 2));
// SysFile/PrintSet/PSet and TSet hold the factory defaults, which the program never writes.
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

// The settings the two strings hold (LoadPrintSet): value k of a string is row k; yes/no rows
// are on for "是"; a whole number is the value's leading number rounded, halves to even (0 when
// the text does not begin with a number or the number lies outside 32 bits).
PrintSettings LoadPrintSet(const PrintSettingStrings& strings);

// Rows per settings string, and the string's values: a carriage return ends a value (a line feed
// or CR LF, as older copies of the files hold, too). Always kSettingRows values, missing ones
// empty, values past the last row dropped.
inline constexpr int kSettingRows = 18;
QStringList settingValues(const QString& string);
// The values of rows 1 to 18 joined by a carriage return, nothing after the last; a missing value
// is empty, and a carriage return, line feed or tab inside a value becomes a blank.
QString settingString(const QStringList& values);

// The files and cells of the two strings.
struct SettingFile {
    QString path;
    int row = 1;
    int col = 1;
};
SettingFile userPageFile(const QString& programFolder);      // UserData/UserSetP, (1, 1)
SettingFile userTableFile(const QString& programFolder);     // UserData/UserSetT, (1, 2)
SettingFile factoryPageFile(const QString& programFolder);   // SysFile/PrintSet/PSet, (1, 1)
SettingFile factoryTableFile(const QString& programFolder);  // SysFile/PrintSet/TSet, (1, 2)

// The user's two strings from UserData/UserSetP and UserData/UserSetT of the program folder.
// Throws an AppError naming the file that cannot be loaded.
PrintSettingStrings loadUserPrintSettings(const QString& programFolder);

// Writes the two strings into the user files, each into its cell of the file's grid as it stands
// (whatever else the grid holds stays; a missing or unreadable file starts from an empty grid).
// Each file is written under a temporary name and renamed. Throws an AppError naming the file
// that cannot be written; a file written before it keeps the new string.
void saveUserPrintSettings(const QString& programFolder, const PrintSettingStrings& strings);

// The one record of the run, shared by every editor window.
class PrintSettingsStore {
public:
    // Loads both strings from the user's copies. A user file that is missing or cannot be read
    // gives way to its factory file; the first time that happens the user hears it in one box
    // naming the files. When a factory file cannot be read either, a box names it and the record
    // stays as it was. Returns whether the record was loaded.
    bool load(const QString& programFolder);
    // The page-setup dialog's apply: the record from these strings.
    void apply(const PrintSettingStrings& strings);

    const PrintSettings& settings() const { return m_settings; }
    PrintSettings& settings() { return m_settings; }
    const PrintSettingStrings& strings() const { return m_strings; }

private:
    PrintSettings m_settings;
    PrintSettingStrings m_strings;
    bool m_fallbackSaid = false;
};

// The run's store.
PrintSettingsStore& printSettingsStore();

}  // namespace reports

#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The page-setup dialog's rules without its window: the rows of the two property grids, which
// editor each value row takes, what choosing a paper or an orientation does to the others, the
// rows that take only numbers, the fonts offered and the picture filter. Values are the 18 row
// texts of a settings string (index 0 is row 1).
namespace print {

enum class SettingsTab { Page, Table };

struct SettingRow {
    QString caption;
    bool group = false;
};
// Rows 1 to 18 of a tab, in order.
const QList<SettingRow>& settingRows(SettingsTab tab);

enum class EditorKind { Locked, List, Text, Picture };
struct RowEditor {
    EditorKind kind = EditorKind::Locked;
    QStringList list;  // the words of a list
};

// The editor of a value row (1 to 18) given the tab's values: group rows are locked; the page's
// height and width only while the paper is "其他", its flip only in landscape; the table's icon
// file only while "显示图标" is not "否". `fonts` are the families offered on the font rows (none:
// the rows take typed text).
RowEditor rowEditor(SettingsTab tab, int row, const QStringList& values, const QStringList& fonts);

// Choosing `word` from the list of page row `row`: the word written, then the paper rules (a
// paper type sets height and width, put in the order of the orientation; an orientation puts them
// in its order and sets the flip).
void choosePageValue(QStringList& values, int row, const QString& word);

// The rows that take a whole number of millimetres or twips: the page's height, width and
// margins, the table's minimum row height and footer style.
bool isNumberRow(SettingsTab tab, int row);
// A typed value for a number row: nothing when it is a number (blanks around it allowed), else
// the message that says so.
std::optional<QString> refusedNumber(const QString& text);
inline const QString kNotANumber = QStringLiteral("请输入数字！");

// The families offered on the font rows: the installed ones, with the stored name first when it
// is not among them.
QStringList fontChoices(const QStringList& families, const QString& stored);

// The picture chooser.
inline const QString kPictureCaption = QStringLiteral("打开...");
inline const QString kPictureFilter = QStringLiteral("图片文件|*.bmp;*.ico;*.gif;*.jpg;*.png");
// The cell's value after the chooser: the path, or "无" when no file was chosen.
QString pictureValue(const QString& chosen);

// The values of a settings string, always 18; and the string of 18 values.
QStringList valuesOf(const QString& string);
QString stringOf(const QStringList& values);

// Writes one settings string into its cell of a settings file, the rest of the file's grid kept
// (a missing file starts from an empty grid), under a temporary name. Returns an empty text or
// the reason it could not be written.
QString saveSettingString(const QString& path, int row, int col, const QString& string);
// The string in a cell of a settings file; nothing when the file cannot be read.
std::optional<QString> loadSettingString(const QString& path, int row, int col);

}  // namespace print

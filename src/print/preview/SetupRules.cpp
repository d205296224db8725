/*
 * Holds the rules of a two-tab settings table: the rows of each tab, the editor a row offers under
 * the current values, what choosing a page value changes in other rows, and which texts pass as
 * numbers. The values are a string list in which row n, counted from 1, sits at index n - 1; at
 * and put do that conversion. valuesOf and stringOf translate between the list and one stored
 * string, which loadSettingString and saveSettingString read from and write to a single cell of a
 * grid file.
 */
#include "print/preview/SetupRules.h"

#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "reports/PrintSettings.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace print {

namespace {

const QString kYes = QStringLiteral("是");
const QString kNo = QStringLiteral("否");
const QString kLandscape = QStringLiteral("横向");
const QString kPortrait = QStringLiteral("竖向");
const QString kOther = QStringLiteral("其他");

// A row the list does not reach reads as an empty text, so short lists need no check by the
// caller.
QString at(const QStringList& values, int row)
{
    return values.value(row - 1);
}

// Fills a short list up to kSettingRows before writing, because indexing past the end is not
// allowed; the row itself must lie from 1 to the list's size.
void put(QStringList& values, int row, const QString& text)
{
    while (values.size() < reports::kSettingRows)
        values << QString();
    values[row - 1] = text;
}

// Height and width (rows 3 and 4) in the order of the orientation of row 5.
void orderForOrientation(QStringList& values)
{
    // Text that is no number counts as 0 in the comparison.
    const double height = at(values, 3).toDouble();
    const double width = at(values, 4).toDouble();
    const bool landscape = at(values, 5) == kLandscape;
    // Landscape needs the width to be at least the height, portrait the reverse; equal sides stay.
    // Landscape with height 297 and width 210 becomes height 210 and width 297.
    if ((landscape && width < height) || (!landscape && width > height)) {
        // Saved first, since the next line overwrites row 3. The texts trade places as typed,
        // without being reformatted.
        const QString h = at(values, 3);
        put(values, 3, at(values, 4));
        put(values, 4, h);
    }
}

QStringList numbersFrom(int first, int last)
{
    QStringList words;
    for (int n = first; n <= last; ++n)
        words << QString::number(n);
    return words;
}

RowEditor list(const QStringList& words)
{
    return {EditorKind::List, words};
}

}  // namespace

// A row's position is its identity: rowEditor, choosePageValue and isNumberRow address rows by
// number, and a name such as "大小" occurs more than once. Inserting or moving a row means changing
// the numbers there too. The second field marks a group heading, which has no value to edit.
const QList<SettingRow>& settingRows(SettingsTab tab)
{
    static const QList<SettingRow> page = {
        {QStringLiteral("纸张属性"), true}, {QStringLiteral("参考纸型")}, {QStringLiteral("高度(mm)")},
        {QStringLiteral("宽度(mm)")},      {QStringLiteral("方向")},     {QStringLiteral("翻转")},
        {QStringLiteral("页面边距(mm)"), true}, {QStringLiteral("上边距")}, {QStringLiteral("下边距")},
        {QStringLiteral("左边距")},         {QStringLiteral("右边距")},   {QStringLiteral("字体"), true},
        {QStringLiteral("标题字体")},       {QStringLiteral("大小")},     {QStringLiteral("表头字体")},
        {QStringLiteral("大小")},           {QStringLiteral("表内字体")}, {QStringLiteral("大小")}};
    static const QList<SettingRow> table = {
        {QStringLiteral("表格样式"), true},    {QStringLiteral("边框线线粗细")},     {QStringLiteral("表内线线粗细")},
        {QStringLiteral("表格线")},            {QStringLiteral("最小行高(mm)")},     {QStringLiteral("普通报表"), true},
        {QStringLiteral("预算表标题通行打印")}, {QStringLiteral("预算表标题加粗")},   {QStringLiteral("最后一页打满页")},
        {QStringLiteral("页脚样式")},          {QStringLiteral("清单报表"), true},   {QStringLiteral("本页小计")},
        {QStringLiteral("项目特征格式化")},    {QStringLiteral("显示页脚")},         {QStringLiteral("其他"), true},
        {QStringLiteral("显示图标")},          {QStringLiteral("图标文件")},         {QStringLiteral("自动换行")}};
    return tab == SettingsTab::Page ? page : table;
}

RowEditor rowEditor(SettingsTab tab, int row, const QStringList& values, const QStringList& fonts)
{
    const QList<SettingRow>& rows = settingRows(tab);
    // The range is tested before the index is used; headings and unknown rows get a default
    // RowEditor.
    if (row < 1 || row > rows.size() || rows[row - 1].group)
        return {};
    if (tab == SettingsTab::Page) {
        switch (row) {
        case 2: return list({QStringLiteral("A4"), QStringLiteral("B5"), QStringLiteral("16开"), kOther});
        case 3:
        // Height and width are typed only for the paper "其他"; with a named paper they follow
        // choosePageValue.
        case 4: return at(values, 2) == kOther ? RowEditor{EditorKind::Text, {}} : RowEditor{};
        case 5: return list({kPortrait, kLandscape});
        case 6: return at(values, 5) == kLandscape ? list({kYes, kNo}) : RowEditor{};
        case 13:
        case 15:
        // Without a font list the name is typed by hand instead.
        case 17: return fonts.isEmpty() ? RowEditor{EditorKind::Text, {}} : list(fontChoices(fonts, at(values, row)));
        case 14: return list(numbersFrom(16, 22));
        case 16:
        case 18: return list(numbersFrom(6, 12));
        default: return {EditorKind::Text, {}};
        }
    }
    switch (row) {
    case 2:
    case 3: return list(numbersFrom(1, 15));
    case 4: return list({QStringLiteral("标准"), QStringLiteral("仅横格"), QStringLiteral("仅竖格"), QStringLiteral("无格")});
    case 5:
    case 10: return {EditorKind::Text, {}};
    // Only an explicit "否" in row 16 withholds the picture editor; an empty value still offers it.
    case 17: return at(values, 16) == kNo ? RowEditor{} : RowEditor{EditorKind::Picture, {}};
    // Reached by rows 7 to 9, 12 to 14, 16 and 18; a new table row that is not a yes/no choice
    // needs its own case above.
    default: return list({kYes, kNo});
    }
}

void choosePageValue(QStringList& values, int row, const QString& word)
{
    // Stored first, because orderForOrientation reads the orientation from the list and must see
    // the new one.
    put(values, row, word);
    if (row == 2) {
        // Sizes start out upright, and a word other than "B5" and "16开", "其他" included, gets 297
        // by 210. With "横向" in row 5, choosing "B5" sets 257 by 182 and orderForOrientation then
        // turns it into height 182 and width 257.
        QString height = QStringLiteral("297"), width = QStringLiteral("210");
        if (word == QStringLiteral("B5")) {
            height = QStringLiteral("257");
            width = QStringLiteral("182");
        } else if (word == QStringLiteral("16开")) {
            height = QStringLiteral("260");
            width = QStringLiteral("184");
        }
        put(values, 3, height);
        put(values, 4, width);
        orderForOrientation(values);
    } else if (row == 5) {
        orderForOrientation(values);
        // Each choice of orientation resets row 6, replacing what the user had picked there.
        put(values, 6, word == kLandscape ? kYes : kNo);
    }
}

// On the page tab these are the paper's height and width and the four margins, on the table tab
// rows 5 and 10, which rowEditor opens as text.
bool isNumberRow(SettingsTab tab, int row)
{
    if (tab == SettingsTab::Page)
        return row == 3 || row == 4 || (row >= 8 && row <= 11);
    return row == 5 || row == 10;
}

std::optional<QString> refusedNumber(const QString& text)
{
    // Takes "12", "12.", ".5" and " -3 "; refuses an empty text, "1e3" and "1,5". Signs pass, so
    // no range is checked here.
    static const QRegularExpression number(QStringLiteral(R"(^\s*[-+]?(\d+\.?\d*|\.\d+)\s*$)"));
    if (number.match(text).hasMatch())
        return std::nullopt;
    return kNotANumber;
}

QStringList fontChoices(const QStringList& families, const QString& stored)
{
    QStringList out = families;
    // A stored font that is not installed goes to the front, so that the list can still show the
    // current value.
    if (!stored.isEmpty() && !out.contains(stored))
        out.prepend(stored);
    return out;
}

QString pictureValue(const QString& chosen)
{
    return chosen.isEmpty() ? QStringLiteral("无") : chosen;
}

QStringList valuesOf(const QString& string)
{
    return reports::settingValues(string);
}

QString stringOf(const QStringList& values)
{
    return reports::settingString(values);
}

QString saveSettingString(const QString& path, int row, int col, const QString& string)
{
    grid::GridModel g;
    if (QFileInfo::exists(path) && !grid::GridFile::load(path, g))
        g = grid::GridModel();
    // The grid only ever grows, just enough to hold the cell; row and col count from 0 here,
    // unlike the setting rows.
    if (g.rows() <= row)
        g.setRows(row + 1);
    if (g.cols() <= col)
        g.setCols(col + 1);
    g.setText(row, col, string);
    const grid::FileResult saved = grid::GridFile::save(g, path);
    // An empty text reports success.
    return saved ? QString() : saved.error;
}

std::optional<QString> loadSettingString(const QString& path, int row, int col)
{
    grid::GridModel g;
    // Nothing means that the file is absent or unreadable, which a caller can tell apart from a
    // cell holding an empty text.
    if (!QFileInfo::exists(path) || !grid::GridFile::load(path, g))
        return std::nullopt;
    return g.text(row, col);
}

}  // namespace print

#pragma once
#include <QColor>
#include <QString>

// The display options of the project summary output: what name rows the preview writes before
// each unit work's block and how they look. Not stored: every showing of the window starts from
// these defaults.
namespace summary {

// The colour number of the system colour for highlighted text, the default back colour of name
// rows.
inline constexpr qint64 kHighlightTextColour = 0x8000000E;

struct SummaryOptions {
    bool ShowXmName = true;      // a project name row before the first block
    bool ShowDxName = true;      // a single-works name row before each single works' first block
    bool ShowDwName = true;      // a unit-work name row before each block
    bool AddBlankRow = false;    // an empty row before each block but the first
    bool MergeTitleRow = true;   // a name row fills its row, merged; off: the name column only
    bool SequenceNum = false;    // rows numbered continuously over all chosen unit works
    bool CollectCJ = true;       // material tables summed over the works ("汇总显示")
    int NameAlign = 1;           // 1 left, 4 centre, 7 right (grid alignment codes)
    QString NameFontName = QStringLiteral("黑体");
    float NameFontSize = 9;
    bool NameFontBold = false;
    bool NameFontItalic = false;
    QString NameBackColor = QString::number(kHighlightTextColour);  // decimal colour number
};

// The font box's text: name, a blank and the size, then " 粗斜体", " 斜体" or " 粗体".
QString fontDescription(const SummaryOptions& options);
// The colour a colour number stands for: red + green * 256 + blue * 65536, or a system colour
// (0x80000000 and its index).
QColor colourOfNumber(const QString& number);
// The colour number of a colour.
QString numberOfColour(const QColor& colour);

}  // namespace summary

#pragma once
#include <QString>
#include <QStringList>

namespace grid {
class GridModel;
}

// The find of a grid without its window: the row a press of "查找下一个" finds for a search
// text, by code, name or price, in a direction and with a match mode, and the dialog's state
// between presses (ready or exhausted, found or not). The editor's find dialog uses it, and so
// can any dialog that searches a grid with a code, a name and a price column.
namespace editor {

inline const QString kFindNotFound = QStringLiteral("未找到搜索内容。");
inline const QString kFindAreaSearched = QStringLiteral("已搜索指定区域。");

enum class FindKind { Code = 1, Name = 2, Price = 3 };
enum class FindDirection { Up, Down, All };
enum class FindMatch { Whole, Beginning, AnyPart };

// The texts of the direction and match lists, in their order.
inline const QStringList kFindDirections{QStringLiteral("向上"), QStringLiteral("向下"), QStringLiteral("全部")};
inline const QStringList kFindMatches{QStringLiteral("全部相同"), QStringLiteral("开头部分相同"),
                                      QStringLiteral("任意部分相同")};
// "向上" up, "向下" down, any other text the whole sheet.
FindDirection FindDirectionOf(const QString& text);
// "开头部分相同" beginning, "任意部分相同" any part, any other text the whole text.
FindMatch FindMatchOf(const QString& text);

struct FindColumns {
    int code = 3;
    int name = 4;
    int price = 10;
};

// What a press did: the row found (-1: none), whether the selection runs to the last column, and
// the end message to show (empty: none).
struct FindResult {
    int row = -1;
    bool extendSelection = true;
    QString message;
};

// The number a price text reads as: blanks anywhere are skipped, then the leading number (0 when
// the text does not begin with one).
double FindPriceValue(const QString& text);

class GridFind {
public:
    FindKind kind = FindKind::Name;
    FindDirection direction = FindDirection::All;
    FindMatch match = FindMatch::AnyPart;

    // Ready again: no press counted, search allowed, nothing found. Every change of the text, the
    // direction, the match or the kind resets.
    void reset();
    // One press of the find button on the grid, from its current row.
    FindResult press(const grid::GridModel& grid, const QString& text, const FindColumns& columns);
    // Whether row i passes the test of the current kind and match for the text.
    bool rowMatches(const grid::GridModel& grid, int row, const QString& text, const FindColumns& columns) const;

    bool searchAllowed() const { return m_allowed; }
    bool found() const { return m_found; }
    int presses() const { return m_presses; }
    // The texts searched since the dialog opened, in the order first searched.
    const QStringList& history() const { return m_history; }

private:
    QString endMessage();
    // The test with the search text compacted and read as a price once for the whole range.
    bool matches(const grid::GridModel& grid, int row, const QString& text, const QString& compacted, double price,
                 const FindColumns& columns) const;

    int m_presses = 0;
    bool m_allowed = true;
    bool m_found = false;
    QStringList m_history;
};

}  // namespace editor

#pragma once
#include <QList>
#include <QString>

#include <optional>

// Which pages a print takes: the print dialog's range (all, the page shown, from-to) and its
// choice of the pages in that range (all, odd, even).
namespace print {

inline const QString kBadRangeMessage = QStringLiteral("打印范围选择错误 ！");

enum class PrintRange { All, Current, Pages };   // 全部(&A), 当前页(&C), 页数(&G)
enum class PageParity { All, Odd, Even };        // 范围中所有页面, 奇数页, 偶数页

struct PrintChoice {
    PrintRange range = PrintRange::All;
    QString fromText = QStringLiteral("1");  // the page boxes as typed
    QString toText = QStringLiteral("1");
    PageParity parity = PageParity::All;
};

// A page box's number: the leading number of its text, rounded (halves to even); 0 when the text
// does not begin with a number or the number is out of range.
int pageBoxNumber(const QString& text);

// The pages a print takes, from 1 and in order: all pages of the document, the page shown alone
// (whatever the parity), or from-to; of a range of several pages only the odd or the even ones
// when chosen. Nothing when a from-to range is refused: "to" past the page count, "to" before
// "from", or "from" below 1.
std::optional<QList<int>> chosenPages(const PrintChoice& choice, int pageCount, int shownPage);

}  // namespace print

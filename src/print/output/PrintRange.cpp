/*
 * Turns the print dialog's choice of range and parity into an ordered list of page numbers,
 * reading the typed boxes through pageBoxNumber.
 */
#include "print/output/PrintRange.h"
#include "foundation/CheckedNumber.h"

#include <algorithm>

namespace print {

int pageBoxNumber(const QString& text)
{
    return checked::roundedIntegerOr<int>(checked::leadingNumberOf(text), 0);
}

std::optional<QList<int>> chosenPages(const PrintChoice& choice, int pageCount, int shownPage)
{
    QList<int> pages;
    if (choice.range == PrintRange::Current) {
        // The page shown is printed once, whatever its number.
        if (pageCount > 0)
            pages << std::clamp(shownPage, 1, pageCount);
        return pages;
    }
    int from = 1, to = pageCount;
    if (choice.range == PrintRange::Pages) {
        from = pageBoxNumber(choice.fromText);
        to = pageBoxNumber(choice.toText);
        // Text without a number reads as 0 and is refused here.
        if (to > pageCount || to < from || from <= 0)
            return std::nullopt;
    }
    // Parity follows the page number, not the position: 2 to 5 with Odd gives 3 and 5.
    for (int p = from; p <= to; ++p)
        if (choice.parity == PageParity::All || (p % 2 == 1) == (choice.parity == PageParity::Odd))
            pages << p;
    return pages;
}

}  // namespace print

#pragma once
#include "print/layout/PageLayout.h"

#include <QPageLayout>
#include <memory>
#include <optional>

class QPainter;
class QPrinter;

// Drawing laid-out pages: onto any painter (preview, printer, image) and into a PDF file.
namespace print {

// Draws page `index` of the set, scaled so that `twipsPerUnit` twips make one device unit of the
// painter, the page's top-left corner at the painter's origin.
void paintPage(QPainter& painter, const PageSet& set, int index, double twipsPerUnit);

// Text measured with the installed fonts at the resolution of a printer (1200 dpi). The measurer
// keeps the font metrics of each font it was asked about and the widths of single characters, so
// a wrapped text's lines are counted from widths already known; what it keeps does not grow with
// the number of texts measured.
class QtMeasurer : public TextMeasurer {
public:
    QtMeasurer();
    ~QtMeasurer() override;
    QtMeasurer(const QtMeasurer&) = delete;
    QtMeasurer& operator=(const QtMeasurer&) = delete;

    double textWidth(const FontSpec& font, const QString& text) const override;
    double lineHeight(const FontSpec& font) const override;
    int wrappedLines(const FontSpec& font, const QString& text, double width) const override;

private:
    struct Fonts;
    std::unique_ptr<Fonts> m_fonts;
};

// Writes every page of the set into a PDF of the page's paper (fonts embedded), under a
// temporary name renamed into place; an old file at `path` stays until the new one is complete.
// Returns an empty text, or the reason the file could not be written.
QString writePdf(const PageSet& set, const QString& path, const QString& title = QString());
// The same with only the pages of a list (from 1, in the list's order; pages the set lacks left
// out), each once.
QString writePdf(const PageSet& set, const QString& path, const QString& title, const QList<int>& pages);
// The same on sheets of another paper: each page centred at the sheet's top, scaled down whole on
// a smaller sheet.
QString writePdf(const PageSet& set, const QString& path, const QString& title, const QList<int>& pages,
                 const std::optional<QPageLayout>& paper);

// Prints pages `from` to `to` (from 1; 0 and 0 for all) on the printer. On other paper the page
// stands centred at the paper's top; on smaller paper it is scaled down whole, never broken
// again. Returns an empty text, or the reason printing failed.
QString printPages(const PageSet& set, QPrinter& printer, int from = 0, int to = 0);
// The pages of a list (from 1, in the list's order) as one job on the printer: whatever copies the
// printer is set to apply to the job as a whole.
QString printPages(const PageSet& set, QPrinter& printer, const QList<int>& pages);

}  // namespace print

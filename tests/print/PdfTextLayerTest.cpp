// A PDF's text layer holds what was drawn: units with their square and cube signs, numbers and
// Chinese text of a report and of a cover read back as they stand on the page.
#include "PrintTestSupport.h"
#include "print/layout/CoverLayout.h"
#include "print/layout/PagePainter.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace print;
using namespace printtest;

namespace {

// pdftotext's text without its blanks and line breaks: cells laid side by side read back with
// blanks between them, and a unit must be found however its cell is spaced.
QString packed(const QString& text)
{
    QString out;
    for (const QChar c : text)
        if (!c.isSpace())
            out += c;
    return out;
}

}  // namespace

// The unit column of a bill as the sheets write it, in both unit displays: "m2" and "m3" plain,
// "m²" and "m³" with their signs, the private signs of the superscript display printed as m² and
// m³. Each reads back from the file as it stands on the page.
TEST(PdfTextLayer, UnitsAndNumbersReadBackAsDrawn)
{
    grid::GridModel data = reportData(6);
    const QStringList units{QStringLiteral("10m2"), QStringLiteral("m3"), QStringLiteral("m²"), QStringLiteral("100m³"),
                            QString(QChar(0xE008)), QStringLiteral("10") + QChar(0xE001)};
    for (int r = 0; r < units.size(); ++r)
        data.setText(reports::PrintRow::Metadata + r, 2, units[r]);
    QtMeasurer measurer;
    LayoutInputs in;
    in.settings = a4Settings();
    in.minRowHeight = 400;
    in.reports = {{1, &data}};
    const PageSet set = layoutReports(in, measurer);
    ASSERT_EQ(set.pages.size(), 1u);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("units.pdf"));
    ASSERT_EQ(writePdf(set, path, QStringLiteral("units")), QString());
    const QString text = packed(popplerOutput(QStringLiteral("pdftotext"), path));
    for (const QString& drawn : {QStringLiteral("10m2"), QStringLiteral("m3"), QStringLiteral("m²"), QStringLiteral("100m³"),
                                 QStringLiteral("10m³"), QStringLiteral("挖土方"), QStringLiteral("51")})
        EXPECT_TRUE(text.contains(drawn)) << drawn.toStdString() << " in: " << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0xE008)));
    EXPECT_FALSE(text.contains(QChar(0xE001)));
    // What the page holds is what the file gives back.
    for (const PageText& t : set.pages[0].texts)
        EXPECT_TRUE(text.contains(packed(t.text))) << t.text.toStdString();
}

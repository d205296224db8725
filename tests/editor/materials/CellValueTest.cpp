// A materials cell reads as the number its whole text is (blanks around it allowed), else 0: the
// plain numbers most cells hold take a direct way, which must read every text as the general
// reader does.
#include "editor/materials/MaterialsGrid.h"

#include <QRandomGenerator>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>

namespace {

double generalReading(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

TEST(MaterialsCellValue, EveryTextReadsAsTheGeneralReaderReadsIt)
{
    QStringList texts = {
        "", " ", "0", "-0", "00", "007", "1", "-1", "12.5", "-12.5", "12.50", "0.1", ".5", "-.5", "5.", "-5.", ".",
        "-", "--1", "1-", "1-2", "1..2", "1.2.3", "e", "e5", "1e", "1e5", "1E5", "1e-5", "1e05", "1e+5", "+1", "1e-",
        "-1e-05", "1.5e300", "1e308", "1e309", "-1e309", "1e-320", "4.9e-324", "2.5e-324", "1e-400", "123456789012345678",
        "12345678901234567890123456789012345678", "1234567890123456789012345678901234567890",
        "12345678901234567890123456789012345678901", "0.30000000000000004", "2.675", "99.995", " 12", "12 ", "1 2",
        "12m", "m12", "1,234", "１２", "inf", "-inf", "nan", "NaN", "0x10", "1e5.5", "3e0", "-0.0", "0e0", "9e-1",
    };
    QRandomGenerator random(7);
    for (int i = 0; i < 3000; ++i) {
        const double v = (random.generateDouble() - 0.5) * std::pow(10.0, random.bounded(-8, 16));
        texts << QString::number(v, 'g', random.bounded(1, 18)) << QString::number(v, 'f', random.bounded(0, 7));
    }
    for (const QString& text : texts) {
        const double expected = generalReading(text);
        const double read = materials::cellValue(text);
        EXPECT_TRUE(read == expected && std::signbit(read) == std::signbit(expected))
            << text.toStdString() << " reads " << read << ", the general reader " << expected;
    }
}

}  // namespace

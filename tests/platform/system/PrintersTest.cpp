/*
 * Checks the offered printer names against the PDF entry and the default. Neither test assumes an
 * installed printer, so both can hold where the PDF entry stands alone.
 */
#include <gtest/gtest.h>

#include "platform/system/Printers.h"

using namespace sys;

TEST(Printers, ThePdfPrinterIsAlwaysOfferedOnceAndLast)
{
    const QStringList names = printerNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), kPdfPrinterName);
    EXPECT_EQ(names.count(kPdfPrinterName), 1);
    EXPECT_TRUE(isPdfPrinter(kPdfPrinterName));
    EXPECT_FALSE(isPdfPrinter(QStringLiteral("HP LaserJet")));
}

TEST(Printers, TheDefaultPrinterIsOneOfTheOffered)
{
    const QString name = defaultPrinterName();
    EXPECT_FALSE(name.isEmpty());
    EXPECT_TRUE(printerNames().contains(name));
}

/*
 * Runs tables of formulas through the functions that renumber, check and look up row numbers
 * inside a fee formula. RenumberRowRefs and CheckRowRefFormula take the formula by reference and
 * trim it, so each call gets a named string. Both throw an AppError when a formula has too many
 * operands.
 */
#include <gtest/gtest.h>

#include "editor/fees/FeeRowRefs.h"
#include "foundation/AppError.h"

using namespace modFuction;

TEST(RenumberRowRefs, ShiftsTheRowNumbersTheEngineReads)
{
    // Numbers equal to or above row move by one. Add at row 2 turns 1+2+3 into 1+3+4; Del at row 2
    // turns it into 1+1+2, so a reference to the deleted row itself ends on the row before it.
    const struct {
        const char* formula;
        int row;
        const char* mode;
        const char* result;
    } cases[] = {
        {"1+2+3", 2, "Add", "1+3+4"},
        {"1+2+3", 2, "Del", "1+1+2"},
        {"1+...+5", 3, "Add", "1+...+6"},  // the range mark is no row number
        {"1+...+5", 3, "Del", "1+...+4"},
        {"4X0.5", 2, "Add", "5X0.5"},
        {"7", 8, "Add", "7"},
        {"7", 7, "Add", "8"},
        {"10+20", 15, "Del", "10+19"},
        {"9-12", 10, "Add", "9-13"},
        // A number after "*" or "X" is a literal factor for the engine and stays.
        {"3*2", 2, "Add", "4*2"},
        {"3*2", 1, "Del", "2*2"},
        {"2*.5", 1, "Add", "3*.5"},
        {"3X12", 2, "Add", "4X12"},
        // A row number after "(" moves like any other.
        {"(1+2)", 1, "Add", "(2+3)"},
        {"(1+2)*1.05", 2, "Add", "(1+3)*1.05"},
        {"((4))/5", 4, "Del", "((3))/4"},
        {"-(3)", 1, "Add", "-(4)"},
        // Code formulas hold no row numbers.
        {"A", 1, "Add", "A"},
        {" ", 1, "Add", ""},
        {"%", 1, "Add", "%"},
        // Any mode but "Add" deletes.
        {"5", 1, "del", "4"},
        {"5", 1, "", "4"},
    };
    for (const auto& c : cases) {
        QString formula = QString::fromUtf8(c.formula);
        EXPECT_EQ(RenumberRowRefs(formula, c.row, QString::fromUtf8(c.mode)), QString::fromUtf8(c.result))
            << c.formula << " " << c.row << " " << c.mode;
    }
}

TEST(RenumberRowRefs, TrimsTheCallersFormula)
{
    QString formula = QStringLiteral("1+2  ");
    formula += QChar(0);
    EXPECT_EQ(RenumberRowRefs(formula, 1, QStringLiteral("Add")), QStringLiteral("2+3"));
    // The return value carries the new numbers, while the caller's string keeps the old ones and
    // loses its trailing blanks and null character.
    EXPECT_EQ(formula, QStringLiteral("1+2"));
}

TEST(RenumberRowRefs, TwentyOperandsAtMost)
{
    QString twenty = QStringLiteral("1");
    // Every third operand follows "*" and is a literal factor. Those count too: without them the
    // longer formula would have only 15 operands and would not throw.
    for (int i = 2; i <= 20; ++i)
        twenty += (i % 3 == 0 ? QStringLiteral("*") : QStringLiteral("+")) + QString::number(i);
    QString copy = twenty;
    EXPECT_NO_THROW(RenumberRowRefs(copy, 1, QStringLiteral("Add")));
    QString more = twenty + QStringLiteral("-21");
    try {
        RenumberRowRefs(more, 1, QStringLiteral("Add"));
        // Without this, a call that does not throw would skip the catch block and the test would
        // pass.
        ADD_FAILURE() << "21 operands accepted";
    } catch (const AppError& e) {
        EXPECT_EQ(e.number(), 9);
    }
}

TEST(CheckRowRefFormula, Table)
{
    // The limit is exclusive: 1+4 fails at 4 and passes at 5. The part after a capital X is not
    // read, but the numbers before it are still held to the limit, so 1+3X1.05 fails at 3.
    const struct {
        const char* formula;
        int limit;
        bool valid;
    } cases[] = {
        {"1+2-3", 5, true},
        {"1+4", 4, false},
        {"1+4", 5, true},
        {"1+...+3", 4, true},
        {"01+2", 5, false},
        {"1++2", 5, false},
        {"1.0+2", 5, false},
        {"1*2", 5, false},
        {"1+2X1.05", 3, true},
        {"1+3X1.05", 3, false},
        {"1+2x1.05", 3, false},  // only a capital X ends the scan
        {"", 5, false},
        {"-1", 5, false},
        {"1+", 5, false},
        {" 1", 5, false},
        {"1 +2", 5, false},
        {"1+..", 5, false},
        {"(1)", 5, false},
        {"A", 5, false},
        {"X2", 5, false},
        {"12", 13, true},
        {"1234567890123", 32767, false},
    };
    for (const auto& c : cases) {
        QString formula = QString::fromUtf8(c.formula);
        EXPECT_EQ(CheckRowRefFormula(formula, qint16(c.limit)), c.valid) << c.formula << " < " << c.limit;
    }
}

TEST(CheckRowRefFormula, TrimsAndCountsOperands)
{
    QString formula = QStringLiteral("1+2   ");
    EXPECT_TRUE(CheckRowRefFormula(formula, 3));
    EXPECT_EQ(formula, QStringLiteral("1+2"));

    QString twenty = QStringLiteral("1");
    for (int i = 2; i <= 20; ++i)
        twenty += QStringLiteral("+1");
    QString copy = twenty;
    EXPECT_TRUE(CheckRowRefFormula(copy, 2));
    QString more = twenty + QStringLiteral("+1");
    EXPECT_THROW(CheckRowRefFormula(more, 2), AppError);
    // Operands after the X are not counted.
    QString afterX = QStringLiteral("1X") + twenty + QStringLiteral("+1");
    EXPECT_TRUE(CheckRowRefFormula(afterX, 2));
}

// A formula the engine refuses can still sit in the grid: deleting a row reads it all the same.
TEST(FormulaRefersToRow, RowNumbersBeyondTheIntegersNameNoRow)
{
    EXPECT_TRUE(fees::FormulaRefersToRow(QStringLiteral("1+3"), 3));
    EXPECT_FALSE(fees::FormulaRefersToRow(QStringLiteral("1+3"), 2));
    // Row 0 is tried as well because a number that wraps or fails to convert can come out as 0;
    // the last one is 2 to the 64th, which wraps to 0 in 64 bits.
    for (const char* formula : {"2147483648", "1+99999999999", "1E300", "5+18446744073709551616"}) {
        EXPECT_FALSE(fees::FormulaRefersToRow(QString::fromUtf8(formula), 3)) << formula;
        EXPECT_FALSE(fees::FormulaRefersToRow(QString::fromUtf8(formula), 0)) << formula;
    }
    QString formula = QStringLiteral("1+99999999999");
    // Renumbering still counts down a number too large for a 32-bit int.
    EXPECT_EQ(RenumberRowRefs(formula, 2, QStringLiteral("Del")), QStringLiteral("1+99999999998"));
}

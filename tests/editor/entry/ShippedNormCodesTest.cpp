#include "common/QStringPrinter.h"

#include "editor/entry/CodeEntryTestSupport.h"

#include "platform/ui/RecordingResponder.h"

using namespace entrytest;

namespace {

// Every norm code of the shipped sample, typed into the code cell and taken with Enter as an
// estimator takes it: where the code offers a choice (its variants, its mixes), Enter takes the
// norm as typed, as the list's title says. Each fills its row without a message, in both modes.
class ShippedNormCodesTest : public CodeEntryFixture {
protected:
    struct Norm {
        QString code;
        qint64 id = 0;
    };
    std::vector<Norm> shippedNorms()
    {
        std::vector<Norm> norms;
        db::Recordset rs = systemConnection(1).query(QStringLiteral("SELECT DECode, ID FROM D_DM ORDER BY ID"));
        for (; !rs.eof(); rs.moveNext())
            norms.push_back({rs.text(0), rs.integer(1)});
        return norms;
    }
};

TEST_F(ShippedNormCodesTest, EveryNormCodeEntersInBothModesWithoutAMessage)
{
    const std::vector<Norm> norms = shippedNorms();
    ASSERT_GT(norms.size(), 200u) << "the shipped norm list";
    for (const qint32 mode : {kNormPricing, kBillPricing}) {
        prepareEntry(mode);
        int row = 1;
        if (mode == kBillPricing) {
            putBill(1, QStringLiteral("010101001001"));
            row = 2;
        }
        for (const Norm& norm : norms) {
            SCOPED_TRACE(norm.code.toStdString() + (mode == kNormPricing ? " norm mode" : " bill mode"));
            ui::RecordingResponder boxes;
            Outcome outcome = type(row, norm.code);
            if (outcome == Outcome::ChooseConversion)
                outcome = commit(st().conversionText);
            EXPECT_EQ(outcome, Outcome::RowFilled);
            EXPECT_EQ(boxes.texts(), QStringList());
            EXPECT_EQ(cell(row, C::Code), norm.code);
            EXPECT_EQ(cell(row, C::RecordId), QString::number(norm.id));
        }
    }
}

}  // namespace

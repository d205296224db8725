/*
 * Checks that LayOutWithSureCancel puts a body, either a widget or a layout, above a row with the
 * two buttons, and hands back that row and its buttons. Cancel rejects the dialog by itself, while
 * sure waits for the caller to connect it. The dialogs are shown with open(), which returns at
 * once, so the clicks can follow in the same function.
 */
#include "platform/ui/SureCancelRow.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(SureCancelRowTest, TheBodyStandsAboveTheButtonsAtTheRightAndCancelRejects)
{
    QDialog dialog;
    auto* body = new QLabel(QStringLiteral("body"), &dialog);
    const ui::SureCancelRow r = ui::LayOutWithSureCancel(&dialog, body, 1);
    EXPECT_EQ(r.sure->objectName(), QStringLiteral("cmdSure"));
    EXPECT_EQ(r.cancel->objectName(), QStringLiteral("cmdCancel"));
    EXPECT_EQ(r.sure->text(), QStringLiteral("确定(&Y)"));
    EXPECT_EQ(r.cancel->text(), QStringLiteral("取消(&N)"));
    EXPECT_TRUE(r.sure->isDefault());

    auto* layout = qobject_cast<QVBoxLayout*>(dialog.layout());
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->count(), 2);
    EXPECT_EQ(layout->itemAt(0)->widget(), body);
    // The 1 passed as the last argument comes back as the stretch of the body.
    EXPECT_EQ(layout->stretch(0), 1);
    EXPECT_EQ(layout->itemAt(1)->layout(), r.row);
    // A stretch, then sure and cancel.
    ASSERT_EQ(r.row->count(), 3);
    EXPECT_NE(r.row->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(r.row->itemAt(1)->widget(), r.sure);
    EXPECT_EQ(r.row->itemAt(2)->widget(), r.cancel);

    dialog.open();
    r.cancel->click();
    // Rejected is 0, which is also the result of a dialog just opened, so it is the visibility
    // check that shows the click closed it.
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(SureCancelRowTest, OtherCaptionsAndNoDefaultButtonAndSureLeftToTheCaller)
{
    QDialog dialog;
    auto* body = new QHBoxLayout;
    bool sureClicked = false;
    const ui::SureCancelRow r =
        ui::LayOutWithSureCancel(&dialog, body, {QStringLiteral("确定(Y)"), QStringLiteral("取消(N)"), false});
    QObject::connect(r.sure, &QPushButton::clicked, [&sureClicked] { sureClicked = true; });
    EXPECT_EQ(r.sure->text(), QStringLiteral("确定(Y)"));
    EXPECT_EQ(r.cancel->text(), QStringLiteral("取消(N)"));
    // The false after the two captions keeps sure from becoming the default button.
    EXPECT_FALSE(r.sure->isDefault());
    EXPECT_EQ(dialog.layout()->itemAt(0)->layout(), body);

    dialog.open();
    r.sure->click();
    EXPECT_TRUE(sureClicked);
    EXPECT_TRUE(dialog.isVisible());  // only cancel closes the dialog by itself
    dialog.reject();
}

}  // namespace

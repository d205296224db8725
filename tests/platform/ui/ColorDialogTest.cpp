/*
 * Installs a recording responder for one scope, lets getColor take its queued answers, then checks
 * the recorded requests and that the previous responder is back.
 */
#include "platform/ui/ColorDialog.h"
#include "platform/ui/RecordingColorDialogResponder.h"

#include <gtest/gtest.h>

TEST(ColorDialog, AResponderAnswersInPlaceOfTheUserAndIsRestoredAfter)
{
    ui::ColorDialogResponder* before = ui::colorDialogResponder();
    {
        ui::RecordingColorDialogResponder colours;
        colours.queueAnswer(QColor(10, 20, 30));
        EXPECT_EQ(ui::getColor(QColor(Qt::black), QStringLiteral("颜色")), QColor(10, 20, 30));
        EXPECT_FALSE(ui::getColor().isValid());  // the queue is used up: cancelled
        ASSERT_EQ(colours.requests().size(), 2);
        EXPECT_EQ(colours.requests()[0].initial, QColor(Qt::black));
        EXPECT_EQ(colours.requests()[0].caption, QStringLiteral("颜色"));
        // The second call passed no colour, and its request still carries white as the start.
        EXPECT_EQ(colours.requests()[1].initial, QColor(Qt::white));
    }
    EXPECT_EQ(ui::colorDialogResponder(), before);
}

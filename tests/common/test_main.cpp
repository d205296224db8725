#include <QApplication>
#include <gtest/gtest.h>

#include "platform/ui/ColorDialog.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

namespace {

// A box that no test expected must never block the run: it fails the test that showed it.
class UnexpectedBoxResponder : public ui::MessageResponder {
public:
    ui::Answer answer(const ui::MessageRequest& r) override
    {
        ADD_FAILURE() << "unexpected message box: " << r.text.toStdString();
        return ui::Answer::Cancel;
    }
};

// Likewise a file dialog: it is cancelled and fails the test.
class UnexpectedFileDialogResponder : public ui::FileDialogResponder {
public:
    QStringList answer(const ui::FileDialogRequest& r) override
    {
        ADD_FAILURE() << "unexpected file dialog: " << r.caption.toStdString();
        return {};
    }
};

// Likewise a colour dialog: it is cancelled and fails the test.
class UnexpectedColorDialogResponder : public ui::ColorDialogResponder {
public:
    QColor answer(const ui::ColorDialogRequest&) override
    {
        ADD_FAILURE() << "unexpected colour dialog";
        return {};
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen always, except for a look at the windows on a real display (WindowFit.h).
    if (qEnvironmentVariableIsEmpty("MOFAN_TEST_SCREENS"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // ctest sets these; a test executable run by hand finds the same folders of this build.
    if (qEnvironmentVariableIsEmpty("MOFAN_REFDATA_DIR"))
        qputenv("MOFAN_REFDATA_DIR", MOFAN_BUILT_REFDATA_DIR);
    if (qEnvironmentVariableIsEmpty("MOFAN_SOURCE_DIR"))
        qputenv("MOFAN_SOURCE_DIR", MOFAN_BUILT_SOURCE_DIR);
    QApplication app(argc, argv);
    UnexpectedBoxResponder guard;
    ui::setMessageResponder(&guard);
    UnexpectedFileDialogResponder fileGuard;
    ui::setFileDialogResponder(&fileGuard);
    UnexpectedColorDialogResponder colourGuard;
    ui::setColorDialogResponder(&colourGuard);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

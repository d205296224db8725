#include <QApplication>
#include <gtest/gtest.h>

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

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    UnexpectedBoxResponder guard;
    ui::setMessageResponder(&guard);
    UnexpectedFileDialogResponder fileGuard;
    ui::setFileDialogResponder(&fileGuard);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

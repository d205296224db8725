// 打印, the print dialog: the printer list and the printer kept for the run, the range boxes, one
// job per print with the copies set once, refusals, "属性"; and a road with real keys to the PDF
// printer, the replace question a real modal box.
#include "PrintTestSupport.h"

#include "platform/ui/MessageBox.h"
#include "platform/ui/RecordingFileDialogResponder.h"
#include "platform/ui/RecordingResponder.h"
#include "print/output/PrintOutput.h"
#include "print/window/frmPrint_SelectPrinter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace printtest;

namespace {

const QString kFront = QStringLiteral("前台");
const QString kOffice = QStringLiteral("财务室");

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}

// Real message boxes while alive, in place of the test run's guard.
class RealBoxes {
public:
    RealBoxes() : m_previous(ui::setMessageResponder(nullptr)) {}
    ~RealBoxes() { ui::setMessageResponder(m_previous); }
    RealBoxes(const RealBoxes&) = delete;
    RealBoxes& operator=(const RealBoxes&) = delete;

private:
    ui::MessageResponder* m_previous;
};

// The dialog over a document of seven pages showing page 4.
struct Dialog {
    grid::GridModel data = reportData(7 * 32 - 5);
    print::PageSet pages = reportPages(data);
    frmPrint_SelectPrinter dialog;
    Dialog() { dialog.setDocument(&pages, 4, QStringLiteral("分部分项工程量清单与计价表")); }
};

}  // namespace

// Loading: every printer in the system's order, the PDF printer last, at the one the run kept;
// "全部" with both boxes off at "1"; all pages of the range; one copy.
TEST(SelectPrinter, OpensAtThePrinterKeptForTheRun)
{
    RecordingPrinters printers({kFront, kOffice, sys::kPdfPrinterName}, kFront);
    {
        Dialog d;
        frmPrint_SelectPrinter& w = d.dialog;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("打印"));
        EXPECT_EQ(items(w.cboPrinterName), (QStringList{kFront, kOffice, sys::kPdfPrinterName}));
        EXPECT_EQ(w.cboPrinterName->currentText(), kFront);
        EXPECT_EQ(print::keptPrinterName(), kFront);
        EXPECT_TRUE(w.optSelectAll->isChecked());
        EXPECT_EQ(w.txtFrom->text(), QStringLiteral("1"));
        EXPECT_EQ(w.txtTo->text(), QStringLiteral("1"));
        EXPECT_FALSE(w.txtFrom->isEnabled());
        EXPECT_FALSE(w.txtTo->isEnabled());
        EXPECT_EQ(w.txtFrom->maxLength(), 3);
        EXPECT_EQ(items(w.cboPrintPage), (QStringList{QStringLiteral("范围中所有页面"), QStringLiteral("奇数页"), QStringLiteral("偶数页")}));
        EXPECT_EQ(w.cboPrintPage->currentIndex(), 0);
        EXPECT_EQ(w.UpD_out->value(), 1);
        EXPECT_TRUE(w.cmdSure->isDefault());
        // 页数 opens the boxes, 当前页 leaves them as they are, 全部 closes them.
        w.optSelectPage->setChecked(true);
        EXPECT_TRUE(w.txtFrom->isEnabled());
        EXPECT_TRUE(w.txtTo->isEnabled());
        w.optCurrent->setChecked(true);
        EXPECT_TRUE(w.txtFrom->isEnabled());
        w.optSelectAll->setChecked(true);
        EXPECT_FALSE(w.txtTo->isEnabled());
        w.optCurrent->setChecked(true);
        EXPECT_FALSE(w.txtTo->isEnabled());
        w.cboPrinterName->setCurrentIndex(1);
        EXPECT_EQ(print::keptPrinterName(), kOffice);
        EXPECT_EQ(print::currentPrinterName(), kOffice);
    }
    // Loaded again in the run: at the printer chosen last.
    Dialog again;
    EXPECT_EQ(again.dialog.cboPrinterName->currentText(), kOffice);
}

// "确定" sends the chosen pages as one job with the copies set once, and closes the dialog.
TEST(SelectPrinter, TheChoicesGoAsOneJob)
{
    struct Case {
        const char* name;
        QRadioButton* frmPrint_SelectPrinter::*option;
        const char* from;
        const char* to;
        int parity;
        int copies;
        QList<int> pages;
    };
    const std::vector<Case> cases = {
        {"all", &frmPrint_SelectPrinter::optSelectAll, "1", "1", 0, 1, {1, 2, 3, 4, 5, 6, 7}},
        {"all odd", &frmPrint_SelectPrinter::optSelectAll, "1", "1", 1, 2, {1, 3, 5, 7}},
        {"shown page, odd", &frmPrint_SelectPrinter::optCurrent, "1", "1", 1, 1, {4}},
        {"2 to 7 even", &frmPrint_SelectPrinter::optSelectPage, "2", "7", 2, 3, {2, 4, 6}},
        {"3 to 3", &frmPrint_SelectPrinter::optSelectPage, "3", "3", 0, 1, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingPrinters printers({kFront, sys::kPdfPrinterName}, kFront);
        ui::RecordingResponder boxes;
        Dialog d;
        frmPrint_SelectPrinter& w = d.dialog;
        ASSERT_EQ(d.pages.pages.size(), 7u);
        w.show();
        (w.*c.option)->setChecked(true);
        w.txtFrom->setText(QString::fromUtf8(c.from));
        w.txtTo->setText(QString::fromUtf8(c.to));
        w.cboPrintPage->setCurrentIndex(c.parity);
        w.UpD_out->setValue(c.copies);
        QTest::mouseClick(w.cmdSure, Qt::LeftButton);
        ASSERT_EQ(printers.jobs().size(), 1u);
        EXPECT_EQ(printers.jobs()[0].printer, kFront);
        EXPECT_EQ(printers.jobs()[0].pages, c.pages);
        EXPECT_EQ(printers.jobs()[0].copies, c.copies);
        EXPECT_EQ(printers.jobs()[0].title, QStringLiteral("分部分项工程量清单与计价表"));
        EXPECT_EQ(printers.jobs()[0].pagesInSet, 7);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(boxes.requests().isEmpty()) << boxes.lastText().toStdString();
    }
}

// A range outside the document, reversed or from 0 is refused and the dialog stays; so is a
// printer that cannot be opened, named; a cancelled file question prints nothing.
TEST(SelectPrinter, RefusalsKeepTheDialogOpen)
{
    const QString broken = QStringLiteral("坏的");
    RecordingPrinters printers({kFront, broken, sys::kPdfPrinterName}, kFront, {broken});
    ui::RecordingResponder boxes;
    ui::RecordingFileDialogResponder files;
    Dialog d;
    frmPrint_SelectPrinter& w = d.dialog;
    w.show();
    w.optSelectPage->setChecked(true);
    for (const auto& [from, to] : {std::pair{"4", "3"}, std::pair{"0", "3"}, std::pair{"2", "8"}, std::pair{"x", "2"}}) {
        SCOPED_TRACE(from);
        boxes.clear();
        w.txtFrom->setText(QString::fromLatin1(from));
        w.txtTo->setText(QString::fromLatin1(to));
        QTest::mouseClick(w.cmdSure, Qt::LeftButton);
        ASSERT_EQ(boxes.requests().size(), 1);
        EXPECT_EQ(boxes.lastText(), QStringLiteral("打印范围选择错误 ！"));
        EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价"));
        EXPECT_EQ(boxes.requests()[0].icon, ui::Icon::Warning);
        EXPECT_TRUE(w.isVisible());
    }
    EXPECT_TRUE(printers.jobs().empty());

    boxes.clear();
    w.txtFrom->setText(QStringLiteral("2"));
    w.txtTo->setText(QStringLiteral("3"));
    w.cboPrinterName->setCurrentText(broken);
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("您没有装载打印机!"));
    EXPECT_TRUE(w.isVisible());

    boxes.clear();
    w.cboPrinterName->setCurrentText(sys::kPdfPrinterName);
    QTest::mouseClick(w.cmdSure, Qt::LeftButton);  // the file question is cancelled
    EXPECT_EQ(files.requests().size(), 1);
    EXPECT_TRUE(boxes.requests().isEmpty());
    EXPECT_EQ(w.lastOutcome().status, print::PrintStatus::Cancelled);
    EXPECT_TRUE(w.isVisible());
}

// "属性" opens the page set-up of the printer chosen; the paper accepted there is kept for its
// jobs of the run. A printer that cannot be opened is said.
TEST(SelectPrinter, PropertiesOpenThePageSetUpOfThePrinter)
{
    const QString broken = QStringLiteral("坏的");
    RecordingPrinters printers({broken, sys::kPdfPrinterName}, QString(), {broken});
    ui::RecordingResponder boxes;
    Dialog d;
    frmPrint_SelectPrinter& w = d.dialog;
    int opened = 0;
    bool accept = false;
    w.runPageSetup = [&](QPrinter& printer, QWidget* over) {
        ++opened;
        EXPECT_EQ(over, &w);
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A5));
        return accept;
    };
    EXPECT_EQ(w.cboPrinterName->currentText(), broken);
    QTest::mouseClick(w.cmdPrinterSetUp, Qt::LeftButton);
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(boxes.requests().size(), 1);
    EXPECT_EQ(boxes.lastText(), QStringLiteral("您没有装载打印机!"));
    EXPECT_EQ(boxes.requests()[0].caption, QStringLiteral("墨凡套价"));

    w.cboPrinterName->setCurrentIndex(1);
    QTest::mouseClick(w.cmdPrinterSetUp, Qt::LeftButton);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(print::keptPageLayout(sys::kPdfPrinterName).has_value());  // cancelled
    accept = true;
    QTest::mouseClick(w.cmdPrinterSetUp, Qt::LeftButton);
    ASSERT_TRUE(print::keptPageLayout(sys::kPdfPrinterName).has_value());
    EXPECT_EQ(print::keptPageLayout(sys::kPdfPrinterName)->pageSize().id(), QPageSize::A5);
    EXPECT_EQ(boxes.requests().size(), 1);
}

// The road: the user picks the PDF printer and pages 2 to 3 with the keyboard, Enter in "从" goes
// to "到", Enter prints; the file exists, and the real replace question is answered "是".
TEST(SelectPrinter, RoadARangeToThePdfPrinterWithTheKeyboard)
{
    QTemporaryDir dir;
    RecordingPrinters printers({kFront, sys::kPdfPrinterName}, kFront);
    ui::RecordingFileDialogResponder files;
    const QString path = dir.filePath(QStringLiteral("清单.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    files.queueAnswer(path);
    RealBoxes realBoxes;
    Dialog d;
    frmPrint_SelectPrinter& w = d.dialog;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);  // 名称(&N)
    ASSERT_EQ(QApplication::focusWidget(), w.cboPrinterName);
    QTest::keyClick(w.cboPrinterName, Qt::Key_End);
    EXPECT_EQ(w.cboPrinterName->currentText(), sys::kPdfPrinterName);
    QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);  // 页数(&G)
    ASSERT_TRUE(waitFor([&] { return w.optSelectPage->isChecked(); }));
    ASSERT_EQ(QApplication::focusWidget(), w.txtFrom);
    QTest::keyClicks(w.txtFrom, QStringLiteral("2"));
    QTest::keyClick(w.txtFrom, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), w.txtTo);
    EXPECT_TRUE(w.isVisible());  // Enter in "从" printed nothing
    QTest::keyClicks(w.txtTo, QStringLiteral("3"));

    // The replace question is a real modal box: a timer answers it with the keyboard.
    QString question;
    std::function<void(int)> answer = [&](int triesLeft) {
        QTimer::singleShot(10, &w, [&, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    answer(triesLeft - 1);
                return;
            }
            question = box->text();
            QTest::keyClick(box, Qt::Key_Y);  // 是(&Y)
            QTimer::singleShot(3000, box, [box] { box->reject(); });  // never left waiting
        });
    };
    answer(500);
    QTest::keyClick(w.txtTo, Qt::Key_Return);
    EXPECT_EQ(question, ui::overwriteQuestion(path));
    EXPECT_EQ(files.requests().size(), 1);
    EXPECT_EQ(w.lastOutcome().status, print::PrintStatus::Printed) << w.lastOutcome().reason.toStdString();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(pdfPages(path), 2);
    const QString text = popplerOutput(QStringLiteral("pdftotext"), path);
    EXPECT_TRUE(text.contains(QStringLiteral("第2页 共7页"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第3页 共7页")));
    EXPECT_TRUE(printers.jobs().empty());
}

// A bad range typed on the road: the real warning box, closed by a timer, and the dialog stays.
TEST(SelectPrinter, RoadABadRangeIsSaidInARealBox)
{
    RecordingPrinters printers({kFront, sys::kPdfPrinterName}, kFront);
    RealBoxes realBoxes;
    Dialog d;
    frmPrint_SelectPrinter& w = d.dialog;
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_G, Qt::AltModifier);
    ASSERT_TRUE(waitFor([&] { return w.txtFrom->isEnabled() && w.txtFrom->hasFocus(); }));
    QTest::keyClicks(w.txtFrom, QStringLiteral("5"));
    QTest::keyClick(w.txtFrom, Qt::Key_Return);
    QTest::keyClicks(w.txtTo, QStringLiteral("4"));
    QString said, caption;
    std::function<void(int)> close = [&](int triesLeft) {
        QTimer::singleShot(10, &w, [&, triesLeft] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) {
                if (triesLeft > 0)
                    close(triesLeft - 1);
                return;
            }
            said = box->text();
            caption = box->windowTitle();
            QTest::keyClick(box, Qt::Key_Return);
            QTimer::singleShot(3000, box, [box] { box->reject(); });  // never left waiting
        });
    };
    close(500);
    QTest::keyClick(w.txtTo, Qt::Key_Return);
    EXPECT_EQ(said, QStringLiteral("打印范围选择错误 ！"));
    EXPECT_EQ(caption, QStringLiteral("墨凡套价"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(printers.jobs().empty());
}

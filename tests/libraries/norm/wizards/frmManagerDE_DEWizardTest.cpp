// The supplementary-norm wizard's window offscreen: a road test through every page with real keys
// and a real message box, Esc on every page writing nothing, and the norm library window's
// 定额维护 and 添加定额 handing over to it and listing the norm it stored.
#include "WizardWindowFixture.h"

#include "common/ModalRoad.h"

#include "libraries/data/NormConsumption.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/wizards/frmManagerDE_DEWizard.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

using namespace wizardtest;
namespace D = normlib::DSGridColumns;

namespace {

using testroad::typeText;
using testroad::whileModal;

class WizardWindowTest : public WizardWindowFixture<frmManagerDE_DEWizard> {
protected:
    void make(const QString& kind = QString()) { makeWindow("GetSystem", kind); }
};

// Add a norm as a user does: Enter through pages 0 to 3 (a real box for the empty name), its lines
// typed in the grid (a code, an expression, a main material, "+" and "-"), a price box
// overwritten on page 5, and Enter on 完成.
TEST_F(WizardWindowTest, RoadANormIsAddedThroughEveryPageWithRealKeys)
{
    if (!ready())
        return;
    RealBoxes real;
    make();
    show();
    normwiz::DEWizard& core = *w->wizard();
    EXPECT_EQ(core.page(), 0);
    EXPECT_FALSE(w->cmdPrevious()->isEnabled());
    EXPECT_EQ(focus(), w->cmdNext());
    EXPECT_EQ(s(w->windowTitle()), "定额维护");

    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 1);
    EXPECT_TRUE(w->cmdPrevious()->isEnabled());
    ASSERT_EQ(focus(), w->locateBox());
    QTest::keyClicks(w->locateBox(), QStringLiteral("1-2"));
    EXPECT_EQ(s(core.numberDisplay()), "1-2-15");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 2);
    ASSERT_EQ(focus(), w->txtDEName());

    // Next with an empty name: the real box says so and the name box takes the keys again.
    QStringList texts;
    whileModal([&] { QTest::mouseClick(w->cmdNext(), Qt::LeftButton); },
               [&](QWidget* modal) {
                   if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                       texts << box->text();
                       box->button(QMessageBox::Ok)->click();
                   }
               },
               w.get());
    EXPECT_EQ(texts, QStringList{QStringLiteral("定额名称不能为空！")});
    EXPECT_EQ(core.page(), 2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    settle();
    ASSERT_EQ(focus(), w->txtDEName());
    typeText(w->txtDEName(), QStringLiteral("补充挖土"));
    key(Qt::Key_Return);
    ASSERT_TRUE(focus() == w->cboUnit() || focus() == w->cboUnit()->lineEdit());
    typeText(focus(), QStringLiteral("10m3"));
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->cmdNext());
    EXPECT_FALSE(w->cboJF()->isVisible());  // the system has no fee flags
    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 3);
    EXPECT_EQ(focus(), w->callLocateBox());
    EXPECT_EQ(s(core.referenceDisplay()), "1-2-14");
    QTest::mouseClick(w->cmdNext(), Qt::LeftButton);
    settle();
    ASSERT_EQ(core.page(), 4);

    // The reference's lines are in the grid; below them a resource, its quantity, a main material.
    grid::GridModel& ds = core.consumption();
    int free = 1;
    while (!ds.text(free, D::MateID).isEmpty())
        ++free;
    const int referenceLines = free - 1;
    ASSERT_GT(referenceLines, 0);
    ds.setCurrentCell(free, D::Code);
    settle();
    ASSERT_TRUE(w->msgDS()->isEditing());
    typeText(focus(), QStringLiteral("14"));
    key(Qt::Key_Return);
    EXPECT_EQ(s(ds.text(free, D::Name)), "圆钉");
    ASSERT_EQ(ds.col(), D::Number);
    ASSERT_TRUE(w->msgDS()->isEditing());
    QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
    typeText(focus(), QStringLiteral("2*(1+2)"));
    key(Qt::Key_Return);
    EXPECT_EQ(s(ds.text(free, D::Number)), "6.00");
    ASSERT_EQ(ds.row(), free + 1);
    ASSERT_EQ(ds.col(), D::Code);
    ASSERT_TRUE(w->msgDS()->isEditing());
    typeText(focus(), QStringLiteral("*1"));
    key(Qt::Key_Return);
    EXPECT_EQ(s(ds.text(free + 1, D::Code)), "*1");
    EXPECT_EQ(ds.row(), free + 1);  // a main material keeps the cursor on its code
    // "+" copies the line below it, "-" removes the copy again; neither is typed.
    ASSERT_TRUE(w->msgDS()->isEditing());
    typeText(focus(), QStringLiteral("+"));
    settle();
    EXPECT_EQ(s(ds.text(free + 2, D::Code)), "*1");
    EXPECT_EQ(s(ds.text(free + 1, D::Code)), "*1");
    ds.setCurrentCell(free + 2, D::Code);
    settle();
    typeText(focus(), QStringLiteral("-"));
    settle();
    EXPECT_TRUE(ds.text(free + 2, D::Code).isEmpty());
    EXPECT_TRUE(w->isVisible());

    QTest::mouseClick(w->cmdNext(), Qt::LeftButton);
    settle();
    ASSERT_EQ(core.page(), 5);
    EXPECT_EQ(s(w->cmdNext()->text()), "完成(&F)");
    EXPECT_EQ(focus(), w->cmdNext());
    EXPECT_EQ(w->priceBox(0)->text(), core.corePrice);
    EXPECT_FALSE(w->priceBox(4)->isVisible());
    // The region's price typed over; Enter walks the boxes to the Next button.
    QTest::mouseClick(w->priceBox(0), Qt::LeftButton);
    settle();
    QTest::keyClick(w->priceBox(0), Qt::Key_A, Qt::ControlModifier);
    typeText(w->priceBox(0), QStringLiteral("88.8"));
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->priceBox(1));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    const long long id = core.savedId();
    EXPECT_EQ(s(text(QStringLiteral("SELECT DECode FROM D_DM WHERE ID=?"), {id})), "1-2-15");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_DS WHERE DMID=?"), {id}), referenceLines + 2);
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT Number FROM D_DS WHERE DMID=? AND MateID=62"), {id}).number(0), 6);
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT CorePrice FROM D_DMDJSD WHERE DMID=?"), {id}).number(0), 88.8);
}

// Esc on any page closes the wizard and writes nothing, also from inside a cell editor.
TEST_F(WizardWindowTest, EscOnAnyPageClosesTheWizardWritingNothing)
{
    if (!ready())
        return;
    const QStringList before = counts();
    for (int page = 0; page <= 5; ++page) {
        SCOPED_TRACE(page);
        make();
        show();
        normwiz::DEWizard& core = *w->wizard();
        while (core.page() < page) {
            if (core.page() == 2) {
                w->txtDEName()->setText(QStringLiteral("补充挖土"));
                w->cboUnit()->setCurrentText(QStringLiteral("m3"));
            }
            w->cmdNext_Click();
            settle();
        }
        ASSERT_EQ(core.page(), page);
        if (page == 4)
            ASSERT_TRUE(w->msgDS()->isEditing());
        key(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(counts(), before);
    }
    // 取消 likewise.
    make(QStringLiteral("Add"));
    show();
    QTest::mouseClick(w->cmdCancel(), Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(counts(), before);
}

// The norm library window's tools hand over to the wizard: 定额维护 opens it on page 0, 添加定额 on
// page 1 at the chapter of the current norm; the norm stored there is in the window's list after.
TEST_F(WizardWindowTest, TheNormLibraryWindowsToolsOpenTheWizardAndListTheNormItStored)
{
    if (!ready())
        return;
    frmManagerDE::setWindowSeam({[](const QString& name) { return name == QLatin1String("frmManagerDE_DEWizard"); },
                                 nullptr,
                                 [this](const QString& name, QWidget*, const frmManagerDE::Inputs_& inputs) {
                                     ASSERT_EQ(s(name), "frmManagerDE_DEWizard");
                                     w = std::make_unique<frmManagerDE_DEWizard>();
                                     for (const auto& [property, value] : inputs)
                                         w->setProperty(property, value);
                                     w->exec();
                                 }});
    frmManagerDE::Inputs in{dir.path(), path(QStringLiteral("SysData")), {}, 1, QStringLiteral("JN")};
    frmManagerDE library(in);
    ui::RecordingResponder boxes;
    ASSERT_TRUE(library.load());
    ASSERT_TRUE(library.barDE().isEnabled(QStringLiteral("Wizard_DE")));
    ASSERT_TRUE(library.barDE().isEnabled(QStringLiteral("DE_AddDE")));

    int opened = 0;
    QTimer::singleShot(0, [&] {
        ++opened;
        EXPECT_EQ(w->wizard()->page(), 0);
        QTest::keyClick(w.get(), Qt::Key_Escape);
    });
    library.barDE().action(QStringLiteral("Wizard_DE"))->trigger();
    EXPECT_EQ(opened, 1);

    // The current norm is of chapter 1-2: the new norm goes there.
    grid::GridModel& list = library.normList();
    int row = 1;
    while (row < list.rows() && list.text(row, 1) != QLatin1String("1-2-3"))
        ++row;
    ASSERT_LT(row, list.rows());
    list.setCurrentCell(row, 1);
    library.mshgDM_EnterCell();
    QTimer::singleShot(0, [&] {
        ++opened;
        normwiz::DEWizard& core = *w->wizard();
        EXPECT_EQ(core.page(), 1);
        EXPECT_EQ(s(core.numberDisplay()), "1-2-15");
        w->cmdNext_Click();
        w->txtDEName()->setText(QStringLiteral("自编沟槽土方"));
        w->cboUnit()->setCurrentText(QStringLiteral("10m3"));
        for (int i = 0; i < 4; ++i)
            w->cmdNext_Click();
    });
    library.barDE().action(QStringLiteral("DE_AddDE"))->trigger();
    EXPECT_EQ(opened, 2);
    bool listed = false;
    for (int r = 1; r < list.rows(); ++r)
        listed = listed || (list.text(r, 1) == QLatin1String("1-2-15") && list.text(r, 2) == QStringLiteral("自编沟槽土方"));
    EXPECT_TRUE(listed);
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
}

}  // namespace

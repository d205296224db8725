// The conversion-item wizard's window and the mix choice offscreen: road tests with real keys and
// real message boxes closed by a timer (a coefficient conversion added, a stored conversion changed,
// a grade substitution handed over to the mix choice), Esc on every step writing nothing, and the
// norm library window's 换算维护, 添加一般换算 and 添加配比换算 handing over to them.
#include "WizardWindowFixture.h"

#include "common/ModalRoad.h"

#include "libraries/data/NormConsumption.h"
#include "libraries/norm/frmManagerDE.h"
#include "libraries/norm/wizards/frmManagerDE_HSWizard.h"
#include "libraries/norm/wizards/frmManagerDE_MixHS.h"
#include "platform/grid/GridWidget.h"
#include "platform/ui/CommandBars.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace wizardtest;
namespace D = normlib::DSGridColumns;

namespace {

using testroad::typeText;
using testroad::whileModal;

class HSWizardWindowTest : public WizardWindowFixture<frmManagerDE_HSWizard> {
protected:
    void make(const QString& kind = QString(), qlonglong dmId = 0)
    {
        makeWindow("GetSystemCode", kind);
        w->setProperty("GetDMID", dmId);
    }
    QStringList counts() { return WizardWindowFixture::counts({"D_DM", "D_DS", "D_DMDJSD", "D_DMDJZ", "D_ZH"}); }
    QStringList lines(long long dmId)
    {
        QStringList out;
        for (db::Recordset rs = normConn.query(QStringLiteral("SELECT MateID, Number FROM D_DS WHERE DMID=? ORDER BY rowid"), {dmId});
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1/%2").arg(rs.integer(0)).arg(rs.number(1));
        return out;
    }
};

// 换算维护 as a user adds a coefficient conversion: Enter through the steps, the base norm found by
// its code, 乘系数 chosen, separate coefficients typed (a letter refused), a price box typed over and
// Enter walked to Next, the name typed, Enter on 完成.
TEST_F(HSWizardWindowTest, RoadACoefficientConversionIsAddedWithRealKeys)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    make();
    show();
    normwiz::HSWizard& core = *w->wizard();
    EXPECT_EQ(s(w->windowTitle()), "换算维护");
    EXPECT_EQ(core.page(), 0);
    EXPECT_FALSE(w->cmdPreview()->isEnabled());
    EXPECT_EQ(s(w->cmdNext()->text()), "下一步>(&N)");
    ASSERT_EQ(focus(), w->cmdNext());

    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 1);
    ASSERT_EQ(focus(), w->locateBox());
    QTest::keyClicks(w->locateBox(), QStringLiteral("1-2-9"));
    settle();
    EXPECT_EQ(s(w->chosenCodeBox()->text()), "1-2-9");
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 2);
    EXPECT_FALSE(w->kindOption(0)->isEnabled());  // 1-2-9 has no mix
    EXPECT_TRUE(w->kindOption(1)->isChecked());
    click(w->kindOption(2));
    click(w->cmdNext());
    ASSERT_EQ(core.page(), 3);
    ASSERT_EQ(w->frames()->currentIndex(), 6);
    EXPECT_TRUE(w->optFen()->isChecked());
    EXPECT_EQ(focus(), w->optFen());
    EXPECT_FALSE(w->txtCoe(3)->isEnabled());

    click(w->txtCoe(0));
    typeText(w->txtCoe(0), QStringLiteral("1.2a"));
    settle();
    EXPECT_EQ(s(w->txtCoe(0)->text()), "1.2");  // the letter is refused where it is typed
    EXPECT_TRUE(w->chkCoe(0)->isChecked());
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->txtCoe(1));
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->txtCoe(2));
    typeText(focus(), QStringLiteral("1.1"));
    EXPECT_TRUE(w->chkCoe(2)->isChecked());
    EXPECT_FALSE(w->chkCoe(1)->isChecked());
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 4);
    EXPECT_EQ(s(w->cmdNext()->text()), "下一步>(&N)");  // 完成 on the name's step
    EXPECT_EQ(s(w->txtPrice(1)->text()), "7.36");   // 0.052 x 1.2 x 118
    EXPECT_EQ(s(w->txtPrice(3)->text()), "31.28");  // 0.0231 x 1.1 x 1231.18
    EXPECT_FALSE(w->txtPrice(4)->isVisible());
    EXPECT_FALSE(w->txtPrice(5)->isVisible());
    EXPECT_EQ(w->msgEndDS()->grid()->text(3, D::Code), QStringLiteral("R"));

    click(w->txtPrice(0));
    QTest::keyClick(w->txtPrice(0), Qt::Key_A, Qt::ControlModifier);
    typeText(w->txtPrice(0), QStringLiteral("40"));
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->txtPrice(1));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->txtPrice(3));
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 5);
    EXPECT_EQ(s(w->cmdNext()->text()), "完成");
    EXPECT_EQ(s(w->lblHSCode()->text()), "2");
    ASSERT_EQ(focus(), w->txtHSName());
    EXPECT_EQ(s(w->txtHSName()->text()), "挖掘机挖沟槽土方 普通土");
    QTest::keyClick(focus(), Qt::Key_End);
    typeText(focus(), QStringLiteral(" 系数"));
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Accepted);

    const long long id = core.savedId();
    EXPECT_EQ(s(text(QStringLiteral("SELECT DECode||'|'||Name FROM D_DM WHERE ID=?"), {id})), "1-2-9-2|挖掘机挖沟槽土方 普通土 系数");
    EXPECT_EQ(lines(id), (QStringList{"1/0.052", "1002/0.0231", "-1/1.2", "-3/1.1"}));
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.texts().join(u'|'));
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT CorePrice FROM D_DMDJSD WHERE DMID=?"), {id}).number(0), 40);
}

// 换算维护 on a stored conversion: the conversion found by its code, a quantity typed in the grid,
// the band's name emptied (a real box says so), then a new name and 完成.
TEST_F(HSWizardWindowTest, RoadAStoredConversionIsChangedWithRealKeysAndARealBox)
{
    if (!ready())
        return;
    RealBoxes real;
    make();
    show();
    normwiz::HSWizard& core = *w->wizard();
    click(w->optModify());
    ASSERT_TRUE(w->optModify()->isChecked());
    ASSERT_TRUE(core.modifyChosen());
    click(w->cmdNext());
    ASSERT_EQ(core.page(), 1);
    EXPECT_TRUE(w->conversionList()->isVisible());
    ASSERT_EQ(focus(), w->locateBox());
    QTest::keyClicks(w->locateBox(), QStringLiteral("1-2-9-1"));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(core.page(), 2);
    ASSERT_EQ(w->frames()->currentIndex(), 3);
    EXPECT_TRUE(w->bandNameBox()->isVisible());
    EXPECT_EQ(s(w->bandNameBox()->text()), "挖掘机挖沟槽土方 普通土 挖湿土");

    // The grid: Enter on the unchanged code goes to its quantity; a quantity and Enter.
    grid::GridModel& ds = core.consumption();
    ASSERT_TRUE(w->msgDS()->isEditing());
    ASSERT_EQ(ds.row(), 1);
    key(Qt::Key_Return);
    ASSERT_EQ(ds.col(), D::Number);
    ASSERT_TRUE(w->msgDS()->isEditing());
    QTest::keyClick(focus(), Qt::Key_A, Qt::ControlModifier);
    typeText(focus(), QStringLiteral("0.06"));
    key(Qt::Key_Return);
    EXPECT_EQ(s(ds.text(1, D::Number)), "0.06");
    EXPECT_EQ(ds.row(), 2);

    // An empty name: the real box, and the step stays.
    click(w->bandNameBox());
    QTest::keyClick(w->bandNameBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->bandNameBox(), Qt::Key_Delete);
    QStringList texts;
    whileModal([&] { click(w->cmdNext()); },
               [&](QWidget* modal) {
                   if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                       texts << box->text();
                       EXPECT_EQ(box->parentWidget(), w.get());  // over the wizard, not the main window
                       box->button(QMessageBox::Ok)->click();
                   }
               },
               w.get());
    EXPECT_EQ(texts, QStringList{normwiz::kEmptyConversionName});
    EXPECT_EQ(core.page(), 2);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    settle();
    ASSERT_EQ(focus(), w->bandNameBox());
    typeText(focus(), QStringLiteral("挖湿土 人工增加"));
    click(w->cmdNext());
    ASSERT_EQ(core.page(), 4);
    EXPECT_EQ(s(w->cmdNext()->text()), "完成");
    EXPECT_EQ(s(w->txtPrice(1)->text()), "7.08");   // 0.06 x 118, replacing the scaled labour
    EXPECT_EQ(s(w->txtPrice(3)->text()), "32.71");  // the machine still times 1.15
    ASSERT_EQ(focus(), w->cmdNext());
    key(Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(s(text(QStringLiteral("SELECT Name FROM D_DM WHERE ID=267"))), "挖湿土 人工增加");
    EXPECT_EQ(lines(267), (QStringList{"1/0.06", "1002/0.0231", "-1/1.15", "-3/1.15"}));
    EXPECT_DOUBLE_EQ(normConn.query(QStringLiteral("SELECT CorePrice FROM D_DMDJSD WHERE DMID=267 AND CoreCode='JN'")).number(0),
                     39.79);
}

// 标号换算 is no dead end: Next opens the mix choice of the base norm, where mixes are chosen with
// the mouse and keys (a fifth refused by a real box) and 确定 stores them and closes both.
TEST_F(HSWizardWindowTest, RoadGradeSubstitutionOpensTheMixChoiceOfTheBaseNorm)
{
    if (!ready())
        return;
    RealBoxes real;
    make(QStringLiteral("Add"), 69);  // 4-1-1, a norm with a mix and no mixes chosen yet
    show();
    normwiz::HSWizard& core = *w->wizard();
    ASSERT_EQ(core.page(), 1);
    EXPECT_EQ(s(w->chosenCodeBox()->text()), "4-1-1");
    click(w->cmdNext());
    ASSERT_EQ(core.page(), 2);
    EXPECT_TRUE(w->kindOption(0)->isEnabled());
    EXPECT_TRUE(w->kindOption(0)->isChecked());
    ASSERT_EQ(focus(), w->cmdNext());

    QStringList texts;
    bool chosen = false;
    QString state;
    whileModal([&] { key(Qt::Key_Return); },
               [&](QWidget* modal) {
                   auto* mixes = qobject_cast<frmManagerDE_MixHS*>(modal);
                   if (!mixes || chosen)
                       return;
                   chosen = true;
                   EXPECT_EQ(mixes->property("GetDMID").toLongLong(), 69);
                   EXPECT_EQ(mixes->lstSelect()->count(), 0);
                   // The first mix by a double click, then Down and "->" four times: the fifth is refused.
                   QListWidget* all = mixes->lstAll();
                   settle();
                   const QPoint first = all->visualItemRect(all->item(0)).center();
                   QTest::mouseClick(all->viewport(), Qt::LeftButton, {}, first);
                   QTest::mouseDClick(all->viewport(), Qt::LeftButton, {}, first);
                   const auto down = [&] {
                       QTest::keyClick(all, Qt::Key_Down);
                       QTest::mouseClick(mixes->cmdAdd(), Qt::LeftButton);
                   };
                   for (int i = 0; i < 3; ++i)
                       down();
                   // The fifth: its box is closed by a timer of its own (a timer does not fire
                   // again inside its own handler).
                   whileModal(down,
                              [&](QWidget* box) {
                                  if (auto* b = qobject_cast<QMessageBox*>(box)) {
                                      texts << b->text();
                                      EXPECT_EQ(b->parentWidget(), mixes);
                                      b->button(QMessageBox::Ok)->click();
                                  }
                              },
                              mixes);
                   EXPECT_EQ(mixes->lstSelect()->count(), 4);
                   // "<-" on the second, and Enter: 确定.
                   mixes->lstSelect()->setCurrentRow(1);
                   QTest::mouseClick(mixes->cmdDel(), Qt::LeftButton);
                   EXPECT_EQ(s(mixes->lstSelect()->item(1)->text()), "3.混合砂浆 M7.5");
                   QTest::keyClick(mixes->lstAll(), Qt::Key_Return);
                   state = mixes->formUnloadState();
               },
               w.get());
    EXPECT_TRUE(chosen);
    EXPECT_EQ(texts, QStringList{normwiz::kFourMixesOnly});
    EXPECT_EQ(s(state), "Sure");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(s(text(QStringLiteral("SELECT group_concat(MixMateID||'/'||Code) FROM D_ZH WHERE DMID=69"))),
              "1831/1,1833/2,1834/3");
}

// Esc on any step, in either mode, closes the wizard and writes nothing, also from inside a cell
// editor and a coefficient box; 取消 likewise.
TEST_F(HSWizardWindowTest, EscOnAnyStepClosesTheWizardWritingNothing)
{
    if (!ready())
        return;
    const QStringList before = counts();
    struct Case {
        bool modify;
        QString kind;
        int page;
    };
    const Case cases[] = {{false, normwiz::kKindResources, 0}, {false, normwiz::kKindResources, 1},
                          {false, normwiz::kKindResources, 2}, {false, normwiz::kKindResources, 3},
                          {false, normwiz::kKindCoefficients, 3}, {false, normwiz::kKindResources, 4},
                          {false, normwiz::kKindResources, 5}, {true, QString(), 1},
                          {true, QString(), 2},             {true, QString(), 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.modify).arg(c.kind).arg(c.page).toStdString());
        make(QString(), c.modify ? 267 : 21);
        show();
        normwiz::HSWizard& core = *w->wizard();
        if (c.modify)
            w->optModify()->setChecked(true);
        while (core.page() < c.page) {
            if (core.page() == 2 && !c.modify)
                w->kindOption(c.kind == normwiz::kKindCoefficients ? 2 : 1)->setChecked(true);
            w->cmdNext_Click();
            settle();
        }
        ASSERT_EQ(core.page(), c.page);
        if (w->frames()->currentIndex() == 3)
            ASSERT_TRUE(w->msgDS()->isEditing());
        if (w->frames()->currentIndex() == 6) {
            w->txtCoe(0)->setFocus();
            typeText(w->txtCoe(0), QStringLiteral("1.5"));
        }
        key(Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_EQ(counts(), before);
    }
    make(QStringLiteral("Add"), 21);
    show();
    click(w->cmdCancel());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(counts(), before);
}

// The mix choice alone: Esc and the close box store nothing and read "Cancel"; "<<-" and 确定
// remove the norm's mixes.
TEST_F(HSWizardWindowTest, TheMixChoiceCancelsOrStoresWithItsKeys)
{
    if (!ready())
        return;
    ui::RecordingResponder boxes;
    const auto make = [&] {
        auto d = std::make_unique<frmManagerDE_MixHS>();
        d->setProperty("GetConnection", QVariant::fromValue<void*>(&normConn));
        d->setProperty("GetDMID", qlonglong(45));
        d->setProperty("GetSystemCode", QStringLiteral("HJ"));
        d->show();
        d->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
        settle();
        return d;
    };
    const QString stored = text(QStringLiteral("SELECT group_concat(MixMateID||'/'||Code) FROM D_ZH WHERE DMID=45"));
    auto d = make();
    EXPECT_EQ(s(d->windowTitle()), "标号换算");
    ASSERT_EQ(d->lstSelect()->count(), 2);
    EXPECT_EQ(s(d->lstSelect()->item(0)->text()), "1.现浇混凝土 C20 碎石<40");
    QTest::mouseClick(d->cmdAdd(), Qt::LeftButton);
    EXPECT_EQ(d->lstSelect()->count(), 3);
    QTest::keyClick(d->lstAll(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(s(d->formUnloadState()), "Cancel");
    EXPECT_EQ(text(QStringLiteral("SELECT group_concat(MixMateID||'/'||Code) FROM D_ZH WHERE DMID=45")), stored);

    d = make();
    QTest::mouseClick(d->cmdAddAll(), Qt::LeftButton);
    EXPECT_EQ(d->lstSelect()->count(), 0);
    QTest::mouseClick(d->cmdSure(), Qt::LeftButton);
    EXPECT_EQ(s(d->formUnloadState()), "Sure");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_ZH WHERE DMID=45")), 0);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// The norm library window's tools hand over: 换算维护 opens the wizard on step 0, 添加一般换算 on
// step 1 at the library's current norm, and the conversion stored there is in the list after;
// 添加配比换算 opens the mix choice of the current norm.
TEST_F(HSWizardWindowTest, TheNormLibraryWindowsToolsOpenTheWizardAndTheMixChoice)
{
    if (!ready())
        return;
    std::unique_ptr<frmManagerDE_MixHS> mixes;
    frmManagerDE::setWindowSeam(
        {[](const QString& name) {
             return name == QLatin1String("frmManagerDE_HSWizard") || name == QLatin1String("frmManagerDE_MixHS");
         },
         nullptr,
         [&](const QString& name, QWidget*, const frmManagerDE::Inputs_& inputs) {
             QDialog* dialog = nullptr;
             if (name == QLatin1String("frmManagerDE_HSWizard")) {
                 w = std::make_unique<frmManagerDE_HSWizard>();
                 dialog = w.get();
             } else {
                 mixes = std::make_unique<frmManagerDE_MixHS>();
                 dialog = mixes.get();
             }
             for (const auto& [property, value] : inputs)
                 dialog->setProperty(property, value);
             dialog->exec();
         }});
    frmManagerDE::Inputs in{dir.path(), path(QStringLiteral("SysData")), {}, 1, QStringLiteral("JN")};
    frmManagerDE library(in);
    ui::RecordingResponder boxes;
    ASSERT_TRUE(library.load());
    for (const char* tool : {"Wizard_HS", "DE_AddHS", "DE_AddPBHS"})
        ASSERT_TRUE(library.barDE().isEnabled(QString::fromLatin1(tool))) << tool;

    grid::GridModel& list = library.normList();
    const auto select = [&](const char* code) {
        int row = 1;
        while (row < list.rows() && list.text(row, 1) != QLatin1String(code))
            ++row;
        ASSERT_LT(row, list.rows());
        list.setCurrentCell(row, 1);
        library.mshgDM_EnterCell();
    };
    select("1-2-9-1");
    int opened = 0;
    QTimer::singleShot(0, [&] {
        ++opened;
        normwiz::HSWizard& core = *w->wizard();
        EXPECT_EQ(core.page(), 0);
        w->optModify()->setChecked(true);
        w->cmdNext_Click();
        EXPECT_EQ(s(core.chosenCode()), "1-2-9-1");  // the library's current conversion
        QTest::keyClick(w.get(), Qt::Key_Escape);
    });
    library.barDE().action(QStringLiteral("Wizard_HS"))->trigger();
    EXPECT_EQ(opened, 1);

    select("1-2-3");
    QTimer::singleShot(0, [&] {
        ++opened;
        normwiz::HSWizard& core = *w->wizard();
        EXPECT_EQ(core.page(), 1);
        EXPECT_EQ(s(core.chosenCode()), "1-2-3");
        w->cmdNext_Click();
        for (int i = 0; i < 4; ++i)
            w->cmdNext_Click();
    });
    library.barDE().action(QStringLiteral("DE_AddHS"))->trigger();
    EXPECT_EQ(opened, 2);
    bool listed = false;
    for (int r = 1; r < list.rows(); ++r)
        listed = listed || list.text(r, 1) == QLatin1String("1-2-3-2");
    EXPECT_TRUE(listed);

    select("4-1-1");
    QTimer::singleShot(0, [&] {
        ++opened;
        EXPECT_EQ(mixes->property("GetDMID").toLongLong(), 69);
        QTest::mouseClick(mixes->cmdAdd(), Qt::LeftButton);
        QTest::mouseClick(mixes->cmdSure(), Qt::LeftButton);
    });
    library.barDE().action(QStringLiteral("DE_AddPBHS"))->trigger();
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM D_ZH WHERE DMID=69")), 1);
    EXPECT_TRUE(boxes.texts().isEmpty()) << s(boxes.lastText());
}

}  // namespace

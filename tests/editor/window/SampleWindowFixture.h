#pragma once
#include "editor/window/WindowTestSupport.h"
#include "common/RefData.h"

#include "foundation/AppError.h"
#include "editor/window/CodeEditorPart.h"
#include "platform/grid/GridWidget.h"
#include "startup/AppFolders.h"
#include "startup/NormBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace wintest {

using testdata::refdata;

// The editor window on the shipped sample: its main database and norm system (system 1), so
// that codes typed into the sheets are filled from the real reference data.
class SampleWindowFixture : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        if (!QFileInfo(refdata(QStringLiteral("SysData/BillMain.mdb"))).isFile())
            GTEST_SKIP() << "reference data not built (MOFAN_REFDATA_DIR)";
        storage::setProgramFolder(dir.path());
        QDir().mkpath(path(QStringLiteral("SysData")));
        for (const char* db : {"BillMain.mdb", "HJ.mdb", "BackData.mdb"})
            ASSERT_TRUE(QFile::copy(refdata(QStringLiteral("SysData/") + QLatin1String(db)),
                                    path(QStringLiteral("SysData/") + QLatin1String(db))));
        mainConn.open(path(QStringLiteral("SysData/BillMain.mdb")));
        normSystemConn.open(path(QStringLiteral("SysData/HJ.mdb")));
        QDir().mkpath(storage::BakPath());
        settings = {{editor::kSettingAutosaveMinutes, 0}, {editor::kSettingBackupsKept, 5},
                    {editor::kSettingAmountFormat, 1}, {editor::kSettingQuantityDecimals, 3}};
        clock = QDateTime(QDate(2024, 3, 1), QTime(9, 0, 30));
        applyEnvironment([this](editor::Environment& env) {
            env.normSystemPosition = [](long code) { return code == 1 ? 1 : 0; };
            env.normSystem = [](int position) {
                if (position != 1)
                    throw AppError(9, QStringLiteral("NormBaseInfo"), QStringLiteral("下标越界"));
                modStart::NormBaseRecord r = edtest::hjNormSystem();
                r.Kind = 1;
                r.ZC = 1;
                r.MixmateStart = 8000;
                r.BaseCore = QStringLiteral("Z8");
                r.TotalKind = 1;  // the sample's System row: each line rounded to cents
                return r;
            };
            env.openNormSystem = [this](int position) -> db::Connection* {
                if (position != 1)
                    throw AppError(9, QStringLiteral("NormBaseConnections"), QStringLiteral("下标越界"));
                return &normSystemConn;
            };
        });
    }

    // What a first start puts into the program folder for the fee tab, the analysis and the
    // reports tab: the fee templates, the price database, the report lists and the print settings.
    void installFirstStartFiles()
    {
        QDir().mkpath(path(QStringLiteral("UserData")));
        QDir().mkpath(path(QStringLiteral("SysFile/PrintSet")));
        for (const char* file : {"UserData/qf", "UserData/GCCJ.mdb", "UserData/UserSetP", "UserData/UserSetT",
                                 "SysFile/PrintSet/QDBFn", "SysFile/PrintSet/QDBFn1", "SysFile/PrintSet/QDBFn2"}) {
            const QString target = path(QString::fromLatin1(file));
            ASSERT_TRUE(QFile::copy(refdata(QString::fromLatin1(file)), target)) << file;
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
        modStart::RecordAppFolders(dir.path());
    }

    // Shows a window and makes it the active one, with the sub-item tab in front.
    static void press(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &up);
        QApplication::processEvents();
    }

    static int keyOf(QChar c)
    {
        if (c >= u'0' && c <= u'9')
            return Qt::Key_0 + (c.unicode() - u'0');
        if (c >= u'A' && c <= u'Z')
            return Qt::Key_A + (c.unicode() - u'A');
        if (c >= u'a' && c <= u'z')
            return Qt::Key_A + (c.unicode() - u'a');
        switch (c.unicode()) {
        case u'-': return Qt::Key_Minus;
        case u'.': return Qt::Key_Period;
        case u'*': return Qt::Key_Asterisk;
        case u'+': return Qt::Key_Plus;
        case u'/': return Qt::Key_Slash;
        case u'(': return Qt::Key_ParenLeft;
        case u')': return Qt::Key_ParenRight;
        default: return 0;
        }
    }

    // Types a text as keys into whatever has the keyboard.
    static void typeKeys(const QString& text)
    {
        for (QChar c : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            press(target, keyOf(c), QString(c));
        }
    }

    // Lets queued work run (the grid's editor opens from the event queue).
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    static void enter(QWidget* target) { press(target, Qt::Key_Return, QStringLiteral("\r")); }

    // The cell editor of the sheet, when one is open and has the keyboard.
    static QLineEdit* cellEditor(grid::GridWidget* view)
    {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return line && view->isAncestorOf(line) ? line : nullptr;
    }

    // The first data row whose cell in `col` reads `text`; -1 when none does.
    static int rowOf(const grid::GridModel& sheet, int col, const QString& text)
    {
        for (int r = 1; r < sheet.rows(); ++r)
            if (sheet.text(r, col) == text)
                return r;
        return -1;
    }

    // The row after the last row holding a code or a name: where a user types the next item.
    static int nextFreeRow(const grid::GridModel& sheet)
    {
        int last = 0;
        for (int r = 1; r < sheet.rows(); ++r)
            if (!sheet.text(r, SheetColumns::Code).isEmpty() || !sheet.text(r, SheetColumns::Name).isEmpty())
                last = r;
        return last + 1;
    }

    // Types a code into the code cell of a row of one of the sheets and enters it; then types the
    // quantity, or accepts the offered one with Enter when `quantity` is empty.
    void enterItem(frmEdit* w, int gridIndex, int row, const QString& code, const QString& quantity)
    {
        grid::GridWidget* view = w->gridView(gridIndex);
        grid::GridModel& sheet = *w->vsfEdit(gridIndex);
        ASSERT_LT(row, sheet.rows());
        // A dialog of a step before (the analysis) may have taken the activation with it.
        if (QApplication::activeWindow() != w->window()) {
            w->activateWindow();
            settle();
        }
        sheet.setCurrentCell(row, SheetColumns::Code);
        view->setFocus();
        settle();
        typeKeys(code);
        enter(w->parts().codeEditor().txtCode());
        settle();
        // A norm with a mix offers its mixes first; Enter keeps the norm's own.
        if (QApplication::focusWidget() == w->parts().codeEditor().txtHSCode()) {
            enter(w->parts().codeEditor().txtHSCode());
            settle();
        }
        // A bill typed below the closing rows of a sheet goes above them.
        bool entered = false;
        for (int r = 1; r < sheet.rows(); ++r)
            entered = entered || sheet.text(r, SheetColumns::Code).startsWith(code);
        ASSERT_TRUE(entered) << code.toStdString();
        if (quantity.isEmpty()) {
            enter(QApplication::focusWidget());
        } else {
            if (QLineEdit* line = cellEditor(view))
                line->selectAll();
            typeKeys(quantity);
            ASSERT_NE(cellEditor(view), nullptr) << "no cell editor on the quantity of " << code.toStdString();
            enter(QApplication::focusWidget());
        }
        settle();
    }

    // Goes to the code cell of a row with the arrow-free way a user has: a click there makes it
    // current; the first character typed opens the code editor.
    void typeCode(frmEdit* w, int row, const QString& code)
    {
        grid::GridWidget* view = w->gridView(EditorGrid::SubItems);
        w->vsfEdit(EditorGrid::SubItems)->setCurrentCell(row, SheetColumns::Code);
        view->setFocus();
        QApplication::processEvents();
        typeKeys(code);
    }
};

// The sample's editor window with what a first start puts into the program folder.
class FirstStartWindowFixture : public SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            installFirstStartFiles();
    }
};

}  // namespace wintest

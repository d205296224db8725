#pragma once
#include "AppTestSupport.h"

#include "app/MDIfrmMain.h"
#include "app/MainCommandTable.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/window/EditorParts.h"
#include "editor/window/frmEdit.h"
#include "projects/ProjectManager.h"
#include "projects/ProjectManagerContext.h"
#include "projects/frmNewTree.h"

// The real start-up on the shipped reference set with the editor window registered, as the
// program runs it; the editing state as the user has it.
class EditorAppTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        prepareProgram();
        editor::registerEditorWindow();
        app::setEditorClass(&frmEdit::staticMetaObject, EditorParts::classes());
        InteractiveEntry = true;
        SuspendUndo = false;
    }
    void TearDown() override
    {
        app::setEditorClass(nullptr);
        AppTest::TearDown();
    }

    // The unit work 测试项目/一号楼/土建 made on the project manager's 新建 tab of the mode and
    // opened in the main window; nullptr when no editor opened.
    static frmEdit* makeNewUnitWork(MDIfrmMain& w, qint32 pricingMode)
    {
        auto context = projects::ProjectManagerContext::FromStartup();
        context.openPro = [&w](const QString& p) { return w.OpenPro(p); };
        ProjectManager::SetContext(context);
        frmNewTree* tree = frmNewTree::instance();
        tree->show();
        tree->selectPricingMode(pricingMode);
        tree->selectTab(0);
        tree->NewPrj(QStringLiteral("测试项目"), QStringLiteral("一号楼"), QStringLiteral("土建"), QString(), QString());
        flushEvents();
        return qobject_cast<frmEdit*>(w.ActiveForm());
    }
};

#pragma once
#include "AppTestSupport.h"
#include "NewUnitWorkDriver.h"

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
        return newUnitWorkInEditor(w, pricingMode, QStringLiteral("测试项目"), QStringLiteral("一号楼"), QStringLiteral("土建"));
    }
};

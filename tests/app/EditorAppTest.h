#pragma once
#include "AppTestSupport.h"

#include "app/MainCommandTable.h"
#include "editor/sheets/EditorGlobals.h"
#include "editor/window/EditorParts.h"
#include "editor/window/frmEdit.h"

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
};

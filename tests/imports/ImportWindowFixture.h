#pragma once
#include "editor/window/SampleWindowFixture.h"

#include "editor/sheets/EditorGlobals.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/system/Registry.h"
#include "startup/SettingsTable.h"

// The import windows on real editor windows of the shipped sample: the editing state as the user
// has it, setting 11 read where the imports switch it (the settings table), the registry stand-in
// in the test's folder.
namespace qtest {

class ImportWindowFixture : public wintest::SampleWindowFixture {
protected:
    void SetUp() override
    {
        SampleWindowFixture::SetUp();
        if (IsSkipped())
            return;
        modStart::SettingsTable.clear();
        InteractiveEntry = true;
        SuspendUndo = false;
        editor::Environment env = editor::environment();
        const auto base = env.setting;
        env.setting = [base](int id) { return id == 11 ? modStart::SettingsTable.Value(11) : base(id); };
        editor::setEnvironment(env);
        sys::registry::setFile(path(QStringLiteral("registry.ini")));
    }
    void TearDown() override
    {
        sys::registry::setFile(QString());
        modStart::SettingsTable.clear();
        SampleWindowFixture::TearDown();
    }

    static int rowOfCode(const grid::GridModel& g, const QString& code)
    {
        for (int r = 1; r < g.rows(); ++r)
            if (g.text(r, SheetColumns::Code) == code)
                return r;
        return -1;
    }
};

}  // namespace qtest

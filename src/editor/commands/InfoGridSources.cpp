// The information grid's own routines with the editor's sources. Kept apart: the storage header
// names the information rows in its own vocabulary.
#include "editor/commands/InfoGridEdits.h"

#include "editor/sheets/EditorEnvironment.h"
#include "startup/AppFolders.h"
#include "startup/StartupState.h"
#include "storage/NewInfoGrid.h"

#include <QDir>

namespace editor {
namespace {

InfoGridSources sources()
{
    InfoGridSources s;
    s.mainConn = &editor::mainConnection();
    s.sysDataPath = modStart::AppFolders.SysDataPath;
    s.databasePassword = modStart::DatabasePassword;
    return s;
}

}  // namespace

QString UserInfoFile()
{
    return QDir(modStart::AppFolders.UserDataPath).filePath(QStringLiteral("userinfo"));
}

void RefreshInfoRow(grid::GridModel& info, int row)
{
    modMDI::RefreshNewInfoRow(info, row, sources());
}

void ApplyInfoPick(grid::GridModel& info, int row, int position)
{
    InfoGrid::ApplyPick(info, row, position, sources());
}

QStringList InfoSpecialtyNames()
{
    return InfoGrid::SpecialtyNames(editor::mainConnection());
}

QStringList InfoNormSystemNames(long specialtyCode)
{
    return InfoGrid::NormSystemNames(editor::mainConnection(), specialtyCode);
}

QStringList InfoFeeListNames(const grid::GridModel& info, int listId)
{
    return InfoGrid::FeeListNames(info, listId, sources());
}

}  // namespace editor

/*
 * Reads the two pick lists of the fee-class choice and carries a choice through: the rates go into
 * the template editor's grid, the template is saved and repriced, and after a successful save the
 * class is shown outside. The silent path opens its own editor, turns the presets into list
 * positions and then runs the same steps as the dialog's OK.
 */
#include "editor/fees/FeeClassChoice.h"

#include "editor/sheets/EditorEnvironment.h"
#include "editor/sheets/SheetColumns.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridModel.h"

namespace fees {

namespace {

QStringList readList(db::Connection& main, long kind, long dwKind)
{
    QStringList names;
    try {
        db::Recordset rs = main.query(QStringLiteral("select * from FYK where Kind=? and dwkind=? order by code"),
                                      {QVariant::fromValue<qlonglong>(kind), QVariant::fromValue<qlonglong>(dwKind)});
        for (; !rs.eof(); rs.moveNext())
            names << rs.text(QStringLiteral("Name"));
    } catch (const std::exception&) {
        // What was read stays.
    }
    return names;
}

}  // namespace

FeeClassLists ReadFeeClassLists(db::Connection& main, long dwKind)
{
    FeeClassLists lists;
    // Specialties count from 0 here and from 1 in FYK, so dwKind 2 reads the works kinds stored
    // under dwkind 3. The project classes don't depend on the specialty and are read under dwkind
    // 0.
    lists.worksKinds = readList(main, 1, dwKind + 1);
    lists.classes = readList(main, 2, 0);
    return lists;
}

QString FeeClassStatusText(const QString& classText)
{
    return QStringLiteral("工程类别:") + classText;
}

FeeClassPresets ApplyFeeClassChoice(BillFeeTemplateEditor& editor, long dwKind, int worksIndex, int classIndex,
                                    const QString& classText, const FeeClassTargets& targets)
{
    FeeClassPresets applied;
    // List positions become numbers from 1: position 2 gives 3, and -1 gives 0.
    applied.dwKind = dwKind + 1;
    applied.zyKind = worksIndex + 1;
    applied.gcKind = classIndex + 1;
    editor.ChangeFL(applied.dwKind, applied.zyKind, applied.gcKind);
    // ChangeFL has to run first, since the save writes what the grid holds. After a failed save
    // the information grid and the status keep the old class.
    if (!editor.SaveFLInfo())
        return applied;
    if (targets.infoGrid && targets.infoGrid->rows() > InfoRows::ProjectClass && targets.infoGrid->cols() > 3) {
        targets.infoGrid->setText(InfoRows::ProjectClass, 3, QString::number(applied.gcKind));
        targets.infoGrid->setText(InfoRows::ProjectClass, 2, classText);
    }
    if (targets.showStatus)
        targets.showStatus(FeeClassStatusText(classText));
    return applied;
}

void ApplyFeeClassesSilently(const BillFeeEditorUnitWork& work, const BillFeeTemplateEditor::Services& services,
                             const FeeClassPresets& presets, const FeeClassTargets& targets)
{
    try {
        BillFeeTemplateEditor editor(work, services);
        editor.Open();
        db::Connection* main = services.mainConnection ? services.mainConnection() : &editor::mainConnection();
        if (!main)
            return;
        const FeeClassLists lists = ReadFeeClassLists(*main, presets.dwKind);
        // A preset outside its list counts as no choice: with 4 entries, 3 picks the last one,
        // while 4 becomes -1 and is applied as 0.
        const int works = presets.zyKind >= 0 && presets.zyKind < lists.worksKinds.size() ? int(presets.zyKind) : -1;
        const int cls = presets.gcKind >= 0 && presets.gcKind < lists.classes.size() ? int(presets.gcKind) : -1;
        ApplyFeeClassChoice(editor, presets.dwKind, works, cls, cls >= 0 ? lists.classes[cls] : QString(), targets);
    } catch (const std::exception&) {
        // The class is applied silently or not at all.
    }
}

}  // namespace fees

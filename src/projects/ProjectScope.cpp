/*
 * Works out which unit works a command on one project covers and words the notices about it. The
 * two pricing modes keep their projects under separate roots, so one project name can stand for
 * two folders; ScopeNotice tells what the other mode's folder holds, and NewUnitWorkPlace tells
 * where a new unit work will go. Only UnitWorksOfProject lists files, and ScopeNotice takes such
 * lists from its caller.
 */
#include "projects/ProjectScope.h"

#include "storage/PrjWindowInfo.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace projects {

namespace {

constexpr int kNamesShown = 8;  // a long list is cut, with its count

QString listed(const QStringList& names)
{
    QStringList shown = names.mid(0, kNamesShown);
    QString text = shown.join(QStringLiteral("、"));
    if (names.size() > kNamesShown)
        text += QStringLiteral("等");
    return text;
}

QString otherMode(qint32 pricingMode) { return PricingModeName(pricingMode == kNormPricing ? kBillPricing : kNormPricing); }

}  // namespace

QString PricingModeName(qint32 pricingMode)
{
    return pricingMode == kNormPricing ? QStringLiteral("定额计价") : QStringLiteral("清单计价");
}

QStringList UnitWorksOfProject(const QString& root, const QString& project, qint32 pricingMode)
{
    QStringList out;
    // An empty root would stand for the working directory and an empty project for the whole root,
    // so either would list unit works that belong elsewhere.
    if (root.isEmpty() || project.isEmpty())
        return out;
    const QDir folder(QDir(root).filePath(project));
    if (!folder.exists())
        return out;
    const QString ext = containerExtension(pricingMode);
    QDirIterator it(folder.path(), {QLatin1Char('*') + ext}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The chop below cuts a fixed number of characters, which is right only for a name that
        // really ends in the extension.
        if (!file.endsWith(ext, Qt::CaseInsensitive))
            continue;
        QString rel = folder.relativeFilePath(file);
        rel.chop(ext.size());
        out << QDir::toNativeSeparators(rel);
    }
    // The iterator follows the file system's order, so sorting keeps the list the same from call
    // to call.
    out.sort();
    return out;
}

QString ScopeNotice(const QString& command, const QString& project, qint32 pricingMode, const QStringList& covered,
                    const QString& otherRoot, const QStringList& leftOut)
{
    if (leftOut.isEmpty())
        return {};
    // fileName() gives what follows the last slash, so otherRoot must come without a trailing
    // separator.
    const QString where = QDir::toNativeSeparators(QFileInfo(otherRoot).fileName() + QLatin1Char('/') + project);
    QString text = QStringLiteral("%1只包括%2的项目“%3”中的%4个单位工程").arg(command, PricingModeName(pricingMode), project)
                       .arg(covered.size());
    text += covered.isEmpty() ? QStringLiteral("。") : QStringLiteral("：") + listed(covered) + QStringLiteral("。");
    text += QStringLiteral("\n%1的%2个单位工程（%3）保存在“%4”下，是另一个项目，不在其中。")
                .arg(otherMode(pricingMode))
                .arg(leftOut.size())
                .arg(listed(leftOut), where);
    return text;
}

QString NewUnitWorkPlace(const QString& root, const QString& otherRoot, const QString& project,
                         const QString& singleWorks, const QString& unitWork, qint32 pricingMode)
{
    // The path below the data folder, with the system's separators.
    QStringList levels{QFileInfo(root).fileName()};
    // Leaving out empty levels avoids doubled separators: project P1 without a single works gives
    // the root's name, then P1, then the unit work.
    for (const QString& level : {project, singleWorks})
        if (!level.isEmpty())
            levels << level;
    // Until the unit work has a name only its folder is known.
    const QString place = unitWork.isEmpty() ? QStringLiteral("%1的单位工程保存在：%2") : QStringLiteral("%1的单位工程保存为：%2");
    if (!unitWork.isEmpty())
        levels << unitWork + containerExtension(pricingMode);
    QString text = place.arg(PricingModeName(pricingMode), QDir::toNativeSeparators(levels.join(QLatin1Char('/'))));
    // Without the check for an empty name the path would be the other root itself, and the notice
    // would speak of a project with no name.
    if (!project.isEmpty() && QDir(QDir(otherRoot).filePath(project)).exists())
        text += QStringLiteral("\n%1的项目“%2”在“%3”下，与它是两个项目：汇总、统一修改材料价格和接口文件各自只包括本计价模式的单位工程。")
                    .arg(otherMode(pricingMode), project, QFileInfo(otherRoot).fileName());
    return text;
}

}  // namespace projects

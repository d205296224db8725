#pragma once
#include <QString>
#include <QStringList>
#include <QtGlobal>

// The two pricing modes keep their projects under two roots, so a project name typed in both
// modes makes two projects: the project-wide commands (the summary, the price collection, the
// e-bid packages) see only the one of the mode shown. These texts tell the user so, where a unit
// work is created and where a project-wide command starts.
namespace projects {

// "定额计价" or "清单计价".
QString PricingModeName(qint32 pricingMode);

// The unit works of the project folder `root`/`project` of one pricing mode, each as
// "single works/unit work" (or only the unit work's name when it lies in the project folder), in
// name order. A project that does not exist has none.
QStringList UnitWorksOfProject(const QString& root, const QString& project, qint32 pricingMode);

// What a project-wide command tells before it starts when the other mode keeps unit works under a
// project of the same name: the unit works it covers and those it leaves out, and where these
// are. Empty when the other mode has none (nothing is left out).
QString ScopeNotice(const QString& command, const QString& project, qint32 pricingMode, const QStringList& covered,
                    const QString& otherRoot, const QStringList& leftOut);

// The New tab's line on where a unit work goes: the file below the root of its mode (the
// system's separators between the levels; only the folder while the unit work has no name yet),
// and, when the other mode has a project of that name, that the two are separate projects.
QString NewUnitWorkPlace(const QString& root, const QString& otherRoot, const QString& project,
                         const QString& singleWorks, const QString& unitWork, qint32 pricingMode);

}  // namespace projects

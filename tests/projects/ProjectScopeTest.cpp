/*
 * Checks the sentences that tell the user where unit works are stored and which ones a
 * project-wide command covers. Mode 2 goes with the folder 清单文件 and .ZQWJ, mode 1 with 定额文件 and
 * .ZDWJ. The unit works found for one mode's project are passed on to the notice about a command
 * in the other mode.
 */
#include "ProjectsTestSupport.h"

#include "projects/ProjectScope.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The New tab's line names the place the way the system writes paths, and only the folder until
// the unit work has a name.
TEST(ProjectScope, TheNewTabSaysWhereTheUnitWorkGoesInTheSystemsPathSpelling)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    // Neither folder is created: the sentence is put together from the paths alone.
    const QString bill = data.path() + QStringLiteral("/清单文件");
    const QString norm = data.path() + QStringLiteral("/定额文件");
    const struct {
        // An empty project or single works drops out together with its slash. An empty unit
        // changes the wording from 保存为 (saved as a file) to 保存在 (saved in a folder).
        const char16_t *project, *single, *unit;
        qint32 mode;
        const char16_t* said;
    } cases[] = {
        {u"住宅小区", u"1#楼", u"土建工程", 2, u"清单计价的单位工程保存为：清单文件/住宅小区/1#楼/土建工程.ZQWJ"},
        {u"住宅小区", u"", u"土建工程", 2, u"清单计价的单位工程保存为：清单文件/住宅小区/土建工程.ZQWJ"},
        {u"", u"", u"土建工程", 1, u"定额计价的单位工程保存为：定额文件/土建工程.ZDWJ"},
        {u"住宅小区", u"1#楼", u"", 2, u"清单计价的单位工程保存在：清单文件/住宅小区/1#楼"},
        {u"", u"", u"", 2, u"清单计价的单位工程保存在：清单文件"},
        {u"", u"", u"", 1, u"定额计价的单位工程保存在：定额文件"},
    };
    for (const auto& c : cases) {
        const QString said = QString::fromUtf16(c.said);
        // The folder of the current mode comes first and the other mode's second, so the two swap
        // with the mode.
        const QString place = projects::NewUnitWorkPlace(c.mode == 2 ? bill : norm, c.mode == 2 ? norm : bill,
                                                         QString::fromUtf16(c.project), QString::fromUtf16(c.single),
                                                         QString::fromUtf16(c.unit), c.mode);
        EXPECT_EQ(place, said);
        EXPECT_FALSE(place.contains(QLatin1Char('\\'))) << place.toStdString();
        EXPECT_FALSE(place.contains(QStringLiteral("…"))) << place.toStdString();
    }
}

// The notice of a project-wide command lists the unit works and the other mode's project as the
// New tab names places.
TEST(ProjectScope, TheScopeNoticeNamesUnitWorksAndFoldersWithSlashes)
{
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const QString norm = data.path() + QStringLiteral("/定额文件");
    for (const QString& file : {QStringLiteral("/P/1#楼/定额土建.ZDWJ"), QStringLiteral("/P/总图.ZDWJ")}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(norm + file).path()));
        pmtest::makeUnitWork(norm + file);
    }
    // Names are relative to the project folder and have no extension, so a unit work inside a
    // single works keeps that folder as a prefix.
    const QStringList leftOut = projects::UnitWorksOfProject(norm, QStringLiteral("P"), 1);
    EXPECT_EQ(leftOut, (QStringList{QStringLiteral("1#楼/定额土建"), QStringLiteral("总图")}));
    // The command runs in mode 2, so its own list holds one unit work, and the two of mode 1 are
    // named as left out. Both counts in the text match the lengths of these lists.
    EXPECT_EQ(projects::ScopeNotice(QStringLiteral("汇总"), QStringLiteral("P"), 2, {QStringLiteral("2#楼/土建工程")}, norm,
                                    leftOut),
              QStringLiteral("汇总只包括清单计价的项目“P”中的1个单位工程：2#楼/土建工程。\n"
                             "定额计价的2个单位工程（1#楼/定额土建、总图）保存在“定额文件/P”下，是另一个项目，不在其中。"));
}

}  // namespace

// The floors of the program and the direction of use between them: a file may include its own
// folder and the folders of the floors beneath it, never a folder of its own floor or above. The
// check reads every `#include "..."` of src/ and names each include that breaks the order.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>
#include <vector>

namespace {

// The one table of floors, lowest first. Folders on one row share a floor and do not use each
// other. A new folder under src/ gets its row here before its first file builds.
const std::vector<QStringList>& floors()
{
    static const std::vector<QStringList> table = {
        {"platform/process"},
        {"platform/db", "platform/system", "platform/ui"},
        {"platform/grid"},
        {"platform/office"},
        {"foundation"},
        {"storage"},
        {"startup"},
        {"libraries/data"},
        {"editor/sheets"},
        {"editor/commands"},
        {"editor/entry"},
        {"editor/fees"},
        {"editor/pricing"},
        {"editor/measures"},
        {"editor/materials"},
        {"editor/dialogs", "editor/iteminfo", "editor/lookup", "reports"},
        {"summary/data"},
        {"reports/export"},
        {"editor/window"},
        {"imports/core"},
        {"ebid/common"},
        {"projects", "print", "libraries", "libraries/materials", "imports", "analysis", "summary", "ebid"},
        {"legacy"},
        {"print/output", "print/preview"},
        {"print/window"},
        {"app"},
    };
    return table;
}

struct Folder {
    QString name;
    int floor = -1;
};

// The folder of the table that holds a path relative to src/ (the longest match), if any.
std::optional<Folder> folderOf(const QString& path)
{
    std::optional<Folder> best;
    for (int i = 0; i < int(floors().size()); ++i)
        for (const QString& folder : floors()[size_t(i)])
            if (path.startsWith(folder + QLatin1Char('/')) && (!best || folder.size() > best->name.size()))
                best = Folder{folder, i};
    return best;
}

struct Finding {
    QString file;  // relative to src/
    int line = 0;
    QString text;

    std::string str() const { return (file + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + text).toStdString(); }
};

// Every include of the tree under `srcDir` that goes to its own floor's other folders or up, and
// every source file whose folder has no floor.
std::vector<Finding> checkLayering(const QString& srcDir)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"));
    const QDir src(srcDir);
    QStringList files;
    QDirIterator it(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << src.relativeFilePath(it.next());
    files.sort();

    std::vector<Finding> findings;
    for (const QString& file : files) {
        const auto from = folderOf(file);
        if (!from) {
            findings.push_back({file, 0, QStringLiteral("the folder has no floor in the layering table")});
            continue;
        }
        QFile f(src.filePath(file));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        QTextStream in(&f);
        int line = 0;
        while (!in.atEnd()) {
            const QString text = in.readLine();
            ++line;
            const auto m = include.match(text);
            if (!m.hasMatch())
                continue;
            // A path beside the including file stays in its folder; otherwise it is relative to src/.
            QString target = m.captured(1);
            const QString beside = QFileInfo(file).path() + QLatin1Char('/') + target;
            if (QFileInfo::exists(src.filePath(beside)))
                target = QDir::cleanPath(beside);
            const auto to = folderOf(target);
            if (!to || to->name == from->name || to->floor < from->floor)
                continue;
            findings.push_back({file, line,
                from->name + (to->floor == from->floor ? QStringLiteral(" includes its neighbour on the same floor ")
                                                       : QStringLiteral(" includes the higher floor "))
                    + to->name});
        }
    }
    return findings;
}

QString sourceDir()
{
    return qEnvironmentVariable("MOFAN_SOURCE_DIR");
}

TEST(Layering, EveryIncludeOfTheProgramGoesToItsOwnFolderOrDown)
{
    ASSERT_TRUE(QFileInfo(sourceDir() + QStringLiteral("/src/editor")).isDir()) << "MOFAN_SOURCE_DIR";
    const auto findings = checkLayering(sourceDir() + QStringLiteral("/src"));
    for (const Finding& f : findings)
        ADD_FAILURE() << f.str();
    EXPECT_TRUE(findings.empty());
}

// A small tree with one wrong include among right ones: a fee dialog reaching into the window.
TEST(Layering, NamesFileLineAndBothFloorsOfAWrongInclude)
{
    const QString fixture = sourceDir() + QStringLiteral("/tests/tree/fixtures/layering/src");
    ASSERT_TRUE(QFileInfo(fixture).isDir()) << fixture.toStdString();
    const auto findings = checkLayering(fixture);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].file, QStringLiteral("editor/fees/FeeDialog.h"));
    EXPECT_EQ(findings[0].line, 6);
    EXPECT_EQ(findings[0].str(),
        "editor/fees/FeeDialog.h:6: editor/fees includes the higher floor editor/window");
}

// The report data stands beside the dialogs so that the editor window can use it, but it reads
// only the saved pages of a unit work: of the editor it uses the sheets' floor alone.
TEST(Layering, TheReportDataUsesNoEditorAreaAboveTheSheets)
{
    static const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"(editor/[^/"]+)/)re"));
    QDirIterator it(sourceDir() + QStringLiteral("/src/reports"), {QStringLiteral("*.h"), QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
        ++files;
        QTextStream in(&f);
        int line = 0;
        while (!in.atEnd()) {
            const auto m = include.match(in.readLine());
            ++line;
            if (m.hasMatch() && m.captured(1) != QStringLiteral("editor/sheets"))
                ADD_FAILURE() << f.fileName().toStdString() << ":" << line << ": reports includes " << m.captured(1).toStdString();
        }
    }
    EXPECT_GT(files, 0);
}

TEST(Layering, FolderOfAPathIsTheLongestFolderOfTheTable)
{
    EXPECT_EQ(folderOf(QStringLiteral("editor/window/frmEdit.h"))->name, QStringLiteral("editor/window"));
    EXPECT_EQ(folderOf(QStringLiteral("platform/grid/GridModel.h"))->name, QStringLiteral("platform/grid"));
    EXPECT_LT(folderOf(QStringLiteral("platform/ui/MessageBox.h"))->floor,
        folderOf(QStringLiteral("platform/grid/GridModel.h"))->floor);
    EXPECT_LT(folderOf(QStringLiteral("editor/sheets/SheetColumns.h"))->floor,
        folderOf(QStringLiteral("editor/commands/CellEdit.h"))->floor);
    // The norm library window stands on the libraries' floor, above the editor's lookups it uses
    // and above the libraries' tables.
    EXPECT_EQ(folderOf(QStringLiteral("libraries/norm/frmManagerDE.h"))->name, QStringLiteral("libraries"));
    EXPECT_LT(folderOf(QStringLiteral("editor/lookup/NormBrowser.h"))->floor,
        folderOf(QStringLiteral("libraries/norm/frmManagerDE.h"))->floor);
    EXPECT_LT(folderOf(QStringLiteral("libraries/data/NormSystems.h"))->floor,
        folderOf(QStringLiteral("libraries/norm/frmManagerDE.h"))->floor);
    // The material library is the norm library's neighbour on that floor: the two windows meet
    // only by class name, never by an include.
    EXPECT_EQ(folderOf(QStringLiteral("libraries/materials/frmManagerCJ.h"))->name, QStringLiteral("libraries/materials"));
    EXPECT_EQ(folderOf(QStringLiteral("libraries/materials/frmManagerCJ.h"))->floor,
        folderOf(QStringLiteral("libraries/norm/frmManagerDE.h"))->floor);
    // The older windows drive the libraries' and the projects' windows, never the other way.
    EXPECT_LT(folderOf(QStringLiteral("projects/frmNewTree.h"))->floor,
        folderOf(QStringLiteral("legacy/dialogs/frmLogin.h"))->floor);
    EXPECT_LT(folderOf(QStringLiteral("libraries/norm/frmManagerDE.h"))->floor,
        folderOf(QStringLiteral("legacy/library/frmManagerDQ.h"))->floor);
    EXPECT_LT(folderOf(QStringLiteral("legacy/dialogs/frmLogin.h"))->floor, folderOf(QStringLiteral("app/modStart.h"))->floor);
    EXPECT_FALSE(folderOf(QStringLiteral("editor/Unplaced.h")).has_value());
    EXPECT_FALSE(folderOf(QStringLiteral("ui_frmMain.h")).has_value());
}

}  // namespace

#pragma once
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A program folder of its own for each test, the settings file redirected into it, and every
// program-wide table of the start-up, the open-window table and the main window's seams reset
// before and after.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The built reference set (MOFAN_REFDATA_DIR, set by ctest).
    static QString referenceData();
    // <temp>/home: the program folder of the test (not created).
    QString home() const { return m_temp.path() + QStringLiteral("/home"); }
    QString temp() const { return m_temp.path(); }

    // Runs the start-up sequence on home() with the reference set; fails the test when it fails.
    void prepareProgram();
    // Records the program folders of home() and creates them, without any database.
    void prepareFoldersOnly();

    QTemporaryDir m_temp;
};

// Writes a unit-work file <folder>/<name><ext> (ext ".ZQWJ" or ".ZDWJ"): a working folder with one
// page and an information grid whose row 3 holds the project name. Returns its path.
QString makeUnitWorkFile(const QString& folder, const QString& name, const QString& ext,
                         const QString& project = QStringLiteral("测试项目"));

// Runs the windows' deferred deletions and the queued calls that follow them.
void flushEvents();

// pdftotext's reading of a PDF, laid out as the page stands or as a plain run of text.
QString pdfText(const QString& file, bool layout);
// The page count pdfinfo reads; -1 when it cannot.
int pdfPages(const QString& file);

#pragma once
#include <QString>

// 清单转换定额: a copy of a bill-mode unit work's work folder made beside it ("<folder>-1") and
// prepared for norm pricing: in its sub-item pages (names ending "FB") the bill rows are removed
// and every other row becomes a level-1 node, ten empty rows follow, its fee pages (names ending
// "FY") are deleted, and the information file is copied beside it with the norm-mode extension.
namespace imports {

struct BillToNormResult {
    bool ok = false;
    QString error;        // why it failed, for the user (naming the folder)
    int pagesConverted = 0;
};

// Refuses a target folder that exists; copies the whole folder first and converts the copy; a
// failed copy is a failure (the copy is taken away again).
BillToNormResult CopyBillToNormMode(const QString& workFolder, const QString& infoExtension);

}  // namespace imports

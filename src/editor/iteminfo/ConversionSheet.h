#pragma once
#include <QString>

#include "platform/grid/GridModel.h"

// Two small windows of the item pane without their windows: the conversion sheet of a norm row
// (临时换算数据, written to a workbook named after the norm code) and the unit work's list of
// temporary materials (临时换算材机, names and units corrected in place).
namespace iteminfo {

inline const QString kBadOutputNameText = QStringLiteral("输出文件名有误!");
inline const QString kNoTempMaterialsText = QStringLiteral("当前工程不含临时材机！");

// The head of the conversion sheet: the norm row's code, name, unit and unit prices.
struct ConversionSheetHead {
    QString code;
    QString name;
    QString unit;
    double price = 0;
    double labour = 0;
    double material = 0;
    double machine = 0;
};

// Lays the sheet out (ten columns, a narrow margin column, two hidden ones; no fixed rows) and
// fills it: the norm's head line, the resource header line, then one line per resource of the
// pane's grid. A code holding the capital "H" lists only the resources whose quantity in use
// differs from the norm's.
void buildConversionSheet(grid::GridModel& sheet, const ConversionSheetHead& head, const grid::GridModel& resources);

// The folder of the conversion workbooks: 临时换算 under the program folder.
QString conversionWorkbookFolder();
// Whether a text can name a file on Linux and on Windows alike: not empty, no \ / : * ? " < > |,
// no control character, not "." or "..", no trailing dot or blank.
bool isPortableFileName(const QString& name);

enum class WorkbookOutcome {
    Written,   // the workbook is in the folder
    BadName,   // "输出文件名有误!" told
    Kept,      // a workbook of that name was there and the user kept it
    Failed,    // told, with the reason
};
// Writes the sheet as <folder>/<code>.xlsx, creating the folder; asks before replacing a
// workbook of the same name.
WorkbookOutcome writeConversionWorkbook(const grid::GridModel& sheet, const QString& code, const QString& folder,
                                        QString* writtenPath = nullptr);

// The unit work's temporary materials list as the window edits it: names (column 2) and units
// (column 4) only; every other cell goes back to the file as it was read.
class TempMaterialsList {
public:
    // Reads <workFolder>/Tempcj. No file: "当前工程不含临时材机！", an empty list, nothing to save.
    // A file that cannot be read is named with the reason, and nothing can be saved either.
    void open(const QString& workFolder);
    grid::GridModel& grid() { return m_grid; }
    bool loaded() const { return m_loaded; }
    bool modified() const { return m_modified; }
    static bool canEdit(int col) { return col == 2 || col == 4; }
    // A completed edit of a cell.
    void edited() { m_modified = true; }
    // 保存修改: writes the list back when it was read, changed and its file is still there.
    // True when written; a failed write is told and returns false.
    bool save();

private:
    grid::GridModel m_grid;
    QStringList m_fileHeader;  // the header row as the file holds it
    QString m_path;
    bool m_loaded = false;
    bool m_modified = false;
};

}  // namespace iteminfo

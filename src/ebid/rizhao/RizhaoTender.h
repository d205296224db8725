#pragma once
#include <QList>
#include <QString>

#include <memory>

namespace db {
class Connection;
class ExchangeDb;
}
namespace grid {
class GridModel;
}
namespace imports {
class ImportTarget;
}

// A Rizhao exchange file read back (a tender .rzz or a bid .rzt, read alike) and its bills and
// measure items laid into the open unit work's sub-item and measure sheets.
namespace rizhao {

// One record of Project_QD or Project_CS, as the file holds it (a NULL text reads as empty, a
// NULL or missing quantity as 0).
struct FileItem {
    QString code;
    QString title;
    QString attr;
    QString unit;
    double quantity = 0;
};

// The file, checked and read whole by the Access reader. A file from outside is refused with a
// message naming it when it is not a readable Access database or lacks Project_QD or Project_CS;
// nothing is kept of a refused file.
class RizhaoFile {
public:
    RizhaoFile();
    ~RizhaoFile();
    RizhaoFile(RizhaoFile&&) noexcept;
    RizhaoFile& operator=(RizhaoFile&&) noexcept;

    bool open(const QString& path, QString* error);
    bool isOpen() const { return m_db != nullptr; }
    QString path() const { return m_path; }
    // The records in the order the file holds them, coded or not.
    const QList<FileItem>& bills() const { return m_bills; }
    const QList<FileItem>& measures() const { return m_measures; }

private:
    QString m_path;
    std::unique_ptr<db::ExchangeDb> m_db;
    QList<FileItem> m_bills;
    QList<FileItem> m_measures;
};

// frmPBQD_ZRGetZB.InitQDGrid: the list of the file's bills, a header row and 7 columns (the
// leading one empty, 序号, 项目编码, 项目名称, 特征描述, 单位, 工程量) with their widths in twips.
void InitQDGrid(grid::GridModel& list);
// LoadRZQD's rows: every record, coded or not, numbered from 1.
void fillList(grid::GridModel& list, const QList<FileItem>& items);

enum class RizhaoImportOutcome {
    Written,   // both sheets rebuilt from the file
    Nothing,   // the file lists no bill: nothing changed
    Declined,  // the user kept the rows the sheets hold: nothing changed
    Refused,   // not a bill-mode unit work: told, nothing changed
    Failed,    // told; both sheets as they were before
};

// ImportRZZB: one question "是否覆盖原有记录？" when either sheet holds rows ("否" changes nothing);
// then both sheets rebuilt from the file's records in the imports' editing state, each row linked
// to the library of the unit work's bill edition (`billSpec`), and the rate lines of the rated
// measure items added by the editor (LoadJSCS). An error part-way puts both sheets back as they
// were and is told.
RizhaoImportOutcome ImportRZZB(imports::ImportTarget& target, const RizhaoFile& file, db::Connection& library, long billSpec);

inline const QString kImportCaption = QStringLiteral("导入日照招标文件");

}  // namespace rizhao

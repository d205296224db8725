#pragma once
#include <QString>
#include <QVector>

// Readers of the two files that carry a unit work's temporary conversions: the conversion file
// <n>.hs of one converted norm row and the unit work's temporary materials list Tempcj. Both are
// grid files of the sixteen columns of InfoCJColumns; the resource analysis reads the first, the
// item detail pane and the materials page read both.
namespace grid {
class GridModel;
}

namespace materials {

// The labour, material and machine coefficients of a conversion, kept in row 0, column 13 of its
// file, each followed by ";" ("1;1;1.35;").
struct ConversionCoefficients {
    double labour = 1;
    double material = 1;
    double machine = 1;
};

// The coefficients a header cell holds: the parts before the first three ";" in that order,
// each by its leading number; a part that is not there leaves its coefficient at 1, and parts
// after the third are ignored.
ConversionCoefficients parseConversionCoefficients(const QString& cell);
// The header cell for the coefficients: each as decimal text with up to 15 significant digits,
// each followed by ";".
QString formatConversionCoefficients(const ConversionCoefficients& coefficients);

// One row of a conversion file or of the temporary materials list.
struct ConversionLine {
    int row = 0;              // its row in the file
    QString code;             // column 1, the resource's SysCode as text
    QString name;             // column 2
    QString unit;             // column 4
    double normQuantity = 0;  // column 5
    double quantity = 0;      // column 6, the consumption in use
    double basePrice = 0;     // column 7
    double regionalPrice = 0; // column 8
    double price = 0;         // column 9
    long resourceId = 0;      // column 10; below 1 on rows that are not resources (the total row)
    QString libraryName;      // column 11
    long tempNumber = 0;      // column 12, the row of a temporary material in Tempcj (0 none)
    QString kind;             // column 13
    double amount = 0;        // column 15

    long sysCode() const;     // the code's numeric value
    bool isResource() const { return resourceId >= 1; }
};

// The reading of one row: texts as they stand, numbers by their leading number (0 when the text
// does not begin with one).
ConversionLine readConversionLine(const grid::GridModel& grid, int row);

// The conversion file of one norm row.
struct TempConversionFile {
    // <workFolder>/<n>.hs, n the whole number of the row's conversion-file column.
    static QString path(const QString& workFolder, long number);

    ConversionCoefficients coefficients;
    QVector<ConversionLine> lines;  // rows 1 to the last, the total row included

    // Reads the file whole. False, with the reason in error, when it is missing or not a grid
    // file; the object is then empty.
    bool load(const QString& path, QString* error = nullptr);
};

// The unit work's temporary materials list: row n describes temporary material number n.
struct TempMaterialList {
    static QString path(const QString& workFolder);

    QVector<ConversionLine> materials;  // materials[0] is number 1

    // Reads the file (cell texts only). A missing file gives an empty list and true: a unit work
    // without temporary materials has no list. False for a file that cannot be read.
    bool load(const QString& path, QString* error = nullptr);
    int count() const { return static_cast<int>(materials.size()); }
    // The material of a number, or nullptr when the list has no such row.
    const ConversionLine* material(long number) const;
};

// The writers of both files. Each writes the whole file under a temporary name and renames it over
// the old one, so a failed write leaves the old file as it was; false, with the reason, on failure.
// A conversion file keeps everything the grid holds (texts, row data, red marks); the list keeps
// its cell texts only.
bool saveConversionGrid(const grid::GridModel& grid, const QString& path, QString* error = nullptr);
bool saveTempMaterialGrid(const grid::GridModel& grid, const QString& path, QString* error = nullptr);
// The list as a grid for editing: its cell texts; a missing file gives the header row of the
// sixteen captions only. False, with the reason, for a file that cannot be read.
bool loadTempMaterialGrid(const QString& path, grid::GridModel& grid, QString* error = nullptr);

}  // namespace materials

// Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/ (run once; the seeds are
// kept in the repository):   fuzz_make_seeds <source folder>/fuzz/seeds
#include "FuzzSupport.h"

#include "analysis/prices/InfoPriceGrid.h"
#include "ebid/bideval/QdzFile.h"
#include "ebid/legacy/LegacyPackage.h"
#include "legacy/rizhao/RizhaoPackage.h"
#include "editor/sheets/InfoGrid.h"
#include "editor/sheets/SheetColumns.h"
#include "storage/InfoRows.h"
#include "platform/db/Connection.h"
#include "platform/db/jet/ExchangeDb.h"
#include "platform/db/jet/AccessReply.h"
#include "platform/db/jet/JetFile.h"
#include "platform/db/jet/JetWriter.h"
#include "platform/grid/GridFile.h"
#include "platform/grid/GridModel.h"
#include "platform/office/DocxWriter.h"
#include "platform/office/XlsxWriter.h"
#include "projects/PrjTreeGrid.h"
#include "storage/BackupStore.h"
#include "storage/StorageFolders.h"
#include "storage/UnitWorkFile.h"
#include "foundation/CGZipFiles.h"
#include "imports/FixedRecords.h"
#include "storage/PrjTreeColumns.h"
#include "legacy/codecs/ClsCombine.h"
#include "legacy/codecs/Lzss.h"
#include "libraries/data/NormPrices.h"

#include <QCoreApplication>
#include <QStringEncoder>
#include <QtEndian>

#include <cstdio>
#include <cstring>

namespace {

// Builds small sample files, mostly with the program's own writers, and stores them as starting
// inputs for the fuzz targets. main puts the output folder here before anything else runs, then
// calls one function per group of targets; these build their files in the scratch folder, read
// them back and pass the bytes to seed(). Many seeds begin with one or two choice bytes, which
// must agree with the way the target of that name reads its first bytes, so a change there needs
// the same change here. Scratch paths are reused, so a file has to be read back before the next
// one is saved over it.
QString g_seeds;

// A file that cannot be opened gives an empty array and no error. A seed made from it is still
// written, holding nothing but its choice bytes, so a seed of one or two bytes points to a writer
// that failed earlier.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The bytes are stored as given: a caller whose target takes a choice byte puts it in front
// itself. The name becomes the file name inside the target's folder, so two seeds of one target
// need different names.
void seed(const QString& target, const QString& name, const QByteArray& bytes)
{
    fuzz::writeInput(g_seeds + QLatin1Char('/') + target + QLatin1Char('/') + name, bytes);
}

// A grid file as the targets that read grid files take it: raw (first byte 0) and as its payload
// behind a header the target makes (first byte 1, or 3 for cell texts).
void gridSeeds(const QString& target, const QString& name, const grid::GridModel& g)
{
    // The scratch path is the same for every grid, and the second save below goes over the first.
    // That is why the whole file is read into memory before the cell-text form is written.
    const QString file = fuzz::scratch() + QStringLiteral("/seed.grid");
    (void)grid::GridFile::save(g, file);
    const QByteArray whole = read(file);
    seed(target, name + QStringLiteral("-raw"), QByteArray(1, '\0') + whole);
    // The first 24 bytes are the header, which is dropped because the target puts its own in front
    // of the payload. A file of 100 bytes gives a raw seed of 101 bytes and a payload seed of 77.
    // If the header's length changes, each mid(24) in these functions has to follow.
    seed(target, name + QStringLiteral("-payload"), QByteArray(1, '\1') + whole.mid(24));
    (void)grid::GridFile::save(g, file, grid::FileContent::CellTexts);
    seed(target, name + QStringLiteral("-texts"), QByteArray(1, '\3') + read(file).mid(24));
}

// Makes a small work folder and returns its path without a trailing slash. The folder sits alone
// in a parent named after it, work-<name>/<name>, so callers can zip the whole parent or place a
// file beside the folder, as containerSeeds does with the .MVQ page.
QString sampleWork(const QString& name)
{
    const QString work = fuzz::freshFolder(QStringLiteral("work-") + name) + QLatin1Char('/') + name;
    // The contents cover the cases a packer has to carry: a file of 208 bytes, an empty file with
    // a Chinese name, a file two folders down, and an empty folder. The FB page here is plain text
    // and not a grid file, so this folder suits packing and not reading as a sheet.
    fuzz::writeInput(work + QStringLiteral("/FB"), QByteArray("FB page ") + QByteArray(200, 'x'));
    fuzz::writeInput(work + QStringLiteral("/空文件"), QByteArray());
    fuzz::writeInput(work + QStringLiteral("/PrintData/深层/P_1"), "report");
    QDir().mkpath(work + QStringLiteral("/Undo"));
    return work;
}

// An information page of 41 rows and 7 columns with just a few cells filled. containerSeeds saves
// it beside a unit work and also makes the package's tag from it, indexSeeds makes its tags from
// it, and gridFileSeeds stores it as a grid of its own.
grid::GridModel infoGrid()
{
    grid::GridModel info;
    info.setRows(41);
    info.setCols(7);
    info.setText(3, 2, QStringLiteral("办公楼;项目"));
    info.setText(5, 2, QStringLiteral("土建"));
    info.setText(25, 3, QStringLiteral("1"));
    info.setText(27, 6, QStringLiteral("1"));
    info.setText(33, 2, QStringLiteral("12345.67"));
    return info;
}

// The container seeds carry no choice byte: the package starts at the first byte. Two come from
// UnitWorkFile::pack and the last is put together by hand.
void containerSeeds()
{
    const QString work = sampleWork(QStringLiteral("土建"));
    const QString info = work + QStringLiteral(".MVQ");
    (void)grid::GridFile::save(infoGrid(), info);
    const QString file = fuzz::scratch() + QStringLiteral("/土建.ZQWJ");
    // Packs a folder and a single file together, the page lying beside the folder and not in it.
    // The next package takes just the PrintData subfolder, with a bare "t;" as its tag.
    UnitWorkFile::pack({work, info}, file, UnitWorkTag(infoGrid()));
    seed(QStringLiteral("container"), QStringLiteral("unit-work"), read(file));
    UnitWorkFile::pack({QFileInfo(work).absolutePath() + QStringLiteral("/土建/PrintData")}, file, QStringLiteral("t;"));
    seed(QStringLiteral("container"), QStringLiteral("folders"), read(file));
    // The list is 12 bytes long: seven for "t;@UWF1", two for the line end, one for the 0 and two
    // for the last line end. The seed is therefore the text 12, a backquote and the list, with
    // nothing after it. The length is computed from the list, so the two stay in step when the
    // text is edited.
    const QByteArray emptyList = "t;@UWF1\r\n0\r\n";
    seed(QStringLiteral("container"), QStringLiteral("empty-list"), QByteArray::number(emptyList.size()) + '`' + emptyList);
}

// Fills one grid with cell texts, row and column data, an outline and bold text, stores it, and
// then goes on to format the same grid for the last seed. The order matters: once the fonts and
// borders are set, the grid would no longer give the plain file.
void gridFileSeeds()
{
    grid::GridModel g;
    g.setRows(4);
    g.setCols(3);
    g.setFixedRows(1);
    g.setText(0, 0, QStringLiteral("编号"));
    g.setText(1, 1, QStringLiteral("土方开挖"));
    g.setText(2, 2, QStringLiteral("12.50"));
    g.setRowData(1, 42);
    g.setColData(2, QStringLiteral("金额"));
    g.setNode(1, true);
    g.setOutlineLevel(2, 1);
    g.setBold(grid::CellRange(1, 0, 1, 2), true);
    gridSeeds(QStringLiteral("grid_file"), QStringLiteral("sheet"), g);
    gridSeeds(QStringLiteral("grid_file"), QStringLiteral("information"), infoGrid());
    // A report table: fonts, sizes, alignment, borders and row heights make a version-2 file.
    g.setFontName(grid::CellRange(1, 0, 1, 2), QStringLiteral("黑体"));
    g.setFontSize(grid::CellRange(0, 0), 10.5);
    g.setItalic(grid::CellRange(2, 1), true);
    g.setUnderline(grid::CellRange(2, 2), true);
    g.setCellAlignment(grid::CellRange(3, 0, 3, 2), grid::Alignment::RightCenter);
    // Two of the four sides are set, so the seed holds cells whose borders differ from side to
    // side.
    grid::CellBorders borders;
    borders.left = borders.bottom = 1;
    g.setBorders(grid::CellRange(0, 0, 3, 2), borders);
    g.setRowHeight(1, 300);
    // A height of zero stands beside a height of 300, so both the smallest value and an ordinary
    // one go through the reader.
    g.setRowHeight(3, 0);
    const QString file = fuzz::scratch() + QStringLiteral("/report.grid");
    (void)grid::GridFile::save(g, file);
    // The first byte is 5, which keeps bit 0 for a payload without its header and adds bit 2 for
    // the version-2 form; gridSeeds uses 1 and 3 and has no such case. Just the payload form is
    // stored here.
    seed(QStringLiteral("grid_file"), QStringLiteral("report-v2-payload"), QByteArray(1, '\5') + read(file).mid(24));
}

// The ten texts of the head fill row 0 exactly, since the grid has ten columns. The other two rows
// give the file a body, so that taking off the caption row and column leaves something to read
// again.
void quantitySeeds()
{
    grid::GridModel g;
    g.setRows(3);
    g.setCols(10);
    const QStringList head = {"1", "土建工程", "16", "", "", "办公楼", "1", "一号楼", "1200.5", "2"};
    for (int c = 0; c < head.size(); ++c)
        g.setText(0, c, head[c]);
    g.setText(1, 0, QStringLiteral("010101001"));
    g.setText(1, 1, QStringLiteral("平整场地"));
    // 1e300 is a valid double but far beyond any whole-number type, so the cell tests a conversion
    // that has to notice overflow.
    g.setText(2, 2, QStringLiteral("1e300"));
    gridSeeds(QStringLiteral("quantity_file"), QStringLiteral("head"), g);
}

// A quantity file as a takeoff program writes it for the quantity import: a head row, titles,
// bills with their norms, a measure bill, a row never to import, a ready-mix norm, main materials
// and supplementary items; twelve columns, the last three the ready-mix value, the takeoff
// norm-system number and the row marker.
void quantityImportSeeds()
{
    // Each line holds eight texts: the first five go to columns 2 to 6, the last three to columns
    // 9 to 11. Columns 7 and 8 stay blank. The last text is the row marker and the one before it
    // the norm-system number, so the row marked -1 is the one never to import, and the final row
    // carries 17 as its system.
    const QStringList rows[] = {
        {"", "土石方工程", "", "", "", "", "0", "100"},
        {"010101001001", "平整场地", "m2", "", "100", "0", "0", "1"},
        {"A1-1-1", "人工场地平整", "10m2", "10", "", "0", "1", "2"},
        {"4-2-1'", "C30商品混凝土", "10m3", "2", "", "3", "0", "2"},
        {"主材-0012", "钢管", "t", "1.5", "", "0", "0", "2"},
        {"补-1", "[措]补充项", "项", "1", "", "0", "5", "2"},
        {"CS001", "脚手架", "项", "", "1", "0", "0", "1"},
        {"10-1-1H", "外脚手架 换", "10m2", "3", "", "0", "0", "2"},
        {"x", "不导入", "", "", "", "", "0", "-1"},
        {"1-1-2", "挖土方", "10m3", "4", "", "0", "17", "2"},
    };
    grid::GridModel g;
    g.setCols(12);
    // One row more than the list, for the head in row 0. With ten lines the grid has eleven rows,
    // and line i lands in row i + 1.
    g.setRows(static_cast<int>(std::size(rows)) + 1);
    g.setText(0, 0, QStringLiteral("1"));
    g.setText(0, 1, QStringLiteral("土建"));
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        const QStringList& r = rows[i];
        g.setText(i + 1, 0, QString::number(i + 1));
        for (int c = 0; c < 5; ++c)
            g.setText(i + 1, c + 2, r[c]);
        // Field 5 goes to column 9, field 6 to column 10 and field 7 to column 11. These are the
        // last three of the twelve columns, so a change in setCols above has to be matched here.
        for (int c = 5; c < 8; ++c)
            g.setText(i + 1, c + 4, r[c]);
    }
    gridSeeds(QStringLiteral("quantity_import"), QStringLiteral("bills"), g);
    // Shrinking to ten rows cuts off row 10, the line with system 17. The target skips the writers
    // when it finds an unknown system, so the first seed ends at that check while this one can go
    // on to them. The line must therefore stay last in the list.
    g.setRows(static_cast<int>(std::size(rows)));  // without the unknown system number
    gridSeeds(QStringLiteral("quantity_import"), QStringLiteral("known"), g);
}

// The spreadsheet import's sources: a workbook of two sheets (the first used from C2 on), a Word
// document whose first table holds codes, names with blanks and line breaks, and an old .doc.
void sheetSourceSeeds()
{
    // One scratch file without a telling extension serves both office writers. The target gives
    // its own copy a name chosen by the first byte, so the name used here does not reach the
    // reader.
    const QString file = fuzz::scratch() + QStringLiteral("/seed.office");
    office::XlsxSheet bills;
    bills.name = QStringLiteral("清单");
    // The block of four by four texts is written from row 1 and column 2 on, so five rows and six
    // columns are the smallest size that holds it. The first row and the first two columns stay
    // empty, which gives a sheet whose used range does not begin at A1.
    bills.resize(5, 6);
    // The third line has an en dash in its code, for the step that replaces such dashes, and the
    // last has a name but no code, for the step that joins name lines to the row above.
    const char* cells[][4] = {{"项目编码", "项目名称", "计量单位", "工程量"},
                              {"010101001001", "平整场地", "m2", "100"},
                              {"1–1-1", "人工挖土方", "10m3", "10"},
                              {"", "第二行名称", "", ""}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            bills.cell(r + 1, c + 2).text = QString::fromUtf8(cells[r][c]);
    office::XlsxSheet other;
    other.name = QStringLiteral("其他");
    other.resize(2, 2);
    other.cell(0, 0).text = QStringLiteral("名称");
    other.cell(1, 0).text = QStringLiteral("总承包服务费");
    // A number cell with no text set, unlike the other cells here, which hold text. A reader has
    // to take the 150 from the value.
    other.cell(1, 1).isNumber = true;
    other.cell(1, 1).value = 150;
    (void)office::writeXlsx(file, {bills, other});
    seed(QStringLiteral("sheet_source"), QStringLiteral("workbook"), QByteArray(1, '\0') + read(file));
    office::DocxDocument doc;
    doc.table.resize(3, 4);
    const char* words[][4] = {{"编码", "名称", "单位", "数量"},
                              {"1-1-1", "人工 挖土方\x0b" "坚土", "10m3", "2"},
                              {"补-1", "补充 项", "项", "1"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            doc.table.cell(r, c).text = QString::fromUtf8(words[r][c]);
    doc.table.widths = {1000, 3000, 800, 800};
    (void)office::writeDocx(file, doc);
    seed(QStringLiteral("sheet_source"), QStringLiteral("document"), QByteArray(1, '\1') + read(file));
    // The same document bytes as the seed before. Just the choice byte differs: 1 makes the target
    // name the file input.docx and 2 makes it INPUT.DOCX, so the pair shows whether the kind is
    // told without regard to case.
    seed(QStringLiteral("sheet_source"), QStringLiteral("document-capitals"), QByteArray(1, '\2') + read(file));
    // Choice 3 names the file input.doc. The content is an eight-byte signature and 504 zeros, 512
    // bytes in all, with no document behind it. The explicit length 8 fixes how many bytes of the
    // literal are taken.
    seed(QStringLiteral("sheet_source"), QStringLiteral("old-document"),
         QByteArray(1, '\3') + QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(504, '\0'));
}

// Another vendor's takeoff file: its four tables in a SQLite database written as an Access file
// by the program's Jet writer, a bill file and a norm summary.
void takeoffSeeds()
{
    // The two passes differ in one value alone, the OM row of ProjectInfo, which is bound as a
    // parameter after the script has run. All the other tables are the same in both files.
    for (const char* kind : {"0", "1"}) {
        const QString twin = fuzz::scratch() + QStringLiteral("/takeoff.sqlite");
        // The script creates its tables without a check for existing ones, so a database left by
        // the pass before would make it fail.
        QFile::remove(twin);
        {
            // The block closes this connection, and with it the finished database, before the file
            // is opened again for the conversion to an Access file.
            db::Connection c;
            c.open(twin, QString(), db::Connection::OpenMode::CreateIfMissing);
            // The rows hold the cases the import has to sort out. One measure code is written
            // c011701001 in the bill table and C011701001 in the joining table, so matching them
            // depends on ignoring case. The feature text appears filled, NULL and empty, and
            // 12.34567 has more decimals than the other quantities.
            c.executeScript(QStringLiteral(
                "CREATE TABLE ProjectInfo (ProjInfoCode TEXT(20), ProjInfoVal TEXT(100));"
                "CREATE TABLE rationCollect_Cost (DEBH TEXT(40), XMMC TEXT(200), DW TEXT(20), DEGCL DOUBLE);"
                "CREATE TABLE billCollect_Cost (XMBM TEXT(40), XMMC TEXT(200), xmtz TEXT(255), DW TEXT(20), GCL DOUBLE);"
                "CREATE TABLE BillRationCollcet_Cost (xmbm TEXT(40), DEBH TEXT(40), XMMC TEXT(200), DW TEXT(20), GCL DOUBLE);"
                "INSERT INTO rationCollect_Cost VALUES ('1-1-1', '人工挖一般土方', '10m3', 2.5);"
                "INSERT INTO billCollect_Cost VALUES ('010101001001', '平整场地', '土壤类别:普通土', 'm2', 100);"
                "INSERT INTO billCollect_Cost VALUES ('c011701001', '综合脚手架', NULL, 'm2', 300);"
                "INSERT INTO billCollect_Cost VALUES ('B001', '补充清单', '', '项', 1);"
                "INSERT INTO BillRationCollcet_Cost VALUES ('010101001001', '1-1-1', '人工挖一般土方', '10m3', 10);"
                "INSERT INTO BillRationCollcet_Cost VALUES ('C011701001', '10-1-1', '外脚手架', '10m2', 30);"
                "INSERT INTO BillRationCollcet_Cost VALUES ('010101001001', '补1', '补充定额', '项', 12.34567);"));
            c.execute(QStringLiteral("INSERT INTO ProjectInfo VALUES ('OM', ?)"), {QString::fromLatin1(kind)});
        }
        db::Connection c;
        c.open(twin);
        const QString jgk = fuzz::scratch() + QStringLiteral("/takeoff.jgk");
        QFile::remove(jgk);
        db::writeAccessFile(c, jgk);
        seed(QStringLiteral("takeoff_file"), QStringLiteral("kind-") + QString::fromLatin1(kind), read(jgk));
    }
}

// The rebar summaries: .HZ records (a count and two norms, code page 936 names) and a .MVHZ grid.
void rebarSeeds()
{
    // Three records of 130 bytes: record 0 holds the count and the two norms start at 130 and 260.
    // Bytes that are not set stay zero.
    QByteArray hz(130 * 3, '\0');
    // Copies the bit pattern into an integer first, because the byte-order helper then stores it
    // as eight little-endian bytes on any machine and at any offset. Offsets such as 70 and 192
    // are not all multiples of eight, so writing through a double pointer would not do.
    const auto putDouble = [&hz](int at, double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, hz.data() + at);
    };
    QStringEncoder gbk("GB18030");
    // Writes a field of exactly 40 bytes, filled up with blanks. The width counts encoded bytes
    // and not characters, so a Chinese character takes two of them, and a longer text is cut at 40
    // bytes, even in the middle of a character.
    const auto putText = [&hz, &gbk](int at, const QString& text) {
        const QByteArray bytes = gbk.encode(text);
        for (int i = 0; i < 40; ++i)
            hz[at + i] = i < bytes.size() ? bytes[i] : ' ';
    };
    // The count of 2 must equal the number of norm records that follow.
    putDouble(70, 2);
    putText(130, QStringLiteral("现浇构件钢筋 HPB300"));
    // Within a record the name starts at 0, the quantity at 62 and the code at 90. The code field
    // ends at 90 + 40 = 130, the very end of the record, so for the first norm it covers bytes 220
    // to 259 and the next record begins at 260.
    putDouble(130 + 62, 2345.6);
    putText(130 + 90, QStringLiteral("5-4-1"));
    putText(260, QStringLiteral("现浇构件钢筋 HRB400"));
    putDouble(260 + 62, 1500);
    putText(260 + 90, QStringLiteral("5-4-6"));
    seed(QStringLiteral("rebar_summary"), QStringLiteral("hz"), QByteArray(1, '\0') + hz);
    grid::GridModel g;
    g.setRows(3);
    g.setCols(6);
    g.setText(1, 2, QStringLiteral("1.234"));
    g.setText(1, 3, QStringLiteral("5-4-1"));
    g.setText(1, 4, QStringLiteral("钢筋"));
    g.setText(2, 3, QStringLiteral("5-4-2"));
    const QString file = fuzz::scratch() + QStringLiteral("/rebar.grid");
    (void)grid::GridFile::save(g, file);
    const QByteArray whole = read(file);
    // Two choice bytes: the first sets bit 0, for a grid file instead of records, and the second
    // is the one gridFileBytes takes, 0 for the whole file and 1 for the payload. The target
    // strips the first before it passes on the rest.
    seed(QStringLiteral("rebar_summary"), QStringLiteral("mvhz-raw"), QByteArray(1, '\1') + QByteArray(1, '\0') + whole);
    seed(QStringLiteral("rebar_summary"), QStringLiteral("mvhz-payload"), QByteArray(1, '\1') + QByteArray(1, '\1') + whole.mid(24));
}

// The older editions' files: GCL1 of both layouts (a title, a norm, a supplementary item, a row
// left out, a subtotal), a .dw record, an EditA text, a project record and an edition-copy index.
void oldEditionSeeds()
{
    using imports::records::gbkField;
    // Takes the array as a parameter, unlike the helper in rebarSeeds, because it serves both
    // layouts in the loop below.
    const auto putDouble = [](QByteArray& bytes, qsizetype at, double value) {
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, bytes.data() + at);
    };
    for (const bool e2000 : {true, false}) {
        // Both layouts hold the same fields at different byte offsets, in records of 133 or 167
        // bytes. The fields do not overlap: in the shorter layout the code covers 6 to 19, the
        // name 28 to 57, the unit 58 to 67, the price 76 to 83, the quantity 108 to 115 and the
        // class code 116 and 117.
        const int size = e2000 ? 133 : 167, code = e2000 ? 6 : 8, name = e2000 ? 28 : 30, unit = e2000 ? 58 : 60;
        const int price = e2000 ? 76 : 78, quantity = e2000 ? 108 : 118, classCode = e2000 ? 116 : 126;
        const struct {
            qint32 kind;
            const char* code;
            const char* name;
            double quantity, price;
            qint16 classCode;
        } rows[] = {{-1, "", "土石方工程", 0, 0, 0},        {0, "1-1-1", "人工挖一般土方", 12.345, 0, qint16(e2000 ? 31 : 1)},
                    {0, "补1", "补充项", 2, 12.5, 31},      {0, "1-1-2", "不转换", 1, 0, qint16(e2000 ? 34 : 4)},
                    {-2, "", "小计", 0, 0, 0}};
        // Six records: one head and five rows. The buffer starts as blanks, so bytes that no field
        // covers read as blanks and not as zeros.
        QByteArray bytes(qsizetype(size) * 6, ' ');
        qToLittleEndian<qint32>(1, bytes.data());
        // The replacement has the same width as the part it replaces. With any other length every
        // later offset in the buffer would shift.
        bytes.replace(code, 14, gbkField(QStringLiteral("JN"), 14));
        // The head keeps the number of rows in the place where the other records have their
        // quantity. It must stay equal to the number of entries in rows.
        putDouble(bytes, quantity, 5);
        for (int k = 0; k < 5; ++k) {
            // Row k goes into record k + 1, after the head. In the 133-byte layout row 0 starts at
            // 133 and row 4 at 665, and the buffer ends at 798.
            const qsizetype at = qsizetype(size) * (k + 1);
            qToLittleEndian<qint32>(rows[k].kind, bytes.data() + at);
            bytes.replace(at + code, 14, gbkField(QString::fromUtf8(rows[k].code), 14));
            bytes.replace(at + name, 30, gbkField(QString::fromUtf8(rows[k].name), 30));
            bytes.replace(at + unit, 10, gbkField(QStringLiteral("10m3"), 10));
            putDouble(bytes, at + price, rows[k].price);
            putDouble(bytes, at + quantity, rows[k].quantity);
            qToLittleEndian<qint16>(rows[k].classCode, bytes.data() + at + classCode);
            // This field exists in the longer layout alone. Its place, bytes 139 to 142, lies
            // beyond the 133 bytes of the shorter record and would reach into the next one.
            if (!e2000)
                bytes.replace(at + 139, 4, gbkField(QStringLiteral("HJ01"), 4));
        }
        seed(QStringLiteral("old_edition"), e2000 ? QStringLiteral("gcl-2000") : QStringLiteral("gcl-2003"),
             QByteArray(1, e2000 ? '\0' : '\1') + bytes);
    }
    QByteArray dw(448, ' ');
    dw.replace(60, 4, gbkField(QStringLiteral("JN"), 4));
    // The last field: 442 + 6 = 448, the length of the whole record.
    dw.replace(442, 6, gbkField(QStringLiteral("A"), 6));
    seed(QStringLiteral("old_edition"), QStringLiteral("dw"), QByteArray(1, '\2') + dw);
    QStringList lines{QStringLiteral("4/29/0/0/0")};
    const auto line = [](const char* level, const char* code, const char* name, const char* quantity, const char* type,
                         const char* normClass) {
        // The list has 28 entries and entry 0 stays empty, so the joined line begins with a slash
        // and f[n] is the text after the nth slash. Entries not set here come out as empty fields,
        // which keeps the later ones, such as 22, 24 and 26, in their places.
        QStringList f(28);
        f[1] = QString::fromUtf8(level), f[2] = QString::fromUtf8(code), f[3] = QString::fromUtf8(name);
        f[4] = QStringLiteral("m3"), f[5] = QString::fromUtf8(quantity), f[22] = QString::fromUtf8(type);
        f[24] = QStringLiteral("1"), f[26] = QString::fromUtf8(normClass);
        return f.join(u'/');
    };
    lines << line("级别", "编码", "名称", "", "", "") << line("1", "", "土石方工程", "", "7", "")
          << line("1", "010101001001", "平整场地", "100", "0", "") << line("2", "1-1-1", "挖土", "2", "1", "A");
    seed(QStringLiteral("old_edition"), QStringLiteral("edita"),
         QByteArray(1, '\3') + gbkField(lines.join(QStringLiteral("\r\n")), 4000).trimmed() + "\r\n");
    QByteArray lib(280, '\0');
    lib.replace(0, 40, gbkField(QStringLiteral("教学楼"), 40));
    // The first field covers bytes 0 to 39 and this one 30 to 59, so they share ten bytes and the
    // order counts. The first name takes six bytes and loses nothing but filling. Written the
    // other way round, the filling of the first field would go over the second name, which begins
    // at byte 30.
    lib.replace(30, 30, gbkField(QStringLiteral("综合楼"), 30));
    seed(QStringLiteral("old_edition"), QStringLiteral("project-record"), QByteArray(1, '\4') + lib);
    grid::GridModel index;
    index.setCols(PrjTreeColumns::Count);
    index.setRows(5);
    index.setFixedRows(1);
    const char* names[] = {"住宅", "一号楼", "土建", "散件"};
    const char* kinds[] = {"1", "2", "3", "3"};
    // The levels make a chain of three rows, each one step deeper than the row above, and then a
    // fourth row back at the top, which belongs to no project. The arrays count from 0 and the
    // grid rows from 1, hence r - 1.
    const int levels[] = {0, 1, 2, 0};
    for (int r = 1; r <= 4; ++r) {
        index.setText(r, PrjTreeColumns::Name, QString::fromUtf8(names[r - 1]));
        index.setText(r, PrjTreeColumns::Level, QString::fromUtf8(kinds[r - 1]));
        index.setNode(r, true);
        index.setOutlineLevel(r, levels[r - 1]);
    }
    const QString file = fuzz::scratch() + QStringLiteral("/index.grid");
    (void)grid::GridFile::save(index, file);
    const QByteArray whole = read(file);
    // The leading 5 chooses the index reader and the next byte the form of the grid, 0 whole or 1
    // payload, as in the rebar seeds.
    seed(QStringLiteral("old_edition"), QStringLiteral("index-raw"), QByteArray(1, '\5') + QByteArray(1, '\0') + whole);
    seed(QStringLiteral("old_edition"), QStringLiteral("index-payload"), QByteArray(1, '\5') + QByteArray(1, '\1') + whole.mid(24));
}

// Four seeds come from two archives: the target keeps the folders when bit 0 of the first byte is
// set and drops them when it is clear, so each archive is stored once with each choice. One more
// archive is meant for the limits that bit 1 turns on.
void zipSeeds()
{
    const QString work = sampleWork(QStringLiteral("压缩"));
    const QString archive = fuzz::scratch() + QStringLiteral("/seed.zip");
    for (const bool encrypted : {false, true}) {
        QFile::remove(archive);
        CGZipFiles zip;
        zip.setZipFileName(archive);
        if (encrypted) {
            zip.setEncrypted(true);
            // The password must be the one the target sets on its unzipper. With another one the
            // encrypted seeds would stop at the password and not reach the extraction.
            zip.setPassword(QStringLiteral("secret"));
        }
        // Zips the parent folder, so the sample folder itself is in the archive with its empty
        // file, nested file and empty subfolder.
        zip.ZipFolder(QFileInfo(work).absolutePath());
        seed(QStringLiteral("zip"), encrypted ? QStringLiteral("encrypted") : QStringLiteral("folders"),
             QByteArray(1, '\1') + read(archive));
        seed(QStringLiteral("zip"), encrypted ? QStringLiteral("encrypted-flat") : QStringLiteral("flat"),
             QByteArray(1, '\0') + read(archive));
    }
    // Two megabytes of zeros packed to a thousandth, under the bounds of packages from outside.
    const QString zeros = fuzz::scratch() + QStringLiteral("/bomb/zeros.mdb");
    // The folder has to be made by hand here, because the file is written through QFile, which
    // does not create missing folders.
    QDir().mkpath(QFileInfo(zeros).absolutePath());
    QFile out(zeros);
    if (out.open(QIODevice::WriteOnly))
        out.write(QByteArray(2 << 20, '\0'));
    out.close();
    QFile::remove(archive);
    CGZipFiles bomb;
    bomb.setZipFileName(archive);
    bomb.AddFile(zeros);
    bomb.MakeZipFile();
    // The first byte 2 turns on the entry and ratio limits and leaves the folders off. Two
    // megabytes are below the target's 16 MB for one entry and 64 MB in all, so it is the ratio
    // limit of 100 that this archive goes past.
    seed(QStringLiteral("zip"), QStringLiteral("bounded-bomb"), QByteArray(1, '\2') + read(archive));
}

// Lays out a project folder with an item folder inside, each with an empty MVPJ.tag, and one
// packed unit work in each, both made from the same sample folder. The tree is filled from the
// disk, so the files must be in place before FillOpenTree runs.
void indexSeeds()
{
    const QString root = fuzz::freshFolder(QStringLiteral("root"));
    QDir().mkpath(root + QStringLiteral("/项目/单项"));
    fuzz::writeInput(root + QStringLiteral("/项目/MVPJ.tag"), QByteArray());
    fuzz::writeInput(root + QStringLiteral("/项目/单项/MVPJ.tag"), QByteArray());
    const QString work = sampleWork(QStringLiteral("甲"));
    UnitWorkFile::pack({work}, root + QStringLiteral("/项目/单项/甲.ZQWJ"), UnitWorkTag(infoGrid()));
    UnitWorkFile::pack({work}, root + QStringLiteral("/项目/乙.ZQWJ"), UnitWorkTag(infoGrid()));
    grid::GridModel tree;
    PrjTree::FillOpenTree(tree, root, 2);
    gridSeeds(QStringLiteral("project_index"), QStringLiteral("index"), tree);
}

// These seeds are plain text without a choice byte. The second has a path in quotes with a blank
// in it.
void handOverSeeds()
{
    seed(QStringLiteral("hand_over"), QStringLiteral("open"), "MAX\nCommandLine=/home/user/工程/土建.ZQWJ\n");
    seed(QStringLiteral("hand_over"), QStringLiteral("quantity"), "MAX\nCommandLine=\"/data/工程量 汇总.BS\"\n");
    // The C++ escapes leave single backslashes in the text, so the value reads a, two backslashes,
    // b, backslash n, c, backslash r, d, backslash q. It covers the doubled backslash, the two
    // line-end letters and a letter that stands for no common escape. The first line of the other
    // two seeds is left out.
    seed(QStringLiteral("hand_over"), QStringLiteral("escapes"), "CommandLine=a\\\\b\\nc\\rd\\q\n");
}

// Points the program folder at a fresh one, so that the store starts out empty and its file lands
// there and not in a real installation.
void backupSeeds()
{
    const QString home = fuzz::freshFolder(QStringLiteral("home"));
    storage::setProgramFolder(home);
    const QString work = sampleWork(QStringLiteral("备份"));
    const QString file = fuzz::scratch() + QStringLiteral("/备份.ZQWJ");
    UnitWorkFile::pack({work}, file, QStringLiteral("t;"));
    {
        // The store lives in a block of its own, so it is closed before its file is read. Reading
        // while it is open could miss what it has not yet written.
        BackupStore store;
        store.add(file, file, QStringLiteral("备份"), QStringLiteral("项目"), QString(), 5);
        // The same package is stored again under a different path, so the store holds two entries
        // of one name that are told apart by where they came from.
        store.add(file, QStringLiteral("/其他/备份.ZQWJ"), QStringLiteral("备份"), QString(), QString(), 5);
    }
    seed(QStringLiteral("backup_store"), QStringLiteral("two-backups"), read(storage::BackDataPath()));
    // Reset after the read, not before it: BackDataPath depends on the folder set above. Without
    // the reset the seed functions that run later would go on using this one.
    storage::setProgramFolder(QString());
}

// Makes one database with a password and one without, equal in tables and rows. The block around
// the connection closes it before the file is read. The file is removed first, since the second
// pass would otherwise open the first one's database and create its table again.
void databaseSeeds()
{
    for (const QString& password : {QStringLiteral("secret"), QString()}) {
        const QString file = fuzz::scratch() + QStringLiteral("/seed.mdb");
        QFile::remove(file);
        {
            db::Connection c;
            c.open(file, password, db::Connection::OpenMode::CreateIfMissing);
            c.executeScript(QStringLiteral("CREATE TABLE SetInfo (ID INTEGER, SetValue TEXT, Name TEXT, Kind INTEGER);"
                                           "INSERT INTO SetInfo VALUES (16, '1', '金额', 1)"));
        }
        seed(QStringLiteral("database_open"), password.isEmpty() ? QStringLiteral("plain") : QStringLiteral("password"),
             read(file));
    }
}

// Access files as the Jet writer writes them: a small one with every type, NULLs, Chinese texts
// and defaults, and one whose memo runs over several long-value pages.
void accessSeeds()
{
    const QString file = fuzz::scratch() + QStringLiteral("/seed-access.mdb");
    for (const bool longMemo : {false, true}) {
        QFile::remove(file);
        jet::Writer w;
        w.open(file);
        // The order of these eight columns is the order of the values in the two rows below, and
        // the 8 passed to addRow has to match it.
        jet::TableDef t{QStringLiteral("清单"),
                        {{QStringLiteral("ID"), jet::Type::Long, 0, true}, {QStringLiteral("编码"), jet::Type::Text, 20, false},
                         {QStringLiteral("Qty"), jet::Type::Double, 0, false}, {QStringLiteral("Price"), jet::Type::Currency, 0, false},
                         {QStringLiteral("Day"), jet::Type::DateTime, 0, false}, {QStringLiteral("Flag"), jet::Type::Bool, 0, false},
                         {QStringLiteral("Kind"), jet::Type::Integer, 0, false}, {QStringLiteral("Note"), jet::Type::Memo, 0, false}},
                        false};
        // Defaults travel in the catalog's property blocks, which libmdb reads on opening.
        t.columns[1].defaultValue = QStringLiteral("\"无\"");
        t.columns[2].defaultValue = QStringLiteral("0");
        w.beginTable(t);
        // The price is passed as text and has four decimals, as many as a Currency column holds.
        // The long memo has 5000 characters, 10000 bytes in UTF-16; the other columns are the same
        // in both files.
        const QVariant a[] = {QVariant(), QStringLiteral("010101001"), 12.5, QStringLiteral("3.1416"), QStringLiteral("2024-05-01 08:30"), true, 3,
                              longMemo ? QString(5000, QChar(u'长')) : QStringLiteral("平整场地")};
        // Flag alone has a value here and the other seven are null, which also sets this row
        // against the defaults given to two of the columns.
        const QVariant b[] = {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), false, QVariant(), QVariant()};
        w.addRow(a, 8);
        w.addRow(b, 8);
        w.finish();
        seed(QStringLiteral("access_open"), longMemo ? QStringLiteral("long-memo") : QStringLiteral("every-type"), read(file));
        // The property blocks the writer put in the catalog, as the property check takes them.
        if (!longMemo) {
            // Reads the file just written, so this must come after finish(). The seeds are
            // numbered from written-0, as many as there are property blocks. The file with the
            // long memo has the same columns and defaults, so it is left out.
            const jet::File written(file);
            for (size_t i = 0; i < written.properties().size(); ++i)
                seed(QStringLiteral("access_properties"), QStringLiteral("written-%1").arg(i), written.properties()[i]);
        }
    }
    // The Access reader's replies: progress and the end, a refusal, and a reply cut short.
    const QByteArray progress = jet::reply::progress(1024, 4096) + jet::reply::progress(4096, 4096);
    seed(QStringLiteral("access_reply"), QStringLiteral("done"), progress + jet::reply::done());
    seed(QStringLiteral("access_reply"), QStringLiteral("refused"),
         progress + jet::reply::refusal(11, QStringLiteral("文件“a.mdb”已损坏，不能读取（行过短）。")));
    // Takes three bytes off the end and adds neither an end nor a refusal, so the decoder meets a
    // reply that simply stops.
    seed(QStringLiteral("access_reply"), QStringLiteral("cut"), progress.left(progress.size() - 3));
}

// A grid file behind a first byte that chooses what the target does with it.
void choiceGridSeeds(const QString& target, const QString& name, char choice, const grid::GridModel& g)
{
    const QString file = fuzz::scratch() + QStringLiteral("/seed.grid");
    (void)grid::GridFile::save(g, file);
    // The target takes the first byte as its own choice and hands the rest to gridFileBytes, which
    // finds the 1 for a payload without header. A first byte of 3 here is therefore the target's
    // fourth choice and has nothing to do with the cell-text form in gridSeeds.
    seed(target, name, QByteArray(1, choice) + QByteArray(1, '\1') + read(file).mid(24));
}

// Builds a grid from lists of texts, with row 0 as a fixed heading. A short list leaves the rest
// of its row blank, so {} gives an empty row, and texts beyond the given number of columns are
// dropped without notice.
grid::GridModel rows(int cols, const QList<QStringList>& texts)
{
    grid::GridModel g;
    g.setCols(cols);
    g.setRows(static_cast<int>(texts.size()));
    g.setFixedRows(1);
    for (int r = 0; r < texts.size(); ++r)
        for (int c = 0; c < texts[r].size() && c < cols; ++c)
            g.setText(r, c, texts[r][c]);
    return g;
}

// Formula rows as plain text for one target and a whole template as a grid for the other. The text
// seeds open with a byte of their own, 5 or 2, before the first line.
void feeSeeds()
{
    seed(QStringLiteral("fee_formula"), QStringLiteral("sheet"),
         "\x05|人工费|R\n10%|管理费|1\n5%|利润|1+2\n|合计|1+...+3\n3%|税金|(1+2)*1.05\n|x|4X0.5\n");
    // 2147483648 is one more than the largest 32-bit signed integer, and 99999999999 is well past
    // it, so whole numbers in a formula have to be checked as they are read.
    seed(QStringLiteral("fee_formula"), QStringLiteral("large-rows"), "\x02|a|1+2147483648\n|b|99999999999-1\n");
    // Columns: 1 number, 2 name, 3 rate, 4 base text, 6 formula, 7 kind.
    const grid::GridModel tpl = rows(8, {{"", "序号", "费用名称", "费率", "计算基础", "金额", "公式", "类别"},
                                         {"", "1", "人工费", "", "R", "", "R", "0"},
                                         {"", "2", "管理费", "10%", "1", "", "1", "1"},
                                         {"", "3", "利润", "5", "1", "", "1", "2"},
                                         {"", "4", "综合单价", "", "", "", "1+2+3", "3"}});
    gridSeeds(QStringLiteral("fee_template"), QStringLiteral("building"), tpl);
}

// Short texts as a user would type them, without a choice byte, because both targets take the
// whole input as the text.
void numberSeeds()
{
    seed(QStringLiteral("quantity_expression"), QStringLiteral("brackets"), "2*(3+4)/5-1.25e2");
    // 1e308 times 10 goes beyond the largest double, about 1.8e308, and the second number has
    // twenty digits where a 64-bit signed integer has at most nineteen.
    seed(QStringLiteral("quantity_expression"), QStringLiteral("large"), "1e308*10+99999999999999999999");
    // One code for each kind: a norm with a multiple after the star, a twelve-digit bill code, a
    // main material, and a code that begins with a letter and digit.
    seed(QStringLiteral("typed_code"), QStringLiteral("norm"), "1-1-1*2.5");
    seed(QStringLiteral("typed_code"), QStringLiteral("bill"), "010101001001");
    seed(QStringLiteral("typed_code"), QStringLiteral("main-material"), "主材-12");
    seed(QStringLiteral("typed_code"), QStringLiteral("system"), "A1-2-3.45");
}

void unitWorkSeeds()
{
    // Market prices: material ID, norm base, price, kind, link, group; then the layout's own columns.
    const grid::GridModel sc = rows(15, {{"", "ID", "base", "price", "kind", "link", "group", "taxed", "rate"},
                                         {"", "11", "1", "12.5", "AC", "0", "1", "14.13", "0.13"},
                                         {"", "1e19", "1", "8", "AC", "0", "1", "", ""}});
    choiceGridSeeds(QStringLiteral("market_price_file"), QStringLiteral("sc"), '\0', sc);
    const grid::GridModel zl = rows(15, {{"", "ID", "base", "price", "kind", "link", "group", "list", "owner", "prov"},
                                         {"", "31", "1", "", "AC", "0", "1", "1", "0", "-1"}});
    choiceGridSeeds(QStringLiteral("market_price_file"), QStringLiteral("zl"), '\1', zl);
    // The third choice is given the same grid as the first, so the two seeds differ in nothing but
    // the choice byte.
    choiceGridSeeds(QStringLiteral("market_price_file"), QStringLiteral("sj"), '\2', sc);

    // A conversion file: row 0 holds the coefficients in column 13.
    const QStringList head = {"序号", "代号", "材机名称", "规格", "单位", "定额数量", "实际数量", "定额除税",
                              "地区除税", "除税单价", "ID", "DECode", "syscode.xh", "1.35;1;1.35;", "bak2", "除税合价"};
    // In the first line the actual quantity 0.3 times the price 210 gives the 63 in the last
    // column. The line after it is the total, told by the ID -2, and repeats the 63. The heading
    // row is data too, because its column 13 carries the coefficients.
    const grid::GridModel hs = rows(16, {head,
                                         {"1", "102", "砂浆", "", "m3", "0.25", "0.3", "180", "200.5", "210", "2",
                                          "水泥砂浆", "4", "BA", "", "63"},
                                         {"2", "", "合计", "", "", "", "", "", "", "", "-2", "", "", "", "", "63"}});
    choiceGridSeeds(QStringLiteral("unit_work_files"), QStringLiteral("conversion"), '\0', hs);
    // The conversion grid is used again as the material list, so the list's reader meets a file of
    // a closely related layout.
    choiceGridSeeds(QStringLiteral("unit_work_files"), QStringLiteral("temporary-materials"), '\1', hs);
    // Row 0 has a list with a trailing comma in column 7, row 1 is empty, and row 2 has the figure
    // 1234.5 in column 5. The same grid becomes the FY page under choice 2 and the TotalFY page
    // under choice 3.
    grid::GridModel fy = rows(10, {{"", "", "", "", "", "", "", "1,2,3,"}, {}, {"", "", "", "", "", "1234.5"}});
    choiceGridSeeds(QStringLiteral("unit_work_files"), QStringLiteral("fee-page"), '\2', fy);
    choiceGridSeeds(QStringLiteral("unit_work_files"), QStringLiteral("fee-totals"), '\3', fy);
}

// A saved unit work's pages as the packages read them (first byte the page: FB, CS, CJ, DWInfo):
// a sheet with a bill and its norm, a materials page with one material, an information page
// that names the specialty.
void savedUnitWorkSeeds()
{
    // Sixty columns leave room for the columns set by name below, which lie beyond the four texts
    // given here.
    grid::GridModel fb = rows(60, {{}, {"1", "", "010101001001", "平整场地"}, {"", "", "1-1-1", "人工挖土"}});
    // Row 1 is the bill, kind 0, and row 2 its norm, kind 1. Row 0 is the heading and gets no
    // kind.
    for (int r = 1; r < 3; ++r)
        fb.setText(r, SheetColumns::RowKind, r == 1 ? QStringLiteral("0") : QStringLiteral("1"));
    fb.setColData(FBSettings::BillSpecCol, QStringLiteral("2"));
    choiceGridSeeds(QStringLiteral("saved_unit_work"), QStringLiteral("sheet"), '\0', fb);
    // The sub-item grid serves as the measures page as well. The target writes one page into a
    // fresh folder per run, so each of these seeds is read with the other three pages absent.
    choiceGridSeeds(QStringLiteral("saved_unit_work"), QStringLiteral("measures"), '\1', fb);
    grid::GridModel cj = rows(40, {{}, {"1", "", "00010010", "综合工日"}});
    cj.setText(1, CJGridColumns::MaterialId, QStringLiteral("1"));
    choiceGridSeeds(QStringLiteral("saved_unit_work"), QStringLiteral("materials"), '\2', cj);
    // As many empty rows as it takes for the specialty row to be the last one. If that row moves,
    // the grid grows or shrinks with it.
    grid::GridModel info = rows(8, QList<QStringList>(InfoRows::Specialty + 1));
    info.setText(InfoRows::Specialty, InfoColumns::Value, QStringLiteral("装饰工程"));
    info.setText(InfoRows::Specialty, InfoColumns::Code, QStringLiteral("2"));
    choiceGridSeeds(QStringLiteral("saved_unit_work"), QStringLiteral("information"), '\3', info);
}

// The older editions' codecs: LZSS data from our encoder with its length (first byte 0), and
// FMX files packed by our combiner (first byte 1).
void legacySeeds()
{
    // Sixty copies of one line, so the text repeats itself and the encoder has earlier matches to
    // refer to, not just single bytes.
    const QByteArray text = QByteArray("010101001\t土方开挖\tm3\t12.50\r\n").repeated(60);
    QByteArray length(4, '\0');
    // The prefix is the length of the plain text, four bytes little-endian, and not the length of
    // the packed data after it.
    qToLittleEndian<quint32>(quint32(text.size()), length.data());
    seed(QStringLiteral("legacy_codecs"), QStringLiteral("lzss-text"), QByteArray(1, '\0') + length + lzss::encode(text));
    const QString work = sampleWork(QStringLiteral("legacy"));
    const QString packed = fuzz::scratch() + QStringLiteral("/legacy.fmx");
    QFile::remove(packed);
    ClsCombine pack;
    // The source folder and the destination are both set before BinaryCombine, which does the
    // packing.
    pack.GetSource(1, work);
    pack.GetDestination(packed);
    pack.BinaryCombine();
    seed(QStringLiteral("legacy_codecs"), QStringLiteral("fmx-folder"), QByteArray(1, '\1') + read(packed));
}

// Bid-evaluation packages: a control-price package of one member holding h_ProjectKTJ (a NULL
// among its fields) and the tables a tender package is read from, one of two members, and the
// member alone for the target's wrapped form.
void qdzSeeds()
{
    const QString folder = fuzz::freshFolder(QStringLiteral("qdz-seed"));
    const QString work = folder + QStringLiteral("/work.db");
    {
        db::Connection c;
        c.open(work, QString(), db::Connection::OpenMode::CreateIfMissing);
        // The keys count from 1, so the rows link up: in h_ProjectOrg the second row's TreeID 1 is
        // the first row, the third's 2 is the second, and the first bill's TreeID 3 is the third
        // row. The norm's TreeID 1 is that bill. A row put in between would shift these numbers.
        // The unit 'm2 ' ends in a blank.
        c.executeScript(QStringLiteral(
            "CREATE TABLE h_ProjectKTJ (ID INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT, title TEXT, struint TEXT, price REAL);"
            "INSERT INTO h_ProjectKTJ (code, title, struint, price) VALUES ('ZG0001', '水泥', 't', 350), ('ZG0002', NULL, 'm3', 80);"
            "CREATE TABLE h_ProjectOrg (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, bStatus INTEGER, Title TEXT);"
            "INSERT INTO h_ProjectOrg (TreeID, bStatus, Title) VALUES (-1, 0, '办公楼'), (1, 1, '主楼'), (2, 2, '土建');"
            "CREATE TABLE h_ProjectQD (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, bFlag INTEGER, Code TEXT,"
            " Title TEXT, Unit TEXT, gclNumber REAL);"
            "INSERT INTO h_ProjectQD (TreeID, bFlag, Code, Title, Unit, gclNumber) VALUES (3, 0, '010101001001', '平整场地', 'm2 ', 100),"
            " (1, 3, '011702001', '模板', 'm2', 12.5);"
            "CREATE TABLE h_ProjectQuota (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, bFlag INTEGER, Code TEXT,"
            " Name TEXT, Unit TEXT, Number REAL);"
            "INSERT INTO h_ProjectQuota (TreeID, bFlag, Code, Name, Unit, Number) VALUES (1, 2, '1-4-1', '人工场地平整', '10m2', 10);"
            "CREATE TABLE h_ProjectCS (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, dtTreeID INTEGER, Title TEXT);"
            "INSERT INTO h_ProjectCS (TreeID, dtTreeID, Title) VALUES (-1, 3, '措施项目清单');"));
        db::writeAccessFile(c, folder + QStringLiteral("/控制价.mdb"));
    }
    QFile::remove(work);
    // Copies the database before the zipping below, so that both files are in the same state when
    // zipMdbFiles goes through the folder.
    fuzz::writeInput(folder + QStringLiteral("/第二.mdb"), read(folder + QStringLiteral("/控制价.mdb")));
    QString error;
    // A failure is reported and the run goes on, so the message on the error stream is the sign
    // that the seeds below are not what they should be.
    if (!bideval::zipMdbFiles(folder, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    const QString package = fuzz::scratch() + QStringLiteral("/seed.qdz");
    (void)bideval::writeQdz(package, {folder + QStringLiteral("/控制价.mdb")}, 2, &error);
    seed(QStringLiteral("qdz_package"), QStringLiteral("control-price"), QByteArray(1, '\0') + read(package));
    (void)bideval::writeQdz(package, {folder + QStringLiteral("/第二.mdb"), folder + QStringLiteral("/控制价.mdb")}, 1, &error);
    seed(QStringLiteral("qdz_package"), QStringLiteral("two-members"), QByteArray(1, '\0') + read(package));
    // Read after the zipping, so this is the zipped member and not the bare database. The target
    // builds the package around it itself.
    seed(QStringLiteral("qdz_package"), QStringLiteral("member"), QByteArray(1, '\1') + read(folder + QStringLiteral("/控制价.mdb")));
}

// Jinan tender packages: a single-item database listing one unit work and the project name, and
// the unit work's bills, measures and provisional prices, zipped as the export zips them; and the
// single-item database alone for the target's wrapped form.
void jinanSeeds()
{
    const QString folder = fuzz::freshFolder(QStringLiteral("jinan-seed"));
    QDir().mkpath(folder + QStringLiteral("/package"));
    const QString work = folder + QStringLiteral("/work.db");
    // Turns a script into an Access file by way of a SQLite database, which is removed at the
    // start of each call so that the script finds no tables of the call before. It lies outside
    // the package folder and so stays out of the zip.
    const auto access = [&](const QString& script, const QString& target) {
        QFile::remove(work);
        db::Connection c;
        c.open(work, QString(), db::Connection::OpenMode::CreateIfMissing);
        c.executeScript(script);
        db::writeAccessFile(c, target);
    };
    // Two unit works are listed, and the first one's name is also the name of the database made
    // below. The second has a NULL among its fields and no database in the package, so the reader
    // meets a listed work it cannot find.
    access(QStringLiteral("CREATE TABLE dxgcfhz (ID INTEGER PRIMARY KEY AUTOINCREMENT, xh INTEGER, mc TEXT, gcxxz TEXT, DWMC TEXT,"
                          " sslh TEXT);"
                          "INSERT INTO dxgcfhz (xh, mc, gcxxz, DWMC, sslh) VALUES (1, '主楼土建', 'GC-1', '土建', '主楼'),"
                          " (2, '主楼安装', NULL, '安装', '主楼');"
                          "CREATE TABLE dxgcxx (ID INTEGER PRIMARY KEY AUTOINCREMENT, gcxxbh TEXT, mc TEXT, gcxxz TEXT);"
                          "INSERT INTO dxgcxx (gcxxbh, mc, gcxxz) VALUES ('XMMC', '项目名称', '办公楼'), ('GQ', '工期', '365');"),
           folder + QStringLiteral("/package/input.单项招标"));
    // The first rows of qdxm and csxm are totals with the number 0. One bill has NULL for its
    // number, quantity and features, and the two measure items share the number 1 but differ in
    // xmlb.
    access(QStringLiteral("CREATE TABLE qdxm (qdxmid INTEGER PRIMARY KEY AUTOINCREMENT, Xh INTEGER, Qdbm TEXT, mc TEXT, dw TEXT,"
                          " sl REAL, xmtz TEXT);"
                          "INSERT INTO qdxm (Xh, Qdbm, mc, dw, sl, xmtz) VALUES (0, '', '合计', '', 0, NULL),"
                          " (1, '010101001001', '平整场地', 'm2', 100, '1.土壤类别'), (NULL, '010101002001', '挖土', 'm3', NULL, NULL);"
                          "CREATE TABLE csxm (csxmid INTEGER PRIMARY KEY AUTOINCREMENT, Xh INTEGER, mc TEXT, xmlb INTEGER, csbm TEXT,"
                          " dw TEXT, sl REAL, xmtz TEXT);"
                          "INSERT INTO csxm (Xh, mc, xmlb, csbm, dw, sl) VALUES (0, '合计', 0, '', '', 0),"
                          " (1, '综合脚手架', 1, '011701001001', 'm2', 1200), (1, '夜间施工费', 2, '011707002001', '项', 1);"
                          "CREATE TABLE Clzgj (xh INTEGER, clmc TEXT, dw TEXT, dj REAL, bz TEXT);"
                          "INSERT INTO Clzgj VALUES (1, '钢筋', 't', 4200, NULL);"),
           folder + QStringLiteral("/package/主楼土建.招标"));
    QFile::remove(work);
    CGZipFiles zip;
    // Set before the files are added. The member names are Chinese, and with this the archive
    // holds them in code page 936.
    zip.setNamesInCodePage936(true);
    zip.setZipFileName(folder + QStringLiteral("/办公楼.zip"));
    // The pattern takes both databases of the package folder, whose names each contain a dot.
    zip.AddFile(folder + QStringLiteral("/package/*.*"));
    if (zip.MakeZipFile() != 0)
        std::fprintf(stderr, "%s\n", qPrintable(zip.GetLastMessage()));
    seed(QStringLiteral("jinan_tender"), QStringLiteral("package"), QByteArray(1, '\0') + read(folder + QStringLiteral("/办公楼.zip")));
    // The first byte 1 makes the target wrap the database itself, so this is the file as written
    // and not zipped.
    seed(QStringLiteral("jinan_tender"), QStringLiteral("single"),
         QByteArray(1, '\1') + read(folder + QStringLiteral("/package/input.单项招标")));
}

// Packages of the earlier layout "0008": one of each variant with a small evaluation database
// (two members in the LW one), and a zipped database alone for the wrapping entry.
void legacyQdzSeeds()
{
    const QString folder = fuzz::freshFolder(QStringLiteral("legacy-qdz-seed"));
    const QString work = folder + QStringLiteral("/work.db");
    {
        db::Connection c;
        c.open(work, QString(), db::Connection::OpenMode::CreateIfMissing);
        // The same chain of keys as in qdzSeeds: the bill's TreeID 3 is the third row of
        // h_ProjectOrg, which leads through 2 and 1 to the top row with -1.
        c.executeScript(QStringLiteral(
            "CREATE TABLE h_ProjectOrg (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, bStatus INTEGER, Title TEXT,"
            " Kind INTEGER, Sum_ZJ REAL);"
            "INSERT INTO h_ProjectOrg (TreeID, bStatus, Title, Kind, Sum_ZJ) VALUES (-1, 0, '办公楼', 2, 200),"
            " (1, 1, '主楼', 2, 200), (2, 2, '土建', 2, 200);"
            "CREATE TABLE h_ProjectQD (ID INTEGER PRIMARY KEY AUTOINCREMENT, TreeID INTEGER, Code TEXT, Title TEXT,"
            " Unit TEXT, gclNumber REAL, qdKind INTEGER);"
            "INSERT INTO h_ProjectQD (TreeID, Code, Title, Unit, gclNumber, qdKind) VALUES (3, '010101001001', '平整场地', 'm2 ', 100, 0);"));
        db::writeAccessFile(c, folder + QStringLiteral("/PBDW.mdb"));
    }
    QFile::remove(work);
    // The second member is a copy made before the zipping, so both go through it in the same way.
    // It is used in the LW package alone, where it comes first.
    fuzz::writeInput(folder + QStringLiteral("/ztb.mdb"), read(folder + QStringLiteral("/PBDW.mdb")));
    QString error;
    if (!bideval::zipMdbFiles(folder, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    const QString target = QStringLiteral("legacy_qdz_package");
    const QString package = fuzz::scratch() + QStringLiteral("/legacy-seed.qdz");
    (void)bideval::writeQdz(package, {folder + QStringLiteral("/PBDW.mdb")},
                            legacybid::qdzLayout0008(legacybid::pbqdVariant(), 1, 2), &error);
    seed(target, QStringLiteral("pbqd"), QByteArray(1, '\0') + read(package));
    (void)bideval::writeQdz(package, {folder + QStringLiteral("/ztb.mdb"), folder + QStringLiteral("/PBDW.mdb")},
                            legacybid::qdzLayout0008(legacybid::lwVariant(), 3, 1), &error);
    seed(target, QStringLiteral("lw-two-members"), QByteArray(1, '\0') + read(package));
    // Taken from the folder after zipMdbFiles has run, so the wrapping entry receives a zipped
    // member as it would stand in a package.
    seed(target, QStringLiteral("member"), QByteArray(1, '\1') + read(folder + QStringLiteral("/PBDW.mdb")));
}

// Rizhao exchange files: one with bills and measure items (a NULL among them), one without the
// tables; and a fee template with its two rate rows, raw and as a payload.
void rizhaoSeeds()
{
    const QString target = QStringLiteral("rizhao_file");
    const QString folder = fuzz::freshFolder(QStringLiteral("rizhao-seed"));
    const QString work = folder + QStringLiteral("/work.db");
    {
        db::Connection c;
        c.open(work, QString(), db::Connection::OpenMode::CreateIfMissing);
        // The second row of Project_QD has a title and nothing else, and the measure item leaves
        // Attr out, so NULLs occur in both tables. The features of the first bill are two lines
        // with a real line break inside the text.
        c.executeScript(QStringLiteral(
            "CREATE TABLE Project_QD (id INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, Title TEXT, Attr LONGTEXT, Unit TEXT, gclNumber REAL);"
            "INSERT INTO Project_QD (Code, Title, Attr, Unit, gclNumber) VALUES ('010101001001', '平整场地', '1.土壤类别\r\n2.运距', 'm2', 150),"
            " (NULL, '分部', NULL, NULL, NULL);"
            "CREATE TABLE Project_CS (id INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, Title TEXT, Attr LONGTEXT, Unit TEXT, gclNumber REAL);"
            "INSERT INTO Project_CS (Code, Title, Unit, gclNumber) VALUES ('011707002001', '夜间施工', '项', 1);"));
        db::writeAccessFile(c, folder + QStringLiteral("/招标.rzz"));
        // The same connection goes on with other contents: after the drop there is one table of
        // another name, so the file is a sound Access file without the two tables the reader looks
        // for. This must come after the first file is written.
        c.executeScript(QStringLiteral("DROP TABLE Project_QD; DROP TABLE Project_CS; CREATE TABLE TB (ID INTEGER PRIMARY KEY, DWMC TEXT);"));
        db::writeAccessFile(c, folder + QStringLiteral("/别的.rzt"));
    }
    seed(target, QStringLiteral("tender"), QByteArray(1, '\0') + read(folder + QStringLiteral("/招标.rzz")));
    // The extension .rzt matters on disk here alone; the target writes every input of this kind as
    // input.rzz.
    seed(target, QStringLiteral("no-tables"), QByteArray(1, '\0') + read(folder + QStringLiteral("/别的.rzt")));
    const grid::GridModel qf = rows(8, {{"", "序号", "费用名称", "费率", "计算基础", "金额", "公式", "类别"},
                                        {"", "1", "管理费", "25.6%", "", "", "", "1"},
                                        {"", "2", "利润", "15%", "", "", "", "2"}});
    const QString file = fuzz::scratch() + QStringLiteral("/seed.qf");
    (void)grid::GridFile::save(qf, file);
    // The length 2 is needed because the second byte is zero, and a literal taken without a length
    // would end there. The first byte chooses the fee template and the second the raw grid, or the
    // payload in the seed below.
    seed(target, QStringLiteral("fee-template-raw"), QByteArray("\1\0", 2) + read(file));
    seed(target, QStringLiteral("fee-template-payload"), QByteArray("\1\1", 2) + read(file).mid(24));
}

// Packages of the older layout "0005": two zipped databases packed from a folder, and a zipped
// database alone for the wrapping entry.
void rizhaoPackageSeeds()
{
    const QString target = QStringLiteral("rizhao_package");
    const QString folder = fuzz::freshFolder(QStringLiteral("rizhao-package-seed"));
    // Neither file is a database that opens. The target unzips the members and deletes them again
    // without reading their contents, so plain bytes of different lengths are enough.
    fuzz::writeInput(folder + QStringLiteral("/RZJK.mdb"), QByteArray("Standard Jet DB", 15) + QByteArray(200, '\1'));
    fuzz::writeInput(folder + QStringLiteral("/日照.mdb"), QByteArray(300, 'r'));
    QString error;
    // Must run before the package is made and before the member is read, as both seeds need the
    // zipped form.
    if (!legacyrz::ZipMdbFiles(folder, &error))
        std::fprintf(stderr, "%s\n", qPrintable(error));
    const QString package = fuzz::scratch() + QStringLiteral("/rizhao-seed.qdz");
    (void)legacyrz::MakeQdzFile(folder, package, 1, &error);
    seed(target, QStringLiteral("two-members"), QByteArray(1, '\0') + read(package));
    seed(target, QStringLiteral("member"), QByteArray(1, '\1') + read(folder + QStringLiteral("/RZJK.mdb")));
}

// Norm price-table files: sound ones (with a gap and an ID of no norm) and refused ones.
void priceTableSeeds()
{
    const QString target = QStringLiteral("price_table");
    seed(target, QStringLiteral("three-prices"), normlib::FormatDJ({289.1, 0, 24.7}));
    seed(target, QStringLiteral("empty-table"), normlib::FormatDJ({}));
    seed(target, QStringLiteral("gap-and-unknown-norm"), normlib::FormatDJ({1.5, 2.5, 0, 0, 0, 0, 7.25, 9}));
    // Starts from a sound table with one price and changes a single byte, the ninth, so the file
    // is refused for that byte and for no other reason.
    QByteArray wrong = normlib::FormatDJ({5});
    wrong[8] = char(1);
    seed(target, QStringLiteral("wrong-marker"), wrong);
    // Keeps the first 24 bytes of a table of three prices, so the file ends before its data does.
    seed(target, QStringLiteral("truncated"), normlib::FormatDJ({1, 2, 3}).left(24));
}

}  // namespace

// The information-price files, a station file and the unit work's page, as grid files; the file
// comparison's workbook, whose codes stand in number cells.
void infoPriceSeeds()
{
    grid::GridModel station;
    station.setCols(13);
    station.setRows(4);
    station.setFixedRows(1);
    // The heading texts mark the columns: codes in 5 and prices in 12, with the period in column
    // 8. Row 0 is the heading, and the three prices below fill rows 1 to 3.
    station.setText(0, 5, QStringLiteral("材料编码"));
    station.setText(0, 12, QStringLiteral("信息价"));
    station.setText(0, 8, QStringLiteral("济南市2016年第8期"));
    const char* prices[][2] = {{"03010012", "5.10"}, {"0401031", "330"}, {"80210001", "412.5"}};
    for (int r = 0; r < 3; ++r) {
        station.setText(r + 1, 5, QString::fromLatin1(prices[r][0]));
        station.setText(r + 1, 12, QString::fromLatin1(prices[r][1]));
    }
    gridSeeds(QStringLiteral("info_price_files"), QStringLiteral("station"), station);
    grid::GridModel page;
    // Lays out the page before the rows are set and filled, so the texts go into the grid in its
    // final shape.
    analysis::prices::setupInfoPriceGrid(page);
    page.setRows(4);
    page.setText(0, 8, QStringLiteral("/信息价/济南市2016年第8期.sxxj"));
    const char* rows[][5] = {{"03010012", "镀锌低碳钢丝", "5.10", "", "5.10"}, {"主材-55001", "钢管", "", "13.00", "13.00"}};
    for (int r = 0; r < 2; ++r) {
        // The five texts go to columns 2, 3, 6, 7 and 9. The first material has its price in
        // column 6 and the second in column 7, and both repeat it in column 9. Data start at row
        // 2.
        const int cols[] = {2, 3, 6, 7, 9};
        for (int k = 0; k < 5; ++k)
            page.setText(r + 2, cols[k], QString::fromUtf8(rows[r][k]));
        page.setText(r + 2, 14, QString::number(r + 1));
    }
    gridSeeds(QStringLiteral("info_price_files"), QStringLiteral("page"), page);

    office::XlsxSheet bills;
    bills.name = QStringLiteral("清单");
    bills.resize(3, 7);
    const char* heads[] = {"序号", "项目编码", "项目名称", "单位", "工程量", "综合单价", "合价"};
    for (int c = 0; c < 7; ++c)
        bills.cell(0, c).text = QString::fromUtf8(heads[c]);
    // As numbers the codes lose their leading zero: 010101001001 becomes 10101001001, eleven
    // digits, so a reader has to put it back to find the bill. The amounts agree with quantity
    // times price: 100 x 25.5 = 2550, and 12.5 x 36.47 = 455.875, rounded to 455.88.
    const double figures[][4] = {{10101001001, 100, 25.5, 2550}, {10101002001, 12.5, 36.47, 455.88}};
    for (int r = 0; r < 2; ++r) {
        const int cols[] = {1, 4, 5, 6};
        for (int k = 0; k < 4; ++k) {
            office::XlsxCell& cell = bills.cell(r + 1, cols[k]);
            cell.isNumber = true;
            cell.value = figures[r][k];
            // Fifteen digits keep the code whole. With the default of six, QString::number would
            // give 1.0101e+10.
            cell.text = QString::number(figures[r][k], 'g', 15);
        }
        bills.cell(r + 1, 2).text = QStringLiteral("平整场地");
    }
    const QString file = fuzz::scratch() + QStringLiteral("/seed.xlsx");
    (void)office::writeXlsx(file, {bills});
    seed(QStringLiteral("price_comparison"), QStringLiteral("workbook"), QByteArray(1, '\0') + read(file));
    seed(QStringLiteral("price_comparison"), QStringLiteral("workbook-capitals"), QByteArray(1, '\1') + read(file));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Exactly one argument is expected, the seed folder. Any other count prints the usage and
    // returns 2 before a file is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds <seed folder>\n");
        return 2;
    }
    // Has to be set before the first seed function, since seed() builds each path from it. With an
    // empty folder name the paths would start at the root.
    g_seeds = QString::fromLocal8Bit(argv[1]);
    fuzz::answerBoxes();
    containerSeeds();
    gridFileSeeds();
    quantitySeeds();
    quantityImportSeeds();
    sheetSourceSeeds();
    takeoffSeeds();
    rebarSeeds();
    oldEditionSeeds();
    zipSeeds();
    indexSeeds();
    handOverSeeds();
    backupSeeds();
    databaseSeeds();
    accessSeeds();
    feeSeeds();
    numberSeeds();
    unitWorkSeeds();
    legacySeeds();
    qdzSeeds();
    jinanSeeds();
    legacyQdzSeeds();
    priceTableSeeds();
    rizhaoSeeds();
    rizhaoPackageSeeds();
    infoPriceSeeds();
    savedUnitWorkSeeds();
    return 0;
}

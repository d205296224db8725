#include "platform/db/jet/JetReader.h"

#include <QFile>

#include <mdbtools.h>

#include "platform/db/Error.h"
#include "platform/db/jet/JetProperties.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace jet {

namespace {

// The catalog's property blocks as libmdb itself reads them when it lists the catalog (the same
// table read, the same field bound, the same long-value reading), each checked before libmdb
// walks it: what our checks of the file found sound is read by libmdb's own road too, so that a
// difference between the two readings cannot hand libmdb a block we did not check. False at the
// first block that is not whole.
bool catalogPropertiesSound(MdbHandle* mdb)
{
    MdbCatalogEntry catalog;
    std::memset(&catalog, 0, sizeof catalog);
    catalog.mdb = mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = 2;
    std::strcpy(catalog.object_name, "MSysObjects");
    MdbTableDef* table = mdb_read_table(&catalog);
    if (!table)
        return false;
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
    if (!mdb_read_columns(table))
        return false;
    std::vector<char> bound(mdb->bind_size > 0 ? mdb->bind_size : MDB_BIND_SIZE);
    int length = 0;
    char name[] = "LvProp";
    const int at = mdb_bind_column_by_name(table, name, bound.data(), &length);
    if (at < 1)
        return false;
    auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, at - 1));
    mdb_rewind_table(table);
    while (mdb_fetch_row(table)) {
        if (!length)
            continue;
        size_t size = 0;
        void* blob = mdb_ole_read_full(mdb, column, &size);
        if (!blob)
            continue;
        const bool sound = validProperties(QByteArray(static_cast<const char*>(blob), qsizetype(size)));
        std::free(blob);
        if (!sound)
            return false;
    }
    return true;
}

}  // namespace

struct Reader::Impl {
    File file;
    MdbHandle* mdb = nullptr;

    Impl(const QString& path, const Progress& progress) : file(path, progress) {}
    ~Impl()
    {
        if (mdb)
            mdb_close(mdb);
    }
    [[noreturn]] void fail(const QString& what) const
    {
        throw db::Error(db::code::Corrupt, QStringLiteral("文件“%1”已损坏，不能读取（%2）。").arg(file.path(), what));
    }
};

Reader::Reader(const QString& path, const Progress& progress) : d(std::make_unique<Impl>(path, progress))
{
    const QByteArray name = QFile::encodeName(path);
    d->mdb = mdb_open(name.constData(), MDB_NOFLAGS);
    if (!d->mdb)
        throw db::Error(db::code::NotADatabase, QStringLiteral("文件“%1”不是 Access 数据库。").arg(path));
    if (!catalogPropertiesSound(d->mdb))
        d->fail(QStringLiteral("目录中对象的属性已损坏"));
    if (!mdb_read_catalog(d->mdb, MDB_TABLE))
        d->fail(QStringLiteral("无法读取目录"));
}

Reader::~Reader() = default;

const std::vector<FileTable>& Reader::tables() const
{
    return d->file.tables();
}

qint64 Reader::rowTotal() const
{
    return d->file.rowTotal();
}

void Reader::forEachRow(const QString& tableName, const std::function<void(const std::vector<QVariant>&)>& row)
{
    const FileTable* ours = d->file.table(tableName);
    if (!ours)
        throw db::Error(db::code::Failed, QStringLiteral("找不到输入表或查询“%1”。").arg(tableName));
    MdbCatalogEntry* entry = nullptr;
    for (unsigned int i = 0; i < d->mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(d->mdb->catalog, i));
        if (e->object_type == MDB_TABLE && e->table_pg == ours->tdefPage)
            entry = e;
    }
    if (!entry)
        d->fail(QStringLiteral("libmdb 找不到表“%1”").arg(tableName));
    MdbTableDef* table = mdb_read_table(entry);
    if (!table)
        d->fail(QStringLiteral("libmdb 无法读取表“%1”").arg(tableName));
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef*)> owner(table, mdb_free_tabledef);
    if (!mdb_read_columns(table) || table->num_cols != ours->columns.size())
        d->fail(QStringLiteral("表“%1”的字段数不一致").arg(tableName));
    mdb_rewind_table(table);
    long long rows = 0;
    while (mdb_fetch_row(table)) {
        if (++rows > qint64(ours->dataPages.size()) * 255)
            d->fail(QStringLiteral("表“%1”的行数超出文件所能容纳").arg(tableName));
        row(d->file.row(*ours, table->cur_phys_pg, int(table->cur_row) - 1));
    }
}

}  // namespace jet

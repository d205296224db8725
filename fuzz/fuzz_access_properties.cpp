// The check of an Access file's property blobs (MSysObjects.LvProp), and libmdb's reading of
// every blob that passes it: what passes must be safe for libmdb to walk.
#include "FuzzSupport.h"

#include "platform/db/jet/JetProperties.h"
#include "platform/db/jet/JetWriter.h"

#include <mdbtools.h>

#include <cstdlib>
#include <cstring>

namespace {

// An Access handle for libmdb's text conversion, on a small file written once.
MdbHandle* handle()
{
    static MdbHandle* mdb = [] {
        const QString path = fuzz::scratch() + QStringLiteral("/properties.mdb");
        jet::Writer w;
        w.open(path);
        w.beginTable(jet::TableDef{QStringLiteral("T"), {{QStringLiteral("A"), jet::Type::Long, 0, false}}, false});
        w.finish();
        return mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    }();
    return mdb;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray blob = fuzz::bytesOf(data, size);
    if (!jet::validProperties(blob) || !handle())
        return 0;
    // libmdb takes the blob as its own: a copy it may keep pointers into until it is done.
    void* copy = std::malloc(size_t(blob.size()));
    std::memcpy(copy, blob.constData(), size_t(blob.size()));
    if (GPtrArray* props = mdb_kkd_to_props(handle(), copy, size_t(blob.size()))) {
        for (guint i = 0; i < props->len; ++i)
            mdb_free_props(static_cast<MdbProperties*>(g_ptr_array_index(props, i)));
        g_ptr_array_free(props, TRUE);
    }
    std::free(copy);
    return 0;
}

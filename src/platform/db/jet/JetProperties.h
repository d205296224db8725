#pragma once
#include <QByteArray>

// The properties of a table and its columns as the catalog keeps them (MSysObjects.LvProp): the
// block "MR2" (Jet 4; "KKD" in Jet 3), then chunks of a 32-bit length and a 16-bit type: one of
// property names (0x80: 16-bit length and name, repeated), then property blocks (0x00 the
// table's, 0x01 and 0x02 a column's: 32-bit length, 16-bit name length, name, then entries of a
// 16-bit length, flags, value type, 16-bit name index, 16-bit value size and value).
namespace jet {

// Whether the blob is such properties whole: every length inside its chunk and moving on, the
// names before the blocks, every name index naming a name, every value of a type that readers
// of Access files take, of that type's size and inside its entry. libmdb walks these blobs
// trusting every length (a zero length loops for ever); only a blob that passes reaches it.
bool validProperties(const QByteArray& blob);

}  // namespace jet

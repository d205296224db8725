// The user's own item libraries (UserBC, UserQT, UserSBK in the user-data folder): the input as
// one of them (first byte bits 3-4: which; the rest as a grid file), read and laid out as its
// pane reads it, a working row added and the library written back.
#include "FuzzSupport.h"

#include "editor/dialogs/UserLibrary.h"
#include "platform/grid/GridModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::answerBoxes();
    const QString folder = fuzz::freshFolder(QStringLiteral("UserData"));
    const int kind = (data[0] >> 3) % 3;
    dialogs::UserLibrary library(kind == 0   ? dialogs::UserLibrary::Kind::BC
                                 : kind == 1 ? dialogs::UserLibrary::Kind::QT
                                             : dialogs::UserLibrary::Kind::SBK,
                                 folder);
    fuzz::writeInput(library.path(), fuzz::gridFileBytes(data, size));
    library.read();
    grid::GridModel& g = library.grid();
    grid::GridModel working;
    working.setRows(3);
    working.setCols(std::max(3, g.cols()));
    working.setText(1, 2, QStringLiteral("新项"));
    (void)dialogs::AddToLibrary(working, 1, g);
    if (g.rows() > 1)
        dialogs::Renumber(g, 0);
    (void)library.write();
    return 0;
}

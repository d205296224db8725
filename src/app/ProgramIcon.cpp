#include "app/ProgramIcon.h"

namespace app {

QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/mofan/icons/mofan-%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace app

#include "app/ProgramIcon.h"

#include <QCoreApplication>
#include <QPointer>

namespace app {
namespace {

QIcon readProgramIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/mofan/icons/mofan-%1.png").arg(size), QSize(size, size));
    return icon;
}

// The icon read once and kept with the application: adding a file to an icon decodes its image,
// and start-up asks for the icon for the application and again for the main window.
class KeptIcon : public QObject {
public:
    using QObject::QObject;
    QIcon icon = readProgramIcon();
};

}  // namespace

QIcon ProgramIcon()
{
    static QPointer<KeptIcon> kept;
    if (!kept) {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return readProgramIcon();
        kept = new KeptIcon(application);
    }
    return kept->icon;
}

}  // namespace app

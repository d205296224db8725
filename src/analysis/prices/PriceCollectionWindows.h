#pragma once
#include <QString>
#include <QVariantMap>

#include <functional>

#include "analysis/prices/ProjectSelection.h"

class QWidget;

namespace grid {
class GridModel;
}

// How the windows of the project-wide price collection meet: the choice of unit works
// (frmCjCollectProjectSelect), the collection window (frmCjCollect), its information prices
// (frmCjCollectCJXXJ) and the lookup of a station file (frmEdit_CJXXJFind). They reach each other
// by class name through the window catalog, which start-up hands over here.
namespace analysis::prices {

inline const QString kSelectionWindow = QStringLiteral("frmCjCollectProjectSelect");
inline const QString kCollectionWindow = QStringLiteral("frmCjCollect");
inline const QString kInfoPriceWindow = QStringLiteral("frmCjCollectCJXXJ");
inline const QString kLookupWindow = QStringLiteral("frmEdit_CJXXJFind");

// The window catalog, as start-up fills it. Unset: no window is there.
struct WindowSeam {
    std::function<bool(const QString& name)> has;
    std::function<QWidget*(const QString& name)> loaded;  // the default instance, or nullptr
    std::function<QWidget*(const QString& name)> load;    // the default instance, made when needed
    std::function<void(const QString& name)> unload;
    std::function<void(const QString& name, QWidget* owner, const QVariantMap& properties)> showModal;
    std::function<QWidget*(const QString& name, QWidget* owner)> showModeless;
};
WindowSeam& windowSeam();
bool windowThere(const QString& name);

// The collection window as its information-price window sees it: its material list (VSFMain:
// 3 code, 4 name, 5 unit, 6 quantity, 7 market price, 11 norm price, 13 kind), the hand-back of
// the priced grid (ImportPrice, mode 1: the grid itself, which it keeps) and the project's name.
class InfoPriceHost {
public:
    virtual ~InfoPriceHost() = default;
    virtual const grid::GridModel& materialList() const = 0;
    virtual void ImportPrice(grid::GridModel& grid, int mode) = 0;
    virtual QString projectName() const = 0;
};

// One price collection, from the choice of its unit works until its collection window closes: the
// project, its tree with the check marks and the database built for it. The choice is shown again
// from the collection window with these marks and without a new build.
struct CollectionSession {
    bool active = false;
    int pricingMode = 2;           // 1 norm mode, 2 bill mode
    int projectRow = -1;           // the project's row in the project index
    QString indexFile;
    QString projectFolder;
    QString projectName;
    QString databasePath;          // <project folder>/XMHZ.hz
    ProjectSelection selection;
};
CollectionSession& collectionSession();
// The collection is over (its window unloaded, or the first choice cancelled).
void endCollectionSession();

}  // namespace analysis::prices

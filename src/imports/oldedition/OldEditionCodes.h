#pragma once
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The three older editions of the product family whose unit works the program converts, and the
// code tables of the conversion: the editions themselves (where their install folder is told and
// where their projects lie), the norm classes of the 2000 and 2003 editions, the norm systems that
// a class, an item's class code or a 2004 norm class names, and the unit display of a header.
namespace imports::oldedition {

enum class Edition { MVPX2000, MVPX03, MVPX04 };

struct EditionInfo {
    Edition edition;
    QString caption;      // the option's caption
    QString registryKey;  // under HKEY_LOCAL_MACHINE; the value "SystemPath" is the install folder
    QString dataFolder;   // below the install folder, before a class is chosen
    qint32 pricingMode;   // of the unit work a conversion makes: 1 norm, 2 bill
};

inline const QString kSystemPathValue = QStringLiteral("SystemPath");

const EditionInfo& editionInfo(Edition edition);
const std::vector<Edition>& editions();

// A norm class of the 2000 or 2003 edition, in tree order: its name, the letter that starts its
// project files, the data folder below the install folder and its norm system.
struct NormClass {
    QString name;
    QString letter;
    QString dataFolder;
    long normSystem;
};
// Empty for the 2004 edition, which lists projects without classes.
const std::vector<NormClass>& normClasses(Edition edition);
// The class of a letter (compared without regard to case), or nothing.
std::optional<NormClass> normClassOf(Edition edition, const QString& letter);
// The data folder of a letter: the class's, or for a letter of no class the edition's first
// (the 2000 edition's "Tdata").
QString dataFolderOf(Edition edition, const QString& letter);
// The norm system of a class letter: its class's, 0 for a letter of no class.
long normSystemOfClass(Edition edition, const QString& letter);

// The norm system of an item of the 2000 edition, from its class letter and its class code (the
// first character of the code's decimal text decides in the classes J, K, D and G); nothing for a
// letter of no class.
std::optional<long> itemNormSystem2000(const QString& letter, qint16 classCode);
// Whether a 2000 item is left out of the conversion: its class code's decimal text ends in "4".
bool isLeftOut2000(qint16 classCode);
// The norm system of an item of the 2003 edition, from the first two characters of its class
// code ("HJ", "HA", "SD", "SW", "YL"); nothing for any other code.
std::optional<long> itemNormSystem2003(const QString& classCode);
// Whether a 2003 item is left out of the conversion: its row type is 4 or 5.
bool isLeftOut2003(qint16 rowType);

// The norm system of a 2004 unit work, from the first character of its record's norm class:
// "A" 1, "B" 5, "C" 8, "D" 11, anything else 0 (no norm system).
long normSystemOfUnitWorkClass(const QString& normClass);
// The norm system of a 2004 norm row, from its norm class: "A" 1, "B" 5, "C" 8, "D" and "E" 11,
// anything else 1.
long normSystemOfNormClass(const QString& normClass);

// The unit display the project manager is given (1 norm units, any other value base units): from
// the unit flag of a 2000 or 2003 header (1 norm units, else 2), or of a 2004 sheet header (0 norm
// units, 1 base units (2), anything else 0).
long unitDisplayOfGclFlag(qint32 flag);
long unitDisplayOfSheetFlag(double flag);

}  // namespace imports::oldedition

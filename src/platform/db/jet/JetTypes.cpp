#include "platform/db/jet/JetTypes.h"

#include <QRegularExpression>

namespace jet {

bool isFixed(Type type)
{
    switch (type) {
    case Type::Text:
    case Type::Binary:
    case Type::Memo:
    case Type::Ole:
        return false;
    default:
        return true;
    }
}

int fixedSize(Type type)
{
    switch (type) {
    case Type::Bool:
        return 0;  // the value lives in the row's null mask
    case Type::Byte:
        return 1;
    case Type::Integer:
        return 2;
    case Type::Long:
    case Type::Single:
        return 4;
    case Type::Currency:
    case Type::Double:
    case Type::DateTime:
        return 8;
    default:
        return 0;
    }
}

bool isLongValue(Type type)
{
    return type == Type::Memo || type == Type::Ole;
}

QString typeName(Type type)
{
    switch (type) {
    case Type::Bool:
        return QStringLiteral("Boolean");
    case Type::Byte:
        return QStringLiteral("Byte");
    case Type::Integer:
        return QStringLiteral("Integer");
    case Type::Long:
        return QStringLiteral("Long Integer");
    case Type::Currency:
        return QStringLiteral("Currency");
    case Type::Single:
        return QStringLiteral("Single");
    case Type::Double:
        return QStringLiteral("Double");
    case Type::DateTime:
        return QStringLiteral("DateTime");
    case Type::Binary:
        return QStringLiteral("Binary");
    case Type::Text:
        return QStringLiteral("Text");
    case Type::Ole:
        return QStringLiteral("OLE");
    case Type::Memo:
        return QStringLiteral("Memo");
    }
    return QString();
}

Column columnForDeclaredType(const QString& name, const QString& declaredType, bool autoIncrement)
{
    Column c;
    c.name = name;
    const QString upper = declaredType.trimmed().toUpper();
    static const QRegularExpression head(QStringLiteral("^([A-Z_]+)\\s*(?:\\(\\s*(\\d+)\\s*\\))?"));
    const auto m = head.match(upper);
    const QString word = m.hasMatch() ? m.captured(1) : QString();
    const int size = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    if (autoIncrement) {
        c.type = Type::Long;
        c.autoNumber = true;
    } else if (word == QLatin1String("TEXT") || word == QLatin1String("VARCHAR") || word == QLatin1String("CHAR")
               || word == QLatin1String("NVARCHAR")) {
        c.type = Type::Text;
        c.length = size > 0 && size <= 255 ? size : 255;
        if (size > 255)
            c.type = Type::Memo;
    } else if (word == QLatin1String("LONGTEXT") || word == QLatin1String("MEMO")) {
        c.type = Type::Memo;
    } else if (word == QLatin1String("INTEGER") || word == QLatin1String("INT") || word == QLatin1String("LONG")) {
        c.type = Type::Long;
    } else if (word == QLatin1String("SMALLINT") || word == QLatin1String("SHORT")) {
        c.type = Type::Integer;
    } else if (word == QLatin1String("TINYINT") || word == QLatin1String("BYTE")) {
        c.type = Type::Byte;
    } else if (word == QLatin1String("REAL") || word == QLatin1String("DOUBLE") || word == QLatin1String("FLOAT")) {
        c.type = Type::Double;
    } else if (word == QLatin1String("SINGLE")) {
        c.type = Type::Single;
    } else if (word == QLatin1String("CURRENCY") || word == QLatin1String("MONEY")) {
        c.type = Type::Currency;
    } else if (word == QLatin1String("DATETIME") || word == QLatin1String("DATE")) {
        c.type = Type::DateTime;
    } else if (word == QLatin1String("BIT") || word == QLatin1String("YESNO") || word == QLatin1String("BOOLEAN")) {
        c.type = Type::Bool;
    } else if (word == QLatin1String("LONGBINARY") || word == QLatin1String("BLOB") || word == QLatin1String("OLE")) {
        c.type = Type::Ole;
    } else if (word == QLatin1String("BINARY") || word == QLatin1String("VARBINARY")) {
        c.type = Type::Binary;
        c.length = size > 0 && size <= 255 ? size : 255;
    } else {
        c.type = Type::Text;
        c.length = 255;
    }
    return c;
}

QString declaredTypeFor(const Column& column)
{
    if (column.autoNumber)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    switch (column.type) {
    case Type::Bool:
        return QStringLiteral("BIT INTEGER");
    case Type::Byte:
        return QStringLiteral("TINYINT");
    case Type::Integer:
        return QStringLiteral("SMALLINT");
    case Type::Long:
        return QStringLiteral("INTEGER");
    case Type::Currency:
        return QStringLiteral("CURRENCY REAL");
    case Type::Single:
    case Type::Double:
        return QStringLiteral("DOUBLE");
    case Type::DateTime:
        return QStringLiteral("DATETIME TEXT");
    case Type::Binary:
        return QStringLiteral("BINARY(%1) BLOB").arg(column.length);
    case Type::Text:
        return QStringLiteral("TEXT(%1)").arg(column.length);
    case Type::Ole:
        return QStringLiteral("LONGBINARY BLOB");
    case Type::Memo:
        return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("TEXT");
}

}  // namespace jet

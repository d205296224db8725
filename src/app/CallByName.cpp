#include "app/CallByName.h"

#include "foundation/AppError.h"

#include <QMetaMethod>
#include <QObject>

#include <array>
#include <vector>

namespace app {
namespace {

[[noreturn]] void notSupported()
{
    throw AppError(438, QStringLiteral("MDIfrmMain"), QStringLiteral("对象不支持该属性或方法"));
}

bool isProcedure(const QMetaMethod& m)
{
    return m.methodType() == QMetaMethod::Slot || m.methodType() == QMetaMethod::Method;
}

int findMethod(const QMetaObject* mo, const QByteArray& name, int parameterCount)
{
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (isProcedure(m) && m.name() == name && (parameterCount < 0 || m.parameterCount() == parameterCount))
            return i;
    }
    return -1;
}

}  // namespace

bool HasProcedure(const QObject* target, const QByteArray& procedure)
{
    return target && HasProcedure(target->metaObject(), procedure);
}

bool HasProcedure(const QMetaObject* cls, const QByteArray& procedure)
{
    return cls && findMethod(cls, procedure, -1) >= 0;
}

QVariant CallByName(QObject* target, const QByteArray& procedure, const QVariantList& arguments)
{
    if (!target || arguments.size() > 10)
        notSupported();
    const int index = findMethod(target->metaObject(), procedure, static_cast<int>(arguments.size()));
    if (index < 0)
        notSupported();
    const QMetaMethod method = target->metaObject()->method(index);

    std::vector<QVariant> values(arguments.begin(), arguments.end());
    std::array<QGenericArgument, 10> args{};
    for (size_t i = 0; i < values.size(); ++i) {
        const QMetaType type = method.parameterMetaType(static_cast<int>(i));
        if (!values[i].convert(type))
            notSupported();
        args[i] = QGenericArgument(type.name(), values[i].constData());
    }
    const QMetaType returnType = method.returnMetaType();
    if (!returnType.isValid() || returnType.id() == QMetaType::Void) {
        method.invoke(target, Qt::DirectConnection, args[0], args[1], args[2], args[3], args[4], args[5], args[6],
                      args[7], args[8], args[9]);
        return QVariant();
    }
    QVariant result(returnType, nullptr);
    method.invoke(target, Qt::DirectConnection, QGenericReturnArgument(returnType.name(), result.data()), args[0],
                  args[1], args[2], args[3], args[4], args[5], args[6], args[7], args[8], args[9]);
    return result;
}

QVariant GetByName(const QObject* target, const QByteArray& name)
{
    if (!target)
        notSupported();
    const QMetaObject* mo = target->metaObject();
    if (mo->indexOfProperty(name.constData()) >= 0 || target->dynamicPropertyNames().contains(name))
        return target->property(name.constData());
    const int index = findMethod(mo, name, 0);
    if (index < 0)
        notSupported();
    const QMetaMethod method = mo->method(index);
    const QMetaType type = method.returnMetaType();
    if (!type.isValid() || type.id() == QMetaType::Void) {
        method.invoke(const_cast<QObject*>(target), Qt::DirectConnection);
        return QVariant();
    }
    QVariant result(type, nullptr);
    method.invoke(const_cast<QObject*>(target), Qt::DirectConnection, QGenericReturnArgument(type.name(), result.data()));
    return result;
}

}  // namespace app

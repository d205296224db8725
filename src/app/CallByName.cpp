/*
 * Finds slots and invokable methods by name in Qt's meta-object data and runs them with converted
 * arguments. Lookups on an object go through holderOf, which tries the object first and then the
 * parts it hands out; the class overload of HasProcedure has no object to ask and sees only the
 * class. Calls use a direct connection, so the procedure has finished, and its result is in place,
 * before CallByName or GetByName returns.
 */
#include "app/CallByName.h"

#include "foundation/AppError.h"

#include <QList>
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

// A negative parameterCount accepts any number of parameters; -1 comes back when nothing matches.
// A method with default arguments is listed by moc once for each count it can be called with, so
// leaving those arguments out still finds it.
int findMethod(const QMetaObject* mo, const QByteArray& name, int parameterCount)
{
    // Counted downwards because a class's own methods follow the inherited ones: a derived
    // declaration is met before a base one of the same name.
    for (int i = mo->methodCount() - 1; i >= 0; --i) {
        const QMetaMethod m = mo->method(i);
        if (isProcedure(m) && m.name() == name && (parameterCount < 0 || m.parameterCount() == parameterCount))
            return i;
    }
    return -1;
}

// The parts a target hands out by its procedure procedureParts(); none when it has no such procedure.
QList<QObject*> partsOf(const QObject* target)
{
    QList<QObject*> parts;
    const QMetaObject* mo = target->metaObject();
    const int index = mo->indexOfMethod("procedureParts()");
    if (index >= 0)
        mo->method(index).invoke(const_cast<QObject*>(target), Qt::DirectConnection,
                                 Q_RETURN_ARG(QList<QObject*>, parts));
    return parts;
}

// The object that has the procedure (the target itself, else the first of its parts that has it)
// and the procedure's index in that object's class; nullptr when none has it.
QObject* holderOf(const QObject* target, const QByteArray& name, int parameterCount, int& index)
{
    index = findMethod(target->metaObject(), name, parameterCount);
    if (index >= 0)
        return const_cast<QObject*>(target);
    // Parts are searched one level deep: findMethod looks at the part's class alone, and a
    // procedureParts() of the part is not followed. Null entries are skipped.
    for (QObject* part : partsOf(target)) {
        if (part && (index = findMethod(part->metaObject(), name, parameterCount)) >= 0)
            return part;
    }
    return nullptr;
}

}  // namespace

bool HasProcedure(const QObject* target, const QByteArray& procedure)
{
    int index = -1;
    // With -1 the parameter count is ignored, so true does not promise that CallByName accepts a
    // particular number of arguments.
    return target && holderOf(target, procedure, -1, index);
}

bool HasProcedure(const QMetaObject* cls, const QByteArray& procedure)
{
    return cls && findMethod(cls, procedure, -1) >= 0;
}

QVariant CallByName(QObject* target, const QByteArray& procedure, const QVariantList& arguments)
{
    // Ten is the size of args below and the most arguments this form of invoke takes.
    if (!target || arguments.size() > 10)
        notSupported();
    int index = -1;
    // From here target may be a part instead of the window, and index is valid only for that
    // object's class.
    target = holderOf(target, procedure, static_cast<int>(arguments.size()), index);
    if (!target)
        notSupported();
    const QMetaMethod method = target->metaObject()->method(index);

    // These copies own the converted data, while args holds bare pointers into them. They must
    // stay alive and unmoved until invoke returns.
    std::vector<QVariant> values(arguments.begin(), arguments.end());
    std::array<QGenericArgument, 10> args{};
    for (size_t i = 0; i < values.size(); ++i) {
        const QMetaType type = method.parameterMetaType(static_cast<int>(i));
        // Converts in place: the text "5" becomes the number 5 for an int parameter. The pointer
        // is taken afterwards, since converting replaces the stored data.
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
    // Holds a default-constructed value of the return type, which invoke overwrites through
    // data().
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
    // A property wins over a procedure of the same name. Dynamic properties are not in the
    // meta-object and need their own test; parts are searched for procedures only.
    if (mo->indexOfProperty(name.constData()) >= 0 || target->dynamicPropertyNames().contains(name))
        return target->property(name.constData());
    int index = -1;
    QObject* holder = holderOf(target, name, 0, index);
    if (!holder)
        notSupported();
    const QMetaMethod method = holder->metaObject()->method(index);
    const QMetaType type = method.returnMetaType();
    if (!type.isValid() || type.id() == QMetaType::Void) {
        method.invoke(holder, Qt::DirectConnection);
        return QVariant();
    }
    QVariant result(type, nullptr);
    method.invoke(holder, Qt::DirectConnection, QGenericReturnArgument(type.name(), result.data()));
    return result;
}

}  // namespace app

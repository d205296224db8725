#pragma once
#include <QByteArray>
#include <QVariant>
#include <QVariantList>

class QObject;
struct QMetaObject;

// Calling a window's public procedure by its name: the main window forwards editing commands
// to the active editor window this way, so that it needs to know no more of the editor than the
// procedures' names. A procedure is a slot or Q_INVOKABLE method; the arguments are converted to
// its parameter types. A window whose procedures live partly in objects it owns hands those out
// by its procedure `QList<QObject*> procedureParts()`: a procedure the window lacks is looked for
// in them, in their order.
namespace app {

// Calls the procedure of that name that takes as many parameters as given (the last declared
// one when there are several). AppError 438 "对象不支持该属性或方法" when the object has none or
// an argument cannot be converted. What the procedure throws reaches the caller. Returns the
// procedure's result (an invalid QVariant for a procedure without one).
QVariant CallByName(QObject* target, const QByteArray& procedure, const QVariantList& arguments = {});

// A property's value by name (a declared or a dynamic property), else the result of a procedure
// of that name without parameters. AppError 438 when the object has neither.
QVariant GetByName(const QObject* target, const QByteArray& name);

// True when the object (or one of its parts), or every object of the class, has a procedure of
// that name.
bool HasProcedure(const QObject* target, const QByteArray& procedure);
bool HasProcedure(const QMetaObject* cls, const QByteArray& procedure);

}  // namespace app

#pragma once
#include <QString>
#include <stdexcept>

// The program's run-time error: a number, the source that raised it and a description, as the
// error handlers of every command show them. Procedures that can fail throw it (or a
// std::exception from the layers beneath); the command that started the work catches it,
// shows the description through modFuction::ShowErrorBox and abandons the operation.
class AppError : public std::runtime_error {
public:
    AppError(long number, QString source, QString description)
        : std::runtime_error(description.toStdString()),
          m_number(number), m_source(std::move(source)), m_description(std::move(description)) {}

    long number() const { return m_number; }
    const QString& source() const { return m_source; }
    const QString& description() const { return m_description; }

private:
    long m_number;
    QString m_source;
    QString m_description;
};

// The description of any error caught at a command boundary, in the program's text type.
inline QString errorDescription(const std::exception& e)
{
    if (auto* app = dynamic_cast<const AppError*>(&e))
        return app->description();
    return QString::fromUtf8(e.what());
}

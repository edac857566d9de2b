#pragma once
#include <QString>
#include <exception>
#include <stdexcept>

// An error that carries a text for the operator, and optionally the words of
// whatever failed underneath (the engine's own text) for a technician: those
// go to the details of the box, never to its main text.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message, const QString &details = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_details(details) {}
    QString message() const { return m_message; }
    QString details() const { return m_details; }
private:
    QString m_message;
    QString m_details;
};

inline QString errorText(const std::exception &e)
{
    if (auto *a = dynamic_cast<const AppError *>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}

inline QString errorDetails(const std::exception &e)
{
    if (auto *a = dynamic_cast<const AppError *>(&e))
        return a->details();
    return QString();
}

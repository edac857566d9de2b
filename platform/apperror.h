#pragma once
#include <QString>
#include <exception>
#include <stdexcept>

// An error that carries a text for the operator.
class AppError : public std::runtime_error {
public:
    explicit AppError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }
private:
    QString m_message;
};

inline QString errorText(const std::exception &e)
{
    if (auto *a = dynamic_cast<const AppError *>(&e))
        return a->message();
    return QString::fromUtf8(e.what());
}

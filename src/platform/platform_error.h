#pragma once
#include <QString>
#include <stdexcept>

namespace platform {

// The one error a command may raise when a typed number does not convert or a formula divides
// by zero. It abandons the command that raised it; the application's central handler shows its
// message in a message box and the program goes on.
class platform_error : public std::runtime_error {
public:
    explicit platform_error(const QString& message);
    QString message() const { return message_; }

private:
    QString message_;
};

[[noreturn]] void raise_conversion_error(const QString& text);
[[noreturn]] void raise_division_error();

} // namespace platform

/*
 * Builds the exception that carries a message both as UTF-8 for what() and as a QString, and
 * throws it.
 */
#include "platform/platform_error.h"

namespace platform {

platform_error::platform_error(const QString& message)
    : std::runtime_error(message.toStdString()), message_(message) {}

void raise_conversion_error(const QString& text)
{
    throw platform_error(QStringLiteral("“%1”不是有效的整数。").arg(text));
}

void raise_division_error()
{
    throw platform_error(QStringLiteral("除数为零。"));
}

} // namespace platform

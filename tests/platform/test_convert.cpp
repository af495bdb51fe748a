/*
 * Checks text-to-integer conversion: the strict form returns the value or throws platform_error,
 * the lenient one returns a caller-supplied fallback.
 */
#include "platform/convert.h"
#include "platform/platform_error.h"

#include <gtest/gtest.h>

using platform::platform_error;

TEST(StrToInt, AcceptsDecimalIntegersWithinThirtyTwoBits)
{
    struct row { const char* text; int32_t value; } rows[] = {
        {"0", 0}, {"17", 17}, {"-5", -5}, {"+8", 8}, {" 42 ", 42},
        {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}, {"007", 7},
    };
    for (const auto& r : rows)
        EXPECT_EQ(platform::str_to_int(QString::fromUtf8(r.text)), r.value) << r.text;
}

TEST(StrToInt, RaisesThePlatformErrorOnAnythingElse)
{
    // 2147483648 and -2147483649 sit one past either end of int32_t, so a wrapped result would
    // fail here.
    for (const char* text : {"", " ", "abc", "1 2", "12a", "2147483648", "-2147483649", "99999999999", "-", "0x10"})
        EXPECT_THROW(platform::str_to_int(QString::fromUtf8(text)), platform_error) << text;
    // Passing false makes the surrounding space an error, which the default call accepts, as with
    // " 42 ".
    EXPECT_THROW(platform::str_to_int(QStringLiteral(" 5"), false), platform_error);
}

TEST(StrToInt, LenientFormFallsBack)
{
    EXPECT_EQ(platform::str_to_int_def(QStringLiteral("x"), 0), 0);
    // Getting 12, not the fallback 0, shows valid text wins.
    EXPECT_EQ(platform::str_to_int_def(QStringLiteral("12"), 0), 12);
}

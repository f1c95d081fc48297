/*
 * Pins down the number syntax of InvariantNumber, whose parsers return an empty optional instead
 * of throwing. ParseDouble takes a wide syntax with group commas, signs on either side,
 * parentheses and exponents; ParseInt64 takes little more than digits with a leading sign and
 * outer whitespace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "platform/app_services/InvariantNumber.h"

using app_services::InvariantNumber;

namespace {

TEST(InvariantNumberTest, FullNumberSyntax) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Commas are dropped as group separators wherever they follow a digit, so "1,5" is 15, not
    // 1.5. Parentheses or a trailing minus negate. Too large a value becomes infinity rather than
    // a failure. The literal before "5" is split in two because a hex escape would otherwise
    // swallow the digit.
    const Case cases[] = {
        {"2", 2},
        {" 2.5 ", 2.5},
        {"-2.5", -2.5},
        {"2.5-", -2.5},
        {"(2.5)", -2.5},
        {"1,234.5", 1234.5},
        {"1,5", 15},
        {"1e3", 1000},
        {"1.5E-2", 0.015},
        {"\xC2\xA4"
         "5",
         5},
        {"5\xC2\xA4", 5},
        {".5", 0.5},
        {"5.", 5},
        {"+.5", 0.5},
        {"Infinity", INFINITY},
        {"-infinity", -INFINITY},
        {"1e400", INFINITY},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {",5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"(2.5", std::nullopt},
        {"--2", std::nullopt},
        {"- 2", std::nullopt},
        {"2e", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
    };
    for (const Case& c : cases) {
        auto v = InvariantNumber::ParseDouble(c.text);
        // Compares exactly, which also works for the infinities. The message below dereferences v
        // only on failure, when v is known to hold a value.
        if (c.value)
            ASSERT_TRUE(v && *v == *c.value)
                << '"' << c.text << "\" read as " << (v ? std::to_string(*v) : "none");
        else
            EXPECT_FALSE(v) << '"' << c.text << "\" read as " << *v;
    }
    // Kept out of the table because NaN is unequal to itself and would fail the == check.
    EXPECT_TRUE(std::isnan(*InvariantNumber::ParseDouble("NaN")));
}

TEST(InvariantNumberTest, IntegerSyntax) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // "5-", "(5)", "1,000" and "1e3" are all valid for ParseDouble but not here. The 20-digit
    // number is beyond int64 and gives no value instead of a clamped one.
    const Case cases[] = {
        {"42", 42},
        {" \t42\n", 42},
        {"-0", 0},
        {"+5", 5},
        {"5-", std::nullopt},
        {"(5)", std::nullopt},
        {"1,000", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvariantNumber::ParseInt64(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace

/*
 * Covers how a config text is read as integer, double or boolean, and how typed defaults are
 * turned into such text. ConfigValue keeps the string unchanged and converts it on request,
 * throwing FormatError when the text does not fit the type asked for. ConfigDefault goes the other
 * way, and the last test passes its text back through ConfigValue to show that the two agree.
 */
#include <gtest/gtest.h>

#include <optional>

#include "platform/app_services.h"

using namespace app_services;

namespace {

TEST(ConfigValueTest, ReadingsFollowTheirSyntaxRules) {
    // An empty optional means the reading must throw FormatError.
    struct Case {
        const char* text;
        std::optional<int64_t> asLong;
        std::optional<double> asDouble;
        std::optional<bool> asBool;
    };
    // A comma works as a decimal separator for doubles, so "1,5" is 1.5, but makes the integer
    // reading throw. Spaces around a number are accepted, and an empty text is false as a boolean
    // yet no number at all. One past INT64_MAX fails as an integer and still reads as a double.
    const Case cases[] = {
        {"1,5", std::nullopt, 1.5, std::nullopt},
        {" 2 ", 2, 2.0, std::nullopt},
        {"abc", std::nullopt, std::nullopt, std::nullopt},
        {"1.5", std::nullopt, 1.5, std::nullopt},
        {"-7", -7, -7.0, std::nullopt},
        {"+7", 7, 7.0, std::nullopt},
        {"1", 1, 1.0, true},
        {"0", 0, 0.0, false},
        {"", std::nullopt, std::nullopt, false},
        {"9223372036854775807", INT64_MAX, 9223372036854775807.0, std::nullopt},
        {"9223372036854775808", std::nullopt, 9223372036854775808.0, std::nullopt},
        {"-9223372036854775808", INT64_MIN, -9223372036854775808.0, std::nullopt},
        {"7 7", std::nullopt, std::nullopt, std::nullopt},
        {"maybe", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ConfigValue v(c.text, ValueSource::RemoteValue);
        EXPECT_EQ(v.StringValue(), c.text);
        if (c.asLong)
            EXPECT_EQ(v.LongValue(), *c.asLong) << '"' << c.text << '"';
        else
            EXPECT_THROW(v.LongValue(), FormatError) << '"' << c.text << '"';
        if (c.asDouble)
            EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.asDouble) << '"' << c.text << '"';
        else
            EXPECT_THROW(v.DoubleValue(), FormatError) << '"' << c.text << '"';
        // Tests whether a result is expected, not whether it is true: the rows for "0" and "" hold
        // false and take the first branch.
        if (c.asBool)
            EXPECT_EQ(v.BooleanValue(), *c.asBool) << '"' << c.text << '"';
        else
            EXPECT_THROW(v.BooleanValue(), FormatError) << '"' << c.text << '"';
    }
}

TEST(ConfigValueTest, BoolWordsInAnyLetterCase) {
    for (const char* t : {"1", "true", "TRUE", "t", "Yes", "y", "ON"})
        EXPECT_TRUE(ConfigValue(t, ValueSource::RemoteValue).BooleanValue()) << t;
    for (const char* t : {"0", "false", "False", "F", "no", "N", "oFF", ""})
        EXPECT_FALSE(ConfigValue(t, ValueSource::RemoteValue).BooleanValue()) << t;
    // Unlike the number readings, the boolean one does not trim spaces, and it wants whole words:
    // "yess" and "of" are refused.
    for (const char* t : {" true", "true ", "2", "yess", "of"})
        EXPECT_THROW(ConfigValue(t, ValueSource::RemoteValue).BooleanValue(), FormatError) << t;
}

TEST(ConfigDefaultTest, DefaultsAreKeptAsTheTextTheReadingsParse) {
    // No trailing ".0": 120.0 becomes "120", a text the integer reading accepts too.
    EXPECT_EQ(ConfigDefault(120.0).text(), "120");
    EXPECT_EQ(ConfigDefault(0.1).text(), "0.1");
    EXPECT_EQ(ConfigDefault(int64_t{-1}).text(), "-1");
    EXPECT_EQ(ConfigDefault(true).text(), "true");
    // A string literal converts to bool more readily than to std::string, so this would give
    // "true" if it ended up in the boolean form.
    EXPECT_EQ(ConfigDefault("us,au").text(), "us,au");
    EXPECT_DOUBLE_EQ(ConfigValue(ConfigDefault(2.0).text(), ValueSource::DefaultValue).DoubleValue(), 2.0);
    EXPECT_TRUE(ConfigValue(ConfigDefault(true).text(), ValueSource::DefaultValue).BooleanValue());
}

}  // namespace

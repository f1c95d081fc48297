/*
 * Feeds JSON texts to ConfigDocument::Parse and checks the flat result: values as text by key, the
 * names of skipped keys, and an error when the document is refused. The second test works at the
 * exact limits for depth and key count, building its inputs from the class's own constants.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app_services/ConfigDocument.h"
#include "platform/app_services/ConfigDownload.h"

using app_services::ConfigDocument;

namespace {

TEST(ConfigDocumentTest, ScalarsAreKeptAsTextAndNestedValuesAreSkipped) {
    // Numbers and booleans come back as their JSON spelling, so 0.25 gives "0.25" and true gives
    // "true". The keys inside "Nest" must not surface as keys of their own.
    auto r = ConfigDocument::Parse(
        R"({"IntAdTimes":"30,60","Count":12,"Neg":-3,"Ratio":0.25,"On":true,"Nest":{"a":[1,{"b":2}]},"None":null})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(
        r.values,
        (std::map<std::string, std::string>{
            {"IntAdTimes", "30,60"}, {"Count", "12"}, {"Neg", "-3"}, {"Ratio", "0.25"}, {"On", "true"}}));
    // The comparison is order-sensitive: skipped names are expected in document order, with null
    // treated like a nested value.
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"Nest", "None"}));
}

// Whatever its shape, a document under the size cap is refused before it costs more than its
// size: no tree of it is built, depth and key count are bounded.
TEST(ConfigDocumentTest, HostileDocumentsAreRefusedWithTheirReason) {
    const size_t cap = app_services::ConfigDownload::kMaxBodyBytes;
    std::string wide = "{";
    // The <= makes one key more than kMaxKeys. Each key leaves a comma behind it, and the last
    // comma is then overwritten by the closing brace.
    for (size_t i = 0; i <= ConfigDocument::kMaxKeys; ++i) wide += "\"k" + std::to_string(i) + "\":1,";
    wide.back() = '}';
    // The outer object counts as a level, so kMaxDepth arrays inside it make 33 levels against a
    // limit of 32. The variant below uses one array fewer and lands exactly on the limit.
    std::string deepValue = R"({"a":)" + std::string(ConfigDocument::kMaxDepth, '[') +
                            std::string(ConfigDocument::kMaxDepth, ']') + "}";
    std::string allowedDepth = R"({"a":)" + std::string(ConfigDocument::kMaxDepth - 1, '[') +
                               std::string(ConfigDocument::kMaxDepth - 1, ']') + "}";
    struct Case {
        std::string text;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {std::string(cap, '['), "not a JSON object"},
        {"{\"a\":" + std::string(cap - 10, '['), "nested deeper than 32 levels"},
        {deepValue, "nested deeper than 32 levels"},
        {allowedDepth, nullptr},
        {wide, "more than 1024 keys"},
        {"[1,2]", "not a JSON object"},
        {"\"text\"", "not a JSON object"},
        {"{\"a\":1", "not a JSON object: [json.exception.parse_error"},
        {"", "not a JSON object: [json.exception.parse_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        auto r = ConfigDocument::Parse(c.text);
        if (!c.error) {
            EXPECT_TRUE(r.ok) << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok);
        // Matches a part of the message, so the table can leave out the parser's own wording after
        // the prefix.
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // Also holds for the truncated {"a":1, where a key was complete before the error: a
        // refused document yields no partial values.
        EXPECT_TRUE(r.values.empty());
    }
}

}  // namespace

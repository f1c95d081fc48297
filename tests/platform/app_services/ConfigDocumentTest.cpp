/*
 * Checks how a JSON text becomes a flat map of strings, with the original type of each value kept
 * beside it. Parse accepts two shapes, a plain object and an exported template with defaults and
 * conditional values, and reports in its result which one it met. Failure is reported in that
 * result too, through ok and error, so callers must look at ok before using the values.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/app_services/ConfigDocument.h"
#include "platform/app_services/ConfigDownload.h"

using app_services::ConfigDocument;

namespace {

TEST(ConfigDocumentTest, ScalarsAreKeptAsTextAndNestedValuesAreSkipped) {
    auto r = ConfigDocument::Parse(
        R"({"IntAdTimes":"30,60","Count":12,"Neg":-3,"Ratio":0.25,"On":true,"Nest":{"a":[1,{"b":2}]},"None":null})");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(
        r.values,
        (std::map<std::string, std::string>{
            {"IntAdTimes", "30,60"}, {"Count", "12"}, {"Neg", "-3"}, {"Ratio", "0.25"}, {"On", "true"}}));
    // Values with no scalar text, here an object and a null, are named so that the caller can
    // report them; they don't make the document fail.
    EXPECT_EQ(r.skipped, (std::vector<std::string>{"Nest", "None"}));
}

// Whatever its shape, a document under the size cap is refused before it costs more than its
// size: no tree of it is built, depth and key count are bounded.
TEST(ConfigDocumentTest, HostileDocumentsAreRefusedWithTheirReason) {
    const size_t cap = app_services::ConfigDownload::kMaxBodyBytes;
    std::string wide = "{";
    // The loop runs to kMaxKeys inclusive and so writes one key too many, 1025 for a limit of
    // 1024.
    for (size_t i = 0; i <= ConfigDocument::kMaxKeys; ++i) wide += "\"k" + std::to_string(i) + "\":1,";
    // Turns the trailing comma into the closing brace.
    wide.back() = '}';
    // The outer object counts as a level: 32 arrays inside it make 33 and are refused, while the
    // 31 of allowedDepth make exactly 32 and pass.
    std::string deepValue = R"({"a":)" + std::string(ConfigDocument::kMaxDepth, '[') +
                            std::string(ConfigDocument::kMaxDepth, ']') + "}";
    std::string allowedDepth = R"({"a":)" + std::string(ConfigDocument::kMaxDepth - 1, '[') +
                               std::string(ConfigDocument::kMaxDepth - 1, ']') + "}";
    struct Case {
        std::string text;
        const char* error;  // nullptr: accepted
    };
    // The first two differ in what stops them: a leading bracket is refused as no object, and only
    // inside an object does depth decide. That prefix is 5 characters, so cap - 10 brackets keep
    // the text under the cap.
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
        // Some texts are as long as the cap, so the trace shows just their start.
        SCOPED_TRACE(c.text.substr(0, 40));
        auto r = ConfigDocument::Parse(c.text);
        if (!c.error) {
            EXPECT_TRUE(r.ok) << r.error;
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        // A refusal hands back no partial result, even for the wide document, whose first 1024
        // keys were within the limit.
        EXPECT_TRUE(r.values.empty());
    }
}

}  // namespace

// An exported template of a hosted remote-config service: defaults, the values of a condition
// chosen by name, in-app defaults left out, grouped parameters, value types kept for checking.
TEST(ConfigDocumentTest, TemplatesGiveTheirDefaultsOrTheChosenConditionsValues) {
    const std::string text = R"({
      "conditions": [{"name": "india", "expression": "device.country in ['IN']"}, {"name": "late"}],
      "parameters": {
        "IntAdTimes": {"defaultValue": {"value": "10,45"},
                       "conditionalValues": {"india": {"value": "20,90"}}, "valueType": "STRING"},
        "DecInterstImpAfter": {"defaultValue": {"value": "7"}, "valueType": "NUMBER"},
        "ShowMiniGame": {"defaultValue": {"useInAppDefault": true},
                         "conditionalValues": {"late": {"value": "true"}}, "valueType": "BOOLEAN"}
      },
      "parameterGroups": {"Pacing": {"parameters": {
        "RewardAdsTime": {"defaultValue": {"value": "2.0"}, "conditionalValues": {"india": {"value": "4"}}}}}},
      "version": {"versionNumber": "12"}
    })";
    struct Case {
        std::string condition;
        std::map<std::string, std::string> values;
    };
    // A parameter takes the chosen condition's value if it has one, else its default. ShowMiniGame
    // has no default value of its own, so it appears only under "late", while IntAdTimes has
    // nothing for "late" and stays "10,45". An unknown condition gives the same as none and is no
    // error.
    for (const Case& c : {
             Case{"", {{"IntAdTimes", "10,45"}, {"DecInterstImpAfter", "7"}, {"RewardAdsTime", "2.0"}}},
             Case{"india", {{"IntAdTimes", "20,90"}, {"DecInterstImpAfter", "7"}, {"RewardAdsTime", "4"}}},
             Case{"late",
                  {{"IntAdTimes", "10,45"},
                   {"DecInterstImpAfter", "7"},
                   {"RewardAdsTime", "2.0"},
                   {"ShowMiniGame", "true"}}},
             Case{"nowhere",
                  {{"IntAdTimes", "10,45"}, {"DecInterstImpAfter", "7"}, {"RewardAdsTime", "2.0"}}},
         }) {
        auto r = ConfigDocument::Parse(text, c.condition);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_TRUE(r.isTemplate);
        EXPECT_EQ(r.values, c.values) << c.condition;
        // A parameter left to the in-app default is absent from the values but is not reported as
        // skipped.
        EXPECT_TRUE(r.skipped.empty());
        // All declared conditions are listed, whichever was chosen.
        EXPECT_EQ(r.conditions, (std::vector<std::string>{"india", "late"}));
        // RewardAdsTime declares no valueType and so has no entry. ShowMiniGame has one even when
        // it has no value.
        EXPECT_EQ(r.types, (std::map<std::string, std::string>{{"IntAdTimes", "STRING"},
                                                               {"DecInterstImpAfter", "NUMBER"},
                                                               {"ShowMiniGame", "BOOLEAN"}}));
    }
    // A plain document is never a template, and its values' JSON types are kept.
    auto plain = ConfigDocument::Parse(R"({"IntAdTimes": 30, "ShowMiniGame": true, "T1Countries": "us"})");
    ASSERT_TRUE(plain.ok);
    EXPECT_FALSE(plain.isTemplate);
    // These are JSON type names in lower case, unlike the capitals a template declares, so code
    // that compares types must handle both.
    EXPECT_EQ(plain.types,
              (std::map<std::string, std::string>{
                  {"IntAdTimes", "number"}, {"ShowMiniGame", "boolean"}, {"T1Countries", "string"}}));
}

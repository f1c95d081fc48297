/*
 * Pins down how JSON text becomes a tree of JsonNode handles and how that tree answers careless
 * reads. Parse either returns a root or throws JsonParseError with a byte position; after that,
 * lookups and conversions fall back to a missing node, empty text, zero or false instead of
 * throwing. Several tests share kDescriptor, a sample with null, absent and oddly typed members,
 * which the last test also mutates at random. Size and depth limits are checked apart from syntax,
 * with the default options and with small ones.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "platform/json.h"

using engine::JsonNode;
using engine::JsonParseError;
using engine::JsonParseOptions;
using engine::JsonType;

namespace {

// The irregular entries are deliberate: the second app has no title, the third has a null one and
// a string where a boolean belongs. Each remote parameter wraps its reading in an object under
// "value", except "Nothing", which is null itself.
const char* kDescriptor = R"({
  "Version": 4,
  "AppsAndroid": [
    {"title": "Bus Parking", "icon": "https://img.example/bus.png", "Id": "com.tarnwick.bus",
     "utm": "&referrer=utm_source=a", "showPlayImg": true},
    {"icon": "https://img.example/taxi.png", "Id": "com.tarnwick.taxi"},
    {"title": null, "showPlayImg": "yes"}
  ],
  "RemoteAndroid": {
    "ExtraIntersti": {"value": 0},
    "CrossPromoURL": {"value": "https://promo.example/d.json"},
    "delayToShowFreq": {"value": "120.5"},
    "Nothing": null
  }
})";

TEST(JsonTest, DescriptorMembersReadAsTheyStand) {
    JsonNode root = JsonNode::Parse(kDescriptor);
    EXPECT_TRUE(root.IsObject());
    EXPECT_EQ(root["Version"].AsInt(), 4);
    JsonNode apps = root["AppsAndroid"];
    ASSERT_TRUE(apps.IsArray());
    ASSERT_EQ(apps.Count(), 3u);
    EXPECT_EQ(apps[0]["title"].AsString(), "Bus Parking");
    EXPECT_EQ(apps[0]["icon"].AsString(), "https://img.example/bus.png");
    EXPECT_EQ(apps[0]["Id"].AsString(), "com.tarnwick.bus");
    EXPECT_EQ(apps[0]["utm"].AsString(), "&referrer=utm_source=a");
    EXPECT_TRUE(apps[0]["showPlayImg"].AsBool());
    JsonNode remote = root["RemoteAndroid"];
    EXPECT_EQ(remote["ExtraIntersti"]["value"].AsLong(), 0);
    EXPECT_EQ(remote["CrossPromoURL"]["value"].AsString(), "https://promo.example/d.json");
    // The descriptor holds this number as the string "120.5"; AsDouble parses the text.
    EXPECT_DOUBLE_EQ(remote["delayToShowFreq"]["value"].AsDouble(), 120.5);
}

TEST(JsonTest, MissingMembersReadAsEmptyZeroFalse) {
    JsonNode root = JsonNode::Parse(R"({"AppsAndroid": [{}]})");
    // Descriptor without "Version" and "RemoteAndroid"; an app object without any member.
    EXPECT_FALSE(root["Version"].Exists());
    EXPECT_EQ(root["Version"].AsInt(), 0);
    // A missing member is still a usable node, so callers can chain lookups without testing each
    // step.
    JsonNode remote = root["RemoteAndroid"];
    EXPECT_EQ(remote.type(), JsonType::Missing);
    // IsNull is true for missing nodes as well as for JSON null; Exists or type() tells the two
    // apart.
    EXPECT_TRUE(remote.IsNull());
    EXPECT_FALSE(remote["ExtraIntersti"].Exists());
    EXPECT_EQ(remote["ExtraIntersti"]["value"].AsLong(), 0);
    JsonNode app = root["AppsAndroid"][0];
    EXPECT_TRUE(app.Exists());
    for (const char* key : {"title", "icon", "Id", "utm"}) {
        EXPECT_EQ(app[key].AsString(), "") << key;
        EXPECT_TRUE(app[key].IsNull()) << key;
    }
    EXPECT_FALSE(app["showPlayImg"].AsBool());

    JsonNode none = JsonNode::Parse("{}");
    EXPECT_EQ(none["AppsAndroid"].Count(), 0u);
    EXPECT_TRUE(none["AppsAndroid"].Elements().empty());
    EXPECT_FALSE(none["AppsAndroid"][0].Exists());
    // A missing node reads as nothing at any depth.
    EXPECT_EQ(none["a"]["b"][3]["c"].AsString(), "");
    EXPECT_DOUBLE_EQ(none["a"].AsDouble(), 0.0);
    EXPECT_FLOAT_EQ(none["a"].AsFloat(), 0.0f);
    EXPECT_EQ(JsonNode().ToJson(), "");
}

TEST(JsonTest, NullIsPresentButReadsAsNothing) {
    JsonNode root = JsonNode::Parse(kDescriptor);
    JsonNode nothing = root["RemoteAndroid"]["Nothing"];
    EXPECT_TRUE(nothing.Exists());
    EXPECT_TRUE(nothing.IsNull());
    EXPECT_EQ(nothing.type(), JsonType::Null);
    EXPECT_EQ(nothing.AsString(), "");
    EXPECT_EQ(nothing.AsLong(), 0);
    EXPECT_FALSE(nothing.AsBool());
    EXPECT_EQ(root["AppsAndroid"][2]["title"].AsString(), "");
}

// One row of the conversion table: a JSON value and what each of the four readers must return for
// it.
struct Reading {
    const char* value;  // JSON text of a remote parameter's "value"
    std::string text;
    int64_t integer;
    double number;
    bool flag;
};

// Remote values arrive as strings, numbers or booleans and are read as the parameter's type.
TEST(JsonTest, ValuesConvertBetweenKinds) {
    // Numbers and strings follow different rules. The number 1.5 truncates to 1 as an integer, but
    // the string "1.5" reads 0, because text must be a whole integer to count. Figures outside
    // int64, such as 18446744073709551615, also read 0 rather than wrapping or clamping. Booleans
    // have text but no numeric value, so true reads as 0. Text is false when it is empty or spells
    // false in whatever case, with spaces around it ignored.
    const Reading cases[] = {
        {"0", "0", 0, 0.0, true},  // any non-empty text other than false is true
        {"12", "12", 12, 12.0, true},
        {"-7", "-7", -7, -7.0, true},
        {"1.5", "1.5", 1, 1.5, true},
        {"-2.75", "-2.75", -2, -2.75, true},
        {"1e3", "1000", 1000, 1000.0, true},
        {"0.1", "0.1", 0, 0.1, true},
        {"9223372036854775807", "9223372036854775807", INT64_MAX, 9223372036854775807.0, true},
        {"18446744073709551615", "18446744073709551615", 0, 18446744073709551615.0, true},
        {"1e300", "1e+300", 0, 1e300, true},
        {"\"abc\"", "abc", 0, 0.0, true},
        {"\"12\"", "12", 12, 12.0, true},
        {"\" 42 \"", " 42 ", 42, 42.0, true},
        {"\"+5\"", "+5", 5, 5.0, true},
        {"\"1.5\"", "1.5", 0, 1.5, true},
        {"\"1e2\"", "1e2", 0, 100.0, true},
        {"\"0x10\"", "0x10", 0, 0.0, true},
        {"\"12abc\"", "12abc", 0, 0.0, true},
        {"\"9223372036854775808\"", "9223372036854775808", 0, 9223372036854775808.0, true},
        {"\"nan\"", "nan", 0, 0.0, true},
        {"\"inf\"", "inf", 0, 0.0, true},
        {"\"true\"", "true", 0, 0.0, true},
        {"\"TRUE\"", "TRUE", 0, 0.0, true},
        {"\"False\"", "False", 0, 0.0, false},
        {"\" false \"", " false ", 0, 0.0, false},
        {"\"\"", "", 0, 0.0, false},
        {"true", "true", 0, 0.0, true},
        {"false", "false", 0, 0.0, false},
        {"null", "", 0, 0.0, false},
        {"{}", "", 0, 0.0, false},
        {"[1]", "", 0, 0.0, false},
    };
    for (const auto& c : cases) {
        // Nests the value as remote parameters are nested, so the lookup path is tested along with
        // the conversion.
        JsonNode v = JsonNode::Parse(std::string(R"({"p": {"value": )") + c.value + "}}")["p"]["value"];
        EXPECT_EQ(v.AsString(), c.text) << c.value;
        EXPECT_EQ(v.AsLong(), c.integer) << c.value;
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.number) << c.value;
        EXPECT_EQ(v.AsBool(), c.flag) << c.value;
    }
}

TEST(JsonTest, IntAndFloatReadingsStayInRange) {
    struct Case {
        const char* value;
        int32_t i;
        float f;
    };
    // Both int32 limits convert exactly, and one step past the upper limit, 2147483648, gives 0.
    // The range check applies to each reader separately: that same value is still a valid float.
    // Fractions truncate toward zero, so -2.9 becomes -2 and not -3.
    const Case cases[] = {
        {"2147483647", INT32_MAX, 2147483647.0f},
        {"-2147483648", INT32_MIN, -2147483648.0f},
        {"2147483648", 0, 2147483648.0f},
        {"3000000000.5", 0, 3000000000.5f},
        {"-2.9", -2, -2.9f},
        {"\"77\"", 77, 77.0f},
        {"1e300", 0, 0.0f},  // beyond float
    };
    for (const auto& c : cases) {
        // Array brackets turn the bare value into element 0 of a document.
        JsonNode v = JsonNode::Parse(std::string("[") + c.value + "]")[0];
        EXPECT_EQ(v.AsInt(), c.i) << c.value;
        EXPECT_FLOAT_EQ(v.AsFloat(), c.f) << c.value;
    }
}

TEST(JsonTest, IndexingOutsideAnArrayIsMissing) {
    JsonNode arr = JsonNode::Parse("[10, 20]");
    EXPECT_EQ(arr[1].AsInt(), 20);
    EXPECT_FALSE(arr[2].Exists());
    // A negative index must be caught while still signed; converted to size_t it would become a
    // huge position.
    EXPECT_FALSE(arr[-1].Exists());
    // Index types vary on purpose: int, size_t, unsigned and int64_t must all compile and select
    // the same elements.
    EXPECT_EQ(arr[size_t{0}].AsInt(), 10);
    EXPECT_EQ(arr[1u].AsInt(), 20);
    EXPECT_FALSE(arr[int64_t{-2}].Exists());
    EXPECT_FALSE(arr["0"].Exists());  // arrays have no members
    JsonNode obj = JsonNode::Parse(R"({"0": 1})");
    EXPECT_FALSE(obj[0].Exists());  // objects have no elements
    EXPECT_TRUE(obj.Has("0"));
    EXPECT_FALSE(obj.Has("1"));
    // A bare scalar is a valid document, but it has nothing to count.
    EXPECT_EQ(JsonNode::Parse("5").Count(), 0u);
}

TEST(JsonTest, IterationVisitsElementsInOrderAndMembersByKey) {
    JsonNode root = JsonNode::Parse(R"({"b": [3, "x", true], "a": 1, "C": null})");
    std::vector<std::string> keys;
    for (const auto& m : root.Members()) keys.push_back(m.key);
    // Members come in byte order of their keys, not in the order of the text: "C" (0x43) sorts
    // before "a" (0x61).
    EXPECT_EQ(keys, (std::vector<std::string>{"C", "a", "b"}));
    EXPECT_EQ(root.Count(), 3u);
    std::vector<std::string> texts;
    for (const auto& e : root["b"].Elements()) texts.push_back(e.AsString());
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "x", "true"}));
    // Asking an array for members, or an object for elements, gives an empty range, so loops over
    // the wrong kind just do nothing.
    EXPECT_TRUE(root["b"].Members().empty());
    EXPECT_TRUE(root.Elements().empty());
}

TEST(JsonTest, NodesKeepTheirDocumentAlive) {
    JsonNode remote;
    {
        JsonNode root = JsonNode::Parse(R"({"RemoteAndroid": {"k": {"value": "v"}}})");
        // Only this handle outlives the block. The root it came from is destroyed, so the node
        // must share ownership of the document or the reads below would touch freed memory.
        remote = root["RemoteAndroid"];
    }
    EXPECT_EQ(remote["k"]["value"].AsString(), "v");
    JsonNode copy = remote;
    EXPECT_EQ(copy.ToJson(), R"({"k":{"value":"v"}})");
}

TEST(JsonTest, EmptyObjectHasNoMembers) {
    // An empty object differs from a missing node: it exists and is not null, though every lookup
    // in it comes back missing.
    JsonNode e = JsonNode::EmptyObject();
    EXPECT_TRUE(e.Exists());
    EXPECT_TRUE(e.IsObject());
    EXPECT_FALSE(e.IsNull());
    EXPECT_EQ(e.Count(), 0u);
    EXPECT_FALSE(e["ExtraIntersti"].Exists());
    EXPECT_EQ(e.ToJson(), "{}");
}

TEST(JsonTest, MalformedTextRaisesWithItsPosition) {
    struct Case {
        std::string text;
        const char* where;
    };
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"{", "line 1, column 2"},
        {"[1 2]", "line 1, column 4"},
        {"{\"a\": 1,}", "line 1, column 9"},
        {"{\n  \"a\": 1,\n  \"b\": tru\n}", "line 3, column 11"},
        {"{\"a\": 1} x", "line 1, column 10"},
        {"\"unterminated", "line 1"},
        {"\"\xff\"", "line 1"},  // invalid UTF-8
        {"// comment\n{}", "line 1"},
        {"{\"a\": 1e400}", ""},  // number overflow
        {std::string("[\0]", 3), "line 1"},
    };
    for (const auto& c : cases) {
        try {
            JsonNode::Parse(c.text);
            // ADD_FAILURE does not leave the test, so the remaining cases still run after a text
            // is wrongly accepted.
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const JsonParseError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.where), std::string::npos) << c.text << " -> " << message;
            // Messages stay printable ASCII even when the input holds a NUL or the byte 0xff, so
            // offending bytes cannot be copied in raw.
            for (char ch : message) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << message;
            // Equality is allowed, since text that ends too early is reported just past its last
            // byte.
            EXPECT_LE(e.position(), c.text.size()) << c.text;
        }
    }
}

TEST(JsonTest, ErrorMessagesStayShortForHugeTokens) {
    // A raw control character is illegal inside a JSON string. It follows the bracket, the quote
    // and 100000 letters, so its zero-based offset is 2 + 100000 = 100002.
    std::string text = "[\"" + std::string(100000, 'a') + "\x01\"]";
    try {
        JsonNode::Parse(text);
        ADD_FAILURE();
    } catch (const JsonParseError& e) {
        // The bound keeps the message from quoting the whole token.
        EXPECT_LT(std::string(e.what()).size(), 300u);
        EXPECT_EQ(e.position(), 100002u);
    }
}

TEST(JsonTest, NestingAndSizeLimitsRefuseHostileDocuments) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The default depth limit is inclusive: 512 levels parse, 513 do not.
    EXPECT_NO_THROW(JsonNode::Parse(nested(512)));
    EXPECT_THROW(JsonNode::Parse(nested(513)), JsonParseError);
    try {
        // A million open brackets could exhaust the stack of a recursive parser, so the refusal
        // must come at the limit and not at the end of the text. Offset 512 is the 513th bracket.
        JsonNode::Parse(std::string(1 << 20, '['));
        ADD_FAILURE();
    } catch (const JsonParseError& e) {
        EXPECT_NE(std::string(e.what()).find("nesting deeper than 512"), std::string::npos) << e.what();
        EXPECT_EQ(e.position(), 512u);
    }
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(JsonNode::Parse("[\"" + std::string(1000, '[') + "\\\"{\"]"));

    JsonParseOptions small;
    small.maxDepth = 2;
    small.maxBytes = 16;
    EXPECT_NO_THROW(JsonNode::Parse("[[1]]", small));
    EXPECT_THROW(JsonNode::Parse("[[[1]]]", small), JsonParseError);
    // Six bytes up to the opening quote of the value, eight digits and two closing bytes make 16,
    // so the size limit is inclusive too. The next text has one more digit and is refused at 17.
    EXPECT_NO_THROW(JsonNode::Parse(R"({"a":"01234567"})", small));  // exactly 16 bytes
    try {
        JsonNode::Parse(R"({"a":"012345678"})", small);
        ADD_FAILURE();
    } catch (const JsonParseError& e) {
        EXPECT_NE(std::string(e.what()).find("over the limit of 16 bytes"), std::string::npos) << e.what();
    }
}

// Reads every node of a tree the way callers do; must never throw or crash.
void Walk(const JsonNode& n, int depth = 0) {
    (void)n.AsString();
    (void)n.AsInt();
    (void)n.AsLong();
    (void)n.AsDouble();
    (void)n.AsFloat();
    (void)n.AsBool();
    (void)n["Version"].AsInt();
    (void)n[0].AsString();
    // Recursion stops at scalars, whose ranges are empty. Its depth is bounded by the nesting
    // limit that Parse has already enforced.
    for (const auto& e : n.Elements()) Walk(e, depth + 1);
    for (const auto& m : n.Members()) Walk(m.value, depth + 1);
}

TEST(JsonTest, RandomBytesNeverCrash) {
    // The fixed seed makes every run generate the same texts, so a failing round can be
    // reproduced.
    std::mt19937 rng(1234);
    std::string bytes(1 << 20, '\0');
    for (auto& b : bytes) b = static_cast<char>(rng());
    EXPECT_THROW(JsonNode::Parse(bytes), JsonParseError);

    // Text from JSON's own alphabet reaches deeper into the parser; mutated documents too.
    const std::string alphabet = "[]{}\",:0123456789.-+eEtrufalsn \\u\n";
    const std::string valid = kDescriptor;
    int parsed = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        // Even rounds build up to 199 random characters from the alphabet; odd rounds damage a
        // copy of the valid descriptor.
        if (round % 2 == 0) {
            size_t len = rng() % 200;
            for (size_t i = 0; i < len; ++i) text += alphabet[rng() % alphabet.size()];
        } else {
            text = valid;
            // The bound is drawn anew at each check, so between one and four replacements are
            // made, possibly at the same place twice.
            for (int k = 0; k < 1 + static_cast<int>(rng() % 4); ++k)
                text[rng() % text.size()] =
                    static_cast<char>(rng() % 2 ? alphabet[rng() % alphabet.size()] : rng());
        }
        try {
            // Counted only when both the parse and the walk finish. JsonParseError is the one
            // exception swallowed here; another type would fail the test.
            Walk(JsonNode::Parse(text));
            ++parsed;
        } catch (const JsonParseError&) {
        }
    }
    EXPECT_GT(parsed, 0);  // some mutations stay valid and get walked
}

}  // namespace

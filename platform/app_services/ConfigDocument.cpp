/*
 * Collects the scalar members of a JSON object while the parser is still reading. The parser
 * reports events to Reader: Open and Close track the depth, key remembers the current top-level
 * name, and Keep or Skip files a value under it at depth 1. Refuse records a reason and returns
 * false, which stops the parser. Parse then discards whatever had been gathered.
 */
#include "platform/app_services/ConfigDocument.h"

#include <nlohmann/json.hpp>

namespace app_services {

namespace {

// Keeps the top-level members whose value is a scalar; everything below them is only counted.
class Reader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit Reader(ConfigDocument::Result& out) : out_(out) {}

    bool null() override { return Skip(); }
    bool boolean(bool v) override { return Keep(v ? "true" : "false"); }
    bool number_integer(number_integer_t v) override { return Keep(std::to_string(v)); }
    bool number_unsigned(number_unsigned_t v) override { return Keep(std::to_string(v)); }
    // The number is written afresh, not copied from the source: 1.50 is kept as "1.5".
    bool number_float(number_float_t v, const string_t&) override { return Keep(nlohmann::json(v).dump()); }
    bool string(string_t& v) override { return Keep(std::move(v)); }
    bool binary(binary_t&) override { return Skip(); }

    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        // Needed before Open, which would take a root array for the root object and raise the
        // depth to 1.
        if (depth_ == 0) return Refuse("the remote-config document is not a JSON object");
        return Open();
    }
    bool end_array() override { return Close(); }

    bool key(string_t& k) override {
        // Names further down are neither counted nor stored. In {"a":{"b":1},"c":2}, "a" is
        // skipped, "b" ignored and "c" kept as "2".
        if (depth_ != 1) return true;
        // Counts occurrences, so a repeated key counts again; the 1024th passes and the 1025th is
        // refused.
        if (++keys_ > ConfigDocument::kMaxKeys)
            return Refuse("the remote-config document has more than " +
                          std::to_string(ConfigDocument::kMaxKeys) + " keys");
        key_ = std::move(k);
        return true;
    }

    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        if (out_.error.empty())
            out_.error = "the remote-config document is not a JSON object: " + std::string(e.what());
        return false;
    }

private:
    bool Keep(std::string text) {
        if (depth_ == 0) return Refuse("the remote-config document is not a JSON object");
        // A repeated key keeps its last scalar value.
        if (depth_ == 1) out_.values.insert_or_assign(key_, std::move(text));
        return true;
    }
    bool Skip() {
        if (depth_ == 0) return Refuse("the remote-config document is not a JSON object");
        if (depth_ == 1) out_.skipped.push_back(key_);
        return true;
    }
    bool Open() {
        // Runs before the depth rises, so it records a nested container under its key but not the
        // root.
        if (depth_ == 1) out_.skipped.push_back(key_);
        // The root object is level 1: 32 levels pass, the 33rd is refused.
        if (++depth_ > ConfigDocument::kMaxDepth)
            return Refuse("the remote-config document is nested deeper than " +
                          std::to_string(ConfigDocument::kMaxDepth) + " levels");
        return true;
    }
    bool Close() {
        --depth_;
        return true;
    }
    bool Refuse(std::string why) {
        out_.error = std::move(why);
        return false;
    }

    ConfigDocument::Result& out_;
    int depth_ = 0;
    size_t keys_ = 0;
    std::string key_;
};

}  // namespace

ConfigDocument::Result ConfigDocument::Parse(std::string_view text) {
    Result r;
    Reader reader(r);
    // The last two arguments reject text after the document and allow comments in it.
    const bool parsed =
        nlohmann::json::sax_parse(text, &reader, nlohmann::json::input_format_t::json, true, true);
    r.ok = parsed && r.error.empty();
    // A document that fails halfway must not leave a partial set of values behind.
    if (!r.ok) {
        if (r.error.empty()) r.error = "the remote-config document is not a JSON object";
        r.values.clear();
        r.skipped.clear();
    }
    return r;
}

}  // namespace app_services

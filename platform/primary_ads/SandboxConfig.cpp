/*
 * Turns JSON text into a SandboxConfig, starting from the defaults in the struct and overwriting
 * just the fields the text gives. Load reads the file and hands its text to Parse, which walks the
 * top-level sections and passes them to the Read functions. These wrap their node in a Reader,
 * which checks for unknown keys and wrong types and knows the dotted path to name in an error. A
 * bad field throws SandboxConfigError out of Parse, so the caller gets a complete config or none.
 * UnitFor and PaidValue then answer lookups, with a fallback for missing entries.
 */
#include "platform/primary_ads/SandboxConfig.h"

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "platform/engine/AtomicFile.h"

namespace primary_ads {

namespace {

using nlohmann::json;

// Reads one JSON object field by field; every complaint names the field's path.
class Reader {
public:
    // Keeps a reference to the node, not a copy, so the parsed document must outlive the reader.
    // Rejecting non-objects here lets the methods below look keys up without checking again.
    Reader(const json& node, std::string path) : node_(node), path_(std::move(path)) {
        if (!node_.is_object()) Fail(path_, "expected an object");
    }

    // Keys starting with "_" are comments; any other key must be one of `known`.
    void OnlyKeys(std::initializer_list<const char*> known) const {
        for (auto it = node_.begin(); it != node_.end(); ++it) {
            const std::string& key = it.key();
            if (!key.empty() && key[0] == '_') continue;
            bool found = false;
            for (const char* k : known) found = found || key == k;
            if (!found) Fail(Path(key), "unknown field");
        }
    }

    bool Has(const char* key) const { return node_.contains(key); }
    bool IsNull(const char* key) const { return Has(key) && node_.at(key).is_null(); }
    const json& At(const char* key) const { return node_.at(key); }
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

    // The field readers from here on return without touching `out` when the key is absent, so
    // whatever the caller put there acts as the default. They assign after the checks have passed.
    void Number(const char* key, double& out, double min = 0) const {
        if (!Has(key)) return;
        const json& v = At(key);
        if (!v.is_number() || v.get<double>() < min)
            Fail(Path(key), "expected a number of at least " + Short(min));
        out = v.get<double>();
    }
    void Integer(const char* key, int& out) const {
        if (!Has(key)) return;
        if (!At(key).is_number_integer()) Fail(Path(key), "expected an integer");
        out = At(key).get<int>();
    }
    void Bool(const char* key, bool& out) const {
        if (!Has(key)) return;
        if (!At(key).is_boolean()) Fail(Path(key), "expected true or false");
        out = At(key).get<bool>();
    }
    void String(const char* key, std::string& out) const {
        if (!Has(key)) return;
        if (!At(key).is_string()) Fail(Path(key), "expected a text");
        out = At(key).get<std::string>();
    }
    // null or absent: empty
    void OptionalNumber(const char* key, std::optional<double>& out) const {
        // An absent key leaves `out` as it came, so it ends up empty only if it was empty before.
        if (!Has(key)) return;
        if (IsNull(key)) {
            out.reset();
            return;
        }
        double v = 0;
        Number(key, v);
        out = v;
    }
    template <class E>
    void Choice(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> choices) const {
        if (!Has(key)) return;
        const json& v = At(key);
        std::string names;
        for (auto& [name, value] : choices) {
            // Matching is exact and case-sensitive. Names passed over are collected on the way, so
            // when no choice has matched the message can list them all, as in: expected one of
            // "obtained", "dismissed", "error".
            if (v.is_string() && v.get<std::string>() == name) {
                out = value;
                return;
            }
            names += names.empty() ? std::string("\"") + name + "\"" : std::string(", \"") + name + "\"";
        }
        Fail(Path(key), "expected one of " + names);
    }

    [[noreturn]] static void Fail(const std::string& path, const std::string& what) {
        throw SandboxConfigError((path.empty() ? std::string("top level") : path) + ": " + what);
    }

private:
    static std::string Short(double v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }
    const json& node_;
    std::string path_;
};

// Overlays the given fields on what `out` already holds. With {"code": 7} over {3, "No fill."} the
// code becomes 7 and the message stays.
void ReadError(const json& node, const std::string& path, SandboxConfig::ErrorSpec& out) {
    Reader r(node, path);
    r.OnlyKeys({"code", "message", "domain"});
    r.Integer("code", out.code);
    r.String("message", out.message);
    r.String("domain", out.domain);
}

// `unit` arrives filled in, with built-in values for the default entry or a copy of that entry for
// other units, and fields missing from the node keep them.
void ReadUnit(const json& node, const std::string& path, SandboxConfig::Unit& unit) {
    Reader r(node, path);
    r.OnlyKeys({"fill", "latency", "error", "showError", "label", "reward"});
    if (r.Has("fill")) {
        const json& f = r.At("fill");
        if (f.is_string() && f.get<std::string>() == "always") {
            unit.fill = SandboxConfig::Unit::Fill::Always;
        } else if (f.is_string() && f.get<std::string>() == "never") {
            unit.fill = SandboxConfig::Unit::Fill::Never;
        } else if (f.is_number() && f.get<double>() >= 0 && f.get<double>() <= 1) {
            // A rate of 0.25 is stored as Fill::Rate with fillRate 0.25. The two texts above leave
            // fillRate as it was, since it has a meaning just with Fill::Rate.
            unit.fill = SandboxConfig::Unit::Fill::Rate;
            unit.fillRate = f.get<double>();
        } else {
            Reader::Fail(r.Path("fill"), "expected \"always\", \"never\" or a rate from 0 to 1");
        }
    }
    r.Number("latency", unit.latency);
    if (r.Has("error")) ReadError(r.At("error"), r.Path("error"), unit.error);
    // null lets a unit drop a showError inherited from the default entry; leaving the key out
    // keeps it.
    if (r.IsNull("showError")) {
        unit.showError.reset();
    } else if (r.Has("showError")) {
        // Starts from these values and not from an inherited showError, so {"code": 2} gives code
        // 2 with this message even if the default entry set another one.
        SandboxConfig::ErrorSpec e{0, "The ad failed to show.", "com.google.android.gms.ads"};
        ReadError(r.At("showError"), r.Path("showError"), e);
        unit.showError = e;
    }
    r.String("label", unit.label);
    if (r.Has("reward")) {
        Reader rw(r.At("reward"), r.Path("reward"));
        rw.OnlyKeys({"type", "amount"});
        rw.String("type", unit.reward.Type);
        rw.Number("amount", unit.reward.Amount);
    }
}

void ReadInitialization(const json& node, SandboxConfig::Initialization& init) {
    Reader r(node, "initialization");
    r.OnlyKeys({"latency", "adapters"});
    r.Number("latency", init.latency);
    if (!r.Has("adapters")) return;
    // Built for its object check and for paths; there is no OnlyKeys call because the keys are
    // adapter names, free to choose.
    Reader list(r.At("adapters"), "initialization.adapters");
    // A given list replaces the built-in adapter instead of adding to it, so an empty object
    // leaves no adapters at all.
    init.adapters.clear();
    for (auto it = r.At("adapters").begin(); it != r.At("adapters").end(); ++it) {
        std::string path = list.Path(it.key());
        AdapterStatus status;
        const json& v = it.value();
        // Shared by the short form, "name": "ready", and the long form with a state field. A value
        // that is not a text equals neither word and ends in Fail.
        auto state = [&](const json& s, const std::string& where) {
            if (s == "ready")
                status.InitializationState = AdapterState::Ready;
            else if (s == "notReady")
                status.InitializationState = AdapterState::NotReady;
            else
                Reader::Fail(where, "expected \"ready\" or \"notReady\"");
        };
        if (v.is_string()) {
            state(v, path);
        } else {
            Reader a(v, path);
            a.OnlyKeys({"state", "description", "latency"});
            if (a.Has("state")) state(a.At("state"), a.Path("state"));
            a.String("description", status.Description);
            a.Integer("latency", status.Latency);
        }
        init.adapters[it.key()] = status;
    }
}

void ReadConsent(const json& node, SandboxConfig::Consent& c) {
    using Outcome = SandboxConfig::Consent::FormOutcome;
    Reader r(node, "consent");
    r.OnlyKeys(
        {"required", "privacyOptionsRequired", "formOutcome", "formError", "updateLatency", "updateError"});
    r.Bool("required", c.required);
    r.Bool("privacyOptionsRequired", c.privacyOptionsRequired);
    r.Choice("formOutcome", c.formOutcome,
             {{"obtained", Outcome::Obtained}, {"dismissed", Outcome::Dismissed}, {"error", Outcome::Error}});
    // Merged over the built-in form error, whereas updateError below starts afresh, as showError
    // does in ReadUnit.
    if (r.Has("formError")) ReadError(r.At("formError"), r.Path("formError"), c.formError);
    r.Number("updateLatency", c.updateLatency);
    if (r.IsNull("updateError")) {
        c.updateError.reset();
    } else if (r.Has("updateError")) {
        SandboxConfig::ErrorSpec e{1, "The consent information could not be updated.", ""};
        ReadError(r.At("updateError"), r.Path("updateError"), e);
        c.updateError = e;
    }
}

void ReadViewer(const json& node, SandboxConfig::Viewer& v) {
    Reader r(node, "viewer");
    r.OnlyKeys({"enabled", "interstitialSeconds", "appOpenSeconds", "rewardedWatchToEnd", "rewardedSeconds",
                "rewardedQuitSeconds", "formSeconds", "clickFullScreenAfter", "clickBannersAfter",
                "bannerContentSeconds"});
    if (r.Has("enabled")) {
        const json& e = r.At("enabled");
        if (e.is_boolean())
            v.enabled = e.get<bool>();
        else if (e == "auto")
            v.enabled.reset();
        else
            Reader::Fail(r.Path("enabled"), "expected true, false or \"auto\"");
    }
    r.Number("interstitialSeconds", v.interstitialSeconds);
    r.Number("appOpenSeconds", v.appOpenSeconds);
    r.Bool("rewardedWatchToEnd", v.rewardedWatchToEnd);
    r.Number("rewardedSeconds", v.rewardedSeconds);
    r.Number("rewardedQuitSeconds", v.rewardedQuitSeconds);
    r.Number("formSeconds", v.formSeconds);
    r.OptionalNumber("clickFullScreenAfter", v.clickFullScreenAfter);
    r.OptionalNumber("clickBannersAfter", v.clickBannersAfter);
    r.Number("bannerContentSeconds", v.bannerContentSeconds);
}

void ReadPaid(const json& node, std::map<AdFormat, AdValue>& paid) {
    using P = AdValue::PrecisionType;
    Reader r(node, "paid");
    r.OnlyKeys({"banner", "interstitial", "rewarded", "appOpen"});
    for (AdFormat format :
         {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        // These names have to match the keys listed in OnlyKeys: a format whose name is not in
        // that list could not be set from the file.
        const char* key = ToString(format);
        if (!r.Has(key)) continue;
        Reader p(r.At(key), r.Path(key));
        p.OnlyKeys({"valueMicros", "currencyCode", "precision"});
        // operator[] finds the built-in entry, so {"valueMicros": 500} for banner changes 400 to
        // 500 and keeps the currency and precision.
        AdValue& value = paid[format];
        if (p.Has("valueMicros")) {
            if (!p.At("valueMicros").is_number_integer() || p.At("valueMicros").get<int64_t>() < 0)
                Reader::Fail(p.Path("valueMicros"), "expected a whole number of micros, at least 0");
            value.Value = p.At("valueMicros").get<int64_t>();
        }
        p.String("currencyCode", value.CurrencyCode);
        p.Choice("precision", value.Precision,
                 {{"unknown", P::Unknown},
                  {"estimated", P::Estimated},
                  {"publisherProvided", P::PublisherProvided},
                  {"precise", P::Precise}});
    }
}

}  // namespace

// Returns a reference into this config, so it must not be used after the config is destroyed or
// reassigned.
const SandboxConfig::Unit& SandboxConfig::UnitFor(const std::string& adUnitId) const {
    auto it = units.find(adUnitId);
    return it == units.end() ? defaultUnit : it->second;
}

AdValue SandboxConfig::PaidValue(AdFormat format) const {
    auto it = paid.find(format);
    return it == paid.end() ? AdValue{} : it->second;
}

SandboxConfig SandboxConfig::Parse(const std::string& jsonText) {
    // The last argument turns off the parser's exceptions; bad text comes back as a discarded
    // value and is reported as SandboxConfigError, like other mistakes.
    json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded()) throw SandboxConfigError("not valid JSON");
    SandboxConfig config;
    Reader r(root, "");
    r.OnlyKeys({"seed", "eventsOnWorkerThread", "rewardAfterSeconds", "initialization", "consent", "viewer",
                "paid", "units"});
    if (r.Has("seed")) {
        const json& s = r.At("seed");
        // Checked as 64 bits before narrowing, so 4294967296 is refused instead of wrapping to 0.
        // -1 and 1.0 are not unsigned integers to the library and are refused too.
        if (!s.is_number_unsigned() || s.get<uint64_t>() > 0xffffffffull)
            Reader::Fail("seed", "expected a whole number from 0 to 4294967295");
        config.seed = s.get<uint32_t>();
    }
    r.Bool("eventsOnWorkerThread", config.eventsOnWorkerThread);
    r.Number("rewardAfterSeconds", config.rewardAfterSeconds);
    if (r.Has("initialization")) ReadInitialization(r.At("initialization"), config.initialization);
    if (r.Has("consent")) ReadConsent(r.At("consent"), config.consent);
    if (r.Has("viewer")) ReadViewer(r.At("viewer"), config.viewer);
    if (r.Has("paid")) ReadPaid(r.At("paid"), config.paid);
    if (r.Has("units")) {
        const json& units = r.At("units");
        // Must come before the loop, which relies on `units` being an object: key() is not
        // available when iterating an array.
        Reader u(units, "units");
        // The default entry first: every other unit starts as a copy of it.
        if (units.contains("default")) ReadUnit(units.at("default"), "units.default", config.defaultUnit);
        for (auto it = units.begin(); it != units.end(); ++it) {
            if (it.key() == "default" || (!it.key().empty() && it.key()[0] == '_')) continue;
            // Copied by value, so what one unit changes does not reach the default or its
            // siblings.
            Unit unit = config.defaultUnit;
            ReadUnit(it.value(), u.Path(it.key()), unit);
            config.units[it.key()] = unit;
        }
    }
    return config;
}

SandboxConfig SandboxConfig::Load(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine::AtomicFile::Read(path, kMaxFileBytes, &error);
    if (!text) throw SandboxConfigError(error);
    try {
        return Parse(*text);
    } catch (const SandboxConfigError& e) {
        // Puts the file in front of the field path, giving messages such as "config.json:
        // units.default.fill: expected ...".
        throw SandboxConfigError(path + ": " + e.what());
    }
}

}  // namespace primary_ads

/*
 * Turns the arguments of the pacing command into a PacingOptions value and holds its help text.
 * Parse walks the arguments once, stores values over the defaults and stops at the first argument
 * that leaves an error; checks that involve several options come after the walk. Failure is
 * reported through the error field alone, so a caller has to look at it before using the other
 * fields, which may already hold a rejected value.
 */
#include "app/pacing/PacingOptions.h"

#include <algorithm>
#include <optional>

#include "app/autopilot/PlayerPlan.h"
#include "platform/engine/ParseNumber.h"

namespace app::pacing {

namespace {
// Empty items are kept, so that callers can reject them: "a,,b" gives three items and "" gives
// one. The loop also runs with from equal to the size, which picks up the empty piece after a
// trailing comma. When no comma is left, min turns npos into the size and from ends one past it,
// which stops the loop.
std::vector<std::string> SplitList(const std::string& v) {
    std::vector<std::string> out;
    for (size_t from = 0; from <= v.size();) {
        size_t comma = std::min(v.find(',', from), v.size());
        out.push_back(v.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

// On text that is not a number, out keeps what it held and the result is false.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    std::optional<T> value = engine::ParseNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}
}  // namespace

PacingOptions PacingOptions::Parse(const std::vector<std::string>& args) {
    PacingOptions o;
    // Help does not end the walk, so a bad option after --help still sets the error.
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Takes the next argument as the value, whatever it looks like, and moves i past it so
        // that the loop does not read it as an option. When it returns false the error is already
        // set, and the && in the callers then skips their own check, which would replace that
        // message.
        auto value = [&] {
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--remote-config") {
            if (value()) o.remoteConfig = v;
        } else if (a == "--against") {
            if (value()) o.against = v;
        } else if (a == "--out") {
            if (value()) o.out = v;
        } else if (a == "--sessions") {
            // The order matters here: the range tests read o.sessions, which holds the new number
            // only after ParseNumber has stored it.
            if (value() && (!ParseNumber(v, o.sessions) || o.sessions < 1 || o.sessions > 1000))
                o.error = "--sessions needs a whole number from 1 to 1000, not '" + v + "'";
        } else if (a == "--minutes") {
            // Written as !(x > 0) and not x <= 0 because a NaN fails every comparison and would
            // pass the second form.
            if (value() && (!ParseNumber(v, o.minutes) || !(o.minutes > 0) || o.minutes > 600))
                o.error = "--minutes needs a number above 0 and at most 600, not '" + v + "'";
        } else if (a == "--seed") {
            if (value() && (!ParseNumber(v, o.seed) || o.seed > kMaxSeed))
                o.error =
                    "--seed needs a whole number from 0 to " + std::to_string(kMaxSeed) + ", not '" + v + "'";
        } else if (a == "--jobs") {
            if (value() && (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256))
                o.error = "--jobs needs a whole number from 1 to 256, not '" + v + "'";
        } else if (a == "--profiles") {
            if (value()) {
                o.profiles = SplitList(v);
                // The loop goes on after a bad name, so with several of them the message names the
                // last.
                for (const std::string& p : o.profiles)
                    if (!PlayerPlan::ProfileNamed(p))
                        o.error = "--profiles takes new, returning, offline and low-memory, not '" + p + "'";
            }
        } else if (a == "--strict") {
            o.strict = true;
        } else if (a == "--condition") {
            if (value() && v.empty()) o.error = "--condition needs a condition name";
            o.condition = v;
        } else if (a == "--lint-gap") {
            if (value() && (!ParseNumber(v, o.lintGap) || !(o.lintGap >= 0) || o.lintGap > 3600))
                o.error = "--lint-gap needs seconds from 0 to 3600, not '" + v + "'";
        } else if (a == "--ecpm") {
            if (value()) {
                // A second --ecpm replaces the first list as a whole. Within one list, a format
                // given twice keeps its last amount.
                o.ecpm.clear();
                for (const std::string& item : SplitList(v)) {
                    size_t eq = item.find('=');
                    std::string format = item.substr(0, eq);
                    double figure = 0;
                    bool known = format == "interstitial" || format == "rewarded" || format == "banner" ||
                                 format == "app-open";
                    // The test for a missing '=' has to come first: with eq at npos, eq + 1 wraps
                    // to 0 and the whole item would be parsed as the amount.
                    if (eq == std::string::npos || !known || !ParseNumber(item.substr(eq + 1), figure) ||
                        !(figure >= 0) || figure > 1e6) {
                        o.error =
                            "--ecpm takes FORMAT=AMOUNT pairs (interstitial, rewarded, banner, app-open), "
                            "not '" +
                            item + "'";
                        break;
                    }
                    o.ecpm[format] = figure;
                }
            }
        } else if (a == "--sweep") {
            if (value()) {
                size_t eq = v.find('=');
                Sweep sweep;
                // Without a '=' or with nothing before it the key stays empty, and the check below
                // turns that into the usage error.
                if (eq != std::string::npos && eq > 0) {
                    sweep.key = v.substr(0, eq);
                    // Values that hold commas themselves ("20,90") are separated by semicolons.
                    std::string list = v.substr(eq + 1);
                    // With a semicolon present, commas belong to the values and are hidden during
                    // the split: "20,90;40,180" becomes two items, "20,90" and "40,180". Without
                    // one, "20,90" is two values, 20 and 90.
                    if (list.find(';') != std::string::npos)
                        std::replace(list.begin(), list.end(), ',', '\x1f');
                    std::replace(list.begin(), list.end(), ';', ',');
                    sweep.values = SplitList(list);
                    for (std::string& value : sweep.values)
                        std::replace(value.begin(), value.end(), '\x1f', ',');
                }
                // Refuses an empty key, nothing after the '=', and an empty item in the list, such
                // as "1,,2" or a trailing separator.
                if (sweep.key.empty() || v.size() == eq + 1 ||
                    std::count(sweep.values.begin(), sweep.values.end(), std::string()))
                    o.error = "--sweep takes PARAM=v1,v2,..., not '" + v + "'";
                else
                    o.sweeps.push_back(std::move(sweep));
            }
        } else {
            o.error = "unknown option '" + a + "' (see rickshaw pacing --help)";
        }
    }
    // --help lifts the need for a configuration, but not the rule below on --sweep with --against.
    if (o.error.empty() && !o.help && o.remoteConfig.empty())
        o.error = "--remote-config FILE is required (the configuration to study)";
    if (o.error.empty() && !o.sweeps.empty() && !o.against.empty())
        o.error = "--sweep runs its values against --remote-config; it cannot be combined with --against";
    return o;
}

// The ranges and defaults in this text are written by hand. A change to a limit in Parse or a
// default in the struct has to be made here too; 1048575, for one, is kMaxSeed, 2^20 - 1.
std::string PacingOptions::Usage() {
    return R"(rickshaw pacing - what players will see of the ads under a remote configuration

usage: rickshaw pacing --remote-config A.json [options]

Plays autopilot sessions on the virtual clock against the sandbox ad network, for four player
profiles (new, returning, offline, low-memory), and reports time to the first full-screen ad,
full-screen ads per 10 minutes, time under ads and banners, rewarded and resume ads.

  --remote-config A.json  the remote configuration to study (required)
  --against B.json        a second configuration, compared side by side
  --sessions N            sessions per profile and configuration (default 20)
  --minutes M             minutes of play per session (default 15)
  --seed S                which players (0 to 1048575); the same seed gives the same report,
                          another seed other players (default 1)
  --out FILE.html         the report page (default pacing-report.html); the sessions'
                          transcripts and event logs go to FILE.sessions/
  --jobs J                sessions played at once (default: one per core)
  --profiles LIST         only these profiles, comma-separated (default: all four)
  --condition NAME        for an exported template: the values of this condition (its
                          expression is not evaluated); default: the template's defaults
  --strict                refuse to play when a configuration has intake warnings
  --lint-gap S            list full-screen ads less than S seconds apart (default 10)
  --ecpm LIST             revenue per 1000 ads shown (per 1000 banner-minutes for banner),
                          e.g. interstitial=12,rewarded=20,banner=0.4,app-open=8
                          (default: the sandbox's paid values)
  --sweep PARAM=v1,v2     play every value of PARAM in place of the configuration's own, with
                          the same players; several --sweep may be given; values that hold
                          commas are separated by semicolons: IntAdTimes='20,90;40,180'
  --help                  this text

The configurations are checked against the remote parameter catalogue first: unknown keys
(with the nearest catalogue name) and values the game would not read are warned about.

exit codes: 0 report written, 1 a session crashed or timed out (the report says which),
            2 usage or configuration error (or a warning under --strict, or the report
            is in use by another study), 130/143 stopped by SIGINT/SIGTERM (partial report)
)";
}

}  // namespace app::pacing

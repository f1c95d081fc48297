/*
 * Reads the arguments of the pacing command in one pass that stops at the first error, and holds
 * the help text. Parse neither prints nor exits: the caller finds what went wrong in the error
 * field and decides. Options may come in any order, and a repeated one replaces its earlier value.
 */
#include "app/pacing/PacingOptions.h"

#include <algorithm>
#include <optional>

#include "app/autopilot/PlayerPlan.h"
#include "platform/engine/ParseNumber.h"

namespace app::pacing {

namespace {
// Leaves the target untouched when the text is no number. The field's own type selects the parser.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    std::optional<T> value = engine::ParseNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}
}  // namespace

PacingOptions PacingOptions::Parse(const std::vector<std::string>& args) {
    PacingOptions o;
    for (size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Steps past the value so that the loop does not take it for an option. The next argument
        // is accepted whatever it looks like, even with leading dashes.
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
            // The value is fetched first, so a missing one keeps its own message and skips the
            // range check.
            if (value() && (!ParseNumber(v, o.sessions) || o.sessions < 1 || o.sessions > 1000))
                o.error = "--sessions needs a whole number from 1 to 1000, not '" + v + "'";
        } else if (a == "--minutes") {
            // Written as a negation so that NaN is refused too; a test for minutes <= 0 would let
            // it through.
            if (value() && (!ParseNumber(v, o.minutes) || !(o.minutes > 0) || o.minutes > 600))
                o.error = "--minutes needs a number above 0 and at most 600, not '" + v + "'";
        } else if (a == "--seed") {
            if (value() && !ParseNumber(v, o.seed)) o.error = "--seed needs a whole number, not '" + v + "'";
        } else if (a == "--jobs") {
            if (value() && (!ParseNumber(v, o.jobs) || o.jobs < 1 || o.jobs > 256))
                o.error = "--jobs needs a whole number from 1 to 256, not '" + v + "'";
        } else if (a == "--profiles") {
            if (value()) {
                o.profiles.clear();
                // For "new,offline" the commas are found at 3 and then at the end, 11, which sets
                // the start to 12 and ends the loop. An empty list or a trailing comma yields an
                // empty name, which goes through the same check as the others.
                for (size_t from = 0; from <= v.size();) {
                    size_t comma = std::min(v.find(',', from), v.size());
                    o.profiles.push_back(v.substr(from, comma - from));
                    from = comma + 1;
                }
                for (const std::string& p : o.profiles)
                    if (!PlayerPlan::ProfileNamed(p))
                        o.error = "--profiles takes new, returning, offline and low-memory, not '" + p + "'";
            }
        } else {
            o.error = "unknown option '" + a + "' (see rickshaw pacing --help)";
        }
    }
    // Checked after the loop because the option may stand anywhere, and waived for --help, which
    // needs no configuration.
    if (o.error.empty() && !o.help && o.remoteConfig.empty())
        o.error = "--remote-config FILE is required (the configuration to study)";
    return o;
}

// The defaults are written out by hand in this text, so a change to a default of PacingOptions has
// to be repeated here.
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
  --seed S                first seed; the same seeds give the same report (default 1)
  --out FILE.html         the report page (default pacing-report.html); the sessions'
                          transcripts and event logs go to FILE.sessions/
  --jobs J                sessions played at once (default: one per core)
  --profiles LIST         only these profiles, comma-separated (default: all four)
  --help                  this text

exit codes: 0 report written, 1 a session crashed or timed out (the report says which),
            2 usage or configuration error
)";
}

}  // namespace app::pacing

/*
 * Turns the command line into an Options value, then into the engine's run configuration or the
 * help text. Parse walks the arguments once, stores each value in its field and leaves the loop at
 * the first error. Rules between options are tested after the loop, so the order in which the
 * options were typed does not matter to them. Failure is reported through the error field and not
 * by an exception, so a caller has to look at it before using the other fields or calling
 * ToRunConfig.
 */
#include "app/Options.h"

#include <limits>
#include <optional>

#include "app/autopilot/SessionPlan.h"
#include "platform/engine/ParseNumber.h"

namespace app {

namespace {
// Writes out only on success, so a caller's default survives text that is not a number. T is
// deduced from out, which therefore also decides which numbers fit.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    std::optional<T> value = engine::ParseNumber<T>(text);
    if (value) out = *value;
    return value.has_value();
}

// The bounded form deduces T from min, max and out together, so all three need exactly the same
// type. That is why callers write 60.0f for a float and int64_t{0} for an int64_t.
template <class T>
bool ParseNumber(const std::string& text, T min, T max, T& out) {
    std::optional<T> value = engine::ParseNumber<T>(text, min, max);
    if (value) out = *value;
    return value.has_value();
}

// "1280x720": both sides from 320 to 16384 pixels.
bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case: in "1280X720" it is at index 4, which leaves "1280"
    // before it and "720" after it.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // Parsed into locals first, so that a size refused halfway never leaves a new width beside an
    // old height.
    int w = 0, h = 0;
    if (!ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h)) return false;
    // The lower limits differ: 320x200 passes, while 319x200 and 320x199 are refused.
    if (w < 320 || h < 200 || w > 16384 || h > 16384) return false;
    width = w;
    height = h;
    return true;
}
}  // namespace

// Options after the first error are not read: "--bogus --help" returns with error set and help
// still false. When an option with a text or number value is repeated, the later value replaces
// the earlier one.
Options Options::Parse(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference to the option's own element, so it still names the option in messages after
        // value() has moved i on.
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            // A missing value sets the error here and returns false. Callers that go on to parse
            // test this result first with &&, so their own message does not replace "needs a
            // value".
            if (i + 1 >= args.size()) {
                o.error = a + " needs a value";
                return false;
            }
            // Moving i consumes the value, and the loop's ++i then goes on to the next option. The
            // value is taken as it stands, even when it starts with a dash: "--scene --fast" asks
            // for a scene named "--fast".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--size") {
            if (value(v) && !ParseSize(v, o.width, o.height))
                o.error = "--size needs WIDTHxHEIGHT in pixels (e.g. 1280x720), not '" + v + "'";
        } else if (a == "--dpi") {
            float d = 0;
            if (value(v) && !ParseNumber(v, 60.0f, 800.0f, d))
                o.error = "--dpi needs dots per inch from 60 to 800, not '" + v + "'";
            // Stored even when parsing failed, where d is still 0. The error set above ends the
            // loop, so the field means something only while error is empty. Frames, seconds and
            // seed work the same way.
            o.dpi = d;
        } else if (a == "--headless")
            o.headless = true;
        else if (a == "--fast")
            o.fast = true;
        else if (a == "--verbose")
            o.verbose = true;
        else if (a == "--uncapped")
            o.uncapped = true;
        else if (a == "--frames") {
            int64_t n = 0;
            // The lower bound of 0 keeps negative counts out, which the signed type alone would
            // let through.
            if (value(v) && !ParseNumber(v, int64_t{0}, std::numeric_limits<int64_t>::max(), n))
                o.error = "--frames needs a whole number, not '" + v + "'";
            o.frames = n;
        } else if (a == "--seconds") {
            double s = 0;
            if (value(v) && !ParseNumber(v, 0.0, kMaxRunSeconds, s))
                o.error = "--seconds needs a number of seconds from 0 to " +
                          std::to_string(static_cast<int>(kMaxRunSeconds)) + ", not '" + v + "'";
            o.seconds = s;
        } else if (a == "--seed") {
            uint32_t s = 0;
            if (value(v) && !ParseNumber(v, s)) o.error = "--seed needs a whole number, not '" + v + "'";
            o.seed = s;
        } else if (a == "--quality") {
            if (value(v)) {
                o.qualityAuto = v == "auto";
                // The assignment inside the condition is intended: Parse yields an empty optional
                // for a word it does not know, and that emptiness is the test. "auto" skips it,
                // since it is not a fixed level and has its own flag.
                if (!o.qualityAuto && !(o.quality = engine::QualitySettings::Parse(v)))
                    o.error = "--quality needs auto, low, balanced, medium or high, not '" + v + "'";
            }
        } else if (a == "--data-dir")
            value(o.dataDir);
        else if (a == "--scene")
            value(o.scene);
        else if (a == "--autoplay")
            value(o.autoplay);
        else if (a == "--screenshot")
            value(o.screenshot);
        else if (a == "--remote-config")
            value(o.remoteConfig);
        else if (a == "--ads-sandbox")
            value(o.adsSandbox);
        else if (a == "--device-profile")
            value(o.deviceProfile);
        else if (a == "--build-settings")
            value(o.buildSettings);
        else if (a == "--nav-cache")
            value(o.navCache);
        else if (a == "--ad-events")
            value(o.adEvents);
        else
            o.error = "unknown option '" + a + "' (see --help)";
        // Tested after every argument, so the message shown is that of the first mistake and a
        // later one cannot overwrite it.
        if (!o.error.empty()) break;
    }
    // An empty string means "not given" for the text options, so --autoplay followed by an empty
    // argument is refused here as well.
    if (o.error.empty() && !o.adEvents.empty() && o.autoplay.empty())
        o.error = "--ad-events needs --autoplay (the session whose ad events it records)";
    // A screenshot needs both a window to draw in and a known last frame. --fast is not refused,
    // because ToRunConfig keeps the window for --fast with --screenshot.
    if (o.error.empty() && !o.screenshot.empty()) {
        if (o.headless)
            o.error = "--screenshot needs the window (drop --headless)";
        else if (!o.frames && !o.seconds && o.autoplay.empty())
            o.error = "--screenshot needs --frames N, --seconds S or --autoplay (the frame to keep)";
    }
    // Headless runs draw nothing, so there is no frame cap to lift.
    if (o.error.empty() && o.uncapped && (o.headless || o.fast))
        o.error =
            "--uncapped lifts the window's vsync and frame cap; a headless run has neither "
            "(--fast runs it as fast as the CPU allows)";
    return o;
}

// Copies the paths, the seed and the clock and window mode. Window size, density, quality, scene,
// run limits and the screenshot and event files are not passed on here; they have to be read from
// Options itself. An absent seed is handed over as absent and not replaced by a number.
engine::RunConfig Options::ToRunConfig() const {
    engine::RunConfig c;
    c.dataDir = dataDir;
    c.remoteConfig = remoteConfig;
    c.adsSandbox = adsSandbox;
    c.deviceProfile = deviceProfile;
    c.buildSettings = buildSettings;
    c.navCache = navCache;
    c.seed = seed;
    // --fast runs headless, unless a screenshot asks for the window: that draws every frame
    // of the virtual clock, so the same command makes the same picture.
    c.headless = headless || (fast && screenshot.empty());
    c.fast = fast;
    return c;
}

std::string Options::Usage(const std::vector<std::string>& scenes) {
    // The raw string is printed exactly as laid out, line breaks and indentation included. Its
    // defaults and limits are typed by hand: 1280x720, for one, has to follow the initial width
    // and height in Options.h.
    std::string text = R"(rickshaw - an auto-rickshaw driving game

usage: rickshaw [options]
       rickshaw pacing --remote-config A.json [options]   (see rickshaw pacing --help)

  (no options)            play in a window (1280 x 720, F11 for fullscreen)
  --headless              no window; real time
  --fast                  virtual clock: run as fast as the CPU allows (headless; with
                          --screenshot in a window, which then draws the same frames at
                          every run)
  --autoplay MODE         an autopilot plays: career[:LEVEL], endless[:SECONDS], tour,
                          crash (into a building in career level 1),
                          pause (career level 1's pause card with its rectangle banner),
                          or player:PROFILE[:SECONDS] (new, returning, offline, low-memory)
  --ad-events FILE        with --autoplay: the session's ad events as JSON lines
  --frames N              stop after N frames
  --seconds S             stop after S seconds of game time (at most 1000000)
  --screenshot FILE.png   write the last frame as PNG (with --frames, --seconds or --autoplay)
  --size WxH              window size in pixels (default 1280x720)
  --dpi N                 the screen's dots per inch the game lays out for (default: the
                          display's; 160 is one pixel per dp, a phone has 240 to 560)
  --uncapped              window mode: no vsync and no frame cap (measuring speed)
  --quality LEVEL         auto, low, balanced, medium or high for this run (the settings
                          panel's choice is kept; auto, its default, lets the governor pick
                          from the frame times)
  --scene NAME            start in the named scene instead of the start-up scene
  --data-dir DIR          folder for settings and caches
                          (default $RICKSHAW_DATA_DIR, else $XDG_DATA_HOME/tarnwick/rickshaw)
  --remote-config URL     remote configuration document (http, https or file URL, or a path)
  --ads-sandbox FILE      sandbox ad network configuration
  --device-profile FILE   device profile (memory, country, locale)
  --build-settings FILE   ad unit ids, SDK key and links of this build
                          (without these four: the shipped files, from $RICKSHAW_CONFIG_DIR when set)
  --nav-cache DIR          keep baked navigation meshes in DIR and take them back from there
                          (runs of the same levels bake each once)
  --seed N                seed of the random generator (default: drawn from the system at launch)
  --verbose               keep the log on even when the game switches it off
  --version               version and build commit
  --help                  this text

scenes (--scene):
)";
    std::string line = " ";
    for (size_t i = 0; i < scenes.size(); ++i) {
        // A name with a space is shown in quotes, the way it must be typed in a shell to arrive as
        // one argument.
        std::string name = scenes[i].find(' ') == std::string::npos ? scenes[i] : "\"" + scenes[i] + "\"";
        // The 2 stands for the space before the name and the comma after it, so rows end by column
        // 78. With 60 characters in the row, a name of 16 still fits (60 + 16 + 2 = 78) and one of
        // 17 starts a new row.
        if (line.size() + name.size() + 2 > 78) {
            text += line + "\n";
            line = " ";
        }
        line += " " + name + (i + 1 < scenes.size() ? "," : "");
    }
    // The loop writes a row only when the next name does not fit, so the last row is still pending
    // here.
    text += line + "\n";
    text += R"(
exit codes:
  0    the autopilot reached its goal, or the game ended normally
  1    the autopilot did not reach its goal (or the window failed)
  2    a usage or configuration error (nothing was started)
  130  stopped by SIGINT (Ctrl+C), 143 stopped by SIGTERM
)";
    return text;
}

}  // namespace app

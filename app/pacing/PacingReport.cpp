/*
 * Renders the statistics of a pacing study as a plain-text table and as a self-contained HTML
 * page. Both outputs walk the same list of rows; a row picks one value out of a PacingStats and
 * names the unit that decides its rounding, so figures read alike in both. A non-empty second
 * configuration name switches both to three columns, and each group must then carry its second
 * statistics. The page also draws the sessions as SVG charts on one shared time scale.
 */
#include "app/pacing/PacingReport.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

namespace app::pacing {

namespace {

// Sets the precision in two places, Format for printing and Difference for rounding before it
// subtracts. A new unit or precision needs the same change in both.
enum class Unit { Seconds, Count, Rate, Share };

// The getter returns an optional so that a figure without data, such as the median gap when no
// session had two ads, prints as a dash and not as zero.
struct Row {
    // Html inserts this without Escape, so it must not hold ampersands or angle brackets.
    const char* label;
    Unit unit;
    std::function<std::optional<double>(const PacingStats&)> value;
};

// Built once, on the first call. The order here is the order of the table lines in both outputs.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        {"first full-screen ad, median", Unit::Seconds, [](const PacingStats& s) { return s.firstAdMedian; }},
        {"first full-screen ad, 90th percentile", Unit::Seconds,
         [](const PacingStats& s) { return s.firstAdP90; }},
        {"sessions without a full-screen ad", Unit::Count,
         [](const PacingStats& s) { return std::optional<double>(s.sessionsWithoutFullScreenAd); }},
        {"full-screen ads shown", Unit::Count,
         [](const PacingStats& s) { return std::optional<double>(s.fullScreenAds); }},
        {"full-screen ads per 10 minutes", Unit::Rate,
         [](const PacingStats& s) { return std::optional<double>(s.fullScreenPer10Min); }},
        {"play time under a full-screen ad", Unit::Share,
         [](const PacingStats& s) { return std::optional<double>(s.shareUnderFullScreen); }},
        {"screen time with a banner", Unit::Share,
         [](const PacingStats& s) { return std::optional<double>(s.shareWithBanner); }},
        {"rewarded videos shown", Unit::Count,
         [](const PacingStats& s) { return std::optional<double>(s.rewardedShown); }},
        {"rewarded videos earned", Unit::Count,
         [](const PacingStats& s) { return std::optional<double>(s.rewardedEarned); }},
        {"resume ads shown", Unit::Count,
         [](const PacingStats& s) { return std::optional<double>(s.resumeAds); }},
        {"shortest play between full-screen ads", Unit::Seconds,
         [](const PacingStats& s) { return s.shortestGap; }},
        {"median play between full-screen ads", Unit::Seconds,
         [](const PacingStats& s) { return s.medianGap; }},
    };
    return rows;
}

// With signedValue a positive number gets a plus; a minus comes from the number itself, and zero
// has no sign.
std::string Format(std::optional<double> v, Unit unit, bool signedValue = false) {
    if (!v) return "-";
    char text[32];
    const char* sign = signedValue && *v > 0 ? "+" : "";
    switch (unit) {
        case Unit::Seconds:
            std::snprintf(text, sizeof text, "%s%.0f s", sign, *v);
            break;
        case Unit::Count:
            std::snprintf(text, sizeof text, "%s%.0f", sign, *v);
            break;
        case Unit::Rate:
            std::snprintf(text, sizeof text, "%s%.2f", sign, *v);
            break;
        case Unit::Share:
            std::snprintf(text, sizeof text, "%s%.1f %%", sign, *v * 100);
            break;
    }
    return text;
}

// Of the values as shown, so that a difference never contradicts its two columns.
std::optional<double> Difference(std::optional<double> a, std::optional<double> b, Unit unit) {
    if (!a || !b) return std::nullopt;
    // Rounds to the decimals Format prints. For 10.4 s and 10.6 s the columns read 10 s and 11 s
    // and the difference +1 s; subtracting first would give 0.2 and print +0 s.
    auto shown = [unit](double v) {
        switch (unit) {
            case Unit::Seconds:
            case Unit::Count:
                return std::round(v);
            case Unit::Rate:
                return std::round(v * 100) / 100;
            case Unit::Share:
                // Shares are fractions printed as percentages with one decimal, hence three
                // decimals here: 0.1234 becomes 0.123, shown as 12.3 %.
                return std::round(v * 1000) / 1000;
        }
        return v;
    };
    return shown(*b) - shown(*a);
}

// Never cuts: text that fills the width or exceeds it comes back unchanged and pushes the rest of
// its line to the right.
std::string Pad(const std::string& text, size_t width, bool right) {
    if (text.size() >= width) return text;
    std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// Works for element text and double-quoted attributes; single quotes pass through, so the result
// must not go into a single-quoted attribute.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Heading(const PacingReport::Group& g) {
    // The finished sessions and the total add up both configurations, while the count per
    // configuration is A's: with 20 sessions each, 18 and 19 of them finished, the heading says 20
    // sessions and 37 of 40.
    int ended = g.a.playedToTheEnd + (g.b ? g.b->playedToTheEnd : 0);
    int total = g.a.sessions + (g.b ? g.b->sessions : 0);
    return g.label + " (" + std::to_string(g.a.sessions) + " sessions per configuration, " +
           std::to_string(ended) + " of " + std::to_string(total) + " played to the end)";
}

// The legend in Html repeats these three colour codes, so change them together.
const char* AdColour(const std::string& format) {
    if (format == "interstitial") return "#d9480f";
    if (format == "rewarded") return "#2f9e44";
    return "#7048e8";  // app-open
}

// A stable pale colour per scene name.
std::string SceneColour(const std::string& scene) {
    static const char* palette[] = {"#dbe4ff", "#fff3bf", "#d3f9d8", "#ffe3e3", "#e5dbff",
                                    "#c5f6fa", "#ffec99", "#e9ecef", "#fcc2d7", "#d0ebff"};
    // Within a run a name keeps its colour in every chart. With ten colours two scenes can share
    // one, which is why the bands also carry the scene name as a title.
    size_t h = std::hash<std::string>{}(scene);
    return palette[h % (sizeof palette / sizeof palette[0])];
}

}  // namespace

std::string PacingReport::Text() const {
    std::string out;
    bool two = !configB.empty();
    const size_t labelWidth = 40, col = 14;
    for (const Group& g : groups) {
        out += Heading(g) + "\n";
        out += Pad("", labelWidth, false) + Pad("A", col, true);
        if (two) out += Pad("B", col, true) + Pad("B - A", col, true);
        out += "\n";
        for (const Row& r : Rows()) {
            std::optional<double> a = r.value(g.a);
            out += Pad(r.label, labelWidth, false) + Pad(Format(a, r.unit), col, true);
            if (two) {
                // Relies on b being filled in each group whenever configB is set; dereferencing an
                // empty optional is undefined behaviour.
                std::optional<double> b = r.value(*g.b);
                out += Pad(Format(b, r.unit), col, true) +
                       Pad(Format(Difference(a, b, r.unit), r.unit, true), col, true);
            }
            out += "\n";
        }
        // A problem's text names the seed but not the configuration, so the letter is added here.
        for (const std::string& p : g.a.problems) out += "  A " + p + "\n";
        if (g.b)
            for (const std::string& p : g.b->problems) out += "  B " + p + "\n";
        out += "\n";
    }
    out += "A: " + configA + "\n";
    if (two) out += "B: " + configB + "\n";
    return out;
}

std::string PacingReport::Html() const {
    bool two = !configB.empty();
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n";
    // Nothing may come from outside: the page is read offline and attached to reviews.
    h += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
         "'unsafe-inline'\">\n";
    h += "<title>Ad pacing report</title>\n<style>\n"
         "body{font:14px/1.4 sans-serif;color:#212529;margin:24px auto;max-width:1240px;padding:0 12px}\n"
         "h1{font-size:22px}h2{font-size:17px;margin-top:28px}\n"
         "table{border-collapse:collapse;margin:8px 0}td,th{padding:3px 10px;border-bottom:1px solid "
         "#dee2e6}\n"
         "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}\n"
         ".legend span{display:inline-block;margin-right:14px}.legend "
         "i{display:inline-block;width:12px;height:12px;"
         "margin-right:4px;vertical-align:middle}\n"
         "svg{display:block;margin:6px 0}.problem{color:#c92a2a}\n"
         "@media print{body{margin:0;max-width:none}h2{break-after:avoid}svg{break-inside:avoid}}\n"
         "</style></head><body>\n";
    // Reused for the formatted fragments below. snprintf stops at 255 characters, so configuration
    // and scene names, whose length is open, are appended to h directly.
    char line[256];
    std::snprintf(line, sizeof line, "%d sessions per profile, %.0f minutes each, seeds from %u",
                  sessionsPerProfile, minutes, seed);
    h += "<h1>Ad pacing report</h1>\n<p>" + std::string(line) + ".<br>A: " + Escape(configA);
    if (two) h += "<br>B: " + Escape(configB);
    h += "</p>\n";

    for (const Group& g : groups) {
        h += "<h2>" + Escape(Heading(g)) + "</h2>\n<table><tr><th></th><th class=\"n\">A</th>";
        if (two) h += "<th class=\"n\">B</th><th class=\"n\">B - A</th>";
        h += "</tr>\n";
        for (const Row& r : Rows()) {
            std::optional<double> a = r.value(g.a);
            h += "<tr><td>" + std::string(r.label) + "</td><td class=\"n\">" + Escape(Format(a, r.unit)) +
                 "</td>";
            if (two) {
                std::optional<double> b = r.value(*g.b);
                h += "<td class=\"n\">" + Escape(Format(b, r.unit)) + "</td><td class=\"n\">" +
                     Escape(Format(Difference(a, b, r.unit), r.unit, true)) + "</td>";
            }
            h += "</tr>\n";
        }
        h += "</table>\n";
        for (const std::string& p : g.a.problems) h += "<p class=\"problem\">A " + Escape(p) + "</p>\n";
        if (g.b)
            for (const std::string& p : g.b->problems) h += "<p class=\"problem\">B " + Escape(p) + "</p>\n";
    }

    h +=
        "<h2>Sessions</h2>\n<p class=\"legend\"><span><i style=\"background:#d9480f\"></i>interstitial</span>"
        "<span><i style=\"background:#2f9e44\"></i>rewarded</span><span><i style=\"background:#7048e8\"></i>"
        "app-open (resume)</span><span><i style=\"background:#1c7ed6\"></i>top banner on screen</span>"
        "<span>bands: scenes</span></p>\n";
    const double width = 1000, labelWidth = 190, rowHeight = 18;
    // Starts at the planned length and grows if a session ran longer, so late events stay inside
    // the drawing and all charts can be compared.
    double longest = minutes * 60;
    for (const SessionTimeline& s : sessions) longest = std::max(longest, s.length);
    // The map sorts by key, so order keeps the sequence in which the groups first appear. The
    // pointers refer to elements of sessions, which doesn't change during this call.
    std::map<std::string, std::vector<const SessionTimeline*>> byGroup;
    std::vector<std::string> order;
    for (const SessionTimeline& s : sessions) {
        std::string key = s.profile + " / " + s.config;
        if (!byGroup.count(key)) order.push_back(key);
        byGroup[key].push_back(&s);
    }
    for (const std::string& key : order) {
        const auto& rows = byGroup[key];
        // 18 units per session plus 20 for the minute numbers at the bottom: 20 sessions give 380.
        double height = rowHeight * static_cast<double>(rows.size()) + 20;
        std::snprintf(
            line, sizeof line,
            "<svg width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" role=\"img\" aria-label=\"",
            labelWidth + width + 10, height, labelWidth + width + 10, height);
        h += "<h3>" + Escape(key) + "</h3>\n" + line + Escape(key) + " timelines\">\n";
        // Turns seconds into a horizontal position right of the labels: with longest at 900, 450 s
        // lands at 190 + 500 = 690.
        auto x = [&](double t) { return labelWidth + t / longest * width; };
        // The minute lines come first because SVG paints in document order and the bars must lie
        // over them.
        for (int m = 0; m <= static_cast<int>(longest / 60); m += 1) {
            std::snprintf(line, sizeof line,
                          "<line x1=\"%.1f\" y1=\"0\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#e9ecef\"/>"
                          "<text x=\"%.1f\" y=\"%.0f\" font-size=\"10\" fill=\"#868e96\">%d</text>\n",
                          x(m * 60.0), x(m * 60.0), height - 12, x(m * 60.0) + 2, height - 2, m);
            h += line;
        }
        double y = 2;
        for (const SessionTimeline* s : rows) {
            std::snprintf(line, sizeof line, "<text x=\"0\" y=\"%.1f\" font-size=\"11\"%s>seed %u%s</text>\n",
                          y + 12, s->status == "ok" ? "" : " fill=\"#c92a2a\"", s->seed,
                          s->status == "ok" ? "" : (" - " + s->status).c_str());
            h += line;
            for (const SessionTimeline::Band& b : s->scenes) {
                // A scene left at once has no duration; the minimum width of half a unit keeps it
                // visible.
                std::snprintf(line, sizeof line,
                              "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"14\" fill=\"%s\"><title>",
                              x(b.start), y, std::max(0.5, x(b.end) - x(b.start)),
                              SceneColour(b.scene).c_str());
                h += line + Escape(b.scene) + "</title></rect>\n";
            }
            for (auto [from, to] : s->banner) {
                // This strip covers the lowest 3 units of the 14-unit scene band. The ad bars end
                // where it begins, so they don't hide it.
                std::snprintf(line, sizeof line,
                              "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"3\" fill=\"#1c7ed6\"/>\n",
                              x(from), y + 11, std::max(0.5, x(to) - x(from)));
                h += line;
            }
            for (const SessionTimeline::Ad& a : s->ads) {
                // With longest at 900, one second is about 1.1 units wide, so the minimum of 3
                // keeps a very short ad visible. The title still gives the recorded duration.
                std::snprintf(line, sizeof line,
                              "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"10\" "
                              "fill=\"%s\"><title>%s at %.0f s "
                              "for %.0f s</title></rect>\n",
                              x(a.start), y + 1, std::max(3.0, x(a.end) - x(a.start)), AdColour(a.format),
                              a.format.c_str(), a.start, a.end - a.start);
                h += line;
            }
            y += rowHeight;
        }
        h += "</svg>\n";
    }
    h += "<p>Times are seconds of play from the start of each session (the clock the ad pacing runs "
         "on).</p>\n";
    h += "</body></html>\n";
    return h;
}

}  // namespace app::pacing

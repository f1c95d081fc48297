/*
 * Builds the report's drawings as SVG and HTML text. Each drawing first fixes its scale from the
 * data, turns values into coordinates with small local functions, then formats one shape at a time
 * into a fixed buffer and appends it to the result. Titles are escaped and appended outside that
 * buffer, so their length is not bound by it. The timelines and their legend take colours from the
 * same functions, which keeps swatches and marks in step. Nothing is kept between calls.
 */
#include "app/pacing/ReportCharts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace app::pacing {

namespace {
constexpr const char* kBannerColour = "#1c7ed6";
// The strip uses the first two for A and B; the line chart goes through all of them in series
// order.
const char* kSeriesColours[] = {"#1971c2", "#e8590c", "#2f9e44", "#9c36b5", "#c2255c", "#0c8599"};

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", v);
    return text;
}

// The unit "%" expects a fraction and scales it, so 0.256 becomes "25.6 %". Other units get two
// decimals, as in "3.50 s", and an empty unit leaves no trailing space.
std::string Figure(double v, const std::string& unit) {
    char text[48];
    if (unit == "%")
        std::snprintf(text, sizeof text, "%.1f %%", v * 100);
    else
        std::snprintf(text, sizeof text, "%.2f%s%s", v, unit.empty() ? "" : " ", unit.c_str());
    return text;
}
}  // namespace

// Makes text fit both for element content and for attributes in double quotes. Single quotes pass
// unchanged, so an attribute holding this text must use double quotes. Going through the input
// once keeps the ampersands of the inserted entities from being escaped again.
std::string ReportCharts::Escape(const std::string& text) {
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

const char* ReportCharts::AdColour(const std::string& format) {
    if (format == "interstitial") return "#d9480f";
    if (format == "rewarded") return "#2f9e44";
    // Any format other than the two above ends up here too.
    return "#7048e8";  // app-open
}

std::string ReportCharts::SceneColour(const std::string& scene) {
    static const char* palette[] = {"#dbe4ff", "#fff3bf", "#d3f9d8", "#ffe3e3", "#e5dbff",
                                    "#c5f6fa", "#ffec99", "#e9ecef", "#fcc2d7", "#d0ebff"};
    // The colour depends on the name alone, so a scene looks the same in every row and in the
    // legend, whatever the order of drawing. Two scenes can share a colour, as the hash is reduced
    // to the size of the palette.
    size_t h = std::hash<std::string>{}(scene);
    return palette[h % (sizeof palette / sizeof palette[0])];
}

std::string ReportCharts::Legend(const std::vector<std::string>& scenes) {
    std::string h = "<p class=\"legend\">";
    // The shape is extra CSS added to the swatch's style, so it has to begin with a semicolon; the
    // banner uses it to get a flat bar.
    auto item = [&](const std::string& colour, const std::string& label, const char* shape = "") {
        h += "<span><i style=\"background:" + colour + shape + "\"></i>" + Escape(label) + "</span>";
    };
    item(AdColour("interstitial"), "interstitial");
    item(AdColour("rewarded"), "rewarded video");
    item(AdColour("app-open"), "app-open");
    item(kBannerColour, "top banner on screen", ";height:4px");
    h += "<br>scene bands: ";
    for (const std::string& s : scenes) item(SceneColour(s), s);
    h += "</p>\n";
    return h;
}

std::string ReportCharts::Timelines(const std::string& title, const std::vector<const SessionTimeline*>& rows,
                                    double seconds) {
    const double width = 1000, labelWidth = 150, rowHeight = 18, axis = 30;
    double longest = seconds;
    // The axis grows past the requested length when a session ran longer, and all rows share it,
    // so equal times line up vertically.
    for (const SessionTimeline* s : rows) longest = std::max(longest, s->length);
    const double height = rowHeight * static_cast<double>(rows.size()) + axis;
    // With a longest session of 600 s, the moment 300 s lands at 150 + 500 = 650.
    auto x = [&](double t) { return labelWidth + t / longest * width; };
    char line[512];
    std::snprintf(line, sizeof line,
                  "<svg width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\" role=\"img\" aria-label=\"",
                  labelWidth + width + 20, height, labelWidth + width + 20, height);
    std::string h = line + Escape(title) + "\">\n";
    // Minute marks thin out as the axis grows: every minute up to 10 minutes, every second one up
    // to 30, every fifth beyond. A 45-minute axis is marked 0, 5, 10 and so on to 45.
    const int step = longest > 1800 ? 5 : longest > 600 ? 2 : 1;
    for (int m = 0; m <= static_cast<int>(longest / 60); m += step) {
        std::snprintf(line, sizeof line,
                      "<line x1=\"%.1f\" y1=\"0\" x2=\"%.1f\" y2=\"%.0f\" stroke=\"#dee2e6\"/>"
                      "<text x=\"%.1f\" y=\"%.0f\" font-size=\"10\" fill=\"#495057\" "
                      "text-anchor=\"middle\">%d</text>\n",
                      x(m * 60.0), x(m * 60.0), height - axis + 2, x(m * 60.0), height - axis + 14, m);
        h += line;
    }
    std::snprintf(
        line, sizeof line,
        "<text x=\"%.1f\" y=\"%.0f\" font-size=\"11\" fill=\"#495057\" text-anchor=\"middle\">minutes "
        "of play</text>\n",
        labelWidth + width / 2, height - 3);
    h += line;
    double y = 2;
    for (const SessionTimeline* s : rows) {
        // A session that did not end as "ok" gets a red label with its status appended.
        std::snprintf(line, sizeof line, "<text x=\"0\" y=\"%.1f\" font-size=\"11\"%s>%s seed %u%s</text>\n",
                      y + 12, s->status == "ok" ? "" : " fill=\"#c92a2a\"", s->config.c_str(), s->seed,
                      s->status == "ok" ? "" : (" - " + s->status).c_str());
        h += line;
        // SVG paints later shapes over earlier ones, so the scene bands come first as the
        // background, then the banner, then the ads.
        for (const SessionTimeline::Band& b : s->scenes) {
            std::snprintf(line, sizeof line,
                          "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"14\" fill=\"%s\"><title>",
                          x(b.start), y, std::max(0.5, x(b.end) - x(b.start)), SceneColour(b.scene).c_str());
            h += line + Escape(b.scene) + "</title></rect>\n";
        }
        // The banner strip takes the lowest 3 units of the 14-unit band, starting just where the
        // ad marks end, so neither hides the other.
        for (auto [from, to] : s->banner) {
            std::snprintf(line, sizeof line,
                          "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"3\" fill=\"%s\"/>\n", x(from),
                          y + 11, std::max(0.5, x(to) - x(from)), kBannerColour);
            h += line;
        }
        for (const SessionTimeline::Ad& a : s->ads) {
            // Short ads are widened to 3 units to stay visible and easy to hover: on a 3600 s axis
            // a 5 s ad would be only 1.4 wide. The title still gives the true duration.
            std::snprintf(
                line, sizeof line,
                "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"10\" fill=\"%s\"><title>%s (%s "
                "request) at %.1f s for %.1f s</title></rect>\n",
                x(a.start), y + 1, std::max(3.0, x(a.end) - x(a.start)), AdColour(a.format),
                Escape(a.format).c_str(), Escape(a.kind).c_str(), a.start, a.end - a.start);
            h += line;
        }
        y += rowHeight;
    }
    h += "</svg>\n";
    return h;
}

std::string ReportCharts::Strip(const std::string& title, const std::vector<double>& a,
                                const std::vector<double>& b, const std::string& unit) {
    const double width = 360, left = 30, height = b.empty() ? 52 : 74;
    // Both bounds start at zero, so the scale contains zero even when all values lie far from it,
    // and A and B share one scale.
    double low = 0, high = 0;
    for (const auto* list : {&a, &b})
        for (double v : *list) high = std::max(high, v), low = std::min(low, v);
    // When every value is zero the range would be empty and the mapping below would divide by
    // zero; a span of 1 puts the dots at the left end instead.
    if (high <= low) high = low + 1;
    // The margins leave 300 units for the values: on a scale from 0 to 8, the value 2 lands at 30
    // + 75 = 105.
    auto x = [&](double v) { return left + (v - low) / (high - low) * (width - 2 * left); };
    char line[256];
    std::snprintf(line, sizeof line, "<svg width=\"%.0f\" height=\"%.0f\" role=\"img\" aria-label=\"", width,
                  height);
    std::string h =
        line + Escape(title) + "\"><text x=\"0\" y=\"12\" font-size=\"11\">" + Escape(title) + "</text>\n";
    double y = 28;
    for (const auto& [name, list] : {std::pair{"A", &a}, std::pair{"B", &b}}) {
        // An empty list takes up no row, so B moves to the first one when A has no values; its
        // colour follows the name and stays the same.
        if (list->empty()) continue;
        std::snprintf(line, sizeof line, "<text x=\"0\" y=\"%.0f\" font-size=\"10\">%s</text>", y + 4, name);
        h += line;
        for (double v : *list) {
            // Dots are translucent so that sessions with equal or close values show up as a darker
            // spot.
            std::snprintf(
                line, sizeof line,
                "<circle cx=\"%.1f\" cy=\"%.0f\" r=\"3\" fill=\"%s\" fill-opacity=\"0.55\"><title>%s</title>"
                "</circle>",
                x(v), y, name[0] == 'A' ? kSeriesColours[0] : kSeriesColours[1], Figure(v, unit).c_str());
            h += line;
        }
        h += "\n";
        y += 20;
    }
    std::snprintf(line, sizeof line,
                  "<text x=\"%.0f\" y=\"%.0f\" font-size=\"9\" fill=\"#868e96\">%s</text><text x=\"%.0f\" "
                  "y=\"%.0f\" font-size=\"9\" fill=\"#868e96\" text-anchor=\"end\">%s</text></svg>\n",
                  left, height - 2, Figure(low, unit).c_str(), width - left, height - 2,
                  Figure(high, unit).c_str());
    return h + line;
}

std::string ReportCharts::Lines(const std::string& title, const std::string& xLabel,
                                const std::vector<std::string>& xs, const std::vector<Series>& series,
                                const std::string& unit) {
    const double width = 400, height = 276, left = 64, right = 16, top = 28, bottom = 72;
    // The value axis starts at zero and counts the upper ends of the intervals as well as the
    // points, so that the interval bars fit under the top line.
    double most = 0;
    for (const Series& s : series)
        for (const Point& p : s.points)
            most = std::max({most, p.value, p.interval ? p.interval->second : 0.0});
    // Keeps the logarithm below defined when there are no points or all of them are zero.
    if (most <= 0) most = 1;
    // A round step (1, 2 or 5 times a power of ten) and as many as reach the largest value.
    const double raw = most / 4, magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    // For a largest value of 13, raw is 3.25 and the magnitude 1, so the step becomes 5, three
    // ticks are needed and the axis ends at 15.
    const double norm = raw / magnitude;
    const double step = (norm <= 1 ? 1 : norm <= 2 ? 2 : norm <= 5 ? 5 : 10) * magnitude;
    // The small subtraction absorbs rounding in the division: a quotient of 3.0000000001 gives
    // three ticks, not a fourth empty one.
    const int ticks = std::max(1, static_cast<int>(std::ceil(most / step - 1e-9)));
    const double high = step * ticks;
    // Labels are categories and are spaced evenly, whatever numbers they hold: three of them sit
    // at 64, 224 and 384. A single one is centred, which also avoids dividing by zero.
    auto x = [&](size_t i) {
        return xs.size() < 2 ? left + (width - left - right) / 2
                             : left + static_cast<double>(i) / static_cast<double>(xs.size() - 1) *
                                          (width - left - right);
    };
    // SVG's y grows downwards, so the value is flipped: zero falls at 204 and the axis maximum at
    // 28.
    auto y = [&](double v) { return top + (1 - v / high) * (height - top - bottom); };
    char line[512];
    std::snprintf(line, sizeof line, "<svg width=\"%.0f\" height=\"%.0f\" role=\"img\" aria-label=\"", width,
                  height);
    std::string h = line + Escape(title + " by " + xLabel) +
                    "\">\n<text x=\"0\" y=\"14\" font-size=\"13\" font-weight=\"bold\">" + Escape(title) +
                    "</text>\n";
    for (int tick = 0; tick <= ticks; ++tick) {
        double v = step * tick;
        std::snprintf(
            line, sizeof line,
            "<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#e9ecef\"/><text x=\"%.0f\" "
            "y=\"%.1f\" font-size=\"10\" fill=\"#495057\" text-anchor=\"end\">%s</text>\n",
            left, y(v), width - right, y(v), left - 4, y(v) + 3, Figure(v, unit).c_str());
        h += line;
    }
    for (size_t i = 0; i < xs.size(); ++i) {
        std::snprintf(line, sizeof line,
                      "<text x=\"%.1f\" y=\"%.0f\" font-size=\"10\" fill=\"#495057\" text-anchor=\"middle\">",
                      x(i), height - bottom + 14);
        h += line + Escape(xs[i]) + "</text>\n";
    }
    std::snprintf(line, sizeof line,
                  "<text x=\"%.1f\" y=\"%.0f\" font-size=\"11\" fill=\"#495057\" text-anchor=\"middle\">",
                  left + (width - left - right) / 2, height - bottom + 30);
    h += line + Escape(xLabel) + "</text>\n";
    for (size_t k = 0; k < series.size(); ++k) {
        const char* colour = kSeriesColours[k % (sizeof kSeriesColours / sizeof kSeriesColours[0])];
        const Series& s = series[k];
        std::string path;
        // Stops at the shorter of the points and the labels, so a series with fewer points just
        // ends early. The first point moves the pen, the others draw a line to it.
        for (size_t i = 0; i < s.points.size() && i < xs.size(); ++i)
            path += (i ? " L" : "M") + Number(x(i)) + " " + Number(y(s.points[i].value));
        h += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>\n";
        for (size_t i = 0; i < s.points.size() && i < xs.size(); ++i) {
            const Point& p = s.points[i];
            // Moves the markers of each series sideways so that interval bars at the same label do
            // not cover each other: three series get -4, 0 and 4, two get -2 and 2. The connecting
            // line stays on the label's centre.
            const double offset = (static_cast<double>(k) - static_cast<double>(series.size() - 1) / 2) * 4;
            std::string tip = s.name + ", " + xs[i] + ": " + Figure(p.value, unit);
            if (p.interval) {
                tip += " (95 % interval " + Figure(p.interval->first, unit) + " to " +
                       Figure(p.interval->second, unit) + ")";
                std::snprintf(line, sizeof line,
                              "<line x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" stroke=\"%s\" "
                              "stroke-width=\"2\" stroke-opacity=\"0.6\"/>",
                              x(i) + offset, y(p.interval->first), x(i) + offset, y(p.interval->second),
                              colour);
                h += line;
            }
            std::snprintf(line, sizeof line, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"3.5\" fill=\"%s\"><title>",
                          x(i) + offset, y(p.value), colour);
            h += line + Escape(tip) + "</title></circle>\n";
        }
        // Legend entries run two to a row, with the remainder choosing the column and the integer
        // quotient the row: the fourth entry, k = 3, sits at x 214 and y 262.
        std::snprintf(line, sizeof line,
                      "<rect x=\"%.0f\" y=\"%.0f\" width=\"10\" height=\"10\" fill=\"%s\"/><text x=\"%.0f\" "
                      "y=\"%.0f\" font-size=\"10\">",
                      left + static_cast<double>(k % 2) * 150, height - 28 + static_cast<double>(k / 2) * 14,
                      colour, left + static_cast<double>(k % 2) * 150 + 13,
                      height - 19 + static_cast<double>(k / 2) * 14);
        h += line + Escape(s.name) + "</text>\n";
    }
    h += "</svg>\n";
    return h;
}

}  // namespace app::pacing

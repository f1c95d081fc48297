#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/pacing/SessionTimeline.h"

namespace app::pacing {

// The report page's drawings, as inline SVG (the page loads nothing from outside).
struct ReportCharts {
    // One row per session, in the order given (A and B of a player next to each other): scene
    // bands, the top banner, and a mark at least 2 px wide for each full-screen ad whose hover
    // title names format, request kind and duration; a time axis in minutes.
    static std::string Timelines(const std::string& title, const std::vector<const SessionTimeline*>& rows,
                                 double seconds);
    // The legend of the timelines: ad formats, the banner, and the colour of each scene band.
    static std::string Legend(const std::vector<std::string>& scenes);
    // Per-session values of one figure as dots on a line, A above B.
    static std::string Strip(const std::string& title, const std::vector<double>& a,
                             const std::vector<double>& b, const std::string& unit);
    struct Point {
        double value = 0;
        std::optional<std::pair<double, double>> interval;
    };
    struct Series {
        std::string name;
        std::vector<Point> points;  // one per x label
    };
    // A line per series over categorical x values, with each point's interval as a bar.
    static std::string Lines(const std::string& title, const std::string& xLabel,
                             const std::vector<std::string>& xs, const std::vector<Series>& series,
                             const std::string& unit);

    static std::string Escape(const std::string& text);
    static const char* AdColour(const std::string& format);
    static std::string SceneColour(const std::string& scene);
};

}  // namespace app::pacing

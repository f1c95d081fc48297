/*
 * Renders a finished pacing study twice from the same data: Text gives a plain listing and Html a
 * self-contained page with charts. Both walk the groups, the lint entries and the sweeps in that
 * order, and take their table lines from Rows and SweepFigures, so a figure added there reaches
 * both outputs. The helpers at the top fix how numbers are rounded, signed and compared, which
 * keeps the two outputs in agreement. Neither method changes the report; the groups, statistics
 * and session pointers have to be filled in before either is called.
 */
#include "app/pacing/PacingReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "app/pacing/ReportCharts.h"

namespace app::pacing {

namespace {

using Unit = PacingReport::Unit;
using Row = PacingReport::Row;

// Gives the lambdas below that have a plain number the same return type as those whose figure may
// be missing.
std::optional<double> Of(double v) {
    return v;
}

// The request kinds looked up in the statistics, in the order of the printed lines. A kind that is
// not in this list is left out of the requests table, even if it was counted.
const char* kKinds[] = {"normal", "showroom", "countdown", "resume", "rewarded", "launch"};

// A missing figure prints as "-", which keeps it apart from a real 0. The sign is added by hand
// for positive numbers only, since printf writes the minus itself. Shares are held as fractions:
// 0.1234 prints as "12.3 %".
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
        case Unit::Money:
            std::snprintf(text, sizeof text, "%s%.2f", sign, *v);
            break;
        case Unit::Share:
            std::snprintf(text, sizeof text, "%s%.1f %%", sign, *v * 100);
            break;
    }
    return text;
}

// Rounds to the precision that Format prints, so the two switches have to change together. A share
// keeps three decimals because it is printed as a percentage with one: 0.1234 becomes 0.123, shown
// as 12.3 %.
double Shown(double v, Unit unit) {
    switch (unit) {
        case Unit::Seconds:
        case Unit::Count:
            return std::round(v);
        case Unit::Rate:
        case Unit::Money:
            return std::round(v * 100) / 100;
        case Unit::Share:
            return std::round(v * 1000) / 1000;
    }
    return v;
}

// Of the values as shown, so that a difference never contradicts its two columns.
std::optional<double> Difference(std::optional<double> a, std::optional<double> b, Unit unit) {
    // With 12.4 s and 13.6 s the columns read 12 s and 14 s, so the difference is 2 s; taken from
    // the raw values it would be 1.2 and print as 1 s. If either side is missing there is no
    // difference.
    if (!a || !b) return std::nullopt;
    return Shown(*b, unit) - Shown(*a, unit);
}

// The ends are rounded by Shown before they are formatted, so the printed interval is the one
// Distinguishable judges. Leaving it to printf could differ on ties: 2.5 is rounded to 3 by
// std::round but usually printed as 2 by "%.0f".
std::string IntervalText(const std::optional<Bootstrap::Interval>& i, Unit unit, bool signedValue) {
    if (!i) return "-";
    return "[" + Format(Shown(i->low, unit), unit, signedValue) + ", " +
           Format(Shown(i->high, unit), unit, signedValue) + "]";
}

// Distinguishable when the interval of B - A, as shown, leaves out 0.
bool Distinguishable(const std::optional<Bootstrap::Interval>& i, Unit unit) {
    // An interval from 0.3 s to 5 s is shown as 0 to 5 and so counts as containing 0, while 0.6 s
    // to 5 s is shown as 1 to 5 and does not. No interval also gives false, so callers test for
    // one first and don't print "not distinguishable" next to a "-".
    return i && !(Shown(i->low, unit) <= 0 && 0 <= Shown(i->high, unit));
}

// Text that is too long is returned whole: the columns to its right shift, but nothing is cut off.
std::string Pad(const std::string& text, size_t width, bool right) {
    if (text.size() >= width) return text;
    std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

using Esc = ReportCharts;

// The sessions per configuration are taken from A, while the two other counts add up both sides.
// With 20 sessions on A and 20 on B, it reads "20 sessions per configuration, ... of 40 played to
// the end".
std::string Heading(const PacingReport::Group& g) {
    int ended = g.a.playedToTheEnd + (g.b ? g.b->playedToTheEnd : 0);
    int total = g.a.sessions + (g.b ? g.b->sessions : 0);
    return g.label + " (" + std::to_string(g.a.sessions) + " sessions per configuration, " +
           std::to_string(ended) + " of " + std::to_string(total) + " played to the end)";
}

std::string Seconds2(double t) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", t);
    return text;
}

struct KindLine {
    std::string kind;
    PacingStats::Requests a, b;
};

// Produces a line for each kind in kKinds, in that order, whether or not it was requested. A side
// without the kind keeps its empty Requests, and so does b when there is no second configuration.
std::vector<KindLine> KindLines(const PacingReport::Group& g) {
    std::vector<KindLine> out;
    for (const char* k : kKinds) {
        KindLine l{k, {}, {}};
        if (auto it = g.a.requests.find(k); it != g.a.requests.end()) l.a = it->second;
        if (g.b)
            if (auto it = g.b->requests.find(k); it != g.b->requests.end()) l.b = it->second;
        out.push_back(l);
    }
    return out;
}

// The union of both sides' reasons, sorted by the set, so a reason that only B met still gets a
// line and A shows 0 there through CountOf.
std::vector<std::string> Reasons(const PacingReport::Group& g) {
    std::set<std::string> keys;
    for (const auto& [k, n] : g.a.refusalReasons) keys.insert(k);
    if (g.b)
        for (const auto& [k, n] : g.b->refusalReasons) keys.insert(k);
    return {keys.begin(), keys.end()};
}

// Uses find because the maps are const here, where operator[] is not available.
int CountOf(const std::map<std::string, int>& m, const std::string& key) {
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

std::string ResumeLine(const PacingStats& s) {
    return std::to_string(s.comebacks) + " returns from another app; the game asked for an ad " +
           std::to_string(s.resumeAsked) + " times and showed " +
           std::to_string(CountOf(s.resumeShown, "app-open")) + " app-open and " +
           std::to_string(CountOf(s.resumeShown, "interstitial")) + " interstitial";
}

// A kind without entries has no key in the result. Callers keep a non-const copy and read it with
// operator[], which then adds and returns 0. The config is matched by the name in the entry, "A"
// or "B".
std::map<PacingLint::Kind, int> LintCounts(const std::vector<PacingLint::Entry>& lint,
                                           const std::string& config) {
    std::map<PacingLint::Kind, int> out;
    for (const PacingLint::Entry& e : lint)
        if (e.config == config) ++out[e.kind];
    return out;
}

// Sets the order of the lint kinds in both outputs. A kind added to the enum is neither counted
// nor listed until it is added here as well.
const PacingLint::Kind kLintKinds[] = {PacingLint::Kind::CloseAds, PacingLint::Kind::RewardedNeverShown,
                                       PacingLint::Kind::BannerUnderAd, PacingLint::Kind::AdInFirstSession};

// One figure followed across the values of a sweep. The same stat gives the figure itself and goes
// to the bootstrap for its interval, so both measure the same thing.
struct SweepFigure {
    const char* title;
    Unit unit;
    Bootstrap::Stat stat;
    const char* chartUnit;
};

// Built on the first call and kept for the life of the program, so references to the entries stay
// valid.
const std::vector<SweepFigure>& SweepFigures() {
    static const std::vector<SweepFigure> figures = {
        {"full-screen ads per 10 minutes", Unit::Rate,
         [](const PacingStats& s) { return Of(s.fullScreenPer10Min); }, ""},
        {"play time under a full-screen ad", Unit::Share,
         [](const PacingStats& s) { return Of(s.shareUnderFullScreen); }, "%"},
        {"revenue per player-hour", Unit::Money, [](const PacingStats& s) { return Of(s.revenuePerHour); },
         ""},
    };
    return figures;
}

}  // namespace

// The lines of the comparison table, shared by Text and Html. Each value function is applied to a
// whole group's statistics, handed to the bootstrap for the interval of B - A, and, where the row
// is marked true at the end, applied to single sessions for the strips in Html. It therefore has
// to cope with the statistics of one session and return nullopt when there is no figure.
const std::vector<Row>& PacingReport::Rows() {
    static const std::vector<Row> rows = {
        {"first full-screen ad, median", Unit::Seconds, [](const PacingStats& s) { return s.firstAdMedian; },
         true},
        {"first full-screen ad, 90th percentile", Unit::Seconds,
         [](const PacingStats& s) { return s.firstAdP90; }},
        {"first interstitial, median", Unit::Seconds,
         [](const PacingStats& s) { return s.firstInterstitialMedian; }, true},
        {"first interstitial, 90th percentile", Unit::Seconds,
         [](const PacingStats& s) { return s.firstInterstitialP90; }},
        {"sessions without a full-screen ad", Unit::Count,
         [](const PacingStats& s) { return Of(s.sessionsWithoutFullScreenAd); }},
        {"full-screen ads shown", Unit::Count, [](const PacingStats& s) { return Of(s.fullScreenAds); }},
        {"full-screen ads per 10 minutes", Unit::Rate,
         [](const PacingStats& s) { return Of(s.fullScreenPer10Min); }, true},
        {"play time under a full-screen ad", Unit::Share,
         [](const PacingStats& s) { return Of(s.shareUnderFullScreen); }, true},
        {"screen time with a banner", Unit::Share,
         [](const PacingStats& s) { return Of(s.shareWithBanner); }},
        {"revenue per player-hour", Unit::Money, [](const PacingStats& s) { return Of(s.revenuePerHour); },
         true},
        {"rewarded videos shown", Unit::Count, [](const PacingStats& s) { return Of(s.rewardedShown); }},
        {"rewarded videos earned", Unit::Count, [](const PacingStats& s) { return Of(s.rewardedEarned); }},
        {"launch app-open ads shown", Unit::Count, [](const PacingStats& s) { return Of(s.launchAds); }},
        {"returns from another app", Unit::Count, [](const PacingStats& s) { return Of(s.comebacks); }},
        {"resume requests decided", Unit::Count, [](const PacingStats& s) { return Of(s.resumeAsked); }},
        {"resume ads shown", Unit::Count, [](const PacingStats& s) { return Of(s.resumeAds); }},
        {"shortest play between full-screen ads", Unit::Seconds,
         [](const PacingStats& s) { return s.shortestGap; }},
        {"median play between full-screen ads", Unit::Seconds,
         [](const PacingStats& s) { return s.medianGap; }},
    };
    return rows;
}

std::string PacingReport::Text() const {
    std::string out;
    // A second configuration is recognised by its path. Whenever this is true, each group must
    // have its b filled in, since the table rows below dereference it without a test.
    const bool two = !configB.empty();
    char line[256];
    // The buffer takes only numbers and fixed words. Paths and notes are appended as strings
    // instead, because snprintf would cut them at the end of the buffer.
    std::snprintf(line, sizeof line, "%d sessions per profile, %g minutes each, --seed %u%s\n",
                  sessionsPerProfile, minutes, seed, partial ? " - PARTIAL: " : "");
    out += line;
    if (partial) out += "  " + partialNote + "\n";
    auto changes = [&](const char* name, const std::string& path, const std::vector<std::string>& list) {
        out += std::string(name) + ": " + path + "\n";
        if (list.empty()) out += "  every parameter at its built-in default\n";
        for (const std::string& c : list) out += "  " + c + "\n";
    };
    changes("A", configA, changesA);
    if (two) {
        changes("B", configB, changesB);
        out += "B - A parameters:\n";
        if (parameterDifferences.empty()) out += "  none: A and B are the same in effect\n";
        for (const std::string& d : parameterDifferences) out += "  " + d + "\n";
    }
    for (const std::string& w : warnings) out += "warning: " + w + "\n";
    out += "revenue: " + revenueSource + "\n\n";

    const size_t labelWidth = 40, col = 14;
    for (const Group& g : groups) {
        out += Heading(g) + "\n";
        out += Pad("", labelWidth, false) + Pad("A", col, true);
        if (two) out += Pad("B", col, true) + Pad("B - A", col, true) + "  95 % interval of B - A";
        out += "\n";
        for (const Row& r : Rows()) {
            std::optional<double> a = r.value(g.a);
            out += Pad(r.label, labelWidth, false) + Pad(Format(a, r.unit), col, true);
            if (two) {
                std::optional<double> b = r.value(*g.b);
                // The interval comes from the bootstrap and not from the two columns beside it. A
                // group without a bootstrap shows "-" there.
                std::optional<Bootstrap::Interval> i =
                    g.bootstrap ? g.bootstrap->Difference(r.value) : std::nullopt;
                out += Pad(Format(b, r.unit), col, true) +
                       Pad(Format(Difference(a, b, r.unit), r.unit, true), col, true) + "  " +
                       IntervalText(i, r.unit, true);
                // The remark needs an interval: a missing one says nothing about whether A and B
                // differ.
                if (i && !Distinguishable(i, r.unit)) out += "  not distinguishable";
            }
            out += "\n";
        }
        out += "  A resume: " + ResumeLine(g.a) + "\n";
        if (g.b) out += "  B resume: " + ResumeLine(*g.b) + "\n";
        out += "  " + Pad("full-screen requests", 22, false);
        for (const char* h : {"asked", "granted", "refused", "shown"})
            out += Pad(std::string("A ") + h, 11, true);
        if (two)
            for (const char* h : {"asked", "granted", "refused", "shown"})
                out += Pad(std::string("B ") + h, 11, true);
        out += "\n";
        for (const KindLine& l : KindLines(g)) {
            out += "  " + Pad(l.kind, 22, false);
            // Walks the two sides by address, which lets the check below recognise B and leave its
            // four columns out when there is one configuration. The headings above are left out
            // under the same condition.
            for (const PacingStats::Requests* r : {&l.a, &l.b}) {
                if (r == &l.b && !two) break;
                for (int v : {r->asked, r->granted, r->refused, r->shown})
                    out += Pad(std::to_string(v), 11, true);
            }
            out += "\n";
        }
        std::vector<std::string> reasons = Reasons(g);
        out += "  refusals" + std::string(reasons.empty() ? ": none\n" : "\n");
        for (const std::string& k : reasons) {
            out += "    " + Pad(k, 38, false) + Pad(std::to_string(CountOf(g.a.refusalReasons, k)), 8, true);
            if (g.b) out += Pad(std::to_string(CountOf(g.b->refusalReasons, k)), 8, true);
            out += "\n";
        }
        for (const std::string& p : g.a.problems) out += "  A " + p + "\n";
        if (g.b)
            for (const std::string& p : g.b->problems) out += "  B " + p + "\n";
        out += "\n";
    }

    std::snprintf(line, sizeof line, "pacing lint (ads closer than %g s, first %g s of a first session):\n",
                  lintGap, lintFirstSeconds);
    out += line;
    for (const char* config : {"A", "B"}) {
        if (config[0] == 'B' && !two) break;
        // Not const, because counts[k] below inserts a 0 for a kind that has no entries.
        std::map<PacingLint::Kind, int> counts = LintCounts(lint, config);
        for (PacingLint::Kind k : kLintKinds)
            out += "  " + std::string(config) + " " + Pad(PacingLint::Title(k), 46, false) +
                   Pad(std::to_string(counts[k]), 6, true) + "\n";
    }
    for (PacingLint::Kind k : kLintKinds) {
        int listed = 0;
        for (const PacingLint::Entry& e : lint) {
            if (e.kind != k) continue;
            // The test reads the count before raising it, so entries one to five are printed and
            // the sixth is replaced by the "..." line; exactly five entries get no such line. The
            // limit is per kind, with A and B sharing it.
            if (listed++ == 5) {
                out += "    ... (all in the report)\n";
                break;
            }
            out += "    " + e.config + " " + e.profile + " seed " + std::to_string(e.seed) + " at " +
                   Seconds2(e.t) + ": " + e.text + "\n";
        }
    }
    out += "\n";

    for (const Sweep& s : sweeps) {
        out += "sweep " + s.key + " (the first value is the configuration's own)\n";
        for (const auto& [profile, points] : s.profiles) {
            out += "  " + profile + "\n";
            out += "    " + Pad(s.key, 18, false);
            for (const SweepFigure& f : SweepFigures()) out += Pad(f.title, 40, true);
            out += "\n";
            for (const SweepPoint& p : points) {
                out += "    " + Pad(p.value, 18, false);
                for (const SweepFigure& f : SweepFigures()) {
                    // This is the interval of the figure itself, not of a difference, so its ends
                    // are printed without a plus sign.
                    std::optional<Bootstrap::Interval> i =
                        p.bootstrap ? p.bootstrap->Of(f.stat) : std::nullopt;
                    out +=
                        Pad(Format(f.stat(p.stats), f.unit) + " " + IntervalText(i, f.unit, false), 40, true);
                }
                out += "\n";
            }
        }
        out += "\n";
    }
    out += "A: " + configA + "\n";
    if (two) out += "B: " + configB + "\n";
    return out;
}

// Builds the whole page in one string, in the order it is read. Paths, notes, warnings, labels and
// problem texts go through Escape where they are put into markup here, because a "<" or "&" in
// them would otherwise be read as HTML; fixed labels and numbers are added directly. New text that
// comes from the report's data needs the same treatment.
std::string PacingReport::Html() const {
    const bool two = !configB.empty();
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n";
    // Nothing may come from outside: the page is read offline and attached to reviews.
    h += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src "
         "'unsafe-inline'\">\n";
    // The policy above admits inline styles and nothing else, so the style sheet has to stay in
    // the page; a linked sheet, a script or an image would be blocked by the browser. The "keep"
    // class asks the printer not to split a heading from its table.
    h += "<title>Ad pacing report</title>\n<style>\n"
         "body{font:14px/1.4 sans-serif;color:#212529;margin:24px auto;max-width:1240px;padding:0 12px}\n"
         "h1{font-size:22px}h2{font-size:17px;margin-top:28px}h3{font-size:14px;margin:14px 0 4px}\n"
         "table{border-collapse:collapse;margin:8px 0}td,th{padding:3px 10px;border-bottom:1px solid "
         "#dee2e6}\n"
         "td.n,th.n{text-align:right;font-variant-numeric:tabular-nums}td.nd{color:#868e96}\n"
         ".legend span{display:inline-block;margin-right:14px}.legend "
         "i{display:inline-block;width:12px;height:12px;"
         "margin-right:4px;vertical-align:middle}\n"
         "svg{display:block;margin:6px "
         "0}.problem,.partial{color:#c92a2a}.strips{display:flex;flex-wrap:wrap;gap:8px}\n"
         ".keep{break-inside:avoid;page-break-inside:avoid}\n"
         "@media print{body{margin:0;max-width:none}h2,h3{break-after:avoid;page-break-after:avoid}"
         "svg,table{break-inside:avoid}}\n"
         "</style></head><body>\n";
    char line[256];
    std::snprintf(line, sizeof line, "%d sessions per profile, %g minutes each, --seed %u",
                  sessionsPerProfile, minutes, seed);
    h += "<h1>Ad pacing report</h1>\n";
    if (partial) h += "<p class=\"partial\"><b>Partial report:</b> " + Esc::Escape(partialNote) + "</p>\n";
    h += "<p>" + std::string(line) + ". Revenue: " + Esc::Escape(revenueSource) + ".</p>\n";
    auto changes = [&](const char* name, const std::string& path, const std::vector<std::string>& list) {
        h += "<div class=\"keep\"><h3>" + std::string(name) + ": " + Esc::Escape(path) + "</h3><ul>";
        if (list.empty()) h += "<li>every parameter at its built-in default</li>";
        for (const std::string& c : list) h += "<li>" + Esc::Escape(c) + "</li>";
        h += "</ul></div>\n";
    };
    changes("A", configA, changesA);
    if (two) {
        changes("B", configB, changesB);
        h += "<div class=\"keep\"><h3>B - A parameters</h3><ul>";
        if (parameterDifferences.empty()) h += "<li>none: A and B are the same in effect</li>";
        for (const std::string& d : parameterDifferences) h += "<li>" + Esc::Escape(d) + "</li>";
        h += "</ul></div>\n";
    }
    if (!warnings.empty()) {
        h += "<div class=\"keep\"><h3>Warnings</h3><ul>";
        for (const std::string& w : warnings) h += "<li class=\"problem\">" + Esc::Escape(w) + "</li>";
        h += "</ul></div>\n";
    }

    for (const Group& g : groups) {
        h += "<section><div class=\"keep\"><h2>" + Esc::Escape(Heading(g)) +
             "</h2>\n<table><tr><th></th><th class=\"n\">A</th>";
        // The unnamed last heading stands over the "not distinguishable" remark. With two
        // configurations a row has six cells, so headings and row cells have to be changed
        // together.
        if (two)
            h +=
                "<th class=\"n\">B</th><th class=\"n\">B - A</th><th class=\"n\">95 % interval</th><th></th>";
        h += "</tr>\n";
        for (const Row& r : Rows()) {
            std::optional<double> a = r.value(g.a);
            h += "<tr><td>" + std::string(r.label) + "</td><td class=\"n\">" +
                 Esc::Escape(Format(a, r.unit)) + "</td>";
            if (two) {
                std::optional<double> b = r.value(*g.b);
                std::optional<Bootstrap::Interval> i =
                    g.bootstrap ? g.bootstrap->Difference(r.value) : std::nullopt;
                h += "<td class=\"n\">" + Esc::Escape(Format(b, r.unit)) + "</td><td class=\"n\">" +
                     Esc::Escape(Format(Difference(a, b, r.unit), r.unit, true)) + "</td><td class=\"n\">" +
                     Esc::Escape(IntervalText(i, r.unit, true)) + "</td><td class=\"nd\">" +
                     (i && !Distinguishable(i, r.unit) ? "not distinguishable" : "") + "</td>";
            }
            h += "</tr>\n";
        }
        h += "</table></div>\n";
        h += "<p>A resume: " + Esc::Escape(ResumeLine(g.a)) + "." +
             (g.b ? "<br>B resume: " + Esc::Escape(ResumeLine(*g.b)) + "." : "") + "</p>\n";
        for (const std::string& p : g.a.problems) h += "<p class=\"problem\">A " + Esc::Escape(p) + "</p>\n";
        if (g.b)
            for (const std::string& p : g.b->problems)
                h += "<p class=\"problem\">B " + Esc::Escape(p) + "</p>\n";

        h += "<div class=\"keep\"><h3>Full-screen requests by kind</h3><table><tr><th></th>";
        for (const char* c : {"A", "B"}) {
            if (c[0] == 'B' && !two) break;
            for (const char* k : {"asked", "granted", "refused", "shown"})
                h += "<th class=\"n\">" + std::string(c) + " " + k + "</th>";
        }
        h += "</tr>\n";
        for (const KindLine& l : KindLines(g)) {
            h += "<tr><td>" + l.kind + "</td>";
            for (const PacingStats::Requests* r : {&l.a, &l.b}) {
                if (r == &l.b && !two) break;
                for (int v : {r->asked, r->granted, r->refused, r->shown})
                    h += "<td class=\"n\">" + std::to_string(v) + "</td>";
            }
            h += "</tr>\n";
        }
        h += "</table></div>\n<div class=\"keep\"><h3>Refusal reasons</h3>";
        std::vector<std::string> reasons = Reasons(g);
        if (reasons.empty()) {
            h += "<p>No request was refused.</p>";
        } else {
            h += "<table><tr><th>kind: reason</th><th class=\"n\">A</th>";
            if (two) h += "<th class=\"n\">B</th>";
            h += "</tr>\n";
            for (const std::string& k : reasons) {
                h += "<tr><td>" + Esc::Escape(k) + "</td><td class=\"n\">" +
                     std::to_string(CountOf(g.a.refusalReasons, k)) + "</td>";
                if (g.b) h += "<td class=\"n\">" + std::to_string(CountOf(g.b->refusalReasons, k)) + "</td>";
                h += "</tr>\n";
            }
            h += "</table>";
        }
        h += "</div>\n<div class=\"keep\"><h3>Per session</h3><div class=\"strips\">\n";
        for (const Row& r : Rows()) {
            if (!r.distribution) continue;
            std::vector<double> va, vb;
            // Each session is summed up alone, so it adds one value to its side's strip. Sessions
            // without the figure, such as one with no full-screen ad, are left out and not drawn
            // as 0; a strip can hold fewer values than there are sessions. The lists hold
            // pointers, so the timelines must still exist when the page is built.
            for (const auto* list : {&g.sessionsA, &g.sessionsB})
                for (const SessionTimeline* s : *list)
                    if (std::optional<double> v = r.value(PacingStats::Of({s})))
                        (list == &g.sessionsA ? va : vb).push_back(*v);
            const char* unit = r.unit == Unit::Share ? "%" : r.unit == Unit::Seconds ? "s" : "";
            h += ReportCharts::Strip(r.label, va, vb, unit);
        }
        h += "</div></div></section>\n";
    }

    h += "<section><div class=\"keep\"><h2>Pacing lint</h2>\n<p>Full-screen ads less than " +
         Esc::Escape(Format(lintGap, Unit::Seconds)) +
         " apart, rewarded requests granted that never reached the screen, the top banner visible while a "
         "full-screen ad is up, and full-screen ads in the first " +
         Esc::Escape(Format(lintFirstSeconds, Unit::Seconds)) +
         " of a first session (every profile but returning).</p>";
    h += "<table><tr><th></th><th class=\"n\">A</th>" + std::string(two ? "<th class=\"n\">B</th>" : "") +
         "</tr>\n";
    // With one configuration the counts for B are simply empty, and the column is not written.
    std::map<PacingLint::Kind, int> countA = LintCounts(lint, "A"), countB = LintCounts(lint, "B");
    for (PacingLint::Kind k : kLintKinds) {
        h += "<tr><td>" + std::string(PacingLint::Title(k)) + "</td><td class=\"n\">" +
             std::to_string(countA[k]) + "</td>";
        if (two) h += "<td class=\"n\">" + std::to_string(countB[k]) + "</td>";
        h += "</tr>\n";
    }
    h += "</table></div>\n";
    // Lists the entries in full, where Text stops after five per kind, but folded behind the
    // kind's title. A kind without entries gets no block, though its 0 stands in the table above.
    for (PacingLint::Kind k : kLintKinds) {
        std::string items;
        for (const PacingLint::Entry& e : lint)
            if (e.kind == k)
                items += "<li>" +
                         Esc::Escape(e.config + " " + e.profile + " seed " + std::to_string(e.seed) + " at " +
                                     Seconds2(e.t) + ": " + e.text) +
                         "</li>\n";
        if (!items.empty())
            h += "<details><summary>" + std::string(PacingLint::Title(k)) + "</summary><ul>\n" + items +
                 "</ul></details>\n";
    }
    h += "</section>\n";

    for (const Sweep& s : sweeps) {
        h += "<section><div class=\"keep\"><h2>Sweep of " + Esc::Escape(s.key) +
             "</h2><p>Every value played by the same players with the same draws; the first value is the "
             "configuration's own. Bars: 95 % intervals over sessions.</p></div>\n<div class=\"strips\">\n";
        // One chart per figure with one line per profile. Text turns this round and prints a row
        // per value with the figures as columns.
        for (const SweepFigure& f : SweepFigures()) {
            std::vector<ReportCharts::Series> series;
            for (const auto& [profile, points] : s.profiles) {
                ReportCharts::Series line{profile, {}};
                for (const SweepPoint& p : points) {
                    // A chart point needs a number, hence the fallback to 0. The current sweep
                    // figures are wrapped by Of and have a value each time; a figure that can be
                    // missing would be drawn as a 0 here.
                    ReportCharts::Point pt{f.stat(p.stats).value_or(0), std::nullopt};
                    if (std::optional<Bootstrap::Interval> i =
                            p.bootstrap ? p.bootstrap->Of(f.stat) : std::nullopt)
                        pt.interval = std::pair{i->low, i->high};
                    // A point carries its figure and interval but not the swept value, so the
                    // points have to be in the same order as s.values, which is passed to the
                    // chart beside them.
                    line.points.push_back(pt);
                }
                series.push_back(std::move(line));
            }
            h += ReportCharts::Lines(f.title, s.key, s.values, series, f.chartUnit);
        }
        h += "</div></section>\n";
    }

    h += "<section><h2>Sessions</h2>\n";
    // Collects the scene names once each, in order of first appearance over the sessions, for a
    // single legend that serves the timelines of all groups.
    std::vector<std::string> scenes;
    for (const SessionTimeline& s : sessions)
        for (const SessionTimeline::Band& b : s.scenes)
            if (std::find(scenes.begin(), scenes.end(), b.scene) == scenes.end()) scenes.push_back(b.scene);
    h += ReportCharts::Legend(scenes);
    for (const Group& g : groups) {
        // A and B of each player next to each other.
        std::vector<const SessionTimeline*> rows;
        // Runs to the longer list, so sessions without a partner are still drawn: three on A and
        // two on B give A, B, A, B, A. Players are paired by position alone, which means both
        // lists have to be in the same player order.
        for (size_t i = 0; i < std::max(g.sessionsA.size(), g.sessionsB.size()); ++i) {
            if (i < g.sessionsA.size()) rows.push_back(g.sessionsA[i]);
            if (i < g.sessionsB.size()) rows.push_back(g.sessionsB[i]);
        }
        // A group with no sessions to draw gets no heading either.
        if (rows.empty()) continue;
        // The length passed is the planned one in seconds, 900 for 15 minutes, and not that of the
        // longest session, so the groups are given the same time span.
        h += "<div class=\"keep\"><h3>" + Esc::Escape(g.label) + "</h3>\n" +
             ReportCharts::Timelines(g.label + " timelines", rows, minutes * 60) + "</div>\n";
    }
    h += "<p>Times are seconds of play from the start of each session (the clock the ad pacing runs on). "
         "Hover an "
         "ad mark for its format, request kind and duration.</p></section>\n";
    h += "</body></html>\n";
    return h;
}

}  // namespace app::pacing

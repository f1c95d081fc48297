/*
 * Turns a command line into a batch of headless game sessions and one report page. Main checks the
 * options and configurations first, then prepares a data folder and a job for each profile,
 * configuration and seed, runs the jobs in parallel and reads back the event log from each
 * session's folder. Jobs, plans and outcomes are matched by index alone, so their order must stay
 * the same. The statistics are grouped by profile, with a second side when two configurations are
 * compared.
 */
#include "app/pacing/PacingLab.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "app/pacing/PacingOptions.h"
#include "app/pacing/PacingReport.h"
#include "app/pacing/PlayerProfile.h"
#include "app/pacing/SessionRunner.h"
#include "platform/app_services/RemoteConfig.h"

namespace fs = std::filesystem;

namespace app::pacing {

namespace {
// Finding this file in a folder is what permits deleting the folder with all it holds. Under a new
// name, folders from earlier runs would be refused.
constexpr const char* kMarker = ".pacing-sessions";
constexpr uintmax_t kMaxDocumentBytes = 1 << 20;

// The configuration must be a document the game accepts; the absolute file URL on success.
bool CheckConfiguration(const std::string& path, std::string& url, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        error = "'" + path + "' is not a readable file";
        return false;
    }
    // If the size cannot be read, file_size returns the largest uintmax_t, which ends in this
    // branch too. A file of exactly 1048576 bytes passes.
    if (fs::file_size(path, ec) > kMaxDocumentBytes) {
        error = "'" + path + "' is larger than 1 MiB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream body;
    body << in.rdbuf();
    if (!in.good() && !in.eof()) {
        error = "'" + path + "' could not be read";
        return false;
    }
    // Parsed only for the exceptions it may throw; the result is dropped, and the sessions are
    // given the URL instead.
    try {
        app_services::RemoteConfig::ParseDocument(body.str());
    } catch (const std::exception& e) {
        error = "'" + path + "': " + e.what();
        return false;
    }
    url = "file://" + fs::absolute(path).lexically_normal().string();
    return true;
}

// The sessions' folder beside the report; an existing one is replaced only when the lab made it.
bool PrepareSessionsFolder(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (fs::exists(folder, ec)) {
        if (!fs::exists(folder / kMarker, ec)) {
            error =
                "'" + folder.string() + "' exists and was not made by the pacing lab; choose another --out";
            return false;
        }
        fs::remove_all(folder, ec);
    }
    fs::create_directories(folder, ec);
    // The marker goes in before any session data, so a run that is cut short leaves a folder the
    // next run may replace.
    std::ofstream(folder / kMarker) << "sessions of rickshaw pacing\n";
    if (ec || !fs::exists(folder / kMarker)) {
        error = "cannot create '" + folder.string() + "'";
        return false;
    }
    return true;
}

// What is remembered about the job at the same index. The profile pointer leads into Main's own
// list of profiles, which must not grow once the first entry is stored.
struct Planned {
    const PlayerProfile* profile;
    std::string config;  // "A" or "B"
    uint32_t seed;
    std::string dir;
};
}  // namespace

int PacingLab::Main(const std::vector<std::string>& args) {
    PacingOptions opt = PacingOptions::Parse(args);
    // Help is looked at before the error, so a bad option after --help still prints the usage.
    if (opt.help) {
        std::fputs(PacingOptions::Usage().c_str(), stdout);
        return 0;
    }
    if (!opt.error.empty()) {
        std::fprintf(stderr, "rickshaw pacing: %s\n", opt.error.c_str());
        return 2;
    }
    std::string urlA, urlB, error;
    if (!CheckConfiguration(opt.remoteConfig, urlA, error) ||
        (!opt.against.empty() && !CheckConfiguration(opt.against, urlB, error))) {
        std::fprintf(stderr, "rickshaw pacing: bad remote configuration %s\n", error.c_str());
        return 2;
    }
    // The suffix is appended to the whole name: report.html gives report.html.sessions.
    const fs::path sessionsDir = fs::path(opt.out).string() + ".sessions";
    if (!PrepareSessionsFolder(sessionsDir, error)) {
        std::fprintf(stderr, "rickshaw pacing: %s\n", error.c_str());
        return 2;
    }

    // The same players (profile, seed) play under both configurations.
    std::vector<Planned> planned;
    std::vector<SessionRunner::Job> jobs;
    const double seconds = opt.minutes * 60;
    std::vector<PlayerProfile> profiles;
    // The order is that of All(), whatever the order in --profiles, and a name listed twice is
    // played once.
    for (const PlayerProfile& p : PlayerProfile::All())
        if (opt.profiles.empty() || std::count(opt.profiles.begin(), opt.profiles.end(), p.name))
            profiles.push_back(p);
    std::vector<std::pair<std::string, std::string>> configs = {{"A", urlA}};
    if (!opt.against.empty()) configs.push_back({"B", urlB});
    for (size_t p = 0; p < profiles.size(); ++p) {
        for (const auto& [config, url] : configs) {
            for (int i = 0; i < opt.sessions; ++i) {
                // With --seed 1, the third session of the second profile gets 1 + 1000 + 2 = 1003.
                // The limit of 1000 sessions keeps the profiles' ranges apart. The index counts
                // the chosen profiles only, so --profiles can change which seeds a profile gets.
                uint32_t seed = opt.seed + static_cast<uint32_t>(1000 * p) + static_cast<uint32_t>(i);
                fs::path dir = sessionsDir / config / profiles[p].name / std::to_string(seed);
                fs::create_directories(dir);
                // Started afresh from the seed for each configuration, so that A and B prepare a
                // player's folder from the same draws.
                std::mt19937 rng(seed);
                if (!profiles[p].PrepareDataFolder(dir.string(), rng, error)) {
                    std::fprintf(stderr, "rickshaw pacing: %s\n", error.c_str());
                    return 2;
                }
                char duration[32];
                // 15 minutes give "900", so a request reads player:new:900.
                std::snprintf(duration, sizeof duration, "%g", seconds);
                SessionRunner::Job job;
                job.dir = dir.string();
                job.args = {"--headless",  "--fast",
                            "--autoplay",  "player:" + profiles[p].name + ":" + duration,
                            "--seed",      std::to_string(seed),
                            "--data-dir",  dir.string(),
                            "--ad-events", (dir / "events.jsonl").string()};
                for (std::string& a : profiles[p].GameArguments(dir.string(), url)) job.args.push_back(a);
                // A session plays many times faster than real time; one that takes this long hangs.
                job.timeoutSeconds = std::max(180.0, seconds / 2);
                jobs.push_back(std::move(job));
                planned.push_back({&profiles[p], config, seed, dir.string()});
            }
        }
    }

    // hardware_concurrency may return 0 when the number of cores is unknown; at least one session
    // must run.
    int parallel =
        opt.jobs > 0 ? opt.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::fprintf(stderr, "rickshaw pacing: %zu sessions of %g min, %d at a time\n", jobs.size(), opt.minutes,
                 parallel);
    size_t finished = 0;
    SessionRunner runner(parallel);
    std::vector<SessionRunner::Outcome> outcomes = runner.Run(jobs, [&](size_t index,
                                                                        const SessionRunner::Outcome& o) {
        // Sessions need not finish in job order, so the count and the index are separate. Trouble
        // is reported at once, success only at every tenth session and at the last.
        ++finished;
        const Planned& p = planned[index];
        if (o.status != "ok" || finished % 10 == 0 || finished == jobs.size())
            std::fprintf(stderr, "rickshaw pacing: %zu/%zu done (last: %s %s seed %u: %s)\n", finished,
                         jobs.size(), p.config.c_str(), p.profile->name.c_str(), p.seed, o.status.c_str());
    });

    PacingReport report;
    report.configA = opt.remoteConfig;
    report.configB = opt.against;
    report.sessionsPerProfile = opt.sessions;
    report.minutes = opt.minutes;
    report.seed = opt.seed;
    bool anyCrash = false;
    for (size_t i = 0; i < planned.size(); ++i) {
        SessionTimeline t;
        t.profile = planned[i].profile->name;
        t.config = planned[i].config;
        t.seed = planned[i].seed;
        // The log is read even after a failed run, so that what it holds can still enter the
        // report. A session that ended "ok" without a readable log counts as crashed.
        bool read = t.Read(planned[i].dir + "/events.jsonl");
        t.status = outcomes[i].status;
        if (!read && t.status == "ok") t.status = "crashed";
        if (t.status == "crashed" || t.status == "timed out") anyCrash = true;
        report.sessions.push_back(std::move(t));
    }
    for (const PlayerProfile& profile : profiles) {
        PacingReport::Group g{profile.name, profile.label, {}, std::nullopt};
        for (const auto& [config, url] : configs) {
            std::vector<const SessionTimeline*> of;
            // Pointers into report.sessions hold because the list no longer grows at this point.
            for (const SessionTimeline& t : report.sessions)
                if (t.profile == profile.name && t.config == config) of.push_back(&t);
            if (config == "A")
                g.a = PacingStats::Of(of);
            else
                g.b = PacingStats::Of(of);
        }
        report.groups.push_back(std::move(g));
    }

    std::fputs(report.Text().c_str(), stdout);
    std::ofstream html(opt.out, std::ios::binary | std::ios::trunc);
    html << report.Html();
    // Closed before the test, since a failure to write the last buffered bytes shows only then.
    html.close();
    if (!html) {
        std::fprintf(stderr, "rickshaw pacing: cannot write the report '%s'\n", opt.out.c_str());
        return 2;
    }
    std::printf("report: %s (sessions in %s)\n", opt.out.c_str(), sessionsDir.string().c_str());
    return anyCrash ? 1 : 0;
}

}  // namespace app::pacing

/*
 * Measures how levels play by running this same program headless once per level, skill and seed
 * and tabulating what the runs report. RunBalance counts the levels of each chapter, checks the
 * requested names against those counts, builds the attempt list and hands it to AttemptRunner.
 * That keeps a limited number of child processes going; each is given a file of its own for its
 * result, which is read back once the child ends. The results then go to BalanceTable for
 * printing. An attempt without a readable result is reported and makes the command return 1.
 */
#include "app/balance/BalanceCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <thread>

#include "app/balance/AttemptResult.h"
#include "app/balance/BalanceTable.h"
#include "app/bot/PilotSkill.h"
#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/scene/ContentLibrary.h"
#include "game/level/GameManager.h"

extern char** environ;

namespace app {

namespace {

// Chapters are numbered from 1 to this, and each needs its scene, GameplayChapter01 and
// GameplayChapter02, or the whole command stops.
constexpr int kChapters = 2;
constexpr const char* kHangSeconds = "120";  // a bot that gets nowhere this long has not won
constexpr const char* kMostSeconds = "900";  // no attempt at one level plays longer

// from_chars must consume the text to its last character, so "3x", " 3" and "" give none, as does
// a number too big for an int. A minus sign is read, so the caller checks the range.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// How many levels each chapter's scene holds, as its level controller lists them.
std::vector<int> LevelsPerChapter(const std::filesystem::path& contentDir, std::string& problem) {
    auto media = std::make_shared<engine::MediaCatalogs>();
    if (problem = engine::UseMediaContent(*media, contentDir); !problem.empty()) return {};
    const engine::ContentLibrary library(contentDir, media);
    std::vector<int> counts;
    for (int chapter = 1; chapter <= kChapters; ++chapter) {
        auto scene = library.Load(fmt::format("GameplayChapter{:02}", chapter));
        if (!scene) {
            problem = scene.error->ToString();
            return {};
        }
        engine::EngineOptions options;
        options.media = media;
        // A fresh engine for each chapter, so that the manager found below belongs to the scene
        // just built.
        engine::Engine engine(std::move(options));
        library.Install(engine);
        scene.value->Build(engine);
        const auto* manager = engine.FindFirst<game::GameManager>(true);
        // A scene with no manager or no Levels counts as 0: "all" then takes nothing from it, and
        // naming one of its levels is refused.
        counts.push_back(manager && manager->Levels ? static_cast<int>(manager->Levels->childCount()) : 0);
    }
    return counts;
}

struct Attempt {
    BalanceLevel level;
    std::string skill;
    int seed;
};

// The attempts, each a headless run of this program with the bot on one level; at most
// `jobs` at once.
class AttemptRunner {
public:
    AttemptRunner(std::filesystem::path contentDir, std::filesystem::path work, int jobs)
        : contentDir_(std::move(contentDir)), work_(std::move(work)), jobs_(jobs) {}

    // Fills the free slots, waits until one child ends, and repeats until `done` has counted every
    // attempt. Needs jobs_ to be at least 1, or nothing would start and the loop would not end.
    // Results come in the order the children finish and failed attempts are left out; the table
    // groups them, so their order does not matter.
    std::vector<AttemptResult> RunAll(const std::vector<Attempt>& attempts, std::ostream& out, std::ostream& err) {
        std::map<pid_t, std::size_t> running;
        std::vector<AttemptResult> results;
        std::size_t next = 0;
        std::size_t done = 0;
        std::size_t reported = 0;
        while (done < attempts.size()) {
            while (next < attempts.size() && static_cast<int>(running.size()) < jobs_) {
                const pid_t child = Start(attempts[next], next, err);
                if (child > 0) {
                    running[child] = next;
                } else {
                    // An attempt that could not start counts as done at once, or `done` would not
                    // reach the total. It takes no slot, so the inner loop goes straight on to the
                    // next.
                    ++done;
                }
                ++next;
            }
            if (running.empty()) continue;
            int status = 0;
            const pid_t ended = ::waitpid(-1, &status, 0);
            // When waiting fails, the results gathered so far are returned; RunBalance then sees
            // fewer results than attempts and returns 1.
            if (ended < 0) break;
            const auto it = running.find(ended);
            // waitpid(-1) reaps whichever child ended, so one not started here is passed over.
            if (it == running.end()) continue;
            const std::size_t index = it->second;
            running.erase(it);
            ++done;
            // The exit status is not looked at: the result file alone decides whether the attempt
            // counts.
            if (std::optional<AttemptResult> result = Collect(attempts[index], index, err)) results.push_back(*result);
            // Reports once per tenth reached: of 40 attempts, the 4th gives 4 * 10 / 40 = 1 and
            // prints, while the 5th to 7th give 1 again and stay quiet.
            if (done * 10 / attempts.size() > reported) {
                reported = done * 10 / attempts.size();
                out << fmt::format("balance: {}/{} attempts played\n", done, attempts.size()) << std::flush;
            }
        }
        return results;
    }

private:
    // The index in the attempt list keeps the files apart, as in attempt-7.db and attempt-7.json,
    // so attempts running together do not share a profile or a result.
    std::filesystem::path File(std::size_t index, const char* ending) const {
        return work_ / fmt::format("attempt-{}{}", index, ending);
    }

    pid_t Start(const Attempt& a, std::size_t index, std::ostream& err) {
        const std::vector<std::string> args = {"sectorclear",
                                               "--headless",
                                               "--profile",
                                               File(index, ".db").string(),
                                               "--content",
                                               contentDir_.string(),
                                               "--seed",
                                               std::to_string(a.seed),
                                               "--chapter",
                                               std::to_string(a.level.chapter),
                                               "--level",
                                               std::to_string(a.level.level),
                                               "--chapters",
                                               std::to_string(a.level.chapter),
                                               "--autoplay",
                                               "--skill",
                                               a.skill,
                                               "--hang-seconds",
                                               kHangSeconds,
                                               "--seconds",
                                               kMostSeconds,
                                               "--attempt",
                                               File(index, ".json").string()};
        // argv only points into the strings of `args`, which must stay alive and unchanged until
        // the spawn. The list has to end with a null pointer.
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        const std::string log = File(index, ".log").string();
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must come after the open: stderr becomes a duplicate of the log's descriptor, so both
        // streams land in one file.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        pid_t child = 0;
        // /proc/self/exe starts the very binary that is running now, wherever it lies. posix_spawn
        // returns the error number itself, which is what strerror gets below.
        const int failed = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) {
            err << fmt::format("sectorclear: balance: cannot start an attempt: {}\n", std::strerror(failed));
            return -1;
        }
        return child;
    }

    std::optional<AttemptResult> Collect(const Attempt& a, std::size_t index, std::ostream& err) const {
        std::ifstream in(File(index, ".json"));
        std::string line;
        // Stands when the file is missing or empty; Parse puts its own reason here when the line
        // does not read.
        std::string problem = "no result written";
        if (in && std::getline(in, line)) {
            if (auto result = AttemptResult::Parse(line, problem)) return result;
        }
        err << fmt::format("sectorclear: balance: level {}-{}, {}, seed {}: {} (see {})\n", a.level.chapter, a.level.level,
                           a.skill, a.seed, problem, File(index, ".log").string());
        return std::nullopt;
    }

    std::filesystem::path contentDir_;
    std::filesystem::path work_;
    int jobs_;
};

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : separator) + part;
    return text;
}

// The command line that makes this table, to print at the top of the Markdown.
std::string CommandLine(const BalanceOptions& options) {
    // Levels and skills are written only when they differ from the defaults, so a default run with
    // --markdown gives "sectorclear balance --seeds 20 --markdown". The job count is left out, as
    // it only sets how many attempts run at once.
    std::string command = "sectorclear balance";
    if (options.levels != std::vector<std::string>{"all"}) command += " --levels " + Joined(options.levels, ",");
    if (options.skills != PilotSkill::Names()) command += " --skill " + Joined(options.skills, ",");
    command += fmt::format(" --seeds {}", options.seeds);
    if (options.markdown) command += " --markdown";
    return command;
}

}  // namespace

// Returns the union of the names, sorted and without duplicates: "1-2" and "1" give 1-1, 1-2 and
// 1-3 when chapter 1 has three levels. The first bad name stops the whole parse.
std::optional<std::vector<BalanceLevel>> ParseBalanceLevels(const std::vector<std::string>& names,
                                                            const std::vector<int>& levelsPerChapter, std::string& problem) {
    std::vector<BalanceLevel> levels;
    const auto add = [&](int chapter, int level) {
        if (std::none_of(levels.begin(), levels.end(),
                         [&](const BalanceLevel& l) { return l.chapter == chapter && l.level == level; }))
            levels.push_back({chapter, level});
    };
    for (const std::string& name : names) {
        if (name == "all") {
            for (std::size_t c = 0; c < levelsPerChapter.size(); ++c) {
                for (int l = 1; l <= levelsPerChapter[c]; ++l) add(static_cast<int>(c) + 1, l);
            }
            continue;
        }
        const std::size_t dash = name.find('-');
        const std::optional<int> chapter = Whole(std::string_view(name).substr(0, dash));
        // Level 0 stands for the whole chapter, and only a name without a dash may yield it; a
        // typed "1-0" is refused below.
        const std::optional<int> level =
            dash == std::string::npos ? std::optional<int>(0) : Whole(std::string_view(name).substr(dash + 1));
        if (!chapter || !level || *chapter < 1 || *chapter > static_cast<int>(levelsPerChapter.size())) {
            problem = fmt::format(
                "--levels: \"{}\" is not a level (write 1-3 for chapter 1's third level, 2 for all of chapter 2, or all)", name);
            return std::nullopt;
        }
        // The chapter was checked against the list's size above, which this index relies on.
        const int count = levelsPerChapter[static_cast<std::size_t>(*chapter - 1)];
        if (*level < 0 || *level > count || (dash != std::string::npos && *level == 0)) {
            problem = fmt::format("--levels: chapter {} has levels 1 to {}, not {}", *chapter, count, *level);
            return std::nullopt;
        }
        if (*level == 0) {
            for (int l = 1; l <= count; ++l) add(*chapter, l);
        } else {
            add(*chapter, *level);
        }
    }
    std::sort(levels.begin(), levels.end(), [](const BalanceLevel& a, const BalanceLevel& b) {
        return std::tie(a.chapter, a.level) < std::tie(b.chapter, b.level);
    });
    return levels;
}

// Parsing writes straight into `options`, which must therefore outlive it. The defaults set here
// stay when an option is not given.
CLI::App* AddBalanceCommand(CLI::App& cli, BalanceOptions& options) {
    CLI::App* command = cli.add_subcommand("balance", "Play levels headless with the bot at each skill and print the results");
    options.levels = {"all"};
    options.skills = PilotSkill::Names();
    command->add_option("--levels", options.levels, "Levels to play: 1-3, 2 (a whole chapter) or all (default)")->delimiter(',');
    command->add_option("--skill", options.skills, "Skills to play with: novice, average, expert (default: all three)")
        ->delimiter(',')
        ->check([](const std::string& text) {
            // CLI11 takes an empty string from a check as accepted and any other as the error
            // message.
            return PilotSkill::Named(text) ? std::string() : "must be novice, average or expert, got \"" + text + "\"";
        });
    command->add_option("--seeds", options.seeds, "Attempts per level and skill, with seeds 1 to N (default 20)")
        ->check(CLI::Range(1, 1000));
    command->add_option("-j,--jobs", options.jobs, "Attempts played at once (default: one per core)")->check(CLI::Range(1, 256));
    command->add_flag("--markdown", options.markdown, "Also write the table as Markdown to docs/balance.md");
    command->add_option("--content", options.contentDir, "The content folder (default: the project's content/)");
    return command;
}

int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err) {
    std::string problem;
    const std::vector<int> counts = LevelsPerChapter(options.contentDir, problem);
    if (!problem.empty()) {
        err << "sectorclear: balance: " << problem << "\n";
        return 1;
    }
    const std::optional<std::vector<BalanceLevel>> levels = ParseBalanceLevels(options.levels, counts, problem);
    if (!levels) {
        err << "sectorclear: balance: " << problem << "\n";
        return 2;
    }
    std::vector<Attempt> attempts;
    for (const BalanceLevel& level : *levels) {
        for (const std::string& skill : options.skills) {
            // 2 levels, 3 skills and 20 seeds make 120 attempts. Seed 1 is in every set, and the
            // table's rule for experts looks at that one.
            for (int seed = 1; seed <= options.seeds; ++seed) attempts.push_back({level, skill, seed});
        }
    }
    std::error_code error;
    const std::filesystem::path work =
        std::filesystem::temp_directory_path(error) / fmt::format("sectorclear-balance-{}", ::getpid());
    std::filesystem::create_directories(work, error);
    if (error) {
        err << "sectorclear: balance: cannot make a folder for the attempts: " << error.message() << "\n";
        return 1;
    }
    // hardware_concurrency may return 0 when it cannot tell; max turns that into one job, the
    // least RunAll can work with.
    const int jobs = options.jobs > 0 ? options.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    out << fmt::format("balance: {} attempts ({} levels, {} skills, {} seeds), {} at once\n", attempts.size(), levels->size(),
                       options.skills.size(), options.seeds, jobs);
    const std::vector<AttemptResult> results = AttemptRunner(options.contentDir, work, jobs).RunAll(attempts, out, err);
    const BalanceTable table(results);
    out << table.Text();
    // Only missing results count here; a rule that the table marks as missed leaves the status at
    // 0.
    int status = results.size() == attempts.size() ? 0 : 1;
    // The folder stays when a result is missing, since the errors printed for failed attempts
    // point to the logs in it.
    if (status == 0) std::filesystem::remove_all(work, error);
    if (options.markdown) {
        // /p/content gives /p/docs/balance.md. The path is made absolute first because a bare
        // "content" has an empty parent.
        const std::filesystem::path file =
            std::filesystem::absolute(options.contentDir, error).parent_path() / "docs" / "balance.md";
        std::ofstream md(file, std::ios::trunc);
        md << table.Markdown(CommandLine(options));
        // A stream that could not be opened stays failed, so a missing docs folder is reported
        // here too.
        if (!md) {
            err << "sectorclear: balance: cannot write " << file.string() << "\n";
            status = 1;
        } else {
            out << "balance: wrote " << file.string() << "\n";
        }
    }
    return status;
}

}  // namespace app

#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace app {

// `sectorclear balance`: every chosen level played headless by the bot N times per skill,
// each attempt a run of its own on a fresh profile, several at once; one table of the
// results, and with --markdown the same as docs/balance.md.
struct BalanceOptions {
    std::vector<std::string> levels;  // "1-3", "2" (a whole chapter) or "all"
    std::vector<std::string> skills;
    int seeds = 20;
    int jobs = 0;           // 0: one per core
    bool markdown = false;  // also write docs/balance.md (beside the content folder)
    std::filesystem::path contentDir;
};

// A level to play: chapter and level, both 1-based.
struct BalanceLevel {
    int chapter;
    int level;
};

CLI::App* AddBalanceCommand(CLI::App& cli, BalanceOptions& options);
int RunBalance(const BalanceOptions& options, std::ostream& out, std::ostream& err);

// "all", "1", "2-4", ... against the chapters' level counts; none with the reason.
std::optional<std::vector<BalanceLevel>> ParseBalanceLevels(const std::vector<std::string>& names,
                                                            const std::vector<int>& levelsPerChapter, std::string& problem);

}  // namespace app

/*
 * Groups the attempts by chapter, level and skill, boils each group down to one row of figures,
 * and renders the rows as aligned text or Markdown. The constructor does the counting once, and
 * the other methods only read what it stored. Text and Markdown both go through Cells and Checks,
 * so the console and the document show the same figures and verdicts. The rules that compare
 * levels rely on the rows being ordered by chapter and then level, which the constructor's sorted
 * map gives.
 */
#include "app/balance/BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <fmt/format.h>

namespace app {

namespace {

// One name per column, in the order of Cells. Text sizes its list of widths by this count, so a
// row must not have more cells than there are names here.
const char* const kHeader[] = {"Level",
                               "Skill",
                               "Wins",
                               "Time (median of wins) / third-star limit",
                               "Damage taken (median)",
                               "Deaths",
                               "Revives",
                               "Three stars (of wins)",
                               "Won unhurt"};

// Ranks the skills by strength instead of by alphabet; a name not known here comes after them.
int SkillOrder(const std::string& skill) {
    if (skill == "novice") return 0;
    if (skill == "average") return 1;
    if (skill == "expert") return 2;
    return 3;
}

// Takes a copy, so sorting leaves the caller's values alone. An even count gives the mean of the
// middle two: 10, 20, 30, 40 give (20 + 30) / 2 = 25. No values give none.
std::optional<double> Median(std::vector<double> values) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string Percent(double share) { return fmt::format("{:.0f}%", share * 100); }

std::string LevelName(int chapter, int level) { return fmt::format("{}-{}", chapter, level); }

using Rows = std::vector<const LevelFigures*>;

// The rows of a skill, of one chapter or (0) of all.
Rows RowsOf(const std::vector<LevelFigures>& rows, const std::string& skill, int chapter) {
    // These point into `rows`, which must outlive them. The order is kept, and the checks of
    // falling rates and later levels need it.
    Rows found;
    for (const LevelFigures& row : rows) {
        if (row.skill == skill && (chapter == 0 || row.chapter == chapter)) found.push_back(&row);
    }
    return found;
}

// "1-1 90%, 1-2 85%": a figure per level, for what a check saw.
template <typename Figure>
std::string List(const Rows& rows, Figure figure) {
    std::string text;
    for (const LevelFigures* row : rows)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", LevelName(row->chapter, row->level), figure(*row));
    return text;
}

std::string WinShares(const Rows& rows) {
    return List(rows, [](const LevelFigures& r) { return Percent(r.winShare()); });
}

// Novice: the first two levels are won nearly always, and then it gets harder.
void AddNoviceChecks(const std::vector<LevelFigures>& rows, std::vector<CurveCheck>& checks) {
    if (const Rows first = RowsOf(rows, "novice", 1); !first.empty()) {
        Rows opening;
        for (const LevelFigures* row : first) {
            if (row->level <= 2) opening.push_back(row);
        }
        // all_of holds for an empty list, so without the emptiness test a table with neither level
        // would pass. With only one of them played, that one decides.
        checks.push_back({"novice wins 1-1 and 1-2 in at least 90% of runs",
                          !opening.empty() && std::all_of(opening.begin(), opening.end(),
                                                          [](const LevelFigures* r) { return r->winShare() >= 0.9; }),
                          WinShares(opening)});
        // The last level must be won less often than the first, and none may top the one before it
        // by more than 10 points: 95%, 80%, 85%, 60% holds, while 95%, 70%, 85%, 60% does not. A
        // single level cannot fall.
        bool falls = first.size() >= 2 && first.back()->winShare() < first.front()->winShare();
        for (std::size_t i = 1; i < first.size(); ++i) falls = falls && first[i]->winShare() <= first[i - 1]->winShare() + 0.1;
        checks.push_back(
            {"novice's win rate falls across chapter 1 (never rising by more than 10 points)", falls, WinShares(first)});
    }
    if (const Rows second = RowsOf(rows, "novice", 2); second.size() >= 2) {
        // The later half, with the middle level included when the count is odd: of 5 levels, 5 / 2
        // = 2 are skipped and 3 are checked.
        const Rows later(second.begin() + static_cast<std::ptrdiff_t>(second.size() / 2), second.end());
        checks.push_back({"novice wins chapter 2's later levels in 40% to 85% of runs",
                          std::all_of(later.begin(), later.end(),
                                      [](const LevelFigures* r) { return r->winShare() >= 0.4 && r->winShare() <= 0.85; }),
                          WinShares(later)});
    }
    if (const Rows novice = RowsOf(rows, "novice", 0); !novice.empty()) {
        // unhurtWins counts wins only, so one lost or hurt run is enough to pass: 19 of 20 unhurt
        // holds, 20 of 20 does not.
        checks.push_back({"no level is won by a novice without damage in every run",
                          std::none_of(novice.begin(), novice.end(),
                                       [](const LevelFigures* r) { return r->wins > 0 && r->unhurtWins == r->runs; }),
                          List(novice, [](const LevelFigures& r) { return fmt::format("{}/{} unhurt", r.unhurtWins, r.runs); })});
    }
}

void AddAverageAndExpertChecks(const std::vector<LevelFigures>& rows, std::vector<CurveCheck>& checks) {
    if (const Rows average = RowsOf(rows, "average", 0); !average.empty()) {
        checks.push_back({"average wins every level in at least 80% of runs",
                          std::all_of(average.begin(), average.end(), [](const LevelFigures* r) { return r->winShare() >= 0.8; }),
                          WinShares(average)});
        checks.push_back({"average earns three stars in 30% to 80% of its wins on every level",
                          std::all_of(average.begin(), average.end(),
                                      [](const LevelFigures* r) {
                                          // A level without a win has nothing to take a share of,
                                          // so it misses the rule outright.
                                          return r->wins > 0 && r->threeStarShare() >= 0.3 && r->threeStarShare() <= 0.8;
                                      }),
                          List(average, [](const LevelFigures& r) { return Percent(r.threeStarShare()); })});
    }
    if (const Rows expert = RowsOf(rows, "expert", 0); !expert.empty()) {
        // wonWithSeed1 is also false when the attempt with seed 1 gave no result, so such a level
        // shows as lost.
        checks.push_back({"expert wins every level with the default seed (1)",
                          std::all_of(expert.begin(), expert.end(), [](const LevelFigures* r) { return r->wonWithSeed1; }),
                          List(expert, [](const LevelFigures& r) { return r.wonWithSeed1 ? "won" : "lost"; })});
    }
}

}  // namespace

BalanceTable::BalanceTable(const std::vector<AttemptResult>& attempts) : attempts_(attempts) {
    std::map<std::tuple<int, int, int, std::string>, std::vector<const AttemptResult*>> groups;
    // The key sorts by chapter, level and skill rank, and rows_ takes over that order. The name
    // comes last so that two unknown skills, both ranked 3, still get rows of their own.
    for (const AttemptResult& a : attempts_) groups[{a.chapter, a.level, SkillOrder(a.skill), a.skill}].push_back(&a);
    for (const auto& [key, runs] : groups) {
        LevelFigures row;
        row.chapter = std::get<0>(key);
        row.level = std::get<1>(key);
        row.skill = std::get<3>(key);
        std::vector<double> times;
        std::vector<double> damage;
        for (const AttemptResult* a : runs) {
            ++row.runs;
            row.starLimit = std::max(row.starLimit, a->starLimit);
            damage.push_back(a->damage);
            row.deaths += a->deaths;
            row.revives += a->revives;
            if (!a->finished) ++row.unfinished;
            // Damage, deaths and revives above include lost and unfinished runs; times, stars and
            // unhurt wins below come from wins only.
            if (!a->won) continue;
            ++row.wins;
            times.push_back(a->seconds);
            if (a->stars >= 3) ++row.threeStars;
            if (a->damage <= 0) ++row.unhurtWins;
            if (a->seed == 1) row.wonWithSeed1 = true;
        }
        // Stays empty when no run was won, and Cells then prints a dash. The damage list is not
        // empty here, as a group is made with its first attempt.
        row.medianSeconds = Median(times);
        row.medianDamage = Median(damage).value_or(0);
        rows_.push_back(row);
    }
}

const LevelFigures* BalanceTable::Find(int chapter, int level, const std::string& skill) const {
    for (const LevelFigures& row : rows_) {
        if (row.chapter == chapter && row.level == level && row.skill == skill) return &row;
    }
    return nullptr;
}

// Pools the attempts of all skills per level and takes the median of the levels' medians, so each
// level weighs the same however many attempts it had: medians of 10, 30 and 80 give 30. None when
// the chapter has no attempts.
std::optional<double> BalanceTable::ChapterDamage(int chapter) const {
    std::map<int, std::vector<double>> byLevel;
    for (const AttemptResult& a : attempts_) {
        if (a.chapter == chapter) byLevel[a.level].push_back(a.damage);
    }
    std::vector<double> medians;
    for (auto& [level, damage] : byLevel) medians.push_back(*Median(damage));
    return Median(medians);
}

// A rule whose rows are absent is left out instead of failing, so a run with experts alone lists
// no novice rules.
std::vector<CurveCheck> BalanceTable::Checks() const {
    std::vector<CurveCheck> checks;
    AddNoviceChecks(rows_, checks);
    AddAverageAndExpertChecks(rows_, checks);
    if (const auto one = ChapterDamage(1), two = ChapterDamage(2); one && two) {
        checks.push_back({"chapter 2's median damage taken per level is higher than chapter 1's", *two > *one,
                          fmt::format("chapter 1 {:.0f}, chapter 2 {:.0f}", *one, *two)});
    }
    return checks;
}

std::vector<std::string> BalanceTable::Cells(const LevelFigures& row) const {
    const std::string time = row.medianSeconds ? fmt::format("{:.0f} s / {} s", *row.medianSeconds, row.starLimit)
                                               : fmt::format("- / {} s", row.starLimit);
    // 17 wins in 20 runs read "17/20 (85%)"; unfinished runs are added behind, so that a hang can
    // be told from a defeat.
    std::string wins = fmt::format("{}/{} ({})", row.wins, row.runs, Percent(row.winShare()));
    if (row.unfinished > 0) wins += fmt::format(", {} unfinished", row.unfinished);
    return {LevelName(row.chapter, row.level),
            row.skill,
            wins,
            time,
            fmt::format("{:.0f}", row.medianDamage),
            std::to_string(row.deaths),
            std::to_string(row.revives),
            row.wins > 0 ? Percent(row.threeStarShare()) : "-",
            std::to_string(row.unhurtWins)};
}

std::string BalanceTable::Text() const {
    std::vector<std::vector<std::string>> lines{std::vector<std::string>(std::begin(kHeader), std::end(kHeader))};
    for (const LevelFigures& row : rows_) lines.push_back(Cells(row));
    // Each column becomes as wide as its widest cell, header included; the inner braces of the
    // format below take that width as an argument.
    std::vector<std::size_t> widths(lines.front().size(), 0);
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i) widths[i] = std::max(widths[i], line[i].size());
    }
    std::string text;
    for (const auto& line : lines) {
        for (std::size_t i = 0; i < line.size(); ++i)
            text += fmt::format("{:<{}}{}", line[i], widths[i], i + 1 < line.size() ? "  " : "\n");
    }
    // The two spaces after [ok] line the rules up with those behind [MISS].
    for (const CurveCheck& check : Checks())
        text += fmt::format("{} {}: {}\n", check.holds ? "[ok]  " : "[MISS]", check.rule, check.figures);
    return text;
}

std::string BalanceTable::Markdown(const std::string& command) const {
    std::string md = "# Balance\n\n";
    md +=
        "How the levels play for three kinds of player, measured by the bot (`--skill novice`, `average`, `expert`;\n"
        "see `src/app/bot/PilotSkill.cpp` for what each one's hands, eyes and habits are). Each attempt is one\n"
        "headless run of one level on a fresh profile with the starting loadout, from the level's start to its\n"
        "result; the revive offer is taken or declined as the bot chooses. Written by\n\n";
    // Four spaces of indent make the command a code block in Markdown.
    md += "    " + command + "\n\n";
    md += "and not to be edited by hand: run it again after changing a level.\n\n";
    md += "|";
    for (const char* cell : kHeader) md += std::string(" ") + cell + " |";
    md += "\n|";
    for (std::size_t i = 0; i < std::size(kHeader); ++i) md += "---|";
    md += "\n";
    for (const LevelFigures& row : rows_) {
        md += "|";
        for (const std::string& cell : Cells(row)) md += " " + cell + " |";
        md += "\n";
    }
    md += "\n## The curve\n\n";
    for (const CurveCheck& check : Checks())
        md += fmt::format("- {} {}: {}\n", check.holds ? "[x]" : "[ ]", check.rule, check.figures);
    return md;
}

}  // namespace app

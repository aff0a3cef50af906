#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/balance/AttemptResult.h"

namespace app {

// The figures of every attempt at one level with one skill.
struct LevelFigures {
    int chapter = 0;
    int level = 0;
    std::string skill;
    int runs = 0;
    int wins = 0;
    int unfinished = 0;                   // hung or out of time: counted as not won
    std::optional<double> medianSeconds;  // of the wins
    int starLimit = 0;
    double medianDamage = 0;  // of every run
    int deaths = 0;
    int revives = 0;
    int threeStars = 0;  // wins with three stars
    int unhurtWins = 0;  // wins without a point of damage
    bool wonWithSeed1 = false;

    double winShare() const { return runs > 0 ? static_cast<double>(wins) / runs : 0; }
    double threeStarShare() const { return wins > 0 ? static_cast<double>(threeStars) / wins : 0; }
};

// A check of the difficulty the levels are tuned to, with the figures it was judged on.
struct CurveCheck {
    std::string rule;
    bool holds = false;
    std::string figures;
};

// The balance table: the attempts gathered by level and skill, printed as plain text for
// the terminal or as the Markdown of docs/balance.md, with the checks of the curve.
class BalanceTable {
public:
    explicit BalanceTable(const std::vector<AttemptResult>& attempts);

    const std::vector<LevelFigures>& rows() const { return rows_; }
    const LevelFigures* Find(int chapter, int level, const std::string& skill) const;
    // Per chapter: the median over its levels of each level's median damage (every skill).
    std::optional<double> ChapterDamage(int chapter) const;
    std::vector<CurveCheck> Checks() const;

    std::string Text() const;
    // `command` is the command line that made it, quoted at the top.
    std::string Markdown(const std::string& command) const;

private:
    std::vector<std::string> Cells(const LevelFigures& row) const;

    std::vector<LevelFigures> rows_;
    std::vector<AttemptResult> attempts_;
};

}  // namespace app

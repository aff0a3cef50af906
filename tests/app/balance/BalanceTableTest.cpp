/*
 * Tests how played attempts become balance figures. Made-up attempts are grouped by chapter, level
 * and skill into rows, and from those rows come the text and Markdown reports and the checks of
 * the difficulty curve. Two more tests cover what surrounds the table: an attempt's trip through
 * JSON and back, and the reading of level names from the command line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/balance/AttemptResult.h"
#include "app/balance/BalanceCommand.h"
#include "app/balance/BalanceTable.h"

namespace {

// A lost attempt gets no stars, whatever is passed, and two deaths; a won one gets the stars given
// and no deaths. The star limit is 60 for every attempt.
app::AttemptResult Attempt(int chapter, int level, const std::string& skill, int seed, bool won, double seconds, double damage,
                           int stars = 1) {
    app::AttemptResult a;
    a.chapter = chapter;
    a.level = level;
    a.skill = skill;
    a.seed = seed;
    a.won = won;
    a.finished = true;
    a.seconds = seconds;
    a.starLimit = 60;
    a.damage = damage;
    a.stars = won ? stars : 0;
    a.deaths = won ? 0 : 2;
    return a;
}

TEST(BalanceTableTest, GathersEachLevelAndSkillIntoOneRow) {
    const app::BalanceTable table({
        Attempt(1, 1, "novice", 1, true, 50, 0, 3),
        Attempt(1, 1, "novice", 2, true, 70, 30, 1),
        Attempt(1, 1, "novice", 3, false, 20, 400),
        Attempt(1, 1, "novice", 4, true, 60, 10, 3),
        Attempt(1, 1, "expert", 1, true, 30, 0, 3),
    });
    ASSERT_EQ(table.rows().size(), 2u);
    const app::LevelFigures* novice = table.Find(1, 1, "novice");
    ASSERT_NE(novice, nullptr);
    EXPECT_EQ(novice->runs, 4);
    EXPECT_EQ(novice->wins, 3);
    // The wins took 50, 60 and 70 s; counting the lost run's 20 s would pull the median down to
    // 55.
    EXPECT_DOUBLE_EQ(*novice->medianSeconds, 60);  // of the wins only
    // With an even number of runs the median is the mean of the middle two: (10 + 30) / 2 = 20.
    EXPECT_DOUBLE_EQ(novice->medianDamage, 20);    // of every run: 0, 10, 30, 400
    EXPECT_EQ(novice->deaths, 2);
    EXPECT_EQ(novice->threeStars, 2);
    EXPECT_EQ(novice->unhurtWins, 1);
    EXPECT_TRUE(novice->wonWithSeed1);
    EXPECT_EQ(table.rows().front().skill, "novice");  // skills in order of strength, not of name
    const std::string text = table.Text();
    EXPECT_NE(text.find("3/4 (75%)"), std::string::npos) << text;
    EXPECT_NE(text.find("60 s / 60 s"), std::string::npos) << text;
}

TEST(BalanceTableTest, ChecksTheCurveOnTheFiguresItHas) {
    std::vector<app::AttemptResult> attempts;
    // Novice: 1-1 always, 1-2 nine in ten, later levels less; always hurt. Chapter 2 hurts more.
    for (int seed = 1; seed <= 10; ++seed) {
        attempts.push_back(Attempt(1, 1, "novice", seed, true, 40, 50));
        attempts.push_back(Attempt(1, 2, "novice", seed, seed != 10, 40, 60));
        attempts.push_back(Attempt(2, 1, "novice", seed, seed <= 6, 40, 200));
        attempts.push_back(Attempt(2, 2, "novice", seed, seed <= 5, 40, 220));
        // Three stars in 5 of 10 wins is 50%, inside the 30% to 80% band, so level 1-1 does not
        // break the rule.
        attempts.push_back(Attempt(1, 1, "average", seed, true, 40, 20, seed <= 5 ? 3 : 1));
        // Seed 1 loses, which leaves nine wins, all with three stars: 100%, above the band.
        attempts.push_back(Attempt(2, 2, "average", seed, seed != 1, 40, 90, 3));
    }
    const app::BalanceTable table(attempts);
    std::vector<std::string> missed;
    for (const app::CurveCheck& check : table.Checks()) {
        // No expert attempts were given, and no rule may be reported as missed for want of them.
        if (!check.holds) missed.push_back(check.rule);
    }
    // Every average win on 2-2 has three stars: too easy a third star there; nothing else misses.
    EXPECT_EQ(missed, std::vector<std::string>{"average earns three stars in 30% to 80% of its wins on every level"});
    EXPECT_GT(*table.ChapterDamage(2), *table.ChapterDamage(1));
    EXPECT_NE(table.Markdown("sectorclear balance --seeds 10").find("- [ ] average earns three stars"), std::string::npos);
}

TEST(BalanceTableTest, AnAttemptReadsBackAsItWasWritten) {
    app::AttemptResult a = Attempt(2, 7, "average", 13, true, 88.5, 123.25, 2);
    a.revives = 1;
    std::string problem;
    const auto back = app::AttemptResult::Parse(a.ToJson(), problem);
    ASSERT_TRUE(back) << problem;
    // Comparing the two JSON texts covers every field that is written, without naming each one
    // here.
    EXPECT_EQ(back->ToJson(), a.ToJson());
    // Valid JSON that lacks the other fields is refused just like text that is not JSON.
    EXPECT_FALSE(app::AttemptResult::Parse("{\"chapter\": 1}", problem));
    EXPECT_FALSE(app::AttemptResult::Parse("not json", problem));
}

TEST(BalanceLevelsTest, NamesLevelsChaptersOrAll) {
    // Indexed by chapter less one: chapter 1 has 5 levels and chapter 2 has 9, so "all" gives 14.
    const std::vector<int> counts{5, 9};
    struct Case {
        std::vector<std::string> names;
        std::size_t levels;  // 0: refused
        std::string problem;
    };
    const Case cases[] = {
        {{"all"}, 14, ""},
        {{"2"}, 9, ""},
        {{"1-3", "1-3", "2-9"}, 2, ""},
        {{"1-6"}, 0, "chapter 1 has levels 1 to 5"},
        {{"3-1"}, 0, "\"3-1\" is not a level"},
        {{"1-"}, 0, "\"1-\" is not a level"},
        {{"1-0"}, 0, "chapter 1 has levels 1 to 5"},
        {{"x"}, 0, "\"x\" is not a level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.front());
        std::string problem;
        const auto levels = app::ParseBalanceLevels(c.names, counts, problem);
        if (c.levels == 0) {
            EXPECT_FALSE(levels);
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        } else {
            ASSERT_TRUE(levels) << problem;
            // A level named twice counts once: "1-3", "1-3" and "2-9" make 2.
            EXPECT_EQ(levels->size(), c.levels);
        }
    }
}

}  // namespace

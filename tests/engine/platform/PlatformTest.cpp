/*
 * Tests the platform services of the engine: opening web addresses, quitting, reachability,
 * sharing and focus. OpenUrl first checks the address and then hands it to an opener; the
 * fixture's default opener records addresses, so the table test starts no program. The
 * process-starting opener is tested by itself with a script in a temporary folder, and once
 * through OpenUrl with a program that does not exist. A refused address and a failed start leave
 * different log lines, which is how the tests tell them apart.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/SystemUrlOpener.h"
#include "support/TempFolder.h"

namespace {

using engine::Platform;

class ApplicationTest : public ::testing::Test {
protected:
    Platform& app() { return engine.System<Platform>(); }
    // The reference cast throws std::bad_cast when another opener is installed, so a test that
    // calls SetUrlOpener cannot use this afterwards.
    engine::RecordingUrlOpener& opener() { return dynamic_cast<engine::RecordingUrlOpener&>(app().urlOpener()); }

    engine::Engine engine;
};

TEST_F(ApplicationTest, OnlyWebAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    };
    // The scheme may be in capitals, but it needs its two slashes and a host after them: a port
    // alone is not enough, and a port must be a number. Colons inside the square brackets belong
    // to the host. A raw space or control character refuses the address, while an escaped %20
    // passes.
    const Case cases[] = {
        {"https://example.com", true},
        {"http://example.com/more?id=1#top", true},
        {"HTTPS://example.com", true},
        {"https://user@example.com:8443/path", true},
        {"http://[::1]:8080/", true},
        // Shell characters mean nothing here: the address goes to the opener as it is.
        {"https://example.com/?q=$(rm%20-rf%20~);`id`|x&y", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"ftp://x", false},
        {"", false},
        {"http://", false},
        {"https:example.com", false},
        {"https://:443/", false},
        {"https://example.com:port/", false},
        {"https://example.com/a b", false},
        {"https://example.com/?q=$(rm -rf ~)", false},  // the spaces refuse it
        {"https://example.com/\nx", false},
        {"https://example.com/\x7f", false},
        {"market://details?id=x", false},
    };
    for (const Case& c : cases) {
        // Both are emptied so that the count of 1 and the log line below belong to this case and
        // not to an earlier one.
        opener().Clear();
        engine.log().Clear();
        EXPECT_EQ(app().OpenUrl(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(opener().opened().size(), 1u) << c.url;
            EXPECT_EQ(opener().opened()[0], c.url) << "handed on verbatim";
        } else {
            EXPECT_TRUE(opener().opened().empty()) << c.url;
            EXPECT_TRUE(engine.log().Contains("OpenUrl refused")) << c.url;
        }
    }
}

TEST(SystemUrlOpenerTest, TheAddressIsTheProgramsOneArgumentAndNoShellReadsIt) {
    testing_support::TempFolder folder;
    const auto out = folder.path() / "argv.txt";
    const auto marker = folder.path() / "ran";
    // Stands in for xdg-open: writes how many arguments it got and each one on a line.
    const auto script = folder.Write("fake-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.string() + ".tmp'\nmv '" +
                                                      out.string() + ".tmp' '" + out.string() + "'\n");
    // The file is written without the execute bit, and the opener could not start it as a program.
    chmod(script.c_str(), 0755);

    // Were a shell to read this address, either touch command would create the marker file. Open
    // is called directly here, so the address check in OpenUrl, which refuses spaces, plays no
    // part.
    const std::string url = "https://example.com/?q=$(touch%20" + marker.string() + ");`touch " + marker.string() + "`&x=1|y";
    engine::SystemUrlOpener opener(script.string());
    EXPECT_EQ(opener.Arguments(url), (std::vector<std::string>{script.string(), url}));
    std::string error;
    ASSERT_TRUE(opener.Open(url, error)) << error;

    // Open does not wait for the script to finish, so the test polls for up to 500 * 10 ms = 5 s.
    // The script writes to a .tmp name and renames it, so once the file exists it is complete.
    for (int i = 0; i < 500 && !std::filesystem::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    // The script's argument count leaves out its own name, so 1 means the whole address, space
    // included, arrived as one argument.
    EXPECT_EQ(text.str(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(marker)) << "nothing in the address was run";
}

TEST_F(ApplicationTest, AnOpenerThatCannotStartIsReportedAndNotSuccess) {
    app().SetUrlOpener(std::make_unique<engine::SystemUrlOpener>("/nonexistent/sectorclear-open"));
    // This address passes the check, as the table above shows, so false comes from the opener.
    EXPECT_FALSE(app().OpenUrl("https://example.com"));
    EXPECT_TRUE(engine.log().Contains("OpenUrl failed"));
}

TEST_F(ApplicationTest, QuitReachabilityShareAndFocus) {
    EXPECT_FALSE(app().quitRequested());
    app().Quit();
    EXPECT_TRUE(app().quitRequested());

    EXPECT_EQ(app().reachability(), engine::Reachability::LocalNetwork);
    app().SetReachability(engine::Reachability::Offline);
    EXPECT_FALSE(app().online());
    app().SetReachability(engine::Reachability::Mobile);
    EXPECT_TRUE(app().online());

    app().Share("Sector Clear", "Play it: https://example.com");
    ASSERT_EQ(app().shareRequests().size(), 1u);
    EXPECT_EQ(app().shareRequests()[0].subject, "Sector Clear");
    EXPECT_EQ(app().shareRequests()[0].text, "Play it: https://example.com");

    EXPECT_EQ(engine::ToString(app().platform()), "Android");
    EXPECT_FALSE(app().onWorkbench());

    std::vector<bool> heard;
    // The listener holds a reference to a local that dies before the fixture's engine, so it has
    // to be removed within the test. The repeated false is not reported, which leaves false, true.
    const auto id = app().AddFocusListener([&](bool foreground) { heard.push_back(foreground); });
    app().SetInForeground(false);
    app().SetInForeground(false);
    app().SetInForeground(true);
    app().RemoveFocusListener(id);
    app().SetInForeground(false);
    EXPECT_EQ(heard, (std::vector<bool>{false, true})) << "each real change, until removed";
}

}  // namespace

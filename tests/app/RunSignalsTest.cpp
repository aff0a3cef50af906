/*
 * Checks that SIGTERM and SIGINT each stop a headless game run at a frame boundary. A runner steps
 * a freshly set-up engine while a transcript goes to a temporary file; a hook raises the signal
 * partway, and the file is then read back and parsed line by line.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "app/GameSetup.h"
#include "app/HeadlessRunner.h"
#include "app/RunSignals.h"
#include "app/Transcript.h"
#include "engine/core/Engine.h"
#include "support/TempFolder.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(SC_SOURCE_DIR) / "content";

// Ctrl-C or a kill used to end the run where it stood, the transcript cut in the middle of
// a line; now the run ends after the frame under way and the transcript is finished.
TEST(RunSignalsTest, AStopSignalEndsTheRunAfterItsFrameWithTheTranscriptWhole) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        testing_support::TempFolder folder;
        const std::filesystem::path file = folder.path() / "run.jsonl";
        engine::Engine engine;
        app::GameSetupOptions setup;
        setup.contentDir = kContent;
        setup.headless = true;
        ASSERT_EQ(app::SetUpGame(engine, setup), "");
        std::ofstream out(file);
        app::Transcript transcript(engine, out);
        std::ostringstream log;
        app::HeadlessRunner runner(engine, log);
        app::HeadlessOptions run;
        run.seconds = 60;
        run.beforeFrame = [&] {
            // framesRun() counts finished frames, so at 90 the 91st is about to start. The signal
            // is raised before that frame, which still runs, hence the 91 below.
            if (runner.framesRun() == 90) std::raise(signal);
        };
        {
            // The block ends this object before the next check, because its end is what clears the
            // stored signal; otherwise the SIGINT pass would start with SIGTERM still requested.
            const app::RunSignals signals;
            EXPECT_EQ(runner.Run(run), 0);
            EXPECT_EQ(app::RunSignals::Requested(), signal);
        }
        EXPECT_EQ(app::RunSignals::Requested(), 0) << "the next run is not stopped by this one's signal";
        EXPECT_EQ(runner.framesRun(), 91) << "the frame under way ran to its end";
        EXPECT_EQ(transcript.Finish(), "");
        out.close();
        std::ifstream in(file);
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line); ++lines)
            EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
        EXPECT_EQ(lines, transcript.lines());
        EXPECT_GT(lines, 10u);
    }
}

}  // namespace

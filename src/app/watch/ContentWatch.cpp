#include "app/watch/ContentWatch.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "app/bot/AimHand.h"
#include "app/bot/PlayerSeat.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiRect.h"
#include "game/level/GameManager.h"
#include "kit/character/CharacterInput.h"
#include "kit/character/CharacterMotor.h"

extern char** environ;

namespace fs = std::filesystem;

namespace app {

namespace {
constexpr const char* kObjectiveOk = "LevelCanvas/ObjectivePanel/OkButton";
constexpr int kSettleFrames = 3;           // the reloaded level places its player on its first frames
constexpr int kGiveUpFrames = 60 * 20;     // an objective still typing after this is left to the player
constexpr int kOverlayOrder = 1000;        // above every canvas of the game
constexpr std::size_t kShownProblems = 8;  // lines on screen; the log has them all
}  // namespace

ContentWatch::ContentWatch(engine::Engine& engine, fs::path contentDir, fs::path program, double everySeconds)
    : engine_(engine),
      contentDir_(std::move(contentDir)),
      program_(std::move(program)),
      everySeconds_(everySeconds),
      report_(fs::temp_directory_path() / fmt::format("sectorclear-watch-{}.txt", ::getpid())),
      stamps_(Scan()) {
    engine_.log().Debug("watching " + contentDir_.string() + " for changes");
}

ContentWatch::~ContentWatch() {
    if (checker_ > 0) {
        ::kill(checker_, SIGTERM);
        ::waitpid(checker_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove(report_, ignored);
    if (overlay_) engine_.Destroy(*overlay_);
}

// Every content file with the time it was written and its size: a save changes one or both.
ContentWatch::Stamps ContentWatch::Scan() const {
    Stamps stamps;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentDir_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto written = it->last_write_time(ec);
        const auto size = it->file_size(ec);
        if (!ec) stamps[it->path()] = {written, size};
    }
    return stamps;
}

void ContentWatch::BeforeFrame() {
    PutPlayerBack();
    if (checker_ > 0) FinishCheck(false);
    if (engine_.time().realTime() < nextLook_) return;
    nextLook_ = engine_.time().realTime() + everySeconds_;
    LookNow();
}

void ContentWatch::WaitForCheck() {
    while (checker_ > 0) FinishCheck(true);
}

void ContentWatch::LookNow() {
    Stamps now = Scan();
    if (now == stamps_) return;
    stamps_ = std::move(now);
    if (checker_ > 0) {
        changedAgain_ = true;  // checked once this check is done
        return;
    }
    StartCheck();
}

// The folder as `validate` sees it: every file read by the game's own readers, then the
// levels' checks, by the program itself in a process of its own.
void ContentWatch::StartCheck() {
    const std::string program = program_.string(), folder = contentDir_.string(), report = report_.string();
    char* argv[] = {const_cast<char*>("sectorclear"), const_cast<char*>("validate"), const_cast<char*>(folder.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int failed = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        problems_ = {fmt::format("cannot run {} validate: {}", program, std::strerror(failed))};
        engine_.log().Error("content not reloaded: " + problems_.front());
        ShowProblems();
        return;
    }
    checker_ = child;
}

// Its report lists one problem a line before the summary; exit status 0 is a clean folder.
void ContentWatch::FinishCheck(bool wait) {
    int status = 0;
    if (::waitpid(checker_, &status, wait ? 0 : WNOHANG) != checker_) return;
    checker_ = 0;
    std::ifstream in(report_);
    problems_.clear();
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.rfind("checked ", 0) != 0) problems_.push_back(line);
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (clean) {
        problems_.clear();
        Reload();
    } else {
        if (problems_.empty()) problems_.push_back(fmt::format("validate ended with status {}", status));
        for (const std::string& problem : problems_) engine_.log().Error("content not reloaded: " + problem);
    }
    ShowProblems();
    if (changedAgain_) {
        changedAgain_ = false;
        StartCheck();
    }
}

std::optional<ContentWatch::Place> ContentWatch::PlayerPlace() const {
    const kit::CharacterInput* seat = PlayerSeat();
    const kit::CharacterMotor* motor = seat ? seat->Get<kit::CharacterMotor>() : nullptr;
    if (!motor) return std::nullopt;
    return Place{motor->transform().position(), motor->transform().rotation(), motor->viewRotation() * engine::axis::forward};
}

// A fresh library over the folder (the old one keeps the templates it read), the media
// read again, and the scene loaded anew; the player goes back where it was once the level
// has placed it.
void ContentWatch::Reload() {
    returnTo_ = PlayerPlace();
    if (const std::string problem = engine::UseMediaContent(*engine_.sharedMedia(), contentDir_); !problem.empty())
        engine_.log().Error("content: " + problem);
    engine::ContentLibrary(contentDir_, engine_.sharedMedia()).Install(engine_);
    const std::string scene = engine_.scenes().activeSceneName();
    engine_.log().Debug(fmt::format("content changed: reloading {}", scene));
    engine_.scenes().Load(scene);
    settleFrames_ = 0;
    ++reloads_;
}

void ContentWatch::PutPlayerBack() {
    if (settleFrames_ > kGiveUpFrames || !game::GameManager::instance) return;
    ++settleFrames_;
    if (returnTo_ && settleFrames_ >= kSettleFrames) {
        if (kit::CharacterInput* seat = PlayerSeat()) {
            if (auto* motor = seat->Get<kit::CharacterMotor>()) {
                motor->transform().SetPositionAndRotation(returnTo_->position, returnTo_->rotation);
                const glm::vec2 have = AimHand::Angles(motor->viewRotation() * engine::axis::forward);
                const glm::vec2 want = AimHand::Angles(returnTo_->view);
                motor->AddLook(want - have);
                returnTo_.reset();
            }
        }
    }
    // The objective was read the first time; the designer plays on.
    if (reloads_ > 0 && !returnTo_) {
        const engine::SceneObject* ok = engine_.FindByPath(kObjectiveOk);
        if (ok && ok->live()) {
            engine_.System<engine::UiInput>().QueueTap(engine::UiRect::WorldRectOf(*ok).center());
            settleFrames_ = kGiveUpFrames + 1;
        }
    }
}

// The problems in a box over the top of the screen, on every scene, until a change loads.
void ContentWatch::ShowProblems() {
    if (problems_.empty()) {
        if (overlay_) overlay_->Activate(false);
        return;
    }
    if (!overlay_) {
        engine::Engine::ConstructionScope scope(engine_);
        engine::SceneObject& root = engine_.CreateObject("ContentWatch");
        auto& canvas = root.Add<engine::Canvas>();
        canvas.order = kOverlayOrder;
        engine::SceneObject& box = engine_.CreateObject("Problems", &root);
        auto& rect = box.Add<engine::UiRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 0};
        rect.pivot = {0.5f, 0};
        rect.size = {-40, 220};
        rect.offset = {0, 20};
        box.Add<engine::Image>().color = engine::Color{0.1f, 0.0f, 0.0f, 0.85f};
        engine::SceneObject& line = engine_.CreateObject("Text", &box);
        auto& textRect = line.Add<engine::UiRect>();
        textRect.anchorMin = {0, 0};
        textRect.anchorMax = {1, 1};
        textRect.size = {-24, -24};
        auto& text = line.Add<engine::Text>();
        text.fontSize = 16;
        text.color = engine::Color{1.0f, 0.75f, 0.7f, 1};
        engine_.KeepAcrossScenes(root);
        overlay_ = &root;
    }
    overlay_->Activate(true);
    std::string shown = "Content not reloaded; the last good version plays on:\n";
    for (std::size_t i = 0; i < problems_.size() && i < kShownProblems; ++i) shown += problems_[i] + "\n";
    if (problems_.size() > kShownProblems)
        shown += fmt::format("... and {} more (see the log)\n", problems_.size() - kShownProblems);
    if (engine::SceneObject* line = engine_.FindByPath("ContentWatch/Problems/Text", true))
        line->Get<engine::Text>()->text = shown;
}

}  // namespace app

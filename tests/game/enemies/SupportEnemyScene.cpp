/*
 * Builds and drives the scenes the enemy tests run in. The first scene made copies the shipped and
 * fixture content into one temporary folder, which later scenes share. Each scene then sets up its
 * own engine, loads its fixture and steps two frames, so a test starts with live objects. Setup
 * and lookup failures are thrown as exceptions, which lets the accessors return references.
 */
#include "game/enemies/SupportEnemyScene.h"

#include <filesystem>
#include <mutex>
#include <stdexcept>

#include "engine/core/MediaCatalogs.h"
#include "engine/media/MediaContent.h"
#include "engine/scene/ContentLibrary.h"
#include "game/enemies/KillTally.h"
#include "game/level/GameManager.h"
#include "kit/character/CharacterHealth.h"
#include "kit/combat/HitReceiver.h"
#include "support/TempFolder.h"

namespace enemy_test {

namespace fs = std::filesystem;

namespace {

// The shipped templates beside the fixtures' scenes and templates, in one content folder
// made once for the test program.
const fs::path& FixtureContent() {
    static testing_support::TempFolder folder;
    static std::once_flag made;
    // Runs the copy once even when several threads ask together; the others wait for it. If a copy
    // throws, the flag stays unset and the next call tries again.
    std::call_once(made, [] {
        const fs::path source(SC_SOURCE_DIR);
        const fs::path fixtures = source / "tests/game/enemies/fixtures";
        // Copies one flat folder: it does not descend, and a subfolder in it would make the file
        // copy throw.
        auto copyAll = [](const fs::path& from, const fs::path& to) {
            fs::create_directories(to);
            for (const auto& entry : fs::directory_iterator(from))
                fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
        };
        copyAll(source / "content/templates", folder.path() / "templates");
        // Copied after the shipped templates, so a fixture template with the same file name
        // replaces the shipped one.
        copyAll(fixtures / "templates", folder.path() / "templates");
        copyAll(fixtures / "scenes", folder.path() / "scenes");
    });
    return folder.path();
}

}  // namespace

void Shoot(engine::SceneObject& target, float damage) {
    // The sender is null and both vectors are zero, so hits from here differ only in target and
    // damage.
    kit::SendHit(target, kit::HitRecord(glm::vec3(0), glm::vec3(0), damage, nullptr, &target, kit::HitType::Rifle, 0.5f));
}

EnemyScene::EnemyScene(const std::string& fixture) {
    // The call returns a text describing the problem, empty on success.
    if (std::string problem = engine::UseMediaContent(engine.media(), fs::path(SC_SOURCE_DIR) / "content"); !problem.empty())
        throw std::runtime_error(problem);
    engine::ContentLibrary library(FixtureContent(), engine.sharedMedia());
    library.Install(engine);
    // Checked before loading, so a broken fixture stops the test with its own message and not with
    // a failed lookup later.
    if (auto error = library.CheckScene(fixture)) throw std::runtime_error(error->ToString());
    engine.scenes().Load(fixture);
    engine.Step(kFrame);  // the scene is built at the end of this frame
    engine.Step(kFrame);  // and begins in this one
}

void EnemyScene::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
}

void EnemyScene::StepGameSeconds(float seconds) {
    const float until = engine.time().gameTime() + seconds;
    // Counts game time, so at half speed it takes twice as many frames. The 1e-4 keeps rounding in
    // the summed time from adding a frame: 0.5 s is 25 frames. The cap ends the loop when the time
    // scale is zero and game time stands still.
    for (int i = 0; i < 1000000 && engine.time().gameTime() + 1e-4f < until; ++i) engine.Step(kFrame);
}

engine::SceneObject& EnemyScene::FindByPath(const std::string& path) {
    engine::SceneObject* o = engine.FindByPath(path);
    if (!o) throw std::runtime_error("no live object " + path);
    return *o;
}

engine::SceneObject& EnemyScene::player() { return FindByPath("TestLevel/Player"); }

kit::CharacterHealth& EnemyScene::playerHealth() { return *player().Get<kit::CharacterHealth>(); }

game::GameManager& EnemyScene::level() { return Get<game::GameManager>("TestLevel/GameManager"); }

void EnemyScene::MovePlayerTo(glm::vec3 position) { player().transform().SetPosition(position); }

int EnemyScene::kills() { return game::KillTally::Of(engine).kills; }

int EnemyScene::killEffects() { return game::KillTally::Of(engine).killEffects; }

int EnemyScene::LiveCount(const std::string& name) const {
    int count = 0;
    // Looks at root objects only and needs the exact name; a child with that name, or a root no
    // longer live, is not counted.
    for (const auto& root : engine.roots()) count += root->live() && root->name() == name ? 1 : 0;
    return count;
}

}  // namespace enemy_test

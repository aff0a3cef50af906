#pragma once

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "app/ProfileValueTypes.h"

namespace engine {
class Engine;
class FailSafeSettingsStore;
class ObservedSettingsStore;
class SettingsStore;
class SqliteSettingsStore;
}  // namespace engine

namespace app {

// The profile store as a run of the game holds it: the file opened and checked, values of
// a wrong type put right before the game reads any, refused writes kept in memory and
// tried again (FailSafeSettingsStore), every write told to the journal
// (ObservedSettingsStore).
class RunProfile {
public:
    // Null, with the reason written to `err`, when the store is refused: damaged, another
    // program's, open in another copy of the game, or holding text where a number belongs.
    static std::unique_ptr<RunProfile> Open(const std::filesystem::path& file, std::ostream& err);
    ~RunProfile();
    RunProfile(const RunProfile&) = delete;
    RunProfile& operator=(const RunProfile&) = delete;

    // The profile as opened (ProfileFingerprint), so a recording and its replay start alike.
    const std::string& fingerprint() const { return fingerprint_; }
    // The store for the engine, its values put right first. Once.
    std::unique_ptr<engine::SettingsStore> HandOver(std::ostream& err);
    // Refused writes go into the engine's log.
    void ReportProblemsTo(engine::Engine& engine);
    // Every write goes into the engine's journal, once the game is set up.
    void JournalWritesOf(engine::Engine& engine);
    // At the end of the run: writes refused during play get one more try, and the player
    // hears whether they are saved in the end. While the engine lives.
    void SaveWhatIsPending(std::ostream& err);

private:
    RunProfile(std::filesystem::path file, std::unique_ptr<engine::SqliteSettingsStore> durable);

    std::filesystem::path file_;
    std::unique_ptr<engine::SqliteSettingsStore> durable_;  // until handed over
    ProfileValueTypes types_;
    std::string fingerprint_;
    // Owned by the engine once handed over.
    engine::FailSafeSettingsStore* failSafe_ = nullptr;
    engine::ObservedSettingsStore* observed_ = nullptr;
};

}  // namespace app

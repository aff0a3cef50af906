#include "app/RunProfile.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "app/JournalKinds.h"
#include "app/ProfileFingerprint.h"
#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/settings/FailSafeSettingsStore.h"
#include "engine/settings/ObservedSettingsStore.h"
#include "engine/settings/SettingsStoreError.h"
#include "engine/settings/SqliteSettingsStore.h"

namespace app {

RunProfile::RunProfile(std::filesystem::path file, std::unique_ptr<engine::SqliteSettingsStore> durable)
    : file_(std::move(file)), durable_(std::move(durable)) {}

RunProfile::~RunProfile() = default;

std::unique_ptr<RunProfile> RunProfile::Open(const std::filesystem::path& file, std::ostream& err) {
    std::unique_ptr<engine::SqliteSettingsStore> durable;
    try {
        durable = engine::SqliteSettingsStore::Open(file);
    } catch (const engine::SettingsStoreError& e) {
        err << "sectorclear: " << e.what() << "\n";
        return nullptr;
    }
    std::unique_ptr<RunProfile> profile(new RunProfile(file, std::move(durable)));
    profile->types_ = ProfileValueTypes::Check(profile->durable_->Entries());
    if (!profile->types_.refusal.empty()) {
        err << "sectorclear: profile store '" << file.string() << "': " << profile->types_.refusal << "; it was left untouched\n";
        return nullptr;
    }
    if (!profile->durable_->openProblem().empty())
        err << "sectorclear: " << profile->durable_->openProblem()
            << "; playing on: progress is kept in memory and saved once the disk has room\n";
    profile->fingerprint_ = ProfileFingerprint(profile->durable_->Entries());
    return profile;
}

std::unique_ptr<engine::SettingsStore> RunProfile::HandOver(std::ostream& err) {
    auto failSafe = std::make_unique<engine::FailSafeSettingsStore>(std::move(durable_));
    failSafe_ = failSafe.get();
    // Before the game reads anything, so that no value of the wrong type is read as its
    // default and then written over.
    if (!types_.repairs.empty()) {
        failSafe_->Commit(types_.repairs);
        for (const std::string& note : types_.notes)
            err << "sectorclear: profile store '" << file_.string() << "': " << note << "\n";
    }
    auto observed = std::make_unique<engine::ObservedSettingsStore>(std::move(failSafe));
    observed_ = observed.get();
    return observed;
}

void RunProfile::ReportProblemsTo(engine::Engine& engine) {
    failSafe_->SetReporter([&engine](const std::string& problem) { engine.log().Error(problem); });
}

void RunProfile::JournalWritesOf(engine::Engine& engine) {
    observed_->SetObserver([&engine](const std::string& key, const std::optional<engine::ObservedSettingsStore::Value>& before,
                                     const engine::ObservedSettingsStore::Value& value) {
        engine::Journal& journal = engine.System<engine::Journal>();
        if (!journal.listening()) return;
        const auto field = [](const engine::ObservedSettingsStore::Value& v) -> engine::JournalEntry::Value {
            if (const auto* number = std::get_if<std::int32_t>(&v)) return std::int64_t{*number};
            return std::get<std::string>(v);
        };
        engine::JournalEntry entry(journal::kProfile);
        entry.Add("key", key).Add("value", field(value));
        if (before) entry.Add("before", field(*before));
        journal.Record(entry);
    });
}

void RunProfile::SaveWhatIsPending(std::ostream& err) {
    engine::FailSafeSettingsStore& profile = *failSafe_;
    if (profile.failedWrites() == 0) return;
    if (profile.WritePending()) {
        err << fmt::format("sectorclear: the profile refused {} write{} during play ({}); all of it is saved now\n",
                           profile.failedWrites(), profile.failedWrites() == 1 ? "" : "s", profile.firstProblem());
        return;
    }
    const std::size_t lost = profile.unsavedValues();
    err << fmt::format("sectorclear: progress could not be saved ({} value{} kept only in memory {} lost): {}\n", lost,
                       lost == 1 ? "" : "s", lost == 1 ? "is" : "are", profile.lastProblem());
}

}  // namespace app

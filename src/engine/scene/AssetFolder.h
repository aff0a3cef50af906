#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "engine/scene/ContentObject.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// Named content assets of one kind (materials, animator controllers): NAME.json in one
// folder, read and checked on first use and kept, plus any that code registers. Scene
// loaders check names from a worker thread, so every call takes the folder's lock.
template <typename T>
class AssetFolder {
public:
    // Builds the asset `name` from its file's top value; throws ContentProblem, naming the
    // JSON path inside the file, when the file is bad.
    using Parser = std::function<std::shared_ptr<const T>(const ContentValue&, const std::string& name)>;

    AssetFolder(std::string kind, Parser parse) : kind_(std::move(kind)), parse_(std::move(parse)) {}

    // Where the files are. Assets already read from the old folder are forgotten.
    void SetDirectory(std::filesystem::path directory) {
        std::lock_guard lock(mutex_);
        directory_ = std::move(directory);
        loaded_.clear();
    }
    std::filesystem::path directory() const {
        std::lock_guard lock(mutex_);
        return directory_;
    }

    // An asset made in code; it wins over a file of the same name.
    void Register(const std::string& name, std::shared_ptr<const T> asset) {
        std::lock_guard lock(mutex_);
        registered_[name] = std::move(asset);
    }

    // Null, with the reason in `error`, when there is no such asset or its file is bad.
    std::shared_ptr<const T> Find(const std::string& name, std::string& error) {
        std::lock_guard lock(mutex_);
        if (auto it = registered_.find(name); it != registered_.end()) return it->second;
        if (auto it = loaded_.find(name); it != loaded_.end()) return it->second;
        // Names come from scene files and become file names: never outside the folder.
        if (std::string problem = content_name::Problem(name, kind_); !problem.empty()) {
            error = std::move(problem);
            return nullptr;
        }
        if (directory_.empty()) {
            error = "unknown " + kind_ + " " + fields::Quote(name) + " (no " + kind_ + " folder is set)";
            return nullptr;
        }
        const std::filesystem::path file = directory_ / (name + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) {
            error = "unknown " + kind_ + " " + fields::Quote(name) + " (no file " + file.string() + ")";
            return nullptr;
        }
        std::shared_ptr<const T> asset;
        const auto read = [&](const ContentValue& top) { asset = parse_(top, name); };
        if (auto problem = ReadContentFile(file, file.string(), read)) {
            error = problem->ToString();
            return nullptr;
        }
        loaded_.emplace(name, asset);
        return asset;
    }

    // Drops everything read from files and registered in code.
    void Clear() {
        std::lock_guard lock(mutex_);
        loaded_.clear();
        registered_.clear();
    }

private:
    const std::string kind_;
    const Parser parse_;
    mutable std::mutex mutex_;
    std::filesystem::path directory_;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> registered_;
    std::map<std::string, std::shared_ptr<const T>, std::less<>> loaded_;
};

}  // namespace engine

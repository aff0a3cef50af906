#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

// The catalogs of the sound and look assets that scene files name: the audio clips,
// materials and animator controllers, each kept by the folder that reads it and made here
// on first use. Each engine owns one and hands it to the scene loader, so names in a file
// are checked against what this engine plays and draws; engines given the same one (a
// checker building many scenes) share it. The catalogs are asked for from loading
// threads, so finding one takes a lock, and each catalog locks what it shares.
class MediaCatalogs {
public:
    MediaCatalogs() = default;
    MediaCatalogs(const MediaCatalogs&) = delete;
    MediaCatalogs& operator=(const MediaCatalogs&) = delete;

    // The catalog of type C (MaterialLibrary, AudioClipCatalog, ...), made on first use.
    template <typename C>
    C& Get() {
        std::lock_guard lock(mutex_);
        std::unique_ptr<Entry>& entry = catalogs_[std::type_index(typeid(C))];
        if (!entry) entry = std::make_unique<Holder<C>>();
        return static_cast<Holder<C>&>(*entry).catalog;
    }

private:
    struct Entry {
        virtual ~Entry() = default;
    };
    template <typename C>
    struct Holder final : Entry {
        C catalog;
    };

    std::mutex mutex_;
    std::unordered_map<std::type_index, std::unique_ptr<Entry>> catalogs_;
};

}  // namespace engine

/*
 * Finds scene and template files by name in one content folder, reads them and hands the results
 * to an engine or to a direct caller. The work sits in one shared store: the library's methods
 * forward to it, and the providers given to the engine hold it too, so both routes meet the same
 * template cache. Scenes are read afresh on each load, while templates go through a locked cache
 * that the parser calls back into when a file includes a template. Names are checked before they
 * become paths, and exceptions from parsing come back as load errors.
 */
#include "engine/scene/ContentLibrary.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/MediaCatalogs.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/ContentParser.h"
#include "engine/core/Scenes.h"
#include "engine/scene/TemplateSource.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// How files are named in errors: from the content folder's own name down, so messages read
// "content/scenes/Level.json" wherever the folder is.
std::string DisplayRoot(const fs::path& dir) {
    fs::path normal = fs::absolute(dir).lexically_normal();
    // A path written with a trailing separator has an empty last part: "game/content/" gives "",
    // so the step up to "game/content" is what yields "content".
    if (normal.filename().empty()) normal = normal.parent_path();
    const std::string name = normal.filename().string();
    return name.empty() ? "content" : name;
}

std::vector<std::string> JsonStems(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code overload a missing folder gives an empty list instead of an exception,
    // and a failure part way ends the loop with the names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
    }
    // Directory order is unspecified, so sorting keeps lists and error reports the same from run
    // to run.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// What the library shares with the engine's providers and loader threads.
class ContentLibrary::Store final : public TemplateSource {
public:
    Store(fs::path dir, std::shared_ptr<MediaCatalogs> media)
        : dir_(std::move(dir)), shown_(DisplayRoot(dir_)), media_(std::move(media)) {}

    MediaCatalogs* media() override { return media_.get(); }

    const fs::path& dir() const { return dir_; }

    fs::path ScenePath(const std::string& name) const { return dir_ / "scenes" / (name + ".json"); }
    fs::path TemplatePath(const std::string& name) const { return dir_ / "templates" / (name + ".json"); }
    std::string Shown(std::string_view folder, const std::string& name) const {
        return shown_ + "/" + std::string(folder) + "/" + name + ".json";
    }

    bool HasScene(const std::string& name) const {
        std::error_code ec;
        // The name is judged before a path is made from it, so a name with '/' never reaches the
        // disk; a file system error counts as no such scene.
        return content_name::IsValid(name) && fs::is_regular_file(ScenePath(name), ec);
    }

    bool HasTemplate(const std::string& name) override {
        std::error_code ec;
        return content_name::IsValid(name) && fs::is_regular_file(TemplatePath(name), ec);
    }

    LoadResult<SceneFile> Load(const std::string& name, const std::function<void(float)>& progress) {
        if (std::string problem = content_name::Problem(name, "scene"); !problem.empty())
            return LoadResult<SceneFile>::Fail({shown_ + "/scenes", "", problem});
        const std::string shown = Shown("scenes", name);
        if (progress) progress(0.2f);
        LoadResult<SceneFile> scene =
            Guarded<SceneFile>(shown, [&] { return SceneFile::ParseFile(ScenePath(name), shown, *this); });
        // Sent for a refused file too; a bad name returns earlier with no progress at all.
        if (progress) progress(1.0f);
        return scene;
    }

    LoadResult<TemplateFile> LoadTemplate(const std::string& name, const std::vector<std::string>& chain) override {
        // Held across the templates this one includes, so a template is read once however
        // many threads ask, and no one sees a half-read one.
        std::lock_guard lock(mutex_);
        // A kept result may be a failure: a template file that was refused stays refused for as
        // long as the store lives, whatever is written to it later.
        if (auto it = templates_.find(name); it != templates_.end()) return it->second;
        LoadResult<TemplateFile> result = ReadTemplate(name, chain);
        // A file that is not there yet may be written later; only what was read is kept.
        if (HasTemplate(name)) templates_.emplace(name, result);
        return result;
    }

private:
    LoadResult<TemplateFile> ReadTemplate(const std::string& name, const std::vector<std::string>& chain) {
        if (std::string problem = content_name::Problem(name, "template"); !problem.empty())
            return LoadResult<TemplateFile>::Fail({shown_ + "/templates", "", problem});
        const std::string shown = Shown("templates", name);
        // The template's own name joins the chain its includes are checked against: for B included
        // by A the chain {A} becomes {A, B}, and a B that names A is then refused.
        std::vector<std::string> inner = chain;
        inner.push_back(name);
        return Guarded<TemplateFile>(shown,
                                     [&] { return TemplateFile::ParseFile(TemplatePath(name), shown, *this, std::move(inner)); });
    }

    // A fault in a component's field code refuses the file instead of ending the program.
    template <typename T, typename Fn>
    static LoadResult<T> Guarded(const std::string& shown, Fn&& parse) {
        try {
            return parse();
        } catch (const std::exception& e) {
            return LoadResult<T>::Fail({shown, "", std::string("internal error while checking the file: ") + e.what()});
        }
    }

    fs::path dir_;
    std::string shown_;
    std::shared_ptr<MediaCatalogs> media_;
    // Recursive because reading a template that includes another comes back to LoadTemplate on the
    // same thread with the lock still held; a plain mutex would deadlock there.
    std::recursive_mutex mutex_;
    std::unordered_map<std::string, LoadResult<TemplateFile>> templates_;
};

ContentLibrary::ContentLibrary(fs::path contentDir, std::shared_ptr<MediaCatalogs> media)
    : store_(std::make_shared<Store>(std::move(contentDir), media ? std::move(media) : std::make_shared<MediaCatalogs>())) {}

const fs::path& ContentLibrary::contentDir() const { return store_->dir(); }

void ContentLibrary::Install(Engine& engine) const {
    // The lambdas below capture this copy, not the library, which is how the store outlives it.
    std::shared_ptr<Store> store = store_;
    engine.scenes().SetProvider([store](const std::string& name) -> std::optional<Scenes::Preparer> {
        if (!store->HasScene(name)) return std::nullopt;
        return Scenes::Preparer([store, name](const std::function<void(float)>& progress) {
            LoadResult<SceneFile> scene = store->Load(name, progress);
            if (!scene) return Scenes::Prepared{{}, scene.error->ToString()};
            return Scenes::Prepared{[file = scene.value](Engine& e) { file->Build(e); }, {}};
        });
    });
    engine.templates().SetProvider([store](const std::string& name, std::string& error) -> std::shared_ptr<const ObjectTemplate> {
        LoadResult<TemplateFile> tmpl = store->LoadTemplate(name, {});
        if (!tmpl) {
            error = tmpl.error->ToString();
            return nullptr;
        }
        return tmpl.value;
    });
}

LoadResult<SceneFile> ContentLibrary::Load(const std::string& name, const std::function<void(float)>& progress) const {
    return store_->Load(name, progress);
}

LoadResult<TemplateFile> ContentLibrary::LoadTemplate(const std::string& name) const { return store_->LoadTemplate(name, {}); }

bool ContentLibrary::HasScene(const std::string& name) const { return store_->HasScene(name); }
bool ContentLibrary::HasTemplate(const std::string& name) const { return store_->HasTemplate(name); }

std::vector<std::string> ContentLibrary::SceneNames() const { return JsonStems(store_->dir() / "scenes"); }
std::vector<std::string> ContentLibrary::TemplateNames() const { return JsonStems(store_->dir() / "templates"); }

std::vector<LoadError> ContentLibrary::ValidateAll() const {
    std::vector<LoadError> errors;
    // Two scenes broken by one template yield equal errors, since the template's own error is
    // passed on unchanged; only the first is listed.
    auto note = [&](const std::optional<LoadError>& error) {
        if (error && std::find(errors.begin(), errors.end(), *error) == errors.end()) errors.push_back(*error);
    };
    // A file whose name cannot be asked for is named itself, not the name.
    auto check = [&](std::string_view folder, const std::string& name, auto load) {
        if (std::string problem = content_name::Problem(name, folder == "scenes" ? "scene" : "template"); !problem.empty()) {
            note(LoadError{store_->Shown(folder, name), "", problem});
        } else {
            note(load(name));
        }
    };
    // Templates go first, so their errors lead the list and the scenes then find them in the
    // cache.
    for (const std::string& name : TemplateNames()) check("templates", name, [&](auto& n) { return CheckTemplate(n); });
    for (const std::string& name : SceneNames()) check("scenes", name, [&](auto& n) { return CheckScene(n); });
    return errors;
}

}  // namespace engine

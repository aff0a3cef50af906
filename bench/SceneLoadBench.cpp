/*
 * Measures how long scene content takes to read, parse, build and spawn, on generated JSON rather
 * than shipped levels. One shared temp folder holds the files: the first benchmark to ask for a
 * scene of a given size has it written, and later ones reuse it. The load, parse and build
 * benchmarks go through the content library and need the components registered here under the
 * names the JSON uses. The two read benchmarks take the same file by its path, so their bytes per
 * second can be set side by side.
 */
#include <fmt/format.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "AllocationCounter.h"
#include "engine/core/Behaviour.h"
#include "engine/content/ContentReader.h"
#include "engine/core/Engine.h"
#include "engine/scene/ComponentRegistration.h"
#include "engine/scene/ContentLibrary.h"

namespace scenebench {

enum class Align { Left, Centre, Right };

// Three components of the size gameplay objects have: tuning numbers, a label, links.
class Mover : public engine::Behaviour {
public:
    float speed = 0;
    glm::vec3 direction{0, 0, 1};
    bool loop = false;
};

class Label : public engine::Behaviour {
public:
    // The longest text in a 5,000-object scene is "label o4999", 11 characters, which the common
    // standard libraries store without a heap block.
    std::string text;
    engine::Color colour;
    Align align = Align::Left;
};

class Link : public engine::Behaviour {
public:
    // Written in the scene as "@" and an object id, such as "@o1".
    engine::Ref<engine::SceneObject> next;
    // Written as an object id and a component type, such as "@o7/BenchMover"; in generated scenes
    // it points at the Mover on the same object.
    engine::Ref<Mover> mover;
    std::vector<float> weights;
};

}  // namespace scenebench

// GeneratedScene writes align by these names ("Centre"), so a renamed entry must change there too.
SC_ENUM_NAMES(scenebench::Align, {scenebench::Align::Left, "Left"}, {scenebench::Align::Centre, "Centre"},
              {scenebench::Align::Right, "Right"});

// The quoted name is what the generated scenes and the Bullet template give as "type", and what
// links such as "@o7/BenchMover" end in. The keys under "fields" there match the members listed
// here.
SC_REGISTER_COMPONENT(scenebench::Mover, "BenchMover") {
    SC_FIELD(speed);
    SC_FIELD(direction);
    SC_FIELD(loop);
}
SC_REGISTER_COMPONENT(scenebench::Label, "BenchLabel") {
    SC_FIELD(text);
    SC_FIELD(colour);
    SC_FIELD(align);
}
SC_REGISTER_COMPONENT(scenebench::Link, "BenchLink") {
    SC_FIELD(next);
    SC_FIELD(mover);
    SC_FIELD(weights);
}

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A scene of `count` objects, in groups of ten under a root, each with the three
// components above; every object links to the next one.
std::string GeneratedScene(int count) {
    json objects = json::array();
    json* group = nullptr;
    for (int i = 0; i < count; ++i) {
        const std::string id = fmt::format("o{}", i);
        // For i = 123 of 5,000: position (23, 0, 2), rotation 123 about y, speed 1.5 + 4 = 5.5,
        // loop false, next "@o124". The modulo in the link makes the last object, o4999, point
        // back to o0, so no link names an id that does not exist.
        json object = {
            {"id", id},
            {"name", fmt::format("Object {}", i)},
            {"transform", {{"position", {i % 50, 0, i / 50}}, {"rotation", {0, i % 360, 0}}}},
            {"components",
             {{{"type", "BenchMover"}, {"fields", {{"speed", 1.5 + i % 7}, {"direction", {0, 0, 1}}, {"loop", i % 2 == 0}}}},
              {{"type", "BenchLabel"}, {"fields", {{"text", "label " + id}, {"colour", "#ff8800"}, {"align", "Centre"}}}},
              {{"type", "BenchLink"},
               {"fields",
                {{"next", "@o" + std::to_string((i + 1) % count)},
                 {"mover", "@" + id + "/BenchMover"},
                 {"weights", {0.25, 0.5}}}}}}},
        };
        // Objects 0, 10, 20 and so on become roots, and the nine after each become its children.
        // Growing the array may move its elements, so the pointer is taken again after each push
        // to it; i = 0 sets it before any child needs it.
        if (i % 10 == 0) {
            objects.push_back(std::move(object));
            group = &objects.back();
            (*group)["children"] = json::array();
        } else {
            (*group)["children"].push_back(std::move(object));
        }
    }
    // An indent of 1 puts the JSON on many lines, so the readers also have white space to get
    // through, and it counts in the bytes processed.
    return json{{"version", 2}, {"objects", std::move(objects)}}.dump(1);
}

// A content folder with generated scenes, removed at exit.
class BenchContent {
public:
    // Built on the first call, so a run filtered to other benchmarks creates no folder.
    static BenchContent& Get() {
        static BenchContent content;
        return content;
    }
    const engine::ContentLibrary& library() const { return *library_; }
    // Going through Scene() makes sure the file has been written before its path is handed out.
    fs::path ScenePath(int count) { return dir_ / "scenes" / (Scene(count) + ".json"); }
    // Scene(5000) returns "Bench5000", the bare name that Load takes, and writes
    // scenes/Bench5000.json the first time only. The temporary stream closes at the end of its
    // statement, so the file is complete before the name is returned.
    std::string Scene(int count) {
        const std::string name = fmt::format("Bench{}", count);
        if (!written_[count]) {
            std::ofstream(dir_ / "scenes" / (name + ".json")) << GeneratedScene(count);
            written_[count] = true;
        }
        return name;
    }

private:
    BenchContent() {
        // mkdtemp replaces the six X's in place, so the string must be writable and afterwards
        // holds the real path.
        std::string pattern = (fs::temp_directory_path() / "sectorclear-scenebench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot create a temp folder");
        dir_ = pattern;
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "templates");
        // "next" names the child declared further down, so the template also covers a link to a
        // later object. The child's label has no fields and keeps its defaults.
        std::ofstream(dir_ / "templates" / "Bullet.json") << R"({"version": 2, "objects": [{"id": "bullet",
            "components": [{"type": "BenchMover", "fields": {"speed": 40}}, {"type": "BenchLink", "fields": {"next": "@trail"}}],
            "children": [{"id": "trail", "components": [{"type": "BenchLabel"}]}]}]})";
        library_ = std::make_unique<engine::ContentLibrary>(dir_);
    }
    // The error code overload keeps a failed removal from throwing out of a destructor.
    ~BenchContent() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    fs::path dir_;
    std::unique_ptr<engine::ContentLibrary> library_;
    std::map<int, bool> written_;
};

// Heap allocations per iteration, of the timed part only.
class AllocationsPerIteration {
public:
    // The count starts here, so declare this after the set-up and right before the loop. Declared
    // last, it is also destroyed first, before the engine is torn down.
    explicit AllocationsPerIteration(benchmark::State& state) : state_(state), before_(bench::HeapAllocations()) {}
    void Pause() { paused_ += bench::HeapAllocations(); }
    void Resume() { paused_ -= bench::HeapAllocations(); }
    ~AllocationsPerIteration() {
        const auto counted = static_cast<double>(bench::HeapAllocations() - before_) - static_cast<double>(paused_);
        // The lower bound of 1 keeps the division defined when no iteration was counted.
        state_.counters["allocations"] =
            counted / static_cast<double>(std::max<benchmark::IterationCount>(state_.iterations(), 1));
    }

private:
    benchmark::State& state_;
    std::uint64_t before_;
    std::int64_t paused_ = 0;
};

// This only marks the run as failed; it does not leave the caller's loop, so a caller that goes on
// to use scene.value must test the result itself.
void RequireLoaded(benchmark::State& state, const engine::LoadResult<engine::SceneFile>& scene) {
    if (!scene) state.SkipWithError(scene.error->ToString().c_str());
}

// Reading, checking and building a scene file, as Load does.
void BM_LoadScene(benchmark::State& state) {
    BenchContent& content = BenchContent::Get();
    // Called before the loop so that generating and writing the file is not timed.
    const std::string name = content.Scene(static_cast<int>(state.range(0)));
    engine::Engine engine;
    engine.log().SetKeepLines(false);
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        auto scene = content.library().Load(name);
        RequireLoaded(state, scene);
        if (!scene) break;
        scene.value->Build(engine);
        state.PauseTiming();
        allocations.Pause();
        // Untimed, and done in each iteration so that scenes do not pile up in the engine. The
        // loaded scene itself is freed at the end of the iteration, with the timer running again.
        engine.DestroySceneObjects();
        allocations.Resume();
        state.ResumeTiming();
    }
    // Counts objects: 10 iterations of a 5,000-object scene are 50,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// Only the part that may run on a loader thread: read, parse and check.
void BM_ParseScene(benchmark::State& state) {
    BenchContent& content = BenchContent::Get();
    const std::string name = content.Scene(static_cast<int>(state.range(0)));
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        auto scene = content.library().Load(name);
        RequireLoaded(state, scene);
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(BM_ParseScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// The first step of parsing alone: the JSON read into its flat document, no checks.
void BM_ReadContent(benchmark::State& state) {
    const fs::path file = BenchContent::Get().ScenePath(static_cast<int>(state.range(0)));
    const engine::ContentReader reader;
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        // A new document each time, so its allocation and release are part of the figure, while
        // the reader is reused.
        engine::ContentDocument doc;
        if (auto error = reader.ReadFile(file, file.string(), doc)) {
            state.SkipWithError(error->ToString().c_str());
            break;
        }
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_ReadContent)->Arg(5000)->Unit(benchmark::kMillisecond);

// What no reader of the file can go below: the file read into a padded buffer and parsed by
// simdjson into its own tape, with the parser kept between files and nothing checked or copied.
void BM_ReadAndParseFloor(benchmark::State& state) {
    const fs::path file = BenchContent::Get().ScenePath(static_cast<int>(state.range(0)));
    // Kept outside the loop so that its buffers, grown by the first parse, serve the later ones.
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::padded_string text;
        // get() returns an error code, so a true condition means failure; the same holds for the
        // parse below.
        if (simdjson::padded_string::load(file.string()).get(text)) {
            state.SkipWithError("cannot read the scene");
            break;
        }
        // Only a view into the parser's own document, valid until the next parse.
        simdjson::dom::element root;
        if (parser.parse(text).get(root)) {
            state.SkipWithError("cannot parse the scene");
            break;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fs::file_size(file)));
}
BENCHMARK(BM_ReadAndParseFloor)->Arg(5000)->Unit(benchmark::kMillisecond);

// Only the main-thread part: building a checked scene.
void BM_BuildScene(benchmark::State& state) {
    BenchContent& content = BenchContent::Get();
    // Loaded once and built in every iteration, so Build must leave the scene fit to be built
    // again.
    auto scene = content.library().Load(content.Scene(static_cast<int>(state.range(0))));
    RequireLoaded(state, scene);
    engine::Engine engine;
    engine.log().SetKeepLines(false);
    AllocationsPerIteration allocations(state);
    for (auto _ : state) {
        // A failed load leaves no scene to build from.
        if (!scene) break;
        scene.value->Build(engine);
        state.PauseTiming();
        allocations.Pause();
        engine.DestroySceneObjects();
        allocations.Resume();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScene)->Arg(5000)->Unit(benchmark::kMillisecond);

// A small template built at a place, as a gun fires a bullet.
void BM_SpawnTemplate(benchmark::State& state) {
    engine::Engine engine;
    engine.log().SetKeepLines(false);
    // Spawn below is given only a template name, so the engine needs the library before the loop.
    BenchContent::Get().library().Install(engine);
    for (auto _ : state) {
        // glm takes w first, so this is no rotation. Each call makes two objects, the bullet and
        // its trail, with three components between them.
        benchmark::DoNotOptimize(engine.Spawn("Bullet", {0, 1, 0}, glm::quat(1, 0, 0, 0)));
        if (state.iterations() % 1000 == 0) {
            state.PauseTiming();
            engine.DestroySceneObjects();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SpawnTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

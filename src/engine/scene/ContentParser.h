#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/ContentReader.h"
#include "engine/content/LoadError.h"
#include "engine/scene/ObjectTree.h"

namespace engine {

class TemplateSource;

// Reads one scene or template file into a checked ObjectTree: first the structure
// (objects, ids, components, field names, template instances and their overrides), then
// every field value against the registry, once all ids of the file are known. Touches no
// engine state, so it runs on any thread. The first problem found stops it.
class ContentParser {
public:
    enum class Kind { Scene, Template };

    static constexpr int kVersion = 2;
    static constexpr std::uint32_t kMaxObjectDepth = 64;
    static constexpr int kMaxJsonDepth = ContentLimits::kMaxDepth;
    // Templates instancing templates multiply; this stops a small file from expanding into
    // more objects than memory holds.
    static constexpr std::size_t kMaxObjects = 200000;

    // `file` is the name used in errors; `chain` names the templates being read around this
    // file, this one last when it is a template.
    ContentParser(std::string file, Kind kind, TemplateSource& templates, std::vector<std::string> chain = {});

    // The checked tree, or the error.
    std::optional<LoadError> Parse(std::string_view text, ObjectTree& out);
    // The same, reading the file (named `file` in errors) with the size limit.
    std::optional<LoadError> ParseFile(const std::filesystem::path& path, ObjectTree& out);

private:
    using Value = ContentValue;
    // Where an object entry was written, for errors: objects[index] (no parent entry) or
    // <parent entry>.children[index].
    struct EntryPlace {
        std::int32_t parent;
        std::uint32_t index;
    };
    // The keys of one object entry, read in one pass.
    struct EntryKeys {
        std::optional<Value> id, name, tag, active, transform, components, children, templateName, overrides;
    };
    struct PendingCheck {
        const FieldInfo* field;
        ContentValue value;
        std::uint32_t entry;     // the object entry it was written in
        std::int32_t component;  // index in the entry's "components", or -1 for an override
        std::string_view group;  // the override's key
        std::string_view key;    // the field's key
    };
    // A key, or an index + 1.
    struct PathStep {
        std::string_view key;
        std::size_t index;
    };
    class PathScope;
    class CheckContext;

    std::string CurrentPath() const;
    std::optional<LoadError> Read(ObjectTree& out);
    [[noreturn]] void Fail(std::string message) const;
    [[noreturn]] void FailAt(std::string_view key, std::string message) const;
    template <std::size_t N>
    void CheckKeys(Value object, const std::array<const char*, N>& allowed) const;
    void ReadDocument(Value doc);
    void ReadObject(Value entry, std::int32_t parentEntry, std::uint32_t index, std::int32_t parent, std::uint32_t depth);
    EntryKeys ReadEntryKeys(Value entry) const;
    void ReadPlainObject(const EntryKeys& keys, std::optional<std::string_view> id, std::int32_t parent, std::uint32_t depth,
                         std::uint32_t entry);
    void ReadInstance(const EntryKeys& keys, std::optional<std::string_view> id, std::int32_t parent, std::uint32_t depth,
                      std::uint32_t entry);
    std::uint32_t Embed(const ObjectTree& tmpl, const std::string& prefix, std::int32_t parent, std::uint32_t depth,
                        std::uint32_t entry);
    void ReadChildren(const EntryKeys& keys, std::uint32_t node, std::uint32_t depth, std::uint32_t entry);
    void ReadObjectProperties(const EntryKeys& keys, std::uint32_t node);
    void ReadTransform(Value transform, ObjectNode& node);
    glm::vec3 ReadVector(Value value);
    void ReadComponents(const EntryKeys& keys, std::uint32_t node, std::uint32_t entry);
    void ReadComponent(Value c, std::uint32_t node, std::uint32_t entry, std::int32_t index);
    void ReadOverrides(Value overrides, const std::string& templateName, const std::string& prefix, std::uint32_t entry);
    std::uint32_t FindOverridden(std::string_view key, const std::string& templateName, const std::string& prefix) const;
    void RegisterId(std::string_view id, std::uint32_t node);
    std::uint32_t AppendComponentNode(std::uint32_t node, const ComponentType* type);
    void SetField(std::uint32_t component, const FieldInfo* field, Value value);
    void CheckPendingValues();
    std::string PathOfEntry(std::uint32_t entry) const;
    std::string PathOf(const PendingCheck& check) const;

    std::string file_;
    Kind kind_;
    TemplateSource& templates_;
    std::vector<std::string> chain_;

    ObjectTree tree_;
    std::vector<PathStep> path_;            // JSON path of what is being read
    std::vector<EntryPlace> entries_;       // every object entry read
    std::vector<std::uint32_t> nodeEntry_;  // the object entry of every node, for messages
    std::vector<PendingCheck> pending_;
    std::shared_ptr<ContentDocument> doc_;
    std::uint32_t anonymousInstances_ = 0;
};

}  // namespace engine

/*
 * Turns the JSON of a scene or template into a flat object tree, refusing the file at the first
 * fault with its JSON path. The reading walks the document once, appending nodes, components and
 * field values to the tree's lists; a template instance copies the template's finished tree in and
 * shifts its indexes, then applies the instance's own keys. Field values are queued on the way and
 * checked after the walk, since a reference may name an object written later. Faults travel as a
 * private exception caught at the top, so the caller's tree is filled only on success.
 */
#include "engine/scene/ContentParser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/content/ContentReader.h"
#include "engine/content/JsonPath.h"
#include "engine/core/Math.h"
#include "engine/scene/ContentName.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/FieldTraits.h"
#include "engine/scene/TemplateFile.h"
#include "engine/scene/TemplateSource.h"

namespace engine {

namespace {

// Thrown inside the parser only; Parse turns it into its result.
struct Failure {
    LoadError error;
};

constexpr std::array kTransformKeys{"position", "rotation", "scale"};
constexpr std::array kDocumentKeys{"version", "objects"};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<const char*, N>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

std::string Join(std::string_view path, std::string_view key) { return content::JsonPath(path, key); }

// An id is written inside references ("@id", "@bot.muzzle/Gun"), so it may not hold the
// characters that structure them.
bool IsValidId(std::string_view id) {
    // all_of holds for an empty range, so the empty id needs a test of its own.
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-';
    });
}

// A node's components, and a component's field values, stay together at one place of the
// tree's list: a run that grows after others were added behind it (an instance's root,
// an overridden component) is moved to the end first.
template <typename T>
void MoveRunToEnd(std::vector<T>& list, std::uint32_t& first, std::uint32_t count) {
    // An empty run owns no elements and may start at the end, whatever first held before.
    if (count == 0) {
        first = static_cast<std::uint32_t>(list.size());
    } else if (first + count != list.size()) {
        // For a run of 3 at 2 in a list of 8, elements 2 to 4 are copied to 8 to 10 and first
        // becomes 8. The old elements stay in the list with nothing pointing at them, so the list
        // must be read through first and count; erasing them would shift the runs behind.
        const auto moved = static_cast<std::uint32_t>(list.size());
        for (std::uint32_t i = 0; i < count; ++i) list.push_back(list[first + i]);
        first = moved;
    }
}

// A scene's objects and their children are counted while the file is read, so a file
// of a million empty objects stops at the limit instead of being read whole first.
const ContentReader& SceneReader() {
    static const ContentReader reader([] {
        ContentLimits limits;
        limits.maxDepth = ContentParser::kMaxJsonDepth;
        limits.listKeys = {"objects", "children"};
        limits.maxListed = ContentParser::kMaxObjects;
        return limits;
    }());
    return reader;
}

std::string ChainText(const std::vector<std::string>& chain, const std::string& again) {
    std::string text;
    for (const std::string& name : chain) text += name + " -> ";
    return text + again;
}

}  // namespace

// Adds a step to the current JSON path and takes it back off at the end of a block. The
// path is only written out for an error.
class ContentParser::PathScope {
public:
    // A step with index 0 is a key, so list positions are stored one higher and CurrentPath takes
    // the one off again. The key is only viewed, so its text must outlive the scope.
    PathScope(std::vector<PathStep>& path, std::string_view key) : path_(path) { path_.push_back({key, 0}); }
    PathScope(std::vector<PathStep>& path, std::size_t index) : path_(path) { path_.push_back({{}, index + 1}); }
    // Runs during unwinding too, so an error's path has to be written out before the throw, as
    // Fail does.
    ~PathScope() { path_.pop_back(); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    std::vector<PathStep>& path_;
};

// Answers field checks from the objects of this file, templates expanded, and remembers
// where each valid reference points.
class ContentParser::CheckContext final : public FieldCheckContext {
public:
    CheckContext(const ObjectTree& tree, TemplateSource& templates, ContentDocument& doc)
        : tree_(tree), templates_(templates), doc_(doc) {}

    std::optional<std::uint32_t> FindObject(std::string_view id) const override { return tree_.Find(id); }
    std::size_t ComponentCount(std::uint32_t object) const override { return tree_.nodes()[object].componentCount; }
    const ComponentType& ComponentTypeOf(std::uint32_t object, std::size_t component) const override {
        return *tree_.ComponentsOf(tree_.nodes()[object])[component].type;
    }
    bool HasTemplate(std::string_view name) const override {
        const std::string text(name);
        return content_name::IsValid(text) && templates_.HasTemplate(text);
    }
    void Remember(const ContentValue& reference, std::uint32_t object, std::uint32_t component) override {
        // Stored in the document beside the value, as indexes into this file's own tree; a tree
        // that embeds this one adds its shift through nodeOffset.
        doc_.Remember(reference, object, component);
    }
    MediaCatalogs* media() const override { return templates_.media(); }

private:
    const ObjectTree& tree_;
    TemplateSource& templates_;
    ContentDocument& doc_;
};

ContentParser::ContentParser(std::string file, Kind kind, TemplateSource& templates, std::vector<std::string> chain)
    : file_(std::move(file)), kind_(kind), templates_(templates), chain_(std::move(chain)) {}

std::string ContentParser::CurrentPath() const {
    std::string path;
    for (const PathStep& step : path_) {
        if (step.index > 0) {
            content::AppendIndex(path, step.index - 1);
        } else {
            content::AppendKey(path, step.key);
        }
    }
    return path;
}

void ContentParser::Fail(std::string message) const { throw Failure{{file_, CurrentPath(), std::move(message)}}; }

void ContentParser::FailAt(std::string_view key, std::string message) const {
    throw Failure{{file_, key.empty() ? CurrentPath() : Join(CurrentPath(), key), std::move(message)}};
}

std::optional<LoadError> ContentParser::Parse(std::string_view text, ObjectTree& out) {
    // Shared, because the tree's field values are views into the document and it must live as long
    // as any tree that holds them.
    doc_ = std::make_shared<ContentDocument>();
    if (auto error = SceneReader().Parse(text, file_, *doc_)) return error;
    return Read(out);
}

std::optional<LoadError> ContentParser::ParseFile(const std::filesystem::path& path, ObjectTree& out) {
    doc_ = std::make_shared<ContentDocument>();
    if (auto error = SceneReader().ReadFile(path, file_, *doc_)) return error;
    return Read(out);
}

std::optional<LoadError> ContentParser::Read(ObjectTree& out) {
    // Templates may add more, but a file's own objects are known now.
    const std::size_t objects = doc_->listedObjects();
    tree_.nodes_.reserve(objects);
    tree_.ids_.Reserve(objects);
    // One entry for each object written in the file, while nodeEntry_ has one element for each
    // node of the tree, so the nodes of an expanded template share the entry of their instance.
    entries_.reserve(objects);
    nodeEntry_.reserve(objects);
    try {
        tree_.documents_.push_back(doc_);
        ReadDocument(doc_->root());
        CheckPendingValues();
    } catch (Failure& failure) {
        // The members keep what was read so far and nothing here clears them, so a parser object
        // serves for one file.
        return std::move(failure.error);
    }
    out = std::move(tree_);
    return std::nullopt;
}

template <std::size_t N>
void ContentParser::CheckKeys(Value object, const std::array<const char*, N>& allowed) const {
    for (const auto& [key, value] : object.members()) {
        if (!IsOneOf(key, allowed)) FailAt(key, "unknown key " + fields::Quote(key));
    }
}

void ContentParser::ReadDocument(Value doc) {
    if (!doc.is_object()) Fail("expected an object with \"version\" and \"objects\", found " + doc.Describe());
    // The version first: a file of another version is refused for that alone, not for its first
    // key this build does not know.
    const auto version = doc.find("version");
    if (!version) Fail("missing \"version\"");
    if (!version->is_number_integer() || version->number() != kVersion)
        FailAt("version",
               "unsupported version " + version->ToJson().dump() + "; this build reads version " + std::to_string(kVersion));
    CheckKeys(doc, kDocumentKeys);
    const auto objects = doc.find("objects");
    if (!objects) Fail("missing \"objects\"");
    if (!objects->is_array()) FailAt("objects", "expected a list of objects, found " + objects->Describe());
    // Embed takes the first node of a template as the instance's root, which holds because there
    // is just one.
    if (kind_ == Kind::Template && objects->size() != 1)
        FailAt("objects", "a template has exactly one root object, found " + std::to_string(objects->size()));
    {
        PathScope inObjects(path_, "objects");
        std::uint32_t i = 0;
        for (const Value object : objects->elements()) {
            PathScope at(path_, i);
            ReadObject(object, -1, i++, -1, 1);
        }
    }
}

ContentParser::EntryKeys ContentParser::ReadEntryKeys(Value entry) const {
    if (!entry.is_object()) Fail("expected an object, found " + entry.Describe());
    EntryKeys keys;
    for (const auto& [key, value] : entry.members()) {
        // Values are only collected here, so the order of keys in the file does not matter:
        // "components" written before "template" is still applied after the template has been
        // expanded.
        std::optional<Value>* slot = key == "id"           ? &keys.id
                                     : key == "name"       ? &keys.name
                                     : key == "tag"        ? &keys.tag
                                     : key == "active"     ? &keys.active
                                     : key == "transform"  ? &keys.transform
                                     : key == "components" ? &keys.components
                                     : key == "children"   ? &keys.children
                                     : key == "template"   ? &keys.templateName
                                     : key == "overrides"  ? &keys.overrides
                                                           : nullptr;
        if (!slot) FailAt(key, "unknown key " + fields::Quote(key));
        *slot = value;
    }
    return keys;
}

void ContentParser::ReadObject(Value entry, std::int32_t parentEntry, std::uint32_t index, std::int32_t parent,
                               std::uint32_t depth) {
    if (depth > kMaxObjectDepth) Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    // The reader's own count covers what the file writes out; this one also sees nodes that
    // templates have added.
    if (tree_.nodes_.size() >= kMaxObjects) Fail("more than " + std::to_string(kMaxObjects) + " objects");
    const EntryKeys keys = ReadEntryKeys(entry);
    std::optional<std::string_view> id;
    if (keys.id) {
        if (!keys.id->is_string()) FailAt("id", "expected text, found " + keys.id->Describe());
        id = keys.id->str();
        if (!IsValidId(*id)) FailAt("id", "an id may hold only letters, digits, '_' and '-', found " + fields::Quote(*id));
    }
    const auto entryIndex = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back({parentEntry, index});
    if (keys.templateName) {
        ReadInstance(keys, id, parent, depth, entryIndex);
    } else {
        if (keys.overrides) FailAt("overrides", "only a template instance has overrides");
        ReadPlainObject(keys, id, parent, depth, entryIndex);
    }
}

void ContentParser::ReadPlainObject(const EntryKeys& keys, std::optional<std::string_view> id, std::int32_t parent,
                                    std::uint32_t depth, std::uint32_t entry) {
    const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    // The reference holds only until nodes_ grows again, so the calls below get the index instead;
    // ReadChildren may reallocate the list.
    ObjectNode& node = tree_.nodes_.emplace_back();
    nodeEntry_.push_back(entry);
    // Without a "name" key the object is called after its id; ReadObjectProperties replaces this
    // when the key is there.
    node.name = id ? std::string(*id) : std::string("SceneObject");
    node.parent = parent;
    node.depth = depth;
    tree_.maxDepth_ = std::max(tree_.maxDepth_, depth);
    ReadObjectProperties(keys, index);
    // Before the children, so a child that repeats the id is the one refused, with this object
    // named as the holder.
    if (id) RegisterId(*id, index);
    ReadComponents(keys, index, entry);
    ReadChildren(keys, index, depth, entry);
}

void ContentParser::ReadChildren(const EntryKeys& keys, std::uint32_t node, std::uint32_t depth, std::uint32_t entry) {
    if (!keys.children) return;
    if (!keys.children->is_array()) FailAt("children", "expected a list of objects, found " + keys.children->Describe());
    PathScope inChildren(path_, "children");
    std::uint32_t i = 0;
    for (const Value child : keys.children->elements()) {
        PathScope at(path_, i);
        ReadObject(child, static_cast<std::int32_t>(entry), i++, static_cast<std::int32_t>(node), depth + 1);
    }
}

void ContentParser::ReadInstance(const EntryKeys& keys, std::optional<std::string_view> id, std::int32_t parent,
                                 std::uint32_t depth, std::uint32_t entry) {
    const Value nameValue = *keys.templateName;
    if (!nameValue.is_string()) FailAt("template", "expected a template name, found " + nameValue.Describe());
    const std::string name(nameValue.str());
    if (std::string problem = content_name::Problem(name, "template"); !problem.empty()) FailAt("template", problem);
    // Tested before loading: ContentLibrary's lock lets the same thread in again, so a cycle would
    // otherwise recurse without end. The chain holds the names of the templates being read right
    // now.
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end())
        FailAt("template", "template " + fields::Quote(name) + " includes itself: " + ChainText(chain_, name));
    if (!templates_.HasTemplate(name)) FailAt("template", "missing template " + fields::Quote(name));
    const LoadResult<TemplateFile> loaded = templates_.LoadTemplate(name, chain_);
    // The template's own error goes out unchanged, naming the template's file and not this one, so
    // files that share a broken template report the same fault.
    if (!loaded)
        throw Failure{loaded.error.value_or(LoadError{file_, CurrentPath(), "cannot read template " + fields::Quote(name)})};
    const ObjectTree& tmpl = loaded.value->tree();
    // The template's root has depth 1 and lands at depth, hence the minus one: an instance at
    // depth 3 of a template 4 deep reaches 3 - 1 + 4 = 6.
    if (depth - 1 + tmpl.maxDepth() > kMaxObjectDepth)
        FailAt("template", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels once " +
                               fields::Quote(name) + " is expanded");
    if (tree_.nodes_.size() + tmpl.size() > kMaxObjects)
        FailAt("template", "more than " + std::to_string(kMaxObjects) + " objects once " + fields::Quote(name) + " is expanded");

    // Instances without an id still need a prefix of their own for their inner references;
    // '#' cannot appear in an id, so no reference in a file can name it.
    const std::string prefix = id ? std::string(*id) + "." : "#" + std::to_string(anonymousInstances_++) + ".";
    const std::uint32_t root = Embed(tmpl, prefix, parent, depth, entry);
    // The root starts as the template wrote it and only keys given here replace its values. The id
    // is not among them: an instance without "name" keeps the template root's name.
    ReadObjectProperties(keys, root);
    if (id) RegisterId(*id, root);
    // Adds to the components the template's root already has. Overrides come after it, so where
    // the root's id is "root" a key such as "root/AudioSource#1" can also reach one added here.
    ReadComponents(keys, root, entry);
    if (keys.overrides) {
        PathScope inOverrides(path_, "overrides");
        ReadOverrides(*keys.overrides, name, prefix, entry);
    }
    ReadChildren(keys, root, depth, entry);
}

// Appends the whole tree and moves its indexes by the sizes the lists had before. In a tree of 10
// nodes, a template child with parent 0 gets parent 10, and with depth 2 under an instance at
// depth 3 it gets depth 4. The root, with parent -1, takes the instance's parent instead.
std::uint32_t ContentParser::Embed(const ObjectTree& tmpl, const std::string& prefix, std::int32_t parent, std::uint32_t depth,
                                   std::uint32_t entry) {
    const auto offset = static_cast<std::uint32_t>(tree_.nodes_.size());
    const auto componentOffset = static_cast<std::uint32_t>(tree_.components_.size());
    const auto fieldOffset = static_cast<std::uint32_t>(tree_.fields_.size());
    tree_.nodes_.reserve(tree_.nodes_.size() + tmpl.nodes_.size());
    for (const ObjectNode& source : tmpl.nodes_) {
        ObjectNode& node = tree_.nodes_.emplace_back(source);
        node.parent = source.parent < 0 ? parent : source.parent + static_cast<std::int32_t>(offset);
        node.depth = source.depth + depth - 1;
        node.firstComponent += componentOffset;
        nodeEntry_.push_back(entry);
    }
    // Copies the whole list, elements no run points at included, so one offset fits every
    // firstComponent and firstField.
    for (ComponentNode c : tmpl.components_) {
        c.firstField += fieldOffset;
        tree_.components_.push_back(c);
    }
    for (FieldValue v : tmpl.fields_) {
        // Added to, not set: a value from a template embedded at 5 in a second template, which is
        // embedded here at 20, ends with 25. References were remembered as indexes into the tree
        // of the file that wrote them.
        v.nodeOffset += offset;
        tree_.fields_.push_back(v);
    }
    tree_.maxDepth_ = std::max(tree_.maxDepth_, tmpl.maxDepth_ + depth - 1);
    std::string prefixed = prefix;
    tmpl.ids_.ForEach([&](std::string_view id, std::uint32_t index) {
        prefixed.resize(prefix.size());
        prefixed += id;
        // The result needs no look: prefixes end in '.', which ids may not hold, so names clash
        // only when two instances share an id, and RegisterId then refuses the second.
        tree_.ids_.Add(prefixed, index + offset);
    });
    // The copied values still view the template's documents, so this tree keeps them alive too;
    // each is held once however many instances use it.
    for (const auto& doc : tmpl.documents_) {
        if (std::find(tree_.documents_.begin(), tree_.documents_.end(), doc) == tree_.documents_.end())
            tree_.documents_.push_back(doc);
    }
    return offset;
}

void ContentParser::ReadObjectProperties(const EntryKeys& keys, std::uint32_t index) {
    ObjectNode& node = tree_.nodes_[index];
    if (keys.name) {
        if (!keys.name->is_string()) FailAt("name", "expected text, found " + keys.name->Describe());
        node.name = keys.name->str();
    }
    if (keys.tag) {
        if (!keys.tag->is_string()) FailAt("tag", "expected text, found " + keys.tag->Describe());
        node.tag = keys.tag->str();
    }
    if (keys.active) {
        if (!keys.active->is_boolean()) FailAt("active", "expected true or false, found " + keys.active->Describe());
        node.active = keys.active->boolean();
    }
    if (keys.transform) {
        PathScope inTransform(path_, "transform");
        ReadTransform(*keys.transform, node);
    }
}

void ContentParser::ReadTransform(Value transform, ObjectNode& node) {
    if (!transform.is_object()) Fail("expected an object with position, rotation and scale, found " + transform.Describe());
    CheckKeys(transform, kTransformKeys);
    // Keys left out keep what the node had, the default or the template's value. CheckKeys has
    // refused other keys, so the last branch can only be the scale.
    for (const auto& [key, value] : transform.members()) {
        PathScope at(path_, key);
        const glm::vec3 v = ReadVector(value);
        if (key == "position") {
            node.position = v;
        } else if (key == "rotation") {
            node.rotation = EulerDegrees(v);
        } else {
            node.scale = v;
        }
    }
}

glm::vec3 ContentParser::ReadVector(Value value) {
    std::string problem = fields::CheckNumbers(value, 3);
    if (!problem.empty()) {
        // Written out first because MoveInnerPath changes both strings, and both must be final
        // before they are moved into the Failure.
        std::string path = CurrentPath();
        fields::MoveInnerPath(path, problem);
        throw Failure{{file_, std::move(path), std::move(problem)}};
    }
    glm::vec3 v;
    int i = 0;
    for (const Value e : value.elements()) v[i++] = static_cast<float>(e.number());
    return v;
}

void ContentParser::ReadComponents(const EntryKeys& keys, std::uint32_t node, std::uint32_t entry) {
    if (!keys.components) return;
    const Value list = *keys.components;
    if (!list.is_array()) FailAt("components", "expected a list of components, found " + list.Describe());
    PathScope inComponents(path_, "components");
    std::int32_t i = 0;
    for (const Value c : list.elements()) {
        PathScope at(path_, static_cast<std::size_t>(i));
        ReadComponent(c, node, entry, i++);
    }
}

void ContentParser::ReadComponent(Value c, std::uint32_t node, std::uint32_t entry, std::int32_t index) {
    if (!c.is_object()) Fail("expected a component object, found " + c.Describe());
    std::optional<Value> typeName, enabled, values;
    for (const auto& [key, value] : c.members()) {
        std::optional<Value>* slot = key == "type"      ? &typeName
                                     : key == "enabled" ? &enabled
                                     : key == "fields"  ? &values
                                                        : nullptr;
        if (!slot) FailAt(key, "unknown key " + fields::Quote(key));
        *slot = value;
    }
    if (!typeName) Fail("missing \"type\"");
    if (!typeName->is_string()) FailAt("type", "expected a component type name, found " + typeName->Describe());
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName->str());
    if (!type) FailAt("type", "unknown component type " + fields::Quote(typeName->str()));
    if (!type->create) FailAt("type", type->name + " cannot be created from a file");
    const std::uint32_t component = AppendComponentNode(node, type);
    if (enabled) {
        if (!enabled->is_boolean()) FailAt("enabled", "expected true or false, found " + enabled->Describe());
        tree_.components_[component].enabled = enabled->boolean();
    }
    if (!values) return;
    if (!values->is_object()) FailAt("fields", "expected an object of field values, found " + values->Describe());
    PathScope inFields(path_, "fields");
    for (const auto& [key, value] : values->members()) {
        const FieldInfo* field = type->FindField(key);
        if (!field) FailAt(key, type->name + " has no field " + fields::Quote(key));
        SetField(component, field, value);
        // The value goes into the tree unchecked; the pending entry keeps what CheckPendingValues
        // needs to test it and name its place: the position in the file's list, which can differ
        // from the index in the tree.
        pending_.push_back({field, value, entry, index, {}, key});
    }
}

void ContentParser::ReadOverrides(Value overrides, const std::string& templateName, const std::string& prefix,
                                  std::uint32_t entry) {
    if (!overrides.is_object())
        Fail("expected an object of \"objectId/ComponentType\": {field: value}, found " + overrides.Describe());
    for (const auto& [key, values] : overrides.members()) {
        PathScope at(path_, key);
        // The index stays right through the loop, since SetField moves field values and never
        // components.
        const std::uint32_t target = FindOverridden(key, templateName, prefix);
        const ComponentType& type = *tree_.components_[target].type;
        if (!values.is_object()) Fail("expected an object of field values, found " + values.Describe());
        for (const auto& [fieldKey, value] : values.members()) {
            const FieldInfo* field = type.FindField(fieldKey);
            if (!field) FailAt(fieldKey, type.name + " has no field " + fields::Quote(fieldKey));
            // Values written here name this file's ids, as every value in it does.
            SetField(target, field, value);
            pending_.push_back({field, value, entry, -1, key, fieldKey});
        }
    }
}

// "muzzle/Gun", "turret.barrel/Gun" inside a nested instance, "root/AudioSource#1" for the
// second of a type: the component's index in the tree.
std::uint32_t ContentParser::FindOverridden(std::string_view key, const std::string& templateName,
                                            const std::string& prefix) const {
    const std::size_t slash = key.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size())
        Fail("expected a key \"objectId/ComponentType\", found " + fields::Quote(key));
    const std::string_view innerId = key.substr(0, slash);
    std::string_view typeName = key.substr(slash + 1);
    std::size_t ordinal = 0;
    if (const std::size_t hash = typeName.find('#'); hash != std::string_view::npos) {
        const std::string_view digits = typeName.substr(hash + 1);
        // At most 4 digits, so stoul gets a number up to 9999 and cannot throw.
        if (digits.empty() || digits.size() > 4 ||
            !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            Fail("expected \"ComponentType#N\" with N a component index, found " + fields::Quote(typeName));
        ordinal = std::stoul(std::string(digits));
        typeName = typeName.substr(0, hash);
    }
    // With the prefix "bot." the key part "turret.barrel" is looked up as "bot.turret.barrel", so
    // only objects of this instance can be found.
    const auto node = tree_.Find(prefix + std::string(innerId));
    if (!node) Fail("template " + fields::Quote(templateName) + " has no object " + fields::Quote(innerId));
    const ObjectNode& object = tree_.nodes_[*node];
    std::size_t seen = 0;
    for (std::uint32_t c = object.firstComponent; c < object.firstComponent + object.componentCount; ++c) {
        // seen goes up only for components of the named type, as && skips the rest. For
        // "AudioSource#1" the first match compares 0 with 1 and goes on, the second compares 1
        // with 1 and is returned; without '#' the first match wins.
        if (tree_.components_[c].type->name == typeName && seen++ == ordinal) return c;
    }
    Fail("object " + fields::Quote(innerId) + " of template " + fields::Quote(templateName) + " has no " +
         (ordinal > 0 ? "component " : "") + fields::Quote(key.substr(slash + 1)));
}

void ContentParser::RegisterId(std::string_view id, std::uint32_t node) {
    // Add gives back the node that already has the id. Its entry tells where the file wrote it,
    // which for a node from a template is the instance.
    if (const auto taken = tree_.ids_.Add(id, node)) {
        PathScope at(path_, "id");
        Fail("the id " + fields::Quote(id) + " is already used by " + PathOfEntry(nodeEntry_[*taken]));
    }
}

std::uint32_t ContentParser::AppendComponentNode(std::uint32_t node, const ComponentType* type) {
    ObjectNode& object = tree_.nodes_[node];
    auto& components = tree_.components_;
    // An instance's root has components already, with those of the template's other objects
    // possibly behind them; the run has to end the list before it can grow.
    MoveRunToEnd(components, object.firstComponent, object.componentCount);
    ComponentNode& added = components.emplace_back();
    added.type = type;
    added.firstField = static_cast<std::uint32_t>(tree_.fields_.size());
    ++object.componentCount;
    return static_cast<std::uint32_t>(components.size() - 1);
}

// One value per field, kept in registration order so fields are set as code would set them.
void ContentParser::SetField(std::uint32_t componentIndex, const FieldInfo* field, Value value) {
    ComponentNode& component = tree_.components_[componentIndex];
    auto& values = tree_.fields_;
    // After this the component's run ends the list, so back() is its last field and inserting
    // below shifts no other component's values. An empty run is caught by the fieldCount test
    // before back() is asked.
    MoveRunToEnd(values, component.firstField, component.fieldCount);
    // Files mostly list fields in the order they are registered.
    if (component.fieldCount == 0 || values.back().field < field) {
        // FieldInfo pointers of one type lie in one vector, so comparing addresses compares
        // registration order; nodeOffset is 0 as the value belongs to this file.
        values.push_back({field, value, 0});
        ++component.fieldCount;
        return;
    }
    const auto first = values.begin() + component.firstField;
    const auto end = first + component.fieldCount;
    auto it = std::lower_bound(first, end, field, [](const FieldValue& v, const FieldInfo* f) { return v.field < f; });
    // The same field again, as when an override meets the template's value: the later value takes
    // the place and the count stays.
    if (it != end && it->field == field) {
        *it = {field, value, 0};
    } else {
        values.insert(it, {field, value, 0});
        ++component.fieldCount;
    }
}

void ContentParser::CheckPendingValues() {
    CheckContext context(tree_, templates_, *doc_);
    // Holds only values this file wrote; those of a template were checked when it was read. The
    // first fault in reading order is the one reported.
    for (const PendingCheck& check : pending_) {
        std::string problem = check.field->check(check.value, context);
        if (problem.empty()) continue;
        std::string path = PathOf(check);
        fields::MoveInnerPath(path, problem);
        throw Failure{{file_, std::move(path), std::move(problem)}};
    }
}

// Goes up through the parents: for entry index 0 under a parent that is the third top object,
// "objects" gets index 2, then ".children" gets index 0.
std::string ContentParser::PathOfEntry(std::uint32_t entry) const {
    const EntryPlace& place = entries_[entry];
    std::string path =
        place.parent < 0 ? std::string("objects") : PathOfEntry(static_cast<std::uint32_t>(place.parent)) + ".children";
    content::AppendIndex(path, place.index);
    return path;
}

// Rebuilt from the entry, because path_ has been unwound by the time the checks run.
std::string ContentParser::PathOf(const PendingCheck& check) const {
    std::string path = PathOfEntry(check.entry);
    if (check.component >= 0) {
        path += ".components";
        content::AppendIndex(path, static_cast<std::size_t>(check.component));
        path += ".fields";
    } else {
        content::AppendKey(path, "overrides");
        content::AppendKey(path, check.group);
    }
    content::AppendKey(path, check.key);
    return path;
}

}  // namespace engine

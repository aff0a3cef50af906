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
#include "engine/scene/RenamedKeys.h"
#include "engine/scene/TemplateFile.h"
#include "engine/scene/TemplateSource.h"

namespace engine {

namespace {

// Thrown inside the parser only; Parse turns it into its result.
struct Failure {
    LoadError error;
};

constexpr std::array kObjectKeys{"id", "name", "tag", "active", "transform", "components", "children", "template",
                                 "overrides"};
constexpr std::array kComponentKeys{"type", "enabled", "fields"};
constexpr std::array kTransformKeys{"position", "rotation", "scale"};
constexpr std::array kDocumentKeys{"version", "objects"};

template <std::size_t N>
bool IsOneOf(std::string_view key, const std::array<const char*, N>& keys) {
    return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

std::string Join(std::string_view path, std::string_view key) { return content::JsonPath(path, key); }

std::string Index(std::size_t i) { return "[" + std::to_string(i) + "]"; }

// An id is written inside references ("@id", "@bot.muzzle/Gun"), so it may not hold the
// characters that structure them.
bool IsValidId(std::string_view id) {
    if (id.empty()) return false;
    return std::all_of(id.begin(), id.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
               ch == '-';
    });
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

// Appends to the current JSON path and takes it back off at the end of a block.
class ContentParser::PathScope {
public:
    PathScope(std::string& path, std::string_view segment) : path_(path), size_(path.size()) {
        if (segment.empty() || segment[0] == '[') {
            path_ += segment;
        } else {
            content::AppendKey(path_, segment);
        }
    }
    ~PathScope() { path_.resize(size_); }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

private:
    std::string& path_;
    std::size_t size_;
};

// Answers field checks from the objects of this file, templates expanded, and remembers
// where each valid reference points.
class ContentParser::CheckContext final : public FieldCheckContext {
public:
    CheckContext(const ObjectTree& tree, TemplateSource& templates, ContentDocument& doc)
        : tree_(tree), templates_(templates), doc_(doc) {}

    std::optional<std::uint32_t> FindObject(std::string_view id) const override { return tree_.Find(id); }
    std::size_t ComponentCount(std::uint32_t object) const override { return tree_.nodes()[object].components.size(); }
    const ComponentType& ComponentTypeOf(std::uint32_t object, std::size_t component) const override {
        return *tree_.nodes()[object].components[component].type;
    }
    bool HasTemplate(std::string_view name) const override {
        const std::string text(name);
        return content_name::IsValid(text) && templates_.HasTemplate(text);
    }
    void Remember(const ContentValue& reference, std::uint32_t object, std::uint32_t component) override {
        doc_.Remember(reference, object, component);
    }

private:
    const ObjectTree& tree_;
    TemplateSource& templates_;
    ContentDocument& doc_;
};

ContentParser::ContentParser(std::string file, Kind kind, TemplateSource& templates, std::vector<std::string> chain)
    : file_(std::move(file)), kind_(kind), templates_(templates), chain_(std::move(chain)) {}

void ContentParser::Fail(std::string message) const { throw Failure{{file_, path_, std::move(message)}}; }

void ContentParser::FailAt(std::string_view key, std::string message) const {
    throw Failure{{file_, key.empty() ? path_ : Join(path_, key), std::move(message)}};
}

std::optional<LoadError> ContentParser::Parse(std::string_view text, ObjectTree& out) {
    try {
        doc_ = std::make_shared<ContentDocument>();
        if (auto error = SceneReader().Parse(text, file_, *doc_)) return error;
        tree_.documents_.push_back(doc_);
        ReadDocument(doc_->root());
        CheckPendingValues();
    } catch (Failure& failure) {
        return std::move(failure.error);
    }
    out = std::move(tree_);
    return std::nullopt;
}

template <std::size_t N>
void ContentParser::CheckKeys(Value object, const std::array<const char*, N>& allowed) const {
    for (const auto& [key, value] : object.members()) {
        if (!IsOneOf(key, allowed)) FailAt(key, "unknown key " + fields::Quote(key) + RenameHint(key));
    }
}

void ContentParser::ReadDocument(Value doc) {
    if (!doc.is_object()) Fail("expected an object with \"version\" and \"objects\", found " + doc.Describe());
    CheckKeys(doc, kDocumentKeys);
    const auto version = doc.find("version");
    if (!version) Fail("missing \"version\"");
    // A version 1 file is read on, so that its first old key is refused with its new name.
    const bool previousVersion = version->is_number_integer() && version->number() == kVersion - 1;
    if (!previousVersion && (!version->is_number_integer() || version->number() != kVersion))
        FailAt("version", "unsupported version " + version->ToJson().dump() + "; this build reads version " +
                              std::to_string(kVersion));
    const auto objects = doc.find("objects");
    if (!objects) Fail("missing \"objects\"");
    if (!objects->is_array()) FailAt("objects", "expected a list of objects, found " + objects->Describe());
    if (kind_ == Kind::Template && objects->size() != 1)
        FailAt("objects", "a template has exactly one root object, found " + std::to_string(objects->size()));
    {
        PathScope inObjects(path_, "objects");
        std::size_t i = 0;
        for (const Value object : objects->elements()) {
            PathScope at(path_, Index(i++));
            ReadObject(object, -1, 1);
        }
    }
    if (previousVersion)
        FailAt("version", "version " + std::to_string(kVersion - 1) + " is the old format; its keys are all current, so set \"version\": " +
                              std::to_string(kVersion));
}

void ContentParser::ReadObject(Value entry, std::int32_t parent, std::uint32_t depth) {
    if (depth > kMaxObjectDepth) Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (tree_.nodes_.size() >= kMaxObjects) Fail("more than " + std::to_string(kMaxObjects) + " objects");
    if (!entry.is_object()) Fail("expected an object, found " + entry.Describe());
    CheckKeys(entry, kObjectKeys);
    std::optional<std::string_view> id;
    if (const auto value = entry.find("id")) {
        if (!value->is_string()) FailAt("id", "expected text, found " + value->Describe());
        id = value->str();
        if (!IsValidId(*id)) FailAt("id", "an id may hold only letters, digits, '_' and '-', found " + fields::Quote(*id));
    }
    const auto objectPath = static_cast<std::uint32_t>(objectPaths_.size());
    objectPaths_.push_back(path_);
    if (entry.contains("template")) {
        ReadInstance(entry, id, parent, depth, objectPath);
    } else {
        if (entry.contains("overrides")) FailAt("overrides", "only a template instance has overrides");
        ReadPlainObject(entry, id, parent, depth, objectPath);
    }
}

void ContentParser::ReadPlainObject(Value entry, std::optional<std::string_view> id, std::int32_t parent,
                                    std::uint32_t depth, std::uint32_t objectPath) {
    const auto index = static_cast<std::uint32_t>(tree_.nodes_.size());
    ObjectNode& node = tree_.nodes_.emplace_back();
    nodeObject_.push_back(objectPath);
    node.name = id ? std::string(*id) : std::string("SceneObject");
    node.parent = parent;
    node.depth = depth;
    tree_.maxDepth_ = std::max(tree_.maxDepth_, depth);
    ReadObjectProperties(entry, node);
    if (id) RegisterId(*id, index);
    ReadComponents(entry, index, objectPath);
    ReadChildren(entry, index, depth);
}

void ContentParser::ReadChildren(Value entry, std::uint32_t node, std::uint32_t depth) {
    const auto children = entry.find("children");
    if (!children) return;
    if (!children->is_array()) FailAt("children", "expected a list of objects, found " + children->Describe());
    PathScope inChildren(path_, "children");
    std::size_t i = 0;
    for (const Value child : children->elements()) {
        PathScope at(path_, Index(i++));
        ReadObject(child, static_cast<std::int32_t>(node), depth + 1);
    }
}

void ContentParser::ReadInstance(Value entry, std::optional<std::string_view> id, std::int32_t parent,
                                 std::uint32_t depth, std::uint32_t objectPath) {
    const Value nameValue = *entry.find("template");
    if (!nameValue.is_string()) FailAt("template", "expected a template name, found " + nameValue.Describe());
    const std::string name(nameValue.str());
    if (std::string problem = content_name::Problem(name, "template"); !problem.empty()) FailAt("template", problem);
    if (std::find(chain_.begin(), chain_.end(), name) != chain_.end())
        FailAt("template", "template " + fields::Quote(name) + " includes itself: " + ChainText(chain_, name));
    if (!templates_.HasTemplate(name)) FailAt("template", "missing template " + fields::Quote(name));
    const LoadResult<TemplateFile> loaded = templates_.LoadTemplate(name, chain_);
    if (!loaded)
        throw Failure{loaded.error.value_or(LoadError{file_, path_, "cannot read template " + fields::Quote(name)})};
    const ObjectTree& tmpl = loaded.value->tree();
    if (depth - 1 + tmpl.maxDepth() > kMaxObjectDepth)
        FailAt("template", "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels once " +
                               fields::Quote(name) + " is expanded");
    if (tree_.nodes_.size() + tmpl.size() > kMaxObjects)
        FailAt("template", "more than " + std::to_string(kMaxObjects) + " objects once " + fields::Quote(name) +
                               " is expanded");

    // Instances without an id still need a prefix of their own for their inner references;
    // '#' cannot appear in an id, so no reference in a file can name it.
    const std::string prefix = id ? std::string(*id) + "." : "#" + std::to_string(anonymousInstances_++) + ".";
    const std::uint32_t root = Embed(tmpl, prefix, parent, depth, objectPath);
    ReadObjectProperties(entry, tree_.nodes_[root]);
    if (id) RegisterId(*id, root);
    ReadComponents(entry, root, objectPath);
    if (const auto overrides = entry.find("overrides")) {
        PathScope inOverrides(path_, "overrides");
        ReadOverrides(*overrides, name, prefix, objectPath);
    }
    ReadChildren(entry, root, depth);
}

std::uint32_t ContentParser::Embed(const ObjectTree& tmpl, const std::string& prefix, std::int32_t parent,
                                   std::uint32_t depth, std::uint32_t objectPath) {
    const auto offset = static_cast<std::uint32_t>(tree_.nodes_.size());
    tree_.nodes_.reserve(tree_.nodes_.size() + tmpl.nodes_.size());
    for (const ObjectNode& source : tmpl.nodes_) {
        ObjectNode& node = tree_.nodes_.emplace_back(source);
        node.parent = source.parent < 0 ? parent : source.parent + static_cast<std::int32_t>(offset);
        node.depth = source.depth + depth - 1;
        for (ComponentNode& c : node.components) {
            for (FieldValue& v : c.fields) v.nodeOffset += offset;
        }
        nodeObject_.push_back(objectPath);
    }
    tree_.maxDepth_ = std::max(tree_.maxDepth_, tmpl.maxDepth_ + depth - 1);
    for (const auto& [id, index] : tmpl.ids_) tree_.ids_.emplace(prefix + id, index + offset);
    for (const auto& doc : tmpl.documents_) {
        if (std::find(tree_.documents_.begin(), tree_.documents_.end(), doc) == tree_.documents_.end())
            tree_.documents_.push_back(doc);
    }
    return offset;
}

void ContentParser::ReadObjectProperties(Value entry, ObjectNode& node) {
    if (const auto value = entry.find("name")) {
        if (!value->is_string()) FailAt("name", "expected text, found " + value->Describe());
        node.name = value->str();
    }
    if (const auto value = entry.find("tag")) {
        if (!value->is_string()) FailAt("tag", "expected text, found " + value->Describe());
        node.tag = value->str();
    }
    if (const auto value = entry.find("active")) {
        if (!value->is_boolean()) FailAt("active", "expected true or false, found " + value->Describe());
        node.active = value->boolean();
    }
    if (const auto value = entry.find("transform")) {
        PathScope inTransform(path_, "transform");
        ReadTransform(*value, node);
    }
}

void ContentParser::ReadTransform(Value transform, ObjectNode& node) {
    if (!transform.is_object())
        Fail("expected an object with position, rotation and scale, found " + transform.Describe());
    CheckKeys(transform, kTransformKeys);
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
    std::string problem = fields::CheckNumbers(value, 3, "a list of 3 numbers");
    if (!problem.empty()) {
        std::string path = path_;
        fields::MoveInnerPath(path, problem);
        throw Failure{{file_, std::move(path), std::move(problem)}};
    }
    glm::vec3 v;
    int i = 0;
    for (const Value e : value.elements()) v[i++] = static_cast<float>(e.number());
    return v;
}

void ContentParser::ReadComponents(Value entry, std::uint32_t node, std::uint32_t objectPath) {
    const auto list = entry.find("components");
    if (!list) return;
    if (!list->is_array()) FailAt("components", "expected a list of components, found " + list->Describe());
    PathScope inComponents(path_, "components");
    tree_.nodes_[node].components.reserve(tree_.nodes_[node].components.size() + list->size());
    std::int32_t i = -1;
    for (const Value c : list->elements()) {
        PathScope at(path_, Index(static_cast<std::size_t>(++i)));
        if (!c.is_object()) Fail("expected a component object, found " + c.Describe());
        CheckKeys(c, kComponentKeys);
        const auto typeName = c.find("type");
        if (!typeName) Fail("missing \"type\"");
        if (!typeName->is_string()) FailAt("type", "expected a component type name, found " + typeName->Describe());
        const ComponentType* type = ComponentRegistry::Instance().Find(typeName->str());
        if (!type) FailAt("type", "unknown component type " + fields::Quote(typeName->str()) + RenameHint(typeName->str()));
        if (!type->create) FailAt("type", type->name + " cannot be created from a file");
        ComponentNode component;
        component.type = type;
        if (const auto enabled = c.find("enabled")) {
            if (!enabled->is_boolean()) FailAt("enabled", "expected true or false, found " + enabled->Describe());
            component.enabled = enabled->boolean();
        }
        if (const auto values = c.find("fields")) {
            if (!values->is_object()) FailAt("fields", "expected an object of field values, found " + values->Describe());
            PathScope inFields(path_, "fields");
            component.fields.reserve(values->size());
            for (const auto& [key, value] : values->members()) {
                const FieldInfo* field = type->FindField(key);
                if (!field) FailAt(key, type->name + " has no field " + fields::Quote(key) + RenameHint(key));
                SetField(component, field, value);
                pending_.push_back({field, value, objectPath, i, {}, key});
            }
        }
        tree_.nodes_[node].components.push_back(std::move(component));
    }
}

void ContentParser::ReadOverrides(Value overrides, const std::string& templateName, const std::string& prefix,
                                  std::uint32_t objectPath) {
    if (!overrides.is_object())
        Fail("expected an object of \"objectId/ComponentType\": {field: value}, found " + overrides.Describe());
    for (const auto& [key, values] : overrides.members()) {
        PathScope at(path_, key);
        // "muzzle/Gun", "turret.barrel/Gun" inside a nested instance, "root/AudioSource#1"
        // for the second of a type.
        const std::size_t slash = key.find('/');
        if (slash == std::string_view::npos || slash == 0 || slash + 1 == key.size())
            Fail("expected a key \"objectId/ComponentType\", found " + fields::Quote(key));
        const std::string_view innerId = key.substr(0, slash);
        std::string_view typeName = key.substr(slash + 1);
        std::size_t ordinal = 0;
        if (const std::size_t hash = typeName.find('#'); hash != std::string_view::npos) {
            const std::string_view digits = typeName.substr(hash + 1);
            if (digits.empty() || digits.size() > 4 ||
                !std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
                Fail("expected \"ComponentType#N\" with N a component index, found " + fields::Quote(typeName));
            ordinal = std::stoul(std::string(digits));
            typeName = typeName.substr(0, hash);
        }
        const auto node = tree_.Find(prefix + std::string(innerId));
        if (!node) Fail("template " + fields::Quote(templateName) + " has no object " + fields::Quote(innerId));
        ComponentNode* target = nullptr;
        std::size_t seen = 0;
        for (ComponentNode& c : tree_.nodes_[*node].components) {
            if (c.type->name == typeName && seen++ == ordinal) {
                target = &c;
                break;
            }
        }
        if (!target)
            Fail("object " + fields::Quote(innerId) + " of template " + fields::Quote(templateName) + " has no " +
                 (ordinal > 0 ? "component " : "") + fields::Quote(key.substr(slash + 1)));
        if (!values.is_object()) Fail("expected an object of field values, found " + values.Describe());
        for (const auto& [fieldKey, value] : values.members()) {
            const FieldInfo* field = target->type->FindField(fieldKey);
            if (!field) FailAt(fieldKey, target->type->name + " has no field " + fields::Quote(fieldKey) + RenameHint(fieldKey));
            // Values written here name this file's ids, as every value in it does.
            SetField(*target, field, value);
            pending_.push_back({field, value, objectPath, -1, key, fieldKey});
        }
    }
}

void ContentParser::RegisterId(std::string_view id, std::uint32_t node) {
    const auto [it, added] = tree_.ids_.emplace(std::string(id), node);
    if (!added) {
        PathScope at(path_, "id");
        Fail("the id " + fields::Quote(id) + " is already used by " + objectPaths_[nodeObject_[it->second]]);
    }
}

void ContentParser::SetField(ComponentNode& component, const FieldInfo* field, Value value) {
    // One value per field, kept in registration order so fields are set as code would set them.
    auto& values = component.fields;
    auto it = std::lower_bound(values.begin(), values.end(), field,
                               [](const FieldValue& v, const FieldInfo* f) { return v.field < f; });
    if (it != values.end() && it->field == field) {
        *it = {field, value, 0};
    } else {
        values.insert(it, {field, value, 0});
    }
}

void ContentParser::CheckPendingValues() {
    CheckContext context(tree_, templates_, *doc_);
    for (const PendingCheck& check : pending_) {
        std::string problem = check.field->check(check.value, context);
        if (problem.empty()) continue;
        std::string path = PathOf(check);
        fields::MoveInnerPath(path, problem);
        throw Failure{{file_, std::move(path), std::move(problem)}};
    }
}

std::string ContentParser::PathOf(const PendingCheck& check) const {
    std::string path = objectPaths_[check.objectPath];
    if (check.component >= 0) {
        path += ".components" + Index(static_cast<std::size_t>(check.component)) + ".fields";
    } else {
        content::AppendKey(path, "overrides");
        content::AppendKey(path, check.group);
    }
    content::AppendKey(path, check.key);
    return path;
}

}  // namespace engine

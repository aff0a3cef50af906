/*
 * Reads values back out of the flat node list and turns them into error wording or nlohmann JSON.
 * Look-ups walk the siblings through each node's `next` index, so their cost grows with the number
 * of members or elements. The one writer here, Remember, stores a reference's checked target in
 * the node itself.
 */
#include "engine/content/ContentDocument.h"

#include <nlohmann/json.hpp>

#include "engine/content/JsonPath.h"

namespace engine {

// Only for string nodes: the target shares a union with the scalar values, so remembering one on a
// number would overwrite that number.
void ContentDocument::Remember(const Value& reference, std::uint32_t node, std::uint32_t component) {
    Node& n = nodes_[reference.index()];
    n.resolved.node = node;
    n.resolved.component = component;
}

bool ContentDocument::Value::IntegerIn(std::int64_t min, std::uint64_t max) const {
    // No test against `min` is needed: an Unsigned node holds a value above the signed 64-bit
    // range, so it exceeds any `min`.
    if (kind() == Kind::Unsigned) return node().unsignedValue <= max;
    if (kind() != Kind::Int) return false;
    const std::int64_t v = node().integer;
    // The sign is tested before the cast, since -5 cast to unsigned would be huge and fail a `max`
    // of 10.
    return v >= min && (v < 0 || static_cast<std::uint64_t>(v) <= max);
}

ContentDocument::Value ContentDocument::Value::operator[](std::size_t i) const {
    // There is no bounds check, so `i` must be below size().
    auto it = elements().begin();
    for (; i > 0; --i) ++it;
    return *it;
}

std::optional<ContentDocument::Value> ContentDocument::Value::find(std::string_view key) const {
    for (const auto& [k, value] : members()) {
        if (k == key) return value;
    }
    return std::nullopt;
}

std::string ContentDocument::Value::NumberText() const {
    switch (kind()) {
        case Kind::Int:
            return std::to_string(node().integer);
        case Kind::Unsigned:
            return std::to_string(node().unsignedValue);
        case Kind::Float:
            return nlohmann::json(node().number).dump();
        default:
            return {};
    }
}

std::string ContentDocument::Value::Describe() const {
    switch (kind()) {
        case Kind::Null:
            return "null";
        case Kind::Bool:
            return "a boolean";
        case Kind::Int:
        case Kind::Unsigned:
        case Kind::Float:
            return "the number " + NumberText();
        case Kind::String:
            return "the text " + content::Quote(str());
        case Kind::Array:
            return "a list of " + std::to_string(size()) + (size() == 1 ? " value" : " values");
        case Kind::Object:
            return "an object";
    }
    return "an unreadable value";
}

nlohmann::json ContentDocument::Value::ToJson() const {
    switch (kind()) {
        case Kind::Null:
            return nullptr;
        case Kind::Bool:
            return node().boolean;
        case Kind::Int:
            return node().integer;
        case Kind::Unsigned:
            return node().unsignedValue;
        case Kind::Float:
            return node().number;
        case Kind::String:
            return std::string(str());
        case Kind::Array: {
            nlohmann::json array = nlohmann::json::array();
            for (Value e : elements()) array.push_back(e.ToJson());
            return array;
        }
        case Kind::Object: {
            nlohmann::json object = nlohmann::json::object();
            // Key and text are copied, so the result may outlive the document.
            for (const auto& [key, value] : members()) object[std::string(key)] = value.ToJson();
            return object;
        }
    }
    return nullptr;
}

}  // namespace engine

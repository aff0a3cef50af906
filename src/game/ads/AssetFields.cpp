/*
 * Copies values from one JSON object into the caller's variables and remembers which keys it was
 * asked for. Each reader goes through Take, which notes the key, and Finish compares the object's
 * members with those notes. Finish is therefore the last step: run earlier, it would refuse keys
 * still waiting to be read.
 */
#include "game/ads/AssetFields.h"

#include "engine/scene/ContentObject.h"
#include "engine/content/JsonPath.h"
#include "engine/scene/FieldTraits.h"

namespace game {

using engine::ContentValue;
using engine::fields::Expected;

AssetFields::AssetFields(const ContentValue& value) : value_(value) {
    if (!value_.is_object()) engine::FailContent("", Expected("an object", value_));
}

std::optional<ContentValue> AssetFields::Take(std::string_view key) {
    // Noted whatever the value turns out to be, so a key that Id rejects is not reported again by
    // Finish as unknown.
    read_.emplace(key);
    return value_.find(key);
}

void AssetFields::FailAt(std::string path, std::string problem) const {
    engine::FailContent(std::move(path), std::move(problem));
}

void AssetFields::Bool(std::string_view key, bool& field) {
    const auto value = Take(key);
    if (!value) return;
    if (!value->is_boolean()) FailAt(std::string(key), Expected("true or false", *value));
    field = value->boolean();
}

void AssetFields::Text(std::string_view key, std::string& field) {
    const auto value = Take(key);
    if (!value) return;
    if (!value->is_string()) FailAt(std::string(key), Expected("a text", *value));
    field = std::string(value->str());
}

void AssetFields::Id(std::string_view key, std::string& field, std::vector<std::string>& badIds) {
    const auto value = Take(key);
    if (!value && !field.empty()) return;  // left out: its default stands
    if (value && value->is_string() && !value->str().empty()) {
        field = std::string(value->str());
        return;
    }
    // Reached when the id is missing with no default, empty, or not text. Clearing matters: an id
    // written as "" in the asset also drops the default instead of quietly keeping it.
    field.clear();
    badIds.push_back(engine::content::At(engine::content::JsonPath("", key)) + "expected a non-empty ad id, found " +
                     (value ? value->Describe() : std::string("none")));
}

void AssetFields::TextList(std::string_view key, std::vector<std::string>& field, std::size_t count) {
    const auto value = Take(key);
    if (!value) return;
    const std::string expected = "a list of " + std::to_string(count) + " texts";
    if (!value->is_array() || value->size() != count) FailAt(std::string(key), Expected(expected, *value));
    // Gathered aside and moved in only after the last entry has passed, so a refused list leaves
    // the field as it was.
    std::vector<std::string> texts;
    for (const ContentValue entry : value->elements()) {
        if (!entry.is_string()) FailAt(std::string(key), Expected(expected, *value));
        texts.emplace_back(entry.str());
    }
    field = std::move(texts);
}

void AssetFields::Finish() const {
    for (const auto& [key, value] : value_.members()) {
        if (!read_.contains(key)) FailAt(engine::content::JsonPath("", key), "unknown key " + engine::content::Quote(key));
    }
}

}  // namespace game

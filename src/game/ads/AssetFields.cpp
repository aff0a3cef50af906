#include "game/ads/AssetFields.h"

#include "engine/content/JsonPath.h"
#include "engine/scene/FieldTraits.h"

namespace game {

AssetFields::AssetFields(const nlohmann::json& json) : json_(json) {
    if (!json_.is_object()) error_ = engine::content::At("") + "expected an object, found " + engine::fields::Describe(json_);
}

const nlohmann::json* AssetFields::Take(std::string_view key) {
    read_.emplace(key);
    if (!error_.empty()) return nullptr;
    const auto it = json_.find(key);
    return it == json_.end() ? nullptr : &*it;
}

void AssetFields::Fail(std::string_view key, std::string_view problem) {
    FailAt(engine::content::JsonPath("", key), problem);
}

void AssetFields::FailAt(std::string_view path, std::string_view problem) {
    if (error_.empty()) error_ = engine::content::At(path) + std::string(problem);
}

void AssetFields::Bool(std::string_view key, bool& field) {
    const nlohmann::json* value = Take(key);
    if (!value) return;
    if (!value->is_boolean()) return Fail(key, "expected true or false, found " + engine::fields::Describe(*value));
    field = value->get<bool>();
}

void AssetFields::Text(std::string_view key, std::string& field) {
    const nlohmann::json* value = Take(key);
    if (!value) return;
    if (!value->is_string()) return Fail(key, "expected a text, found " + engine::fields::Describe(*value));
    field = value->get<std::string>();
}

void AssetFields::Id(std::string_view key, std::string& field, std::vector<std::string>& badIds) {
    const nlohmann::json* value = Take(key);
    if (!error_.empty()) return;
    if (!value && !field.empty()) return;  // left out: its default stands
    if (value && value->is_string() && !value->get_ref<const std::string&>().empty()) {
        field = value->get<std::string>();
        return;
    }
    field.clear();
    badIds.push_back(engine::content::At(engine::content::JsonPath("", key)) + "expected a non-empty ad id, found " +
                     (value ? engine::fields::Describe(*value) : std::string("none")));
}

void AssetFields::TextList(std::string_view key, std::vector<std::string>& field, std::size_t count) {
    const nlohmann::json* value = Take(key);
    if (!value) return;
    const std::string expected = "expected a list of " + std::to_string(count) + " texts, found ";
    if (!value->is_array() || value->size() != count) return Fail(key, expected + engine::fields::Describe(*value));
    std::vector<std::string> texts;
    for (const nlohmann::json& entry : *value) {
        if (!entry.is_string()) return Fail(key, expected + engine::fields::Describe(*value));
        texts.push_back(entry.get<std::string>());
    }
    field = std::move(texts);
}

std::string AssetFields::Finish() {
    if (!error_.empty()) return error_;
    for (const auto& [key, value] : json_.items()) {
        if (!read_.contains(key)) {
            return engine::content::At(engine::content::JsonPath("", key)) + "unknown setting";
        }
    }
    return {};
}

}  // namespace game

#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Reads the keys of a settings asset's JSON object into fields, strictly: a key of the
// wrong type, or one that no field reads, is an error naming the key, so a misspelt
// setting never goes unnoticed. A key left out keeps the field's default.
class AssetFields {
public:
    explicit AssetFields(const nlohmann::json& json);

    void Bool(std::string_view key, bool& field);
    void Text(std::string_view key, std::string& field);
    // An ad id: opaque, non-empty text. One that is missing (with no default), empty or not
    // text is not an error of the asset: the field is left empty and `badIds` gets a
    // line naming the key, so only the ads of that id are off.
    void Id(std::string_view key, std::string& field, std::vector<std::string>& badIds);
    // A list of exactly `count` texts.
    void TextList(std::string_view key, std::vector<std::string>& field, std::size_t count);
    // For checks of a value's content once it has been read.
    void Fail(std::string_view key, std::string_view problem);
    void FailAt(std::string_view path, std::string_view problem);

    // The first problem, or empty; checks for unknown keys once every field has been read.
    std::string Finish();

private:
    const nlohmann::json* Take(std::string_view key);

    const nlohmann::json& json_;
    std::set<std::string, std::less<>> read_;
    std::string error_;
};

}  // namespace game

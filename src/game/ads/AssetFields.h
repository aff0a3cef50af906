#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDocument.h"

namespace game {

// Reads the keys of a settings asset's JSON object into fields, strictly: a key of the
// wrong type, or one that no field reads, is refused (engine::ContentProblem) naming the
// key, so a misspelt setting never goes unnoticed. A key left out keeps the field's default.
class AssetFields {
public:
    explicit AssetFields(const engine::ContentValue& value);

    void Bool(std::string_view key, bool& field);
    void Text(std::string_view key, std::string& field);
    // An ad id: opaque, non-empty text. One that is missing (with no default), empty or not
    // text is not an error of the asset: the field is left empty and `badIds` gets a
    // line naming the key, so only the ads of that id are off.
    void Id(std::string_view key, std::string& field, std::vector<std::string>& badIds);
    // A list of exactly `count` texts.
    void TextList(std::string_view key, std::vector<std::string>& field, std::size_t count);
    // For checks of a value's content once it has been read.
    [[noreturn]] void FailAt(std::string path, std::string problem) const;

    // Refuses a key that no field has read; call once every field has been read.
    void Finish() const;

private:
    std::optional<engine::ContentValue> Take(std::string_view key);

    engine::ContentValue value_;
    std::set<std::string, std::less<>> read_;
};

}  // namespace game

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::content {

// Where a value sits in a content file, written the same way in every error:
// `objects[3].components[1].fields.speed`, with keys that would not read plainly quoted
// (`clips["Door open"]`). An empty path is the file's top value.
std::string JsonPath(std::string_view parent, std::string_view key);
std::string JsonPath(std::string_view parent, std::size_t index);
void AppendKey(std::string& path, std::string_view key);
void AppendIndex(std::string& path, std::size_t index);

// "at states[2].name: " for a problem there; "at the top: " for the whole file.
std::string At(std::string_view path);

// Text from a file, quoted and escaped for an error message, and cut short when long.
std::string Quote(std::string_view text);

}  // namespace engine::content

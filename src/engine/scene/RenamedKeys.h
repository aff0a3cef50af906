#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Keys, type names, method names and enum values that version 1 content files used and
// version 2 spells otherwise. The loader refuses the old spelling, and this says what to
// write instead, so an old file is mended by reading its errors. Old spellings are
// compared folded (lower case, no underscores or spaces).
std::optional<std::string_view> RenamedKey(std::string_view oldKey);

// " (now \"new\")" when `key` is an old spelling, else nothing: for the end of a message.
std::string RenameHint(std::string_view key);

}  // namespace engine

#pragma once

#include <string>
#include <string_view>

namespace engine {

// Scene and template names come from content and code and become file names, so only
// plain names are accepted: letters, digits, spaces, '_' and '-'. Nothing else can reach
// outside the content folder ('/', "..", absolute paths).
namespace content_name {

inline constexpr std::size_t kLongest = 100;

// Empty when the name is acceptable, else the problem, naming it as `what` ("scene").
std::string Problem(std::string_view name, std::string_view what);
inline bool IsValid(std::string_view name) { return Problem(name, "").empty(); }

}  // namespace content_name

}  // namespace engine

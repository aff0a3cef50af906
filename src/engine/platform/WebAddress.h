#pragma once

#include <string>
#include <string_view>

namespace engine {

// Why an address may not be handed to the system's link opener, or empty when it may:
// only http and https (any letter case) with a host, and no control characters or
// spaces. Addresses come from settings and remote values, so anything that could make
// the opener run a program or read a local file is refused.
std::string CheckWebAddress(std::string_view url);

}  // namespace engine

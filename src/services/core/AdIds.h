#pragma once

#include <string_view>

namespace services {

// The primary network's id shapes: an application id "ca-app-pub-<16 digits>~<10 digits>"
// and an ad unit id "ca-app-pub-<16 digits>/<10 digits>". A unit id of another shape is a
// settings mistake, and the network refuses to load it.
bool IsWellFormedAppId(std::string_view id);
bool IsWellFormedAdUnitId(std::string_view id);

}  // namespace services

/*
 * Checks ad ids by shape alone: the app id and the ad unit id share one check and differ only in
 * the separator.
 */
#include "services/core/AdIds.h"

#include <algorithm>
#include <cctype>

namespace services {

namespace {

constexpr std::string_view kPrefix = "ca-app-pub-";
constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kIdDigits = 10;

bool AllDigits(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

bool HasShape(std::string_view id, char separator) {
    if (!id.starts_with(kPrefix)) return false;
    id.remove_prefix(kPrefix.size());
    // After the prefix 16 + 1 + 10 = 27 characters must remain; testing the size first keeps the
    // separator index and both substr calls in range.
    if (id.size() != kPublisherDigits + 1 + kIdDigits || id[kPublisherDigits] != separator) return false;
    return AllDigits(id.substr(0, kPublisherDigits)) && AllDigits(id.substr(kPublisherDigits + 1));
}

}  // namespace

bool IsWellFormedAppId(std::string_view id) { return HasShape(id, '~'); }
bool IsWellFormedAdUnitId(std::string_view id) { return HasShape(id, '/'); }

}  // namespace services

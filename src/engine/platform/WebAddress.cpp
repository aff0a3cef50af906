/*
 * Checks an address in steps, each returning its own reason: empty text, forbidden characters,
 * scheme, then host. The host is cut out of the part between "//" and the first slash, question
 * mark or hash.
 */
#include "engine/platform/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Bytes from 0x80 up, as in UTF-8 text, pass.
bool IsControlOrSpace(unsigned char c) { return c <= 0x20 || c == 0x7F; }

// The host of "user@host:port", or empty when it has none or the port is not a number.
std::string_view HostOf(std::string_view authority) {
    // Everything up to the last @ is user information, so "a@b@host" gives "host".
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    // A bracketed IPv6 host holds colons itself, so its port is looked for only after the bracket:
    // "[::1]:80" splits into "[::1]" and ":80".
    if (!host.empty() && host.front() == '[') {
        const auto close = host.find(']');
        if (close == std::string_view::npos) return {};
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port.front() != ':') return {};
    } else if (const auto colon = host.find(':'); colon != std::string_view::npos) {
        port = host.substr(colon);
        host = host.substr(0, colon);
    }
    if (!port.empty()) {
        // Drops the colon. An empty port, as in "host:", passes because all_of is true for no
        // characters.
        port.remove_prefix(1);
        if (!std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) return {};
    }
    return host;
}

}  // namespace

std::string CheckWebAddress(std::string_view url) {
    if (url.empty()) return "the address is empty";
    if (std::any_of(url.begin(), url.end(), [](char c) { return IsControlOrSpace(static_cast<unsigned char>(c)); }))
        return "the address holds a space or control character";
    const auto colon = url.find(':');
    const std::string_view scheme = colon == std::string_view::npos ? std::string_view{} : url.substr(0, colon);
    // Without a colon the scheme is empty and is refused here, so colon + 1 below is never
    // computed from npos.
    if (!SameLetters(scheme, "http") && !SameLetters(scheme, "https")) return "only http and https addresses are opened";
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return "the address has no host";
    rest.remove_prefix(2);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (HostOf(authority).empty()) return "the address has no host";
    return {};
}

}  // namespace engine

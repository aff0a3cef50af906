/*
 * Checks the rules in order (not empty, not too long, allowed characters) and returns the first
 * one broken as text, or an empty string.
 */
#include "engine/scene/ContentName.h"

#include "engine/scene/FieldTraits.h"

namespace engine::content_name {

namespace {
// Written as ASCII ranges, so the locale has no say and accented letters are refused.
bool Allowed(char ch) {
    return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' ||
           ch == ' ';
}
}  // namespace

std::string Problem(std::string_view name, std::string_view what) {
    if (name.empty()) return std::string(what) + " name is empty";
    if (name.size() > kLongest) return std::string(what) + " name is longer than " + std::to_string(kLongest) + " characters";
    for (char ch : name) {
        if (!Allowed(ch))
            return std::string(what) + " name " + fields::Quote(name) + " may hold only letters, digits, spaces, '_' and '-'";
    }
    return "";
}

}  // namespace engine::content_name

/*
 * Loads JSON content files and builds the texts that say where in a file a problem sits. Failures
 * come back as messages, so parser exceptions are caught here.
 */
#include "engine/platform/ContentFile.h"

#include "engine/scene/FieldTraits.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine::content {

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        // A file holding just the JSON value null returns the same, so callers must tell failure
        // by `error`, which success leaves untouched.
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number no double holds (1e400)
        error = file.string() + ": not valid JSON (" + e.what() + ")";
        return nullptr;
    }
}

std::string JsonPath(std::string_view parent, std::string_view key) {
    // The empty test comes first because front() needs a character. A leading digit also forces
    // quoting, so "2nd" becomes ["2nd"].
    const bool plain = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }) && !(key.front() >= '0' && key.front() <= '9');
    std::string path(parent);
    if (plain) {
        // At the top there is no parent, so the key "name" gives "name" and not ".name".
        if (!path.empty()) path += '.';
        path += key;
    } else {
        path += '[' + fields::Quote(key) + ']';
    }
    return path;
}

std::string JsonPath(std::string_view parent, std::size_t index) {
    return std::string(parent) + "[" + std::to_string(index) + "]";
}

std::string At(std::string_view path) {
    return path.empty() ? std::string("at the top: ") : "at " + std::string(path) + ": ";
}

}  // namespace engine::content

#include "services/config/JsonFile.h"

#include <fstream>
#include <string_view>

namespace services {

namespace {

// nlohmann's messages start "[json.exception.parse_error.101] parse error at line 1, ...";
// the player needs only where and what.
std::string Where(const nlohmann::json::exception& e) {
    std::string_view text = e.what();
    if (const auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
    if (text.substr(0, 12) == "parse error ") text.remove_prefix(12);
    return std::string(text);
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot open the file";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number no double holds
        problem = "is not valid JSON (" + Where(e) + ")";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace services

#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace services {

// The JSON document in a settings file of the services (services.json, the remote
// configuration's server file). On failure the result is discarded and `problem` says why,
// with the line and column of a syntax error: "cannot open the file" or "is not valid JSON
// (at line 3, column 14: ...)".
nlohmann::json ReadJsonFile(const std::filesystem::path& file, std::string& problem);

}  // namespace services

#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentDocument.h"
#include "engine/content/LoadError.h"

namespace engine {

// What one content file may hold. The defaults bound every file the game reads.
struct ContentLimits {
    static constexpr std::size_t kMaxFileBytes = 16u * 1024u * 1024u;
    // Deep enough for 64 levels of scene objects with lists of lists in their fields, and
    // shallow enough that nothing walking a document can run out of stack.
    static constexpr int kMaxDepth = 200;

    std::size_t maxBytes = kMaxFileBytes;
    int maxDepth = kMaxDepth;
    // Objects listed under these keys, in the top object and again inside each listed object
    // (a scene's "objects" and their "children"), are counted as the file is read, and more
    // than `maxListed` of them stop it there.
    std::vector<std::string_view> listKeys;
    std::size_t maxListed = 0;
};

// The one JSON reader of the game's content files: scenes, templates, materials,
// animator controllers, audio clips, services settings and the ads assets. Strict JSON
// with comments (`//`, `/* */`) allowed; a key written twice in one object is refused
// with its path, so nothing in a file goes unnoticed. Errors name the file and, where
// the text itself is at fault, the line and column:
//   content/scenes/Level.json: not valid JSON at line 3, column 14: unexpected '}'
// Touches nothing shared, so any thread may read.
class ContentReader {
public:
    explicit ContentReader(ContentLimits limits = {}) : limits_(std::move(limits)) {}

    // `file` is the name used in errors.
    std::optional<LoadError> Parse(std::string_view text, const std::string& file, ContentDocument& out) const;
    // Reads and parses `path`, named `shown` in errors.
    std::optional<LoadError> ReadFile(const std::filesystem::path& path, const std::string& shown, ContentDocument& out) const;

    const ContentLimits& limits() const { return limits_; }

private:
    class Builder;
    // `data` is followed by the parser's padding; comments in it are blanked.
    std::optional<LoadError> ParsePadded(char* data, std::size_t size, const std::string& file, ContentDocument& out) const;
    std::optional<LoadError> CheckFile(const std::filesystem::path& path, const std::string& shown, std::uintmax_t& size) const;
    ContentLimits limits_;
};

}  // namespace engine

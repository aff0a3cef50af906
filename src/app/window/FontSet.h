#pragma once

#include <filesystem>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace desktop {

// The game's typeface, DejaVu Sans regular and bold (Debian's fonts-dejavu-core), baked
// into Dear ImGui's font atlas at a few sizes; a text is drawn from the smallest baked
// size at least as large as it is shown, so it is scaled down, never blurred up.
class FontSet {
public:
    static constexpr float kDebugSize = 15.0f;

    // Adds the fonts to `atlas` before the renderer uploads it. Throws std::runtime_error
    // naming the package when the font files are not installed.
    explicit FontSet(ImFontAtlas& atlas);

    ImFont* debug() const { return debug_; }
    ImFont* For(float pixels, bool bold) const;

    // The first of the usual places that holds the file.
    static std::filesystem::path Find(const char* fileName);

private:
    struct Baked {
        float size;
        ImFont* regular;
        ImFont* bold;
    };
    ImFont* debug_ = nullptr;
    std::vector<Baked> baked_;
};

}  // namespace desktop

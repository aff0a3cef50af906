/*
 * Loads the fonts into ImGui's atlas once, at construction, and afterwards only picks among them
 * by size and weight. The font pointers belong to the atlas, which must outlive their use.
 */
#include "app/window/FontSet.h"

#include <stdexcept>
#include <system_error>

#include <imgui.h>

namespace desktop {

namespace {

// Must stay in ascending order, because For takes the first size that is large enough.
constexpr float kBakedSizes[] = {16, 32, 64};

// Latin with its accents, and the few signs the game's texts use.
const ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0x2605, 0x2606, 0x2713, 0x2717, 0};

ImFont* AddFont(ImFontAtlas& atlas, const std::filesystem::path& file, float size) {
    ImFontConfig config;
    config.OversampleH = size > 32 ? 1 : 2;  // big glyphs need no sub-pixel help
    config.OversampleV = 1;
    // ImGui keeps the pointer to the glyph ranges until the atlas is built, so kGlyphs must be a
    // lasting array and not a local one.
    ImFont* font = atlas.AddFontFromFileTTF(file.c_str(), size, &config, kGlyphs);
    if (!font) throw std::runtime_error("cannot read the font " + file.string());
    return font;
}

}  // namespace

std::filesystem::path FontSet::Find(const char* fileName) {
    const char* const folders[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                                   "/usr/local/share/fonts/truetype/dejavu"};
    std::error_code ec;
    for (const char* folder : folders) {
        const std::filesystem::path file = std::filesystem::path(folder) / fileName;
        // With an error code, a folder that cannot be looked into counts as not holding the file
        // instead of throwing.
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    throw std::runtime_error(std::string("the font ") + fileName +
                             " is not installed (Debian package fonts-dejavu-core; ./scripts/setup installs it)");
}

FontSet::FontSet(ImFontAtlas& atlas) {
    const std::filesystem::path regular = Find("DejaVuSans.ttf");
    const std::filesystem::path bold = Find("DejaVuSans-Bold.ttf");
    debug_ = AddFont(atlas, regular, kDebugSize);  // the first font is ImGui's default
    for (const float size : kBakedSizes) baked_.push_back({size, AddFont(atlas, regular, size), AddFont(atlas, bold, size)});
}

// A text of 20 pixels uses the 32 size and one of exactly 16 uses 16. Anything above 64 falls
// through to the largest.
ImFont* FontSet::For(float pixels, bool bold) const {
    for (const Baked& b : baked_) {
        if (b.size >= pixels) return bold ? b.bold : b.regular;
    }
    return bold ? baked_.back().bold : baked_.back().regular;
}

}  // namespace desktop

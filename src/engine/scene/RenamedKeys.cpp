/*
 * Looks up an old spelling in a fixed table and gives the new one, bare or as a hint to end an
 * error message. Only the incoming key is folded before the comparison, so the table's first
 * column must already be lower case without underscores or spaces, or the entry would never match.
 */
#include "engine/scene/RenamedKeys.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// Folded old spelling, new spelling.
constexpr std::array<std::pair<std::string_view, std::string_view>, 27> kRenamed{{
    {"recttransform", "UiRect"},
    {"rigidbody", "PhysicsBody"},
    {"navmeshagent", "NavAgent"},
    {"meshrenderer", "ShapeRenderer"},
    {"iskinematic", "kinematic"},
    {"usegravity", "gravity"},
    {"istrigger", "trigger"},
    {"anchoredposition", "offset"},
    {"sizedelta", "size"},
    {"rendermode", "space"},
    {"sortingorder", "order"},
    {"raycasttarget", "catchesTaps"},
    {"alignment", "align\" and \"verticalAlign"},
    {"baseoffset", "hoverHeight"},
    {"updaterotation", "turnAlongPath"},
    {"maintexture", "texture"},
    {"maintextureoffset", "textureOffset"},
    {"maintexturescale", "textureScale"},
    {"screenspaceoverlay", "overlay"},
    {"screenspacecamera", "camera"},
    {"worldspace", "world"},
    {"setactive", "Activate"},
    {"unlit/color", "Flat"},
    {"unlit/texture", "FlatTexture"},
    {"notreachable", "offline"},
    {"reachableviacarrierdatanetwork", "mobile"},
    {"reachablevialocalareanetwork", "local network"},
}};

// "Use_Gravity" and "use gravity" both become "usegravity". The cast to unsigned char is needed
// because tolower is undefined for negative char values.
std::string Fold(std::string_view key) {
    std::string folded;
    folded.reserve(key.size());
    for (char ch : key) {
        if (ch == '_' || ch == ' ') continue;
        folded += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return folded;
}

}  // namespace

std::optional<std::string_view> RenamedKey(std::string_view oldKey) {
    const std::string folded = Fold(oldKey);
    const auto it = std::find_if(kRenamed.begin(), kRenamed.end(), [&](const auto& entry) { return entry.first == folded; });
    if (it == kRenamed.end()) return std::nullopt;
    // A key already in its new spelling is not an old one ("space", "order").
    if (Fold(it->second) == folded) return std::nullopt;
    // The view points into the constant table, so it stays valid after the call.
    return it->second;
}

std::string RenameHint(std::string_view key) {
    const auto renamed = RenamedKey(key);
    if (!renamed) return {};
    // The quotes added here complete those inside the "alignment" entry, whose hint reads: write
    // "align" and "verticalAlign".
    return " (renamed: write \"" + std::string(*renamed) + "\")";
}

}  // namespace engine

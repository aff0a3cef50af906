#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "app/window/Letterbox.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/ui/Text.h"

struct ImDrawList;

namespace engine {
class Canvas;
class Engine;
class Image;
class SceneObject;
struct UIDrawItem;
}  // namespace engine

namespace desktop {

class FontSet;
class TextureCache;

// Paints the game's UI model with Dear ImGui's draw lists: every canvas in the order the
// engine draws it (world-space canvases in the 3D view, then camera-space ones, then
// overlays), images with their fill, controls with the tint of their state, texts in
// DejaVu Sans at the size the scene gives, and what behaviours drew this frame through
// the immediate GUI. Animation effects (pulse, slide, fade, blink) move what they animate
// and everything inside it.
class UiPainter {
public:
    UiPainter(const FontSet& fonts, TextureCache& textures) : fonts_(fonts), textures_(textures) {}

    // World-space canvases, seen through the 3D view's `viewProjection`.
    void PaintWorldCanvases(engine::Engine& engine, ImDrawList& list, const Letterbox& box, const glm::mat4& viewProjection);
    // Camera-space and overlay canvases, then the immediate GUI.
    void PaintScreen(engine::Engine& engine, ImDrawList& list, const Letterbox& box);

    // Where canvas points land in the window, with an animation's move and zoom.
    struct Placement {
        const Letterbox* box = nullptr;
        bool world = false;
        glm::mat4 canvasToClip{1};  // world canvases: canvas units to clip space
        glm::vec2 canvasSize{0};
        float zoom = 1;  // animation effects, in canvas units
        glm::vec2 shift{0};
        float alpha = 1;

        std::optional<glm::vec2> Map(glm::vec2 canvasPoint) const;
    };

private:
    void PaintItems(engine::Engine& engine, ImDrawList& list, const Letterbox& box, bool world, const glm::mat4& viewProjection);
    void PaintObject(const engine::UIDrawItem& item, const Placement& placement, ImDrawList& list);
    void PaintImage(const engine::Image& image, const engine::Rect& rect, engine::Color tint, const Placement& at,
                    ImDrawList& list);
    void PaintText(const engine::Text& text, const engine::Rect& rect, const Placement& at, ImDrawList& list);
    void PaintImmediateGui(engine::Engine& engine, ImDrawList& list, const Letterbox& box);
    void DrawTextIn(const std::string& text, const engine::Rect& rect, float fontSize, bool bold, engine::HorizontalAlign align,
                    engine::VerticalAlign verticalAlign, engine::Color color, const Placement& at, ImDrawList& list);

    const FontSet& fonts_;
    TextureCache& textures_;
};

}  // namespace desktop

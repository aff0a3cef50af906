#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Rect.h"
#include "engine/ui/Texture.h"

namespace engine {

class Engine;

struct GuiLabelStyle {
    Color color = Color::White();
    int fontSize = 14;
    bool bold = false;
};

// One thing drawn by a behaviour's OnDrawUi, in screen pixels (origin top-left, y down).
struct GuiItem {
    enum class Kind { Texture, Label };
    Kind kind = Kind::Texture;
    Rect rect;
    std::shared_ptr<const Texture> texture;  // Texture: stretched over `rect`
    std::string text;                        // Label: drawn inside `rect`
    GuiLabelStyle style;
};

// Immediate-mode drawing for OnDrawUi: what behaviours draw during this frame's GUI pass,
// in call order (later on top), over the scene and its canvases. The list is emptied
// right before each GUI pass, so after a frame it holds exactly that frame's drawing,
// which is what the window paints and tests read.
class ImmediateGui : public EngineSystem {
public:
    engine::SystemOrder order() const override { return engine::SystemOrder::Drawing; }
    explicit ImmediateGui(Engine&) {}

    void DrawTexture(const Rect& rect, std::shared_ptr<const Texture> texture);
    void Label(const Rect& rect, std::string text, const GuiLabelStyle& style = {});

    const std::vector<GuiItem>& items() const { return items_; }

    void OnAfterLateFrame() override { items_.clear(); }

private:
    std::vector<GuiItem> items_;
};

}  // namespace engine

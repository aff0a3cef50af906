/*
 * Records textures and labels as items appended to one list in call order; painting is left to
 * whoever reads that list.
 */
#include "engine/ui/ImmediateGui.h"

#include <utility>

namespace engine {

void ImmediateGui::DrawTexture(const Rect& rect, std::shared_ptr<const Texture> texture) {
    // Skipped textures leave no item, so a Texture item in the list holds a non-null texture.
    if (!texture || texture->empty()) return;
    GuiItem item;
    item.kind = GuiItem::Kind::Texture;
    item.rect = rect;
    item.texture = std::move(texture);
    items_.push_back(std::move(item));
}

void ImmediateGui::Label(const Rect& rect, std::string text, const GuiLabelStyle& style) {
    GuiItem item;
    item.kind = GuiItem::Kind::Label;
    item.rect = rect;
    item.text = std::move(text);
    item.style = style;
    items_.push_back(std::move(item));
}

}  // namespace engine

#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIInput.h"

namespace uitest {

// Builds small UI hierarchies with elements placed by their top-left corner, so tests
// read as screen layouts.
class UIScene {
public:
    engine::Engine engine;

    engine::GameObject& MakeCanvas(const std::string& name,
                                   engine::RenderMode mode = engine::RenderMode::ScreenSpaceOverlay,
                                   int sortingOrder = 0) {
        engine::GameObject& object = engine.CreateGameObject(name);
        auto& canvas = object.AddComponent<engine::Canvas>();
        canvas.renderMode = mode;
        canvas.sortingOrder = sortingOrder;
        return object;
    }

    // An element at (x, y) of size (w, h) inside its parent's rectangle.
    engine::GameObject& Element(const std::string& name, engine::GameObject& parent, float x, float y, float w,
                                float h) {
        engine::GameObject& object = engine.CreateGameObject(name, &parent);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = {x, y};
        rect.sizeDelta = {w, h};
        return object;
    }

    // A button with a backdrop image that counts its clicks.
    engine::Button& MakeButton(const std::string& name, engine::GameObject& parent, float x, float y, float w,
                               float h, int* clicks = nullptr) {
        engine::GameObject& object = Element(name, parent, x, y, w, h);
        object.AddComponent<engine::Image>();
        auto& button = object.AddComponent<engine::Button>();
        if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }

    // A panel: an image that catches taps over its whole parent.
    engine::GameObject& MakePanel(const std::string& name, engine::GameObject& parent) {
        engine::GameObject& object = engine.CreateGameObject(name, &parent);
        object.AddComponent<engine::Image>();
        return object;
    }

    engine::UIInput& input() { return engine.System<engine::UIInput>(); }
};

}  // namespace uitest

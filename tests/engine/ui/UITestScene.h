#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiInput.h"

namespace uitest {

// Builds small UI hierarchies with elements placed by their top-left corner, so tests
// read as screen layouts.
class UIScene {
public:
    engine::Engine engine;

    engine::SceneObject& MakeCanvas(const std::string& name, engine::CanvasSpace mode = engine::CanvasSpace::Overlay,
                                    int order = 0) {
        engine::SceneObject& object = engine.CreateObject(name);
        auto& canvas = object.Add<engine::Canvas>();
        canvas.space = mode;
        canvas.order = order;
        return object;
    }

    // An element at (x, y) of size (w, h) inside its parent's rectangle.
    engine::SceneObject& Element(const std::string& name, engine::SceneObject& parent, float x, float y, float w, float h) {
        engine::SceneObject& object = engine.CreateObject(name, &parent);
        auto& rect = object.Add<engine::UiRect>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.offset = {x, y};
        rect.size = {w, h};
        return object;
    }

    // A button with a backdrop image that counts its clicks.
    engine::Button& MakeButton(const std::string& name, engine::SceneObject& parent, float x, float y, float w, float h,
                               int* clicks = nullptr) {
        engine::SceneObject& object = Element(name, parent, x, y, w, h);
        object.Add<engine::Image>();
        auto& button = object.Add<engine::Button>();
        if (clicks) button.onClick.AddListener(button, [clicks] { ++*clicks; });
        return button;
    }

    // A panel: an image that catches taps over its whole parent.
    engine::SceneObject& MakePanel(const std::string& name, engine::SceneObject& parent) {
        engine::SceneObject& object = engine.CreateObject(name, &parent);
        object.Add<engine::Image>();
        return object;
    }

    engine::UiInput& input() { return engine.System<engine::UiInput>(); }
};

}  // namespace uitest

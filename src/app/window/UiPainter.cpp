/*
 * Paints the game's UI into ImGui draw lists: canvases that stand in the world, canvases that
 * cover the screen, and the items of the immediate GUI. PaintItems takes what UiDrawList::Collect
 * yields, in that order, and gives each item a Placement that combines its canvas's projection
 * with the running animations. The shape helpers and DrawTextIn start from canvas units and send
 * their points through Placement::Map to reach the window. Map yields nothing for a point behind
 * the camera, so its callers test each result before drawing.
 */
#include "app/window/UiPainter.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <imgui.h>

#include "app/window/FontSet.h"
#include "app/window/TextureCache.h"
#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Control.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

namespace desktop {

namespace {

constexpr int kPieSegments = 48;

ImVec2 Im(glm::vec2 v) { return {v.x, v.y}; }

ImU32 ToImColor(engine::Color c, float alpha) {
    auto byte = [](float v) { return static_cast<int>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a * alpha));
}

engine::Color Times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The tint the window gives a control's own graphics in its present state.
engine::Color TintOf(const engine::SceneObject& object) {
    for (const engine::Control* control : object.GetAll<engine::Control>()) {
        if (control->live()) return control->tint();
    }
    return engine::Color::White();
}

// Every playing animation from the object up to its canvas moves, zooms and fades it.
void ApplyAnimations(const engine::SceneObject& object, const engine::SceneObject& canvasObject, UiPainter::Placement& at) {
    // Starts at the object and climbs, so a parent's effect acts on what its child's has already
    // moved and scaled. The canvas's own animations count, but the climb stops there.
    for (const engine::SceneObject* o = &object; o; o = o->parent()) {
        for (const engine::Animation* animation : o->GetAll<engine::Animation>()) {
            if (!animation->live() || !animation->isPlaying()) continue;
            const engine::UIEffect e = animation->Sample();
            const glm::vec2 centre = engine::UiRect::WorldRectOf(*o).center();
            at.zoom *= e.scale;
            // Keeps Map's form, point * zoom + shift, while scaling about the centre. With scale 2
            // about x = 100 and no earlier shift or offset, shift becomes 100 * (1 - 2) = -100: x
            // = 100 maps to 200 - 100 = 100 and stays put, and 110 goes to 120.
            at.shift = at.shift * e.scale + centre * (1.0f - e.scale) + e.offset;
            at.alpha *= e.alpha;
        }
        if (o == &canvasObject) break;
    }
}

// Canvas units to clip space for a world-space canvas: laid out from its top-left at
// (0, 0), centred on its object, y up, in the object's units (its scale makes them metres).
glm::mat4 WorldCanvasToClip(const engine::Canvas& canvas, const glm::mat4& viewProjection) {
    const engine::Rect root = canvas.RootRect();
    // Read from right to left: y is flipped, then the canvas is centred. On a 200 by 100 canvas
    // (0, 0) lands at (-100, 50) and (200, 100) at (100, -50).
    const glm::mat4 layout = glm::translate(glm::mat4(1), glm::vec3(-root.width * 0.5f, root.height * 0.5f, 0)) *
                             glm::scale(glm::mat4(1), glm::vec3(1, -1, 1));
    return viewProjection * canvas.transform().worldMatrix() * layout;
}

// Clockwise from the top left; PaintImmediateGui relies on 0 and 2 being opposite corners. One
// corner behind the camera fails the whole quad, and `out` is then only partly filled and must not
// be used.
bool Corners(const engine::Rect& r, const UiPainter::Placement& at, std::array<ImVec2, 4>& out) {
    const glm::vec2 points[4] = {r.min(), {r.x + r.width, r.y}, r.max(), {r.x, r.y + r.height}};
    for (int i = 0; i < 4; ++i) {
        const auto p = at.Map(points[i]);
        if (!p) return false;
        out[static_cast<std::size_t>(i)] = Im(*p);
    }
    return true;
}

void FillRect(const engine::Rect& r, ImU32 color, const UiPainter::Placement& at, ImDrawList& list) {
    std::array<ImVec2, 4> c;
    if (Corners(r, at, c)) list.AddQuadFilled(c[0], c[1], c[2], c[3], color);
}

// A point on an ellipse round `centre`, `a` radians clockwise from the top.
glm::vec2 OnRim(glm::vec2 centre, glm::vec2 radius, float a) { return centre + glm::vec2(std::sin(a), -std::cos(a)) * radius; }

// A pie (inner 0) or a ring's band clockwise from `start` radians over `amount` of a turn,
// for round timers, cooldowns and direction arcs.
void FillPie(const engine::Rect& r, float start, float amount, float inner, ImU32 color, const UiPainter::Placement& at,
             ImDrawList& list) {
    const glm::vec2 centre = r.center();
    const glm::vec2 radius = r.size() * 0.5f;
    if (amount <= 0) return;
    // A smaller share gets fewer segments, none wider than a full turn's 7.5 degrees: 0.3 of a
    // turn makes ceil(14.4) = 15.
    const int segments = std::max(1, static_cast<int>(std::ceil(kPieSegments * amount)));
    auto rim = [&](int i, float share) {
        const float a = start + glm::two_pi<float>() * amount * static_cast<float>(i) / static_cast<float>(segments);
        return at.Map(OnRim(centre, radius * share, a));
    };
    for (int i = 0; i < segments; ++i) {
        const auto a = rim(i, 1), b = rim(i + 1, 1);
        // Each segment is tested by itself, so a pie partly behind the camera loses only the
        // segments it can't place.
        if (!a || !b) continue;
        if (inner <= 0) {
            if (const auto hub = at.Map(centre)) list.AddTriangleFilled(Im(*hub), Im(*a), Im(*b), color);
            continue;
        }
        const auto c = rim(i + 1, inner), d = rim(i, inner);
        if (c && d) list.AddQuadFilled(Im(*a), Im(*b), Im(*c), Im(*d), color);
    }
}

// A five-pointed star, points out to the rectangle's edge, turned by `angle` radians.
void FillStar(const engine::Rect& r, float angle, ImU32 color, const UiPainter::Placement& at, ImDrawList& list) {
    constexpr float kInner = 0.45f;
    const glm::vec2 centre = r.center();
    const float radius = std::min(r.width, r.height) * 0.5f;
    const auto hub = at.Map(centre);
    if (!hub) return;
    std::array<std::optional<glm::vec2>, 10> rim;
    // Ten points 36 degrees apart, even ones at the full radius and odd ones at kInner. The star
    // isn't convex, so it is filled as triangles round the centre, which must therefore be in
    // view.
    for (int i = 0; i < 10; ++i) {
        const float a = angle + glm::pi<float>() * static_cast<float>(i) / 5.0f;
        rim[static_cast<std::size_t>(i)] = at.Map(OnRim(centre, glm::vec2(radius * (i % 2 == 0 ? 1.0f : kInner)), a));
    }
    for (std::size_t i = 0; i < 10; ++i) {
        const auto& a = rim[i];
        const auto& b = rim[(i + 1) % 10];
        if (a && b) list.AddTriangleFilled(Im(*hub), Im(*a), Im(*b), color);
    }
}

// Two bars through the centre, turned by `angle` radians: a plus, or at 45 degrees an X.
void FillCross(const engine::Rect& r, float angle, float thickness, ImU32 color, const UiPainter::Placement& at,
               ImDrawList& list) {
    const glm::vec2 centre = r.center();
    // Width is half the bar's breadth: in a 40 by 40 rectangle a thickness of 0.25 gives half = 20
    // and width = 5, so each bar is 40 long and 10 broad.
    const float half = std::min(r.width, r.height) * 0.5f, width = half * std::max(thickness, 0.01f);
    for (const float turn : {angle, angle + glm::half_pi<float>()}) {
        const glm::vec2 along(std::sin(turn), -std::cos(turn)), across(-along.y, along.x);
        const auto a = at.Map(centre + along * half + across * width), b = at.Map(centre + along * half - across * width);
        const auto c = at.Map(centre - along * half - across * width), d = at.Map(centre - along * half + across * width);
        if (a && b && c && d) list.AddQuadFilled(Im(*a), Im(*b), Im(*c), Im(*d), color);
    }
}

// Clear in the middle, deepening to `color` at the four edges.
void FillVignette(const engine::Rect& r, float thickness, engine::Color color, float alpha, const UiPainter::Placement& at,
                  ImDrawList& list) {
    const auto lo = at.Map(r.min()), hi = at.Map(r.max());
    if (!lo || !hi) return;
    // A band is a share of the shorter side; the cap of 0.5 lets opposite bands meet across that
    // side but not cross.
    const float band = std::min(hi->x - lo->x, hi->y - lo->y) * std::clamp(thickness, 0.01f, 0.5f);
    // The clear end keeps the colour's red, green and blue, so only the opacity changes along the
    // ramp. ImGui takes the corner colours clockwise from the top left.
    const ImU32 edge = ToImColor(color, alpha), clear = ToImColor({color.r, color.g, color.b, 0}, alpha);
    list.AddRectFilledMultiColor({lo->x, lo->y}, {hi->x, lo->y + band}, edge, edge, clear, clear);
    list.AddRectFilledMultiColor({lo->x, hi->y - band}, {hi->x, hi->y}, clear, clear, edge, edge);
    list.AddRectFilledMultiColor({lo->x, lo->y}, {lo->x + band, hi->y}, edge, clear, clear, edge);
    list.AddRectFilledMultiColor({hi->x - band, lo->y}, {hi->x, hi->y}, clear, edge, edge, clear);
}

}  // namespace

std::optional<glm::vec2> UiPainter::Placement::Map(glm::vec2 canvasPoint) const {
    const glm::vec2 p = canvasPoint * zoom + shift;
    if (!world) return box->ToWindow(p);
    const glm::vec4 clip = canvasToClip * glm::vec4(p, 0, 1);
    // Tested before the division, as a w near zero would blow the point up and a negative one
    // would mirror it.
    if (clip.w < 1e-3f) return std::nullopt;  // behind the camera
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // Clip space has y up and the window y down, hence 0.5 minus: ndc.y = 1 lands on the box's top
    // edge.
    return glm::vec2(box->x + (ndc.x * 0.5f + 0.5f) * box->width, box->y + (0.5f - ndc.y * 0.5f) * box->height);
}

void UiPainter::PaintWorldCanvases(engine::Engine& engine, ImDrawList& list, const Letterbox& box,
                                   const glm::mat4& viewProjection) {
    PaintItems(engine, list, box, true, viewProjection);
}

// The immediate GUI comes second and so covers the canvases. Map doesn't read the matrix for
// screen canvases, so the identity only fills the parameter.
void UiPainter::PaintScreen(engine::Engine& engine, ImDrawList& list, const Letterbox& box) {
    PaintItems(engine, list, box, false, glm::mat4(1));
    PaintImmediateGui(engine, list, box);
}

void UiPainter::PaintItems(engine::Engine& engine, ImDrawList& list, const Letterbox& box, bool world,
                           const glm::mat4& viewProjection) {
    const engine::Canvas* lastCanvas = nullptr;
    glm::mat4 canvasToClip(1);
    for (const engine::UIDrawItem& item : engine::UiDrawList::Collect(engine)) {
        if (item.canvas->screenSpace() == world) continue;
        // Reuses the matrix while successive items share a canvas; going back to an earlier canvas
        // just works it out again.
        if (world && item.canvas != lastCanvas) {
            canvasToClip = WorldCanvasToClip(*item.canvas, viewProjection);
            lastCanvas = item.canvas;
        }
        Placement at;
        at.box = &box;
        at.world = world;
        at.canvasToClip = canvasToClip;
        ApplyAnimations(*item.object, item.canvas->object(), at);
        if (at.alpha <= 0) continue;
        PaintObject(item, at, list);
    }
}

void UiPainter::PaintObject(const engine::UIDrawItem& item, const Placement& at, ImDrawList& list) {
    const engine::Color tint = TintOf(*item.object);
    for (const engine::Graphic* graphic : item.object->GetAll<engine::Graphic>()) {
        if (!graphic->visible()) continue;
        if (const auto* image = dynamic_cast<const engine::Image*>(graphic)) {
            PaintImage(*image, item.rect, tint, at, list);
        } else if (const auto* text = dynamic_cast<const engine::Text*>(graphic)) {
            PaintText(*text, item.rect, at, list);
        }
    }
}

void UiPainter::PaintImage(const engine::Image& image, const engine::Rect& rect, engine::Color tint, const Placement& at,
                           ImDrawList& list) {
    const engine::Color tinted = Times(image.color, tint);
    // Nothing to see (a faded marker, an edge at rest): not painted, which on a software
    // renderer saves blending a screen's worth of clear pixels.
    if (tinted.a * at.alpha < 1.0f / 255.0f) return;
    const ImU32 color = ToImColor(tinted, at.alpha);
    const float angle = glm::radians(image.angle);
    // Only a radial fill becomes a share of a turn, for the rectangle, disc and ring. Other fills
    // go through image.FillRect, which is asked for rectangles alone; the star, cross and vignette
    // are drawn whole.
    const bool radial = image.type == engine::ImageType::Filled && image.fillMethod == engine::FillMethod::Radial360;
    const float share = radial ? image.fillAmount() : 1.0f;
    switch (image.shape) {
        case engine::ImageShape::Rectangle:
            if (radial) {
                FillPie(rect, angle, share, 0, color, at, list);
            } else if (const engine::Rect filled = image.FillRect(rect); !filled.empty()) {
                FillRect(filled, color, at, list);
            }
            return;
        case engine::ImageShape::Disc:
            FillPie(rect, angle, share, 0, color, at, list);
            return;
        case engine::ImageShape::Ring:
            // Thickness is a share of the diameter: 0.1 makes the inner radius 0.8 of the outer,
            // and 0.5 or more closes the hole to a full disc.
            FillPie(rect, angle, share, 1.0f - std::clamp(image.thickness * 2.0f, 0.01f, 1.0f), color, at, list);
            return;
        case engine::ImageShape::Star:
            FillStar(rect, angle, color, at, list);
            return;
        case engine::ImageShape::Cross:
            FillCross(rect, angle, image.thickness, color, at, list);
            return;
        case engine::ImageShape::Vignette:
            FillVignette(rect, image.thickness, tinted, at.alpha, at, list);
            return;
    }
}

// Labels keep their own colour; only the images of a control's own object take its tint.
void UiPainter::PaintText(const engine::Text& text, const engine::Rect& rect, const Placement& at, ImDrawList& list) {
    DrawTextIn(text.text, rect, static_cast<float>(text.fontSize), text.bold, text.align, text.verticalAlign, text.color, at,
               list);
}

void UiPainter::DrawTextIn(const std::string& text, const engine::Rect& rect, float fontSize, bool bold,
                           engine::HorizontalAlign align, engine::VerticalAlign verticalAlign, engine::Color color,
                           const Placement& at, ImDrawList& list) {
    if (text.empty() || fontSize <= 0) return;
    // The size on screen picks the baked font; the layout itself is in canvas units.
    const auto origin = at.Map(rect.center());
    const auto below = at.Map(rect.center() + glm::vec2(0, 1));
    if (!origin || !below) return;
    // The distance between two points one unit apart is the scale at the rectangle's centre. On a
    // world canvas, where it can vary with depth, this one value serves the whole text.
    const float pixelsPerUnit = glm::length(*below - *origin);
    const float pixels = fontSize * pixelsPerUnit;
    if (pixels < 1) return;
    ImFont* font = fonts_.For(pixels, bold);
    // Brings the baked font to canvas units for the wrapping: size 20 with a font baked at 40
    // gives 0.5.
    const float scale = fontSize / font->FontSize;

    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    std::size_t start = 0;
    while (true) {
        // Without a further newline find gives npos, which min turns into the text's end. The
        // inner loop runs at least once, so two newlines in a row still leave a blank line between
        // them.
        const std::size_t newline = std::min(text.find('\n', start), text.size());
        const char* q = text.data() + start;
        const char* lineEnd = text.data() + newline;
        // Wrap each paragraph at the rectangle's width, as a label does.
        do {
            const char* wrap = rect.width > 0 ? font->CalcWordWrapPositionA(scale, q, lineEnd, rect.width) : lineEnd;
            if (wrap == q && q < lineEnd) wrap = q + 1;  // a word wider than the box still moves on
            lines.push_back({q, wrap, font->CalcTextSizeA(fontSize, FLT_MAX, 0, q, wrap).x});
            q = wrap;
            while (q < lineEnd && *q == ' ') ++q;
        } while (q < lineEnd);
        if (newline >= text.size()) break;
        start = newline + 1;
    }
    const float blockHeight = fontSize * static_cast<float>(lines.size());
    float y = rect.y;
    // Text taller than its rectangle isn't clipped here: three lines of 20 in a height of 40 give
    // -10, so it spills evenly above and below.
    if (verticalAlign == engine::VerticalAlign::Middle) y += (rect.height - blockHeight) * 0.5f;
    if (verticalAlign == engine::VerticalAlign::Bottom) y += rect.height - blockHeight;
    const ImU32 im = ToImColor(color, at.alpha);
    for (const Line& line : lines) {
        float x = rect.x;
        if (align == engine::HorizontalAlign::Centre) x += (rect.width - line.width) * 0.5f;
        if (align == engine::HorizontalAlign::Right) x += rect.width - line.width;
        // A line whose start is behind the camera is left out, but y still moves on so the others
        // keep their places.
        if (const auto p = at.Map({x, y})) list.AddText(font, pixels, Im(*p), im, line.begin, line.end);
        y += fontSize;
    }
}

void UiPainter::PaintImmediateGui(engine::Engine& engine, ImDrawList& list, const Letterbox& box) {
    const engine::ImmediateGui* gui = engine.FindSystem<engine::ImmediateGui>();
    if (!gui || gui->items().empty()) return;
    // Immediate drawing is in screen pixels, and the screen is the letterboxed picture.
    const engine::Screen& screen = engine.System<engine::Screen>();
    // A copy, so the caller's box keeps its own scale. A screen 1600 pixels wide shown in a box
    // 800 wide gives 0.5; a width of 0 falls back to 1 and avoids dividing by zero. `at` points to
    // this copy, which must outlive it.
    Letterbox pixels = box;
    pixels.scale = screen.width() > 0 ? box.width / static_cast<float>(screen.width()) : 1.0f;
    Placement at;
    at.box = &pixels;
    for (const engine::GuiItem& item : gui->items()) {
        if (item.kind == engine::GuiItem::Kind::Label) {
            DrawTextIn(item.text, item.rect, static_cast<float>(item.style.fontSize), item.style.bold,
                       engine::HorizontalAlign::Left, engine::VerticalAlign::Top, item.style.color, at, list);
            continue;
        }
        if (!item.texture) continue;
        const GLuint id = textures_.Get(*item.texture);
        if (id == 0) continue;
        std::array<ImVec2, 4> c;
        // AddImage takes only the top-left and bottom-right corners, 0 and 2 in the order Corners
        // fills.
        if (Corners(item.rect, at, c)) list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)), c[0], c[2]);
    }
}

}  // namespace desktop

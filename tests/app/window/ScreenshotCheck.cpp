/*
 * Takes a frame of the game window as a picture, reads it back and compares its pixels with what
 * the live scene says should be on screen. CheckScene gathers the problems: it looks for a blank
 * picture, then for UI labels and button faces, then for enemies. UI rectangles reach picture
 * pixels through the letterbox fitted to the picture's size, while enemies are projected with the
 * scene's own view and then placed in that same letterbox. The pixel counters only read the
 * picture, so the scene must still be as it was when the frame was drawn.
 */
#include "ScreenshotCheck.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stb_image.h>

#include "app/window/GameWindow.h"
#include "app/window/ViewFinder.h"
#include "engine/core/Engine.h"
#include "engine/rendering/ShapeRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace window_test {

// The request is made first and the one frame run after it writes the file, so nothing can be
// loaded before RunFrame. The two expectations do not stop the function; a file that cannot be
// read ends in the exception from Load.
Picture Shot(desktop::GameWindow& window, const std::string& name) {
    std::filesystem::create_directories(SC_SHOTS_DIR);
    const std::filesystem::path file = std::filesystem::path(SC_SHOTS_DIR) / name;
    window.RequestScreenshot(file);
    EXPECT_TRUE(window.RunFrame());
    EXPECT_EQ(window.lastScreenshotError(), "");
    return Picture::Load(file);
}

namespace {

// The least number of matching pixels that counts as seen, shared by labels, button faces and
// enemies.
constexpr int kEnoughPixels = 12;

glm::vec3 Rgb(engine::Color c) { return {c.r, c.g, c.b}; }

// Divides by the sum of the channels, so brightness drops out: (0.2, 0.1, 0.1) and (0.8, 0.4, 0.4)
// both give (0.5, 0.25, 0.25). Near black there is nothing to divide by, and an even grey is
// returned instead.
glm::vec3 Hue(glm::vec3 c) {
    const float sum = c.x + c.y + c.z;
    return sum > 1e-3f ? c / sum : glm::vec3(1.0f / 3);
}

engine::Color Times(engine::Color a, engine::Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace

Picture Picture::Load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    // The last argument makes stb deliver three channels whatever the file holds, which is what
    // the factor 3 here and in At relies on. The file's own channel count lands in channels and is
    // not used.
    stbi_uc* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3);
    if (!data) throw std::runtime_error("cannot read " + file.string());
    // The pixels are copied into the vector so that stb's buffer can be freed at once.
    p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
    stbi_image_free(data);
    return p;
}

// Does no range check: callers must keep x below width and y below height. Rows run from the top,
// so in a picture 100 wide the pixel (2, 1) starts at byte (100 + 2) * 3 = 306.
glm::vec3 Picture::At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
}

// Only a reference to the picture is kept, so the picture must outlive the check.
ScreenshotCheck::ScreenshotCheck(const Picture& picture)
    : picture_(picture), box_(desktop::Letterbox::Fit(static_cast<float>(picture.width), static_cast<float>(picture.height))) {}

bool ScreenshotCheck::Blank() const {
    // A picture of one colour, or of a couple (a clear colour and a bar), shows nothing.
    std::map<int, int> colours;
    // Three bytes a pixel times seven: every seventh pixel is sampled, which is enough to tell
    // whether there is any variety.
    for (std::size_t i = 0; i + 2 < picture_.rgb.size(); i += 3 * 7) {
        // Keeps the top four bits of each channel, so slight shading does not count as a new
        // colour: (255, 128, 16) becomes 0xF81, and so does (250, 130, 20).
        const int key = (picture_.rgb[i] >> 4) << 8 | (picture_.rgb[i + 1] >> 4) << 4 | (picture_.rgb[i + 2] >> 4);
        ++colours[key];
    }
    return colours.size() < 4;
}

// The rectangle is widened to whole pixels and clipped to the picture: edges at 10.4 and 20.2 take
// in pixels 10 to 20. A rectangle wholly outside gives an empty loop and a count of 0. The
// colour's alpha plays no part.
int ScreenshotCheck::CountNear(const engine::Rect& canvasRect, engine::Color color, float tolerance) const {
    const glm::vec2 a = box_.ToWindow(canvasRect.min()), b = box_.ToWindow(canvasRect.max());
    const int x0 = std::max(0, static_cast<int>(a.x)), y0 = std::max(0, static_cast<int>(a.y));
    const int x1 = std::min(picture_.width, static_cast<int>(std::ceil(b.x)));
    const int y1 = std::min(picture_.height, static_cast<int>(std::ceil(b.y)));
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec3 d = glm::abs(picture_.At(x, y) - Rgb(color));
            if (std::max({d.x, d.y, d.z}) <= tolerance) ++n;
        }
    }
    return n;
}

// Looks at a square of 2 * radius + 1 pixels a side, 169 pixels for radius 6. Parts of it beyond
// the picture's edge are skipped, so a point near the border has fewer pixels to match.
int ScreenshotCheck::CountSameHue(glm::vec2 p, int radius, engine::Color color) const {
    const glm::vec3 want = Hue(Rgb(color));
    int n = 0;
    for (int y = static_cast<int>(p.y) - radius; y <= static_cast<int>(p.y) + radius; ++y) {
        for (int x = static_cast<int>(p.x) - radius; x <= static_cast<int>(p.x) + radius; ++x) {
            if (x < 0 || y < 0 || x >= picture_.width || y >= picture_.height) continue;
            const glm::vec3 got = picture_.At(x, y);
            // Very dark pixels are left out because their hue rests on a few steps of an 8-bit
            // channel and could match by chance.
            if (got.x + got.y + got.z > 0.15f && glm::length(Hue(got) - want) < 0.12f) ++n;
        }
    }
    return n;
}

// A pixel counts once even when it matches several of the colours. The max corner is exclusive,
// and an empty colour list gives 0.
int ScreenshotCheck::CountSameHueIn(glm::vec2 min, glm::vec2 max, const std::vector<engine::Color>& colors) const {
    std::vector<glm::vec3> wanted;
    for (const engine::Color& c : colors) wanted.push_back(Hue(Rgb(c)));
    int n = 0;
    for (int y = std::max(static_cast<int>(min.y), 0); y < std::min(static_cast<int>(max.y), picture_.height); ++y) {
        for (int x = std::max(static_cast<int>(min.x), 0); x < std::min(static_cast<int>(max.x), picture_.width); ++x) {
            const glm::vec3 got = picture_.At(x, y);
            if (got.x + got.y + got.z <= 0.15f) continue;
            const glm::vec3 hue = Hue(got);
            if (std::any_of(wanted.begin(), wanted.end(), [&](glm::vec3 w) { return glm::length(hue - w) < 0.12f; })) ++n;
        }
    }
    return n;
}

// Nothing stops at the first finding, so one run reports everything; an empty list means the
// picture passed.
std::vector<std::string> ScreenshotCheck::CheckScene(engine::Engine& engine) const {
    std::vector<std::string> problems;
    if (Blank()) problems.emplace_back(fmt::format("the picture is blank"));
    CheckLabels(engine, problems);
    CheckEnemies(engine, problems);
    return problems;
}

// A label under a panel drawn later (a dialog over the title) cannot show: only what is
// on top is checked. Dim backdrops count as covering from half opacity on.
bool Covered(const std::vector<engine::UIDrawItem>& items, std::size_t index) {
    const engine::UIDrawItem& item = items[index];
    // Only the centre decides: a label whose edge alone is overlapped is still checked.
    const glm::vec2 centre = item.rect.center();
    for (std::size_t later = index + 1; later < items.size(); ++later) {
        const engine::UIDrawItem& over = items[later];
        if (!over.canvas->screenSpace() || !over.rect.Contains(centre)) continue;
        bool related = false;
        // An ancestor, a descendant or the object itself is part of the same element and does not
        // count as covering it. Both walks start at the object itself, and two are needed because
        // either item may be the outer one.
        for (const engine::SceneObject* o = item.object; o && !related; o = o->parent()) related = o == over.object;
        for (const engine::SceneObject* o = over.object; o && !related; o = o->parent()) related = o == item.object;
        if (related) continue;
        const engine::Image* image = over.object->Get<engine::Image>();
        if (image && image->visible() && image->color.a >= 0.5f) return true;
    }
    return false;
}

void ScreenshotCheck::CheckLabels(engine::Engine& engine, std::vector<std::string>& problems) const {
    const std::vector<engine::UIDrawItem> items = engine::UiDrawList::Collect(engine);
    for (std::size_t index = 0; index < items.size(); ++index) {
        const engine::UIDrawItem& item = items[index];
        // Only screen-space items have a rectangle that the letterbox can map to the picture.
        if (!item.canvas->screenSpace() || Covered(items, index)) continue;
        const std::string path = item.object->path();
        for (const engine::Text* text : item.object->GetAll<engine::Text>()) {
            if (!text->visible() || text->text.empty()) continue;
            const int near = CountNear(item.rect, text->color);
            // The rectangle's area in window pixels; scale enters twice because it stretches both
            // sides. A 200 by 40 label at scale 0.5 covers 2000 pixels, so more than 1800 in the
            // text colour is reported as a solid block.
            const int all = static_cast<int>(item.rect.width * item.rect.height * box_.scale * box_.scale);
            if (near < kEnoughPixels) problems.push_back(fmt::format("label {} shows no pixels of its text colour", path));
            if (near > all * 9 / 10) problems.push_back(fmt::format("label {} is a block of its colour, not text", path));
        }
        const engine::Button* button = item.object->Get<engine::Button>();
        if (!button || !button->live()) continue;
        if (const engine::Image* face = item.object->Get<engine::Image>(); face && face->visible()) {
            // The expected colour is the image's own multiplied by the button's current tint,
            // since that is how the face should appear in the button's present state.
            if (CountNear(item.rect, Times(face->color, button->tint())) < kEnoughPixels)
                problems.push_back(fmt::format("button {} does not show its face", path));
        }
    }
}

std::vector<EnemyInView> ScreenshotCheck::EnemiesInView(engine::Engine& engine) const {
    const desktop::ViewPose view = desktop::ViewFinder::Find(engine);
    const glm::mat4 viewProjection = view.Projection(16.0f / 9.0f) * view.ViewMatrix();
    std::vector<EnemyInView> seen;
    for (engine::SceneObject* enemy : engine.FindAllByTag("Enemy")) {
        if (!enemy->live()) continue;
        // Its body: the solid shapes on and under it (a detection bubble or a fading ghost is not).
        std::vector<const engine::ShapeRenderer*> body;
        for (const engine::ShapeRenderer* shape : enemy->GetAllInChildren<engine::ShapeRenderer>())
            if (shape->live() && shape->drawnColor().a >= 0.5f) body.push_back(shape);
        if (body.empty()) continue;
        // The first solid shape's position stands for the whole enemy, both for being in view and
        // for where the pixels are read.
        const glm::vec4 clip = viewProjection * glm::vec4(body.front()->object().transform().position(), 1);
        // Comparing with w is the test for -1 to 1 before the division, and a w of zero or less
        // must be rejected first because the point is then not in front of the camera.
        if (clip.w <= 0 || std::abs(clip.x) > clip.w || std::abs(clip.y) > clip.w) continue;  // out of view
        const glm::vec2 ndc = glm::vec2(clip) / clip.w;
        EnemyInView sight;
        sight.path = enemy->path();
        // Maps -1..1 to the letterbox; y is flipped because it points up in the projection and
        // down in the picture. A point at (0, 0.5) lands at half the width and a quarter of the
        // height.
        sight.at = {box_.x + (ndc.x * 0.5f + 0.5f) * box_.width, box_.y + (0.5f - ndc.y * 0.5f) * box_.height};
        int near = 0;  // a gun in front of a hull shows the enemy as well as the hull would
        for (const engine::ShapeRenderer* shape : body) near += CountSameHue(sight.at, 6, shape->drawnColor());
        sight.shows = near >= kEnoughPixels;
        seen.push_back(std::move(sight));
    }
    return seen;
}

void ScreenshotCheck::CheckEnemies(engine::Engine& engine, std::vector<std::string>& problems) const {
    const std::vector<EnemyInView> seen = EnemiesInView(engine);
    // One visible enemy, or none in view at all, passes; otherwise each enemy in view gets its own
    // line.
    if (seen.empty() || std::any_of(seen.begin(), seen.end(), [](const EnemyInView& e) { return e.shows; })) return;
    for (const EnemyInView& enemy : seen)
        problems.push_back(fmt::format("enemy {} does not show its colour where it stands ({:.0f}, {:.0f})", enemy.path,
                                       enemy.at.x, enemy.at.y));
}

}  // namespace window_test

/*
 * Resolves taps against the UI draw list and remembers which control is selected. Queued taps and
 * path taps both end in TapAt, which asks HitTest for the topmost catching object and its
 * receiving control, then selects and calls that control. A path tap is first turned into the
 * centre of its target's rectangle, so whatever lies on top there still takes it.
 */
#include "engine/ui/UiInput.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/Control.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// A live control catches taps even without a graphic, and even when it is not interactable, which
// lets TapAt report the refusal.
bool CatchesTaps(const SceneObject& object) {
    for (const Graphic* graphic : object.GetAll<Graphic>()) {
        if (graphic->catchesTaps && graphic->visible()) return true;
    }
    for (const Control* control : object.GetAll<Control>()) {
        if (control->live()) return true;
    }
    return false;
}

Control* NearestControl(SceneObject& hit, const SceneObject& canvasObject) {
    for (SceneObject* o = &hit; o; o = o->parent()) {
        for (Control* control : o->GetAll<Control>()) {
            if (control->live()) return control;
        }
        // The canvas object itself is searched before stopping, but nothing above it is.
        if (o == &canvasObject) break;
    }
    return nullptr;
}

// An object by path from a root, preferring an active one where names repeat; the
// first inactive match is kept so that a script can be told why it cannot tap it.
SceneObject* FindPath(const std::vector<std::unique_ptr<SceneObject>>& level, std::string_view path,
                      SceneObject*& inactiveMatch) {
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& object : level) {
        if (object->name() != first) continue;
        // An inactive match deeper down comes back as null, so the search moves on to the next
        // object of the same name. For "A/B" with two objects A, an inactive B under the first
        // does not hide an active B under the second.
        SceneObject* found =
            slash == std::string_view::npos ? object.get() : FindPath(object->children(), path.substr(slash + 1), inactiveMatch);
        if (!found) continue;
        if (found->live()) return found;
        if (!inactiveMatch) inactiveMatch = found;
    }
    return nullptr;
}

bool OnReferenceScreen(glm::vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= kReferenceCanvasSize.x && p.y <= kReferenceCanvasSize.y;
}

}  // namespace

UiInput::Hit UiInput::HitTest(glm::vec2 point) const {
    const std::vector<UIDrawItem> items = UiDrawList::Collect(engine_);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->canvas->screenSpace() || !it->rect.Contains(point) || !CatchesTaps(*it->object)) continue;
        return {it->object, NearestControl(*it->object, it->canvas->object())};
    }
    return {};
}

TapResult UiInput::TapAt(glm::vec2 point) {
    TapResult result;
    result.point = point;
    if (covered_) {
        result.outcome = TapOutcome::Covered;
        return result;
    }
    const Hit hit = HitTest(point);
    // The result still holds its default outcome, Missed, and the selection is left alone.
    if (!hit.object) return result;
    if (!hit.receiver) {
        result.outcome = TapOutcome::Blocked;
        result.element.Reset(hit.object);
        return result;
    }
    result.element.Reset(&hit.receiver->object());
    if (!hit.receiver->interactable) {
        result.outcome = TapOutcome::NotInteractable;
        return result;
    }
    // Selecting before the call means the control's handlers already see it as selected, and a
    // different selection they make is not overwritten afterwards.
    SetSelected(hit.receiver);
    result.outcome = hit.receiver->OnTapAt(point);
    return result;
}

TapResult UiInput::TapPath(std::string_view path) {
    TapResult result;
    result.path = std::string(path);
    SceneObject* inactive = nullptr;
    SceneObject* target = FindPath(engine_.roots(), path, inactive);
    if (!target) {
        result.outcome = inactive ? TapOutcome::Inactive : TapOutcome::NotFound;
        return result;
    }
    const Canvas* canvas = Canvas::RootCanvasOf(*target);
    const Rect rect = UiRect::WorldRectOf(*target);
    // These checks run before TapAt, so a target that is off screen reports NotOnScreen even while
    // the UI is covered.
    if (!canvas || !canvas->live() || !canvas->screenSpace() || rect.empty() || !OnReferenceScreen(rect.center())) {
        result.outcome = TapOutcome::NotOnScreen;
        return result;
    }
    TapResult tapped = TapAt(rect.center());
    // TapAt builds its own result and knows no path, so the path is put back here.
    tapped.path = std::move(result.path);
    return tapped;
}

Control* UiInput::selected() const { return selected_.get(); }

void UiInput::SetSelected(Control* selectable) { selected_.Reset(selectable); }

void UiInput::OnAfterLateFrame() {
    lastTaps_.clear();
    // Taps queued by what these taps call wait for the next frame.
    const std::vector<glm::vec2> taps = std::move(queued_);
    queued_.clear();
    // Walking a local list keeps the loop valid when a handler calls QueueTap.
    for (const glm::vec2 point : taps) lastTaps_.push_back(TapAt(point));
}

// Pending taps and the selection belong to the scene going away; the covered state carries over.
void UiInput::OnSceneUnloading() {
    queued_.clear();
    selected_.Reset();
}

}  // namespace engine

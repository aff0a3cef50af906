/*
 * Resolves taps against the UI draw list. HitTest finds the topmost object that catches the tap
 * and the control that should receive it; TapAt acts on that and reports the outcome, and TapPath
 * first turns a path into a point. Queued taps go through TapAt once a frame, in
 * OnAfterLateUpdate. The selected control is shared state that a successful tap changes.
 */
#include "engine/ui/UIInput.h"

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

namespace {

// An active control catches taps even without a graphic. Its interactable flag is not asked, so a
// switched-off control still stops the tap from reaching what lies beneath.
bool CatchesTaps(const GameObject& object) {
    for (const Graphic* graphic : object.GetComponents<Graphic>()) {
        if (graphic->raycastTarget && graphic->visible()) return true;
    }
    for (const Selectable* control : object.GetComponents<Selectable>()) {
        if (control->isActiveAndEnabled()) return true;
    }
    return false;
}

// Climbs from the hit object up to and including the canvas object. A control that is not
// interactable is returned as well, so TapAt refuses the tap instead of passing it to an outer
// control.
Selectable* NearestControl(GameObject& hit, const GameObject& canvasObject) {
    for (GameObject* o = &hit; o; o = o->parent()) {
        for (Selectable* control : o->GetComponents<Selectable>()) {
            if (control->isActiveAndEnabled()) return control;
        }
        if (o == &canvasObject) break;
    }
    return nullptr;
}

// An object by path from a root, preferring an active one where names repeat; the
// first inactive match is kept so that a script can be told why it cannot tap it.
GameObject* FindPath(const std::vector<std::unique_ptr<GameObject>>& level, std::string_view path,
                     GameObject*& inactiveMatch) {
    // "Canvas/Menu/Play" splits into "Canvas" and "Menu/Play"; with no slash left, substr takes
    // the whole rest as the last name.
    const std::size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& object : level) {
        if (object->name() != first) continue;
        GameObject* found = slash == std::string_view::npos
                                ? object.get()
                                : FindPath(object->children(), path.substr(slash + 1), inactiveMatch);
        // A dead end moves on to the next sibling of the same name, so the second of two equally
        // named parents is searched too.
        if (!found) continue;
        if (found->activeInHierarchy()) return found;
        if (!inactiveMatch) inactiveMatch = found;
    }
    return nullptr;
}

bool OnReferenceScreen(glm::vec2 p) {
    return p.x >= 0 && p.y >= 0 && p.x <= kReferenceCanvasSize.x && p.y <= kReferenceCanvasSize.y;
}

}  // namespace

UIInput::Hit UIInput::HitTest(glm::vec2 point) const {
    const std::vector<UIDrawItem> items = UIDrawList::Collect(engine_);
    // Searched from the end because the last item is drawn on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->canvas->screenSpace() || !it->rect.Contains(point) || !CatchesTaps(*it->object)) continue;
        return {it->object, NearestControl(*it->object, it->canvas->gameObject())};
    }
    return {};
}

TapResult UIInput::TapAt(glm::vec2 point) {
    TapResult result;
    result.point = point;
    const Hit hit = HitTest(point);
    // The result starts out as Missed, so it can be returned as it is.
    if (!hit.object) return result;
    if (!hit.receiver) {
        result.outcome = TapOutcome::Blocked;
        result.element.Reset(hit.object);
        return result;
    }
    result.element.Reset(&hit.receiver->gameObject());
    // Refused before SetSelected, so a switched-off control does not take the selection.
    if (!hit.receiver->interactable) {
        result.outcome = TapOutcome::NotInteractable;
        return result;
    }
    // Selected before OnTap runs, so handlers see the new selection and one that selects something
    // else has the last word.
    SetSelected(hit.receiver);
    result.outcome = hit.receiver->OnTap();
    return result;
}

TapResult UIInput::TapPath(std::string_view path) {
    TapResult result;
    result.path = std::string(path);
    GameObject* inactive = nullptr;
    GameObject* target = FindPath(engine_.roots(), path, inactive);
    if (!target) {
        result.outcome = inactive ? TapOutcome::Inactive : TapOutcome::NotFound;
        return result;
    }
    const Canvas* canvas = Canvas::RootCanvasOf(*target);
    const Rect rect = RectTransform::WorldRectOf(*target);
    // The null test comes first because the later ones use the canvas. Only the centre has to be
    // on screen: an object that is partly outside can still be tapped.
    if (!canvas || !canvas->isActiveAndEnabled() || !canvas->screenSpace() || rect.empty() ||
        !OnReferenceScreen(rect.center())) {
        result.outcome = TapOutcome::NotOnScreen;
        return result;
    }
    TapResult tapped = TapAt(rect.center());
    // TapAt fills in a fresh result that knows nothing of the path, so it is put back here.
    tapped.path = std::move(result.path);
    return tapped;
}

Selectable* UIInput::selected() const { return selected_.get(); }

void UIInput::SetSelected(Selectable* selectable) { selected_.Reset(selectable); }

void UIInput::OnAfterLateUpdate() {
    lastTaps_.clear();
    // Taps queued by what these taps call wait for the next frame.
    const std::vector<glm::vec2> taps = std::move(queued_);
    // Emptied before the loop; clearing afterwards would lose taps that handlers queue meanwhile.
    queued_.clear();
    for (const glm::vec2 point : taps) lastTaps_.push_back(TapAt(point));
}

// Pending points were aimed at the scene that is going away, so they are dropped along with the
// selection; lastTaps_ is left as it was.
void UIInput::OnSceneUnloading() {
    queued_.clear();
    selected_.Reset();
}

}  // namespace engine

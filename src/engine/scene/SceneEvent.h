#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// A list of calls bound in a scene file (target component, method, optional fixed
// argument), plus listeners added from code. A button's click, a toggle's change and a
// behaviour's scene event are each one of these.
class SceneEvent {
public:
    struct Binding {
        Ref<Component> target;
        std::string method;
        MethodArg argument;  // monostate: none fixed; a bool event then passes its own value
    };

    void Bind(Component& target, std::string method, MethodArg argument = {});
    // A listener from code, until the subscription ends.
    Subscription AddListener(std::function<void()> listener) { return listeners_.Subscribe(std::move(listener)); }
    // A listener from code that belongs to `owner` and goes with it.
    void AddListener(const Object& owner, std::function<void()> listener) { listeners_.Subscribe(owner, std::move(listener)); }
    void RemoveAllListeners() { listeners_.Clear(); }

    // Calls every binding in order, then every listener. A binding whose target has gone
    // is skipped.
    void Raise() const;
    // For events that carry a bool (a toggle's change).
    void Raise(bool value) const;

    const std::vector<Binding>& bindings() const { return bindings_; }
    std::vector<Binding>& bindings() { return bindings_; }
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    void Call(const Binding& binding, const MethodArg& dynamic) const;

    std::vector<Binding> bindings_;
    Signal<> listeners_;
};

template <>
struct FieldTraits<SceneEvent> {
    static constexpr FieldKind kind = FieldKind::Event;
    static std::string Detail() {
        return "a list of calls {\"target\": \"@id/Type\", \"method\": \"Name\", \"arg\": optional value}";
    }
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx);
    static void Read(SceneEvent& out, const ContentValue& j, const FieldReadContext& ctx);
    static nlohmann::json Write(const SceneEvent& v, const FieldWriteContext& ctx);
};

}  // namespace engine

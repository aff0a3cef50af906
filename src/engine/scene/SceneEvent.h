#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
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
    // Listeners from code; the id removes one again.
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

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
    std::vector<std::pair<int, std::function<void()>>> listeners_;
    int nextListener_ = 1;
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

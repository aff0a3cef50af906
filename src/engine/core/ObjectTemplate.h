#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class Engine;
class SceneObject;

// A recipe for an object tree that can be built any number of times: a template file,
// or a function in code. Building happens inside a construction scope, so the new
// objects wake up together once the whole tree exists.
class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;
    virtual SceneObject& Build(Engine& engine, SceneObject* parent) const = 0;
};

class FunctionTemplate final : public ObjectTemplate {
public:
    using BuildFn = std::function<SceneObject&(Engine&, SceneObject* parent)>;
    explicit FunctionTemplate(BuildFn build) : build_(std::move(build)) {}
    SceneObject& Build(Engine& engine, SceneObject* parent) const override { return build_(engine, parent); }

private:
    BuildFn build_;
};

// Templates by name. A name not registered here may still be found by the provider,
// which loads template files on demand.
class TemplateLibrary {
public:
    using Provider = std::function<std::shared_ptr<const ObjectTemplate>(const std::string& name, std::string& error)>;

    void Register(std::string name, std::shared_ptr<const ObjectTemplate> tmpl) { templates_[std::move(name)] = std::move(tmpl); }
    void SetProvider(Provider provider) { provider_ = std::move(provider); }
    // Null, with the reason in `error`, when there is no such template.
    std::shared_ptr<const ObjectTemplate> Find(const std::string& name, std::string& error);
    bool Contains(const std::string& name) const { return templates_.count(name) != 0; }

private:
    std::unordered_map<std::string, std::shared_ptr<const ObjectTemplate>> templates_;
    Provider provider_;
};

}  // namespace engine

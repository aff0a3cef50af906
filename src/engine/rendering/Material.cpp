#include "engine/rendering/Material.h"

#include "engine/platform/ContentFile.h"
#include "engine/rendering/MaterialLibrary.h"

namespace engine {

namespace {

// Colour and vector values in a material file are read like scene fields, which need no
// references.
class NoReferences final : public FieldContext {
public:
    bool HasObject(std::string_view) const override { return false; }
    std::vector<std::string> ComponentTypesOf(std::string_view) const override { return {}; }
    bool HasTemplate(std::string_view) const override { return false; }
    SceneObject* ResolveObject(std::string_view) const override { return nullptr; }
};

template <typename T>
bool ReadValue(const nlohmann::json& j, const std::string& path, T& out, std::string& error) {
    static const NoReferences none;
    const std::string problem = FieldTraits<T>::Check(j, none);
    if (!problem.empty()) {
        error = content::At(path) + problem;
        return false;
    }
    FieldTraits<T>::Read(out, j, none);
    return true;
}

bool ReadNamedColours(const nlohmann::json& j, Material& m, std::string& error) {
    if (!j.is_object()) {
        error = content::At("colors") + "expected an object of colour names, found " + fields::Describe(j);
        return false;
    }
    for (const auto& [property, value] : j.items()) {
        Color c;
        if (!ReadValue(value, content::JsonPath("colors", property), c, error)) return false;
        m.SetColor(property, c);
    }
    return true;
}

bool ReadNamedFloats(const nlohmann::json& j, Material& m, std::string& error) {
    if (!j.is_object()) {
        error = content::At("floats") + "expected an object of property names, found " + fields::Describe(j);
        return false;
    }
    for (const auto& [property, value] : j.items()) {
        float f = 0;
        if (!ReadValue(value, content::JsonPath("floats", property), f, error)) return false;
        m.SetFloat(property, f);
    }
    return true;
}

}  // namespace

Material::Material(const Shader* shader) : shader_(shader ? shader : &Shader::Standard()) {
    colors_.emplace(kColor, Color::White());
}

void Material::SetColor(std::string_view property, Color color) {
    if (auto it = colors_.find(property); it != colors_.end()) {
        it->second = color;
        return;
    }
    colors_.emplace(std::string(property), color);
}

Color Material::GetColor(std::string_view property) const {
    const auto it = colors_.find(property);
    return it == colors_.end() ? Color::Clear() : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    if (auto it = floats_.find(property); it != floats_.end()) {
        it->second = value;
        return;
    }
    floats_.emplace(std::string(property), value);
}

float Material::GetFloat(std::string_view property) const {
    const auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::CopyFrom(const Material& other) {
    if (&other == this) return;
    colors_ = other.colors_;
    floats_ = other.floats_;
    texture_ = other.texture_;
    textureOffset_ = other.textureOffset_;
    textureScale_ = other.textureScale_;
}

std::shared_ptr<const Material> Material::FromJson(const nlohmann::json& json, std::string& error) {
    if (!json.is_object()) {
        error = content::At("") + "expected a material object, found " + fields::Describe(json);
        return nullptr;
    }
    auto m = std::make_shared<Material>();
    for (const auto& [key, value] : json.items()) {
        const std::string path = content::JsonPath("", key);
        bool ok = true;
        if (key == "shader") {
            std::string shaderName;
            ok = ReadValue(value, path, shaderName, error);
            const Shader* shader = ok ? Shader::Find(shaderName) : nullptr;
            if (ok && !shader) {
                error = content::At(path) + "no shader named " + fields::Quote(shaderName);
                ok = false;
            }
            if (ok) m->SetShader(shader);
        } else if (key == "color") {
            Color c;
            ok = ReadValue(value, path, c, error);
            if (ok) m->SetColor(c);
        } else if (key == "colors") {
            ok = ReadNamedColours(value, *m, error);
        } else if (key == "floats") {
            ok = ReadNamedFloats(value, *m, error);
        } else if (key == "texture") {
            std::string texture;
            ok = ReadValue(value, path, texture, error);
            if (ok) m->SetTexture(texture);
        } else if (key == "textureOffset") {
            glm::vec2 offset{0, 0};
            ok = ReadValue(value, path, offset, error);
            if (ok) m->SetTextureOffset(offset);
        } else if (key == "textureScale") {
            glm::vec2 scale{1, 1};
            ok = ReadValue(value, path, scale, error);
            if (ok) m->SetTextureScale(scale);
        } else {
            error = content::At(path) + "unknown field (known: shader, color, colors, floats, texture, "
                                   "textureOffset, textureScale)";
            ok = false;
        }
        if (!ok) return nullptr;
    }
    return m;
}

std::string FieldTraits<std::shared_ptr<Material>>::Check(const nlohmann::json& j, const FieldContext&) {
    if (j.is_null()) return "";
    if (!j.is_string() || j.get_ref<const std::string&>().empty())
        return fields::Expected(Detail(), j);
    return MaterialLibrary::Instance().Check(j.get_ref<const std::string&>());
}

void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const nlohmann::json& j,
                                                  const FieldContext&) {
    out.reset();
    if (!j.is_string()) return;
    std::string error;
    out = MaterialLibrary::Instance().Get(j.get<std::string>(), error);
}

nlohmann::json FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v,
                                                             const FieldWriteContext&) {
    if (!v || !MaterialLibrary::Instance().IsShared(v)) return nullptr;
    return v->name;
}

}  // namespace engine

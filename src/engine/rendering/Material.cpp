/*
 * Stores a material's named colours, numbers and texture settings, builds one from a JSON content
 * file, and lets scene fields refer to a material by name. The field traits all go through the
 * MaterialLibrary in the media catalogs: Check returns a problem as text, Read turns the name into
 * a shared pointer, and Write turns the pointer back into its name.
 */
#include "engine/rendering/Material.h"

#include "engine/rendering/MaterialLibrary.h"
#include "engine/scene/ContentObject.h"
#include "engine/core/MediaCatalogs.h"

namespace engine {

namespace {

void ReadNamedColours(const ContentObject& colours, Material& m) {
    for (const auto& [property, value] : colours.members()) {
        Color c;
        ReadContentValue(value, colours.PathOf(property), c);
        m.SetColor(property, c);
    }
}

void ReadNamedFloats(const ContentObject& floats, Material& m) {
    for (const auto& [property, value] : floats.members()) {
        float f = 0;
        ReadContentValue(value, floats.PathOf(property), f);
        m.SetFloat(property, f);
    }
}

}  // namespace

Material::Material(const Shader* shader) : shader_(shader ? shader : &Shader::Standard()) {
    // The main colour exists from the start, so HasColor(kColor) is true even for an untouched
    // material.
    colors_.emplace(kColor, Color::White());
}

void Material::SetColor(std::string_view property, Color color) {
    // Searching by string_view, which the map's std::less<> allows, means that changing an
    // existing property builds no std::string.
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
    // The maps are replaced whole, not merged, so a property that only this material had is gone
    // afterwards.
    colors_ = other.colors_;
    floats_ = other.floats_;
    texture_ = other.texture_;
    textureOffset_ = other.textureOffset_;
    textureScale_ = other.textureScale_;
}

// The name stays empty here, yet the traits' Write saves a material by its name, so whoever shares
// the result has to set it.
std::shared_ptr<const Material> Material::Read(const ContentValue& value) {
    const ContentObject file(value, "", "a material object",
                             {"shader", "color", "colors", "floats", "texture", "textureOffset", "textureScale"});
    auto m = std::make_shared<Material>();
    std::string shaderName;
    if (file.Read("shader", shaderName)) {
        const Shader* shader = Shader::Find(shaderName);
        // An unknown name is reported here because SetShader would quietly turn the null into
        // Standard.
        if (!shader) file.Fail("shader", "no shader named " + fields::Quote(shaderName));
        m->SetShader(shader);
    }
    Color colour;
    if (file.Read("color", colour)) m->SetColor(colour);
    // Read after "color", so a "_Color" entry in "colors" wins when a file gives both.
    if (const auto colours = file.Find("colors"))
        ReadNamedColours(ContentObject::OfNames(*colours, file.PathOf("colors"), "an object of colour names"), *m);
    if (const auto floats = file.Find("floats"))
        ReadNamedFloats(ContentObject::OfNames(*floats, file.PathOf("floats"), "an object of property names"), *m);
    std::string texture;
    if (file.Read("texture", texture)) m->SetTexture(texture);
    glm::vec2 offset{0, 0}, scale{1, 1};
    if (file.Read("textureOffset", offset)) m->SetTextureOffset(offset);
    if (file.Read("textureScale", scale)) m->SetTextureScale(scale);
    return m;
}

std::string FieldTraits<std::shared_ptr<Material>>::Check(const ContentValue& j, FieldCheckContext& ctx) {
    // Null is a valid way to say no material, while an empty string is refused below.
    if (j.is_null()) return {};
    if (!j.is_string() || j.str().empty()) return fields::Expected(Detail(), j);
    if (!ctx.media()) return "no material " + fields::Quote(j.str()) + " (no materials here)";
    return ctx.media()->Get<MaterialLibrary>().Check(std::string(j.str()));
}

void FieldTraits<std::shared_ptr<Material>>::Read(std::shared_ptr<Material>& out, const ContentValue& j,
                                                  const FieldReadContext& ctx) {
    // Cleared first, so that a null value or missing catalogs leave the field empty instead of
    // holding its old material.
    out.reset();
    if (!j.is_string() || !ctx.media()) return;
    // The reason for a failed lookup is dropped here; Check is the step that hands problems back.
    std::string error;
    out = ctx.media()->Get<MaterialLibrary>().Get(std::string(j.str()), error);
}

nlohmann::json FieldTraits<std::shared_ptr<Material>>::Write(const std::shared_ptr<Material>& v, const FieldWriteContext& ctx) {
    // A name is only worth saving if the library can find the material by it again, so a private
    // copy is written as null.
    if (!v || !ctx.media() || !ctx.media()->Get<MaterialLibrary>().IsShared(v)) return nullptr;
    return v->name;
}

}  // namespace engine

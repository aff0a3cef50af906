#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/rendering/Shader.h"
#include "engine/scene/FieldTraits.h"

namespace engine {

// The look of a surface: a shader and its properties, named colours ("_Color",
// "_EmissionColor") and numbers, and a main texture with its offset and scale. Materials
// are shared by pointer: tinting a shared one tints every renderer that draws it, which is
// why a renderer makes its own copy before it changes anything for itself alone.
class Material {
public:
    static constexpr std::string_view kColor = "_Color";
    static constexpr std::string_view kEmissionColor = "_EmissionColor";

    // Without a shader (a failed Shader::Find) the material is Standard, so whatever
    // uses it can still be tinted and drawn.
    explicit Material(const Shader* shader = nullptr);

    std::string name;

    const Shader& shader() const { return *shader_; }
    void SetShader(const Shader* shader) { shader_ = shader ? shader : &Shader::Standard(); }

    // The main colour, "_Color"; white in a new material.
    Color color() const { return GetColor(kColor); }
    void SetColor(Color color) { SetColor(kColor, color); }

    void SetColor(std::string_view property, Color color);
    // Transparent black for a colour that was never set, as the property's default.
    Color GetColor(std::string_view property) const;
    bool HasColor(std::string_view property) const { return colors_.find(property) != colors_.end(); }
    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property) const;  // 0 when never set
    bool HasFloat(std::string_view property) const { return floats_.find(property) != floats_.end(); }

    const std::string& texture() const { return texture_; }
    void SetTexture(std::string texture) { texture_ = std::move(texture); }
    glm::vec2 textureOffset() const { return textureOffset_; }
    void SetTextureOffset(glm::vec2 offset) { textureOffset_ = offset; }
    glm::vec2 textureScale() const { return textureScale_; }
    void SetTextureScale(glm::vec2 scale) { textureScale_ = scale; }

    // Takes every property of `other` (colours, numbers, texture, offset and scale); the
    // shader and the name stay this material's own.
    void CopyFrom(const Material& other);

    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }

    // A material file (content/materials/NAME.json), every entry optional:
    //   { "shader": "Standard", "color": "#FF8800", "colors": { "_EmissionColor": [0, 0, 0] },
    //     "floats": { "_Shine": 0.5 }, "texture": "water",
    //     "textureOffset": [0, 0], "textureScale": [1, 1] }
    // Throws ContentProblem, with the JSON path, when the file is bad.
    static std::shared_ptr<const Material> Read(const ContentValue& value);

private:
    const Shader* shader_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::string texture_;
    glm::vec2 textureOffset_{0, 0};
    glm::vec2 textureScale_{1, 1};
};

// Scene files name a material asset (content/materials/NAME.json, or one registered in
// code with the MaterialLibrary); every field naming it gets the same shared material.
template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Detail() { return "a material name or null"; }
    static std::string Check(const ContentValue& j, FieldCheckContext& ctx);
    static void Read(std::shared_ptr<Material>& out, const ContentValue& j, const FieldReadContext&);
    static nlohmann::json Write(const std::shared_ptr<Material>& v, const FieldWriteContext&);
};

}  // namespace engine

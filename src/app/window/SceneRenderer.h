#pragma once

#include <array>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "app/window/GlProgram.h"
#include "app/window/RenderSettings.h"
#include "app/window/ShapeBatch.h"
#include "app/window/ShapeMeshes.h"
#include "app/window/ViewFinder.h"
#include "engine/debug/DebugLine.h"

namespace desktop {

// Draws the 3D scene: each shape kind in one instanced draw (opaque first, then the
// see-through ones blended), lit by one sun and a sky ambient, fading into fog with
// distance, over a ground grid that makes motion read; debug lines on top.
class SceneRenderer {
public:
    struct Lighting {
        glm::vec3 towardSun = glm::normalize(glm::vec3(-0.4f, 0.8f, -0.35f));
        glm::vec3 sunColor{0.85f, 0.82f, 0.75f};
        glm::vec3 ambient{0.35f, 0.38f, 0.45f};
        float fogDensity = 0.012f;  // per metre
    };
    Lighting lighting;
    bool drawGrid = true;
    RenderSettings settings;
    // What of `settings` this renderer draws: no shadows or particles yet, so only the
    // effects quality's grid detail shows.
    static constexpr RenderFeatures kFeatures{};

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Into the current viewport, whose width / height is `aspect`.
    void Draw(const ShapeBatch& batch, const ViewPose& view, float aspect, const engine::DebugLines& debugLines);

private:
    struct ShapeMesh {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei indexCount = 0;
    };
    struct LineVertex {
        glm::vec3 position;
        glm::vec4 color;
    };

    void CreateShapeMesh(ShapeMesh& mesh, const MeshData& data);
    void DrawInstances(ShapeMesh& mesh, const std::vector<ShapeInstance>& instances);
    void DrawLines(const std::vector<LineVertex>& vertices, const glm::mat4& viewProjection, glm::vec3 camera, float fogDensity,
                   glm::vec3 fogColor);
    // Lines every `spacing` metres.
    void AddGrid(glm::vec3 camera, int spacing, std::vector<LineVertex>& out) const;

    std::unique_ptr<GlProgram> shapes_;
    std::unique_ptr<GlProgram> lines_;
    std::array<ShapeMesh, ShapeMeshes::kAllShapes> meshes_;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    std::vector<LineVertex> lineScratch_;
};

}  // namespace desktop

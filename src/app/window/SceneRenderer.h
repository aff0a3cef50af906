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

class ParticleBatch;
class ParticlePainter;
class ShadowMap;
class SkyBackdrop;

// Draws the 3D scene: the sky, then each shape kind in one instanced draw (opaque first,
// then the see-through ones blended), lit by the sun (with its shadows when they are on),
// the sky's ambient and the nearest glowing lights, fading into fog with distance, over a
// ground grid that makes motion read; the particles over them, debug lines on top.
class SceneRenderer {
public:
    bool drawGrid = true;
    // What the player's settings ask for: shadows, and the effects quality (low: no
    // particles and no ground grid; medium: particles and the grid's five-metre lines; high:
    // every line).
    RenderSettings settings;
    static constexpr RenderFeatures kFeatures{.shadows = true, .particles = true};

    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Into the viewport at (x, y) of `width` x `height` pixels (GL's y from the bottom).
    void Draw(const ShapeBatch& batch, const ParticleBatch& particles, const ViewPose& view, glm::ivec4 viewport,
              const engine::DebugLines& debugLines);
    // Whether the settings want particles drawn (and made).
    bool particlesWanted() const { return settings.effects != RenderSettings::Quality::Low; }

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
    void Upload(ShapeMesh& mesh, const std::vector<ShapeInstance>& instances);
    void DrawUploaded(const ShapeMesh& mesh, std::size_t count);
    void DrawShadows(const ShapeBatch& batch, const glm::mat4& lightMatrix, glm::ivec4 viewport);
    void DrawOpaque(const ShapeBatch& batch);
    // The shapes' program for this frame's light, in use with its uniforms set.
    GlProgram& UseLighting(const FrameLighting& lighting, const glm::mat4& viewProjection, glm::vec3 camera,
                           const glm::mat4& lightMatrix, bool shadows);
    void DrawLines(const std::vector<LineVertex>& vertices, const glm::mat4& viewProjection, glm::vec3 camera, float fogDensity,
                   glm::vec3 fogColor);
    // Lines every `spacing` metres.
    void AddGrid(glm::vec3 camera, int spacing, std::vector<LineVertex>& out) const;

    // By shadows (0 or 1) and the number of glowing lights.
    std::array<std::array<std::unique_ptr<GlProgram>, FrameLighting::kMaxLights + 1>, 2> shapes_;
    std::unique_ptr<GlProgram> depthOnly_;
    std::unique_ptr<GlProgram> lines_;
    std::unique_ptr<ShadowMap> shadowMap_;
    std::unique_ptr<SkyBackdrop> sky_;
    std::unique_ptr<ParticlePainter> particles_;
    std::array<ShapeMesh, ShapeMeshes::kAllShapes> meshes_;
    GLuint lineVao_ = 0, lineBuffer_ = 0;
    std::vector<LineVertex> lineScratch_;
};

}  // namespace desktop

/*
 * Draws one frame of the scene with OpenGL from batches of instanced shapes. Draw uploads the
 * opaque instances once and uses them up to three times: for the sun's shadow map, for a
 * depth-only pass and for shading. Sky, ground grid, see-through shapes, particles and debug lines
 * follow in that order, tested against the finished depth except for the debug lines. Each shape
 * mesh has a single instance buffer that opaque and see-through instances share in turn, and the
 * passes hand GL state on to one another, so their order matters. A current GL context is needed
 * throughout, construction and destruction included.
 */
#include "app/window/SceneRenderer.h"

#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "app/window/ParticlePainter.h"
#include "app/window/ShadowMap.h"
#include "app/window/SkyBackdrop.h"

namespace desktop {

namespace {

// The matrix at location 2 takes up locations 2 to 5, which is why the colour starts at 6;
// CreateShapeMesh must describe the same slots. For the normal, each axis is divided by its
// squared scale before the matrix multiplies the scale back in: an axis scaled by 2 gives 2 / 4 =
// 0.5, the inverse scale that keeps normals upright on stretched shapes. The length is not 1
// afterwards, so the fragment program normalizes it.
const char* const kShapeVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aModel;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vShadow;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation times a scale, without a matrix inverse.
    mat3 m = mat3(aModel);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    vWorld = world.xyz;
    // Looked up a little off the surface, so a face never shadows itself.
    vShadow = uLightMatrix * vec4(world.xyz + normalize(vNormal) * 0.04, 1.0);
    vColor = aColor;
    vEmission = aEmission;
    gl_Position = uViewProjection * world;
}
)";

// Built with SHADOWS 0 or 1 and LIGHTS the number of glowing lights (a fixed count, so the
// loop unrolls): the software renderer shades every pixel
// with the whole program, so what a frame does not use is left out of it.
const char* const kShapeFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vShadow;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uTowardSun;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform float uGlow;
uniform sampler2DShadow uShadowMap;
uniform vec4 uLightPlace[8];  // position, 1 / range squared
uniform vec3 uLightColor[8];
out vec4 fragColor;

float Sunlit(float facing) {
#if SHADOWS
    if (facing <= 0.0) return 1.0;
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    vec2 edge = min(p.xy, 1.0 - p.xy);
    if (p.z >= 1.0 || edge.x < 0.0 || edge.y < 0.0) return 1.0;
    // One lookup is a 2 x 2 test, blended; shadows fade out toward the edge of the sun's
    // picture instead of stopping at a line.
    float lit = texture(uShadowMap, p);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 16.0, 0.0, 1.0));
#else
    return 1.0;
#endif
}

void main() {
    vec3 n = normalize(vNormal);
    float facing = dot(n, uTowardSun);
    float sky = 0.75 + 0.25 * n.y;  // faces turned up catch more of the sky
    vec3 light = uAmbient * sky + uSunColor * max(facing, 0.0) * Sunlit(facing);
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
        // w is one over the range squared: the light fades with the square of the distance
        // to nothing at its range.
        vec3 toLight = uLightPlace[i].xyz - vWorld;
        float d2 = max(dot(toLight, toLight), 1e-4);
        float reach = max(1.0 - d2 * uLightPlace[i].w, 0.0);
        float wrap = 0.35 + 0.65 * max(dot(n, toLight) * inversesqrt(d2), 0.0);
        light += uLightColor[i] * (reach * reach * wrap);
    }
#endif
    vec3 lit = vColor.rgb * light;
    vec3 color = mix(vColor.rgb, lit, vEmission.a) + vEmission.rgb * uGlow;
    float f = length(vWorld - uCamera) * uFogDensity;
    float fog = 1.0 - exp(-f * f);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// Depth only: the sun's view of what casts, and the view's own depth laid down before it
// is shaded (computed as the shapes' vertex program does, so the two agree exactly).
const char* const kDepthVertex = R"(#version 330 core
invariant gl_Position;
layout(location = 0) in vec3 aPosition;
layout(location = 2) in mat4 aModel;
uniform mat4 uViewProjection;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Depth is written without any help from the fragment program, so it has nothing to do.
const char* const kDepthFragment = R"(#version 330 core
void main() {}
)";

// Line vertices are already in world space, so there is no model matrix and the position doubles
// as the point fog is measured at.
const char* const kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Fog also takes away opacity, so distant grid lines vanish instead of piling up as fog-coloured
// streaks. A density of 0 gives fog 0 and leaves the colour untouched, which the debug lines rely
// on.
const char* const kLineFragment = R"(#version 330 core
in vec3 vWorld;
in vec4 vColor;
uniform vec3 uCamera;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
    float d = length(vWorld - uCamera) * uFogDensity;
    float fog = 1.0 - exp(-d * d);
    fragColor = vec4(mix(vColor.rgb, uFogColor, fog), vColor.a * (1.0 - fog));
}
)";

// A multiple of both spacings in use, 1 and 5, so the lines reach equally far on either side.
constexpr int kGridHalfLines = 40;  // metres each way from the camera
const glm::vec4 kGridColor{0.15f, 0.17f, 0.2f, 0.35f};
const glm::vec4 kGridMajorColor{0.1f, 0.12f, 0.15f, 0.6f};

glm::vec4 Rgba(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

SceneRenderer::SceneRenderer()
    : depthOnly_(std::make_unique<GlProgram>(kDepthVertex, kDepthFragment)),
      lines_(std::make_unique<GlProgram>(kLineVertex, kLineFragment)),
      shadowMap_(std::make_unique<ShadowMap>()),
      sky_(std::make_unique<SkyBackdrop>()),
      particles_(std::make_unique<ParticlePainter>()) {
    // One program for each mix of shadows on or off and light count, made up front so that no
    // frame waits for a compile. UseLighting picks from this table by the same two indices. The
    // light count may not pass 8, the size of the shader's light arrays.
    for (int shadows = 0; shadows < 2; ++shadows) {
        for (int lights = 0; lights <= static_cast<int>(FrameLighting::kMaxLights); ++lights) {
            // GLSL wants #version ahead of everything but comments and blank space, so it is put
            // here before the defines and the shared source carries none.
            const std::string fragment = "#version 330 core\n#define SHADOWS " + std::to_string(shadows) + "\n#define LIGHTS " +
                                         std::to_string(lights) + "\n" + kShapeFragment;
            shapes_[static_cast<std::size_t>(shadows)][static_cast<std::size_t>(lights)] =
                std::make_unique<GlProgram>(kShapeVertex, fragment.c_str());
        }
    }
    // Meshes are stored by the shape's enum value, the same index the drawing loops use to match a
    // mesh with its group in the batch.
    for (int s = 0; s < ShapeMeshes::kAllShapes; ++s)
        CreateShapeMesh(meshes_[static_cast<std::size_t>(s)], ShapeMeshes::Build(static_cast<engine::PrimitiveShape>(s)));
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    // The vertex array remembers lineBuffer_ along with the layout, so DrawLines only has to
    // refill the buffer and bind the array.
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<void*>(offsetof(LineVertex, color)));
    glBindVertexArray(0);
}

SceneRenderer::~SceneRenderer() {
    for (ShapeMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        const GLuint buffers[3] = {m.vertices, m.indices, m.instances};
        glDeleteBuffers(3, buffers);
    }
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineBuffer_);
}

// Builds the fixed vertex and index buffers and an instance buffer that stays empty until Upload.
// Each vertex becomes six floats, position then normal, so the stride is 24 bytes and the normal
// starts at byte 12. There must be a normal for every position.
void SceneRenderer::CreateShapeMesh(ShapeMesh& mesh, const MeshData& data) {
    std::vector<float> interleaved;
    interleaved.reserve(data.positions.size() * 6);
    for (std::size_t i = 0; i < data.positions.size(); ++i) {
        interleaved.insert(interleaved.end(), {data.positions[i].x, data.positions[i].y, data.positions[i].z, data.normals[i].x,
                                               data.normals[i].y, data.normals[i].z});
    }
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glGenBuffers(1, &mesh.instances);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
    // The index buffer's binding is part of the vertex array, so it has to be made while mesh.vao
    // is bound and must not be undone before the array is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<GLsizei>(data.indices.size());

    // From here on the attribute pointers refer to the instance buffer: each call captures
    // whatever is bound to GL_ARRAY_BUFFER at that moment.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(2 + column);
        // A matrix attribute is fed as four vec4 columns, 16 bytes apart: column 2 goes to
        // location 4, 32 bytes into the model.
        glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                              reinterpret_cast<void*>(offsetof(ShapeInstance, model) + column * sizeof(glm::vec4)));
        // Read once per instance; without this every vertex of the mesh would step on to another
        // instance's matrix.
        glVertexAttribDivisor(2 + column, 1);
    }
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          reinterpret_cast<void*>(offsetof(ShapeInstance, color)));
    glVertexAttribDivisor(6, 1);
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(ShapeInstance),
                          reinterpret_cast<void*>(offsetof(ShapeInstance, emission)));
    glVertexAttribDivisor(7, 1);
    glBindVertexArray(0);
}

// Replaces the mesh's instances. An empty list leaves the old ones in the buffer, which does no
// harm because DrawUploaded then gets a count of 0 and draws nothing.
void SceneRenderer::Upload(ShapeMesh& mesh, const std::vector<ShapeInstance>& instances) {
    if (instances.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
    // A fresh store each time, so the driver never waits for an earlier draw from it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)), instances.data(),
                 GL_STREAM_DRAW);
}

// The count must be that of the list last uploaded to this mesh: a larger one would read past the
// buffer's end.
void SceneRenderer::DrawUploaded(const ShapeMesh& mesh, std::size_t count) {
    if (count == 0) return;
    glBindVertexArray(mesh.vao);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
}

// The viewport is x, y, width and height. The passes below depend on one another's buffers and
// depth, so moving one means checking what it reads and what state it leaves.
void SceneRenderer::Draw(const ShapeBatch& batch, const ParticleBatch& particles, const ViewPose& view, glm::ivec4 viewport,
                         const engine::DebugLines& debugLines) {
    const FrameLighting& lighting = batch.lighting();
    // A window with no height, such as a minimized one, would divide by zero.
    const float aspect = viewport.w > 0 ? static_cast<float>(viewport.z) / static_cast<float>(viewport.w) : 1.0f;
    const glm::mat4 projection = view.Projection(aspect);
    const glm::mat4 viewProjection = projection * view.ViewMatrix();
    glClear(GL_DEPTH_BUFFER_BIT);
    // Before the shadows, because DrawShadows, the depth pass and the shading all draw from this
    // one upload.
    for (int s = 0; s < ShapeMeshes::kAllShapes; ++s)
        Upload(meshes_[static_cast<std::size_t>(s)], batch.group(static_cast<engine::PrimitiveShape>(s)).opaque);
    // With the sun down nothing casts, so the shadow pass is skipped and the cheaper program
    // without the lookup is chosen.
    const bool shadows = settings.shadows && lighting.sunUp();
    // Worked out even without shadows, since UseLighting sets it either way. The second argument
    // is the view's forward direction, +Z turned by its rotation.
    const glm::mat4 lightMatrix = ShadowMap::LightMatrix(view.position, view.rotation * glm::vec3(0, 0, 1), lighting.towardSun);
    // Has to come before the state set below: it uses the opposite winding and culls the other
    // faces.
    if (shadows) DrawShadows(batch, lightMatrix, viewport);

    glEnable(GL_DEPTH_TEST);
    // The engine's +Z-forward axes mirror OpenGL's, which turns outward faces clockwise.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    // Depth first, then colour only for what is in front: each pixel is shaded once.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Only depth is wanted from this pass, so colour writes are off until it is done.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    depthOnly_->Use();
    depthOnly_->Set("uViewProjection", viewProjection);
    DrawOpaque(batch);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The shading pass lands on exactly the depths just laid down, so equal must pass; GL_LESS
    // would reject every opaque pixel. Depth is complete by now and needs no more writing.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    GlProgram& program = UseLighting(lighting, viewProjection, view.position, lightMatrix, shadows);
    DrawOpaque(batch);

    // The sky is drawn as if the camera stood at the origin, so it turns with the view but never
    // comes nearer as the player moves.
    ViewPose still = view;
    still.position = glm::vec3(0);
    sky_->Draw(projection * still.ViewMatrix(), lighting);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_CULL_FACE);
    // One scratch list serves the grid here and the debug lines later; clearing keeps its memory,
    // so a steady frame allocates nothing for it.
    lineScratch_.clear();
    if (drawGrid && settings.effects != RenderSettings::Quality::Low)
        AddGrid(view.position, settings.effects == RenderSettings::Quality::High ? 1 : 5, lineScratch_);
    DrawLines(lineScratch_, viewProjection, view.position, lighting.fogDensity, lighting.fogColor);

    program.Use();  // see-through shapes hide nothing behind them: the depth stays as it is
    // Uploading overwrites the opaque instances, so no DrawOpaque may follow this loop in the
    // frame. The program still holds the uniforms set by UseLighting and only needs binding again.
    for (int s = 0; s < ShapeMeshes::kAllShapes; ++s) {
        const auto& transparent = batch.group(static_cast<engine::PrimitiveShape>(s)).transparent;
        Upload(meshes_[static_cast<std::size_t>(s)], transparent);
        DrawUploaded(meshes_[static_cast<std::size_t>(s)], transparent.size());
    }
    // The rotation's first two columns are the camera's right and up, which the painter uses to
    // turn its quads to the view.
    if (particlesWanted()) particles_->Draw(particles, viewProjection, view.position, glm::mat3_cast(view.rotation), lighting);
    // Also needed by the next frame: glClear obeys the depth mask, so with writes off the depth
    // would not be cleared. The painter restores it too, but it may not have run.
    glDepthMask(GL_TRUE);

    if (!debugLines.empty()) {
        lineScratch_.clear();
        for (const engine::DebugLine& line : debugLines) {
            lineScratch_.push_back({line.from, Rgba(line.color)});
            lineScratch_.push_back({line.to, Rgba(line.color)});
        }
        glDisable(GL_DEPTH_TEST);  // debug outlines show through walls
        // A density of 0 keeps the debug lines at full colour however far away they are.
        DrawLines(lineScratch_, viewProjection, view.position, 0, lighting.fogColor);
    }
    glBindVertexArray(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

// Draws what Upload last placed in the meshes; the batch is asked only for the counts, so it must
// be the same batch that was uploaded.
void SceneRenderer::DrawOpaque(const ShapeBatch& batch) {
    for (int s = 0; s < ShapeMeshes::kAllShapes; ++s)
        DrawUploaded(meshes_[static_cast<std::size_t>(s)], batch.group(static_cast<engine::PrimitiveShape>(s)).opaque.size());
}

// The opaque shapes' depth as the sun sees them. Their back faces are drawn, so a lit
// face is never darkened by its own depth.
void SceneRenderer::DrawShadows(const ShapeBatch& batch, const glm::mat4& lightMatrix, glm::ivec4 viewport) {
    shadowMap_->Begin();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);  // the sun's view is not mirrored
    glCullFace(GL_FRONT);
    // Pushes the stored depth a little further from the sun, more on faces steep to it (1.5 times
    // the slope plus 2 of the smallest depth steps), so rounding does not speckle lit surfaces
    // with shadow.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    depthOnly_->Use();
    // The depth program is shared with the view's own pass, so Draw has to set this matrix again
    // before using it there.
    depthOnly_->Set("uViewProjection", lightMatrix);
    DrawOpaque(batch);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Given the view's viewport because the passes after this one draw to the view again.
    shadowMap_->End(viewport.x, viewport.y, viewport.z, viewport.w);
}

// Binds the program that fits the frame and fills in all its lighting. The returned reference lets
// Draw bind it again later without repeating the uniforms, which stay with the program. The light
// count indexes the table directly, so it may not exceed kMaxLights.
GlProgram& SceneRenderer::UseLighting(const FrameLighting& lighting, const glm::mat4& viewProjection, glm::vec3 camera,
                                      const glm::mat4& lightMatrix, bool shadows) {
    GlProgram& program = *shapes_[shadows ? 1 : 0][lighting.lightCount];
    program.Use();
    program.Set("uViewProjection", viewProjection);
    program.Set("uLightMatrix", lightMatrix);
    program.Set("uTowardSun", lighting.towardSun);
    program.Set("uSunColor", lighting.sunColor);
    program.Set("uAmbient", lighting.ambient);
    program.Set("uCamera", camera);
    program.Set("uFogColor", lighting.fogColor);
    program.Set("uFogDensity", lighting.fogDensity);
    program.Set("uGlow", lighting.glow);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap_->texture());
    // The sampler takes the number of a texture unit, not a texture's name, so 0 matches
    // GL_TEXTURE0 above.
    glUniform1i(program.Uniform("uShadowMap"), 0);
    for (std::size_t i = 0; i < lighting.lightCount; ++i) {
        const FrameLighting::Point& light = lighting.lights[i];
        const std::string index = "[" + std::to_string(i) + "]";
        // The range must be above zero. A range of 10 sends 0.01; at a distance of 5 the shader
        // gets 1 - 25 x 0.01 = 0.75, squared to about 0.56 of the light, and at 10 it reaches 0.
        glUniform4f(program.Uniform(("uLightPlace" + index).c_str()), light.position.x, light.position.y, light.position.z,
                    1.0f / (light.range * light.range));
        program.Set(("uLightColor" + index).c_str(), light.color);
    }
    return program;
}

// Every two vertices make one separate line, so they must come in pairs. The positions are in
// world space.
void SceneRenderer::DrawLines(const std::vector<LineVertex>& vertices, const glm::mat4& viewProjection, glm::vec3 camera,
                              float fogDensity, glm::vec3 fogColor) {
    if (vertices.empty()) return;
    lines_->Use();
    lines_->Set("uViewProjection", viewProjection);
    lines_->Set("uCamera", camera);
    lines_->Set("uFogColor", fogColor);
    lines_->Set("uFogDensity", fogDensity);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)), vertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
}

void SceneRenderer::AddGrid(glm::vec3 camera, int spacing, std::vector<LineVertex>& out) const {
    // Whole multiples of the spacing round the point under the camera, so the lines stay
    // put as it moves.
    const float step = static_cast<float>(spacing);
    // Floor, not truncation, so the grid moves on evenly across zero: with a step of 5, x = -3.2
    // gives -5 and x = 3.2 gives 0.
    const float cx = std::floor(camera.x / step) * step, cz = std::floor(camera.z / step) * step;
    const float reach = static_cast<float>(kGridHalfLines);
    // A spacing of 1 makes 81 lines in each direction and a spacing of 5 makes 17, each running
    // the full 80 metres.
    for (int i = -kGridHalfLines; i <= kGridHalfLines; i += spacing) {
        const float x = cx + static_cast<float>(i), z = cz + static_cast<float>(i);
        // Every fifth metre is drawn stronger, counted in world coordinates so the pattern does
        // not slide with the camera: 15 is strong, 12 is not, and -5 works too since its remainder
        // is 0. At a spacing of 5 all lines are strong.
        const glm::vec4 colorX = static_cast<int>(x) % 5 == 0 ? kGridMajorColor : kGridColor;
        const glm::vec4 colorZ = static_cast<int>(z) % 5 == 0 ? kGridMajorColor : kGridColor;
        // Raised slightly above y = 0, so that a floor at that height does not flicker through the
        // lines.
        out.push_back({{x, 0.002f, cz - reach}, colorX});
        out.push_back({{x, 0.002f, cz + reach}, colorX});
        out.push_back({{cx - reach, 0.002f, z}, colorZ});
        out.push_back({{cx + reach, 0.002f, z}, colorZ});
    }
}

}  // namespace desktop

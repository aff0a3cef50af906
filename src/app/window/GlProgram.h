#pragma once

#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace desktop {

// A linked vertex + fragment shader pair. Construction throws std::runtime_error with
// the driver's log when a shader does not compile or link (a bug in our own sources).
class GlProgram {
public:
    GlProgram(const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Set(const char* name, const glm::mat4& m) const;
    void Set(const char* name, glm::vec3 v) const;
    void Set(const char* name, float v) const;

private:
    GLuint id_ = 0;
};

}  // namespace desktop

/*
 * Builds an OpenGL program from two source strings and sets its uniforms by name. Each stage is
 * compiled, then both are linked, and a failure at either step frees the GL objects made so far
 * before it throws. The Set overloads write to whichever program is current, so Use() has to come
 * first.
 */
#include "app/window/GlProgram.h"

#include <stdexcept>

#include <glm/gtc/type_ptr.hpp>

namespace desktop {

namespace {

GLuint Compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    // The destructor does not run when a constructor throws, so the vertex shader must be freed
    // here.
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vertex);
    glAttachShader(id_, fragment);
    glLinkProgram(id_);
    // GL only marks attached shaders for deletion; they go when the program itself is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof(log), nullptr, log);
        glDeleteProgram(id_);
        throw std::runtime_error(std::string("shader program does not link: ") + log);
    }
}

GlProgram::~GlProgram() { glDeleteProgram(id_); }

// A name the linked program lacks gives location -1, which GL ignores without an error.
void GlProgram::Set(const char* name, const glm::mat4& m) const {
    glUniformMatrix4fv(Uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::Set(const char* name, glm::vec3 v) const { glUniform3f(Uniform(name), v.x, v.y, v.z); }

void GlProgram::Set(const char* name, float v) const { glUniform1f(Uniform(name), v); }

}  // namespace desktop

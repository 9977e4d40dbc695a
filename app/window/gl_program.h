// GlProgram: one linked shader program and its uniforms by name. A shader that does not compile
// is a bug in our own sources, so the log says which one and why, and drawing with it is skipped.
#pragma once

#include <string>
#include <unordered_map>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "app/window/gl.h"

namespace vk {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false (with the reason in *error) when either fails.
    bool build(const char* name, const char* vertex_source, const char* fragment_source,
               std::string* error);
    bool ready() const { return id_ != 0; }
    void use() const { glUseProgram(id_); }

    GLint location(const char* uniform);
    void set(const char* uniform, int value) { glUniform1i(location(uniform), value); }
    void set(const char* uniform, float value) { glUniform1f(location(uniform), value); }
    void set(const char* uniform, glm::vec2 value);
    void set(const char* uniform, glm::vec3 value);
    void set(const char* uniform, glm::vec4 value);
    void set(const char* uniform, const glm::mat3& value);
    void set(const char* uniform, const glm::mat4& value);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace vk

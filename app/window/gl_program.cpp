/*
 * Compiles a vertex and a fragment shader, links them into one program and sets its uniforms by
 * name. build() comes first and needs a current GL context; use() must then precede set(), because
 * glUniform calls write to the program in use, while location() looks names up in this object's
 * own program. Locations are cached by name after the first lookup.
 */
#include "app/window/gl_program.h"

#include <glm/gtc/type_ptr.hpp>

namespace vk {

namespace {

// Returns 0 and fills *error on failure; on success the caller owns the shader and *error is
// untouched.
GLuint compile(GLenum kind, const char* source, std::string* error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::build(const char* name, const char* vertex_source, const char* fragment_source,
                      std::string* error) {
    std::string why;
    GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source, &why);
    // The fragment shader is tried only once the vertex shader has compiled, so `why` holds a
    // single reason.
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, fragment_source, &why) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        *error = std::string(name) + ": " + why;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; GL frees them along with the
    // program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        *error = std::string(name) + ": link: " + log;
        glDeleteProgram(program);
        return false;
    }
    // Stored only after a successful link, so a failed first build leaves ready() false.
    id_ = program;
    return true;
}

GLint GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint found = glGetUniformLocation(id_, uniform);
    // A -1 for an unknown or optimised-out uniform is cached too; GL silently ignores writes to
    // location -1.
    locations_.emplace(uniform, found);
    return found;
}

void GlProgram::set(const char* uniform, glm::vec2 value) {
    glUniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, glm::vec3 value) {
    glUniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, glm::vec4 value) {
    glUniform4fv(location(uniform), 1, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::mat3& value) {
    // GL_FALSE means no transposing: glm stores matrices by column, as GL expects.
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::set(const char* uniform, const glm::mat4& value) {
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace vk

/*
 * Builds a shader program from two sources and sets its uniforms by name. Build compiles both
 * stages, links them and replaces the held program only on success. The setters look each name up
 * once and keep the location until the next successful Build. They write to the program currently
 * in use, so Use comes before them.
 */
#include "app/desktop/GlProgram.h"

#include <epoxy/gl.h>

namespace desktop {

namespace {

// Returns 0 on failure, which GL never gives a valid shader, and puts the stage and the driver's
// log in the error.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_ != 0) glDeleteProgram(id_);
}

// On failure the previous program and its cached locations stay usable, and the error is prefixed
// with the given name.
bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) {
        error = std::string(name) + ": " + error;
        return false;
    }
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        // The vertex shader already exists here and would leak without this.
        glDeleteShader(vs);
        error = std::string(name) + ": " + error;
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are attached, so this only marks them; GL frees them when the program is
    // deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(program, sizeof(log) - 1, nullptr, log);
        error = std::string(name) + ": shader link failed: " + log;
        glDeleteProgram(program);
        return false;
    }
    if (id_ != 0) glDeleteProgram(id_);
    id_ = program;
    // Locations belong to one linked program and may differ in the new one.
    locations_.clear();
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int location = glGetUniformLocation(id_, uniform);
    // A missing uniform is cached as -1 too. GL silently ignores writes to -1, so setting a
    // uniform the shader does not use has no effect.
    locations_.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, int value) {
    glUniform1i(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, float value) {
    glUniform1f(Location(uniform), value);
}
void GlProgram::Set(const char* uniform, float x, float y) {
    glUniform2f(Location(uniform), x, y);
}
void GlProgram::Set(const char* uniform, const engine::Vector3& v) {
    glUniform3f(Location(uniform), v.x, v.y, v.z);
}
void GlProgram::Set(const char* uniform, const engine::Color& c) {
    glUniform4f(Location(uniform), c.r, c.g, c.b, c.a);
}
// Drops alpha, for uniforms declared as vec3; the Color overload of Set needs a vec4.
void GlProgram::SetRgb(const char* uniform, const engine::Color& c) {
    glUniform3f(Location(uniform), c.r, c.g, c.b);
}
void GlProgram::Set(const char* uniform, const engine::Matrix4x4& m) {
    // GL_FALSE means no transposing: the sixteen floats are read column by column.
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, m.data());
}
// Reads straight on from the first matrix: a count of 3 takes 48 floats, so the matrices must lie
// next to each other with no other data between them. A count of 0 or less returns before the
// array is touched.
void GlProgram::SetMatrices(const char* uniform, const engine::Matrix4x4* m, int count) {
    if (count <= 0) return;
    glUniformMatrix4fv(Location(uniform), count, GL_FALSE, m[0].data());
}
// Reads exactly four floats from the pointer.
void GlProgram::SetVec4(const char* uniform, const float* xyzw) {
    glUniform4fv(Location(uniform), 1, xyzw);
}

}  // namespace desktop

#pragma once
// One linked OpenGL shader program with its uniform locations looked up once per name. Needs a current
// OpenGL 3.3 context from Build to destruction. Main thread only.

#include <string>
#include <unordered_map>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

namespace desktop {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's or linker's message in `error`. `name` prefixes it.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    bool ready() const { return id_ != 0; }
    unsigned id() const { return id_; }
    void Use() const;

    // -1 for a uniform the program does not have (setting it then does nothing, as in OpenGL).
    int Location(const char* uniform);
    void Set(const char* uniform, int value);
    void Set(const char* uniform, float value);
    void Set(const char* uniform, float x, float y);
    void Set(const char* uniform, const engine::Vector3& v);
    void Set(const char* uniform, const engine::Color& c);  // as a vec4
    void SetRgb(const char* uniform, const engine::Color& c);
    void Set(const char* uniform, const engine::Matrix4x4& m);
    void SetMatrices(const char* uniform, const engine::Matrix4x4* m, int count);
    void SetVec4(const char* uniform, const float* xyzw);

private:
    unsigned id_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace desktop

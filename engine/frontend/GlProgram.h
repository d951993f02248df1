// A linked OpenGL shader program with its uniform locations looked up once by name.
// Compile and link errors are logged with the program's name and leave it invalid (nothing draws).
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace dv {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// GLSL 330 core sources without the #version line. False (logged) on a compile or link error.
    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    bool Valid() const { return program_ != 0; }
    void Use() const { glUseProgram(program_); }
    /// -1 for a uniform the program does not have (the driver may drop unused ones).
    GLint Uniform(const char* name);

private:
    GLuint program_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> uniforms_;
};

} // namespace dv

#pragma once
// A linked OpenGL shader program built from vertex and fragment bodies; the version and precision
// line every shader starts with is added here, so only this file changes for OpenGL ES 3.
#include <string>

namespace Engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with `error` holding the compiler's or linker's log.
    bool Build(const char* vertexBody, const char* fragmentBody, std::string& error);
    void Release();
    unsigned id() const { return _program; }
    int Uniform(const char* name) const;

    // What every shader body is compiled after.
    static const char* Prelude();

private:
    unsigned _program = 0;
};

}  // namespace Engine

/*
 * Compiles a vertex and a fragment body behind a common prelude and links them into one GL program
 * that the object owns. Build releases the previous program first, so a failed rebuild leaves the
 * object with no program rather than the old one. Each failure path deletes the shader objects
 * made so far and hands the log to the caller. Building, looking up uniforms and releasing a held
 * program need a current context.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/render/Gl.h"

namespace Engine {

namespace {

// The one place naming the shading language: GLSL ES 3.00 in the browser (WebGL 2), 3.30 elsewhere.
#ifdef __EMSCRIPTEN__
constexpr const char* kPrelude = "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
constexpr const char* kPrelude = "#version 330 core\nprecision highp float;\n";
#endif

unsigned Compile(GLenum kind, const char* body, std::string& error) {
    unsigned s = glCreateShader(kind);
    // GL joins the two strings into one source, so the prelude's #version line comes first, as
    // GLSL requires.
    const char* parts[2] = {kPrelude, body};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

const char* ShaderProgram::Prelude() { return kPrelude; }

ShaderProgram::~ShaderProgram() { Release(); }

void ShaderProgram::Release() {
    if (_program) glDeleteProgram(_program);
    _program = 0;
}

bool ShaderProgram::Build(const char* vertexBody, const char* fragmentBody, std::string& error) {
    Release();
    unsigned vs = Compile(GL_VERTEX_SHADER, vertexBody, error);
    if (!vs) return false;
    unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        Release();
        return false;
    }
    return true;
}

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(_program, name); }

}  // namespace Engine

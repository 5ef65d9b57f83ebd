// Compiled GLSL programs with their uniform locations looked up once, and the uniform setters the desktop
// renderer's passes share.
#pragma once

#include "engine/core/Math.h"
#include "engine/desktop/GlShaders.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <string>
#include <unordered_map>

namespace Engine::GlProgram {

// Looks a uniform up once and remembers the answer, including -1 for a name the program lacks; GL
// ignores values set at -1. The remembered locations belong to this id, so another program needs
// its own Program.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    GLint operator[](const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

// Returns 0 on failure, with the driver's log in `error` cut to 2047 characters; otherwise the
// caller owns the shader.
inline GLuint CompileStage(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// The version line has to open the source, so it is put in front here, with the shared code
// between it and the fragment text. The stages can be deleted after linking, as GL keeps them
// while they are attached. After a failed link p.id stays set and still has to be deleted by the
// owner.
inline bool Link(Program& p, const char* vertex, const char* fragment, bool common, std::string& error) {
    const std::string head = "#version 330 core\n";
    GLuint v = CompileStage(GL_VERTEX_SHADER, head + vertex, error);
    if (!v) return false;
    GLuint f = CompileStage(GL_FRAGMENT_SHADER, head + (common ? GlShaders::kCommon : "") + fragment, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    return true;
}

// Not transposed: glm stores matrices column by column, as GL expects.
inline void SetMatrix(GLint loc, const Matrix4x4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, &m[0][0]); }
inline void SetColor(GLint loc, const Color& c) { glUniform4f(loc, c.r, c.g, c.b, c.a); }
inline void SetRgb(GLint loc, const Color& c) { glUniform3f(loc, c.r, c.g, c.b); }

}  // namespace Engine::GlProgram

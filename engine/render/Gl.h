#pragma once
// OpenGL entry points for the renderer's sources only (never included by public headers): the core
// profile prototypes, resolved by the GL library we link (libOpenGL through GLVND, for GLX and EGL
// contexts alike). The browser build takes OpenGL ES 3.0 (WebGL 2); everything used here exists there.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#endif

#include "engine/render/PixelImage.h"

namespace Engine {
// Uploads an RGBA image as a linear-filtered, edge-clamped texture; sprites add mipmaps.
inline unsigned UploadTexture(const PixelImage& img, bool mipmaps = false) {
    unsigned tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return tex;
}
}  // namespace Engine

#pragma once
// OpenGL entry points for the renderer's sources only (never included by public headers): the core
// profile prototypes, resolved by the GL library we link (libOpenGL through GLVND, for GLX and EGL
// contexts alike). A phone build swaps this for <GLES3/gl3.h>; everything used here exists in ES 3.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

// OpenGL 3.3 core for the window's renderer: the prototypes come straight from libGL (Mesa and the
// desktop drivers export every core function), so there is no loader to keep in step.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

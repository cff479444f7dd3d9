#include "engine/device/DeviceGLContext.h"

#include "platform/gl/GLContext.h"

namespace ruv
{

namespace
{
platform::GLContext* g_context = nullptr;
} // namespace

platform::GLContext* getDeviceGLContext() { return g_context; }

bool swapDeviceGLBuffers() { return g_context && g_context->swap(); }

void setDeviceGLContext(platform::GLContext* context) { g_context = context; }

} // namespace ruv

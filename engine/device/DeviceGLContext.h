#ifndef RUV_DEVICE_DEVICEGLCONTEXT_H_INCLUDED
#define RUV_DEVICE_DEVICEGLCONTEXT_H_INCLUDED

// The OpenGL ES context of the device's window. On the phone the platform's SDL
// owned it and the renderer presented frames with SDL_GL_SwapBuffers; here the
// SDL device makes it over EGL and the renderer presents through this.

namespace platform
{
class GLContext;
} // namespace platform

namespace ruv
{

//! The context the living device made, or null (no device, or the null driver).
platform::GLContext* getDeviceGLContext();

//! Presents the frame on the device's context; false when there is none.
bool swapDeviceGLBuffers();

//! For the device that makes and destroys the context; not owned here.
void setDeviceGLContext(platform::GLContext* context);

} // namespace ruv

#endif

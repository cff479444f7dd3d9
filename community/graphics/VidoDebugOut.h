#ifndef VIDO_GRAPHICS_VIDO_DEBUG_OUT_H_INCLUDED
#define VIDO_GRAPHICS_VIDO_DEBUG_OUT_H_INCLUDED

namespace vido
{

//! One diagnostic line of the community UI's graphics layer on standard output,
//! printf-formatted; callers begin it with their class name in square brackets.
void VidoDebugOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace vido

#endif

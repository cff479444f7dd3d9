#ifndef VIDO_GRAPHICS_BASE64_H_INCLUDED
#define VIDO_GRAPHICS_BASE64_H_INCLUDED

// Standard Base64 ("=" padding, no line breaks) for pictures carried in
// web-service replies and for message texts. Both functions allocate `out`
// with new[] (the caller frees it with delete[]), release a non-null `out`
// passed in first, and answer a null input or a negative length with a null
// `out` and outLength -1.

namespace vido
{

extern const char BASE64_STRING[65];

//! 4 characters for every 3 bytes begun, then a terminating zero byte.
void base64_encode(const char* in, int length, char*& out, int& outLength);
//! length * 3 / 4 bytes less the padding; characters outside the alphabet count as 0.
void base64_decode(const char* in, int length, char*& out, int& outLength);

} // namespace vido

#endif

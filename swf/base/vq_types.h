#ifndef VQSWF_BASE_VQ_TYPES_H_INCLUDED
#define VQSWF_BASE_VQ_TYPES_H_INCLUDED

// Small services of the player's base library that nothing in the player calls.

namespace vqswf
{

//! True on a little-endian host.
bool vq_types_validate();

namespace file_util
{
//! The text after the path's last '.', or its end when there is none or a '/'
//! follows it.
const char* get_extension(const char* path);
} // namespace file_util

// Library forwards kept for the PNG helpers of the player's image code.
void* png_memset(void* dst, int value, unsigned long bytes);
void* png_memcpy(void* dst, const void* src, unsigned long bytes);
int png_memcmp(const void* a, const void* b, unsigned long bytes);
unsigned long png_strlen(const char* text);

} // namespace vqswf

#endif

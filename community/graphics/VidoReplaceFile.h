#ifndef VIDO_GRAPHICS_VIDO_REPLACE_FILE_H_INCLUDED
#define VIDO_GRAPHICS_VIDO_REPLACE_FILE_H_INCLUDED

// The one way the community UI writes a file: the bytes go to a temporary file
// beside it, which is renamed over the old one only once it is written whole
// and closed. A write cut short (a full disk, a size limit) leaves the old file
// as it was, never a cut file that readers would trust.

namespace vido
{

//! Replaces the file at path with size bytes; false, with the old file left
//! untouched and no temporary file behind, when any step fails.
bool ReplaceFile(const char* path, const void* bytes, int size);

} // namespace vido

#endif

#ifndef KV_TOOLS_CONTENT_CAMPAIGNCONTENT_H_INCLUDED
#define KV_TOOLS_CONTENT_CAMPAIGNCONTENT_H_INCLUDED

// What the campaign's levels share beyond each level's own files.

#include "tools/writers/LevelFixtures.h"

#include <vector>

namespace kvcontent
{
namespace campaign
{

//! The texture every level loads ahead of its own, asked for by number.
constexpr int PreloadedTextureId = 410;
extern const char* const PreloadedTexturePath;

//! The campaign's shared files, each at its fixed id.
std::vector<kvtest::levelfiles::LevelFile> files();

} // namespace campaign
} // namespace kvcontent

#endif

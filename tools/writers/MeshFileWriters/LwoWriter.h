#ifndef KV_TESTS_LWOWRITER_H_INCLUDED
#define KV_TESTS_LWOWRITER_H_INCLUDED

// LightWave objects (LWOB, LWLO, LWO2) for tests, fuzz seeds and benchmarks: big-endian
// IFF chunks put together by the caller from these pieces.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

std::string lwoBE16(uint32_t v);
std::string lwoBE32(uint32_t v);
std::string lwoF32(float v);
//! A zero-terminated text padded to an even length.
std::string lwoString(const std::string& text);
//! A variable-length index: 2 bytes below 0xFF00, else 4 (or 4 whenever forced).
std::string lwoVX(uint32_t index, bool forceLong = false);
//! A chunk: four-character id, 32-bit size (the payload's, or the one given where not -1).
std::string lwoChunk(const std::string& id, const std::string& payload, int64_t size = -1);
//! A sub-chunk: four-character id, 16-bit size, payload.
std::string lwoSub(const std::string& id, const std::string& payload, int64_t size = -1);
//! "FORM", its size, the type ("LWOB", "LWLO", "LWO2") and the chunks.
std::string writeLwo(const std::string& type, const std::string& chunks);

//! LWO2 pieces.
std::string lwoPoints(const std::vector<std::vector<float>>& points);
std::string lwoFaces(const std::vector<std::vector<uint32_t>>& polygons);
std::string lwoTags(const std::vector<std::string>& names);
std::string lwoSurfaceTags(const std::vector<std::pair<uint32_t, uint16_t>>& polygonToTag);
std::string lwoUVMap(const std::string& name, const std::vector<std::pair<uint32_t, std::pair<float, float>>>& entries);
std::string lwoClip(uint32_t number, const std::string& image);
//! A SURF chunk of an LWO2 file: name, empty source name, sub-chunks.
std::string lwo2Surface(const std::string& name, const std::string& subChunks);
//! An LWO2 image block: CHAN channel, IMAG clip, and VMAP name when given.
std::string lwo2ImageBlock(const std::string& channel, uint16_t clip, const std::string& uvMap = "");

//! An LWO2 grid of quads on z = 0 (cells x cells, side 1 each) over surfaces tags, the
//! quads dealt to the surfaces in turn, with a UV map "uv" bound to each surface's
//! colour channel: points, faces, tags, surface tags, map and surfaces.
std::string lwo2Grid(uint32_t cells, uint32_t surfaces);

} // namespace kvtest

#endif

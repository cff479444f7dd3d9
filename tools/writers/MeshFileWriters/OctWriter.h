#ifndef KV_TESTS_OCTWRITER_H_INCLUDED
#define KV_TESTS_OCTWRITER_H_INCLUDED

// OCT lightmapped levels for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct OctVertex
{
	float tc[2] = {0, 0};
	float lc[2] = {0, 0};
	float pos[3] = {0, 0, 0};
};

struct OctFace
{
	uint32_t firstVert = 0;
	uint32_t numVerts = 0;
	int32_t texture = -1;
	int32_t lightmap = -1;
};

struct OctTexture
{
	uint32_t id = 0;
	//! Up to 64 bytes; a name of 64 has no terminator.
	std::string name;
};

struct OctLightmap
{
	uint32_t id = 0;
	//! 128 x 128 texels of blue, green, red; shorter lists are padded with zeros.
	std::vector<uint8_t> texels;
};

struct OctLight
{
	float pos[3] = {0, 0, 0};
	float color[3] = {1, 1, 1};
	uint32_t intensity = 1;
};

struct OctLevel
{
	std::vector<OctVertex> vertices;
	std::vector<OctFace> faces;
	std::vector<OctTexture> textures;
	std::vector<OctLightmap> lightmaps;
	std::vector<OctLight> lights;
	//! Header counts written in place of the true ones where not -1.
	int64_t numVertices = -1;
	int64_t numFaces = -1;
	int64_t numTextures = -1;
	int64_t numLightmaps = -1;
	int64_t numLights = -1;
};

//! Header, vertices, faces, textures, lightmaps, lights.
std::string writeOct(const OctLevel& level);

//! Appends a polygon of corners vertices on a circle of radius 1 around (x, y) on
//! the z = 0 plane, texture coordinates from the corners' places and lightmap
//! coordinates at half of them.
void addOctPolygon(OctLevel& level, uint32_t corners, float x, float y, int32_t texture, int32_t lightmap);

//! A lightmap of one colour, given as red, green and blue (stored blue first).
OctLightmap octLightmap(uint32_t id, uint8_t red, uint8_t green, uint8_t blue);

} // namespace kvtest

#endif

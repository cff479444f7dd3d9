#ifndef KV_TESTS_LMTSWRITER_H_INCLUDED
#define KV_TESTS_LMTSWRITER_H_INCLUDED

// LMTS lightmapped meshes for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct LmtsTexture
{
	std::string name;
	//! Bit 0: a lightmap.
	uint16_t flags = 0;
};

struct LmtsSubset
{
	uint32_t first = 0;
	uint32_t count = 0;
	uint16_t texture = 0;
	uint16_t lightmap = 0;
};

struct LmtsVertex
{
	float pos[3] = {0, 0, 0};
	float tc[2] = {0, 0};
	float lm[2] = {0, 0};
};

struct LmtsFile
{
	std::vector<LmtsTexture> textures;
	std::vector<LmtsSubset> subsets;
	//! Three per triangle.
	std::vector<LmtsVertex> vertices;
	//! Header counts written in place of the true ones where not -1.
	int64_t textureCount = -1;
	int64_t subsetCount = -1;
	int64_t triangleCount = -1;
	//! The four section tags.
	std::string tags[4] = {"LMTS", "TEXT", "SUBS", "TRIS"};
};

std::string writeLmts(const LmtsFile& file);

//! Appends two triangles of a square around (x, y) on z = 0 with sides of 2 x half,
//! clockwise seen from +z, texture and lightmap coordinates covering 0..1; returns the
//! first triangle's number.
uint32_t addLmtsSquare(LmtsFile& file, float x, float y, float half);

} // namespace kvtest

#endif

#ifndef KV_TESTS_CSMWRITER_H_INCLUDED
#define KV_TESTS_CSMWRITER_H_INCLUDED

// CSM maps (versions 4 and 5) for tests, fuzz seeds and benchmarks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct CsmVertex
{
	float pos[3] = {0, 0, 0};
	float normal[3] = {0, 0, 1};
	int32_t color[3] = {255, 255, 255};
	float tc[2] = {0, 0};
	float lm[2] = {0, 0};
};

struct CsmSurface
{
	std::string texture;
	int32_t lightmap = 0;
	std::vector<CsmVertex> vertices;
	std::vector<std::array<int32_t, 3>> triangles;
	uint32_t lines = 0;
	//! Written in place of the true counts where not -1.
	int64_t vertexCount = -1;
	int64_t triangleCount = -1;
};

struct CsmMesh
{
	std::vector<CsmSurface> surfaces;
};

struct CsmLightmap
{
	int32_t width = 0;
	int32_t height = 0;
	//! Blue, green, red, alpha per pixel; when not empty, padded with zeros to width x height x 4.
	std::string pixels;
};

struct CsmFile
{
	int32_t version = 5;
	uint32_t groups = 1;
	uint32_t visGroups = 1;
	std::vector<CsmLightmap> lightmaps;
	std::vector<CsmMesh> meshes;
	uint32_t entities = 1;
	//! Written in place of the true counts where not -1.
	int64_t lightmapCount = -1;
	int64_t meshCount = -1;
};

std::string writeCsm(const CsmFile& file);

//! A surface of one square around (x, y) on z = 0 with sides of 2 x half, stored
//! counter-clockwise seen from +z (the loader reverses it), coordinates covering 0..1.
CsmSurface csmSquare(const std::string& texture, int32_t lightmap, float x, float y, float half);

//! A lightmap of one colour, given as red, green, blue (stored blue first, alpha 255).
CsmLightmap csmLightmap(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue);

} // namespace kvtest

#endif

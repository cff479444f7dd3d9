#ifndef KV_TESTS_BSPWRITER_H_INCLUDED
#define KV_TESTS_BSPWRITER_H_INCLUDED

// Level files (".bsp", "IBSP" version 46) for tests, fuzz seeds and benchmarks,
// built from a description of their textures, lightmaps, vertices and faces.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kvtest
{

struct BspVertex
{
	float pos[3] = {0, 0, 0};
	float uv[2] = {0, 0};
	float lightmapUV[2] = {0, 0};
	float normal[3] = {0, 0, 1};
	uint8_t color[4] = {255, 255, 255, 255};
};

struct BspFace
{
	int32_t texture = -1;
	//! 1 polygon, 2 patch, 3 mesh, 4 billboard
	int32_t type = 1;
	int32_t firstVertex = 0;
	int32_t numVertices = 0;
	int32_t firstMeshVert = 0;
	int32_t numMeshVerts = 0;
	int32_t lightmap = -1;
	//! control points of a patch
	int32_t width = 0;
	int32_t height = 0;
};

struct BspLevel
{
	std::string magic = "IBSP";
	int32_t version = 46;
	std::string entities;
	//! lump 1: names (cut at 64 bytes)
	std::vector<std::string> textures;
	//! lump 12: names of shader script files
	std::vector<std::string> shaderFiles;
	std::vector<BspVertex> vertices;
	std::vector<int32_t> meshVerts;
	std::vector<BspFace> faces;
	//! 128 x 128 RGB texels each; shorter data is padded with zeros
	std::vector<std::string> lightmaps;
	//! Lump directory entries written in place of the true ones, by lump index.
	std::map<int, std::pair<int32_t, int32_t>> lumpOverride;
};

//! Header, directory, then the lumps 0 to 16 in order.
std::string writeBsp(const BspLevel& level);

//! One 128 x 128 lightmap of one colour.
std::string solidLightmap(uint8_t r, uint8_t g, uint8_t b);

//! Appends a polygon face: a quad in the file's x-y plane (height z) from (x0, y0) to (x1, y1),
//! texture coordinates 0..1 over it, as two triangles. Returns the face index.
int addQuad(BspLevel& level, float x0, float y0, float x1, float y1, float z, int32_t texture, int32_t lightmap = -1);

//! Appends a patch face of w x h control points on a regular grid from (x0, y0) to (x1, y1)
//! with height z and texture coordinates 0..1 over it. Returns the face index.
int addPatch(BspLevel& level, int32_t w, int32_t h, float x0, float y0, float x1, float y1, float z,
	int32_t texture, int32_t lightmap = -1);

//! A level of the given numbers of textured polygon faces, 3 x 3 patches and lightmaps.
BspLevel makeBspLevel(int polygonFaces, int patches, int lightmaps, int textures = 4);

} // namespace kvtest

#endif

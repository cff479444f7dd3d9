#ifndef KV_TESTS_MD3WRITER_H_INCLUDED
#define KV_TESTS_MD3WRITER_H_INCLUDED

// MD3 key-frame models with tags for tests, fuzz seeds and benchmarks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct Md3Tag
{
	//! Up to 64 bytes; a name of 64 has no terminator.
	std::string name;
	float origin[3] = {0, 0, 0};
	//! Three axes; the third is the one that orients the tag.
	float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

struct Md3Vertex
{
	//! In 1/64 units.
	int16_t x = 0, y = 0, z = 0;
	uint8_t normal[2] = {0, 0};
};

struct Md3Surface
{
	std::string name = "surface";
	std::vector<std::string> shaders;
	std::vector<std::array<int32_t, 3>> triangles;
	//! u, v of each vertex.
	std::vector<std::array<float, 2>> texcoords;
	//! One list of vertices per key frame.
	std::vector<std::vector<Md3Vertex>> frames;
	//! Header values written in place of the true ones where not -1.
	int64_t numVertices = -1;
	int64_t numTriangles = -1;
	int64_t numShaders = -1;
	int64_t offsetEnd = -1;
	int64_t offsetVertices = -1;
};

struct Md3Model
{
	std::string magic = "IDP3";
	int32_t version = 15;
	//! Key frames; the surfaces and tag lists should have as many.
	uint32_t frames = 1;
	//! One list of tags per key frame.
	std::vector<std::vector<Md3Tag>> tags;
	std::vector<Md3Surface> surfaces;
	//! Header values written in place of the true ones where not -1.
	int64_t numFrames = -1;
	int64_t numTags = -1;
	int64_t numSurfaces = -1;
	int64_t offsetTags = -1;
	int64_t offsetSurfaces = -1;
};

//! Header, the frame records, the tags, then each surface: header, shaders,
//! triangles, texture coordinates and vertices.
std::string writeMd3(const Md3Model& model);

//! A model of one surface of triangles triangles over a fan of vertices, frames key
//! frames; vertex v of frame f is at file (v + f, v, f) (times 64 in the file).
Md3Model makeMd3(uint32_t vertices, uint32_t triangles, uint32_t frames);

} // namespace kvtest

#endif

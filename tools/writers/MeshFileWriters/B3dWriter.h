#ifndef KV_TESTS_B3DWRITER_H_INCLUDED
#define KV_TESTS_B3DWRITER_H_INCLUDED

// B3D files for tests, fuzz seeds and benchmarks: a chunk tree written as given,
// and the chunks of textures, brushes and nodes built on it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct B3dChunk
{
	std::string tag;
	std::string payload;
	std::vector<B3dChunk> children;
	//! Written in place of the true payload size where not -1.
	int64_t size = -1;
};

std::string writeB3dChunk(const B3dChunk& chunk);

//! Payload pieces.
std::string b3dInt(int32_t v);
std::string b3dFloat(float v);
std::string b3dFloats(const std::vector<float>& v);
std::string b3dString(const std::string& text);

struct B3dTexture
{
	std::string file;
	int32_t flags = 1;
	int32_t blend = 2;
	float scaleU = 1;
	float scaleV = 1;
};

struct B3dBrush
{
	std::string name = "brush";
	float rgba[4] = {1, 1, 1, 1};
	float shininess = 0;
	int32_t blend = 1;
	int32_t fx = 0;
	//! One per slot of the chunk's slot count.
	std::vector<int32_t> textures;
};

struct B3dVertex
{
	std::array<float, 3> pos = {0, 0, 0};
	std::array<float, 3> normal = {0, 0, 0};
	std::array<float, 4> colour = {1, 1, 1, 1};
	//! Set count x set size values.
	std::vector<float> tcoords;
};

struct B3dTriangles
{
	int32_t brush = -1;
	std::vector<std::array<int32_t, 3>> triangles;
};

struct B3dMesh
{
	int32_t brush = -1;
	//! 1: normals, 2: colours.
	int32_t flags = 0;
	int32_t sets = 1;
	int32_t setSize = 2;
	std::vector<B3dVertex> vertices;
	std::vector<B3dTriangles> tris;
};

struct B3dKey
{
	int32_t frame = 0;
	std::array<float, 3> position = {0, 0, 0};
	std::array<float, 3> scale = {1, 1, 1};
	//! w, x, y, z.
	std::array<float, 4> rotation = {1, 0, 0, 0};
};

struct B3dNode
{
	std::string name = "node";
	std::array<float, 3> position = {0, 0, 0};
	std::array<float, 3> scale = {1, 1, 1};
	//! w, x, y, z.
	std::array<float, 4> rotation = {1, 0, 0, 0};
	std::vector<B3dMesh> meshes;
	//! Vertex id (from the file's first vertex) and weight.
	std::vector<std::pair<int32_t, float>> bones;
	//! 1 position, 2 scale, 4 rotation; no KEYS chunk when 0.
	int32_t keyFlags = 0;
	std::vector<B3dKey> keys;
	std::vector<B3dNode> children;
};

B3dChunk texsChunk(const std::vector<B3dTexture>& textures);
B3dChunk brusChunk(int32_t slots, const std::vector<B3dBrush>& brushes);
B3dChunk nodeChunk(const B3dNode& node);
//! "BB3D", version 1, then the chunks given.
std::string writeB3d(const std::vector<B3dChunk>& chunks);

//! A node with one mesh of a grid of rows x cols quads, one weight per vertex on it.
B3dNode b3dGrid(uint32_t rows, uint32_t cols);

} // namespace kvtest

#endif

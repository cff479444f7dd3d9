#ifndef KV_TESTS_MD2WRITER_H_INCLUDED
#define KV_TESTS_MD2WRITER_H_INCLUDED

// MD2 key-frame models for tests, fuzz seeds and benchmarks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct Md2Frame
{
	float scale[3] = {1, 1, 1};
	float translate[3] = {0, 0, 0};
	//! Up to 16 bytes; longer names are cut.
	std::string name;
	//! Compressed x, y, z and the normal index of each vertex.
	std::vector<std::array<uint8_t, 4>> vertices;
};

struct Md2Model
{
	std::string magic = "IDP2";
	int32_t version = 8;
	int32_t skinWidth = 64;
	int32_t skinHeight = 64;
	//! s, t in texels.
	std::vector<std::array<int16_t, 2>> texcoords;
	//! Vertex indices then texture coordinate indices of the three corners.
	std::vector<std::array<uint16_t, 6>> triangles;
	std::vector<Md2Frame> frames;
	//! Header values written in place of the true ones where not -1.
	int64_t frameSize = -1;
	int64_t numVertices = -1;
	int64_t numTriangles = -1;
	int64_t numFrames = -1;
	//! Skins at the header's end and an empty GL command list after the frames, as
	//! other readers expect of a whole file.
	bool glCommandList = false;
};

//! Header, texture coordinates, triangles, then the frames, each padded to the frame size.
std::string writeMd2(const Md2Model& model);

//! A model of triangles.size() triangles over a fan of vertices, frames frames named
//! name0, name1...; vertex v of frame f is at (v + f, v, f) before the axis exchange.
Md2Model makeMd2(uint32_t vertices, uint32_t triangles, uint32_t frames, const std::string& name = "frame");

} // namespace kvtest

#endif

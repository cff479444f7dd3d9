#ifndef KV_TESTS_THREEDSWRITER_H_INCLUDED
#define KV_TESTS_THREEDSWRITER_H_INCLUDED

// 3D Studio files for tests, fuzz seeds and benchmarks: a chunk tree written as
// given, and a file of objects and materials built on it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct Chunk3ds
{
	uint16_t id = 0;
	std::string payload;
	std::vector<Chunk3ds> children;
	//! Written in place of the true length where not -1.
	int64_t length = -1;
};

Chunk3ds chunk3ds(uint16_t id, const std::string& payload = "", const std::vector<Chunk3ds>& children = {});
std::string write3dsChunk(const Chunk3ds& chunk);

//! Payload pieces: little-endian numbers and zero-terminated texts.
std::string le16(uint32_t v);
std::string le32(uint32_t v);
std::string f32le(float v);
std::string cstr(const std::string& text);

struct ThreeDSMap
{
	uint16_t id = 0xA200;
	//! -1: no percentage sub-chunk.
	int strengthPercent = -1;
	std::string file;
};

struct ThreeDSMaterial
{
	std::string name;
	float diffuse[3] = {1, 1, 1};
	//! Written as three bytes (0x0011) rather than floats (0x0010).
	bool diffuseBytes = false;
	//! -1: no transparency chunk.
	int transparencyPercent = -1;
	bool twoSided = false;
	//! -1: no shading chunk.
	int shading = -1;
	std::vector<ThreeDSMap> maps;
};

struct ThreeDSGroup
{
	std::string material;
	std::vector<uint16_t> faces;
};

struct ThreeDSObject
{
	std::string name = "object";
	std::vector<std::array<float, 3>> vertices;
	std::vector<std::array<float, 2>> tcoords;
	std::vector<std::array<uint16_t, 3>> faces;
	std::vector<ThreeDSGroup> groups;
};

Chunk3ds materialChunk3ds(const ThreeDSMaterial& material);
Chunk3ds objectChunk3ds(const ThreeDSObject& object);
//! A keyframer with its header, a segment, one node and its three tracks.
Chunk3ds keyframerChunk3ds();

//! Main chunk: version, editor data (materials then objects), then the keyframer.
std::string write3ds(const std::vector<ThreeDSMaterial>& materials, const std::vector<ThreeDSObject>& objects,
	bool keyframer = true, uint16_t version = 3);

//! A strip of faces quads (two faces each) on the z = 0 plane of the file, all in one group.
ThreeDSObject strip3ds(uint32_t quads, const std::string& material, float y = 0);

} // namespace kvtest

#endif

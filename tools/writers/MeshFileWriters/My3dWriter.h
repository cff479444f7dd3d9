#ifndef KV_TESTS_MY3DWRITER_H_INCLUDED
#define KV_TESTS_MY3DWRITER_H_INCLUDED

// MY3D lightmapped scenes for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

const uint32_t MY3D_METHOD_NONE = 0x4E4F4E45;
const uint32_t MY3D_METHOD_RLE = 0x20524C45;
const uint32_t MY3D_METHOD_SIMPLE = 0x53494D50;
const uint32_t MY3D_FORMAT_24 = 0x5F32345F;
const uint32_t MY3D_FORMAT_16 = 0x5F31365F;

//! A texture record: by file name, or embedded (a lightmap image).
struct My3dTexture
{
	bool embedded = false;
	//! The file name, or the embedded image's stored name.
	std::string name;
	uint32_t method = MY3D_METHOD_NONE;
	uint32_t format = MY3D_FORMAT_24;
	uint32_t width = 0;
	uint32_t height = 0;
	//! As written after the head: the pixels (none), the coded bytes (run-length) or the
	//! pixel runs (simple).
	std::string data;
	//! Run-length head: the decoded size, and the coded size where not -1.
	uint32_t rleDecoded = 0;
	int64_t rleCoded = -1;
	//! The embedded record's opening id and its header id.
	uint16_t openId = 0x2500;
	uint16_t headerId = 0x2501;
	uint16_t rleId = 0x2502;
};

//! Colours as alpha, red, green, blue.
struct My3dColor
{
	uint8_t a = 255, r = 255, g = 255, b = 255;
};

struct My3dMaterial
{
	std::string name = "material";
	uint32_t index = 0;
	My3dColor ambient, diffuse, emissive, specular;
	float transparency = 0;
	std::vector<My3dTexture> textures;
	//! Written in place of the true texture count where not -1.
	int64_t textureCount = -1;
};

struct My3dVertex
{
	float pos[3] = {0, 0, 0};
	float normal[3] = {0, 0, 1};
};

struct My3dFace
{
	uint32_t a = 0, b = 0, c = 0;
};

struct My3dChannel
{
	std::vector<std::pair<float, float>> tverts;
	std::vector<My3dFace> tfaces;
};

struct My3dMesh
{
	uint32_t material = 0;
	std::vector<My3dVertex> vertices;
	std::vector<My3dFace> faces;
	std::vector<My3dChannel> channels;
	//! Written in place of the true counts where not -1.
	int64_t channelCount = -1;
	int64_t vertexCount = -1;
	int64_t faceCount = -1;
};

struct My3dFile
{
	uint32_t magic = 0x4D593344;
	uint16_t version = 3;
	std::vector<My3dMaterial> materials;
	std::vector<My3dMesh> meshes;
	int64_t materialCount = -1;
	int64_t meshCount = -1;
	bool endId = true;
};

std::string writeMy3d(const My3dFile& file);

//! A texture record by file name.
My3dTexture my3dNamed(const std::string& name);
//! An uncompressed embedded image of width x height pixels of bytes per pixel.
My3dTexture my3dRaw(const std::string& name, uint32_t format, uint32_t width, uint32_t height,
	const std::string& pixels);
//! A simple pixel run: count, then one pixel.
std::string my3dRun(uint32_t count, const std::string& pixel);

//! A mesh of one square (two faces) around (x, y) on z = 0 with sides of 2 x half, and
//! channels texture channels, each covering 0..1 over the square.
My3dMesh my3dQuad(uint32_t material, float x, float y, float half, uint32_t channels);

} // namespace kvtest

#endif

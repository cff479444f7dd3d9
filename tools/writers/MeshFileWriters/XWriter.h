#ifndef KV_TESTS_XWRITER_H_INCLUDED
#define KV_TESTS_XWRITER_H_INCLUDED

// X files for tests, fuzz seeds and benchmarks: one model written as text or as
// binary with 32- or 64-bit floats, with templates, comments, frames, meshes and
// their children, materials and references, skins and animations.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct XMaterial
{
	std::string name;
	std::array<float, 4> face = {1, 1, 1, 1};
	float power = 0;
	std::array<float, 3> specular = {0, 0, 0};
	std::array<float, 3> emissive = {0, 0, 0};
	std::vector<std::string> textures;
	//! Written as "texturefilename" instead.
	bool lowerCaseTexture = false;
};

struct XSkin
{
	std::string frame;
	std::vector<uint32_t> vertices;
	std::vector<float> weights;
	std::array<float, 16> offset = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

struct XMesh
{
	std::string name = "mesh";
	std::vector<std::array<float, 3>> vertices;
	std::vector<std::vector<uint32_t>> faces;
	bool hasNormals = false;
	std::vector<std::array<float, 3>> normals;
	std::vector<std::vector<uint32_t>> normalFaces;
	std::vector<std::array<float, 2>> uvs;
	std::vector<std::pair<uint32_t, std::array<float, 4>>> colours;
	bool hasMaterialList = false;
	//! Written in place of the true material count where not -1.
	int64_t materialCount = -1;
	std::vector<uint32_t> faceMaterials;
	std::vector<XMaterial> materials;
	//! Names between braces: references to top-level materials.
	std::vector<std::string> materialRefs;
	bool skinHeader = false;
	std::vector<XSkin> skins;
};

struct XFrame
{
	std::string name;
	bool hasMatrix = false;
	std::array<float, 16> matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
	std::vector<XFrame> children;
	std::vector<XMesh> meshes;
};

struct XKey
{
	uint32_t time = 0;
	std::vector<float> values;
};

struct XAnimationKey
{
	//! 0 rotation (w, x, y, z), 1 scale, 2 position, 3 and 4 matrix.
	uint32_t type = 0;
	std::vector<XKey> keys;
};

struct XAnimation
{
	//! Empty: no frame reference.
	std::string frame;
	std::vector<XAnimationKey> keys;
	bool options = false;
};

struct XModel
{
	//! The standard templates of the mesh objects first.
	bool templates = false;
	//! Comments between objects (text only).
	bool comments = false;
	std::vector<XMaterial> materials;
	std::vector<XFrame> frames;
	std::vector<XMesh> meshes;
	std::vector<std::vector<XAnimation>> animationSets;
};

std::string writeXText(const XModel& model);
//! floatBits is 32 or 64.
std::string writeXBinary(const XModel& model, int floatBits = 32);

//! The 16-byte header of a text file, with its line end.
std::string xTextHeader();
//! Binary tokens for hand-made data.
std::string xBinWord(uint16_t v);
std::string xBinDWord(uint32_t v);
std::string xBinName(const std::string& name);
std::string xBinIntList(const std::vector<uint32_t>& values);
std::string xBinFloatList(const std::vector<float>& values, int floatBits = 32);

} // namespace kvtest

#endif

#ifndef KV_TESTS_MS3DWRITER_H_INCLUDED
#define KV_TESTS_MS3DWRITER_H_INCLUDED

// Milkshape models, versions 3 and 4, for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct Ms3dVertex
{
	float pos[3] = {0, 0, 0};
	int8_t joint = -1;
};

struct Ms3dTriangle
{
	uint16_t vertices[3] = {0, 0, 0};
	float normals[3][3] = {};
	float u[3] = {0, 0, 0};
	float v[3] = {0, 0, 0};
	uint8_t group = 0;
};

struct Ms3dGroup
{
	std::string name;
	std::vector<uint16_t> triangles;
	//! 255: none.
	uint8_t material = 255;
};

struct Ms3dMaterial
{
	std::string name;
	//! Red, green, blue, alpha.
	float ambient[4] = {0, 0, 0, 1};
	float diffuse[4] = {1, 1, 1, 1};
	float specular[4] = {0, 0, 0, 1};
	float emissive[4] = {0, 0, 0, 1};
	float shininess = 0;
	std::string texture;
	std::string alphaMap;
};

struct Ms3dKey
{
	float time = 0;
	float value[3] = {0, 0, 0};
};

struct Ms3dJoint
{
	std::string name;
	std::string parent;
	float rotation[3] = {0, 0, 0};
	float position[3] = {0, 0, 0};
	std::vector<Ms3dKey> rotationKeys;
	std::vector<Ms3dKey> positionKeys;
};

struct Ms3dComment
{
	int32_t index = 0;
	std::string text;
	//! Written in place of the text's length where not -1.
	int64_t length = -1;
};

struct Ms3dModel
{
	int32_t version = 3;
	float framesPerSecond = 24;
	std::vector<Ms3dVertex> vertices;
	std::vector<Ms3dTriangle> triangles;
	std::vector<Ms3dGroup> groups;
	std::vector<Ms3dMaterial> materials;
	std::vector<Ms3dJoint> joints;

	// version 4 tail: each section is written only when the ones before it are
	bool comments = false;
	//! Group, material, joint and model comments.
	std::vector<Ms3dComment> commentLists[4];
	bool weights = false;
	//! 1: 6-byte records; otherwise 10.
	int32_t weightSubVersion = 2;
	//! One per vertex: three joint indices then three percentages.
	std::vector<std::vector<int>> weightRecords;
	//! Bytes of extra joint data after its sub-version; -1: no such section.
	int64_t jointExtraBytes = -1;
};

std::string writeMs3d(const Ms3dModel& model);

//! A grid of rows x cols quads (two triangles each) in one group of one material,
//! every vertex bound to joint 0 of one joint.
Ms3dModel makeMs3dGrid(uint32_t rows, uint32_t cols);

} // namespace kvtest

#endif

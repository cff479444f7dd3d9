#ifndef KV_TESTS_OGREWRITER_H_INCLUDED
#define KV_TESTS_OGREWRITER_H_INCLUDED

// Ogre binary meshes in either byte order, for tests, fuzz seeds and benchmarks. Their
// material scripts are plain text written by the tests themselves.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! Values in the byte order of one file.
struct OgreBytes
{
	bool big = false;
	std::string u16(uint32_t v) const;
	std::string u32(uint32_t v) const;
	std::string f32(float v) const;
	//! A chunk: id, length with its 6 header bytes (or the length given where not -1), payload.
	std::string chunk(uint16_t id, const std::string& payload, int64_t length = -1) const;
};

struct OgreElement
{
	uint16_t semantic = 1;
	uint16_t offsetBytes = 0;
	uint16_t binding = 0;
};

struct OgreVertexBuffer
{
	uint16_t binding = 0;
	uint16_t vertexBytes = 12;
	bool hasData = true;
	std::vector<float> data;
};

struct OgreGeometry
{
	int32_t vertexCount = 0;
	std::vector<OgreElement> elements;
	std::vector<OgreVertexBuffer> buffers;
};

struct OgreSubMesh
{
	std::string material;
	bool sharedVertices = false;
	std::vector<uint32_t> indices;
	bool indices32 = false;
	OgreGeometry geometry;
	bool hasOperation = true;
	std::vector<std::pair<std::string, std::string>> aliases;
};

struct OgreMeshChunk
{
	bool skeletal = false;
	bool hasShared = false;
	OgreGeometry shared;
	std::vector<OgreSubMesh> subMeshes;
	bool bounds = true;
	//! Raw bytes appended inside the mesh chunk after the rest.
	std::string extra;
};

struct OgreMeshFile
{
	std::string header = "[MeshSerializer_v1.30]";
	std::vector<OgreMeshChunk> meshes;
	//! Raw bytes after the mesh chunks.
	std::string trailer;
};

std::string writeOgreMesh(const OgreMeshFile& file, bool bigEndian);

//! The bytes of one geometry chunk, for tests that place it themselves.
std::string ogreGeometry(const OgreGeometry& g, const OgreBytes& b);

//! A geometry of a square around (x, y) on z = 0 with sides of 2 x half: positions,
//! normals and uvSets texture coordinate elements (two floats each) in one interleaved
//! buffer; and the indices of its two triangles.
OgreGeometry ogreSquare(float x, float y, float half, int uvSets);
std::vector<uint32_t> ogreSquareIndices();

} // namespace kvtest

#endif

#ifndef KV_TESTS_MESHXMLWRITER_H_INCLUDED
#define KV_TESTS_MESHXMLWRITER_H_INCLUDED

// The engine's XML static mesh documents, for tests, fuzz seeds and benchmarks,
// as 8-bit text or as UTF-16 or UTF-32 of either byte order with a byte-order mark.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct MeshXmlVertex
{
	float pos[3] = {0, 0, 0};
	float normal[3] = {0, 0, 1};
	//! 0xAARRGGBB, written as eight hexadecimal digits.
	uint32_t argb = 0xFFFFFFFF;
	float tc[2] = {0, 0};
	//! "2tcoords": the second coordinate; "tangents": tangent then binormal.
	float extra[6] = {0, 0, 0, 0, 0, 0};
};

struct MeshXmlBuffer
{
	//! "standard", "2tcoords", "tangents" or anything else.
	std::string type = "standard";
	std::vector<MeshXmlVertex> vertices;
	std::vector<int64_t> indices;
	//! The material's attribute elements as written inside "material" (empty: no material element).
	std::string material;
	//! Counts as announced; negative: the real counts.
	int64_t vertexCount = -1;
	int64_t indexCount = -1;
};

enum class MeshXmlEncoding
{
	Text8,
	Utf16LE,
	Utf16BE,
	Utf32LE,
	Utf32BE
};

//! The document text (8-bit) of a mesh of these buffers.
std::string writeMeshXml(const std::vector<MeshXmlBuffer>& buffers);

//! A text in an encoding; the wide forms get a byte-order mark.
std::string encodeXml(const std::string& text, MeshXmlEncoding encoding);

//! A material element body: the type name and the diffuse colour (as "aarrggbb").
std::string meshXmlMaterial(const std::string& type, const std::string& diffuse);

} // namespace kvtest

#endif

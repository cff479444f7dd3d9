// Reads arbitrary bytes as the material script of a small Ogre mesh whose submeshes name
// materials the script may define.
#include "fuzz/OgreFuzzCommon.h"

#include <cstdint>

namespace
{

std::string le16(unsigned v)
{
	return std::string({(char)(v & 0xFF), (char)((v >> 8) & 0xFF)});
}
std::string le32(unsigned v)
{
	return le16(v & 0xFFFF) + le16(v >> 16);
}
std::string chunk(unsigned id, const std::string& payload)
{
	return le16(id) + le32((unsigned)payload.size() + 6) + payload;
}

//! One triangle of shared vertices, and submeshes over it naming the materials.
std::string meshBytes()
{
	std::string vertices;
	for (unsigned bits : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u})
		vertices += le32(bits);
	const std::string element = chunk(0x5110, le16(0) + le16(2) + le16(1) + le16(0) + le16(0));
	std::string body(1, '\0');
	body += chunk(0x5000, le32(3) + chunk(0x5100, element) + chunk(0x5200, le16(0) + le16(12) + chunk(0x5210, vertices)));
	for (const char* name : {"a", "b", "material", "{", ""})
		body += chunk(0x4000, std::string(name) + "\n" + std::string(1, '\1') + le32(3) + std::string(1, '\0') +
				le16(0) + le16(1) + le16(2));
	return le16(0x1000) + "[MeshSerializer_v1.40]\n" + chunk(0x3000, body);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 18))
		return 0;
	static const std::string mesh = meshBytes();
	kvfuzz::loadOgre(mesh, std::string((const char*)data, size));
	return 0;
}

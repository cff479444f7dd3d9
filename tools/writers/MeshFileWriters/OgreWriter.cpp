#include "tools/writers/MeshFileWriters/OgreWriter.h"

#include <cstring>

namespace kvtest
{

std::string OgreBytes::u16(uint32_t v) const
{
	const char lo = (char)(v & 0xFF), hi = (char)((v >> 8) & 0xFF);
	return big ? std::string({hi, lo}) : std::string({lo, hi});
}

std::string OgreBytes::u32(uint32_t v) const
{
	std::string out(4, '\0');
	for (int i = 0; i < 4; ++i)
		out[big ? 3 - i : i] = (char)((v >> (8 * i)) & 0xFF);
	return out;
}

std::string OgreBytes::f32(float v) const
{
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	return u32(bits);
}

std::string OgreBytes::chunk(uint16_t id, const std::string& payload, int64_t length) const
{
	return u16(id) + u32((uint32_t)(length >= 0 ? length : (int64_t)payload.size() + 6)) + payload;
}

std::string ogreGeometry(const OgreGeometry& g, const OgreBytes& b)
{
	std::string declaration;
	for (const OgreElement& e : g.elements)
		declaration += b.chunk(0x5110, b.u16(0) + b.u16(2) + b.u16(e.semantic) + b.u16(e.offsetBytes) + b.u16(e.binding));
	std::string payload = b.u32((uint32_t)g.vertexCount) + b.chunk(0x5100, declaration);
	for (const OgreVertexBuffer& vb : g.buffers)
	{
		std::string data;
		for (float f : vb.data)
			data += b.f32(f);
		payload += b.chunk(0x5200, b.u16(vb.binding) + b.u16(vb.vertexBytes) +
				(vb.hasData ? b.chunk(0x5210, data) : b.chunk(0x5300, "")));
	}
	return b.chunk(0x5000, payload);
}

std::string writeOgreMesh(const OgreMeshFile& f, bool bigEndian)
{
	OgreBytes b;
	b.big = bigEndian;
	std::string out = b.u16(0x1000) + f.header + "\n";
	for (const OgreMeshChunk& m : f.meshes)
	{
		std::string payload(1, m.skeletal ? '\1' : '\0');
		if (m.hasShared)
			payload += ogreGeometry(m.shared, b);
		for (const OgreSubMesh& s : m.subMeshes)
		{
			std::string sub = s.material + "\n" + std::string(1, s.sharedVertices ? '\1' : '\0') +
				b.u32((uint32_t)s.indices.size()) + std::string(1, s.indices32 ? '\1' : '\0');
			for (uint32_t i : s.indices)
				sub += s.indices32 ? b.u32(i) : b.u16(i);
			if (!s.sharedVertices)
				sub += ogreGeometry(s.geometry, b);
			if (s.hasOperation)
				sub += b.chunk(0x4010, b.u16(4));
			for (const auto& a : s.aliases)
				sub += b.chunk(0x4200, a.first + "\n" + a.second + "\n");
			payload += b.chunk(0x4000, sub);
		}
		if (m.bounds)
		{
			std::string bounds;
			for (float v : {-9.f, -9.f, -9.f, 9.f, 9.f, 9.f, 20.f})
				bounds += b.f32(v);
			payload += b.chunk(0x9000, bounds);
		}
		payload += b.chunk(0x6000, "skeleton.skeleton\n");
		payload += m.extra;
		out += b.chunk(0x3000, payload);
	}
	return out + f.trailer;
}

OgreGeometry ogreSquare(float x, float y, float half, int uvSets)
{
	OgreGeometry g;
	g.vertexCount = 4;
	const uint16_t stride = (uint16_t)(4 * (6 + 2 * uvSets));
	g.elements.push_back({1, 0, 0});
	g.elements.push_back({4, 12, 0});
	for (int k = 0; k < uvSets; ++k)
		g.elements.push_back({7, (uint16_t)(24 + 8 * k), 0});
	OgreVertexBuffer vb;
	vb.vertexBytes = stride;
	const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	for (const auto& c : corners)
	{
		for (float v : {x + c[0] * half, y + c[1] * half, 0.f, 0.f, 0.f, 1.f})
			vb.data.push_back(v);
		for (int k = 0; k < uvSets; ++k)
		{
			vb.data.push_back((c[0] + 1) * 0.5f + (float)k);
			vb.data.push_back((c[1] + 1) * 0.5f);
		}
	}
	g.buffers.push_back(vb);
	return g;
}

std::vector<uint32_t> ogreSquareIndices()
{
	return {0, 1, 2, 0, 2, 3};
}

} // namespace kvtest

#include "tools/writers/MeshFileWriters/My3dWriter.h"

#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

namespace kvtest
{

namespace
{

uint32_t count(int64_t given, size_t actual)
{
	return (uint32_t)(given >= 0 ? given : (int64_t)actual);
}

std::string field(const std::string& text, size_t size)
{
	std::string out = text.substr(0, size);
	out.resize(size, '\0');
	return out;
}

//! Each channel in the low byte of a 32-bit field, with noise in the others.
std::string color(const My3dColor& c)
{
	return le32(0xABCD00u | c.b) + le32(0x123400u | c.g) + le32(0x777700u | c.r) + le32(0xFFFF00u | c.a);
}

std::string faces(const std::vector<My3dFace>& list)
{
	std::string out;
	for (const My3dFace& f : list)
		out += le32(f.a) + le32(f.b) + le32(f.c);
	return out;
}

std::string texture(const My3dTexture& t)
{
	if (!t.embedded)
		return le16(0x2101) + field(t.name, 256);
	std::string out = le16(t.openId) + le16(t.headerId) + field(t.name, 256) + le32(t.method) + le32(t.format) +
		le32(t.width) + le32(t.height);
	if (t.method == MY3D_METHOD_RLE)
		out += le16(t.rleId) + le32(count(t.rleCoded, t.data.size())) + le32(t.rleDecoded);
	return out + t.data;
}

} // namespace

std::string writeMy3d(const My3dFile& f)
{
	std::string out = le32(f.magic) + le16(f.version);
	out += le16(0x1000) + std::string(32, 's') + le32(count(f.materialCount, f.materials.size())) +
		le32(count(f.meshCount, f.meshes.size()));
	out += le16(0x2000);
	for (const My3dMaterial& m : f.materials)
	{
		out += le16(0x2100) + field(m.name, 256) + le32(m.index) + color(m.ambient) + color(m.diffuse) +
			color(m.emissive) + color(m.specular) + std::string(4, 'x') + f32le(m.transparency) +
			le32(count(m.textureCount, m.textures.size()));
		for (const My3dTexture& t : m.textures)
			out += texture(t);
	}
	out += le16(0x3000);
	for (const My3dMesh& m : f.meshes)
	{
		out += le16(0x3100) + field("mesh", 256) + le32(m.material) + le32(count(m.channelCount, m.channels.size()));
		out += le16(0x3101) + le32(count(m.vertexCount, m.vertices.size()));
		for (const My3dVertex& v : m.vertices)
			out += f32le(v.pos[0]) + f32le(v.pos[1]) + f32le(v.pos[2]) + std::string(16, 'u') + f32le(v.normal[0]) +
				f32le(v.normal[1]) + f32le(v.normal[2]);
		out += le16(0x3102) + le32(count(m.faceCount, m.faces.size())) + faces(m.faces);
		for (const My3dChannel& c : m.channels)
		{
			out += le16(0x3103) + le32((uint32_t)c.tverts.size());
			for (const auto& uv : c.tverts)
				out += f32le(uv.first) + f32le(uv.second);
			out += le16(0x3104) + le32((uint32_t)c.tfaces.size()) + faces(c.tfaces);
		}
	}
	if (f.endId)
		out += le16(0xFFFF);
	return out;
}

My3dTexture my3dNamed(const std::string& name)
{
	My3dTexture t;
	t.name = name;
	return t;
}

My3dTexture my3dRaw(const std::string& name, uint32_t format, uint32_t width, uint32_t height,
	const std::string& pixels)
{
	My3dTexture t;
	t.embedded = true;
	t.name = name;
	t.format = format;
	t.width = width;
	t.height = height;
	t.data = pixels;
	return t;
}

std::string my3dRun(uint32_t count, const std::string& pixel)
{
	return le32(count) + pixel;
}

My3dMesh my3dQuad(uint32_t material, float x, float y, float half, uint32_t channels)
{
	My3dMesh m;
	m.material = material;
	const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	for (const auto& c : corners)
	{
		My3dVertex v;
		v.pos[0] = x + c[0] * half;
		v.pos[1] = y + c[1] * half;
		m.vertices.push_back(v);
	}
	// the loader reverses the file's winding: these faces are clockwise seen from +z
	m.faces = {{0, 2, 1}, {0, 3, 2}};
	for (uint32_t k = 0; k < channels; ++k)
	{
		My3dChannel ch;
		for (const auto& c : corners)
			ch.tverts.push_back({(c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f});
		ch.tfaces = m.faces;
		m.channels.push_back(ch);
	}
	return m;
}

} // namespace kvtest

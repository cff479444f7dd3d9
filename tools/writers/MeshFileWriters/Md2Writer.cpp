#include "tools/writers/MeshFileWriters/Md2Writer.h"

#include <cstring>

namespace kvtest
{

namespace
{

void put32(std::string& out, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		out += (char)((v >> (8 * i)) & 0xFF);
}

void putFloat(std::string& out, float f)
{
	uint32_t bits;
	std::memcpy(&bits, &f, 4);
	put32(out, bits);
}

void put16(std::string& out, uint16_t v)
{
	out += (char)(v & 0xFF);
	out += (char)(v >> 8);
}

} // namespace

std::string writeMd2(const Md2Model& m)
{
	const size_t vertices = m.frames.empty() ? 0 : m.frames[0].vertices.size();
	const int64_t frameSize = m.frameSize >= 0 ? m.frameSize : (int64_t)(40 + 4 * vertices);
	const uint32_t offTex = 68;
	const uint32_t offTri = offTex + 4 * (uint32_t)m.texcoords.size();
	const uint32_t offFrames = offTri + 12 * (uint32_t)m.triangles.size();
	const uint32_t offCommands = offFrames + (uint32_t)(m.frames.size() * (size_t)frameSize);
	const uint32_t end = offCommands + (m.glCommandList ? 4 : 0);
	const uint32_t offSkins = m.glCommandList ? 68 : end;

	std::string out = m.magic.substr(0, 4);
	out.resize(4, '\0');
	const int64_t fields[16] = {m.version, m.skinWidth, m.skinHeight, frameSize, 0,
		m.numVertices >= 0 ? m.numVertices : (int64_t)vertices, (int64_t)m.texcoords.size(),
		m.numTriangles >= 0 ? m.numTriangles : (int64_t)m.triangles.size(), m.glCommandList ? 1 : 0,
		m.numFrames >= 0 ? m.numFrames : (int64_t)m.frames.size(), offSkins, offTex, offTri, offFrames,
		m.glCommandList ? offCommands : end, end};
	for (int64_t f : fields)
		put32(out, (uint32_t)f);
	for (const auto& t : m.texcoords)
	{
		put16(out, (uint16_t)t[0]);
		put16(out, (uint16_t)t[1]);
	}
	for (const auto& t : m.triangles)
		for (uint16_t v : t)
			put16(out, v);
	for (const Md2Frame& f : m.frames)
	{
		const size_t start = out.size();
		for (float s : f.scale)
			putFloat(out, s);
		for (float t : f.translate)
			putFloat(out, t);
		std::string name = f.name.substr(0, 16);
		name.resize(16, '\0');
		out += name;
		for (const auto& v : f.vertices)
			out.append((const char*)v.data(), 4);
		out.resize(start + (size_t)frameSize, '\0');
	}
	if (m.glCommandList)
		put32(out, 0);
	return out;
}

Md2Model makeMd2(uint32_t vertices, uint32_t triangles, uint32_t frames, const std::string& name)
{
	Md2Model m;
	for (uint32_t v = 0; v < vertices; ++v)
		m.texcoords.push_back({(int16_t)(v * 4), (int16_t)(v * 2)});
	for (uint32_t t = 0; t < triangles; ++t)
	{
		const uint16_t a = 0;
		const uint16_t b = (uint16_t)(1 + t % (vertices - 2));
		const uint16_t c = (uint16_t)(b + 1);
		m.triangles.push_back({a, b, c, a, b, c});
	}
	for (uint32_t f = 0; f < frames; ++f)
	{
		Md2Frame frame;
		frame.name = name + std::to_string(f);
		for (uint32_t v = 0; v < vertices; ++v)
			frame.vertices.push_back({(uint8_t)(v + f), (uint8_t)v, (uint8_t)f, (uint8_t)(v % 162)});
		m.frames.push_back(frame);
	}
	if (frames == 0)
		m.numVertices = vertices;
	return m;
}

} // namespace kvtest

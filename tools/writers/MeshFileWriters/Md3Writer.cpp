#include "tools/writers/MeshFileWriters/Md3Writer.h"

#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

namespace kvtest
{

namespace
{

std::string field(const std::string& text, size_t size)
{
	std::string out = text.substr(0, size);
	out.resize(size, '\0');
	return out;
}

int64_t pick(int64_t given, int64_t actual)
{
	return given >= 0 ? given : actual;
}

std::string writeSurface(const Md3Surface& s, uint32_t frames)
{
	const size_t vertices = s.frames.empty() ? s.texcoords.size() : s.frames[0].size();
	std::string shaders;
	for (size_t i = 0; i < s.shaders.size(); ++i)
		shaders += field(s.shaders[i], 64) + le32((uint32_t)i);
	std::string triangles;
	for (const auto& t : s.triangles)
		for (int32_t c : t)
			triangles += le32((uint32_t)c);
	std::string texcoords;
	for (const auto& t : s.texcoords)
		texcoords += f32le(t[0]) + f32le(t[1]);
	std::string verts;
	for (const auto& frame : s.frames)
		for (const Md3Vertex& v : frame)
			verts += le16((uint16_t)v.x) + le16((uint16_t)v.y) + le16((uint16_t)v.z) +
				std::string{(char)v.normal[0], (char)v.normal[1]};

	const uint32_t offShaders = 108;
	const uint32_t offTriangles = offShaders + (uint32_t)shaders.size();
	const uint32_t offTexcoords = offTriangles + (uint32_t)triangles.size();
	const uint32_t offVertices = offTexcoords + (uint32_t)texcoords.size();
	const uint32_t end = offVertices + (uint32_t)verts.size();
	std::string out = "IDP3" + field(s.name, 64) + le32(0) + le32(frames);
	out += le32((uint32_t)pick(s.numShaders, (int64_t)s.shaders.size()));
	out += le32((uint32_t)pick(s.numVertices, (int64_t)vertices));
	out += le32((uint32_t)pick(s.numTriangles, (int64_t)s.triangles.size()));
	out += le32(offTriangles) + le32(offShaders) + le32(offTexcoords);
	out += le32((uint32_t)pick(s.offsetVertices, offVertices)) + le32((uint32_t)pick(s.offsetEnd, end));
	return out + shaders + triangles + texcoords + verts;
}

} // namespace

std::string writeMd3(const Md3Model& m)
{
	const size_t tagsPerFrame = m.tags.empty() ? 0 : m.tags[0].size();
	std::string frameRecords;
	for (uint32_t f = 0; f < m.frames; ++f)
		frameRecords += std::string(40, '\0') + field("frame" + std::to_string(f), 16);
	std::string tags;
	for (const auto& frame : m.tags)
		for (const Md3Tag& t : frame)
		{
			tags += field(t.name, 64);
			for (float o : t.origin)
				tags += f32le(o);
			for (const auto& axis : t.axes)
				for (float a : axis)
					tags += f32le(a);
		}
	std::string surfaces;
	for (const Md3Surface& s : m.surfaces)
		surfaces += writeSurface(s, m.frames);

	const uint32_t offFrames = 108;
	const uint32_t offTags = offFrames + (uint32_t)frameRecords.size();
	const uint32_t offSurfaces = offTags + (uint32_t)tags.size();
	const uint32_t end = offSurfaces + (uint32_t)surfaces.size();
	std::string out = field(m.magic, 4) + le32((uint32_t)m.version) + field("model", 64) + le32(0);
	out += le32((uint32_t)pick(m.numFrames, m.frames));
	out += le32((uint32_t)pick(m.numTags, (int64_t)tagsPerFrame));
	out += le32((uint32_t)pick(m.numSurfaces, (int64_t)m.surfaces.size()));
	out += le32(0) + le32(offFrames) + le32((uint32_t)pick(m.offsetTags, offTags));
	out += le32((uint32_t)pick(m.offsetSurfaces, offSurfaces)) + le32(end);
	return out + frameRecords + tags + surfaces;
}

Md3Model makeMd3(uint32_t vertices, uint32_t triangles, uint32_t frames)
{
	Md3Model m;
	m.frames = frames;
	Md3Surface s;
	s.shaders = {"textures/skin"};
	for (uint32_t v = 0; v < vertices; ++v)
		s.texcoords.push_back({(float)v / 4, (float)v / 8});
	for (uint32_t t = 0; t < triangles; ++t)
	{
		const int32_t b = (int32_t)(1 + t % (vertices - 2));
		s.triangles.push_back({0, b, b + 1});
	}
	for (uint32_t f = 0; f < frames; ++f)
	{
		std::vector<Md3Vertex> frame(vertices);
		for (uint32_t v = 0; v < vertices; ++v)
		{
			frame[v].x = (int16_t)(64 * (v + f));
			frame[v].y = (int16_t)(64 * v);
			frame[v].z = (int16_t)(64 * f);
		}
		s.frames.push_back(frame);
	}
	m.surfaces.push_back(s);
	return m;
}

} // namespace kvtest

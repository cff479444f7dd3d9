#include "tools/writers/MeshFileWriters/CsmWriter.h"

#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

namespace kvtest
{

namespace
{

uint32_t count(int64_t given, size_t actual)
{
	return (uint32_t)(given >= 0 ? given : (int64_t)actual);
}

std::string color(int32_t a, int32_t b, int32_t c)
{
	return le32((uint32_t)a) + le32((uint32_t)b) + le32((uint32_t)c);
}

} // namespace

std::string writeCsm(const CsmFile& f)
{
	std::string out = le32((uint32_t)f.version) + le32(f.groups);
	for (uint32_t i = 0; i < f.groups; ++i)
		out += le32(i) + le32(7) + cstr("group props") + color(1, 2, 3);
	if (f.version == 5)
	{
		out += le32(f.visGroups);
		for (uint32_t i = 0; i < f.visGroups; ++i)
			out += cstr("vis") + le32(i) + color(4, 5, 6);
	}
	out += le32(count(f.lightmapCount, f.lightmaps.size()));
	for (const CsmLightmap& l : f.lightmaps)
	{
		std::string pixels = l.pixels;
		if (!pixels.empty() && l.width > 0 && l.height > 0)
			pixels.resize((size_t)l.width * (size_t)l.height * 4, '\0');
		out += le32((uint32_t)l.width) + le32((uint32_t)l.height) + pixels;
	}
	out += le32(count(f.meshCount, f.meshes.size()));
	for (const CsmMesh& m : f.meshes)
	{
		out += le32(1) + le32(2) + cstr("mesh props") + color(7, 8, 9) + f32le(1) + f32le(2) + f32le(3);
		if (f.version == 5)
			out += le32(42);
		out += le32((uint32_t)m.surfaces.size());
		for (const CsmSurface& s : m.surfaces)
		{
			out += le32(3) + cstr(s.texture) + le32((uint32_t)s.lightmap);
			for (int i = 0; i < 5; ++i)
				out += f32le(0.5f);
			out += le32(count(s.vertexCount, s.vertices.size())) + le32(count(s.triangleCount, s.triangles.size())) +
				le32(s.lines);
			for (const CsmVertex& v : s.vertices)
				out += f32le(v.pos[0]) + f32le(v.pos[1]) + f32le(v.pos[2]) + f32le(v.normal[0]) + f32le(v.normal[1]) +
					f32le(v.normal[2]) + color(v.color[0], v.color[1], v.color[2]) + f32le(v.tc[0]) + f32le(v.tc[1]) +
					f32le(9) + f32le(v.lm[0]) + f32le(v.lm[1]) + f32le(9);
			for (const auto& t : s.triangles)
				out += le32((uint32_t)t[0]) + le32((uint32_t)t[1]) + le32((uint32_t)t[2]);
			for (uint32_t i = 0; i < s.lines; ++i)
				out += le32(i) + le32(i + 1);
		}
	}
	out += le32(f.entities);
	for (uint32_t i = 0; i < f.entities; ++i)
		out += le32(i) + le32(0) + cstr("classname light") + f32le(1) + f32le(2) + f32le(3);
	for (int i = 0; i < 5; ++i)
		out += f32le(1.5f);
	return out;
}

CsmSurface csmSquare(const std::string& texture, int32_t lightmap, float x, float y, float half)
{
	CsmSurface s;
	s.texture = texture;
	s.lightmap = lightmap;
	const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	for (const auto& c : corners)
	{
		CsmVertex v;
		v.pos[0] = x + c[0] * half;
		v.pos[1] = y + c[1] * half;
		v.tc[0] = v.lm[0] = (c[0] + 1) * 0.5f;
		v.tc[1] = v.lm[1] = (c[1] + 1) * 0.5f;
		s.vertices.push_back(v);
	}
	s.triangles = {{0, 1, 2}, {0, 2, 3}};
	return s;
}

CsmLightmap csmLightmap(int32_t width, int32_t height, uint8_t red, uint8_t green, uint8_t blue)
{
	CsmLightmap l;
	l.width = width;
	l.height = height;
	for (int32_t i = 0; i < width * height; ++i)
		l.pixels += std::string({(char)blue, (char)green, (char)red, (char)255});
	return l;
}

} // namespace kvtest

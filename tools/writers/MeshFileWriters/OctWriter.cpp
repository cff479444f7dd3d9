#include "tools/writers/MeshFileWriters/OctWriter.h"

#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

#include <cmath>

namespace kvtest
{

namespace
{

uint32_t count(int64_t given, size_t actual)
{
	return (uint32_t)(given >= 0 ? given : (int64_t)actual);
}

} // namespace

std::string writeOct(const OctLevel& l)
{
	std::string out = le32(count(l.numVertices, l.vertices.size())) + le32(count(l.numFaces, l.faces.size())) +
		le32(count(l.numTextures, l.textures.size())) + le32(count(l.numLightmaps, l.lightmaps.size())) +
		le32(count(l.numLights, l.lights.size()));
	for (const OctVertex& v : l.vertices)
		out += f32le(v.tc[0]) + f32le(v.tc[1]) + f32le(v.lc[0]) + f32le(v.lc[1]) + f32le(v.pos[0]) +
			f32le(v.pos[1]) + f32le(v.pos[2]);
	for (const OctFace& f : l.faces)
		out += le32(f.firstVert) + le32(f.numVerts) + le32((uint32_t)f.texture) + le32((uint32_t)f.lightmap) +
			std::string(16, '\0');
	for (const OctTexture& t : l.textures)
	{
		std::string name = t.name.substr(0, 64);
		name.resize(64, '\0');
		out += le32(t.id) + name;
	}
	for (const OctLightmap& m : l.lightmaps)
	{
		std::string texels(m.texels.begin(), m.texels.end());
		texels.resize(128 * 128 * 3, '\0');
		out += le32(m.id) + texels;
	}
	for (const OctLight& light : l.lights)
		out += f32le(light.pos[0]) + f32le(light.pos[1]) + f32le(light.pos[2]) + f32le(light.color[0]) +
			f32le(light.color[1]) + f32le(light.color[2]) + le32(light.intensity);
	return out;
}

void addOctPolygon(OctLevel& level, uint32_t corners, float x, float y, int32_t texture, int32_t lightmap)
{
	OctFace face;
	face.firstVert = (uint32_t)level.vertices.size();
	face.numVerts = corners;
	face.texture = texture;
	face.lightmap = lightmap;
	for (uint32_t i = 0; i < corners; ++i)
	{
		const float angle = 6.2831853f * (float)i / (float)corners;
		OctVertex v;
		v.pos[0] = x + std::cos(angle);
		v.pos[1] = y + std::sin(angle);
		v.tc[0] = v.pos[0];
		v.tc[1] = v.pos[1];
		v.lc[0] = v.pos[0] / 2;
		v.lc[1] = v.pos[1] / 2;
		level.vertices.push_back(v);
	}
	level.faces.push_back(face);
}

OctLightmap octLightmap(uint32_t id, uint8_t red, uint8_t green, uint8_t blue)
{
	OctLightmap m;
	m.id = id;
	for (int i = 0; i < 128 * 128; ++i)
	{
		m.texels.push_back(blue);
		m.texels.push_back(green);
		m.texels.push_back(red);
	}
	return m;
}

} // namespace kvtest

#include "tools/writers/MeshFileWriters/BspWriter.h"

#include <cstring>

namespace kvtest
{

namespace
{

void put32(std::string& s, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		s.push_back((char)((v >> (8 * i)) & 0xFF));
}
void putFloat(std::string& s, float f)
{
	uint32_t v;
	std::memcpy(&v, &f, 4);
	put32(s, v);
}
void putName(std::string& s, const std::string& name, size_t field)
{
	std::string n = name.substr(0, 64);
	n.resize(field, '\0');
	s += n;
}

} // namespace

std::string writeBsp(const BspLevel& level)
{
	std::string lumps[17];
	lumps[0] = level.entities;
	for (const std::string& t : level.textures)
	{
		putName(lumps[1], t, 64);
		put32(lumps[1], 0);
		put32(lumps[1], 0);
	}
	for (const BspVertex& v : level.vertices)
	{
		for (float f : v.pos)
			putFloat(lumps[10], f);
		for (float f : v.uv)
			putFloat(lumps[10], f);
		for (float f : v.lightmapUV)
			putFloat(lumps[10], f);
		for (float f : v.normal)
			putFloat(lumps[10], f);
		lumps[10].append((const char*)v.color, 4);
	}
	for (int32_t m : level.meshVerts)
		put32(lumps[11], (uint32_t)m);
	for (const std::string& s : level.shaderFiles)
		putName(lumps[12], s, 72);
	for (const BspFace& f : level.faces)
	{
		std::string& o = lumps[13];
		put32(o, (uint32_t)f.texture);
		put32(o, 0);
		put32(o, (uint32_t)f.type);
		put32(o, (uint32_t)f.firstVertex);
		put32(o, (uint32_t)f.numVertices);
		put32(o, (uint32_t)f.firstMeshVert);
		put32(o, (uint32_t)f.numMeshVerts);
		put32(o, (uint32_t)f.lightmap);
		o.append(64, '\0');
		put32(o, (uint32_t)f.width);
		put32(o, (uint32_t)f.height);
	}
	for (const std::string& l : level.lightmaps)
	{
		std::string m = l.substr(0, 128 * 128 * 3);
		m.resize(128 * 128 * 3, '\0');
		lumps[14] += m;
	}

	std::string out = level.magic.substr(0, 4);
	out.resize(4, '\0');
	put32(out, (uint32_t)level.version);
	uint32_t offset = 8 + 17 * 8;
	for (int i = 0; i < 17; ++i)
	{
		auto o = level.lumpOverride.find(i);
		if (o != level.lumpOverride.end())
		{
			put32(out, (uint32_t)o->second.first);
			put32(out, (uint32_t)o->second.second);
		}
		else
		{
			put32(out, offset);
			put32(out, (uint32_t)lumps[i].size());
		}
		offset += (uint32_t)lumps[i].size();
	}
	for (const std::string& l : lumps)
		out += l;
	return out;
}

std::string solidLightmap(uint8_t r, uint8_t g, uint8_t b)
{
	std::string s;
	s.reserve(128 * 128 * 3);
	for (int i = 0; i < 128 * 128; ++i)
	{
		s.push_back((char)r);
		s.push_back((char)g);
		s.push_back((char)b);
	}
	return s;
}

int addQuad(BspLevel& level, float x0, float y0, float x1, float y1, float z, int32_t texture, int32_t lightmap)
{
	BspFace f;
	f.texture = texture;
	f.lightmap = lightmap;
	f.type = 1;
	f.firstVertex = (int32_t)level.vertices.size();
	f.numVertices = 4;
	f.firstMeshVert = (int32_t)level.meshVerts.size();
	f.numMeshVerts = 6;
	const float xs[4] = {x0, x1, x1, x0};
	const float ys[4] = {y0, y0, y1, y1};
	for (int i = 0; i < 4; ++i)
	{
		BspVertex v;
		v.pos[0] = xs[i];
		v.pos[1] = ys[i];
		v.pos[2] = z;
		v.uv[0] = (i == 1 || i == 2) ? 1.f : 0.f;
		v.uv[1] = (i >= 2) ? 1.f : 0.f;
		v.lightmapUV[0] = v.uv[0];
		v.lightmapUV[1] = v.uv[1];
		level.vertices.push_back(v);
	}
	for (int32_t m : {0, 1, 2, 0, 2, 3})
		level.meshVerts.push_back(m);
	level.faces.push_back(f);
	return (int)level.faces.size() - 1;
}

int addPatch(BspLevel& level, int32_t w, int32_t h, float x0, float y0, float x1, float y1, float z,
	int32_t texture, int32_t lightmap)
{
	BspFace f;
	f.texture = texture;
	f.lightmap = lightmap;
	f.type = 2;
	f.firstVertex = (int32_t)level.vertices.size();
	f.numVertices = w > 0 && h > 0 ? w * h : 0;
	f.width = w;
	f.height = h;
	for (int32_t r = 0; r < h; ++r)
		for (int32_t c = 0; c < w; ++c)
		{
			BspVertex v;
			v.pos[0] = x0 + (w > 1 ? (x1 - x0) * c / (w - 1) : 0.f);
			v.pos[1] = y0 + (h > 1 ? (y1 - y0) * r / (h - 1) : 0.f);
			v.pos[2] = z;
			v.uv[0] = w > 1 ? (float)c / (w - 1) : 0.f;
			v.uv[1] = h > 1 ? (float)r / (h - 1) : 0.f;
			v.lightmapUV[0] = v.uv[0];
			v.lightmapUV[1] = v.uv[1];
			level.vertices.push_back(v);
		}
	level.faces.push_back(f);
	return (int)level.faces.size() - 1;
}

BspLevel makeBspLevel(int polygonFaces, int patches, int lightmaps, int textures)
{
	BspLevel level;
	for (int t = 0; t < textures; ++t)
		level.textures.push_back("textures/gen/t" + std::to_string(t));
	for (int l = 0; l < lightmaps; ++l)
		level.lightmaps.push_back(solidLightmap((uint8_t)(l * 13), 128, 200));
	for (int i = 0; i < polygonFaces; ++i)
	{
		const float x = (float)(i % 64) * 16.f;
		const float y = (float)(i / 64) * 16.f;
		addQuad(level, x, y, x + 15.f, y + 15.f, 0.f, i % textures, lightmaps ? i % lightmaps : -1);
	}
	for (int i = 0; i < patches; ++i)
	{
		const float x = (float)(i % 32) * 32.f;
		const float y = (float)(i / 32) * 32.f;
		addPatch(level, 3, 3, x, y, x + 30.f, y + 30.f, 64.f, i % textures, lightmaps ? i % lightmaps : -1);
		level.vertices[level.vertices.size() - 5].pos[2] = 96.f; // the middle control point raised
	}
	level.entities = "{\r\n\"classname\" \"worldspawn\"\r\n}\r\n";
	return level;
}

} // namespace kvtest

#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"

#include <cstring>

namespace kvtest
{

Chunk3ds chunk3ds(uint16_t id, const std::string& payload, const std::vector<Chunk3ds>& children)
{
	Chunk3ds c;
	c.id = id;
	c.payload = payload;
	c.children = children;
	return c;
}

std::string le16(uint32_t v)
{
	return std::string{(char)(v & 0xFF), (char)((v >> 8) & 0xFF)};
}

std::string le32(uint32_t v)
{
	return le16(v & 0xFFFF) + le16(v >> 16);
}

std::string f32le(float v)
{
	uint32_t bits;
	std::memcpy(&bits, &v, 4);
	return le32(bits);
}

std::string cstr(const std::string& text)
{
	return text + std::string(1, '\0');
}

std::string write3dsChunk(const Chunk3ds& c)
{
	std::string body = c.payload;
	for (const Chunk3ds& child : c.children)
		body += write3dsChunk(child);
	const int64_t length = c.length >= 0 ? c.length : (int64_t)body.size() + 6;
	return le16(c.id) + le32((uint32_t)length) + body;
}

Chunk3ds materialChunk3ds(const ThreeDSMaterial& m)
{
	Chunk3ds c = chunk3ds(0xAFFF);
	c.children.push_back(chunk3ds(0xA000, cstr(m.name)));
	std::string colour;
	if (m.diffuseBytes)
		colour = write3dsChunk(chunk3ds(0x0011, std::string{(char)(uint8_t)m.diffuse[0], (char)(uint8_t)m.diffuse[1],
			(char)(uint8_t)m.diffuse[2]}));
	else
		colour = write3dsChunk(chunk3ds(0x0010, f32le(m.diffuse[0]) + f32le(m.diffuse[1]) + f32le(m.diffuse[2])));
	c.children.push_back(chunk3ds(0xA020, colour));
	if (m.transparencyPercent >= 0)
		c.children.push_back(chunk3ds(0xA050, write3dsChunk(chunk3ds(0x0030, le16((uint32_t)m.transparencyPercent)))));
	if (m.twoSided)
		c.children.push_back(chunk3ds(0xA081));
	if (m.shading >= 0)
		c.children.push_back(chunk3ds(0xA100, le16((uint32_t)m.shading)));
	for (const ThreeDSMap& map : m.maps)
	{
		Chunk3ds mc = chunk3ds(map.id);
		if (map.strengthPercent >= 0)
			mc.children.push_back(chunk3ds(0x0030, le16((uint32_t)map.strengthPercent)));
		mc.children.push_back(chunk3ds(0xA300, cstr(map.file)));
		mc.children.push_back(chunk3ds(0xA351, le16(0)));
		c.children.push_back(mc);
	}
	return c;
}

Chunk3ds objectChunk3ds(const ThreeDSObject& o)
{
	std::string vertices = le16((uint32_t)o.vertices.size());
	for (const auto& v : o.vertices)
		vertices += f32le(v[0]) + f32le(v[1]) + f32le(v[2]);
	std::string tcoords = le16((uint32_t)o.tcoords.size());
	for (const auto& t : o.tcoords)
		tcoords += f32le(t[0]) + f32le(t[1]);
	std::string faces = le16((uint32_t)o.faces.size());
	for (const auto& f : o.faces)
		faces += le16(f[0]) + le16(f[1]) + le16(f[2]) + le16(0);
	Chunk3ds faceChunk = chunk3ds(0x4120, faces);
	for (const ThreeDSGroup& g : o.groups)
	{
		std::string group = cstr(g.material) + le16((uint32_t)g.faces.size());
		for (uint16_t f : g.faces)
			group += le16(f);
		faceChunk.children.push_back(chunk3ds(0x4130, group));
	}
	std::string smooth;
	for (size_t i = 0; i < o.faces.size(); ++i)
		smooth += le32(1);
	faceChunk.children.push_back(chunk3ds(0x4150, smooth));
	std::vector<Chunk3ds> mesh = {chunk3ds(0x4110, vertices)};
	if (!o.tcoords.empty())
		mesh.push_back(chunk3ds(0x4140, tcoords));
	mesh.push_back(faceChunk);
	std::string matrix;
	for (int i = 0; i < 12; ++i)
		matrix += f32le(i % 3 == i / 3 ? 1.f : 0.f); // three axes, then the place
	mesh.push_back(chunk3ds(0x4160, matrix));
	return chunk3ds(0x4000, cstr(o.name), {chunk3ds(0x4100, "", mesh)});
}

Chunk3ds keyframerChunk3ds()
{
	// one key at frame 0: a place or a scale of three floats, a turn as angle and axis
	const std::string key = le16(0) + le32(0) + le32(0) + le32(1) + le32(0) + le16(0);
	const std::string track = key + f32le(0) + f32le(0) + f32le(0);
	const std::string turn = key + f32le(0) + f32le(0) + f32le(0) + f32le(1);
	Chunk3ds node = chunk3ds(0xB002, "",
		{chunk3ds(0xB030, le16(1)), chunk3ds(0xB010, cstr("object") + le16(0) + le16(0) + le16(0xFFFF)),
			chunk3ds(0xB013, f32le(0) + f32le(0) + f32le(0)), chunk3ds(0xB020, track), chunk3ds(0xB021, turn),
			chunk3ds(0xB022, track)});
	return chunk3ds(0xB000, "",
		{chunk3ds(0xB00A, le16(5) + cstr("scene") + le32(100)), chunk3ds(0xB008, le32(0) + le32(100)),
			chunk3ds(0xB009, le32(0)), node});
}

std::string write3ds(const std::vector<ThreeDSMaterial>& materials, const std::vector<ThreeDSObject>& objects,
	bool keyframer, uint16_t version)
{
	Chunk3ds edit = chunk3ds(0x3D3D, "", {chunk3ds(0x3D3E, le32(3))});
	for (const ThreeDSMaterial& m : materials)
		edit.children.push_back(materialChunk3ds(m));
	edit.children.push_back(chunk3ds(0x0001, f32le(1)));
	for (const ThreeDSObject& o : objects)
		edit.children.push_back(objectChunk3ds(o));
	Chunk3ds main = chunk3ds(0x4D4D, "", {chunk3ds(0x0002, le32(version)), edit});
	if (keyframer)
		main.children.push_back(keyframerChunk3ds());
	return write3dsChunk(main);
}

ThreeDSObject strip3ds(uint32_t quads, const std::string& material, float y)
{
	ThreeDSObject o;
	for (uint32_t i = 0; i <= quads; ++i)
	{
		o.vertices.push_back({(float)i, y, 0});
		o.vertices.push_back({(float)i, y + 1, 0});
		o.tcoords.push_back({(float)i / (float)(quads ? quads : 1), 0});
		o.tcoords.push_back({(float)i / (float)(quads ? quads : 1), 1});
	}
	ThreeDSGroup g;
	g.material = material;
	for (uint32_t i = 0; i < quads; ++i)
	{
		const uint16_t a = (uint16_t)(2 * i);
		o.faces.push_back({a, (uint16_t)(a + 2), (uint16_t)(a + 3)});
		o.faces.push_back({a, (uint16_t)(a + 3), (uint16_t)(a + 1)});
		g.faces.push_back((uint16_t)(2 * i));
		g.faces.push_back((uint16_t)(2 * i + 1));
	}
	o.groups.push_back(g);
	return o;
}

} // namespace kvtest

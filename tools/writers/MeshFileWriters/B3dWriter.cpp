#include "tools/writers/MeshFileWriters/B3dWriter.h"

#include <cstring>

namespace kvtest
{

std::string b3dInt(int32_t v)
{
	std::string out;
	for (int i = 0; i < 4; ++i)
		out += (char)(((uint32_t)v >> (8 * i)) & 0xFF);
	return out;
}

std::string b3dFloat(float v)
{
	int32_t bits;
	std::memcpy(&bits, &v, 4);
	return b3dInt(bits);
}

std::string b3dFloats(const std::vector<float>& v)
{
	std::string out;
	for (float f : v)
		out += b3dFloat(f);
	return out;
}

std::string b3dString(const std::string& text)
{
	return text + std::string(1, '\0');
}

std::string writeB3dChunk(const B3dChunk& c)
{
	std::string body = c.payload;
	for (const B3dChunk& child : c.children)
		body += writeB3dChunk(child);
	std::string tag = c.tag.substr(0, 4);
	tag.resize(4, ' ');
	return tag + b3dInt((int32_t)(c.size != -1 ? c.size : (int64_t)body.size())) + body;
}

B3dChunk texsChunk(const std::vector<B3dTexture>& textures)
{
	B3dChunk c{"TEXS", "", {}, -1};
	for (const B3dTexture& t : textures)
		c.payload += b3dString(t.file) + b3dInt(t.flags) + b3dInt(t.blend) + b3dFloats({0, 0, t.scaleU, t.scaleV, 0});
	return c;
}

B3dChunk brusChunk(int32_t slots, const std::vector<B3dBrush>& brushes)
{
	B3dChunk c{"BRUS", b3dInt(slots), {}, -1};
	for (const B3dBrush& b : brushes)
	{
		c.payload += b3dString(b.name) + b3dFloats({b.rgba[0], b.rgba[1], b.rgba[2], b.rgba[3], b.shininess});
		c.payload += b3dInt(b.blend) + b3dInt(b.fx);
		for (int32_t i = 0; i < slots; ++i)
			c.payload += b3dInt(i < (int32_t)b.textures.size() ? b.textures[i] : -1);
	}
	return c;
}

B3dChunk nodeChunk(const B3dNode& n)
{
	B3dChunk c{"NODE", b3dString(n.name), {}, -1};
	c.payload += b3dFloats({n.position[0], n.position[1], n.position[2], n.scale[0], n.scale[1], n.scale[2]});
	c.payload += b3dFloats({n.rotation[0], n.rotation[1], n.rotation[2], n.rotation[3]});
	for (const B3dMesh& m : n.meshes)
	{
		B3dChunk mesh{"MESH", b3dInt(m.brush), {}, -1};
		B3dChunk vrts{"VRTS", b3dInt(m.flags) + b3dInt(m.sets) + b3dInt(m.setSize), {}, -1};
		for (const B3dVertex& v : m.vertices)
		{
			vrts.payload += b3dFloats({v.pos[0], v.pos[1], v.pos[2]});
			if (m.flags & 1)
				vrts.payload += b3dFloats({v.normal[0], v.normal[1], v.normal[2]});
			if (m.flags & 2)
				vrts.payload += b3dFloats({v.colour[0], v.colour[1], v.colour[2], v.colour[3]});
			for (int32_t i = 0; i < m.sets * m.setSize; ++i)
				vrts.payload += b3dFloat(i < (int32_t)v.tcoords.size() ? v.tcoords[i] : 0.f);
		}
		mesh.children.push_back(vrts);
		for (const B3dTriangles& t : m.tris)
		{
			B3dChunk tris{"TRIS", b3dInt(t.brush), {}, -1};
			for (const auto& tri : t.triangles)
				tris.payload += b3dInt(tri[0]) + b3dInt(tri[1]) + b3dInt(tri[2]);
			mesh.children.push_back(tris);
		}
		c.children.push_back(mesh);
	}
	if (!n.bones.empty())
	{
		B3dChunk bone{"BONE", "", {}, -1};
		for (const auto& w : n.bones)
			bone.payload += b3dInt(w.first) + b3dFloat(w.second);
		c.children.push_back(bone);
	}
	if (n.keyFlags)
	{
		B3dChunk keys{"KEYS", b3dInt(n.keyFlags), {}, -1};
		for (const B3dKey& k : n.keys)
		{
			keys.payload += b3dInt(k.frame);
			if (n.keyFlags & 1)
				keys.payload += b3dFloats({k.position[0], k.position[1], k.position[2]});
			if (n.keyFlags & 2)
				keys.payload += b3dFloats({k.scale[0], k.scale[1], k.scale[2]});
			if (n.keyFlags & 4)
				keys.payload += b3dFloats({k.rotation[0], k.rotation[1], k.rotation[2], k.rotation[3]});
		}
		c.children.push_back(keys);
	}
	for (const B3dNode& child : n.children)
		c.children.push_back(nodeChunk(child));
	return c;
}

std::string writeB3d(const std::vector<B3dChunk>& chunks)
{
	return writeB3dChunk(B3dChunk{"BB3D", b3dInt(1), chunks, -1});
}

B3dNode b3dGrid(uint32_t rows, uint32_t cols)
{
	B3dNode n;
	n.name = "grid";
	B3dMesh m;
	for (uint32_t r = 0; r <= rows; ++r)
		for (uint32_t c = 0; c <= cols; ++c)
		{
			B3dVertex v;
			v.pos = {(float)c, (float)r, 0};
			v.tcoords = {(float)c / (float)(cols ? cols : 1), (float)r / (float)(rows ? rows : 1)};
			m.vertices.push_back(v);
		}
	B3dTriangles t;
	const auto at = [cols](uint32_t r, uint32_t c) { return (int32_t)(r * (cols + 1) + c); };
	for (uint32_t r = 0; r < rows; ++r)
		for (uint32_t c = 0; c < cols; ++c)
		{
			t.triangles.push_back({at(r, c), at(r + 1, c + 1), at(r, c + 1)});
			t.triangles.push_back({at(r, c), at(r + 1, c), at(r + 1, c + 1)});
		}
	m.tris.push_back(t);
	n.meshes.push_back(m);
	for (uint32_t i = 0; i < m.vertices.size(); ++i)
		n.bones.push_back({(int32_t)i, 1.f});
	n.keyFlags = 7;
	n.keys = {B3dKey(), B3dKey()};
	n.keys[1].frame = 10;
	n.keys[1].position = {0, 1, 0};
	return n;
}

} // namespace kvtest

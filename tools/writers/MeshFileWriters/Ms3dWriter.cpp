#include "tools/writers/MeshFileWriters/Ms3dWriter.h"

#include <cstring>

namespace kvtest
{

namespace
{

void put8(std::string& out, uint32_t v)
{
	out += (char)(v & 0xFF);
}

void put16(std::string& out, uint32_t v)
{
	put8(out, v);
	put8(out, v >> 8);
}

void put32(std::string& out, uint32_t v)
{
	put16(out, v);
	put16(out, v >> 16);
}

void putFloat(std::string& out, float f)
{
	uint32_t bits;
	std::memcpy(&bits, &f, 4);
	put32(out, bits);
}

void putFloats(std::string& out, const float* f, int n)
{
	for (int i = 0; i < n; ++i)
		putFloat(out, f[i]);
}

void putText(std::string& out, const std::string& text, size_t size)
{
	std::string field = text.substr(0, size);
	field.resize(size, '\0');
	out += field;
}

void putKeys(std::string& out, const std::vector<Ms3dKey>& keys)
{
	for (const Ms3dKey& k : keys)
	{
		putFloat(out, k.time);
		putFloats(out, k.value, 3);
	}
}

} // namespace

std::string writeMs3d(const Ms3dModel& m)
{
	std::string out = "MS3D000000";
	put32(out, (uint32_t)m.version);
	put16(out, (uint32_t)m.vertices.size());
	for (const Ms3dVertex& v : m.vertices)
	{
		put8(out, 0);
		putFloats(out, v.pos, 3);
		put8(out, (uint8_t)v.joint);
		put8(out, 1);
	}
	put16(out, (uint32_t)m.triangles.size());
	for (const Ms3dTriangle& t : m.triangles)
	{
		put16(out, 0);
		for (uint16_t v : t.vertices)
			put16(out, v);
		for (const auto& n : t.normals)
			putFloats(out, n, 3);
		putFloats(out, t.u, 3);
		putFloats(out, t.v, 3);
		put8(out, 1);
		put8(out, t.group);
	}
	put16(out, (uint32_t)m.groups.size());
	for (const Ms3dGroup& g : m.groups)
	{
		put8(out, 0);
		putText(out, g.name, 32);
		put16(out, (uint32_t)g.triangles.size());
		for (uint16_t t : g.triangles)
			put16(out, t);
		put8(out, g.material);
	}
	put16(out, (uint32_t)m.materials.size());
	for (const Ms3dMaterial& mat : m.materials)
	{
		putText(out, mat.name, 32);
		putFloats(out, mat.ambient, 4);
		putFloats(out, mat.diffuse, 4);
		putFloats(out, mat.specular, 4);
		putFloats(out, mat.emissive, 4);
		putFloat(out, mat.shininess);
		putFloat(out, 0);
		put8(out, 0);
		putText(out, mat.texture, 128);
		putText(out, mat.alphaMap, 128);
	}
	putFloat(out, m.framesPerSecond);
	putFloat(out, 0);
	put32(out, 100);
	put16(out, (uint32_t)m.joints.size());
	for (const Ms3dJoint& j : m.joints)
	{
		put8(out, 0);
		putText(out, j.name, 32);
		putText(out, j.parent, 32);
		putFloats(out, j.rotation, 3);
		putFloats(out, j.position, 3);
		put16(out, (uint32_t)j.rotationKeys.size());
		put16(out, (uint32_t)j.positionKeys.size());
		putKeys(out, j.rotationKeys);
		putKeys(out, j.positionKeys);
	}
	if (!m.comments)
		return out;
	put32(out, 1);
	for (const auto& list : m.commentLists)
	{
		put32(out, (uint32_t)list.size());
		for (const Ms3dComment& c : list)
		{
			put32(out, (uint32_t)c.index);
			put32(out, (uint32_t)(c.length != -1 ? c.length : (int64_t)c.text.size()));
			out += c.text;
		}
	}
	if (!m.weights)
		return out;
	put32(out, (uint32_t)m.weightSubVersion);
	for (size_t i = 0; i < m.vertices.size(); ++i)
	{
		const std::vector<int> r = i < m.weightRecords.size() ? m.weightRecords[i] : std::vector<int>{-1, -1, -1, 0, 0, 0};
		for (int k = 0; k < 6; ++k)
			put8(out, (uint32_t)(k < (int)r.size() ? r[k] : 0));
		if (m.weightSubVersion != 1)
			put32(out, 0);
	}
	if (m.jointExtraBytes < 0)
		return out;
	put32(out, 1);
	out += std::string((size_t)m.jointExtraBytes, '\0');
	return out;
}

Ms3dModel makeMs3dGrid(uint32_t rows, uint32_t cols)
{
	Ms3dModel m;
	for (uint32_t r = 0; r <= rows; ++r)
		for (uint32_t c = 0; c <= cols; ++c)
		{
			Ms3dVertex v;
			v.pos[0] = (float)c;
			v.pos[1] = (float)r;
			v.joint = 0;
			m.vertices.push_back(v);
		}
	Ms3dGroup g;
	g.name = "grid";
	g.material = 0;
	const auto at = [cols](uint32_t r, uint32_t c) { return (uint16_t)(r * (cols + 1) + c); };
	for (uint32_t r = 0; r < rows; ++r)
		for (uint32_t c = 0; c < cols; ++c)
		{
			const uint16_t quad[2][3] = {{at(r, c), at(r, c + 1), at(r + 1, c + 1)}, {at(r, c), at(r + 1, c + 1), at(r + 1, c)}};
			for (const auto& tri : quad)
			{
				Ms3dTriangle t;
				for (int k = 0; k < 3; ++k)
				{
					t.vertices[k] = tri[k];
					t.normals[k][2] = 1;
					t.u[k] = m.vertices[tri[k]].pos[0] / (float)(cols ? cols : 1);
					t.v[k] = m.vertices[tri[k]].pos[1] / (float)(rows ? rows : 1);
				}
				g.triangles.push_back((uint16_t)m.triangles.size());
				m.triangles.push_back(t);
			}
		}
	m.groups.push_back(g);
	m.materials.push_back(Ms3dMaterial());
	Ms3dJoint j;
	j.name = "root";
	m.joints.push_back(j);
	return m;
}

} // namespace kvtest

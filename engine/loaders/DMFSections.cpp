#include "engine/loaders/DMFSections.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ruv
{
namespace scene
{

const core::stringc& StringList::operator[](s32 i) const
{
	static const core::stringc empty;
	return i >= 0 && i < (s32)Items.size() ? Items[(size_t)i] : empty;
}

namespace
{

bool isBlank(c8 c)
{
	return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

core::stringc trimmed(const c8* begin, const c8* end)
{
	while (begin < end && isBlank(*begin))
		++begin;
	while (end > begin && isBlank(end[-1]))
		--end;
	return core::stringc(begin, (u32)(end - begin));
}

s32 toInt(const core::stringc& text)
{
	const long v = std::strtol(text.c_str(), nullptr, 10);
	return v > 0x7FFFFFFFL ? 0x7FFFFFFF : v < -0x7FFFFFFFL - 1 ? (s32)(-0x7FFFFFFFL - 1) : (s32)v;
}

f32 toFloat(const core::stringc& text)
{
	return (f32)std::strtod(text.c_str(), nullptr);
}

StringList fieldsOf(const StringList& lines, s64 line)
{
	return line >= 0 && line < lines.size() ? SubdivideString(lines[(s32)line], ";") : StringList();
}

//! The corner count of a face line; one that is negative or above the line's fields counts 0.
s32 cornerCount(const StringList& fields)
{
	const s32 n = toInt(fields[0]);
	return n < 0 || n > fields.size() ? 0 : n;
}

//! The first line and the version: true for a map this reader takes.
bool checkHead(const StringList& lines, f32* version)
{
	if (!(fieldsOf(lines, 0)[0] == "DeleD Map File"))
		return false;
	const StringList words = SubdivideString(lines[1], " ");
	const f32 v = toFloat(SubdivideString(words[1], ";")[0]);
	if (version)
		*version = v;
	// a version field of 0.91 is rounded to single precision, which stays above it
	return !((f64)v < 0.91);
}

struct SObject
{
	s32 firstVertexLine;
	s32 vertexCount;
	s32 firstFaceLine;
	s32 faceCount;
	bool water;
	StringList header;
};

//! Walks the objects after the materials and hands each to visit; false when a count
//! is negative or reaches past the last line. lightLine gets the line after them.
template <class F>
bool walkObjects(const StringList& lines, s32& lightLine, F visit)
{
	const s64 materials = toInt(fieldsOf(lines, 3)[0]);
	if (materials < 0 || 4 + materials >= lines.size())
		return false;
	const s64 objects = toInt(fieldsOf(lines, 4 + materials)[0]);
	if (objects < 0)
		return false;
	s64 pos = 5 + materials;
	for (s64 o = 0; o < objects; ++o)
	{
		if (pos + 1 >= lines.size())
			return false;
		SObject object;
		object.header = fieldsOf(lines, pos);
		const s64 vertices = toInt(fieldsOf(lines, pos + 1)[0]);
		if (vertices < 0 || pos + 2 + vertices >= lines.size())
			return false;
		const s64 faces = toInt(fieldsOf(lines, pos + 2 + vertices)[0]);
		if (faces < 0 || pos + 3 + vertices + faces > lines.size())
			return false;
		object.firstVertexLine = (s32)(pos + 2);
		object.vertexCount = (s32)vertices;
		object.firstFaceLine = (s32)(pos + 3 + vertices);
		object.faceCount = (s32)faces;
		object.water = SubdivideString(object.header[0], "_")[0] == "water" && object.header[2] == "0";
		visit(object);
		pos += 3 + vertices + faces;
	}
	lightLine = (s32)pos;
	return true;
}

bool isDynamicLight(const StringList& fields)
{
	return toInt(fields[0]) == 1 && SubdivideString(fields[18], "_")[0] == "dynamic";
}

//! The position in the first three fields of a vertex line. Only those are split off:
//! every corner of a face names a vertex line, and splitting the whole line per corner
//! would cost a long line's length again for each corner naming it.
core::vector3df dmfPositionOf(const StringList& lines, s64 line)
{
	f32 v[3] = {0.f, 0.f, 0.f};
	if (line >= 0 && line < lines.size())
	{
		const core::stringc& text = lines[(s32)line];
		const c8* s = text.c_str();
		const u32 n = text.size();
		u32 start = 0;
		u32 field = 0;
		for (u32 i = 0; i < n && field < 3; ++i)
			if (s[i] == ';')
			{
				v[field++] = toFloat(trimmed(s + start, s + i));
				start = i + 1;
			}
		// the text after the last separator is a field too
		if (field < 3 && start < n)
			v[field] = toFloat(trimmed(s + start, s + n));
	}
	return core::vector3df(v[0], v[1], -v[2]);
}

//! The corners of one face line into vertices from first on; false (and nothing
//! written) when a vertex number is outside the object or the array has no room.
bool readCorners(const StringList& lines, const SObject& object, const StringList& fields, s32 corners,
	std::vector<dmfVert>& vertices, size_t first)
{
	if (first + (size_t)corners > vertices.size())
		return false;
	for (s32 k = 0; k < corners; ++k)
	{
		const s32 v = toInt(fields[2 + k]);
		if (v < 0 || v >= object.vertexCount)
			return false;
	}
	const s32 count = fields.size();
	for (s32 k = 0; k < corners; ++k)
	{
		dmfVert& out = vertices[first + (size_t)k];
		out.pos = dmfPositionOf(lines, (s64)object.firstVertexLine + toInt(fields[2 + k]));
		out.tc = core::vector2df(toFloat(fields[corners + 2 + 2 * k]), toFloat(fields[corners + 3 + 2 * k]));
		out.lc = core::vector2df(toFloat(fields[count - 2 * corners + 2 * k]),
			toFloat(fields[count - 2 * corners + 2 * k + 1]));
	}
	return true;
}

//! Faces of the objects of one kind (water or not) into the arrays, corners never shared.
bool readFaces(const StringList& lines, bool water, std::vector<dmfVert>& vertices, std::vector<dmfFace>& faces,
	std::vector<dmfWaterPlane>* planes)
{
	size_t vertex = 0, face = 0;
	s32 lightLine = 0, objectNumber = -1;
	return walkObjects(lines, lightLine, [&](const SObject& object) {
		++objectNumber;
		if (object.water != water)
			return;
		if (planes)
		{
			dmfWaterPlane plane;
			plane.waterID = objectNumber;
			plane.firstFace = (s32)face;
			plane.numFaces = object.faceCount;
			plane.waveHeight = toFloat(object.header[3]);
			plane.waveSpeed = toFloat(object.header[4]);
			plane.waveLength = toFloat(object.header[5]);
			planes->push_back(plane);
		}
		for (s32 f = 0; f < object.faceCount && face < faces.size(); ++f, ++face)
		{
			const StringList fields = fieldsOf(lines, (s64)object.firstFaceLine + f);
			s32 corners = cornerCount(fields);
			// a vertex number outside the object gives the face no corners
			if (!readCorners(lines, object, fields, corners, vertices, vertex))
				corners = 0;
			faces[face].firstVert = (s32)vertex;
			faces[face].numVerts = corners;
			faces[face].materialID = toInt(fields[1]);
			vertex += (size_t)corners;
		}
	});
}

} // namespace

StringList SubdivideString(const core::stringc& text, const core::stringc& delimiter)
{
	StringList out;
	const c8* s = text.c_str();
	const u32 n = text.size();
	if (!n)
		return out;
	const c8 d = delimiter.c_str()[0];
	out.reserve((size_t)std::count(s, s + n, d) + 1);
	u32 start = 0;
	for (u32 i = 0; i < n; ++i)
		if (s[i] == d)
		{
			out.Add(trimmed(s + start, s + i));
			start = i + 1;
		}
	if (start < n)
		out.Add(trimmed(s + start, s + n));
	return out;
}

s32 axtoi(const c8* text)
{
	unsigned int v = 0;
	if (!text || std::sscanf(text, "%x", &v) != 1)
		return 0;
	return (s32)v;
}

bool GetDMFHeader(const StringList& lines, dmfHeader& header)
{
	if (!checkHead(lines, &header.dmfVersion))
		return false;
	const StringList info = fieldsOf(lines, 2);
	header.dmfName = info[0];
	const u32 argb = (u32)axtoi(info[1].c_str());
	header.dmfAmbient = video::SColor((argb >> 24) & 0xFF, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
	header.dmfShadow = toFloat(info[2]);
	header.numMaterials = toInt(fieldsOf(lines, 3)[0]);
	header.numObjects = header.numMaterials >= 0 ? toInt(fieldsOf(lines, 4 + (s64)header.numMaterials)[0]) : 0;
	header.numVertices = header.numFaces = header.numLights = header.numWatVertices = header.numWatFaces = 0;

	s32 lightLine = 0;
	const bool ok = walkObjects(lines, lightLine, [&](const SObject& object) {
		(object.water ? header.numWatFaces : header.numFaces) += object.faceCount;
		for (s32 f = 0; f < object.faceCount; ++f)
			(object.water ? header.numWatVertices : header.numVertices) +=
				cornerCount(fieldsOf(lines, (s64)object.firstFaceLine + f));
	});
	if (!ok)
		return false;
	// the light walk stops at the last line, whatever the count says
	const s32 lights = toInt(fieldsOf(lines, lightLine)[0]);
	for (s64 i = 1; i <= lights && lightLine + i < lines.size(); ++i)
		if (isDynamicLight(fieldsOf(lines, lightLine + i)))
			++header.numLights;
	return true;
}

bool GetDMFMaterials(const StringList& lines, std::vector<dmfMaterial>& materials, s32 materialCount,
	bool keepLightmapDirs)
{
	if (materialCount > 0 && materialCount < lines.size())
		materials.reserve((size_t)materialCount);
	for (s32 i = 0; i < materialCount && 4 + (s64)i < lines.size(); ++i)
	{
		const StringList fields = fieldsOf(lines, 4 + (s64)i);
		dmfMaterial m;
		m.materialID = i;
		m.textureLayers = toInt(fields[3]);
		const StringList texture = SubdivideString(fields[5], ",");
		m.textureFlag = toInt(texture[0]);
		std::string name(texture[1].c_str(), texture[1].size());
		for (char& c : name)
			if (c == '\\')
				c = '/';
		m.textureName = core::stringc(name.c_str(), (u32)name.size());
		m.textureBlend = toInt(texture[2]);
		if (fields.size() > 8)
		{
			const StringList lightmap = SubdivideString(fields[fields.size() - 1], ",");
			m.lightmapFlag = toInt(lightmap[0]);
			if (keepLightmapDirs)
				m.lightmapName = lightmap[1];
			else
			{
				const StringList parts = SubdivideString(lightmap[1], "\\");
				m.lightmapName = parts[parts.size() - 1];
			}
		}
		else
		{
			m.lightmapFlag = 1;
			m.lightmapName = "";
		}
		materials.push_back(m);
	}
	return true;
}

bool GetDMFVerticesFaces(const StringList& lines, std::vector<dmfVert>& vertices, std::vector<dmfFace>& faces)
{
	readFaces(lines, false, vertices, faces, nullptr);
	return true;
}

bool GetDMFLights(const StringList& lines, std::vector<dmfLight>& lights)
{
	if (!checkHead(lines, nullptr))
		return false;
	s32 lightLine = 0;
	if (!walkObjects(lines, lightLine, [](const SObject&) {}))
		return false;
	const s32 count = toInt(fieldsOf(lines, lightLine)[0]);
	const f32 inv = 1.f / 255.f;
	for (s64 i = 1; i <= count && lightLine + i < lines.size(); ++i)
	{
		const StringList fields = fieldsOf(lines, lightLine + i);
		if (!isDynamicLight(fields))
			continue;
		dmfLight light;
		light.pos = core::vector3df(toFloat(fields[5]), toFloat(fields[6]), -toFloat(fields[7]));
		light.radius = toFloat(fields[4]);
		light.diffuseColor =
			video::SColorf(toInt(fields[10]) * inv, toInt(fields[11]) * inv, toInt(fields[12]) * inv, 1.f);
		light.specularColor =
			video::SColorf(toInt(fields[13]) * inv, toInt(fields[14]) * inv, toInt(fields[15]) * inv, 1.f);
		lights.push_back(light);
	}
	return true;
}

bool GetDMFWaterPlanes(const StringList& lines, std::vector<dmfWaterPlane>& planes, std::vector<dmfVert>& vertices,
	std::vector<dmfFace>& faces)
{
	dmfHeader header;
	if (!GetDMFHeader(lines, header))
		return false;
	vertices.assign((size_t)header.numWatVertices, dmfVert());
	faces.assign((size_t)header.numWatFaces, dmfFace());
	return readFaces(lines, true, vertices, faces, &planes);
}

bool GetDMFWaterMaterials(const StringList& lines, std::vector<dmfMaterial>& materials, s32 count)
{
	dmfHeader header;
	if (!GetDMFHeader(lines, header))
		return false;
	std::vector<dmfMaterial> all;
	GetDMFMaterials(lines, all, header.numMaterials, false);
	std::vector<dmfVert> vertices;
	std::vector<dmfFace> faces;
	std::vector<dmfWaterPlane> planes;
	GetDMFWaterPlanes(lines, planes, vertices, faces);
	// the materials that water faces use, each once, at most count of them
	std::vector<bool> taken(all.size());
	for (const dmfFace& face : faces)
	{
		if (face.materialID < 0 || (size_t)face.materialID >= all.size() || taken[(size_t)face.materialID])
			continue;
		if ((s32)materials.size() >= count)
			break;
		taken[(size_t)face.materialID] = true;
		materials.push_back(all[(size_t)face.materialID]);
	}
	return true;
}

} // namespace scene
} // namespace ruv

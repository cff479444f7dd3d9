#include "engine/loaders/CRuvMeshFileLoader.h"

#include "engine/core/fast_atof.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cstring>
#include <string>

namespace ruv
{
namespace scene
{

namespace
{

typedef CRuvMeshFileLoader::XMLReader XMLReader;

bool isSpace(c8 c)
{
	return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

//! Element names compare after each character is cut to its low 8 bits.
bool nameIs(const wchar_t* name, const c8* expected)
{
	if (!name)
		return false;
	for (; *expected; ++name, ++expected)
		if (!*name || (c8)(*name & 0xFF) != *expected)
			return false;
	return *name == 0;
}

//! The current text node, each character cut to its low 8 bits.
std::string narrowText(XMLReader* reader)
{
	std::string out;
	const wchar_t* data = reader->getNodeData();
	if (!data)
		return out;
	size_t n = 0;
	while (data[n])
		++n;
	out.resize(n);
	for (size_t i = 0; i < n; ++i)
		out[i] = (c8)(data[i] & 0xFF);
	return out;
}

//! Up to eight hexadecimal digits; false when none starts at the cursor.
bool readHex(const c8** cursor, const c8* end, u32& out)
{
	const c8* p = *cursor;
	u32 value = 0;
	int digits = 0;
	for (; p != end && digits < 8; ++p, ++digits)
	{
		const c8 c = *p;
		u32 d;
		if (c >= '0' && c <= '9')
			d = (u32)(c - '0');
		else if (c >= 'a' && c <= 'f')
			d = (u32)(c - 'a' + 10);
		else if (c >= 'A' && c <= 'F')
			d = (u32)(c - 'A' + 10);
		else
			break;
		value = (value << 4) | d;
	}
	*cursor = p;
	if (!digits)
		return false;
	out = value;
	return true;
}

//! One number field, after the whitespace before it; nothing is skipped after it, so a
//! text that ends in whitespace still shows that more was announced.
f32 field(const c8** p, const c8* end)
{
	CRuvMeshFileLoader::findNextNoneWhiteSpace(p, end);
	return CRuvMeshFileLoader::readFloat(p, end);
}

void readVector(const c8** p, const c8* end, core::vector3df& v)
{
	v.X = field(p, end);
	v.Y = field(p, end);
	v.Z = field(p, end);
}

void readVector(const c8** p, const c8* end, core::vector2df& v)
{
	v.X = field(p, end);
	v.Y = field(p, end);
}

//! Position, normal, colour and texture coordinate: the fields every vertex type starts with.
void readStandardFields(const c8** p, const c8* end, video::S3DVertex& v, video::SColor& color)
{
	readVector(p, end, v.Pos);
	readVector(p, end, v.Normal);
	CRuvMeshFileLoader::findNextNoneWhiteSpace(p, end);
	u32 argb;
	if (readHex(p, end, argb))
		color = video::fromARGB(argb);
	v.Color = color;
	CRuvMeshFileLoader::skipCurrentNoneWhiteSpace(p, end);
	readVector(p, end, v.TCoords);
}

void readFields(const c8** p, const c8* end, video::S3DVertex& v, video::SColor& color)
{
	readStandardFields(p, end, v, color);
}

void readFields(const c8** p, const c8* end, video::S3DVertex2TCoords& v, video::SColor& color)
{
	readStandardFields(p, end, v, color);
	readVector(p, end, v.TCoords2);
}

void readFields(const c8** p, const c8* end, video::S3DVertexTangents& v, video::SColor& color)
{
	readStandardFields(p, end, v, color);
	readVector(p, end, v.Tangent);
	readVector(p, end, v.Binormal);
}

template <class T>
void parseVertices(XMLReader* reader, s32 vertexCount, CMeshBuffer<T>* buffer)
{
	if (!buffer || vertexCount < 1)
		return;
	const std::string text = narrowText(reader);
	if (text.empty())
		return;
	const c8* p = text.c_str();
	const c8* end = p + text.size();
	// the announced count is only a hint: a vertex takes at least two characters
	const u32 hint = (u32)core::min_<size_t>((size_t)vertexCount, text.size() / 2 + 1);
	buffer->Vertices.reallocate(buffer->Vertices.size() + hint);
	// a colour field without digits keeps the colour before it; the first starts opaque white
	video::SColor color(255, 255, 255, 255);
	for (s32 i = 0; i < vertexCount; ++i)
	{
		CRuvMeshFileLoader::findNextNoneWhiteSpace(&p, end);
		T v;
		readFields(&p, end, v, color);
		buffer->Vertices.push_back(v);
		if (p == end)
			break;
	}
}

//! Takes out whole triangles that name a vertex the buffer does not have.
template <class T>
void dropOutOfRangeTriangles(CMeshBuffer<T>* buffer)
{
	core::array<u16>& idx = buffer->Indices;
	const u32 vertexCount = buffer->Vertices.size();
	const u32 count = idx.size();
	u32 kept = 0;
	for (u32 t = 0; t < count; t += 3)
	{
		const u32 n = core::min_(3u, count - t);
		bool inRange = true;
		for (u32 k = 0; k < n; ++k)
			inRange = inRange && idx[t + k] < vertexCount;
		if (!inRange)
			continue;
		for (u32 k = 0; k < n; ++k)
			idx[kept++] = idx[t + k];
	}
	idx.set_used(kept);
}

} // namespace

CRuvMeshFileLoader::CRuvMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs)
{
}

bool CRuvMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && (std::strstr(filename, ".xml") || std::strstr(filename, ".ruvmesh"));
}

IAnimatedMesh* CRuvMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || !FileSystem)
		return nullptr;
	XMLReader* reader = FileSystem->createXMLReader(file);
	if (!reader)
		return nullptr;
	IAnimatedMesh* mesh = nullptr;
	while (reader->read())
	{
		if (reader->getNodeType() != io::EXNT_ELEMENT)
			continue;
		if (nameIs(reader->getNodeName(), "mesh"))
		{
			mesh = readMesh(reader);
			break;
		}
		skipSection(reader, false);
	}
	reader->drop();
	return mesh;
}

void CRuvMeshFileLoader::skipSection(XMLReader* reader, bool reportSkipping)
{
	(void)reportSkipping;
	if (reader->isEmptyElement())
		return;
	u32 depth = 1;
	while (reader->read())
	{
		const io::EXML_NODE_TYPE type = reader->getNodeType();
		if (type == io::EXNT_ELEMENT && !reader->isEmptyElement())
			++depth;
		else if (type == io::EXNT_ELEMENT_END)
			--depth;
		if (depth == 0)
			return;
	}
}

IAnimatedMesh* CRuvMeshFileLoader::readMesh(XMLReader* reader)
{
	SAnimatedMesh* animatedMesh = new (EMH_DEFAULT) SAnimatedMesh();
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	animatedMesh->addMesh(mesh);
	mesh->drop();

	if (!reader->isEmptyElement())
	{
		while (reader->read())
		{
			const io::EXML_NODE_TYPE type = reader->getNodeType();
			if (type == io::EXNT_ELEMENT_END && nameIs(reader->getNodeName(), "mesh"))
				break;
			if (type != io::EXNT_ELEMENT)
				continue;
			const wchar_t* name = reader->getNodeName();
			if (nameIs(name, "boundingBox"))
				continue;
			if (nameIs(name, "buffer"))
			{
				IMeshBuffer* buffer = readMeshBuffer(reader);
				if (buffer)
				{
					mesh->addMeshBuffer(buffer);
					buffer->drop();
				}
				continue;
			}
			skipSection(reader, false);
		}
	}

	mesh->recalculateBoundingBox();
	animatedMesh->recalculateBoundingBox();
	return animatedMesh;
}

IMeshBuffer* CRuvMeshFileLoader::readMeshBuffer(XMLReader* reader)
{
	if (reader->isEmptyElement())
		return nullptr;

	video::SMaterial material;
	SMeshBuffer* standard = nullptr;
	SMeshBufferLightMap* lightMap = nullptr;
	SMeshBufferTangents* tangents = nullptr;
	IMeshBuffer* created = nullptr;
	bool verticesSeen = false;
	s32 vertexCount = 0;
	s32 indexCount = 0;
	bool vertexText = false;
	bool indexText = false;

	while (reader->read())
	{
		const io::EXML_NODE_TYPE type = reader->getNodeType();
		if (type == io::EXNT_ELEMENT_END && nameIs(reader->getNodeName(), "buffer"))
			break;
		if (type == io::EXNT_ELEMENT)
		{
			const wchar_t* name = reader->getNodeName();
			if (nameIs(name, "material"))
			{
				// a self-closing material holds nothing, and reading it would run to a
				// later end tag and swallow the rest of the document
				if (reader->isEmptyElement())
					continue;
				video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
				io::IAttributes* attributes = FileSystem->createEmptyAttributes(driver);
				if (attributes)
				{
					attributes->read(reader, true, L"material");
					if (driver)
						driver->fillMaterialStructureFromAttributes(material, attributes);
					attributes->drop();
				}
			}
			else if (nameIs(name, "vertices"))
			{
				// one buffer per element: a further vertex list is passed over with its text
				if (verticesSeen)
				{
					skipSection(reader, false);
					continue;
				}
				verticesSeen = true;
				core::stringc vertexType(reader->getAttributeValueSafe(L"type"));
				vertexCount = reader->getAttributeValueAsInt(L"vertexCount");
				if (vertexType == "standard")
				{
					standard = new (EMH_DEFAULT) SMeshBuffer();
					standard->Material = material;
					created = standard;
				}
				else if (vertexType == "2tcoords")
				{
					lightMap = new (EMH_DEFAULT) SMeshBufferLightMap();
					lightMap->Material = material;
					created = lightMap;
				}
				else if (vertexType == "tangents")
				{
					tangents = new (EMH_DEFAULT) SMeshBufferTangents();
					tangents->Material = material;
					created = tangents;
				}
				vertexText = true;
			}
			else if (nameIs(name, "indices"))
			{
				indexCount = reader->getAttributeValueAsInt(L"indexCount");
				indexText = true;
			}
		}
		else if (type == io::EXNT_TEXT)
		{
			if (vertexText)
			{
				if (standard)
					readMeshBuffer(reader, vertexCount, standard);
				else if (lightMap)
					readMeshBuffer(reader, vertexCount, lightMap);
				else if (tangents)
					readMeshBuffer(reader, vertexCount, tangents);
				vertexText = false;
			}
			else if (indexText)
			{
				if (standard)
					readIndices(reader, indexCount, standard->Indices);
				else if (lightMap)
					readIndices(reader, indexCount, lightMap->Indices);
				else if (tangents)
					readIndices(reader, indexCount, tangents->Indices);
				indexText = false;
			}
		}
	}

	if (!created)
		return nullptr;
	// indices must name vertices the buffer has before they reach a driver
	if (standard)
		dropOutOfRangeTriangles(standard);
	else if (lightMap)
		dropOutOfRangeTriangles(lightMap);
	else
		dropOutOfRangeTriangles(tangents);
	created->recalculateBoundingBox();
	return created;
}

void CRuvMeshFileLoader::readMeshBuffer(XMLReader* reader, s32 vertexCount, SMeshBuffer* buffer)
{
	parseVertices(reader, vertexCount, buffer);
}

void CRuvMeshFileLoader::readMeshBuffer(XMLReader* reader, s32 vertexCount, SMeshBufferLightMap* buffer)
{
	parseVertices(reader, vertexCount, buffer);
}

void CRuvMeshFileLoader::readMeshBuffer(XMLReader* reader, s32 vertexCount, SMeshBufferTangents* buffer)
{
	parseVertices(reader, vertexCount, buffer);
}

void CRuvMeshFileLoader::readIndices(XMLReader* reader, s32 indexCount, core::array<u16>& indices)
{
	if (indexCount < 1)
		return;
	const std::string text = narrowText(reader);
	if (text.empty())
		return;
	// the announced count is only a hint: an index takes at least two characters; the
	// storage at least doubles when it grows, since a buffer may hold many index lists and
	// reserving exactly for each would move every earlier index again per list
	const u32 need = indices.size() + (u32)core::min_<size_t>((size_t)indexCount, text.size() / 2 + 1);
	if (need > indices.allocated_size())
		indices.reallocate(need > indices.allocated_size() * 2 ? need : indices.allocated_size() * 2);
	const c8* p = text.c_str();
	const c8* end = p + text.size();
	for (s32 i = 0; i < indexCount; ++i)
	{
		findNextNoneWhiteSpace(&p, end);
		const c8* start = p;
		indices.push_back((u16)(core::truncToS32(readFloat(&p, end)) & 0xFFFF));
		// a field that is no number reads 0 and is passed over, so the count cannot outrun the text
		if (p == start)
			skipCurrentNoneWhiteSpace(&p, end);
		if (p == end)
			break;
	}
}

void CRuvMeshFileLoader::readFloatsInsideElement(XMLReader* reader, f32* values, u32 count)
{
	if (reader->isEmptyElement())
		return;
	while (reader->read())
	{
		const io::EXML_NODE_TYPE type = reader->getNodeType();
		if (type == io::EXNT_TEXT)
		{
			const std::string text = narrowText(reader);
			const c8* p = text.c_str();
			const c8* end = p + text.size();
			for (u32 i = 0; i < count; ++i)
			{
				findNextNoneWhiteSpace(&p, end);
				values[i] = p != end ? readFloat(&p, end) : 0.f;
			}
		}
		else if (type == io::EXNT_ELEMENT_END)
			return;
	}
}

f32 CRuvMeshFileLoader::readFloat(const c8** cursor, const c8* end)
{
	f32 value = 0.f;
	// the texts here are terminated copies, so the number reader stops at their end
	if (*cursor != end)
		*cursor = core::fast_atof_advance(*cursor, value);
	return value;
}

void CRuvMeshFileLoader::findNextNoneWhiteSpace(const c8** cursor, const c8* end)
{
	const c8* p = *cursor;
	while (p != end && isSpace(*p))
		++p;
	*cursor = p;
}

void CRuvMeshFileLoader::skipCurrentNoneWhiteSpace(const c8** cursor, const c8* end)
{
	const c8* p = *cursor;
	while (p != end && !isSpace(*p))
		++p;
	*cursor = p;
}

} // namespace scene
} // namespace ruv

#include "engine/loaders/COBJMeshFileLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/fast_atof.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMap.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshManipulator.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace ruv
{
namespace scene
{

//! One material of the file (and, with groups honoured, of one group): its buffer
//! and the map that welds equal corners into one vertex.
struct COBJMeshFileLoader::SObjMtl
{
	SObjMtl() : MeshBuffer(new (EMH_DEFAULT) SMeshBuffer()), Illumination(0), NeedsNormals(false)
	{
		video::SMaterial& m = MeshBuffer->Material;
		m.setShininess(0.f);
		m.setAmbientColor(video::SColor(255, 51, 51, 51));
		m.setDiffuseColor(video::SColor(255, 204, 204, 204));
		m.setSpecularColor(video::SColor(255, 255, 255, 255));
	}
	//! A copy of a template's name, illumination and material with a buffer of its own.
	explicit SObjMtl(const SObjMtl& o)
		: MeshBuffer(new (EMH_DEFAULT) SMeshBuffer()), Name(o.Name), Illumination(o.Illumination),
		  NeedsNormals(false)
	{
		MeshBuffer->Material = o.MeshBuffer->Material;
	}
	SObjMtl& operator=(const SObjMtl&) = delete;
	~SObjMtl()
	{
		for (u32 i = 0; i < FullBuffers.size(); ++i)
			FullBuffers[i]->drop();
		MeshBuffer->drop();
	}

	//! Moves on to a fresh buffer of the same material once 16-bit indices run out.
	void startNewBuffer()
	{
		FullBuffers.push_back(MeshBuffer);
		SMeshBuffer* next = new (EMH_DEFAULT) SMeshBuffer();
		next->Material = MeshBuffer->Material;
		MeshBuffer = next;
		VertexMap.clear();
	}

	core::map<video::S3DVertex, s32> VertexMap;
	SMeshBuffer* MeshBuffer;
	//! Earlier buffers of this material that reached 65,536 vertices, in order.
	core::array<SMeshBuffer*> FullBuffers;
	core::stringc Name;
	core::stringc Group;
	u8 Illumination;
	bool NeedsNormals;
};

namespace
{

const u32 WordLength = 512;

bool isWhite(c8 c)
{
	return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

bool isDigit(c8 c)
{
	return c >= '0' && c <= '9';
}

//! The text at pos starts with prefix, entirely before end.
bool startsWith(const c8* pos, const c8* end, const c8* prefix)
{
	const size_t n = std::strlen(prefix);
	return (size_t)(end - pos) >= n && std::memcmp(pos, prefix, n) == 0;
}

//! A word starts with an option's own text.
bool optionIs(const c8* word, const c8* option)
{
	return std::strncmp(word, option, std::strlen(option)) == 0;
}

//! Reads a whole file into memory, or gives false; the size is checked before the allocation.
bool readWholeFile(io::IReadFile* file, std::vector<c8>& out)
{
	const long size = file->getSize();
	const core::CheckedSize bytes(size, limits::MaxMeshFileBytes);
	if (!bytes.ok() || bytes.value() == 0)
		return false;
	out.assign((size_t)bytes.value(), 0);
	file->read(out.data(), (u32)out.size());
	return true;
}

//! A channel from a float factor of 255: truncated, its low 8 bits kept.
u32 channel(f32 v)
{
	return (u32)core::truncToS32(v * 255.0f) & 0xFFu;
}

} // namespace

COBJMeshFileLoader::COBJMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
	if (FileSystem)
		FileSystem->grab();
}

COBJMeshFileLoader::~COBJMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool COBJMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".obj");
}

const c8* COBJMeshFileLoader::goFirstWord(const c8* buf, const c8* end, bool acrossNewlines)
{
	while (buf != end && isWhite(*buf))
	{
		if (!acrossNewlines && *buf == '\n')
			break;
		++buf;
	}
	return buf;
}

const c8* COBJMeshFileLoader::goNextWord(const c8* buf, const c8* end, bool acrossNewlines)
{
	while (buf != end && !isWhite(*buf))
		++buf;
	return goFirstWord(buf, end, acrossNewlines);
}

const c8* COBJMeshFileLoader::goNextLine(const c8* buf, const c8* end)
{
	while (buf != end && *buf != '\n' && *buf != '\r')
		++buf;
	return goFirstWord(buf, end, true);
}

u32 COBJMeshFileLoader::copyWord(c8* out, const c8* in, u32 outLength, const c8* end)
{
	if (!outLength)
		return 0;
	if (!in)
	{
		*out = 0;
		return 0;
	}
	u32 i = 0;
	while (i + 1 < outLength && in + i != end && in[i] && !isWhite(in[i]))
	{
		out[i] = in[i];
		++i;
	}
	out[i] = 0;
	return i;
}

core::stringc COBJMeshFileLoader::copyLine(const c8* in, const c8* end)
{
	if (!in)
		return core::stringc();
	const c8* p = in;
	while (p != end && *p != '\n' && *p != '\r')
		++p;
	if (p != end)
		++p;
	return core::stringc(in, (u32)(p - in));
}

const c8* COBJMeshFileLoader::goAndCopyNextWord(c8* out, const c8* in, u32 outLength, const c8* end)
{
	in = goNextWord(in, end, false);
	copyWord(out, in, outLength, end);
	return in;
}

const c8* COBJMeshFileLoader::readVec3(const c8* pos, core::vector3df& vec, const c8* end)
{
	c8 word[256];
	pos = goAndCopyNextWord(word, pos, sizeof(word), end);
	vec.X = -core::fast_atof(word);
	pos = goAndCopyNextWord(word, pos, sizeof(word), end);
	vec.Y = core::fast_atof(word);
	pos = goAndCopyNextWord(word, pos, sizeof(word), end);
	vec.Z = core::fast_atof(word);
	return pos;
}

const c8* COBJMeshFileLoader::readVec2(const c8* pos, core::vector2df& vec, const c8* end)
{
	c8 word[256];
	pos = goAndCopyNextWord(word, pos, sizeof(word), end);
	vec.X = core::fast_atof(word);
	pos = goAndCopyNextWord(word, pos, sizeof(word), end);
	vec.Y = -core::fast_atof(word);
	return pos;
}

const c8* COBJMeshFileLoader::readBool(const c8* pos, bool& flag, const c8* end)
{
	c8 word[8];
	pos = goAndCopyNextWord(word, pos, sizeof(word), end);
	flag = std::strcmp(word, "off") != 0;
	return pos;
}

bool COBJMeshFileLoader::retrieveVertexIndices(const c8* word, s32* idx, const c8* end, u32 positionCount,
	u32 texCoordCount, u32 normalCount)
{
	const u32 counts[3] = {positionCount, texCoordCount, normalCount};
	const c8* p = goFirstWord(word, end, true);
	if (p == end)
		return true;
	// 15 characters are kept; further ones of a run are dropped
	c8 number[16];
	u32 length = 0;
	u32 kind = 0;
	for (; p != end; ++p)
	{
		const c8 c = *p;
		if (isDigit(c) || c == '-')
		{
			if (length < sizeof(number) - 1)
				number[length++] = c;
			continue;
		}
		if (c != '/' && c != ' ' && c != 0)
			continue;

		// close the number: 1-based from the front, or -n counted back from the end
		const bool fromEnd = length && number[0] == '-';
		u32 i = fromEnd ? 1 : 0;
		u32 n = 0;
		bool digits = false;
		for (; i < length && isDigit(number[i]); ++i, digits = true)
			n = n * 10u + (u32)(number[i] - '0');
		s64 value = -1;
		if (fromEnd)
			value = (s64)counts[kind] - (s64)n;
		else if (digits)
			value = (s64)n - 1;
		// an index outside its list counts as absent
		idx[kind] = (value >= 0 && value < (s64)counts[kind]) ? (s32)value : -1;
		length = 0;

		if (c == '/')
		{
			kind = (kind + 1) % 3;
			continue;
		}
		for (u32 k = kind + 1; k < 3; ++k)
			idx[k] = -1;
		return true;
	}
	return true;
}

COBJMeshFileLoader::SObjMtl* COBJMeshFileLoader::findMtl(const core::stringc& name, const core::stringc& group)
{
	// the first material of that name and group, else a copy of the last one of that
	// name without a group, for this group
	const std::string key(name.c_str(), name.size());
	const auto exact = MtlByNameAndGroup.find(std::make_pair(key, std::string(group.c_str(), group.size())));
	if (exact != MtlByNameAndGroup.end())
		return exact->second;
	const auto templ = MtlTemplateByName.find(key);
	if (templ == MtlTemplateByName.end())
		return nullptr;
	SObjMtl* made = new (EMH_DEFAULT) SObjMtl(*templ->second);
	made->Group = group;
	addMtl(made);
	return made;
}

void COBJMeshFileLoader::addMtl(SObjMtl* material)
{
	Materials.push_back(material);
	std::string name(material->Name.c_str(), material->Name.size());
	MtlByNameAndGroup.emplace(std::make_pair(name, std::string(material->Group.c_str(), material->Group.size())), material);
	if (material->Group.size() == 0)
		MtlTemplateByName[name] = material;
}

void COBJMeshFileLoader::cleanUp()
{
	for (u32 i = 0; i < Materials.size(); ++i)
		delete Materials[i];
	Materials.clear();
	MtlByNameAndGroup.clear();
	MtlTemplateByName.clear();
	MtlFilesRead.clear();
	NormalMaps.clear();
}

IAnimatedMesh* COBJMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file || !FileSystem)
		return nullptr;
	std::vector<c8> text;
	if (!readWholeFile(file, text))
		return nullptr;

	SObjMtl* current = new (EMH_DEFAULT) SObjMtl();
	addMtl(current);
	core::stringc relPath = FileSystem->getFileDir(file->getFileName());
	relPath += "/";
	io::IAttributes* parameters = SceneManager ? SceneManager->getParameters() : nullptr;
	const bool ignoreGroups = parameters && parameters->getAttributeAsBool("OBJ_IgnoreGroups");

	core::array<core::vector3df> positions;
	core::array<core::vector3df> normals;
	core::array<core::vector2df> texCoords;
	core::stringc groupName;
	c8 word[WordLength];
	std::vector<video::S3DVertex> faceCorners;
	core::array<s32> faceIndices;

	const c8* p = text.data();
	const c8* const end = p + text.size();
	while (p != end)
	{
		// every look-ahead stops at the end of the text
		const c8 next = p + 1 != end ? p[1] : 0;
		switch (*p)
		{
		case 'v':
			if (next == ' ')
			{
				core::vector3df v;
				p = readVec3(p, v, end);
				positions.push_back(v);
			}
			else if (next == 'n')
			{
				core::vector3df v;
				p = readVec3(p, v, end);
				normals.push_back(v);
			}
			else if (next == 't')
			{
				core::vector2df v;
				p = readVec2(p, v, end);
				texCoords.push_back(v);
			}
			break;
		case 'g':
			p = goAndCopyNextWord(word, p, WordLength, end);
			if (!ignoreGroups)
				groupName = word[0] ? word : "default";
			break;
		case 'u':
		{
			p = goAndCopyNextWord(word, p, WordLength, end);
			SObjMtl* found = findMtl(core::stringc(word), groupName);
			if (found)
				current = found;
			break;
		}
		case 'm':
			p = goAndCopyNextWord(word, p, WordLength, end);
			readMTL(word, relPath);
			break;
		case 's':
			p = goAndCopyNextWord(word, p, WordLength, end);
			break;
		case 'f':
		{
			const video::SColor color = current->MeshBuffer->Material.getDiffuseColor();
			// the line is scanned in place, up to and including its line end
			const c8* lend = p;
			while (lend != end && *lend != '\n' && *lend != '\r')
				++lend;
			if (lend != end)
				++lend;
			const c8* lp = goNextWord(p, lend);
			faceCorners.clear();
			bool valid = true;
			while (lp != lend && *lp)
			{
				s32 idx[3] = {-1, -1, -1};
				const u32 n = copyWord(word, lp, WordLength, lend);
				retrieveVertexIndices(word, idx, word + n + 1, positions.size(), texCoords.size(), normals.size());
				// a corner naming no stored position spoils the whole face
				if (idx[0] < 0)
				{
					valid = false;
					break;
				}
				video::S3DVertex v;
				v.Pos = positions[(u32)idx[0]];
				v.TCoords = idx[1] >= 0 ? texCoords[(u32)idx[1]] : core::vector2df(0.f, 0.f);
				if (idx[2] >= 0)
					v.Normal = normals[(u32)idx[2]];
				else
				{
					v.Normal.set(0.f, 0.f, 0.f);
					current->NeedsNormals = true;
				}
				v.Color = color;
				faceCorners.push_back(v);
				lp = goNextWord(lp, lend);
			}
			if (!valid || faceCorners.size() > 65536)
				break;

			// a face that would take the buffer past what 16-bit indices address
			// goes on in a fresh buffer of the same material
			faceIndices.set_used(0);
			u32 fresh = 0;
			for (const video::S3DVertex& v : faceCorners)
			{
				auto* node = current->VertexMap.find(v);
				faceIndices.push_back(node ? node->getValue() : -1);
				fresh += node ? 0 : 1;
			}
			const bool restart = current->MeshBuffer->Vertices.size() + fresh > 65536;
			if (restart)
				current->startNewBuffer();

			SMeshBuffer* buffer = current->MeshBuffer;
			for (u32 k = 0; k < faceIndices.size(); ++k)
			{
				if (!restart && faceIndices[k] >= 0)
					continue;
				// a corner met earlier in this face is welded to the vertex it added
				const video::S3DVertex& v = faceCorners[k];
				auto* node = current->VertexMap.find(v);
				if (node)
					faceIndices[k] = node->getValue();
				else
				{
					buffer->Vertices.push_back(v);
					const s32 index = (s32)buffer->Vertices.size() - 1;
					current->VertexMap.insert(v, index);
					faceIndices[k] = index;
				}
			}
			for (u32 i = 1; i + 1 < faceIndices.size(); ++i)
			{
				buffer->Indices.push_back((u16)faceIndices[i + 1]);
				buffer->Indices.push_back((u16)faceIndices[i]);
				buffer->Indices.push_back((u16)faceIndices[0]);
			}
			faceIndices.reallocate(32);
			break;
		}
		default:
			break;
		}
		p = goNextLine(p, end);
	}

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : nullptr;
	for (u32 m = 0; m < Materials.size(); ++m)
	{
		SObjMtl* record = Materials[m];
		for (u32 b = 0; b <= record->FullBuffers.size(); ++b)
		{
			SMeshBuffer* buffer = b < record->FullBuffers.size() ? record->FullBuffers[b] : record->MeshBuffer;
			if (buffer->Indices.size() == 0)
				continue;
			buffer->recalculateBoundingBox();
			if (record->NeedsNormals && manipulator)
				manipulator->recalculateNormals(buffer, false, false);
			if (buffer->Material.getMaterialType() == video::EMT_PARALLAX_MAP_SOLID && manipulator)
			{
				SMesh* single = new (EMH_DEFAULT) SMesh();
				single->addMeshBuffer(buffer);
				IMesh* tangents = manipulator->createMeshWithTangents(single, false, false, false);
				if (tangents)
				{
					mesh->addMeshBuffer(tangents->getMeshBuffer(0));
					tangents->drop();
				}
				single->drop();
			}
			else
				mesh->addMeshBuffer(buffer);
		}
	}

	SAnimatedMesh* result = nullptr;
	if (mesh->getMeshBufferCount())
	{
		mesh->recalculateBoundingBox();
		result = new (EMH_DEFAULT) SAnimatedMesh();
		result->Type = EAMT_OBJ;
		result->addMesh(mesh);
		result->recalculateBoundingBox();
	}
	cleanUp();
	mesh->drop();
	return result;
}

void COBJMeshFileLoader::readMTL(const c8* fileName, const core::stringc& relPath)
{
	// a library named again would only add equal copies of its materials, reading the
	// whole library again for each line that names it
	if (!MtlFilesRead.insert(fileName).second)
		return;
	io::IReadFile* file = nullptr;
	if (FileSystem->existFile(fileName))
		file = FileSystem->createAndOpenFile(fileName);
	else
		file = FileSystem->createAndOpenFile((relPath + fileName).c_str());
	if (!file)
		return;
	std::vector<c8> text;
	const bool read = readWholeFile(file, text);
	file->drop();
	if (!read)
		return;

	SObjMtl* current = nullptr;
	c8 word[WordLength];
	const c8* p = text.data();
	const c8* const end = p + text.size();
	while (p != end)
	{
		const c8 first = *p;
		const c8 next = p + 1 != end ? p[1] : 0;
		if (first == 'n')
		{
			if (current)
				addMtl(current);
			p = goAndCopyNextWord(word, p, WordLength, end);
			current = new (EMH_DEFAULT) SObjMtl();
			current->Name = word;
		}
		else if (current)
		{
			video::SMaterial& material = current->MeshBuffer->Material;
			switch (first)
			{
			case 'K':
			{
				video::SColor color;
				if (next == 'a')
				{
					p = readColor(p, color, end);
					material.setAmbientColor(color);
				}
				else if (next == 'd')
				{
					p = readColor(p, color, end);
					material.setDiffuseColor(color);
				}
				else if (next == 'e')
				{
					p = readColor(p, color, end);
					material.setEmissiveColor(color);
				}
				else if (next == 's')
				{
					p = readColor(p, color, end);
					material.setSpecularColor(color);
				}
				break;
			}
			case 'N':
				if (next == 's')
				{
					c8 value[16];
					p = goAndCopyNextWord(value, p, sizeof(value), end);
					material.setShininess(core::fast_atof(value) * 0.128f);
				}
				else if (next == 'i')
					p = goAndCopyNextWord(word, p, WordLength, end);
				break;
			case 'd':
			case 'T':
			{
				if (first == 'T' && next != 'f')
					break;
				c8 value[16];
				f32 v;
				if (first == 'd')
				{
					p = goAndCopyNextWord(value, p, sizeof(value), end);
					v = core::fast_atof(value);
				}
				else
				{
					p = goAndCopyNextWord(value, p, sizeof(value), end);
					f32 sum = core::fast_atof(value);
					p = goAndCopyNextWord(value, p, sizeof(value), end);
					sum += core::fast_atof(value);
					p = goAndCopyNextWord(value, p, sizeof(value), end);
					sum += core::fast_atof(value);
					v = sum / 3.0f;
				}
				video::SColor diffuse = material.getDiffuseColor();
				diffuse.setAlpha(channel(v));
				material.setDiffuseColor(diffuse);
				if (v < 1.0f)
					material.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
				break;
			}
			case 'i':
			{
				c8 value[16];
				p = goAndCopyNextWord(value, p, sizeof(value), end);
				current->Illumination = (u8)(std::strtol(value, nullptr, 10) & 0xFF);
				break;
			}
			case 'b':
			case 'm':
				p = readTextures(p, end, current, relPath);
				break;
			default:
				break;
			}
		}
		p = goNextLine(p, end);
	}
	if (current)
		addMtl(current);
}

const c8* COBJMeshFileLoader::readColor(const c8* pos, video::SColor& color, const c8* end)
{
	c8 value[16];
	color.setAlpha(255);
	pos = goAndCopyNextWord(value, pos, sizeof(value), end);
	color.setRed(channel(core::fast_atof(value)));
	pos = goAndCopyNextWord(value, pos, sizeof(value), end);
	color.setGreen(channel(core::fast_atof(value)));
	pos = goAndCopyNextWord(value, pos, sizeof(value), end);
	color.setBlue(channel(core::fast_atof(value)));
	return pos;
}

const c8* COBJMeshFileLoader::readTextures(const c8* pos, const c8* end, SObjMtl* material,
	const core::stringc& relPath)
{
	enum Kind
	{
		Diffuse,
		Bump,
		Opacity,
		Reflection
	};
	Kind kind = Diffuse;
	if (startsWith(pos, end, "map_bump") || startsWith(pos, end, "bump"))
		kind = Bump;
	else if (startsWith(pos, end, "map_d"))
		kind = Opacity;
	else if (startsWith(pos, end, "map_refl"))
		kind = Reflection;
	video::SMaterial& m = material->MeshBuffer->Material;

	bool clamp = false;
	c8 word[WordLength];
	pos = goAndCopyNextWord(word, pos, WordLength, end);
	while (word[0] == '-')
	{
		if (optionIs(word, "-bm"))
		{
			pos = goAndCopyNextWord(word, pos, WordLength, end);
			m.setMaterialTypeParam(core::fast_atof(word));
		}
		else if (optionIs(word, "-blendu") || optionIs(word, "-blendv") || optionIs(word, "-cc") ||
			optionIs(word, "-texres") || optionIs(word, "-type"))
			pos = goAndCopyNextWord(word, pos, WordLength, end);
		else if (optionIs(word, "-clamp"))
			pos = readBool(pos, clamp, end);
		else if (optionIs(word, "-mm"))
		{
			pos = goAndCopyNextWord(word, pos, WordLength, end);
			pos = goAndCopyNextWord(word, pos, WordLength, end);
		}
		else if (optionIs(word, "-o") || optionIs(word, "-s") || optionIs(word, "-t"))
		{
			pos = goAndCopyNextWord(word, pos, WordLength, end);
			pos = goAndCopyNextWord(word, pos, WordLength, end);
			if (isDigit(word[0]))
			{
				pos = goAndCopyNextWord(word, pos, WordLength, end);
				if (isDigit(word[0]))
					pos = goAndCopyNextWord(word, pos, WordLength, end);
			}
			continue;
		}
		pos = goAndCopyNextWord(word, pos, WordLength, end);
	}
	if (kind == Bump && isDigit(word[0]))
	{
		m.setMaterialTypeParam(core::fast_atof(word));
		pos = goAndCopyNextWord(word, pos, WordLength, end);
	}
	for (c8* c = word; *c; ++c)
		if (*c == '\\')
			*c = '/';

	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	// a statement without a name would open the library's folder itself
	if (!driver || !word[0])
		return pos;
	video::ITexture* texture = FileSystem->existFile(word) ? driver->getTexture(word)
							       : driver->getTexture(relPath + word);
	if (!texture)
		return pos;
	if (clamp)
	{
		texture->setWrapS(video::ETW_CLAMP);
		texture->setWrapT(video::ETW_CLAMP);
	}
	switch (kind)
	{
	case Diffuse:
		m.setTexture(0, texture);
		break;
	case Bump:
	{
		// the driver's texture is shared: it is made a normal map once per load
		bool converted = false;
		for (u32 i = 0; i < NormalMaps.size() && !converted; ++i)
			converted = NormalMaps[i] == texture;
		if (!converted)
		{
			driver->makeNormalMapTexture(texture, 6.0f);
			NormalMaps.push_back(texture);
		}
		m.setTexture(1, texture);
		m.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
		m.setMaterialTypeParam(0.035f);
		break;
	}
	case Opacity:
		m.setTexture(0, texture);
		m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
		break;
	case Reflection:
		break;
	}
	video::SColor diffuse = m.getDiffuseColor();
	diffuse.setRed(255);
	diffuse.setGreen(255);
	diffuse.setBlue(255);
	m.setDiffuseColor(diffuse);
	return pos;
}

} // namespace scene
} // namespace ruv

#include "engine/loaders/CLMTSMeshFileLoader.h"

#include "engine/core/ruvByteLoad.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

const u32 LMTS_TEXTURE_BYTES = 258;
const u32 LMTS_SUBSET_BYTES = 12;
const u32 LMTS_VERTEX_BYTES = 28;
//! Whole triangles that 16-bit indices address in one buffer.
const u32 LMTS_MAX_BUFFER_TRIANGLES = 21845;

bool readTag(core::ByteReader& in, const c8* tag)
{
	const u8* p = in.bytes(4);
	return p && !std::memcmp(p, tag, 4);
}

} // namespace

CLMTSMeshFileLoader::CLMTSMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver,
	io::IAttributes* parameters)
	: FileSystem(fs), Driver(driver), Parameters(parameters), TriangleData(nullptr), TriangleCount(0)
{
	std::memset(&Header, 0, sizeof(Header));
	if (FileSystem)
		FileSystem->grab();
	if (Driver)
		Driver->grab();
}

CLMTSMeshFileLoader::~CLMTSMeshFileLoader()
{
	cleanup();
	if (Driver)
		Driver->drop();
	if (FileSystem)
		FileSystem->drop();
}

bool CLMTSMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".lmts");
}

void CLMTSMeshFileLoader::cleanup()
{
	std::vector<STexture>().swap(Textures);
	std::vector<SSubset>().swap(Subsets);
	TriangleData = nullptr;
	TriangleCount = 0;
	SubsetBuffers.clear();
}

IAnimatedMesh* CLMTSMeshFileLoader::createMesh(io::IReadFile* file)
{
	MeshFileView data;
	if (!data.open(file))
	{
		os::Printer::log("LMTS ERROR: wrong header magic id!", ELL_ERROR);
		return nullptr;
	}
	core::ByteReader in(data.data(), data.size());
	const bool magic = readTag(in, "LMTS");
	in.skip(8);
	Header.TextureCount = in.le16();
	Header.SubsetCount = in.le16();
	Header.TriangleCount = in.le32();
	in.skip(4);
	if (!magic || !in.ok())
	{
		os::Printer::log("LMTS ERROR: wrong header magic id!", ELL_ERROR);
		return nullptr;
	}
	if (!readTag(in, "TEXT"))
	{
		os::Printer::log("LMTS ERROR: wrong texture magic id!", ELL_ERROR);
		return nullptr;
	}

	// a table longer than the bytes left leaves no room for the next section's tag
	if (!core::CheckedSize(Header.TextureCount, in.left()).mul(LMTS_TEXTURE_BYTES).ok())
	{
		os::Printer::log("LMTS ERROR: wrong subset magic id!", ELL_ERROR);
		return nullptr;
	}
	core::array<u32> ordinals;
	u32 lightmapCount = 0;
	u32 textureCount = 0;
	Textures.resize(Header.TextureCount);
	for (STexture& t : Textures)
	{
		const u8* name = in.bytes(256);
		u32 len = 0;
		while (name && len < 256 && name[len])
			++len;
		if (len)
			std::memcpy(t.Name, name, len);
		t.Name[len] = 0;
		t.Flags = in.le16();
		ordinals.push_back((t.Flags & 1) ? lightmapCount++ : textureCount++);
	}
	if (!readTag(in, "SUBS"))
	{
		os::Printer::log("LMTS ERROR: wrong subset magic id!", ELL_ERROR);
		cleanup();
		return nullptr;
	}
	if (!core::CheckedSize(Header.SubsetCount, in.left()).mul(LMTS_SUBSET_BYTES).ok())
	{
		os::Printer::log("LMTS ERROR: wrong triangle magic id!", ELL_ERROR);
		cleanup();
		return nullptr;
	}
	Subsets.resize(Header.SubsetCount);
	for (SSubset& s : Subsets)
	{
		s.Offset = in.le32();
		s.Count = in.le32();
		s.TextID = in.le16();
		s.LMapID = in.le16();
	}
	if (!readTag(in, "TRIS"))
	{
		os::Printer::log("LMTS ERROR: wrong triangle magic id!", ELL_ERROR);
		cleanup();
		return nullptr;
	}
	// triangles the file does not hold are not there
	const u64 present = in.left() / (3 * LMTS_VERTEX_BYTES);
	const u32 triangles = (u32)(Header.TriangleCount < present ? Header.TriangleCount : present);
	TriangleCount = triangles;
	TriangleData = in.bytes((size_t)triangles * 3 * LMTS_VERTEX_BYTES);

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	constructMesh(mesh, data.size());
	loadTextures(mesh, lightmapCount, textureCount, ordinals);
	cleanup();

	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_LMTS;
	result->addMesh(mesh);
	result->recalculateBoundingBox();
	mesh->drop();
	return result;
}

void CLMTSMeshFileLoader::constructMesh(SMesh* mesh, u64 fileBytes)
{
	const u64 triangles = TriangleCount;
	// Subsets may name the same triangles, but all of them together copy no more
	// triangle records than the file's bytes could hold: twelve bytes of subset
	// would otherwise copy every triangle again. Ranges that do not overlap always fit.
	u64 unclaimed = fileBytes / (3 * LMTS_VERTEX_BYTES);
	SubsetBuffers.assign(Subsets.size(), std::vector<IMeshBuffer*>());
	for (size_t i = 0; i < Subsets.size(); ++i)
	{
		const SSubset& s = Subsets[i];
		// a range past the triangles keeps what exists of it
		const u64 first = s.Offset < triangles ? s.Offset : triangles;
		u64 last = (u64)s.Offset + s.Count < triangles ? (u64)s.Offset + s.Count : triangles;
		if (last - first > unclaimed)
			last = first + unclaimed;
		unclaimed -= last - first;
		SMeshBufferLightMap* buffer = nullptr;
		u32 inBuffer = 0;
		for (u64 t = first; t < last || !buffer; ++t)
		{
			if (!buffer || inBuffer == LMTS_MAX_BUFFER_TRIANGLES)
			{
				buffer = new (EMH_DEFAULT) SMeshBufferLightMap();
				buffer->Material.setMaterialType(video::EMT_LIGHTMAP);
				buffer->Material.setFlag(video::EMF_LIGHTING, false);
				mesh->addMeshBuffer(buffer);
				buffer->drop();
				SubsetBuffers[i].push_back(buffer);
				inBuffer = 0;
				const u64 rest = last - t;
				const u32 reserve = (u32)(rest < LMTS_MAX_BUFFER_TRIANGLES ? rest : LMTS_MAX_BUFFER_TRIANGLES) * 3;
				buffer->Vertices.reallocate(reserve);
				buffer->Indices.reallocate(reserve);
			}
			if (t >= last)
				break;
			// the buffer has room for its whole share of the subset: filled in place
			const u32 k = buffer->Vertices.size();
			buffer->Vertices.set_used(k + 3);
			buffer->Indices.set_used(k + 3);
			video::S3DVertex2TCoords* out = buffer->Vertices.pointer() + k;
			u16* index = buffer->Indices.pointer() + k;
			const u8* src = TriangleData + (size_t)t * 3 * LMTS_VERTEX_BYTES;
			for (u32 c = 0; c < 3; ++c, src += LMTS_VERTEX_BYTES)
			{
				out[c].Pos.set(core::getF32LE(src), core::getF32LE(src + 4), core::getF32LE(src + 8));
				out[c].Color = video::SColor(255, 255, 255, 255);
				out[c].TCoords.set(core::getF32LE(src + 12), core::getF32LE(src + 16));
				out[c].TCoords2.set(core::getF32LE(src + 20), core::getF32LE(src + 24));
			}
			const core::vector3df& p0 = out[0].Pos;
			const core::vector3df& p1 = out[1].Pos;
			const core::vector3df& p2 = out[2].Pos;
			core::vector3df n = (p2 - p0).crossProduct(p1 - p0);
			const f32 len2 = n.getLengthSQ();
			if (len2 != 0.f)
				n /= std::sqrt(len2);
			for (u32 c = 0; c < 3; ++c)
			{
				out[c].Normal = n;
				index[c] = (u16)(k + c);
			}
			buffer->Vertices.set_sorted(false);
			buffer->Indices.set_sorted(false);
			++inBuffer;
		}
	}
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
		mesh->getMeshBuffer(i)->recalculateBoundingBox();
	mesh->recalculateBoundingBox();
}

void CLMTSMeshFileLoader::loadTextures(SMesh* mesh, u32 lightmapCount, u32 textureCount,
	const core::array<u32>& ordinals)
{
	if (!Driver || !FileSystem)
		return;
	std::vector<video::ITexture*> textures(textureCount, nullptr);
	std::vector<video::ITexture*> lightmaps(lightmapCount, nullptr);
	core::stringc path;
	if (Parameters)
		path = Parameters->getAttributeAsString("LMTS_TexturePath");

	u32 nextTexture = 0;
	u32 nextLightmap = 0;
	for (const STexture& t : Textures)
	{
		const core::stringc name = path + t.Name;
		video::ITexture* texture = nullptr;
		if (FileSystem->existFile(name))
			texture = Driver->getTexture(name);
		else
		{
			c8 message[400];
			std::snprintf(message, sizeof(message), "LMTS WARNING: Texture does not exist: %s", name.c_str());
			os::Printer::log(message, ELL_WARNING);
		}
		if (t.Flags & 1)
			lightmaps[nextLightmap++] = texture;
		else
			textures[nextTexture++] = texture;
	}

	for (size_t i = 0; i < Subsets.size(); ++i)
	{
		const SSubset& s = Subsets[i];
		// an index naming a record of the other kind gives no texture
		video::ITexture* texture = nullptr;
		if (s.TextID < Header.TextureCount && !(Textures[s.TextID].Flags & 1))
			texture = textures[ordinals[s.TextID]];
		video::ITexture* lightmap = nullptr;
		if (s.LMapID < Header.TextureCount && (Textures[s.LMapID].Flags & 1))
			lightmap = lightmaps[ordinals[s.LMapID]];
		for (IMeshBuffer* b : SubsetBuffers[i])
		{
			video::SMaterial& m = b->getMaterial();
			if (s.TextID < Header.TextureCount)
				m.setTexture(0, texture);
			if (s.LMapID < Header.TextureCount)
				m.setTexture(1, lightmap);
			if (!m.getTexture(1))
				m.setMaterialType(video::EMT_SOLID);
		}
	}
}

} // namespace scene
} // namespace ruv

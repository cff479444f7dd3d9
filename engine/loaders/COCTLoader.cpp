#include "engine/loaders/COCTLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/image/CImage.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>
#include <map>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

const u32 OCT_HEADER_BYTES = 20;
const u32 OCT_VERTEX_BYTES = 28;
const u32 OCT_FACE_BYTES = 32;
const u32 OCT_TEXTURE_BYTES = 68;
const u32 OCT_LIGHTMAP_SIDE = 128;
const u32 OCT_LIGHTMAP_BYTES = 4 + OCT_LIGHTMAP_SIDE * OCT_LIGHTMAP_SIDE * 3;
const u32 OCT_LIGHT_BYTES = 28;
//! 16-bit indices: a buffer that would pass this many vertices is continued in another.
const u32 OCT_MAX_BUFFER_VERTICES = 65535;

struct SOctHeader
{
	u32 numVerts;
	u32 numFaces;
	u32 numTextures;
	u32 numLightmaps;
	u32 numLights;
};

struct SOctVert
{
	f32 tc[2];
	f32 lc[2];
	f32 pos[3];
};

struct SOctFace
{
	u32 firstVert;
	u32 numVerts;
	s32 textureID;
	s32 lightmapID;
};

SOctHeader readHeader(core::ByteReader& in)
{
	SOctHeader h;
	h.numVerts = in.le32();
	h.numFaces = in.le32();
	h.numTextures = in.le32();
	h.numLightmaps = in.le32();
	h.numLights = in.le32();
	return h;
}

//! The bytes from the header's end to the lights, or -1 when they pass the cap.
s64 tableBytes(const SOctHeader& h, u64 cap)
{
	const s64 parts[] = {core::CheckedSize::product(h.numVerts, OCT_VERTEX_BYTES, cap),
		core::CheckedSize::product(h.numFaces, OCT_FACE_BYTES, cap),
		core::CheckedSize::product(h.numTextures, OCT_TEXTURE_BYTES, cap),
		core::CheckedSize::product(h.numLightmaps, OCT_LIGHTMAP_BYTES, cap)};
	core::CheckedSize total(0, cap);
	for (s64 p : parts)
		total.add(p);
	return total.ok() ? (s64)total.value() : -1;
}

//! The slot of a texture or lightmap id: 0 for none, ids past the last taking the last.
u32 slotOf(s32 id, u32 count)
{
	// ids below -1 mean none as well, rather than a slot below the table
	const s64 clamped = id < -1 ? -1 : id;
	const s64 last = (s64)count - 1;
	return (u32)((clamped < last ? clamped : last) + 1);
}

//! A 64-byte name field, cut at its end when it has no zero.
core::stringc nameField(const u8* field)
{
	u32 len = 0;
	while (len < 64 && field[len])
		++len;
	core::stringc name((const c8*)field, len);
	for (u32 i = 0; i < name.size(); ++i)
		if (name[i] == '\\')
			name[i] = '/';
	return name;
}

} // namespace

COCTLoader::COCTLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
	if (FileSystem)
		FileSystem->grab();
}

COCTLoader::~COCTLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool COCTLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".oct");
}

IAnimatedMesh* COCTLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	std::vector<u8> data;
	if (!readMeshFileBytes(file, data))
	{
		os::Printer::log("OCT Loader: Could not read the file.", file->getFileName(), ELL_ERROR);
		return nullptr;
	}
	core::ByteReader in(data.data(), data.size());
	const SOctHeader h = readHeader(in);
	// every table up to the lights must be in the file: its counts size them all
	const s64 tables = tableBytes(h, data.size());
	if (!in.ok() || tables < 0 || (u64)tables > in.left())
	{
		os::Printer::log("OCT Loader: Counts do not fit the file.", file->getFileName(), ELL_ERROR);
		return nullptr;
	}

	std::vector<SOctVert> verts(h.numVerts);
	for (SOctVert& v : verts)
	{
		for (f32* field : {v.tc, v.lc})
			for (u32 k = 0; k < 2; ++k)
				field[k] = in.f32();
		for (f32& p : v.pos)
			p = in.f32();
	}
	std::vector<SOctFace> faces(h.numFaces);
	for (SOctFace& f : faces)
	{
		f.firstVert = in.le32();
		f.numVerts = in.le32();
		f.textureID = (s32)in.le32();
		f.lightmapID = (s32)in.le32();
		in.skip(16);
	}
	// records land at the position their id names; an id outside the table is ignored
	std::vector<core::stringc> textureNames(h.numTextures);
	for (u32 i = 0; i < h.numTextures; ++i)
	{
		const u32 id = in.le32();
		const u8* name = in.bytes(64);
		if (id < h.numTextures)
			textureNames[id] = nameField(name);
	}
	std::vector<const u8*> lightmapTexels(h.numLightmaps, nullptr);
	for (u32 i = 0; i < h.numLightmaps; ++i)
	{
		const u32 id = in.le32();
		const u8* texels = in.bytes(OCT_LIGHTMAP_BYTES - 4);
		if (id < h.numLightmaps)
			lightmapTexels[id] = texels;
	}

	// Buffers by their index lightmap slot x (textures + 1) + texture slot; only the
	// pairs that faces use are made, since empty ones are removed at the end anyway.
	// A pair whose buffer is full continues in a further one right after it.
	const u64 textureSlots = (u64)h.numTextures + 1;
	std::map<u64, std::vector<SMeshBufferLightMap*>> buffers;
	// Faces may name the same vertex records, but all of them together copy no more
	// records than four times the file's bytes could hold: a face of 32 bytes would
	// otherwise copy a whole large vertex table again. Faces that do not share always
	// fit, and so do a few faces over the same vertices.
	u64 unclaimedBytes = (u64)data.size() * 4;
	for (const SOctFace& face : faces)
	{
		const u32 n = face.numVerts;
		if (n <= 2 || (u64)face.firstVert + n > h.numVerts || n > OCT_MAX_BUFFER_VERTICES)
			continue;
		const u64 sourceBytes = (u64)n * OCT_VERTEX_BYTES;
		if (sourceBytes > unclaimedBytes)
			continue;
		unclaimedBytes -= sourceBytes;
		const SOctVert* fv = &verts[face.firstVert];
		const core::vector3df p0(fv[0].pos[0], fv[0].pos[1], fv[0].pos[2]);
		const core::vector3df p1(fv[1].pos[0], fv[1].pos[1], fv[1].pos[2]);
		const core::vector3df p2(fv[2].pos[0], fv[2].pos[1], fv[2].pos[2]);
		core::vector3df normal = (p2 - p0).crossProduct(p1 - p0);
		const f32 len2 = normal.getLengthSQ();
		if (len2 != 0.f)
			normal /= std::sqrt(len2);

		const u32 textureSlot = slotOf(face.textureID, h.numTextures);
		const u32 lightmapSlot = slotOf(face.lightmapID, h.numLightmaps);
		std::vector<SMeshBufferLightMap*>& list = buffers[(u64)lightmapSlot * textureSlots + textureSlot];
		if (list.empty() || list.back()->Vertices.size() + n > OCT_MAX_BUFFER_VERTICES)
		{
			SMeshBufferLightMap* fresh = new (EMH_DEFAULT) SMeshBufferLightMap();
			fresh->Material.setMaterialType(video::EMT_LIGHTMAP);
			fresh->Material.setFlag(video::EMF_LIGHTING, false);
			list.push_back(fresh);
		}
		SMeshBufferLightMap* buffer = list.back();

		const u32 base = buffer->Vertices.size();
		for (u32 i = 0; i < n; ++i)
		{
			const SOctVert& v = fv[i];
			video::S3DVertex2TCoords out;
			out.Pos.set(v.pos[0], v.pos[1], v.pos[2]);
			out.Normal = normal;
			out.Color = video::SColor(0, 255, 255, 255);
			if (textureSlot)
			{
				out.TCoords.set(v.tc[0], v.tc[1]);
				out.TCoords2.set(v.lc[0], v.lc[1]);
			}
			else
			{
				out.TCoords.set(v.lc[0], v.lc[1]);
				out.TCoords2.set(0.f, 0.f);
			}
			buffer->Vertices.push_back(out);
		}
		// a zig-zag over the corners from both ends of the polygon
		u32 lo = 0;
		u32 hi = n - 1;
		for (u32 k = 0; k + 2 < n; ++k)
		{
			buffer->Indices.push_back((u16)(base + hi));
			buffer->Indices.push_back((u16)(base + lo));
			if (k % 2 == 0)
				buffer->Indices.push_back((u16)(base + ++lo));
			else
				buffer->Indices.push_back((u16)(base + --hi));
		}
	}

	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	std::vector<video::ITexture*> textures(textureSlots, nullptr);
	std::vector<video::ITexture*> lightmaps((size_t)h.numLightmaps + 1, nullptr);
	if (driver)
	{
		const core::stringc folder = FileSystem ? FileSystem->getFileDir(file->getFileName()) : core::stringc();
		for (u32 i = 1; i < textureSlots; ++i)
		{
			const core::stringc& name = textureNames[i - 1];
			if (FileSystem && FileSystem->existFile(name))
				textures[i] = driver->getTexture(name);
			else
				textures[i] = driver->getTexture(folder + "/" + name);
		}

		const bool mipMaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
		driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
		video::CImage* image = new (EMH_DEFAULT) video::CImage(video::ECF_R8G8B8,
			core::dimension2d<s32>(OCT_LIGHTMAP_SIDE, OCT_LIGHTMAP_SIDE));
		for (u32 i = 1; i <= h.numLightmaps; ++i)
		{
			const u8* texels = lightmapTexels[i - 1];
			for (u32 a = 0; a < OCT_LIGHTMAP_SIDE; ++a)
				for (u32 b = 0; b < OCT_LIGHTMAP_SIDE; ++b)
				{
					// texels are stored blue, green, red; a position no record named stays black
					const u8* t = texels ? texels + (a * OCT_LIGHTMAP_SIDE + b) * 3 : nullptr;
					image->setPixel(a, b, t ? video::SColor(255, t[2], t[1], t[0]) : video::SColor(255, 0, 0, 0));
				}
			core::stringc name = file->getFileName();
			name += ".lightmap.";
			name += core::stringc(i);
			lightmaps[i] = driver->addTexture(name.c_str(), image);
		}
		image->drop();
		driver->setOption(video::EDO_CREATE_MIP_MAPS, mipMaps);
	}

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	for (auto& entry : buffers)
	{
		video::ITexture* texture = textures[entry.first % textureSlots];
		video::ITexture* lightmap = lightmaps[entry.first / textureSlots];
		for (SMeshBufferLightMap* buffer : entry.second)
		{
			video::SMaterial& m = buffer->Material;
			m.setTexture(0, texture);
			m.setTexture(1, lightmap);
			if (!texture || !lightmap)
			{
				if (!texture)
				{
					m.setTexture(0, lightmap);
					m.setTexture(1, nullptr);
				}
				m.setMaterialType(video::EMT_SOLID);
				m.setFlag(video::EMF_LIGHTING, true);
			}
			// faces with neither texture nor lightmap never reach the mesh
			if (buffer->Vertices.size() && buffer->Indices.size() && m.getTexture(0))
			{
				buffer->recalculateBoundingBox();
				mesh->addMeshBuffer(buffer);
			}
			buffer->drop();
		}
	}
	mesh->recalculateBoundingBox();

	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_OCT;
	result->addMesh(mesh);
	result->recalculateBoundingBox();
	mesh->drop();
	return result;
}

void COCTLoader::OCTLoadLights(io::IReadFile* file, ISceneNode* parent, f32 radius, f32 intensityFactor, bool rewind)
{
	if (!file || !SceneManager)
		return;
	if (rewind)
		file->seek(0);
	// the rest of the file from where it stands, in one block under the mesh file cap
	const long pos = file->getPos();
	const long size = file->getSize();
	const core::CheckedSize rest(size - pos, limits::MaxMeshFileBytes);
	std::vector<u8> data((size_t)rest.value());
	if (!rest.ok() || (!data.empty() && file->read(data.data(), (u32)data.size()) != (s32)data.size()))
	{
		os::Printer::log("OCT Loader: Could not read the lights.", file->getFileName(), ELL_ERROR);
		return;
	}
	core::ByteReader in(data.data(), data.size());
	const SOctHeader h = readHeader(in);
	const s64 tables = tableBytes(h, data.size());
	if (!in.ok() || tables < 0 || !in.skip((size_t)tables) ||
		core::CheckedSize::product(h.numLights, OCT_LIGHT_BYTES, in.left()) < 0)
	{
		os::Printer::log("OCT Loader: Counts do not fit the file.", file->getFileName(), ELL_ERROR);
		return;
	}
	for (u32 i = 0; i < h.numLights; ++i)
	{
		f32 v[6];
		for (f32& x : v)
			x = in.f32();
		const f32 k = (f32)in.le32() * intensityFactor;
		SceneManager->addLightSceneNode(parent, core::vector3df(v[0], v[2], v[1]),
			video::SColorf(v[3] * k, v[4] * k, v[5] * k, 1.f), radius, -1);
	}
}

} // namespace scene
} // namespace ruv

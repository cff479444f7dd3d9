#include "engine/loaders/CDMFLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMath.h"
#include "engine/image/IImage.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/DMFSections.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cstring>
#include <set>
#include <algorithm>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

typedef CMeshBuffer<video::S3DVertex2TCoords> SLightMapBuffer;

const u32 MAX_BUFFER_VERTICES = 65536;

core::stringc trimmedLine(const c8* begin, const c8* end)
{
	auto blank = [](c8 c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
	while (begin < end && blank(*begin))
		++begin;
	while (end > begin && blank(end[-1]))
		--end;
	return core::stringc(begin, (u32)(end - begin));
}

//! The file's lines: each up to its line feed less the character before it (the
//! carriage return of the format's line ends), trimmed.
bool readLines(io::IReadFile* file, StringList& lines)
{
	const long size = file->getSize();
	const core::CheckedSize bytes(size, limits::MaxMeshFileBytes);
	if (!bytes.ok() || !file->seek(0))
		return false;
	std::vector<c8> text((size_t)bytes.value() + 1, 0);
	if (size && file->read(text.data(), (u32)size) != (s32)size)
		return false;
	const c8* p = text.data();
	const c8* end = p + size;
	const c8* start = p;
	lines.reserve((size_t)std::count(p, end, '\n') + 1);
	for (; p < end; ++p)
		if (*p == '\n')
		{
			lines.Add(trimmedLine(start, p > start ? p - 1 : start));
			start = p + 1;
		}
	if (end - start >= 2)
		lines.Add(trimmedLine(start, end - 1));
	return true;
}

//! Turns a 16- or 32-bit texture upside down in place, rows swapped by the pitch.
void flipTexture(video::ITexture* texture)
{
	if (!texture)
		return;
	const video::ECOLOR_FORMAT format = texture->getColorFormat();
	if (format != video::ECF_A1R5G5B5 && format != video::ECF_A8R8G8B8)
		return;
	u8* pixels = static_cast<u8*>(texture->lock());
	if (!pixels)
		return;
	const core::dimension2d<s32>& size = texture->getSize();
	const u32 pitch = texture->getPitch();
	const u32 row = (u32)size.width * (format == video::ECF_A1R5G5B5 ? 2 : 4);
	std::vector<u8> scratch(row < pitch ? row : pitch);
	for (s32 y = 0; y < size.height / 2; ++y)
	{
		u8* a = pixels + (size_t)y * pitch;
		u8* b = pixels + (size_t)(size.height - 1 - y) * pitch;
		std::memcpy(scratch.data(), a, scratch.size());
		std::memcpy(a, b, scratch.size());
		std::memcpy(b, scratch.data(), scratch.size());
	}
	texture->unlock();
	texture->regenerateMipMapLevels();
}

//! A material's channel darkened toward target by the shadow share (1 - keep).
u32 shade(u32 channel, f32 target, f32 keep)
{
	const f32 c = (f32)channel;
	const s32 v = core::truncToS32(c + (target - c) * (1.f - keep));
	return (u32)(v < 0 ? 0 : v > 255 ? 255 : v);
}

} // namespace

CDMFLoader::CDMFLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs)
{
}

bool CDMFLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".dmf");
}

IAnimatedMesh* CDMFLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	video::IVideoDriver* driver = SceneManager->getVideoDriver();
	io::IAttributes* params = SceneManager->getParameters();

	StringList lines;
	if (!readLines(file, lines) || lines.size() == 0)
		return nullptr;

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	dmfHeader header;
	if (GetDMFHeader(lines, header))
	{
		SceneManager->setAmbientLight(video::SColorf(header.dmfAmbient));

		std::vector<dmfVert> vertices((size_t)header.numVertices);
		std::vector<dmfFace> faces((size_t)header.numFaces);
		std::vector<dmfMaterial> materials;
		GetDMFMaterials(lines, materials, header.numMaterials, params->getAttributeAsBool("DMF_MaterialsDir"));
		GetDMFVerticesFaces(lines, vertices, faces);

		// every material's buffers: the first, and continuations once 16-bit indices run out
		std::vector<std::vector<SLightMapBuffer*>> buffers(materials.size());
		auto addBuffer = [&](size_t m) {
			SLightMapBuffer* buffer = new (EMH_DEFAULT) SLightMapBuffer();
			buffer->Material.setMaterialType(video::EMT_LIGHTMAP_LIGHTING);
			mesh->addMeshBuffer(buffer);
			buffer->drop();
			buffers[m].push_back(buffer);
		};
		for (size_t m = 0; m < materials.size(); ++m)
			addBuffer(m);

		const bool flipAlpha = params->getAttributeAsBool("DMF_FlipAlpha");
		for (const dmfFace& face : faces)
		{
			if (face.numVerts < 3)
				continue;
			// a material the map does not have has no buffer: the face is left out
			if (face.materialID < 0 || (size_t)face.materialID >= materials.size())
				continue;
			if ((u32)face.numVerts > MAX_BUFFER_VERTICES || face.firstVert < 0 ||
				(size_t)face.firstVert + (size_t)face.numVerts > vertices.size())
				continue;
			const size_t m = (size_t)face.materialID;
			if (buffers[m].back()->Vertices.size() + (u32)face.numVerts > MAX_BUFFER_VERTICES)
				addBuffer(m);
			SLightMapBuffer* buffer = buffers[m].back();
			const dmfVert* corner = &vertices[(size_t)face.firstVert];
			core::vector3df normal = (corner[2].pos - corner[0].pos).crossProduct(corner[1].pos - corner[0].pos);
			if (normal.getLength() != 0.f)
				normal.normalize();
			const bool flipV = materials[m].textureBlend == 4 && flipAlpha;
			const u32 base = buffer->Vertices.size();
			for (s32 k = 0; k < face.numVerts; ++k)
			{
				core::vector2df tc = corner[k].tc;
				if (flipV)
					tc.Y = -tc.Y;
				buffer->Vertices.push_back(video::S3DVertex2TCoords(corner[k].pos, normal,
					video::SColor(255, 255, 255, 255), tc, corner[k].lc));
			}
			u32 front = 0, back = (u32)face.numVerts - 1;
			for (u32 t = 0; t + 2 < (u32)face.numVerts; ++t)
			{
				buffer->Indices.push_back((u16)(base + back));
				buffer->Indices.push_back((u16)(base + front));
				if (t % 2 == 0)
				{
					buffer->Indices.push_back((u16)(base + front + 1));
					++front;
				}
				else
				{
					buffer->Indices.push_back((u16)(base + back - 1));
					--back;
				}
			}
		}

		core::stringc folder = params->existsAttribute("DMF_TexturePath")
			? params->getAttributeAsString("DMF_TexturePath")
			: FileSystem->getFileDir(file->getFileName());
		folder += "/";
		// textures are turned once per load, however many materials share one
		std::set<video::ITexture*> flipped;
		for (size_t m = 0; m < materials.size(); ++m)
		{
			const dmfMaterial& source = materials[m];
			const bool alphaBlended = source.textureBlend == 4;
			video::SMaterial& material = buffers[m][0]->Material;
			video::ITexture* texture = nullptr;
			video::ITexture* lightmap = nullptr;
			if (source.textureFlag == 0)
			{
				if (alphaBlended)
					driver->setOption(video::EDO_ALWAYS_32_BIT_TEXTURES, true);
				const core::stringc base = FileSystem->getFileBasename(source.textureName);
				const core::stringc names[4] = {folder + source.textureName, folder + base, source.textureName, base};
				for (const core::stringc& name : names)
					if (FileSystem->existFile(name))
					{
						texture = driver->getTexture(name);
						break;
					}
			}
			else if (source.textureFlag == 1)
			{
				const video::SColor colour = video::SColor::fromARGB((u32)axtoi(source.textureName.c_str()));
				if (colour.getAlpha() != 255 && alphaBlended)
					driver->setOption(video::EDO_ALWAYS_32_BIT_TEXTURES, true);
				video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(8, 8));
				if (image)
				{
					for (u32 y = 0; y < 8; ++y)
						for (u32 x = 0; x < 8; ++x)
							image->setPixel(x, y, colour);
					texture = driver->addTexture("", image);
					image->drop();
				}
			}

			if (source.lightmapFlag == 0)
				lightmap = driver->getTexture(folder + source.lightmapName);
			else
			{
				material.setMaterialType(video::EMT_SOLID);
				f32 keep = (100.f - header.dmfShadow) / 100.f;
				if (!(keep > 0.f)) // "nan" reads as full shadow
					keep = 0.f;
				if (keep > 1.f)
					keep = 1.f;
				const video::SColor& a = header.dmfAmbient;
				material.setAmbientColor(video::SColor(shade(a.getAlpha(), 255.f, keep), shade(a.getRed(), 0.f, keep),
					shade(a.getGreen(), 0.f, keep), shade(a.getBlue(), 0.f, keep)));
			}
			if (alphaBlended)
			{
				material.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
				material.setMaterialTypeParam(params->getAttributeAsFloat("DMF_AlphaRef"));
			}
			if ((f64)header.dmfVersion < 1.1)
				for (video::ITexture* t : {texture, lightmap})
					if (t && flipped.insert(t).second)
						flipTexture(t);
			material.setTexture(0, texture);
			material.setTexture(1, lightmap);
			for (size_t b = 1; b < buffers[m].size(); ++b)
				buffers[m][b]->Material = material;
		}
	}

	// empty buffers go in one pass that keeps the order: erasing one at a time moves the
	// later buffers again per empty one
	u32 kept = 0;
	for (u32 i = 0; i < mesh->MeshBuffers.size(); ++i)
	{
		IMeshBuffer* buffer = mesh->MeshBuffers[i];
		if (!buffer->getVertexCount() || !buffer->getIndexCount())
			buffer->drop();
		else
			mesh->MeshBuffers[kept++] = buffer;
	}
	mesh->MeshBuffers.set_used(kept);
	for (u32 i = 0; i < mesh->MeshBuffers.size(); ++i)
		mesh->MeshBuffers[i]->recalculateBoundingBox();
	mesh->recalculateBoundingBox();

	SAnimatedMesh* animated = new (EMH_DEFAULT) SAnimatedMesh();
	animated->addMesh(mesh);
	animated->recalculateBoundingBox();
	mesh->drop();
	return animated;
}

} // namespace scene
} // namespace ruv

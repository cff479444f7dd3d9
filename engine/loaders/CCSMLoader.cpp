#include "engine/loaders/CCSMLoader.h"

#include "engine/core/ruvByteLoad.h"
#include "engine/core/ruvByteReader.h"
#include "engine/image/IImage.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

// The least bytes each record takes (a string at least its zero), to bound counts by
// what the rest of the file can hold.
const u32 CSM_GROUP_MIN_BYTES = 4 + 4 + 1 + 12;
const u32 CSM_VISGROUP_MIN_BYTES = 1 + 4 + 12;
const u32 CSM_LIGHTMAP_MIN_BYTES = 8;
const u32 CSM_MESH_MIN_BYTES = 4 + 4 + 1 + 12 + 12 + 4;
const u32 CSM_SURFACE_MIN_BYTES = 4 + 1 + 4 + 20 + 12;
//! A surface's fields after its texture name: lightmap number, five floats, three counts.
const u32 CSM_SURFACE_HEAD_BYTES = 4 + 20 + 12;
const u32 CSM_VERTEX_BYTES = 60;
const u32 CSM_TRIANGLE_BYTES = 12;
const u32 CSM_LINE_BYTES = 8;
const u32 CSM_ENTITY_MIN_BYTES = 4 + 4 + 1 + 12;

//! A count read from the file, at most what the bytes left can hold of its records.
u32 boundedCount(core::ByteReader& in, u32 recordBytes)
{
	const s32 n = (s32)in.le32();
	if (n <= 0)
		return 0;
	const u64 fit = in.left() / recordBytes;
	return (u64)n < fit ? (u32)n : (u32)fit;
}

//! Bytes up to a zero, which is consumed; the end of the file ends the string as well.
//! The text stays where it lies in the file: len receives its length.
const u8* readString(core::ByteReader& in, u32& len)
{
	const size_t start = in.pos();
	const size_t left = in.left();
	const u8* p = left ? in.bytes(left) : nullptr;
	const u8* zero = p ? static_cast<const u8*>(std::memchr(p, 0, left)) : nullptr;
	const size_t n = zero ? (size_t)(zero - p) : left;
	in.seek(start + (n < left ? n + 1 : n));
	len = (u32)n;
	return p;
}

struct LightMap
{
	s32 width = 0, height = 0;
	//! width x height x 4 bytes, where they lie in the file
	const u8* pixels = nullptr;
};

//! A surface of a mesh record: its name and blocks where they lie in the file.
struct Surface
{
	const u8* textureName = nullptr;
	u32 textureNameLength = 0;
	s32 lightMapId = 0;
	//! CSM_VERTEX_BYTES each: position, normal, colour (three s32), texture u v, an
	//! unused float, lightmap u v, an unused float
	const u8* vertices = nullptr;
	u32 vertexCount = 0;
	//! CSM_TRIANGLE_BYTES each: corners a, b, c (s32)
	const u8* triangles = nullptr;
	u32 triangleCount = 0;
};

} // namespace

//! The map as read: only what the mesh is built from is kept, as views of the file's
//! bytes; groups, visibility groups, entities, the camera and lines are walked over.
//! The surfaces of all mesh records are kept in file order, which is all that the
//! mesh is built from.
class CSMFile
{
public:
	s32 version = 0;
	std::vector<LightMap> lightMaps;
	std::vector<Surface> surfaces;
	bool badLightMap = false;

	void load(core::ByteReader& in);

private:
	void loadSurface(core::ByteReader& in, Surface& s);
};

void CSMFile::load(core::ByteReader& in)
{
	u32 len = 0;
	version = (s32)in.le32();
	for (u32 n = boundedCount(in, CSM_GROUP_MIN_BYTES); n; --n)
	{
		in.skip(8);
		readString(in, len);
		in.skip(12);
	}
	if (version == 5)
		for (u32 n = boundedCount(in, CSM_VISGROUP_MIN_BYTES); n; --n)
		{
			readString(in, len);
			in.skip(16);
		}
	lightMaps.resize(boundedCount(in, CSM_LIGHTMAP_MIN_BYTES));
	for (LightMap& l : lightMaps)
	{
		l.width = (s32)in.le32();
		l.height = (s32)in.le32();
		// sizes from the file: under the image cap, and pixels that are really there
		if (!video::isImageSizeAllowed(l.width, l.height) || (u64)l.width * l.height * 4 > in.left())
		{
			badLightMap = true;
			return;
		}
		l.pixels = in.bytes((size_t)l.width * l.height * 4);
	}
	for (u32 meshes = boundedCount(in, CSM_MESH_MIN_BYTES); meshes; --meshes)
	{
		in.skip(8);
		readString(in, len);
		in.skip(12 + 12);
		if (version == 5)
			in.skip(4);
		const u32 count = boundedCount(in, CSM_SURFACE_MIN_BYTES);
		surfaces.resize(surfaces.size() + count);
		for (Surface* s = surfaces.data() + surfaces.size() - count; s != surfaces.data() + surfaces.size(); ++s)
			loadSurface(in, *s);
	}
	// entities and the camera do not reach the mesh
}

void CSMFile::loadSurface(core::ByteReader& in, Surface& s)
{
	in.skip(4);
	s.textureName = readString(in, s.textureNameLength);
	// the fields after the name in one piece where they are all there, else one by one
	// (where the end of the file gives 0 for each)
	s32 vertexCount, triangleCount, lineCount;
	if (const u8* head = in.left() >= CSM_SURFACE_HEAD_BYTES ? in.bytes(CSM_SURFACE_HEAD_BYTES) : nullptr)
	{
		s.lightMapId = (s32)core::getLE32(head);
		vertexCount = (s32)core::getLE32(head + 24);
		triangleCount = (s32)core::getLE32(head + 28);
		lineCount = (s32)core::getLE32(head + 32);
	}
	else
	{
		s.lightMapId = (s32)in.le32();
		in.skip(20);
		vertexCount = (s32)in.le32();
		triangleCount = (s32)in.le32();
		lineCount = (s32)in.le32();
	}
	// counts from the file: what the bytes left cannot hold is not there
	const u64 vertices = vertexCount > 0 ? (u64)vertexCount : 0;
	s.vertexCount = (u32)(vertices < in.left() / CSM_VERTEX_BYTES ? vertices : in.left() / CSM_VERTEX_BYTES);
	s.vertices = in.bytes((size_t)s.vertexCount * CSM_VERTEX_BYTES);
	const u64 triangles = triangleCount > 0 ? (u64)triangleCount : 0;
	s.triangleCount =
		(u32)(triangles < in.left() / CSM_TRIANGLE_BYTES ? triangles : in.left() / CSM_TRIANGLE_BYTES);
	s.triangles = in.bytes((size_t)s.triangleCount * CSM_TRIANGLE_BYTES);
	if (lineCount > 0)
		in.skip((u64)lineCount * CSM_LINE_BYTES < in.left() ? (size_t)lineCount * CSM_LINE_BYTES : in.left());
}

CCSMLoader::CCSMLoader(ISceneManager* smgr, io::IFileSystem* fs) : SceneManager(smgr), FileSystem(fs) {}

bool CCSMLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".csm");
}

IAnimatedMesh* CCSMLoader::createMesh(io::IReadFile* file)
{
	IMesh* mesh = createCSMMesh(file);
	if (!mesh)
		return nullptr;
	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_CSM;
	result->addMesh(mesh);
	mesh->drop();
	result->recalculateBoundingBox();
	return result;
}

IMesh* CCSMLoader::createCSMMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	MeshFileView data;
	if (!data.open(file))
	{
		os::Printer::log("CCSMLoader: could not read the file", file->getFileName(), ELL_ERROR);
		return nullptr;
	}
	core::ByteReader in(data.data(), data.size());
	std::unique_ptr<CSMFile> csm(new CSMFile());
	csm->load(in);
	if (csm->badLightMap)
	{
		os::Printer::log("CCSMLoader: light map size not allowed or past the end of the file",
			file->getFileName(), ELL_ERROR);
		return nullptr;
	}
	core::stringc textureRoot;
	if (SceneManager && SceneManager->getParameters())
		textureRoot = SceneManager->getParameters()->getAttributeAsString("CSM_TexturePath");
	return createVezirariMesh(csm.get(), textureRoot, file->getFileName());
}

IMesh* CCSMLoader::createVezirariMesh(const CSMFile* csmFile, core::stringc textureRoot, const c8* lightMapName)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const core::stringc prefix = core::stringc(lightMapName ? lightMapName : "") + "LMAP_";
	if (driver)
		for (size_t i = 0; i < csmFile->lightMaps.size(); ++i)
		{
			const LightMap& l = csmFile->lightMaps[i];
			const core::stringc name = prefix + core::stringc((s32)(i + 1));
			os::Printer::log("CCSMLoader loading light map", name.c_str(), ELL_INFORMATION);
			video::IImage* image = driver->createImageFromData(video::ECF_A8R8G8B8,
				core::dimension2d<s32>(l.width, l.height), const_cast<u8*>(l.pixels), false);
			if (image)
			{
				driver->addTexture(name.c_str(), image);
				image->drop();
			}
		}

	// a level's many surfaces share a few textures and light maps: each name is asked
	// of the driver once, where a name it cannot load would be searched for every time;
	// names are keyed by their bytes in the file, and runs of surfaces alike by the last
	std::unordered_map<std::string_view, video::ITexture*> byName;
	std::unordered_map<s32, video::ITexture*> byLightMap;
	std::string_view lastName;
	video::ITexture* lastTexture = nullptr;
	s32 lastLightMapId = 0;
	video::ITexture* lastLightMap = nullptr;
	bool haveLast = false;
	const auto textureNamed = [&](std::string_view name) {
		if (haveLast && name == lastName)
			return lastTexture;
		const auto found = byName.find(name);
		video::ITexture* t;
		if (found != byName.end())
			t = found->second;
		else
		{
			t = driver->getTexture(textureRoot + "/" + core::stringc(name.data(), (u32)name.size()));
			byName.emplace(name, t);
		}
		lastName = name;
		lastTexture = t;
		return t;
	};
	const auto lightMapNumbered = [&](s32 id) {
		if (haveLast && id == lastLightMapId)
			return lastLightMap;
		const auto found = byLightMap.find(id);
		video::ITexture* t;
		if (found != byLightMap.end())
			t = found->second;
		else
		{
			t = driver->getTexture(prefix + core::stringc(id));
			byLightMap.emplace(id, t);
		}
		lastLightMapId = id;
		lastLightMap = t;
		return t;
	};
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	mesh->MeshBuffers.reallocate((u32)csmFile->surfaces.size());
	bool warnedCut = false;
	for (const Surface& s : csmFile->surfaces)
	{
		video::ITexture* texture = nullptr;
		video::ITexture* lightmap = nullptr;
		if (driver)
		{
			texture = textureNamed(std::string_view((const c8*)s.textureName, s.textureNameLength));
			lightmap = lightMapNumbered(s.lightMapId);
			haveLast = true;
		}
		SMeshBufferLightMap* buffer = new (EMH_DEFAULT) SMeshBufferLightMap();
		video::SMaterial& mat = buffer->Material;
		mat.setTexture(0, texture);
		mat.setTexture(1, lightmap);
		mat.setFlag(video::EMF_LIGHTING, false);
		mat.setMaterialType(video::EMT_LIGHTMAP_M4);

		// the blocks lie whole in the file: each record is taken from its bytes in place
		buffer->Vertices.reallocate(s.vertexCount);
		buffer->Vertices.set_used(s.vertexCount);
		video::S3DVertex2TCoords* v = buffer->Vertices.pointer();
		const u8* src = s.vertices;
		for (u32 i = 0; i < s.vertexCount; ++i, ++v, src += CSM_VERTEX_BYTES)
		{
			v->Pos.set(core::getF32LE(src), core::getF32LE(src + 4), core::getF32LE(src + 8));
			v->Normal.set(core::getF32LE(src + 12), core::getF32LE(src + 16), core::getF32LE(src + 20));
			v->Color = video::SColor(255, core::getLE32(src + 24) & 0xFF, core::getLE32(src + 28) & 0xFF,
				core::getLE32(src + 32) & 0xFF);
			v->TCoords.set(core::getF32LE(src + 36), core::getF32LE(src + 40));
			v->TCoords2.set(core::getF32LE(src + 48), 0.f - core::getF32LE(src + 52));
		}
		buffer->Indices.reallocate(s.triangleCount * 3);
		u16* index = buffer->Indices.pointer();
		const s64 count = (s64)s.vertexCount;
		const u8* t = s.triangles;
		for (u32 i = 0; i < s.triangleCount; ++i, t += CSM_TRIANGLE_BYTES)
		{
			const s32 a = (s32)core::getLE32(t);
			const s32 b = (s32)core::getLE32(t + 4);
			const s32 c = (s32)core::getLE32(t + 8);
			// corners that name no vertex of the surface drop their triangle
			if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
				continue;
			if (!warnedCut && (a > 0xFFFF || b > 0xFFFF || c > 0xFFFF))
			{
				os::Printer::log("CCSMLoader: vertex indices past 16 bits are cut", ELL_WARNING);
				warnedCut = true;
			}
			*index++ = (u16)a;
			*index++ = (u16)c;
			*index++ = (u16)b;
		}
		buffer->Indices.set_used((u32)(index - buffer->Indices.pointer()));
		buffer->Vertices.set_sorted(s.vertexCount == 0);
		buffer->Indices.set_sorted(buffer->Indices.size() == 0);
		buffer->recalculateBoundingBox();
		mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
	mesh->recalculateBoundingBox();
	return mesh;
}

} // namespace scene
} // namespace ruv

#include "engine/loaders/CCSMLoader.h"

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
core::stringc readString(core::ByteReader& in)
{
	const size_t start = in.pos();
	size_t len = 0;
	const size_t left = in.left();
	const u8* p = left ? in.bytes(left) : nullptr;
	while (len < left && p[len])
		++len;
	in.seek(start + (len < left ? len + 1 : len));
	return len ? core::stringc((const c8*)p, (u32)len) : core::stringc();
}

core::vector3df readVec3(core::ByteReader& in)
{
	core::vector3df v;
	v.X = in.f32();
	v.Y = in.f32();
	v.Z = in.f32();
	return v;
}

struct color_rgb_t
{
	s32 red = 0, green = 0, blue = 0;
	void load(core::ByteReader& in)
	{
		red = (s32)in.le32();
		green = (s32)in.le32();
		blue = (s32)in.le32();
	}
};

struct LightMap
{
	s32 width = 0, height = 0;
	std::vector<u8> pixels;
};

struct Vertex
{
	core::vector3df position, normal;
	color_rgb_t color;
	core::vector2df texCoords, lmapCoords;
};

struct Triangle
{
	s32 a = 0, b = 0, c = 0;
};

struct Surface
{
	core::stringc textureName;
	s32 lightMapId = 0;
	std::vector<Vertex> vertices;
	std::vector<Triangle> triangles;
};

struct Mesh
{
	std::vector<Surface> surfaces;
};

} // namespace

//! The map as read: only what the mesh is built from is kept; groups, visibility
//! groups, entities, the camera and lines are walked over.
class CSMFile
{
public:
	s32 version = 0;
	std::vector<LightMap> lightMaps;
	std::vector<Mesh> meshes;
	bool badLightMap = false;

	void load(core::ByteReader& in);

private:
	void loadSurface(core::ByteReader& in, Surface& s);
};

void CSMFile::load(core::ByteReader& in)
{
	version = (s32)in.le32();
	for (u32 n = boundedCount(in, CSM_GROUP_MIN_BYTES); n; --n)
	{
		in.skip(8);
		readString(in);
		in.skip(12);
	}
	if (version == 5)
		for (u32 n = boundedCount(in, CSM_VISGROUP_MIN_BYTES); n; --n)
		{
			readString(in);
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
		l.pixels.resize((size_t)l.width * l.height * 4);
		in.bytes(l.pixels.data(), l.pixels.size());
	}
	meshes.resize(boundedCount(in, CSM_MESH_MIN_BYTES));
	for (Mesh& m : meshes)
	{
		in.skip(8);
		readString(in);
		in.skip(12 + 12);
		if (version == 5)
			in.skip(4);
		m.surfaces.resize(boundedCount(in, CSM_SURFACE_MIN_BYTES));
		for (Surface& s : m.surfaces)
			loadSurface(in, s);
	}
	// entities and the camera do not reach the mesh
}

void CSMFile::loadSurface(core::ByteReader& in, Surface& s)
{
	in.skip(4);
	s.textureName = readString(in);
	s.lightMapId = (s32)in.le32();
	in.skip(20);
	const s32 vertexCount = (s32)in.le32();
	const s32 triangleCount = (s32)in.le32();
	const s32 lineCount = (s32)in.le32();
	const u64 left = in.left();
	const u64 vertices = vertexCount > 0 ? (u64)vertexCount : 0;
	s.vertices.resize((size_t)(vertices < left / CSM_VERTEX_BYTES ? vertices : left / CSM_VERTEX_BYTES));
	for (Vertex& v : s.vertices)
	{
		v.position = readVec3(in);
		v.normal = readVec3(in);
		v.color.load(in);
		v.texCoords.X = in.f32();
		v.texCoords.Y = in.f32();
		in.skip(4);
		v.lmapCoords.X = in.f32();
		v.lmapCoords.Y = in.f32();
		in.skip(4);
	}
	const u64 triangles = triangleCount > 0 ? (u64)triangleCount : 0;
	s.triangles.resize(
		(size_t)(triangles < in.left() / CSM_TRIANGLE_BYTES ? triangles : in.left() / CSM_TRIANGLE_BYTES));
	for (Triangle& t : s.triangles)
	{
		t.a = (s32)in.le32();
		t.b = (s32)in.le32();
		t.c = (s32)in.le32();
	}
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
	std::vector<u8> data;
	if (!readMeshFileBytes(file, data))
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
				core::dimension2d<s32>(l.width, l.height), const_cast<u8*>(l.pixels.data()), false);
			if (image)
			{
				driver->addTexture(name.c_str(), image);
				image->drop();
			}
		}

	// a level's many surfaces share a few textures and light maps: each name is asked
	// of the driver once, where a name it cannot load would be searched for every time
	std::unordered_map<std::string, video::ITexture*> byName;
	const auto textureNamed = [&](const core::stringc& name) {
		const std::string key(name.c_str(), name.size());
		const auto found = byName.find(key);
		if (found != byName.end())
			return found->second;
		video::ITexture* t = driver->getTexture(name);
		byName.emplace(key, t);
		return t;
	};
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	bool warnedCut = false;
	for (const Mesh& m : csmFile->meshes)
		for (const Surface& s : m.surfaces)
		{
			video::ITexture* texture = nullptr;
			video::ITexture* lightmap = nullptr;
			if (driver)
			{
				texture = textureNamed(textureRoot + "/" + s.textureName);
				lightmap = textureNamed(prefix + core::stringc(s.lightMapId));
			}
			SMeshBufferLightMap* buffer = new (EMH_DEFAULT) SMeshBufferLightMap();
			video::SMaterial& mat = buffer->Material;
			mat.setTexture(0, texture);
			mat.setTexture(1, lightmap);
			mat.setFlag(video::EMF_LIGHTING, false);
			mat.setMaterialType(video::EMT_LIGHTMAP_M4);

			buffer->Vertices.reallocate((u32)s.vertices.size());
			for (const Vertex& src : s.vertices)
			{
				video::S3DVertex2TCoords v;
				v.Pos = src.position;
				v.Normal = src.normal;
				v.Color = video::SColor(255, (u32)src.color.red & 0xFF, (u32)src.color.green & 0xFF,
					(u32)src.color.blue & 0xFF);
				v.TCoords = src.texCoords;
				v.TCoords2.set(src.lmapCoords.X, 0.f - src.lmapCoords.Y);
				buffer->Vertices.push_back(v);
			}
			buffer->Indices.reallocate((u32)(s.triangles.size() * 3));
			for (const Triangle& t : s.triangles)
			{
				// corners that name no vertex of the surface drop their triangle
				const s64 count = (s64)s.vertices.size();
				if (t.a < 0 || t.b < 0 || t.c < 0 || t.a >= count || t.b >= count || t.c >= count)
					continue;
				if (!warnedCut && (t.a > 0xFFFF || t.b > 0xFFFF || t.c > 0xFFFF))
				{
					os::Printer::log("CCSMLoader: vertex indices past 16 bits are cut", ELL_WARNING);
					warnedCut = true;
				}
				buffer->Indices.push_back((u16)t.a);
				buffer->Indices.push_back((u16)t.c);
				buffer->Indices.push_back((u16)t.b);
			}
			buffer->recalculateBoundingBox();
			mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
	mesh->recalculateBoundingBox();
	return mesh;
}

} // namespace scene
} // namespace ruv

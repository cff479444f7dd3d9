#include "engine/loaders/CMY3DMeshFileLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteLoad.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMath.h"
#include "engine/core/rle.h"
#include "engine/image/IImage.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

const u16 MY3D_SCENE_HEADER_ID = 0x1000;
const u16 MY3D_MAT_LIST_ID = 0x2000;
const u16 MY3D_MAT_HEADER_ID = 0x2100;
const u16 MY3D_TEXTURE_NAME_ID = 0x2101;
const u16 MY3D_TEXDATA_HEADER_ID = 0x2501;
const u16 MY3D_TEXDATA_RLE_HEADER_ID = 0x2502;
const u16 MY3D_MESH_LIST_ID = 0x3000;
const u16 MY3D_MESH_RECORD_ID = 0x3100;
const u16 MY3D_VERTS_ID = 0x3101;
const u16 MY3D_FACES_ID = 0x3102;
const u16 MY3D_TVERTS_ID = 0x3103;
const u16 MY3D_TFACES_ID = 0x3104;
const u16 MY3D_FILE_END_ID = 0xFFFF;
const u32 MY3D_FILE_MAGIC = 0x4D593344;

const u32 MY3D_NAME_BYTES = 256;
const u32 MY3D_VERTEX_BYTES = 40;
const u32 MY3D_FACE_BYTES = 12;
const u32 MY3D_TVERTEX_BYTES = 8;
//! The least a texture record takes after its id: a file name, then the next id.
const u32 MY3D_TEXTURE_MIN_BYTES = MY3D_NAME_BYTES + 2;

const u32 MY3D_METHOD_NONE = 0x4E4F4E45;
const u32 MY3D_METHOD_RLE = 0x20524C45;
const u32 MY3D_METHOD_SIMPLE = 0x53494D50;
const u32 MY3D_FORMAT_24 = 0x5F32345F;
const u32 MY3D_FORMAT_16 = 0x5F31365F;

//! 16-bit indices address this many vertices of a buffer.
const u32 MY3D_MAX_BUFFER_VERTICES = 65535;

void logError(const c8* text)
{
	os::Printer::log(text, ELL_ERROR);
}

//! A name field of size bytes into out (room for maxChars and a zero): up to its first
//! zero, its end or maxChars characters.
void readName(core::ByteReader& in, c8* out, u32 size, u32 maxChars)
{
	const u8* field = in.bytes(size);
	u32 len = 0;
	if (field)
		while (len < size && len < maxChars && field[len])
			++len;
	if (len)
		std::memcpy(out, field, len);
	out[len] = 0;
}

CMY3DMeshFileLoader::SMyColorRecord readColor(core::ByteReader& in)
{
	CMY3DMeshFileLoader::SMyColorRecord c;
	c.B = in.le32();
	c.G = in.le32();
	c.R = in.le32();
	c.A = in.le32();
	return c;
}

video::SColor toColor(const CMY3DMeshFileLoader::SMyColorRecord& c)
{
	return video::SColor(c.A & 0xFF, c.R & 0xFF, c.G & 0xFF, c.B & 0xFF);
}

//! Whether count records of size bytes are left in the input.
bool fits(const core::ByteReader& in, u32 count, u32 size)
{
	return core::CheckedSize(count, in.left()).mul(size).ok();
}

//! The texture vertices of face n's corners in one channel; false when the channel has
//! no such face or the face names a texture vertex that is not there.
__attribute__((always_inline)) inline bool my3dTextureCorners(const u8* faces, u32 faceCount, const u8* vertices,
	u32 vertexCount, u32 n, const u8** corners)
{
	if (n >= faceCount)
		return false;
	const u8* face = faces + (size_t)n * MY3D_FACE_BYTES;
	const u32 a = core::getLE32(face), b = core::getLE32(face + 4), c = core::getLE32(face + 8);
	if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
		return false;
	corners[0] = vertices + (size_t)a * MY3D_TVERTEX_BYTES;
	corners[1] = vertices + (size_t)b * MY3D_TVERTEX_BYTES;
	corners[2] = vertices + (size_t)c * MY3D_TVERTEX_BYTES;
	return true;
}

//! One corner of a face into a vertex, from its vertex record and its texture vertices
//! (null for a channel the mesh lacks); the back side has its normal turned.
__attribute__((always_inline)) inline void my3dCorner(video::S3DVertex2TCoords& out, const u8* src, const u8* t0,
	const u8* t1, video::SColor color, u32 channels, bool back)
{
	out.Pos.set(core::getF32LE(src), core::getF32LE(src + 4), core::getF32LE(src + 8));
	const core::vector3df normal(core::getF32LE(src + 28), core::getF32LE(src + 32), core::getF32LE(src + 36));
	out.Normal = back ? -normal : normal;
	out.Color = color;
	if (channels >= 1)
		out.TCoords.set(core::getF32LE(t0), core::getF32LE(t0 + 4));
	else
		out.TCoords.set(0.f, 0.f);
	if (channels >= 2)
		out.TCoords2.set(core::getF32LE(t1), core::getF32LE(t1 + 4));
	else
		out.TCoords2.set(0.f, 0.f);
}

//! "LightingMap" in the 11 characters ending at the extension, or "_lm" right before it.
bool isLightmapName(const core::stringc& name)
{
	const s32 dot = name.findLast('.');
	const s32 start = dot - 11 > 0 ? dot - 11 : 0;
	if (name.subString((u32)start, 11) == core::stringc("LightingMap"))
		return true;
	return dot >= 3 && name[dot - 3] == '_' && name[dot - 2] == 'l' && name[dot - 1] == 'm';
}

} // namespace

//! One mesh record: its blocks as they lie in the file (checked to be whole), with
//! its first two texture channels.
struct CMY3DMeshFileLoader::SMyRecord
{
	u32 MaterialIndex = 0;
	s32 ChannelCount = 0;
	//! MY3D_VERTEX_BYTES each: position, 16 bytes we do not use, normal
	const u8* Vertices = nullptr;
	u32 VertexCount = 0;
	//! MY3D_FACE_BYTES each: three corners
	const u8* Faces = nullptr;
	u32 FaceCount = 0;
	//! MY3D_TVERTEX_BYTES each: u and v
	const u8* TVertices[2] = {nullptr, nullptr};
	u32 TVertexCount[2] = {0, 0};
	const u8* TFaces[2] = {nullptr, nullptr};
	u32 TFaceCount[2] = {0, 0};
};

CMY3DMeshFileLoader::SMyMaterialEntry::SMyMaterialEntry()
	: Texture1FileName("null"), Texture2FileName("null"), Texture1(nullptr), Texture2(nullptr),
	  MaterialType(video::EMT_SOLID)
{
	std::memset(&Header, 0, sizeof(Header));
}

CMY3DMeshFileLoader::CMY3DMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs), WarnedBadFace(false)
{
	if (FileSystem)
		FileSystem->grab();
}

CMY3DMeshFileLoader::~CMY3DMeshFileLoader()
{
	if (FileSystem)
		FileSystem->drop();
}

bool CMY3DMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".my3d");
}

CMY3DMeshFileLoader::SMyMaterialEntry* CMY3DMeshFileLoader::getMaterialEntryByIndex(u32 index)
{
	for (u32 i = 0; i < MaterialEntries.size(); ++i)
		if (MaterialEntries[i].Header.MaterialIndex == index)
			return &MaterialEntries[i];
	return nullptr;
}

SMeshBufferLightMap* CMY3DMeshFileLoader::getMeshBufferByMaterialIndex(u32 index)
{
	for (u32 i = 0; i < MeshBufferEntries.size(); ++i)
		if (MeshBufferEntries[i].MaterialIndex == index)
			return MeshBufferEntries[i].MeshBuffer;
	return nullptr;
}

const core::array<ISceneNode*>& CMY3DMeshFileLoader::getChildNodes() const
{
	return ChildNodes;
}

void CMY3DMeshFileLoader::dropBuffers()
{
	for (u32 i = 0; i < MeshBufferEntries.size(); ++i)
		MeshBufferEntries[i].MeshBuffer->drop();
	MeshBufferEntries.clear();
}

IAnimatedMesh* CMY3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	MaterialEntries.clear();
	MeshBufferEntries.clear();
	ChildNodes.clear();
	WarnedBadFace = false;
	if (!file)
		return nullptr;

	MeshFileView data;
	if (!data.open(file))
	{
		logError("Bad MY3D file header, loading failed!");
		return nullptr;
	}
	core::ByteReader in(data.data(), data.size());
	const core::stringc filePath =
		(FileSystem ? FileSystem->getFileDir(file->getFileName()) : core::stringc(".")) + "/";

	const u32 magic = in.le32();
	const u16 version = in.le16();
	if (!in.ok() || magic != MY3D_FILE_MAGIC || version != 3)
	{
		logError("Bad MY3D file header, loading failed!");
		return nullptr;
	}
	u16 id = in.le16();
	in.skip(32);
	const s32 materialCount = (s32)in.le32();
	const s32 meshCount = (s32)in.le32();
	if (id != MY3D_SCENE_HEADER_ID || !in.ok())
	{
		logError("Cannot find MY3D_SCENE_HEADER_ID, loading failed!");
		return nullptr;
	}
	if (in.le16() != MY3D_MAT_LIST_ID)
	{
		logError("Can not find MY3D_MAT_LIST_ID, loading failed!");
		return nullptr;
	}
	core::stringc texturePath;
	if (SceneManager && SceneManager->getParameters())
		texturePath = SceneManager->getParameters()->getAttributeAsString("MY3D_TexturePath");

	id = in.le16();
	if (materialCount > 0 && !readMaterials(in, materialCount, id, filePath, texturePath))
		return nullptr;

	if (id != MY3D_MESH_LIST_ID)
	{
		logError("Can not find MY3D_MESH_LIST_ID, loading failed!");
		return nullptr;
	}
	id = in.le16();

	for (s32 read = 0; read < meshCount && id == MY3D_MESH_RECORD_ID; ++read)
	{
		SMyRecord record;
		in.skip(MY3D_NAME_BYTES);
		record.MaterialIndex = in.le32();
		record.ChannelCount = (s32)in.le32();

		// a count that the bytes left cannot hold fails the step it belongs to
		id = in.le16();
		const u32 vertexCount = in.le32();
		if (id != MY3D_VERTS_ID || !in.ok() || !fits(in, vertexCount, MY3D_VERTEX_BYTES))
		{
			logError("Can not find MY3D_VERTS_ID, loading failed!");
			dropBuffers();
			return nullptr;
		}
		record.VertexCount = vertexCount;
		record.Vertices = in.bytes((size_t)vertexCount * MY3D_VERTEX_BYTES);

		id = in.le16();
		const u32 faceCount = in.le32();
		if (id != MY3D_FACES_ID || !in.ok() || !fits(in, faceCount, MY3D_FACE_BYTES))
		{
			logError("Can not find MY3D_FACES_ID, loading failed!");
			dropBuffers();
			return nullptr;
		}
		record.FaceCount = faceCount;
		record.Faces = in.bytes((size_t)faceCount * MY3D_FACE_BYTES);

		for (s32 c = 0; c < record.ChannelCount; ++c)
		{
			c8 message[96];
			id = in.le16();
			const u32 tverts = in.le32();
			if (id != MY3D_TVERTS_ID || !in.ok() || !fits(in, tverts, MY3D_TVERTEX_BYTES))
			{
				std::snprintf(message, sizeof(message),
					"Can not find MY3D_TVERTS_ID (%dtexture channel), loading failed!", c);
				logError(message);
				dropBuffers();
				return nullptr;
			}
			if (c < 2)
			{
				record.TVertexCount[c] = tverts;
				record.TVertices[c] = in.bytes((size_t)tverts * MY3D_TVERTEX_BYTES);
			}
			else
				in.skip((size_t)tverts * MY3D_TVERTEX_BYTES);

			id = in.le16();
			const u32 tfaces = in.le32();
			if (id != MY3D_TFACES_ID || !in.ok() || !fits(in, tfaces, MY3D_FACE_BYTES))
			{
				std::snprintf(message, sizeof(message),
					"Can not find MY3D_TFACES_ID (%dtexture channel), loading failed!", c);
				logError(message);
				dropBuffers();
				return nullptr;
			}
			if (c < 2)
			{
				record.TFaceCount[c] = tfaces;
				record.TFaces[c] = in.bytes((size_t)tfaces * MY3D_FACE_BYTES);
			}
			else
				in.skip((size_t)tfaces * MY3D_FACE_BYTES);
		}

		addRecord(record);
		id = in.le16();
	}

	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	for (u32 i = 0; i < MeshBufferEntries.size(); ++i)
	{
		SMeshBufferLightMap* buffer = MeshBufferEntries[i].MeshBuffer;
		mesh->addMeshBuffer(buffer);
		buffer->recalculateBoundingBox();
		buffer->drop();
	}
	mesh->recalculateBoundingBox();

	if (id != MY3D_FILE_END_ID)
		os::Printer::log("Loading finished, but can not find MY3D_FILE_END_ID token.", ELL_WARNING);

	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->addMesh(mesh);
	mesh->drop();
	result->recalculateBoundingBox();
	return result;
}

bool CMY3DMeshFileLoader::readMaterials(core::ByteReader& in, s32 count, u16& id, const core::stringc& filePath,
	const core::stringc& texturePath)
{
	for (s32 k = 0; k < count; ++k)
	{
		if (id != MY3D_MAT_HEADER_ID)
		{
			logError("Cannot find MY3D_MAT_HEADER_ID, loading failed!");
			return false;
		}
		MaterialEntries.push_back(SMyMaterialEntry());
		SMyMaterialEntry& entry = MaterialEntries[MaterialEntries.size() - 1];
		SMyMaterialHead& h = entry.Header;
		readName(in, h.Name, MY3D_NAME_BYTES, MY3D_NAME_BYTES);
		h.MaterialIndex = in.le32();
		h.Ambient = readColor(in);
		h.Diffuse = readColor(in);
		h.Emissive = readColor(in);
		h.Specular = readColor(in);
		in.skip(4);
		h.Transparency = in.f32();
		h.TextureCount = in.le32();
		id = in.le16();
		// every texture takes at least a name and the next id: a count past that is not in the file
		if (!in.ok() || !fits(in, h.TextureCount, MY3D_TEXTURE_MIN_BYTES))
		{
			logError("Cannot find MY3D_MAT_HEADER_ID, loading failed!");
			return false;
		}
		if (!readTextures(in, entry, id, filePath, texturePath))
			return false;

		if (!std::strncmp(h.Name, "AlphaChannel-", 13))
			entry.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
		else if (!std::strncmp(h.Name, "SphereMap-", 10))
			entry.MaterialType = video::EMT_SPHERE_MAP;
	}
	return true;
}

bool CMY3DMeshFileLoader::readTextures(core::ByteReader& in, SMyMaterialEntry& entry, u16& id,
	const core::stringc& filePath, const core::stringc& texturePath)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const core::stringc& base = texturePath.size() ? texturePath : filePath;
	bool firstTextureSet = false;
	bool lightmapSet = false;
	c8 nameBuffer[MY3D_NAME_BYTES + 1];
	for (u32 t = 0; t < entry.Header.TextureCount; ++t)
	{
		if (id == MY3D_TEXTURE_NAME_ID)
		{
			readName(in, nameBuffer, MY3D_NAME_BYTES, MY3D_NAME_BYTES);
			if (!in.ok())
			{
				logError("Cannot find MY3D_MAT_HEADER_ID, loading failed!");
				return false;
			}
		}
		else
		{
			entry.Texture2 = readEmbeddedLightmap(in, nameBuffer);
			if (!entry.Texture2)
				return false;
			lightmapSet = true;
		}
		const core::stringc name(nameBuffer);

		if (isLightmapName(name))
		{
			if (!lightmapSet)
			{
				const bool mipMaps = driver && driver->getOption(video::EDO_CREATE_MIP_MAPS);
				if (driver)
					driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
				entry.Texture2FileName = base + "Lightmaps/" + name;
				if (name.size() && driver)
					entry.Texture2 = driver->getTexture(entry.Texture2FileName);
				if (driver)
					driver->setOption(video::EDO_CREATE_MIP_MAPS, mipMaps);
				lightmapSet = true;
			}
			entry.MaterialType = video::EMT_LIGHTMAP_M2;
		}
		else if (lightmapSet)
			entry.MaterialType = video::EMT_LIGHTMAP_M2;
		else if (!firstTextureSet)
		{
			entry.Texture1FileName = filePath + name;
			if (name.size() && driver)
				entry.Texture1 = driver->getTexture(entry.Texture1FileName);
			entry.MaterialType = video::EMT_SOLID;
			firstTextureSet = true;
		}
		else
		{
			entry.Texture2FileName = base + name;
			if (name.size() && driver)
				entry.Texture2 = driver->getTexture(entry.Texture2FileName);
			entry.MaterialType = video::EMT_REFLECTION_2_LAYER;
		}
		id = in.le16();
	}
	return true;
}

video::ITexture* CMY3DMeshFileLoader::readEmbeddedLightmap(io::IReadFile* file, c8* name)
{
	if (!file || !name)
		return nullptr;
	const long pos = file->getPos();
	const core::CheckedSize rest(file->getSize() - pos, limits::MaxMeshFileBytes);
	std::vector<u8> data((size_t)rest.value());
	if (!rest.ok() || (!data.empty() && file->read(data.data(), (u32)data.size()) != (s32)data.size()))
	{
		logError("Can not find MY3D_TEXDATA_HEADER_ID, loading failed!");
		return nullptr;
	}
	core::ByteReader in(data.data(), data.size());
	c8 buffer[MY3D_NAME_BYTES + 1];
	video::ITexture* texture = readEmbeddedLightmap(in, buffer);
	std::memcpy(name, buffer, std::strlen(buffer) + 1);
	file->seek(pos + (long)in.pos());
	return texture;
}

video::ITexture* CMY3DMeshFileLoader::readEmbeddedLightmap(core::ByteReader& in, c8* name)
{
	static s32 LightMapIndex = 0;

	name[0] = 0;
	if (in.le16() != MY3D_TEXDATA_HEADER_ID)
	{
		logError("Can not find MY3D_TEXDATA_HEADER_ID, loading failed!");
		return nullptr;
	}
	readName(in, name, MY3D_NAME_BYTES, MY3D_NAME_BYTES - 1);
	const u32 method = in.le32();
	const u32 format = in.le32();
	const u32 width = in.le32();
	const u32 height = in.le32();

	++LightMapIndex;
	c8 textureName[48];
	std::snprintf(textureName, sizeof(textureName), "My3D.Lightmap.%d", LightMapIndex);

	u32 pixelBytes;
	video::ECOLOR_FORMAT colorFormat;
	if (format == MY3D_FORMAT_24)
	{
		pixelBytes = 3;
		colorFormat = video::ECF_R8G8B8;
	}
	else if (format == MY3D_FORMAT_16)
	{
		pixelBytes = 2;
		colorFormat = video::ECF_A1R5G5B5;
	}
	else
	{
		const core::stringc message =
			core::stringc("Unknown format of image data (") + textureName + "), loading failed!";
		logError(message.c_str());
		return nullptr;
	}
	if (method != MY3D_METHOD_NONE && method != MY3D_METHOD_RLE && method != MY3D_METHOD_SIMPLE)
	{
		logError("Unknown method of compression image data, loading failed!");
		return nullptr;
	}
	// width and height come from the file: nothing is allocated for a size past the cap
	if (!in.ok() || !video::isImageSizeAllowed(width, height))
	{
		logError("Image data seems to be corrupted, loading failed!");
		return nullptr;
	}
	const u64 pixelCount = (u64)width * height;
	const size_t imageBytes = (size_t)(pixelCount * pixelBytes);
	std::vector<u8> pixels;

	if (method == MY3D_METHOD_NONE)
	{
		pixels.resize(imageBytes);
		if (!in.bytes(pixels.data(), imageBytes))
		{
			logError("Image data seems to be corrupted, loading failed!");
			return nullptr;
		}
	}
	else if (method == MY3D_METHOD_RLE)
	{
		if (in.le16() != MY3D_TEXDATA_RLE_HEADER_ID)
		{
			logError("Can not find MY3D_TEXDATA_RLE_HEADER_ID, loading failed!");
			return nullptr;
		}
		const u32 codedSize = in.le32();
		const u32 decodedSize = in.le32();
		// the block must lie in the file and decode to exactly the image's bytes
		const u8* coded = in.ok() && codedSize <= in.left() && codedSize <= 0x7FFFFFFF ? in.bytes(codedSize) : nullptr;
		if (!coded || decodedSize != imageBytes)
		{
			logError("Error extracting data from RLE compression, loading failed!");
			return nullptr;
		}
		pixels.resize(imageBytes);
		if (core::rle_decode(const_cast<u8*>(coded), (int)codedSize, pixels.data(), (int)imageBytes) !=
			(int)imageBytes)
		{
			logError("Error extracting data from RLE compression, loading failed!");
			return nullptr;
		}
	}
	else
	{
		pixels.resize(imageBytes);
		u64 p = 0;
		bool cut = false;
		do
		{
			const u32 count = in.le32();
			if (!in.ok())
			{
				// a count that is not there ends the runs
				cut = true;
				break;
			}
			if (p + count > pixelCount)
				break;
			const u8* pixel = in.bytes(pixelBytes);
			if (!pixel)
			{
				cut = true;
				break;
			}
			for (u64 k = 0; k < count; ++k)
				std::memcpy(&pixels[(size_t)((p + k) * pixelBytes)], pixel, pixelBytes);
			p += count;
		} while (p < pixelCount);
		if (cut || p != pixelCount)
		{
			logError("Image data seems to be corrupted, loading failed!");
			return nullptr;
		}
	}

	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return nullptr;
	video::IImage* image = driver->createImageFromData(colorFormat,
		core::dimension2d<s32>((s32)width, (s32)height), pixels.data(), false);
	if (!image)
		return nullptr;
	const bool mipMaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
	driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
	video::ITexture* texture = driver->addTexture(textureName, image);
	driver->setOption(video::EDO_CREATE_MIP_MAPS, mipMaps);
	image->drop();
	return texture;
}

SMeshBufferLightMap* CMY3DMeshFileLoader::newBuffer(u32 materialIndex, const SMyMaterialEntry* entry)
{
	SMeshBufferLightMap* buffer = new (EMH_DEFAULT) SMeshBufferLightMap();
	video::SMaterial& m = buffer->Material;
	m.setMaterialType(video::EMT_LIGHTMAP_M2);
	m.setFlag(video::EMF_WIREFRAME, false);
	m.setFlag(video::EMF_LIGHTING, false);
	if (entry)
	{
		m.setMaterialType(entry->MaterialType);
		if (entry->MaterialType == video::EMT_REFLECTION_2_LAYER)
		{
			m.setFlag(video::EMF_LIGHTING, true);
			m.setTexture(0, entry->Texture2);
			m.setTexture(1, entry->Texture1);
		}
		else
		{
			m.setTexture(0, entry->Texture1);
			m.setTexture(1, entry->Texture2);
		}
		if (entry->MaterialType == video::EMT_TRANSPARENT_ALPHA_CHANNEL)
		{
			m.setFlag(video::EMF_BACK_FACE_CULLING, true);
			m.setFlag(video::EMF_LIGHTING, true);
		}
		else if (entry->MaterialType == video::EMT_SPHERE_MAP)
			m.setFlag(video::EMF_LIGHTING, true);
		m.setAmbientColor(toColor(entry->Header.Ambient));
		m.setDiffuseColor(toColor(entry->Header.Diffuse));
		m.setEmissiveColor(toColor(entry->Header.Emissive));
		m.setSpecularColor(toColor(entry->Header.Specular));
	}
	else
	{
		m.setTexture(0, nullptr);
		m.setTexture(1, nullptr);
		m.setAmbientColor(video::SColor(255, 255, 255, 255));
		m.setDiffuseColor(video::SColor(255, 255, 255, 255));
		m.setEmissiveColor(video::SColor(0, 0, 0, 0));
		m.setSpecularColor(video::SColor(0, 0, 0, 0));
	}

	if (entry && entry->Header.Transparency != 0.f)
	{
		if (m.getMaterialType() == video::EMT_REFLECTION_2_LAYER)
		{
			m.setMaterialType(video::EMT_TRANSPARENT_REFLECTION_2_LAYER);
			m.setFlag(video::EMF_LIGHTING, true);
			m.setFlag(video::EMF_BACK_FACE_CULLING, true);
		}
		else
		{
			m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
			m.setFlag(video::EMF_LIGHTING, false);
			m.setFlag(video::EMF_BACK_FACE_CULLING, false);
		}
	}
	else if (!m.getTexture(1) && m.getMaterialType() != video::EMT_TRANSPARENT_ALPHA_CHANNEL &&
		m.getMaterialType() != video::EMT_SPHERE_MAP)
	{
		m.setMaterialType(video::EMT_SOLID);
		m.setFlag(video::EMF_LIGHTING, true);
	}

	SMyMeshBufferEntry bufferEntry;
	bufferEntry.MaterialIndex = materialIndex;
	bufferEntry.MeshBuffer = buffer;
	MeshBufferEntries.push_back(bufferEntry);
	return buffer;
}

void CMY3DMeshFileLoader::addRecord(const SMyRecord& record)
{
	const SMyMaterialEntry* entry = getMaterialEntryByIndex(record.MaterialIndex);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const u32 limit = driver ? driver->getMaximalPrimitiveCount() : MY3D_MAX_BUFFER_VERTICES;

	SMeshBufferLightMap* buffer = getMeshBufferByMaterialIndex(record.MaterialIndex);
	if (!buffer || (u64)buffer->Vertices.size() + record.VertexCount > limit)
		buffer = newBuffer(record.MaterialIndex, entry);

	video::SColor color = buffer->Material.getDiffuseColor();
	const video::E_MATERIAL_TYPE type = buffer->Material.getMaterialType();
	if (entry &&
		(type == video::EMT_TRANSPARENT_VERTEX_ALPHA || type == video::EMT_TRANSPARENT_REFLECTION_2_LAYER))
	{
		f32 f = 1.f - entry->Header.Transparency;
		f = f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
		const SMyColorRecord& d = entry->Header.Diffuse;
		u32 channels[4] = {d.A & 0xFF, d.R & 0xFF, d.G & 0xFF, d.B & 0xFF};
		for (u32& c : channels)
		{
			const f32 faded = (f32)c + (1.f - f) * (0.f - (f32)c);
			const s32 v = core::truncToS32(faded);
			c = (u32)(v < 0 ? 0 : (v > 255 ? 255 : v));
		}
		color = video::SColor(channels[0], channels[1], channels[2], channels[3]);
	}

	const bool twoSided = type == video::EMT_TRANSPARENT_ALPHA_CHANNEL;
	const u32 perFace = twoSided ? 6 : 3;
	const u32 channels = record.ChannelCount < 0 ? 0 : (u32)record.ChannelCount;
	const u64 room = (u64)buffer->Vertices.size() + (u64)perFace * record.FaceCount;
	// growing at least doubles the storage: records of a few faces each, all of one
	// material, would otherwise move the whole buffer again per record
	const u64 twice = (u64)buffer->Vertices.allocated_size() * 2;
	const u64 wanted = room > twice || room <= buffer->Vertices.allocated_size() ? room : twice;
	const u32 reserve = (u32)(wanted < MY3D_MAX_BUFFER_VERTICES ? wanted : MY3D_MAX_BUFFER_VERTICES);
	if (buffer->Vertices.allocated_size() < reserve)
		buffer->Vertices.reallocate(reserve);
	if (buffer->Indices.allocated_size() < reserve)
		buffer->Indices.reallocate(reserve);

	// The vertices are written in place, one index each, so both arrays of a buffer are
	// as long; the lengths are set whenever the buffer changes and at the end.
	u32 used = buffer->Vertices.size();
	const auto commit = [&buffer, &used]() {
		buffer->Vertices.set_used(used);
		buffer->Indices.set_used(used);
		// filled in place: the arrays are no longer known to be in order
		if (used)
		{
			buffer->Vertices.set_sorted(false);
			buffer->Indices.set_sorted(false);
		}
	};

	for (u32 n = 0; n < record.FaceCount; ++n)
	{
		// every block lies whole in the file: only the corners need checking
		const u8* face = record.Faces + (size_t)n * MY3D_FACE_BYTES;
		const u32 corners[3] = {core::getLE32(face), core::getLE32(face + 4), core::getLE32(face + 8)};
		// corners naming no vertex, and texture faces or texture vertices that are not there
		bool good = corners[0] < record.VertexCount && corners[1] < record.VertexCount &&
			corners[2] < record.VertexCount;
		const u8* t0[3] = {nullptr, nullptr, nullptr};
		const u8* t1[3] = {nullptr, nullptr, nullptr};
		if (good && channels >= 1)
			good = my3dTextureCorners(record.TFaces[0], record.TFaceCount[0], record.TVertices[0],
				record.TVertexCount[0], n, t0);
		if (good && channels >= 2)
			good = my3dTextureCorners(record.TFaces[1], record.TFaceCount[1], record.TVertices[1],
				record.TVertexCount[1], n, t1);
		if (!good)
		{
			if (!WarnedBadFace)
				os::Printer::log("MY3D: a face names a vertex that is not there, skipped.", ELL_WARNING);
			WarnedBadFace = true;
			continue;
		}
		// a record that fills the buffer goes on in a further one of the same material
		if (used + perFace > MY3D_MAX_BUFFER_VERTICES)
		{
			commit();
			buffer = newBuffer(record.MaterialIndex, entry);
			used = 0;
		}
		if (used + perFace > buffer->Vertices.allocated_size() || used + perFace > buffer->Indices.allocated_size())
		{
			// the lengths first: growing keeps the elements up to them
			commit();
			const u32 grown = used * 2 + perFace;
			const u32 room = grown < MY3D_MAX_BUFFER_VERTICES ? grown : MY3D_MAX_BUFFER_VERTICES;
			buffer->Vertices.reallocate(room);
			buffer->Indices.reallocate(room);
		}

		video::S3DVertex2TCoords* out = buffer->Vertices.pointer() + used;
		u16* index = buffer->Indices.pointer() + used;
		const u8* va = record.Vertices + (size_t)corners[0] * MY3D_VERTEX_BYTES;
		const u8* vb = record.Vertices + (size_t)corners[1] * MY3D_VERTEX_BYTES;
		const u8* vc = record.Vertices + (size_t)corners[2] * MY3D_VERTEX_BYTES;
		// C, B, A; the back side A, B, C with its normals turned
		my3dCorner(out[0], vc, t0[2], t1[2], color, channels, false);
		my3dCorner(out[1], vb, t0[1], t1[1], color, channels, false);
		my3dCorner(out[2], va, t0[0], t1[0], color, channels, false);
		index[0] = (u16)used;
		index[1] = (u16)(used + 1);
		index[2] = (u16)(used + 2);
		if (twoSided)
		{
			my3dCorner(out[3], va, t0[0], t1[0], color, channels, true);
			my3dCorner(out[4], vb, t0[1], t1[1], color, channels, true);
			my3dCorner(out[5], vc, t0[2], t1[2], color, channels, true);
			index[3] = (u16)(used + 3);
			index[4] = (u16)(used + 4);
			index[5] = (u16)(used + 5);
		}
		used += perFace;
	}
	commit();
}

} // namespace scene
} // namespace ruv

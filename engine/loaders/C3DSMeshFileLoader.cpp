#include "engine/loaders/C3DSMeshFileLoader.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/IMeshManipulator.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

enum
{
	C3DS_MAIN3DS = 0x4D4D,
	C3DS_VERSION = 0x0002,
	C3DS_EDIT3DS = 0x3D3D,
	C3DS_MESHVERSION = 0x3D3E,
	C3DS_ONEUNIT = 0x0001,
	C3DS_EDIT_MATERIAL = 0xAFFF,
	C3DS_EDIT_OBJECT = 0x4000,
	C3DS_KEYF3DS = 0xB000,

	C3DS_OBJTRIMESH = 0x4100,
	C3DS_TRIVERT = 0x4110,
	C3DS_POINTFLAGARRAY = 0x4111,
	C3DS_TRIFACE = 0x4120,
	C3DS_TRIFACEMAT = 0x4130,
	C3DS_TRIUV = 0x4140,
	C3DS_TRISMOOTH = 0x4150,
	C3DS_TRIMATRIX = 0x4160,
	C3DS_MESHCOLOR = 0x4165,

	C3DS_MATNAME = 0xA000,
	C3DS_MATAMBIENT = 0xA010,
	C3DS_MATDIFFUSE = 0xA020,
	C3DS_MATSPECULAR = 0xA030,
	C3DS_MATSHININESS = 0xA040,
	C3DS_TRANSPARENCY = 0xA050,
	C3DS_TWO_SIDE = 0xA081,
	C3DS_WIRE = 0xA085,
	C3DS_MATSHADING = 0xA100,
	C3DS_MATTEXMAP = 0xA200,
	C3DS_MATSPECMAP = 0xA204,
	C3DS_MATOPACMAP = 0xA210,
	C3DS_MATREFLMAP = 0xA220,
	C3DS_MATBUMPMAP = 0xA230,
	C3DS_MATMAPFILE = 0xA300,

	C3DS_COL_RGB = 0x0010,
	C3DS_COL_TRU = 0x0011,
	C3DS_COL_LIN_24 = 0x0012,
	C3DS_COL_LIN_F = 0x0013,
	C3DS_PERCENTAGE_I = 0x0030,
	C3DS_PERCENTAGE_F = 0x0031,

	C3DS_KF_HDR = 0xB00A,
	C3DS_KF_NODE_TAG = 0xB002,
	C3DS_KF_SEG = 0xB008,
	C3DS_KF_CURTIME = 0xB009,
	C3DS_KF_NODE_HDR = 0xB010,
	C3DS_PIVOTPOINT = 0xB013,
	C3DS_BOUNDBOX = 0xB014,
	C3DS_MORPH_SMOOTH = 0xB015,
	C3DS_POS_TRACK_TAG = 0xB020,
	C3DS_ROT_TRACK_TAG = 0xB021,
	C3DS_SCL_TRACK_TAG = 0xB022,
	C3DS_NODE_ID = 0xB030,
};

//! Nested triangle-mesh and face chunks read by recursion; deeper ones are passed over.
const u32 C3DS_MAX_OBJECT_NESTING = 32;

//! 255 x the value, truncated and kept to its low 8 bits.
u32 lowByte(f32 v)
{
	return core::lowByteOfTruncated((f64)v * 255.0);
}

} // namespace

void C3DSMeshFileLoader::SCurrentMaterial::clear()
{
	Material = video::SMaterial();
	Name = "";
	for (u32 i = 0; i < 5; ++i)
	{
		Filename[i] = "";
		Strength[i] = 0.f;
	}
}

C3DSMeshFileLoader::C3DSMeshFileLoader(ISceneManager* smgr, io::IFileSystem* fs)
	: SceneManager(smgr), FileSystem(fs), In(nullptr), File(nullptr), CountFaces(0), Mesh(nullptr)
{
	if (FileSystem)
		FileSystem->grab();
}

C3DSMeshFileLoader::~C3DSMeshFileLoader()
{
	cleanUp();
	if (FileSystem)
		FileSystem->drop();
	if (Mesh)
		Mesh->drop();
}

bool C3DSMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && (std::strstr(filename, ".3ds") || std::strstr(filename, ".3DS"));
}

bool C3DSMeshFileLoader::readChunkData(ChunkData& data)
{
	data.start = In->pos();
	data.id = In->le16();
	data.length = (s32)In->le32();
	data.read = 6;
	return In->ok();
}

bool C3DSMeshFileLoader::nextSubChunk(ChunkData& parent, ChunkData& data)
{
	if (parent.read >= parent.length || !readChunkData(data))
		return false;
	// a chunk shorter than its header, or reaching past its parent, ends the parent there
	if (data.length < 6 || data.length > parent.length - parent.read)
	{
		parent.read = parent.length;
		return false;
	}
	return true;
}

void C3DSMeshFileLoader::endChunk(ChunkData& parent, ChunkData& data, bool opened)
{
	// an opened chunk gave up only its header: its sub-chunks follow in the loop around it
	if (opened)
	{
		parent.read += data.read;
		return;
	}
	// every other chunk ends where its length says, whatever its payload read
	In->seek(data.start + (size_t)data.length);
	parent.read += data.length;
}

core::stringc C3DSMeshFileLoader::readString(ChunkData* data)
{
	// bounded by the chunk (and so by the file): a text without its zero ends there
	const s32 room = data->length - data->read;
	core::stringc out;
	s32 n = 0;
	while (n < room)
	{
		const u8 c = In->u8();
		if (!In->ok())
			break;
		++n;
		if (!c)
			break;
		out.append((c8)c);
	}
	data->read += n;
	return out;
}

IAnimatedMesh* C3DSMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> bytes;
	if (!readMeshFileBytes(file, bytes))
		return nullptr;
	core::ByteReader in(bytes.data(), bytes.size());
	In = &in;
	ChunkData data;
	if (!readChunkData(data) || data.id != C3DS_MAIN3DS)
	{
		In = nullptr;
		return nullptr;
	}

	CurrentMaterial.clear();
	Materials.clear();
	MaterialBuffers.clear();
	cleanUp();
	if (Mesh)
		Mesh->drop();
	Mesh = new (EMH_DEFAULT) SMesh();

	File = file;
	readChunk(&data);
	File = nullptr;
	In = nullptr;

	// empty buffers go in one pass, the others keep their order
	u32 kept = 0;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
	{
		IMeshBuffer* buffer = Mesh->getMeshBuffer(i);
		if (buffer->getIndexCount() == 0 || buffer->getVertexCount() == 0)
		{
			buffer->drop();
			continue;
		}
		if (buffer->getMaterial().getMaterialType() == video::EMT_PARALLAX_MAP_SOLID && SceneManager &&
			SceneManager->getMeshManipulator())
		{
			SMesh* single = new (EMH_DEFAULT) SMesh();
			single->addMeshBuffer(buffer);
			IMesh* tangents = SceneManager->getMeshManipulator()->createMeshWithTangents(single, false, false, false);
			if (tangents && tangents->getMeshBufferCount())
			{
				IMeshBuffer* replacement = tangents->getMeshBuffer(0);
				replacement->grab();
				Mesh->MeshBuffers[i] = replacement;
				buffer->drop();
				buffer = replacement;
			}
			if (tangents)
				tangents->drop();
			single->drop();
		}
		buffer->recalculateBoundingBox();
		Mesh->MeshBuffers[kept++] = buffer;
	}
	Mesh->MeshBuffers.set_used(kept);
	Mesh->recalculateBoundingBox();

	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_3DS;
	result->addMesh(Mesh);
	result->recalculateBoundingBox();
	Mesh->drop();
	Mesh = nullptr;
	return result;
}

void C3DSMeshFileLoader::readChunk(ChunkData* parent)
{
	ChunkData data;
	while (nextSubChunk(*parent, data))
	{
		bool opened = false;
		switch (data.id)
		{
		case C3DS_VERSION:
		{
			const u16 version = In->le16();
			data.read += 2;
			if (version != 3)
				os::Printer::log("3ds file version is other than 3.", ELL_ERROR);
			break;
		}
		case C3DS_EDIT3DS:
			opened = true;
			break;
		case C3DS_MESHVERSION:
		case C3DS_ONEUNIT:
			In->le32();
			data.read += 4;
			break;
		case C3DS_EDIT_MATERIAL:
			readMaterialChunk(&data);
			break;
		case C3DS_EDIT_OBJECT:
		{
			const core::stringc name = readString(&data);
			readObjectChunk(&data, 0);
			composeObject(File, name);
			break;
		}
		case C3DS_KEYF3DS:
			readFrameChunk(&data);
			break;
		default:
			break;
		}
		endChunk(*parent, data, opened);
	}
}

void C3DSMeshFileLoader::readObjectChunk(ChunkData* parent, u32 depth)
{
	os::Printer::log("Load object chunk.", ELL_INFORMATION);
	ChunkData data;
	while (nextSubChunk(*parent, data))
	{
		switch (data.id)
		{
		case C3DS_OBJTRIMESH:
			if (depth < C3DS_MAX_OBJECT_NESTING)
				readObjectChunk(&data, depth + 1);
			break;
		case C3DS_TRIVERT:
			readVertices(&data);
			break;
		case C3DS_TRIFACE:
			readIndices(&data);
			if (depth < C3DS_MAX_OBJECT_NESTING)
				readObjectChunk(&data, depth + 1);
			break;
		case C3DS_TRIFACEMAT:
			readMaterialGroup(&data);
			break;
		case C3DS_TRIUV:
			readTextureCoords(&data);
			break;
		default:
			// flags, smoothing groups, the local matrix and the mesh colour are not used
			break;
		}
		endChunk(*parent, data);
	}
}

void C3DSMeshFileLoader::readVertices(ChunkData* data)
{
	os::Printer::log("Load vertices.", ELL_INFORMATION);
	const u16 count = In->le16();
	data->read += 2;
	Vertices.clear();
	if ((s64)(data->length - data->read) != (s64)count * 12)
	{
		os::Printer::log("Invalid size of vertices found in 3ds file.", ELL_WARNING);
		return;
	}
	Vertices.resize((size_t)count * 3);
	for (f32& v : Vertices)
		v = In->f32();
	data->read += count * 12;
}

void C3DSMeshFileLoader::readIndices(ChunkData* data)
{
	os::Printer::log("Load indices.", ELL_INFORMATION);
	u16 count = In->le16();
	data->read += 2;
	// a count past the chunk keeps the faces that are there
	const s32 room = (data->length - data->read) / 8;
	if (count > room)
		count = (u16)(room > 0 ? room : 0);
	CountFaces = count;
	Indices.resize((size_t)count * 4);
	for (u16& i : Indices)
		i = In->le16();
	data->read += count * 8;
}

void C3DSMeshFileLoader::readTextureCoords(ChunkData* data)
{
	os::Printer::log("Load texture coords.", ELL_INFORMATION);
	const u16 count = In->le16();
	data->read += 2;
	TCoords.clear();
	if ((s64)(data->length - data->read) != (s64)count * 8)
	{
		os::Printer::log("Invalid size of tcoords found in 3ds file.", ELL_WARNING);
		return;
	}
	TCoords.resize((size_t)count * 2);
	for (f32& t : TCoords)
		t = In->f32();
	data->read += count * 8;
}

void C3DSMeshFileLoader::readMaterialGroup(ChunkData* data)
{
	os::Printer::log("Load material group.", ELL_INFORMATION);
	SMaterialGroup group;
	group.MaterialName = readString(data);
	u16 count = In->le16();
	data->read += 2;
	const s32 room = (data->length - data->read) / 2;
	if (count > room)
		count = (u16)(room > 0 ? room : 0);
	group.faces.resize(count);
	for (u16& f : group.faces)
		f = In->le16();
	data->read += count * 2;
	MaterialGroups.push_back(group);
}

void C3DSMeshFileLoader::composeObject(io::IReadFile* file, const core::stringc& name)
{
	(void)name;
	if (MaterialBuffers.size() != Materials.size())
		loadMaterials(file);

	if (MaterialGroups.empty())
	{
		SMaterialGroup group;
		group.faces.resize(CountFaces);
		for (u16 i = 0; i < CountFaces; ++i)
			group.faces[i] = i;
		MaterialGroups.push_back(group);
		// the faces take the default material, also beside the file's named ones
		bool unnamed = false;
		for (u32 i = 0; i < Materials.size(); ++i)
			unnamed = unnamed || Materials[i].Name.size() == 0;
		if (!unnamed)
		{
			SCurrentMaterial m;
			Materials.push_back(m);
			MaterialBuffers.push_back(Mesh->getMeshBufferCount());
			SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
			buffer->Material = Materials[Materials.size() - 1].Material;
			Mesh->addMeshBuffer(buffer);
			buffer->drop();
		}
	}

	const u32 vertexCount = (u32)(Vertices.size() / 3);
	const u32 tcoordCount = (u32)(TCoords.size() / 2);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	u32 maxPrimitives = driver ? driver->getMaximalPrimitiveCount() : 65535;
	if (maxPrimitives > 65535)
		maxPrimitives = 65535;
	const u32 limit = maxPrimitives - 3;

	for (const SMaterialGroup& group : MaterialGroups)
	{
		s32 m = -1;
		for (u32 i = 0; i < Materials.size(); ++i)
		{
			if (Materials[i].Name == group.MaterialName)
			{
				m = (s32)i;
				break;
			}
		}
		if (m < 0 || (u32)m >= MaterialBuffers.size())
		{
			os::Printer::log("Found no matching material for Group in 3ds file.", ELL_WARNING);
			continue;
		}
		const u32 slot = MaterialBuffers[(u32)m];
		SMeshBuffer* buffer = static_cast<SMeshBuffer*>(Mesh->getMeshBuffer(slot));
		const video::SMaterial& material = Materials[m].Material;
		video::SColor colour = material.getDiffuseColor();
		if (material.getMaterialType() == video::EMT_TRANSPARENT_VERTEX_ALPHA)
			colour.setAlpha(lowByte(material.getMaterialTypeParam()));

		core::vector3d<f32> position;
		core::vector2d<f32> tcoord;
		for (u16 face : group.faces)
		{
			// a face number past the object's faces names nothing
			if (face >= CountFaces)
				continue;
			if (buffer->Vertices.size() > limit)
			{
				SMeshBuffer* fresh = new (EMH_DEFAULT) SMeshBuffer();
				Mesh->addMeshBuffer(fresh);
				fresh->drop();
				const u32 last = Mesh->getMeshBufferCount() - 1;
				Mesh->MeshBuffers[last] = Mesh->MeshBuffers[slot];
				Mesh->MeshBuffers[slot] = fresh;
				fresh->Material = buffer->Material;
				buffer = fresh;
			}
			const u32 base = buffer->Vertices.size();
			for (u32 c = 0; c < 3; ++c)
			{
				const u32 v = Indices[(size_t)face * 4 + c];
				if (v < vertexCount)
					position.set(Vertices[v * 3], Vertices[v * 3 + 2], Vertices[v * 3 + 1]);
				if (v < tcoordCount)
					tcoord.set(TCoords[v * 2], 1.f - TCoords[v * 2 + 1]);
				buffer->Vertices.push_back(
					video::S3DVertex(position, core::vector3d<f32>(0.f, 0.f, 0.f), colour, tcoord));
			}
			video::S3DVertex* corner = &buffer->Vertices[base];
			core::vector3d<f32> normal =
				(corner[1].Pos - corner[0].Pos).crossProduct(corner[2].Pos - corner[0].Pos);
			const f32 square = normal.X * normal.X + normal.Y * normal.Y + normal.Z * normal.Z;
			if (square != 0.f)
				normal /= std::sqrt(square);
			for (u32 c = 0; c < 3; ++c)
				corner[c].Normal = normal;
			buffer->Indices.push_back((u16)base);
			buffer->Indices.push_back((u16)(base + 2));
			buffer->Indices.push_back((u16)(base + 1));
		}
	}
	cleanUp();
}

void C3DSMeshFileLoader::cleanUp()
{
	Vertices.clear();
	Indices.clear();
	CountFaces = 0;
	TCoords.clear();
	MaterialGroups.clear();
}

void C3DSMeshFileLoader::readFrameChunk(ChunkData* parent)
{
	os::Printer::log("Load frame chunk.", ELL_INFORMATION);
	ChunkData data;
	if (!nextSubChunk(*parent, data))
		return;
	if (data.id != C3DS_KF_HDR)
		return;
	os::Printer::log("Load keyframe header.", ELL_INFORMATION);
	In->le16();
	data.read += 2;
	readString(&data);
	In->le32();
	data.read += 4;
	endChunk(*parent, data);

	while (nextSubChunk(*parent, data))
	{
		bool opened = false;
		switch (data.id)
		{
		case C3DS_KF_NODE_TAG:
			os::Printer::log("Load object tag.", ELL_INFORMATION);
			opened = true;
			break;
		case C3DS_KF_SEG:
			os::Printer::log("Load keyframe segment.", ELL_INFORMATION);
			break;
		case C3DS_KF_CURTIME:
			os::Printer::log("Load keyframe current time.", ELL_INFORMATION);
			break;
		case C3DS_KF_NODE_HDR:
			os::Printer::log("Load keyframe node header.", ELL_INFORMATION);
			break;
		case C3DS_PIVOTPOINT:
			os::Printer::log("Load pivot point.", ELL_INFORMATION);
			break;
		case C3DS_BOUNDBOX:
			os::Printer::log("Load bounding box.", ELL_INFORMATION);
			break;
		case C3DS_MORPH_SMOOTH:
			os::Printer::log("Load morph smooth.", ELL_INFORMATION);
			break;
		case C3DS_POS_TRACK_TAG:
		case C3DS_ROT_TRACK_TAG:
		case C3DS_SCL_TRACK_TAG:
			os::Printer::log("Load track chunk.", ELL_INFORMATION);
			break;
		case C3DS_NODE_ID:
			os::Printer::log("Load node ID.", ELL_INFORMATION);
			break;
		default:
			break;
		}
		// nothing of the keyframer reaches the mesh: each chunk is passed over whole
		endChunk(*parent, data, opened);
	}
}

void C3DSMeshFileLoader::readMaterialChunk(ChunkData* parent)
{
	os::Printer::log("Load material chunk.", ELL_INFORMATION);
	s32 mapKind = -1;
	video::SMaterial& material = CurrentMaterial.Material;
	ChunkData data;
	while (nextSubChunk(*parent, data))
	{
		bool opened = false;
		switch (data.id)
		{
		case C3DS_MATNAME:
		{
			const core::stringc name = readString(&data);
			if (name.size())
				CurrentMaterial.Name = name;
			break;
		}
		case C3DS_MATAMBIENT:
		case C3DS_MATDIFFUSE:
		case C3DS_MATSPECULAR:
		{
			video::SColor c;
			if (!readColorChunk(&data, c))
				break;
			if (data.id == C3DS_MATAMBIENT)
				material.setAmbientColor(c);
			else if (data.id == C3DS_MATDIFFUSE)
				material.setDiffuseColor(c);
			else
				material.setSpecularColor(c);
			break;
		}
		case C3DS_MATSHININESS:
		{
			f32 v;
			if (readPercentageChunk(&data, v))
				material.setShininess(v);
			break;
		}
		case C3DS_TRANSPARENCY:
		{
			f32 p;
			if (!readPercentageChunk(&data, p))
				break;
			if (p > 0.f)
			{
				material.setMaterialTypeParam(p);
				material.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
			}
			else
				material.setMaterialType(video::EMT_SOLID);
			break;
		}
		case C3DS_TWO_SIDE:
			material.setFlag(video::EMF_BACK_FACE_CULLING, false);
			break;
		case C3DS_WIRE:
			material.setFlag(video::EMF_WIREFRAME, true);
			break;
		case C3DS_MATSHADING:
		{
			const s16 shading = (s16)In->le16();
			data.read += 2;
			if (shading == 0)
				material.setFlag(video::EMF_WIREFRAME, true);
			else if (shading == 1)
			{
				material.setFlag(video::EMF_WIREFRAME, false);
				material.setFlag(video::EMF_GOURAUD_SHADING, false);
			}
			else if (shading == 2)
			{
				material.setFlag(video::EMF_WIREFRAME, false);
				material.setFlag(video::EMF_GOURAUD_SHADING, true);
			}
			break;
		}
		case C3DS_MATTEXMAP:
		case C3DS_MATSPECMAP:
		case C3DS_MATOPACMAP:
		case C3DS_MATREFLMAP:
		case C3DS_MATBUMPMAP:
		{
			mapKind = data.id == C3DS_MATTEXMAP ? 0
				: data.id == C3DS_MATSPECMAP     ? 1
				: data.id == C3DS_MATOPACMAP     ? 2
				: data.id == C3DS_MATREFLMAP     ? 3
								 : 4;
			// a peek, so it must not trip the cursor's failure at the file's end
			const size_t here = In->pos();
			const u16 next = In->left() >= 2 ? In->le16() : 0;
			In->seek(here);
			if ((next == C3DS_PERCENTAGE_I || next == C3DS_PERCENTAGE_F) && mapKind != 3)
				readPercentageChunk(&data, CurrentMaterial.Strength[mapKind]);
			opened = true;
			break;
		}
		case C3DS_MATMAPFILE:
		{
			const core::stringc name = readString(&data);
			if (mapKind >= 0)
				CurrentMaterial.Filename[mapKind] = name;
			break;
		}
		default:
			break;
		}
		endChunk(*parent, data, opened);
	}
	Materials.push_back(CurrentMaterial);
	CurrentMaterial.clear();
}

bool C3DSMeshFileLoader::readColorChunk(ChunkData* chunk, video::SColor& out)
{
	os::Printer::log("Load color chunk.", ELL_INFORMATION);
	ChunkData data;
	if (!nextSubChunk(*chunk, data))
		return false;
	bool known = true;
	if (data.id == C3DS_COL_RGB || data.id == C3DS_COL_LIN_F)
	{
		const f32 r = In->f32();
		const f32 g = In->f32();
		const f32 b = In->f32();
		out.set(255, lowByte(r), lowByte(g), lowByte(b));
	}
	else if (data.id == C3DS_COL_TRU || data.id == C3DS_COL_LIN_24)
	{
		const u32 r = In->u8();
		const u32 g = In->u8();
		const u32 b = In->u8();
		out.set(255, r, g, b);
	}
	else
	{
		os::Printer::log("Unknown size of color chunk in 3Ds file.", ELL_WARNING);
		known = false;
	}
	endChunk(*chunk, data);
	return known;
}

bool C3DSMeshFileLoader::readPercentageChunk(ChunkData* chunk, f32& out)
{
	os::Printer::log("Load percentage chunk.", ELL_INFORMATION);
	ChunkData data;
	if (!nextSubChunk(*chunk, data))
		return false;
	bool known = true;
	if (data.id == C3DS_PERCENTAGE_I)
		out = (s16)In->le16() / 100.f;
	else if (data.id == C3DS_PERCENTAGE_F)
		out = In->f32();
	else
	{
		os::Printer::log("Unknown percentage chunk in 3Ds file.", ELL_WARNING);
		known = false;
	}
	endChunk(*chunk, data);
	return known;
}

void C3DSMeshFileLoader::loadMaterials(io::IReadFile* file)
{
	if (Materials.size() == 0)
		os::Printer::log("No materials found in 3ds file.", ELL_INFORMATION);
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	const auto find = [&](const core::stringc& name) -> video::ITexture* {
		if (!driver || !FileSystem)
			return nullptr;
		if (FileSystem->existFile(name))
		{
			video::ITexture* t = driver->getTexture(name);
			if (t)
				return t;
		}
		const core::stringc path =
			FileSystem->getFileDir(file->getFileName()) + "/" + FileSystem->getFileBasename(name, true);
		return FileSystem->existFile(path) ? driver->getTexture(path) : nullptr;
	};
	const auto missing = [](const core::stringc& name) {
		os::Printer::log("Could not load a texture for entry in 3ds file", name.c_str(), ELL_WARNING);
	};

	// each material gets one buffer, the first time an object follows it
	for (u32 i = (u32)MaterialBuffers.size(); i < Materials.size(); ++i)
	{
		const SCurrentMaterial& current = Materials[i];
		SMeshBuffer* buffer = new (EMH_DEFAULT) SMeshBuffer();
		MaterialBuffers.push_back(Mesh->getMeshBufferCount());
		Mesh->addMeshBuffer(buffer);
		video::SMaterial& material = buffer->Material;
		material = current.Material;
		if (current.Filename[0].size())
		{
			video::ITexture* t = find(current.Filename[0]);
			if (t)
				material.setTexture(0, t);
			else
				missing(current.Filename[0]);
		}
		if (current.Filename[2].size())
		{
			video::ITexture* t = find(current.Filename[2]);
			if (t)
			{
				material.setTexture(0, t);
				material.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
			}
			else
				missing(current.Filename[2]);
		}
		if (current.Filename[3].size())
		{
			video::ITexture* t = find(current.Filename[3]);
			if (t)
			{
				material.setTexture(1, material.getTexture(0));
				material.setTexture(0, t);
				material.setMaterialType(video::EMT_REFLECTION_2_LAYER);
			}
			else
				missing(current.Filename[3]);
		}
		if (current.Filename[4].size())
		{
			video::ITexture* t = find(current.Filename[4]);
			if (t)
			{
				material.setTexture(1, t);
				driver->makeNormalMapTexture(t, current.Strength[4] * 10.f);
				material.setMaterialType(video::EMT_PARALLAX_MAP_SOLID);
				material.setMaterialTypeParam(0.035f);
			}
			else
				missing(current.Filename[4]);
		}
		buffer->drop();
	}
}

} // namespace scene
} // namespace ruv

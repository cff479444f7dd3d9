#include "engine/loaders/CQ3LevelMesh.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMath.h"
#include "engine/image/IImage.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <unordered_map>

namespace ruv
{
namespace scene
{

namespace
{

enum E_Q3_TOKEN
{
	EQ3T_NONE = 0,
	EQ3T_END,
	EQ3T_OPEN_BLOCK,
	EQ3T_CLOSE_BLOCK,
	EQ3T_QUOTED,
	EQ3T_WORD,
	EQ3T_LINE_END,
	EQ3T_COMMENT,
	EQ3T_SLASH
};

const u32 kTextureRecord = 72;
const u32 kVertexRecord = 44;
const u32 kMeshVertRecord = 4;
const u32 kFaceRecord = 104;
const u32 kLightmapRecord = 128 * 128 * 3;
const u32 kShaderRecord = 72;
//! 16-bit indices reach this many vertices of one buffer.
const u32 kMaxBufferVertices = 65535;

//! Names that compare equal as the engine's strings do (up to the first zero, and of
//! the same length) get the same key.
std::string q3ShaderNameKey(const core::stringc& name)
{
	std::string key(name.c_str());
	key.push_back('\0');
	key += std::to_string(name.size());
	return key;
}

//! The fields a material is told apart by here, kept exactly as equality compares
//! them: every material equal to another has its key. False for a material that
//! equals none (a NaN parameter).
bool q3MaterialKey(const video::SMaterial& m, std::string& key)
{
	f32 params[2] = {m.getMaterialTypeParam(), m.getMaterialTypeParam2()};
	for (f32& p : params)
	{
		if (p != p)
			return false;
		if (p == 0.f)
			p = 0.f; // -0 equals 0
	}
	const u32 words[2] = {m.getHashValue(), (u32)m.getMaterialType()};
	key.assign((const char*)words, sizeof(words));
	key.append((const char*)params, sizeof(params));
	for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
	{
		const video::ITexture* t = m.getTexture(i);
		key.append((const char*)&t, sizeof(t));
	}
	return true;
}

//! A 64-byte name field: up to its first zero, or all 64 characters.
void readName(core::ByteReader& in, c8 (&name)[65])
{
	in.bytes(name, 64);
	name[64] = 0;
}

f32 roundCoordinate(f32 v) { return std::floor(v + 0.5f); }

SMeshBufferLightMap* newBuffer() { return new (EMH_DEFAULT) SMeshBufferLightMap(); }

//! Room for n elements, reserved once before a face is appended; the storage at least
//! doubles, so a buffer that many faces fill is not copied again for each of them.
template <class T> void reserve(core::array<T>& a, u32 n)
{
	if (n <= a.allocated_size())
		return;
	const u32 twice = a.allocated_size() * 2;
	a.reallocate(n > twice ? n : twice);
}

} // namespace

CQ3LevelMesh::CQ3LevelMesh(io::IFileSystem* fs, ISceneManager* smgr)
	: FileSystem(fs), SceneManager(smgr), Driver(nullptr), NumLightMaps(0), PatchTesselation(8),
	  ParserSource(nullptr), ParserSize(0), ParserPos(0), ParserTokenKind(EQ3T_NONE)
{
	std::memset(Lumps, 0, sizeof(Lumps));
	for (u32 i = 0; i < 3; ++i)
		Mesh[i] = nullptr;
	if (FileSystem)
		FileSystem->grab();
	if (SceneManager)
	{
		Driver = SceneManager->getVideoDriver();
		if (Driver)
			Driver->grab();
	}
	InitShader();
}

CQ3LevelMesh::~CQ3LevelMesh()
{
	for (u32 i = 0; i < 3; ++i)
		releaseMesh((s32)i);
	if (Driver)
		Driver->drop();
	if (FileSystem)
		FileSystem->drop();
	ReleaseEntity();
	ReleaseShader();
}

bool CQ3LevelMesh::loadFile(io::IReadFile* file)
{
	if (!file)
		return false;
	LevelName = file->getFileName();

	if (!readMeshFileBytes(file, FileBytes))
		FileBytes.clear();
	core::ByteReader in(FileBytes.data(), FileBytes.size());
	const u32 magic = in.le32();
	const s32 version = (s32)in.le32();
	if (!in.ok() || magic != 0x50534249u || version != 46)
	{
		os::Printer::log("Could not load .bsp file, unknown header.", file->getFileName(), ELL_ERROR);
		FileBytes.clear();
		return false;
	}
	// a short directory leaves its missing entries empty
	for (u32 i = 0; i < 17; ++i)
	{
		Lumps[i].offset = (s32)in.le32();
		Lumps[i].length = (s32)in.le32();
	}

	for (u32 i = 0; i < 3; ++i)
	{
		releaseMesh((s32)i);
		Mesh[i] = new (EMH_DEFAULT) SMesh();
	}
	ReleaseEntity();

	loadTextures(&Lumps[1], file);
	loadLightmaps(&Lumps[14], file);
	loadVerts(&Lumps[10], file);
	loadFaces(&Lumps[13], file);
	loadEntities(&Lumps[0], file);
	loadMeshVerts(&Lumps[11], file);
	loadShaders(&Lumps[12], file);
	const u64 fileSize = FileBytes.size();
	FileBytes.clear();
	FileBytes.shrink_to_fit();

	PatchTesselation = 8;
	loadTextures2();
	constructMesh2(fileSize);
	cleanMeshes();
	calcBoundingBoxes();
	return true;
}

u32 CQ3LevelMesh::lumpRecordCount(const tBSPLump& lump, u32 recordSize) const
{
	// a directory entry may claim any length: only records that start inside the
	// file are made, so a damaged entry cannot size a huge array of zeros
	if (lump.offset < 0 || lump.length < 0 || (u64)lump.offset >= FileBytes.size())
		return 0;
	const u64 available = FileBytes.size() - (u64)lump.offset;
	const u64 claimed = (u64)lump.length / recordSize;
	const u64 present = (available + recordSize - 1) / recordSize;
	return (u32)(claimed < present ? claimed : present);
}

void CQ3LevelMesh::loadTextures(tBSPLump* l, io::IReadFile* file)
{
	const u32 count = lumpRecordCount(*l, kTextureRecord);
	Textures.assign(count, tBSPTexture());
	if (!count)
		return;
	core::ByteReader in(FileBytes.data(), FileBytes.size());
	in.seek((size_t)l->offset);
	for (u32 i = 0; i < count; ++i)
	{
		readName(in, Textures[i].strName);
		Textures[i].flags = (s32)in.le32();
		Textures[i].contents = (s32)in.le32();
	}
	for (u32 i = 0; i < count; ++i)
		os::Printer::log("Loaded texture", Textures[i].strName, ELL_INFORMATION);
}

void CQ3LevelMesh::loadLightmaps(tBSPLump* l, io::IReadFile* file)
{
	NumLightMaps = lumpRecordCount(*l, kLightmapRecord);
	LightMaps.assign((size_t)NumLightMaps * kLightmapRecord, 0);
	if (!NumLightMaps)
		return;
	const size_t available = FileBytes.size() - (size_t)l->offset;
	const size_t n = LightMaps.size() < available ? LightMaps.size() : available;
	std::memcpy(LightMaps.data(), FileBytes.data() + l->offset, n);
}

void CQ3LevelMesh::loadVerts(tBSPLump* l, io::IReadFile* file)
{
	const u32 count = lumpRecordCount(*l, kVertexRecord);
	Vertices.assign(count, tBSPVertex());
	if (!count)
		return;
	core::ByteReader in(FileBytes.data(), FileBytes.size());
	in.seek((size_t)l->offset);
	for (u32 i = 0; i < count; ++i)
	{
		tBSPVertex& v = Vertices[i];
		for (f32& f : v.vPosition)
			f = in.f32();
		for (f32& f : v.vTextureCoord)
			f = in.f32();
		for (f32& f : v.vLightmapCoord)
			f = in.f32();
		for (f32& f : v.vNormal)
			f = in.f32();
		for (u8& c : v.color)
			c = in.u8();
	}
}

void CQ3LevelMesh::loadFaces(tBSPLump* l, io::IReadFile* file)
{
	const u32 count = lumpRecordCount(*l, kFaceRecord);
	Faces.assign(count, tBSPFace());
	if (!count)
		return;
	core::ByteReader in(FileBytes.data(), FileBytes.size());
	in.seek((size_t)l->offset);
	for (u32 i = 0; i < count; ++i)
	{
		tBSPFace& f = Faces[i];
		f.textureID = (s32)in.le32();
		f.effect = (s32)in.le32();
		f.type = (s32)in.le32();
		f.vertexIndex = (s32)in.le32();
		f.numOfVerts = (s32)in.le32();
		f.meshVertIndex = (s32)in.le32();
		f.numMeshVerts = (s32)in.le32();
		f.lightmapID = (s32)in.le32();
		in.skip(64);
		f.size[0] = (s32)in.le32();
		f.size[1] = (s32)in.le32();
	}
}

void CQ3LevelMesh::loadMeshVerts(tBSPLump* l, io::IReadFile* file)
{
	const u32 count = lumpRecordCount(*l, kMeshVertRecord);
	MeshVerts.assign(count, 0);
	if (!count)
		return;
	core::ByteReader in(FileBytes.data(), FileBytes.size());
	in.seek((size_t)l->offset);
	for (u32 i = 0; i < count; ++i)
		MeshVerts[i] = (s32)in.le32();
}

void CQ3LevelMesh::loadShaders(tBSPLump* l, io::IReadFile* file)
{
	const u32 count = lumpRecordCount(*l, kShaderRecord);
	if (!count)
		return;
	core::ByteReader in(FileBytes.data(), FileBytes.size());
	in.seek((size_t)l->offset);
	for (u32 i = 0; i < count; ++i)
	{
		c8 name[65];
		readName(in, name);
		in.skip(8);
		getShader(name, true);
	}
}

void CQ3LevelMesh::loadEntities(tBSPLump* l, io::IReadFile* file)
{
	if (l->offset < 0 || l->length <= 0 || (u64)l->offset >= FileBytes.size())
		return;
	// the entity text is parsed where it lies, cut at the end of the file
	const u64 available = FileBytes.size() - (u64)l->offset;
	const u32 size = (u32)((u64)l->length < available ? (u64)l->length : available);
	parser_parse(FileBytes.data() + l->offset, size, &CQ3LevelMesh::scriptcallback_entity);
}

void CQ3LevelMesh::loadTextures2()
{
	if (!Driver)
		return;

	Lightmap.assign(NumLightMaps, nullptr);
	for (u32 j = 0; j < NumLightMaps; ++j)
	{
		core::stringc name(LevelName);
		name += ".lightmap.";
		name += (s32)j;
		// the image copies the texels: a texture may keep its image for later locks,
		// and the records go with this level mesh
		video::IImage* image = Driver->createImageFromData(video::ECF_R8G8B8, core::dimension2d<s32>(128, 128),
			LightMaps.data() + (size_t)j * kLightmapRecord, false, false);
		if (!image)
			continue;
		Lightmap[j] = Driver->addTexture(name.c_str(), image);
		image->drop();
	}

	for (u32 t = 0; t < Textures.size(); ++t)
		getShader(Textures[t].strName, false);

	Tex.assign(Textures.size(), STexShader{nullptr, -1});
	for (u32 t = 0; t < Textures.size(); ++t)
	{
		const core::stringc recordName(Textures[t].strName);
		core::stringc list;
		const quake3::SShader* shader = getShader(Textures[t].strName, false);
		if (!shader)
			list = recordName;
		else
		{
			Tex[t].ShaderID = (s32)shader->ID;
			if (shader->getGroupCount() > 2)
			{
				SShaderLook& look = shaderLook(*shader);
				if (look.mapStem == recordName)
					list = look.mapStem;
				else if (look.mapStem == "$lightmap" && shader->getGroupCount() > 3)
				{
					// every texture of the shader gets the same list: it is looked through once
					if (!look.stageTextureFound)
					{
						core::array<video::ITexture*> found;
						u32 pos = 0;
						quake3::getTextures(found, *look.map[1], pos, FileSystem, Driver);
						look.stageTexture = found.size() ? found[0] : nullptr;
						look.stageTextureFound = true;
					}
					Tex[t].Texture = look.stageTexture;
					continue;
				}
			}
		}
		core::array<video::ITexture*> found;
		u32 pos = 0;
		quake3::getTextures(found, list, pos, FileSystem, Driver);
		Tex[t].Texture = found.size() ? found[0] : nullptr;
	}
}

void CQ3LevelMesh::copy(video::S3DVertex2TCoords* dest, const tBSPVertex* source, s32 vertexcolor) const
{
	dest->Pos.X = roundCoordinate(source->vPosition[0]);
	dest->Pos.Y = roundCoordinate(source->vPosition[2]);
	dest->Pos.Z = roundCoordinate(source->vPosition[1]);

	dest->Normal.X = source->vNormal[0];
	dest->Normal.Y = source->vNormal[2];
	dest->Normal.Z = source->vNormal[1];
	const f32 len2 = dest->Normal.X * dest->Normal.X + dest->Normal.Y * dest->Normal.Y +
		dest->Normal.Z * dest->Normal.Z;
	if (len2 != 0.f)
	{
		const f32 k = 1.f / std::sqrt(len2);
		dest->Normal.X *= k;
		dest->Normal.Y *= k;
		dest->Normal.Z *= k;
	}

	if (vertexcolor)
	{
		u32 word = 0;
		for (u32 k = 0; k < 4; ++k)
		{
			const u32 c = source->color[k] * 4u;
			word |= (c > 255 ? 255u : c) << (8 * k);
		}
		dest->Color = video::SColor(word);
	}
	else
		dest->Color = video::SColor(0xFFFFFFFFu);

	dest->TCoords.X = source->vTextureCoord[0];
	dest->TCoords.Y = source->vTextureCoord[1];
	dest->TCoords2.X = source->vLightmapCoord[0];
	dest->TCoords2.Y = source->vLightmapCoord[1];
}

void CQ3LevelMesh::copy(S3DVertex2TCoords_64* dest, const tBSPVertex* source, s32 vertexcolor) const
{
	dest->Pos[0] = source->vPosition[0];
	dest->Pos[1] = source->vPosition[2];
	dest->Pos[2] = source->vPosition[1];

	dest->Normal[0] = source->vNormal[0];
	dest->Normal[1] = source->vNormal[2];
	dest->Normal[2] = source->vNormal[1];
	const f64 len2 = dest->Normal[0] * dest->Normal[0] + dest->Normal[1] * dest->Normal[1] +
		dest->Normal[2] * dest->Normal[2];
	if (len2 != 0.0)
	{
		const f32 root = std::sqrt((f32)len2);
		const f32 k = 1.f / root;
		for (f64& n : dest->Normal)
			n *= (f64)k;
	}

	for (u32 k = 0; k < 4; ++k)
	{
		if (vertexcolor)
		{
			const u32 c = source->color[k] * 4u;
			dest->Color[k] = (f32)(c > 255 ? 255u : c) / 255.f;
		}
		else
			dest->Color[k] = 1.f;
	}

	dest->TCoords[0] = source->vTextureCoord[0];
	dest->TCoords[1] = source->vTextureCoord[1];
	dest->TCoords2[0] = source->vLightmapCoord[0];
	dest->TCoords2[1] = source->vLightmapCoord[1];
}

CQ3LevelMesh::S3DVertex2TCoords_64 CQ3LevelMesh::S3DVertex2TCoords_64::getInterpolated_quadratic(
	const S3DVertex2TCoords_64& v2, const S3DVertex2TCoords_64& v3, f64 d) const
{
	const f64 inv = 1.0 - d;
	const f64 mul0 = inv * inv;
	const f64 mul1 = 2.0 * d * inv;
	const f64 mul2 = d * d;
	S3DVertex2TCoords_64 r;
	for (u32 i = 0; i < 3; ++i)
	{
		r.Pos[i] = Pos[i] * mul0 + v2.Pos[i] * mul1 + v3.Pos[i] * mul2;
		r.Normal[i] = Normal[i] * mul0 + v2.Normal[i] * mul1 + v3.Normal[i] * mul2;
	}
	for (u32 i = 0; i < 2; ++i)
	{
		r.TCoords[i] = TCoords[i] * mul0 + v2.TCoords[i] * mul1 + v3.TCoords[i] * mul2;
		r.TCoords2[i] = TCoords2[i] * mul0 + v2.TCoords2[i] * mul1 + v3.TCoords2[i] * mul2;
	}
	const f32 df = core::clamp((f32)d, 0.f, 1.f);
	const f32 finv = 1.f - df;
	for (u32 i = 0; i < 4; ++i)
		r.Color[i] = Color[i] * finv * finv + v2.Color[i] * 2.f * df * finv + v3.Color[i] * df * df;
	return r;
}

void CQ3LevelMesh::S3DVertex2TCoords_64::copyto(video::S3DVertex2TCoords& dest) const
{
	dest.Pos.X = roundCoordinate((f32)Pos[0]);
	dest.Pos.Y = roundCoordinate((f32)Pos[1]);
	dest.Pos.Z = roundCoordinate((f32)Pos[2]);

	dest.Normal.X = (f32)Normal[0];
	dest.Normal.Y = (f32)Normal[1];
	dest.Normal.Z = (f32)Normal[2];
	const f32 len2 = dest.Normal.X * dest.Normal.X + dest.Normal.Y * dest.Normal.Y + dest.Normal.Z * dest.Normal.Z;
	if (len2 != 0.f)
	{
		const f32 k = 1.f / std::sqrt(len2);
		dest.Normal.X *= k;
		dest.Normal.Y *= k;
		dest.Normal.Z *= k;
	}

	u32 word = 0;
	for (u32 k = 0; k < 4; ++k)
		word |= core::lowByteOfTruncatedUnsigned((f64)(Color[k] * 255.f)) << (8 * k);
	dest.Color = video::SColor(word);

	dest.TCoords.X = (f32)TCoords[0];
	dest.TCoords.Y = (f32)TCoords[1];
	dest.TCoords2.X = (f32)TCoords2[0];
	dest.TCoords2.Y = (f32)TCoords2[1];
}

void CQ3LevelMesh::SBezier::tesselate(s32 level)
{
	for (u32 k = 0; k < 3; ++k)
		column[k].resize((size_t)level + 1);

	const f64 step = (f64)(1.f / (f32)level);
	for (s32 i = 0; i <= level; ++i)
		for (u32 k = 0; k < 3; ++k)
			column[k][i] = control[k].getInterpolated_quadratic(control[3 + k], control[6 + k], i * step);

	const u32 base = Patch->Vertices.size();
	reserve(Patch->Vertices, base + (u32)((level + 1) * (level + 1)));
	video::S3DVertex2TCoords v;
	for (s32 i = 0; i <= level; ++i)
		for (s32 j = 0; j <= level; ++j)
		{
			column[0][i].getInterpolated_quadratic(column[1][i], column[2][i], j * step).copyto(v);
			Patch->Vertices.push_back(v);
		}

	reserve(Patch->Indices, Patch->Indices.size() + 6 * level * level);
	for (s32 x = 0; x < level; ++x)
		for (s32 y = 0; y < level; ++y)
		{
			const u32 d = base + x + y * (level + 1);
			const u32 e = d + level + 1;
			const u16 quad[6] = {(u16)d, (u16)e, (u16)(e + 1), (u16)d, (u16)(e + 1), (u16)(d + 1)};
			for (u16 index : quad)
				Patch->Indices.push_back(index);
		}
}

s64 CQ3LevelMesh::patchVertexCount(const tBSPFace& face) const
{
	// a grid that is empty, overflows or reaches past the vertex lump adds nothing
	const s32 w = face.size[0];
	const s32 h = face.size[1];
	if (w <= 0 || h <= 0 || face.vertexIndex < 0)
		return -1;
	const s64 points = (s64)w * (s64)h;
	if ((s64)face.vertexIndex + points > (s64)Vertices.size())
		return -1;
	const s64 patches = (s64)((w - 1) / 2) * (s64)((h - 1) / 2);
	return patches * (PatchTesselation + 1) * (PatchTesselation + 1);
}

void CQ3LevelMesh::createCurvedSurface2(SMeshBufferLightMap* meshBuffer, s32 faceIndex, s32 patchTesselation,
	s32 storevertexcolor)
{
	const tBSPFace& face = Faces[(u32)faceIndex];
	if (patchVertexCount(face) < 0)
		return;
	const s32 w = face.size[0];
	const s32 h = face.size[1];

	std::vector<S3DVertex2TCoords_64> grid((size_t)w * (size_t)h);
	for (size_t n = 0; n < grid.size(); ++n)
		copy(&grid[n], &Vertices[(size_t)face.vertexIndex + n], storevertexcolor);

	SMeshBufferLightMap* patch = newBuffer();
	Bezier.Patch = patch;
	for (s32 r = 0; r < (h - 1) / 2; ++r)
		for (s32 c = 0; c < (w - 1) / 2; ++c)
		{
			for (s32 a = 0; a < 3; ++a)
				for (s32 b = 0; b < 3; ++b)
					Bezier.control[a * 3 + b] = grid[(size_t)(2 * r + a) * w + 2 * c + b];
			Bezier.tesselate(patchTesselation);
		}
	Bezier.Patch = nullptr;

	const u32 base = meshBuffer->Vertices.size();
	reserve(meshBuffer->Vertices, base + patch->Vertices.size());
	for (u32 i = 0; i < patch->Vertices.size(); ++i)
		meshBuffer->Vertices.push_back(patch->Vertices[i]);
	reserve(meshBuffer->Indices, meshBuffer->Indices.size() + patch->Indices.size());
	for (u32 i = 0; i < patch->Indices.size(); ++i)
		meshBuffer->Indices.push_back((u16)(patch->Indices[i] + base));
	patch->drop();
}

CQ3LevelMesh::SShaderLook& CQ3LevelMesh::shaderLook(const quake3::SShader& shader) const
{
	const auto found = ShaderLooks.find(&shader);
	if (found != ShaderLooks.end())
		return found->second;
	SShaderLook look;
	if (shader.getGroupCount() > 1)
	{
		const quake3::SVarGroup& general = shader.getGroup(1);
		look.cullDisabled = quake3::isDisabled(general.get("cull"));
		look.noLightmap = general.hasVariable("surfaceparm", "nolightmap");
	}
	for (u32 g = 2; g <= 3 && g < shader.getGroupCount(); ++g)
	{
		const quake3::SVarGroup& stage = shader.getGroup(g);
		look.depthWrite[g - 2] = stage.getIndex("depthwrite") >= 0;
		look.map[g - 2] = &stage.get("map");
		if (g == 2)
		{
			const s32 dot = look.map[0]->findLast('.');
			look.mapStem = dot < 0 ? *look.map[0] : look.map[0]->subString(0, dot);
		}
		quake3::getBlendFunc(stage.get("blendfunc"), look.blend[g - 2]);
		quake3::getBlendFunc(stage.get("alphafunc"), look.blend[g - 2]);
	}
	return ShaderLooks.emplace(&shader, look).first->second;
}

s32 CQ3LevelMesh::setShaderMaterial(video::SMaterial& material, const tBSPFace* face) const
{
	material.setMaterialType(video::EMT_SOLID);
	material.setFlag(video::EMF_WIREFRAME, false);
	material.setFlag(video::EMF_LIGHTING, false);
	material.setFlag(video::EMF_BACK_FACE_CULLING, true);
	for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i)
		material.setTexture(i, nullptr);
	material.setFlag(video::EMF_ZBUFFER, true);
	material.setZBufferFunc(video::ECFN_LESSEQUAL);
	material.setFlag(video::EMF_ZWRITE_ENABLE, true);
	material.setMaterialTypeParam(0.f);

	s32 shaderIndex = -1;
	// the table is empty without a driver: an index past it is no texture
	if (face->textureID >= 0 && (u32)face->textureID < Tex.size())
	{
		material.setTexture(0, Tex[(u32)face->textureID].Texture);
		shaderIndex = Tex[(u32)face->textureID].ShaderID;
	}
	if (face->lightmapID >= 0)
	{
		if ((u32)face->lightmapID < Lightmap.size())
			material.setTexture(1, Lightmap[(u32)face->lightmapID]);
		material.setMaterialType(video::EMT_LIGHTMAP_M4);
	}
	material.setMaterialTypeParam2((f32)shaderIndex);

	const quake3::SShader* shader = getShader((u32)shaderIndex);
	if (!shader)
		return shaderIndex;

	const SShaderLook& look = shaderLook(*shader);
	s32 flags = 0;
	if (shader->getGroupCount() > 1)
	{
		material.setFlag(video::EMF_BACK_FACE_CULLING, look.cullDisabled);
		if (look.noLightmap)
		{
			material.setMaterialType(video::EMT_SOLID);
			material.setTexture(1, nullptr);
		}
	}
	for (u32 g = 2; g <= 3 && g < shader->getGroupCount(); ++g)
	{
		if (look.depthWrite[g - 2])
			material.setFlag(video::EMF_ZWRITE_ENABLE, true);
		const quake3::SBlendFunc& blend = look.blend[g - 2];
		material.setMaterialType((video::E_MATERIAL_TYPE)blend.type);
		material.setMaterialTypeParam(blend.param);
		if (blend.type == 0)
			flags |= 0x20000;
	}
	if (shader->getGroupCount() <= 4)
		flags |= 0x10000;

	const s32 value = (s32)((u32)shaderIndex | (u32)flags);
	material.setMaterialTypeParam2((f32)value);
	return value;
}

void CQ3LevelMesh::constructMesh2(u64 fileSize)
{
	video::SMaterial material;

	const u64 textureSlots = (u64)Textures.size() + 1;
	// mesh 0 is laid out by (texture, lightmap); its buffers are made as faces reach them
	std::map<u64, SMeshBufferLightMap*> grid;
	//! the buffer each number fills now: its grid buffer, or the latest continuation
	std::map<u64, SMeshBufferLightMap*> current;
	std::vector<SMeshBufferLightMap*> further;
	// mesh 1's buffers by material key, in the order they were made: a walk over all of
	// them per face would cost the number of materials for each face
	std::unordered_map<std::string, std::vector<SMeshBufferLightMap*>> shaded;
	std::string key;
	// Faces may name the same vertex records, but all of them together take no more
	// vertex and index records than four times the file's bytes could hold: a face
	// of 104 bytes would otherwise copy the whole vertex lump again. Faces that do
	// not share always fit, and so do a few faces over the same vertices.
	u64 unclaimedBytes = fileSize * 4;

	for (u32 i = 0; i < Faces.size(); ++i)
	{
		tBSPFace& face = Faces[i];
		if (face.lightmapID < -1 || face.lightmapID >= (s32)NumLightMaps)
			face.lightmapID = -1;
		// a face that names a record the file lacks is skipped
		if (face.textureID < -1 || face.textureID >= (s32)Textures.size())
			continue;

		u64 added = 0;
		u32 wholeIndices = 0;
		if (face.type == 1 || face.type == 3)
		{
			if (face.vertexIndex < 0 || face.numOfVerts < 0 || face.meshVertIndex < 0 || face.numMeshVerts < 0 ||
				(s64)face.vertexIndex + face.numOfVerts > (s64)Vertices.size() ||
				(s64)face.meshVertIndex + face.numMeshVerts > (s64)MeshVerts.size())
				continue;
			// an index outside the face's own vertices would reach another face's, or none
			wholeIndices = (u32)face.numMeshVerts - (u32)face.numMeshVerts % 3;
			bool inside = true;
			for (u32 j = 0; j < wholeIndices && inside; ++j)
			{
				const s32 mv = MeshVerts[(size_t)face.meshVertIndex + j];
				inside = mv >= 0 && mv < face.numOfVerts;
			}
			if (!inside)
				continue;
			added = (u64)face.numOfVerts;
		}
		else if (face.type == 2)
		{
			const s64 n = patchVertexCount(face);
			if (n < 0)
				continue;
			added = (u64)n;
		}
		else if (face.type != 4)
			continue;
		if (added > kMaxBufferVertices)
			continue;
		const u64 sourceBytes = face.type == 2 ? (u64)face.size[0] * (u64)face.size[1] * kVertexRecord
			: face.type == 4 ? 0 : (u64)face.numOfVerts * kVertexRecord + (u64)wholeIndices * 4;
		if (sourceBytes > unclaimedBytes)
			continue;
		unclaimedBytes -= sourceBytes;

		const s32 value = setShaderMaterial(material, &face);
		const quake3::SShader* shader = getShader((u32)value);

		s32 meshIndex;
		s32 vertexColor;
		if (face.type == 4)
		{
			meshIndex = 1;
			vertexColor = 1;
		}
		else if (shader)
		{
			meshIndex = 1;
			vertexColor = 1;
		}
		else
		{
			meshIndex = 0;
			vertexColor = !material.getTexture(0) || !material.getTexture(1) ? 1 : 0;
		}

		SMeshBufferLightMap* buffer = nullptr;
		if (meshIndex == 0)
		{
			const u64 number = (u64)(face.textureID + 1) + (u64)(face.lightmapID + 1) * textureSlots;
			SMeshBufferLightMap*& slot = current[number];
			if (!slot)
			{
				slot = newBuffer();
				grid[number] = slot;
			}
			// 16-bit indices: a full buffer is continued in a further one of the same material
			if (slot->Vertices.size() + added > kMaxBufferVertices)
			{
				slot = newBuffer();
				further.push_back(slot);
			}
			buffer = slot;
			buffer->Material = material;
		}
		else
		{
			// the latest buffer of an equal material, found among those of its key
			std::vector<SMeshBufferLightMap*>* same = nullptr;
			if (q3MaterialKey(material, key))
				same = &shaded[key];
			if (same)
				for (size_t b = same->size(); b-- > 0 && !buffer;)
					if (material == (*same)[b]->Material)
						buffer = (*same)[b];
			if (!buffer || buffer->Vertices.size() + added > kMaxBufferVertices)
			{
				buffer = newBuffer();
				Mesh[1]->addMeshBuffer(buffer);
				buffer->drop();
				buffer->Material = material;
				if (same)
					same->push_back(buffer);
			}
		}

		if (face.type == 2)
			createCurvedSurface2(buffer, (s32)i, PatchTesselation, vertexColor);
		else if (face.type == 1 || face.type == 3)
		{
			const u32 base = buffer->Vertices.size();
			reserve(buffer->Indices, buffer->Indices.size() + wholeIndices);
			for (u32 j = 0; j < wholeIndices; ++j)
				buffer->Indices.push_back((u16)(base + (u32)MeshVerts[(size_t)face.meshVertIndex + j]));
			reserve(buffer->Vertices, base + (u32)face.numOfVerts);
			video::S3DVertex2TCoords v;
			for (s32 j = 0; j < face.numOfVerts; ++j)
			{
				copy(&v, &Vertices[(size_t)face.vertexIndex + j], vertexColor);
				buffer->Vertices.push_back(v);
			}
		}
	}

	// grid buffers in buffer-number order, then the continuations in the order they began
	for (auto& entry : grid)
	{
		Mesh[0]->addMeshBuffer(entry.second);
		entry.second->drop();
	}
	for (SMeshBufferLightMap* b : further)
	{
		Mesh[0]->addMeshBuffer(b);
		b->drop();
	}
}

void CQ3LevelMesh::cleanMeshes()
{
	for (u32 m = 0; m < 3; ++m)
	{
		if (!Mesh[m])
			continue;
		core::array<IMeshBuffer*>& buffers = Mesh[m]->MeshBuffers;
		// one pass that keeps the order: erasing one at a time moves every later buffer
		// again per empty one, and a level's faces decide how many there are
		u32 kept = 0;
		for (u32 i = 0; i < buffers.size(); ++i)
		{
			IMeshBuffer* b = buffers[i];
			if (b->getVertexCount() == 0 || b->getIndexCount() == 0 || (m == 0 && !b->getMaterial().getTexture(0)))
				b->drop();
			else
				buffers[kept++] = b;
		}
		buffers.set_used(kept);
	}
}

void CQ3LevelMesh::calcBoundingBoxes()
{
	for (u32 m = 0; m < 3; ++m)
	{
		if (!Mesh[m])
			continue;
		for (u32 i = 0; i < Mesh[m]->getMeshBufferCount(); ++i)
			Mesh[m]->getMeshBuffer(i)->recalculateBoundingBox();
		Mesh[m]->recalculateBoundingBox();
	}
}

const core::aabbox3d<f32>& CQ3LevelMesh::getBoundingBox() const
{
	static const core::aabbox3d<f32> kNone(0.f, 0.f, 0.f, 0.f, 0.f, 0.f);
	return Mesh[0] ? Mesh[0]->getBoundingBox() : kNone;
}

void CQ3LevelMesh::setBoundingBox(const core::aabbox3d<f32>& box)
{
	if (Mesh[0])
		Mesh[0]->setBoundingBox(box);
}

IMesh* CQ3LevelMesh::getMesh(s32 frameInMs, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
	return frameInMs >= 0 && frameInMs < 3 ? Mesh[frameInMs] : nullptr;
}

void CQ3LevelMesh::releaseMesh(s32 index)
{
	if (index < 0 || index >= 3 || !Mesh[index])
		return;
	Mesh[index]->drop();
	Mesh[index] = nullptr;
}

core::array<quake3::SShader>& CQ3LevelMesh::getEntityList()
{
	Entity.sort();
	return Entity;
}

void CQ3LevelMesh::ReleaseEntity()
{
	for (u32 i = 0; i < Entity.size(); ++i)
		if (Entity[i].groupList)
			Entity[i].groupList->drop();
	Entity.clear();
}

void CQ3LevelMesh::scriptcallback_entity(quake3::SVarGroupList*& grouplist)
{
	if (grouplist->groups.size() != 2)
		return;
	quake3::SShader entity;
	entity.ID = Entity.size();
	entity.name = grouplist->groups[1].get("classname");
	entity.groupList = grouplist;
	grouplist->grab();
	Entity.push_back(entity);
}

// shaders

void CQ3LevelMesh::InitShader()
{
	ReleaseShader();
	quake3::SVarGroupList* list = new (EMH_DEFAULT) quake3::SVarGroupList();
	quake3::SVarGroup group;
	quake3::SVariable variable;
	variable.name = "noshader";
	group.variables.push_back(variable);
	list->groups.push_back(group);

	quake3::SShader shader;
	shader.ID = 0;
	shader.name = "noshader";
	shader.groupList = list;
	Shaders.push_back(shader);

	getShader("scripts/common.shader", true);
}

void CQ3LevelMesh::ReleaseShader()
{
	for (quake3::SShader& s : Shaders)
		if (s.groupList)
			s.groupList->drop();
	Shaders.clear();
	ShaderFiles.clear();
	ShaderLooks.clear();
	ShaderByName.clear();
	ShadersIndexed = 0;
}

void CQ3LevelMesh::scriptcallback_shader(quake3::SVarGroupList*& grouplist)
{
	if (grouplist->groups.size() == 0 || grouplist->groups[0].variables.size() == 0)
		return;
	quake3::SShader shader;
	shader.ID = (u32)Shaders.size();
	shader.name = grouplist->groups[0].variables[0].name;
	shader.groupList = grouplist;
	grouplist->grab();
	Shaders.push_back(shader);
}

const quake3::SShader* CQ3LevelMesh::getShader(const c8* name, bool isFileName)
{
	core::stringc search(name ? name : "");
	for (u32 i = 0; i < search.size(); ++i)
		if (search[i] == '\\')
			search[i] = '/';

	if (const quake3::SShader* loaded = findLoadedShader(search))
		return loaded;

	core::stringc fileName;
	if (isFileName)
		fileName = search;
	else
	{
		fileName = "scripts";
		const s32 last = search.findLast('/');
		if (last > 0)
		{
			s32 second = last - 1;
			while (second >= 0 && search[(u32)second] != '/')
				--second;
			if (second >= 0)
				fileName += search.subString((u32)second, last - second);
		}
		fileName += ".shader";
	}

	if (ShaderFiles.count(fileName))
		return nullptr;
	ShaderFiles.insert(fileName);

	if (!FileSystem || !FileSystem->existFile(fileName))
		return nullptr;
	io::IReadFile* file = FileSystem->createAndOpenFile(fileName.c_str());
	if (!file)
		return nullptr;

	core::stringc hint(fileName);
	hint += " for ";
	hint += name ? name : "";
	os::Printer::log("Loaded shader", hint.c_str(), ELL_INFORMATION);

	std::vector<u8> text;
	const bool read = readMeshFileBytes(file, text);
	file->drop();
	if (read && !text.empty())
		parser_parse(text.data(), (u32)text.size(), &CQ3LevelMesh::scriptcallback_shader);

	return findLoadedShader(search);
}

const quake3::SShader* CQ3LevelMesh::findLoadedShader(const core::stringc& name)
{
	// shaders are only appended: the ones read since the last look-up join the index,
	// an earlier shader of the same name kept
	for (; ShadersIndexed < Shaders.size(); ++ShadersIndexed)
		ShaderByName.emplace(q3ShaderNameKey(Shaders[ShadersIndexed].name), ShadersIndexed);
	const auto found = ShaderByName.find(q3ShaderNameKey(name));
	return found == ShaderByName.end() ? nullptr : &Shaders[found->second];
}

const quake3::SShader* CQ3LevelMesh::getShader(u32 index) const
{
	index &= 0xFFFF;
	return index < Shaders.size() ? &Shaders[index] : nullptr;
}

// the script parser

void CQ3LevelMesh::parser_nextToken()
{
	ParserToken = "";
	ParserTokenKind = EQ3T_NONE;

	while (ParserPos < ParserSize)
	{
		const c8 c = ParserSource[ParserPos];
		if (c != ' ' && c != '\t' && c != '\r')
			break;
		++ParserPos;
	}
	if (ParserPos >= ParserSize)
	{
		ParserTokenKind = EQ3T_END;
		return;
	}

	c8 c = ParserSource[ParserPos++];
	switch (c)
	{
	case '/':
	{
		if (ParserPos >= ParserSize)
		{
			ParserTokenKind = EQ3T_END;
			return;
		}
		const c8 d = ParserSource[ParserPos++];
		if (d == ' ' || d == '\t' || d == '\r')
		{
			ParserTokenKind = EQ3T_SLASH;
			return;
		}
		if (d == '/')
		{
			while (ParserPos < ParserSize && ParserSource[ParserPos] != '\n')
				++ParserPos;
			if (ParserPos >= ParserSize)
			{
				ParserTokenKind = EQ3T_END;
				return;
			}
			++ParserPos;
			ParserTokenKind = EQ3T_COMMENT;
			return;
		}
		// the slash is dropped; the word begins with the next character
		c = d;
		break;
	}
	case '{':
		ParserTokenKind = EQ3T_OPEN_BLOCK;
		return;
	case '}':
		ParserTokenKind = EQ3T_CLOSE_BLOCK;
		return;
	case '\n':
		ParserTokenKind = EQ3T_LINE_END;
		return;
	case '"':
	{
		const u32 start = ParserPos;
		while (ParserPos < ParserSize && ParserSource[ParserPos] != '"')
			++ParserPos;
		if (ParserPos >= ParserSize)
		{
			ParserTokenKind = EQ3T_END;
			return;
		}
		ParserToken = core::stringc(ParserSource + start, ParserPos - start);
		++ParserPos;
		ParserTokenKind = EQ3T_QUOTED;
		return;
	}
	default:
		break;
	}

	// a word: up to a space, tab or carriage return, which is consumed
	const u32 start = ParserPos;
	while (ParserPos < ParserSize)
	{
		const c8 e = ParserSource[ParserPos];
		if (e == ' ' || e == '\t' || e == '\r')
			break;
		++ParserPos;
	}
	if (ParserPos >= ParserSize)
	{
		ParserTokenKind = EQ3T_END;
		return;
	}
	ParserToken = core::stringc(&c, 1);
	ParserToken.append(core::stringc(ParserSource + start, ParserPos - start));
	++ParserPos;
	ParserTokenKind = EQ3T_WORD;
}

void CQ3LevelMesh::parser_parse(const void* data, u32 size, ParserCallback callback)
{
	ParserSource = static_cast<const c8*>(data);
	// a zero byte ends the text wherever it stands
	const void* zero = std::memchr(data, 0, size);
	ParserSize = zero ? (u32)(static_cast<const c8*>(zero) - ParserSource) : size;
	ParserPos = 0;

	quake3::SVarGroupList* groupList = new (EMH_DEFAULT) quake3::SVarGroupList();
	groupList->groups.push_back(quake3::SVarGroup());
	u32 active = 0;
	u32 last = 0;
	quake3::SVariable entry;
	// a long line is collected in a buffer that grows geometrically, then copied once
	std::string content;

	for (;;)
	{
		parser_nextToken();
		if (ParserTokenKind == EQ3T_END)
			break;
		switch (ParserTokenKind)
		{
		case EQ3T_QUOTED:
		case EQ3T_WORD:
			ParserToken.makeLower();
			if (entry.name.size() == 0)
			{
				entry.name = ParserToken;
				content.clear();
			}
			else
			{
				if (!content.empty())
					content.push_back(' ');
				content.append(ParserToken.c_str(), ParserToken.size());
			}
			break;
		case EQ3T_LINE_END:
			if (entry.name.size())
			{
				entry.content = core::stringc(content.data(), (u32)content.size());
				groupList->groups[active].variables.push_back(entry);
				entry.name = "";
				content.clear();
			}
			break;
		case EQ3T_OPEN_BLOCK:
			groupList->groups.push_back(quake3::SVarGroup());
			last = active;
			active = groupList->groups.size() - 1;
			entry.name = "";
			content.clear();
			break;
		case EQ3T_CLOSE_BLOCK:
			if (active == 1)
			{
				(this->*callback)(groupList);
				groupList->drop();
				groupList = new (EMH_DEFAULT) quake3::SVarGroupList();
				groupList->groups.push_back(quake3::SVarGroup());
				last = 0;
			}
			entry.name = "";
			content.clear();
			active = last;
			break;
		default:
			break;
		}
	}

	groupList->drop();
	ParserSource = nullptr;
	ParserSize = 0;
	ParserPos = 0;
}

} // namespace scene
} // namespace ruv

#include "engine/loaders/COgreMeshFileLoader.h"

#include "engine/core/fast_atof.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

const u16 COGRE_HEADER = 0x1000;
const u16 COGRE_MESH = 0x3000;
const u16 COGRE_SUBMESH = 0x4000;
const u16 COGRE_SUBMESH_OPERATION = 0x4010;
const u16 COGRE_SUBMESH_BONE_ASSIGNMENT = 0x4100;
const u16 COGRE_SUBMESH_TEXTURE_ALIAS = 0x4200;
const u16 COGRE_GEOMETRY = 0x5000;
const u16 COGRE_GEOMETRY_VERTEX_DECLARATION = 0x5100;
const u16 COGRE_GEOMETRY_VERTEX_ELEMENT = 0x5110;
const u16 COGRE_GEOMETRY_VERTEX_BUFFER = 0x5200;
const u16 COGRE_GEOMETRY_VERTEX_BUFFER_DATA = 0x5210;
const u16 COGRE_MESH_SKELETON_LINK = 0x6000;
const u16 COGRE_MESH_BONE_ASSIGNMENT = 0x7000;
const u16 COGRE_MESH_LOD = 0x8000;
const u16 COGRE_MESH_BOUNDS = 0x9000;
const u16 COGRE_SUBMESH_NAME_TABLE = 0xA000;
const u16 COGRE_EDGE_LISTS = 0xB000;

const u32 CHUNK_HEADER_BYTES = 6;

bool isSpace(u8 c)
{
	return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

//! The part of a file name after its last '\' and then after its last '/'.
core::stringc baseName(const core::stringc& name)
{
	core::stringc rest = name;
	for (c8 sep : {'\\', '/'})
	{
		const s32 cut = rest.findLast(sep);
		if (cut >= 0)
			rest = rest.subString((u32)cut + 1, (s32)rest.size() - cut - 1);
	}
	return rest;
}

void setSecondCoords(video::S3DVertex&, f32, f32) {}
void setSecondCoords(video::S3DVertex2TCoords& v, f32 u, f32 w)
{
	v.TCoords2.set(u, w);
}

//! A blend word of "scene_blend" or "colour_op": whether it was one of the four known.
bool applyBlend(video::SMaterial& m, const core::stringc& word)
{
	if (word == "add")
		m.setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	else if (word == "modulate")
		m.setMaterialType(video::EMT_SOLID);
	else if (word == "alpha_blend")
		m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	else if (word == "colour_blend")
		m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
	else
		return false;
	return true;
}

} // namespace

//! The progress through one chunk: its id, its length with the header, the bytes read.
struct COgreMeshFileLoader::ChunkData
{
	u16 id = 0;
	u32 length = 0;
	u64 read = 0;
};

//! The mesh file's bytes in the byte order its first id chose.
class COgreMeshFileLoader::Reader
{
public:
	Reader(const std::vector<u8>& data) : In(data.data(), data.size()), Swap(false) {}

	u8 byte() { return In.u8(); }
	u16 u16v() { return Swap ? In.be16() : In.le16(); }
	u32 u32v() { return Swap ? In.be32() : In.le32(); }
	s32 s32v() { return (s32)u32v(); }
	f32 f32v()
	{
		const u32 bits = u32v();
		f32 v;
		std::memcpy(&v, &bits, sizeof(v));
		return v;
	}
	//! The bytes up to a newline, which is consumed; the end of the file ends it too.
	core::stringc string(ChunkData& chunk)
	{
		core::stringc text;
		while (!atEnd())
		{
			const u8 c = In.u8();
			++chunk.read;
			if (c == '\n')
				return text;
			text.append((c8)c);
		}
		return text;
	}
	void header(ChunkData& chunk)
	{
		chunk.id = u16v();
		chunk.length = u32v();
		chunk.read = CHUNK_HEADER_BYTES;
	}
	//! The next sub-chunk of parent into chunk: false once parent is read or the file
	//! ends, and for a length shorter than its header (it would step back or stall).
	//! The caller adds what it read of chunk to parent.
	bool nextSubChunk(const ChunkData& parent, ChunkData& chunk)
	{
		if (parent.read >= parent.length || atEnd())
			return false;
		header(chunk);
		return chunk.length >= CHUNK_HEADER_BYTES;
	}
	//! Passes the rest of a chunk by its length; past the file's end nothing more is read.
	void skipRest(ChunkData& chunk)
	{
		if (chunk.length > chunk.read)
			In.skip(chunk.length - chunk.read);
		chunk.read = chunk.length;
	}
	void stepBack(size_t n) { In.seek(In.pos() - n); }
	//! Ends all reading: what a count promised is not in the file.
	void stop() { In.skip(In.left() + 1); }
	bool atEnd() const { return !In.ok() || In.left() == 0; }
	size_t left() const { return In.ok() ? In.left() : 0; }

	core::ByteReader In;
	bool Swap;
};

//! The script's bytes, cut into tokens.
class COgreMeshFileLoader::ScriptReader
{
public:
	explicit ScriptReader(const std::vector<u8>& data) : Data(data), Pos(0) {}

	bool atEnd() const { return Pos >= Data.size(); }

	core::stringc token(bool stopAtLineEnd = false)
	{
		core::stringc t;
		u8 c = 0;
		for (;;)
		{
			if (atEnd())
				return t;
			c = Data[Pos++];
			if (!isSpace(c))
				break;
			if (c == '\n' && stopAtLineEnd)
			{
				--Pos;
				return t;
			}
		}
		for (;;)
		{
			if (c == '/' && !atEnd())
			{
				const u8 next = Data[Pos++];
				if (next == '/')
				{
					while (!atEnd() && Data[Pos++] != '\n')
					{
					}
					if (atEnd())
						return t;
					c = Data[Pos++];
					if (isSpace(c))
						return endAt(t, c, stopAtLineEnd);
					continue;
				}
				t.append('/');
				if (isSpace(next))
					return t;
				c = next;
				continue;
			}
			if (isSpace(c))
				return endAt(t, c, stopAtLineEnd);
			t.append((c8)c);
			if (atEnd())
				return t;
			c = Data[Pos++];
		}
	}

	//! Reads one colour; true when it was given as "vertexcolour" (and left unchanged).
	bool colour(video::SColor& out)
	{
		const core::stringc red = token();
		if (red == "vertexcolour")
			return true;
		const f32 r = core::fast_atof(red.c_str());
		const f32 g = core::fast_atof(token().c_str());
		const f32 b = core::fast_atof(token().c_str());
		const core::stringc alpha = token(true);
		const f32 a = alpha.size() ? core::fast_atof(alpha.c_str()) : 1.f;
		if (r == 0.f && g == 0.f && b == 0.f)
			out = video::SColor(255, 255, 255, 255);
		else
			out = video::SColor(core::lowByteOfTruncatedUnsigned((f64)(a * 255.f)),
				core::lowByteOfTruncatedUnsigned((f64)(r * 255.f)), core::lowByteOfTruncatedUnsigned((f64)(g * 255.f)),
				core::lowByteOfTruncatedUnsigned((f64)(b * 255.f)));
		return false;
	}

	//! Whether a block loop must go on: not at its closing brace, and the script not over.
	bool open(const core::stringc& t) const { return t != "}" && !(t.size() == 0 && atEnd()); }

private:
	//! A line feed that ends a token stays for the next call, so that a value read up to
	//! the line's end still sees it (a colour's optional alpha).
	core::stringc endAt(const core::stringc& t, u8 c, bool)
	{
		if (c == '\n')
			--Pos;
		return t;
	}

	const std::vector<u8>& Data;
	size_t Pos;
};

COgreMeshFileLoader::COgreMeshFileLoader(io::IFileSystem* fs, video::IVideoDriver* driver)
	: FileSystem(fs), Driver(driver), Mesh(nullptr), NumUV(0), WarnedIndexCut(false)
{
	if (FileSystem)
		FileSystem->grab();
	if (Driver)
		Driver->grab();
}

COgreMeshFileLoader::~COgreMeshFileLoader()
{
	Meshes.clear();
	if (FileSystem)
		FileSystem->drop();
	if (Driver)
		Driver->drop();
	if (Mesh)
		Mesh->drop();
}

bool COgreMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".mesh");
}

IAnimatedMesh* COgreMeshFileLoader::createMesh(io::IReadFile* file)
{
	std::vector<u8> data;
	if (!readMeshFileBytes(file, data) || data.size() < 2)
		return nullptr;
	Reader in(data);
	const u16 id = in.u16v();
	if (id == 0x0010)
		in.Swap = true;
	else if (id != COGRE_HEADER)
		return nullptr;
	ChunkData headerChunk;
	const core::stringc header = in.string(headerChunk);
	if (header != "[MeshSerializer_v1.30]" && header != "[MeshSerializer_v1.40]")
		return nullptr;

	Meshes.clear();
	if (Mesh)
		Mesh->drop();
	Mesh = new (EMH_DEFAULT) SMesh();
	WarnedIndexCut = false;

	setCurrentlyLoadingPath(file);
	loadMaterials(file);
	readChunk(in);

	SAnimatedMesh* result = new (EMH_DEFAULT) SAnimatedMesh();
	result->Type = EAMT_3DS;
	for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
		Mesh->getMeshBuffer(i)->recalculateBoundingBox();
	Mesh->recalculateBoundingBox();
	result->addMesh(Mesh);
	result->recalculateBoundingBox();
	Mesh->drop();
	Mesh = nullptr;
	return result;
}

void COgreMeshFileLoader::readChunk(Reader& in)
{
	while (!in.atEnd())
	{
		ChunkData data;
		in.header(data);
		if (data.id != COGRE_MESH || !in.In.ok())
			break;
		Meshes.push_back(OgreMesh());
		readObjectChunk(in, data, Meshes.back());
		// only the mesh just read: earlier ones are in the buffers already
		composeObject(Meshes.back());
	}
}

void COgreMeshFileLoader::readObjectChunk(Reader& in, ChunkData& parent, OgreMesh& mesh)
{
	mesh.SkeletalAnimation = in.byte() != 0;
	++parent.read;
	ChunkData data;
	while (in.nextSubChunk(parent, data))
	{
		switch (data.id)
		{
		case COGRE_SUBMESH:
			mesh.SubMeshes.push_back(OgreSubMesh());
			readSubMesh(in, data, mesh.SubMeshes.back());
			break;
		case COGRE_GEOMETRY:
			readGeometry(in, data, mesh.Geometry);
			break;
		case COGRE_MESH_BOUNDS:
			for (f32& v : mesh.BBoxMinEdge)
				v = in.f32v();
			for (f32& v : mesh.BBoxMaxEdge)
				v = in.f32v();
			mesh.BBoxRadius = in.f32v();
			data.read += 28;
			break;
		case COGRE_MESH_SKELETON_LINK:
		case COGRE_MESH_BONE_ASSIGNMENT:
		case COGRE_MESH_LOD:
		case COGRE_SUBMESH_NAME_TABLE:
		case COGRE_EDGE_LISTS:
			in.skipRest(data);
			break;
		default:
			in.stepBack(CHUNK_HEADER_BYTES);
			parent.read = parent.length;
			return;
		}
		parent.read += data.read;
	}
}

void COgreMeshFileLoader::readSubMesh(Reader& in, ChunkData& parent, OgreSubMesh& subMesh)
{
	subMesh.Material = in.string(parent);
	subMesh.SharedVertices = in.byte() != 0;
	const s32 count = in.s32v();
	subMesh.Indices32Bit = in.byte() != 0;
	parent.read += 6;
	const u32 indexBytes = subMesh.Indices32Bit ? 4 : 2;
	if (!core::CheckedSize(count, in.left()).mul(indexBytes).ok())
	{
		in.stop();
		return;
	}
	subMesh.Indices.resize((size_t)count);
	for (s32& i : subMesh.Indices)
		i = subMesh.Indices32Bit ? in.s32v() : (s32)in.u16v();
	parent.read += (u64)count * indexBytes;

	if (!subMesh.SharedVertices)
	{
		ChunkData data;
		in.header(data);
		if (data.id == COGRE_GEOMETRY)
			readGeometry(in, data, subMesh.Geometry);
		parent.read += data.read;
	}
	ChunkData data;
	while (in.nextSubChunk(parent, data))
	{
		switch (data.id)
		{
		case COGRE_SUBMESH_OPERATION:
			subMesh.Operation = in.u16v();
			data.read += 2;
			break;
		case COGRE_SUBMESH_BONE_ASSIGNMENT:
			in.skipRest(data);
			break;
		case COGRE_SUBMESH_TEXTURE_ALIAS:
			in.string(data);
			in.string(data);
			break;
		default:
			in.stepBack(CHUNK_HEADER_BYTES);
			parent.read = parent.length;
			return;
		}
		parent.read += data.read;
	}
}

void COgreMeshFileLoader::readGeometry(Reader& in, ChunkData& parent, OgreGeometry& geometry)
{
	geometry.NumVertex = in.s32v();
	parent.read += 4;
	// every vertex takes at least one value of the file
	if (!core::CheckedSize(geometry.NumVertex, in.left()).mul(4).ok())
	{
		geometry.NumVertex = 0;
		in.stop();
		return;
	}
	ChunkData data;
	while (in.nextSubChunk(parent, data))
	{
		if (data.id == COGRE_GEOMETRY_VERTEX_DECLARATION)
			readVertexDeclaration(in, data, geometry);
		else if (data.id == COGRE_GEOMETRY_VERTEX_BUFFER)
			readVertexBuffer(in, data, geometry);
		else
			in.skipRest(data);
		parent.read += data.read;
	}
}

void COgreMeshFileLoader::readVertexDeclaration(Reader& in, ChunkData& parent, OgreGeometry& geometry)
{
	NumUV = 0;
	ChunkData data;
	while (in.nextSubChunk(parent, data))
	{
		if (data.id == COGRE_GEOMETRY_VERTEX_ELEMENT)
		{
			OgreVertexElement e;
			e.Source = in.u16v();
			e.Type = in.u16v();
			e.Semantic = in.u16v();
			if (e.Semantic == 7)
				++NumUV;
			e.Offset = in.u16v() / 4;
			e.Index = in.u16v();
			geometry.Elements.push_back(e);
			data.read += 10;
		}
		else
			in.skipRest(data);
		parent.read += data.read;
	}
}

void COgreMeshFileLoader::readVertexBuffer(Reader& in, ChunkData& parent, OgreGeometry& geometry)
{
	OgreVertexBuffer buffer;
	buffer.BindIndex = in.u16v();
	buffer.VertexSize = in.u16v() / 4;
	parent.read += 4;
	ChunkData data;
	in.header(data);
	if (data.id == COGRE_GEOMETRY_VERTEX_BUFFER_DATA)
	{
		const core::CheckedSize floats = core::CheckedSize(geometry.NumVertex, in.left()).mul(buffer.VertexSize);
		if (!core::CheckedSize((s64)floats.value(), in.left()).mul(4).ok() || !floats.ok())
			in.stop();
		else
		{
			buffer.Data.resize((size_t)floats.value());
			for (f32& v : buffer.Data)
				v = in.f32v();
			data.read += floats.value() * 4;
		}
	}
	parent.read += data.read;
	geometry.Buffers.push_back(std::move(buffer));
}

template <class TBuffer>
TBuffer* COgreMeshFileLoader::composeBuffer(const std::vector<s32>& indices, const OgreGeometry& geometry,
	bool twoCoords)
{
	TBuffer* buffer = new (EMH_DEFAULT) TBuffer();
	const u32 count = geometry.NumVertex > 0 ? (u32)geometry.NumVertex : 0;
	buffer->Vertices.reallocate(count);
	for (u32 v = 0; v < count; ++v)
		buffer->Vertices.push_back(typename std::remove_reference<decltype(buffer->Vertices[0])>::type());

	for (const OgreVertexElement& e : geometry.Elements)
	{
		const u32 components = e.Semantic == 7 ? (twoCoords ? 4 : 2) : 3;
		if (e.Semantic != 1 && e.Semantic != 4 && e.Semantic != 7)
			continue;
		for (const OgreVertexBuffer& b : geometry.Buffers)
		{
			// an element reaching past its vertex, or a buffer without data, gives nothing
			if (b.BindIndex != e.Index || (u32)e.Offset + components > b.VertexSize ||
				b.Data.size() < (size_t)count * b.VertexSize)
				continue;
			for (u32 v = 0; v < count; ++v)
			{
				const f32* p = &b.Data[(size_t)v * b.VertexSize + e.Offset];
				auto& vertex = buffer->Vertices[v];
				if (e.Semantic == 1)
				{
					vertex.Pos.set(p[0], p[1], p[2]);
					vertex.Color = buffer->Material.getDiffuseColor();
				}
				else if (e.Semantic == 4)
					vertex.Normal.set(p[0], p[1], p[2]);
				else
				{
					vertex.TCoords.set(p[0], p[1]);
					if (twoCoords)
						setSecondCoords(vertex, p[2], p[3]);
				}
			}
		}
	}

	// whole triangles whose corners are all vertices
	buffer->Indices.reallocate((u32)(indices.size() / 3 * 3));
	for (size_t i = 0; i + 3 <= indices.size(); i += 3)
	{
		bool good = true;
		for (size_t k = 0; k < 3; ++k)
			good = good && indices[i + k] >= 0 && (u32)indices[i + k] < count;
		if (!good)
			continue;
		for (size_t k = 0; k < 3; ++k)
		{
			if (indices[i + k] > 0xFFFF && !WarnedIndexCut)
			{
				os::Printer::log("Ogre mesh: vertex indices past 16 bits are cut", ELL_WARNING);
				WarnedIndexCut = true;
			}
			buffer->Indices.push_back((u16)indices[i + k]);
		}
	}
	return buffer;
}

void COgreMeshFileLoader::composeObject(const OgreMesh& mesh)
{
	for (const OgreSubMesh& sub : mesh.SubMeshes)
	{
		const OgreGeometry& geometry = sub.SharedVertices ? mesh.Geometry : sub.Geometry;
		IMeshBuffer* buffer;
		if (NumUV > 1)
			buffer = composeBuffer<SMeshBufferLightMap>(sub.Indices, geometry, true);
		else
			buffer = composeBuffer<SMeshBuffer>(sub.Indices, geometry, false);
		composeMeshBufferMaterial(buffer, sub.Material);
		Mesh->addMeshBuffer(buffer);
		buffer->drop();
	}
}

void COgreMeshFileLoader::setCurrentlyLoadingPath(io::IReadFile* file)
{
	const core::stringc name = file->getFileName();
	s32 cut = name.findLast('/');
	if (cut < 0)
		cut = name.findLast('\\');
	CurrentlyLoadingFromPath = cut < 0 ? name : name.subString(0, cut);
}

void COgreMeshFileLoader::loadMaterials(io::IReadFile* meshFile)
{
	const core::stringc meshName = meshFile->getFileName();
	// a name too short to end in ".mesh" has no script beside it
	if (meshName.size() < 4 || !FileSystem)
		return;
	const core::stringc scriptName = meshName.subString(0, (s32)meshName.size() - 4) + "material";
	io::IReadFile* file = FileSystem->createAndOpenFile(scriptName.c_str());
	if (!file)
	{
		os::Printer::log("Could not load OGRE material", scriptName.c_str(), ELL_INFORMATION);
		return;
	}
	std::vector<u8> data;
	const bool read = readMeshFileBytes(file, data);
	file->drop();
	if (!read)
	{
		os::Printer::log("Could not load OGRE material", scriptName.c_str(), ELL_INFORMATION);
		return;
	}

	ScriptReader script(data);
	core::stringc t = script.token();
	while (!script.atEnd())
	{
		Materials.push_back(OgreMaterial());
		if (t != "material")
			break;
		OgreMaterial& material = Materials.back();
		material.Name = script.token();
		script.token();
		t = script.token();
		while (script.open(t))
		{
			if (t == "technique")
				readTechnique(script, material);
			else if (t == "lod_distances" || t == "receive_shadows" || t == "transparency_casts_shadows")
				script.token();
			else if (t == "set_texture_alias")
			{
				script.token();
				script.token();
			}
			t = script.token();
		}
		t = script.token();
	}
}

void COgreMeshFileLoader::readTechnique(ScriptReader& script, OgreMaterial& material)
{
	material.Techniques.push_back(OgreTechnique());
	OgreTechnique& technique = material.Techniques.back();
	core::stringc t = script.token();
	if (t != "{")
		script.token();
	t = script.token();
	while (script.open(t))
	{
		if (t == "pass")
			readPass(script, technique);
		else if (t == "scheme" || t == "lod_index")
			script.token();
		t = script.token();
	}
}

void COgreMeshFileLoader::readPass(ScriptReader& script, OgreTechnique& technique)
{
	technique.Passes.push_back(OgrePass());
	OgrePass& pass = technique.Passes.back();
	video::SMaterial& m = pass.Material;
	core::stringc t = script.token();
	if (t != "{")
		script.token();
	t = script.token();
	u32 depth = 1;
	for (;;)
	{
		video::SColor c;
		if (t == "ambient" || t == "diffuse" || t == "emissive")
		{
			c = m.getAmbientColor();
			script.colour(c);
			m.setAmbientColor(c);
		}
		else if (t == "specular")
		{
			c = m.getSpecularColor();
			script.colour(c);
			m.setSpecularColor(c);
			m.setShininess(core::fast_atof(script.token().c_str()));
		}
		else if (t == "scene_blend")
		{
			if (!applyBlend(m, script.token()))
				script.token();
		}
		else if (t == "depth_check")
		{
			const bool on = script.token() == "on";
			m.setFlag(video::EMF_ZBUFFER, on);
			if (on)
				m.setZBufferFunc(3);
		}
		else if (t == "depth_write")
			m.setFlag(video::EMF_ZWRITE_ENABLE, script.token() == "on");
		else if (t == "lighting")
			m.setFlag(video::EMF_LIGHTING, script.token() == "on");
		else if (t == "shading")
			m.setFlag(video::EMF_GOURAUD_SHADING, script.token() != "flat");
		else if (t == "polygon_mode")
			m.setFlag(video::EMF_WIREFRAME, script.token() != "solid");
		else if (t == "depth_func" || t == "depth_bias" || t == "cull_hardware" || t == "cull_software" ||
			t == "colour_write" || t == "max_lights" || t == "point_size" || t == "point_sprites" ||
			t == "point_size_min" || t == "point_size_max")
			script.token();
		else if (t == "alpha_rejection")
		{
			script.token();
			script.token();
		}
		else if (t == "texture_unit")
			readTextureUnit(script, pass);

		t = script.token();
		if (t == "{")
			++depth;
		else if (t == "}")
			--depth;
		// an unclosed pass ends with the script
		if (depth == 0 || (t.size() == 0 && script.atEnd()))
			return;
	}
}

void COgreMeshFileLoader::readTextureUnit(ScriptReader& script, OgrePass& pass)
{
	script.token();
	core::stringc t = script.token();
	while (script.open(t))
	{
		if (t == "texture")
		{
			pass.Texture = script.token();
			for (u32 k = 0; k < 3; ++k)
				script.token(true);
		}
		else if (t == "texture_alias")
			script.token();
		else if (t == "colour_op")
			applyBlend(pass.Material, script.token());
		t = script.token();
	}
}

void COgreMeshFileLoader::composeMeshBufferMaterial(IMeshBuffer* buffer, const core::stringc& materialName)
{
	for (const OgreMaterial& material : Materials)
	{
		if (material.Name != materialName || material.Techniques.empty() || material.Techniques[0].Passes.empty())
			continue;
		const OgrePass& pass = material.Techniques[0].Passes[0];
		buffer->getMaterial() = pass.Material;
		if (!pass.Texture.size() || !Driver)
			return;
		video::ITexture* texture = Driver->getTexture(pass.Texture);
		if (!texture)
			texture = Driver->getTexture(CurrentlyLoadingFromPath + "/" + baseName(pass.Texture));
		buffer->getMaterial().setTexture(0, texture);
		return;
	}
}

} // namespace scene
} // namespace ruv

#include "engine/loaders/CB3DMeshFileLoader.h"

#include "engine/core/EngineLimits.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMath.h"
#include "engine/io/IReadFile.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

//! Nested "NODE" chunks read by recursion.
const u32 B3D_MAX_NODE_NESTING = 256;

bool tagIs(const CB3DMeshFileLoader::SB3dChunk& c, const c8* tag)
{
	return std::memcmp(c.name, tag, 4) == 0;
}

//! Room for more elements, at least doubling the storage when it must grow: reserving
//! exactly for each vertex chunk would move every earlier vertex again per chunk.
template <class T> void reserveMoreB3d(std::vector<T>& v, size_t more)
{
	const size_t need = v.size() + more;
	if (need > v.capacity())
		v.reserve(need > v.capacity() * 2 ? need : v.capacity() * 2);
}

} // namespace

CB3DMeshFileLoader::CB3DMeshFileLoader(ISceneManager* smgr)
	: SceneManager(smgr), AnimatedMesh(nullptr), File(nullptr), In(nullptr), NormalsRead(false),
	  WarnTooManyTextures(true), WarnedIndexCut(false)
{
}

bool CB3DMeshFileLoader::isALoadableFileExtension(const c8* filename) const
{
	return filename && std::strstr(filename, ".b3d");
}

IAnimatedMesh* CB3DMeshFileLoader::createMesh(io::IReadFile* file)
{
	if (!file)
		return nullptr;
	std::vector<u8> bytes;
	if (!readMeshFileBytes(file, bytes))
	{
		os::Printer::log("B3dMeshLoader: Could not read the file", file->getFileName(), ELL_ERROR);
		return nullptr;
	}
	core::ByteReader in(bytes.data(), bytes.size());
	In = &in;
	File = file;
	AnimatedMesh = new (EMH_DEFAULT) CSkinnedMesh();
	WarnTooManyTextures = true;
	WarnedIndexCut = false;
	const bool ok = load();

	ChunkStack.clear();
	Materials.clear();
	Textures.clear();
	BaseVertices.clear();
	LinkedVertexIndex.clear();
	LinkedBufferIndex.clear();
	BufferSources.clear();
	In = nullptr;
	File = nullptr;

	CSkinnedMesh* mesh = AnimatedMesh;
	AnimatedMesh = nullptr;
	if (!ok)
	{
		mesh->drop();
		return nullptr;
	}
	mesh->finalize();
	return mesh;
}

bool CB3DMeshFileLoader::truncated()
{
	os::Printer::log("B3dMeshLoader: Chunk past its parent or the file's end, loading failed", File->getFileName(),
		ELL_ERROR);
	return false;
}

bool CB3DMeshFileLoader::readChunkHeader()
{
	SB3dChunk c;
	const size_t start = In->pos();
	In->bytes(c.name, 4);
	const s32 size = (s32)In->le32();
	if (!In->ok() || size < 0)
		return false;
	// a chunk lies inside its parent and the file
	const u64 end = (u64)start + 8 + (u64)size;
	if (end > In->size())
		return false;
	if (!ChunkStack.empty() && end > ChunkStack.back().startPosition + (u64)ChunkStack.back().length)
		return false;
	c.length = size + 8;
	c.startPosition = start;
	ChunkStack.push_back(c);
	return true;
}

bool CB3DMeshFileLoader::inside() const
{
	const SB3dChunk& c = ChunkStack.back();
	return In->pos() < c.startPosition + (size_t)c.length;
}

void CB3DMeshFileLoader::popChunk()
{
	ChunkStack.pop_back();
}

void CB3DMeshFileLoader::skipChunk(const c8* message)
{
	os::Printer::log(message, ELL_INFORMATION);
	const SB3dChunk& c = ChunkStack.back();
	In->seek(c.startPosition + (size_t)c.length);
	popChunk();
}

bool CB3DMeshFileLoader::load()
{
	ChunkStack.clear();
	NormalsRead = false;
	const bool tagged = In->left() >= 4 && std::memcmp(In->bytes(4), "BB3D", 4) == 0;
	In->seek(0);
	if (!readChunkHeader())
	{
		// the right tag with a size past the file's end: a cut file
		if (tagged)
			return truncated();
		os::Printer::log("File is not a b3d file. Loading failed (No header found)", File->getFileName(), ELL_ERROR);
		return false;
	}
	if (!tagIs(ChunkStack.back(), "BB3D"))
	{
		os::Printer::log("File is not a b3d file. Loading failed (No header found)", File->getFileName(), ELL_ERROR);
		return false;
	}
	In->le32();
	while (In->ok() && inside())
	{
		if (!readChunkHeader())
			return truncated();
		const SB3dChunk& c = ChunkStack.back();
		bool ok = true;
		if (tagIs(c, "TEXS"))
			ok = readChunkTEXS();
		else if (tagIs(c, "BRUS"))
			ok = readChunkBRUS();
		else if (tagIs(c, "NODE"))
			ok = readChunkNODE(nullptr, 0);
		else
			skipChunk("Unknown chunk found in mesh base - skipping");
		if (!ok)
			return false;
	}
	// reads past the end stop the cursor: such a file is cut, not finished
	return In->ok() ? true : truncated();
}

core::stringc CB3DMeshFileLoader::readString()
{
	core::stringc out;
	while (In->left())
	{
		const c8 c = (c8)In->u8();
		if (!c)
			break;
		out.append(c);
	}
	return out;
}

void CB3DMeshFileLoader::readFloats(f32* vec, u32 count)
{
	for (u32 i = 0; i < count; ++i)
		vec[i] = In->f32();
}

bool CB3DMeshFileLoader::readChunkTEXS()
{
	const core::stringc folder = stripPathFromString(File->getFileName(), true);
	while (In->ok() && inside())
	{
		SB3dTexture t;
		t.name = folder + stripPathFromString(readString(), false);
		t.flags = (s32)In->le32();
		t.blend = (s32)In->le32();
		t.positionU = In->f32();
		t.positionV = In->f32();
		t.scaleU = In->f32();
		t.scaleV = In->f32();
		t.rotation = In->f32();
		Textures.push_back(t);
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkBRUS()
{
	const s32 slots = (s32)In->le32();
	const SB3dChunk& chunk = ChunkStack.back();
	const size_t end = chunk.startPosition + (size_t)chunk.length;
	// every brush carries that many ids: more than the chunk holds is damage,
	// but a chunk that ends after its slot count holds no brush at all
	if (!In->ok() || slots < 0 || (In->pos() < end && (u64)slots * 4 > end - In->pos()))
	{
		os::Printer::log("tex_coord_sets or tex_coord_set_size too big", File->getFileName(), ELL_ERROR);
		return false;
	}
	const u32 kept = slots <= 4 ? (u32)slots : 4;
	const u32 extra = slots <= 4 ? 0 : (u32)slots - 4;
	while (In->ok() && inside())
	{
		readString();
		Materials.push_back(SB3dMaterial());
		SB3dMaterial& b = Materials.back();
		b.red = In->f32();
		b.green = In->f32();
		b.blue = In->f32();
		b.alpha = In->f32();
		b.shininess = In->f32();
		b.blend = (s32)In->le32();
		b.fx = (s32)In->le32();
		for (u32 i = 0; i < kept; ++i)
		{
			const s32 id = (s32)In->le32();
			b.Textures[i] = (u32)id < Textures.size() ? id : -1;
		}
		for (u32 i = 0; i < extra; ++i)
		{
			const s32 id = (s32)In->le32();
			if (WarnTooManyTextures && id != -1)
			{
				os::Printer::log("Too many textures used in one material", File->getFileName(), ELL_WARNING);
				WarnTooManyTextures = false;
			}
		}
		if (b.Textures[0] >= 0 && (Textures[b.Textures[0]].flags & 0x10000))
			std::swap(b.Textures[0], b.Textures[1]);
		for (s32 i = (s32)kept; i >= 1; --i)
			for (s32 j = i - 1; j <= (s32)kept - 2; ++j)
				if (b.Textures[j + 1] >= 0 && b.Textures[j] < 0)
					std::swap(b.Textures[j], b.Textures[j + 1]);

		video::SMaterial& m = b.Material;
		const bool translucent = b.alpha != 1.f;
		if (b.Textures[1] >= 0)
		{
			if (translucent)
			{
				m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
				m.setFlag(video::EMF_ZWRITE_ENABLE, false);
			}
			else
			{
				m.setMaterialType(Textures[b.Textures[1]].blend == 5 ? video::EMT_LIGHTMAP_M2 : video::EMT_LIGHTMAP);
				m.setFlag(video::EMF_LIGHTING, false);
			}
		}
		else if (b.Textures[0] >= 0)
		{
			const s32 flags = Textures[b.Textures[0]].flags;
			if (flags & 2)
			{
				m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
				m.setFlag(video::EMF_ZWRITE_ENABLE, false);
			}
			else if (flags & 4)
				m.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF);
			else if (flags & 0xC0)
				m.setMaterialType(video::EMT_SPHERE_MAP);
			else if (translucent)
			{
				m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
				m.setFlag(video::EMF_ZWRITE_ENABLE, false);
			}
			else
				m.setMaterialType(video::EMT_SOLID);
		}
		else if (translucent)
		{
			m.setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
			m.setFlag(video::EMF_ZWRITE_ENABLE, false);
		}
		else
			m.setMaterialType(video::EMT_SOLID);

		const video::SColor diffuse(colourByte(b.alpha), colourByte(b.red), colourByte(b.green), colourByte(b.blue));
		m.setDiffuseColor(diffuse);
		if (b.fx & 1)
		{
			m.setAmbientColor(video::SColor(255, 255, 255, 255));
			m.setFlag(video::EMF_LIGHTING, false);
		}
		else
			m.setAmbientColor(diffuse);
		if (b.fx & 4)
			m.setFlag(video::EMF_GOURAUD_SHADING, false);
		if (b.fx & 16)
			m.setFlag(video::EMF_BACK_FACE_CULLING, false);
		m.setShininess(b.shininess);
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

void CB3DMeshFileLoader::loadTextures(SB3dMaterial& material)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	const bool always32 = driver->getOption(video::EDO_ALWAYS_32_BIT_TEXTURES);
	driver->setOption(video::EDO_ALWAYS_32_BIT_TEXTURES, true);
	const bool mipMaps = driver->getOption(video::EDO_CREATE_MIP_MAPS);
	for (u32 i = 0; i < 4; ++i)
	{
		if (material.Textures[i] < 0)
			continue;
		const SB3dTexture& entry = Textures[material.Textures[i]];
		if (!entry.name.size() || material.Material.getTexture(i))
			continue;
		driver->setOption(video::EDO_CREATE_MIP_MAPS, (entry.flags & 8) != 0);
		video::ITexture* t = driver->getTexture(entry.name);
		material.Material.setTexture(i, t);
		if (t)
		{
			if (entry.flags & 16)
				t->setWrapS(video::ETW_CLAMP);
			if (entry.flags & 32)
				t->setWrapT(video::ETW_CLAMP);
		}
	}
	driver->setOption(video::EDO_CREATE_MIP_MAPS, mipMaps);
	driver->setOption(video::EDO_ALWAYS_32_BIT_TEXTURES, always32);
}

bool CB3DMeshFileLoader::readChunkNODE(SJoint* parent, u32 depth)
{
	if (depth >= B3D_MAX_NODE_NESTING)
	{
		os::Printer::log("B3dMeshLoader: Nodes nested too deep, loading failed", File->getFileName(), ELL_ERROR);
		return false;
	}
	const core::stringc name = readString();
	f32 position[3], scale[3], rotation[4];
	readFloats(position, 3);
	readFloats(scale, 3);
	readFloats(rotation, 4);
	if (!In->ok())
		return truncated();

	SJoint* joint = AnimatedMesh->createJoint(parent);
	joint->Name = name;
	joint->AnimatedPosition.set(position[0], position[1], position[2]);
	joint->AnimatedScale.set(scale[0], scale[1], scale[2]);
	const f32 w = rotation[0], x = rotation[1], y = rotation[2], z = rotation[3];
	joint->AnimatedRotation = core::quaternion(x, y, z, w);

	core::matrix4 t;
	t[12] = position[0];
	t[13] = position[1];
	t[14] = position[2];
	core::matrix4 r;
	joint->AnimatedRotation.getTransposedMatrix(r);
	core::matrix4 s;
	s[0] = scale[0];
	s[5] = scale[1];
	s[10] = scale[2];
	joint->LocalMatrix = (t * r) * s;
	joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;

	while (In->ok() && inside())
	{
		if (!readChunkHeader())
			return truncated();
		const SB3dChunk& c = ChunkStack.back();
		bool ok = true;
		if (tagIs(c, "NODE"))
			ok = readChunkNODE(joint, depth + 1);
		else if (tagIs(c, "MESH"))
			ok = readChunkMESH(joint);
		else if (tagIs(c, "BONE"))
			ok = readChunkBONE(joint);
		else if (tagIs(c, "KEYS"))
			ok = readChunkKEYS(joint);
		else if (tagIs(c, "ANIM"))
			ok = readChunkANIM();
		else
			skipChunk("Unknown chunk found in node chunk - skipping");
		if (!ok)
			return false;
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkMESH(SJoint* joint)
{
	const s32 verticesStart = (s32)BaseVertices.size();
	const s32 brush = (s32)In->le32();
	NormalsRead = false;
	while (In->ok() && inside())
	{
		if (!readChunkHeader())
			return truncated();
		const SB3dChunk& c = ChunkStack.back();
		if (tagIs(c, "VRTS"))
		{
			if (!readChunkVRTS(joint))
				return false;
		}
		else if (tagIs(c, "TRIS"))
		{
			SSkinMeshBuffer* buffer = AnimatedMesh->createBuffer();
			// a brush id past the brushes names no brush
			if ((u32)brush < Materials.size())
			{
				loadTextures(Materials[brush]);
				buffer->Material = Materials[brush].Material;
			}
			if (!readChunkTRIS(buffer, AnimatedMesh->getMeshBuffers().size() - 1, verticesStart))
				return false;
			if (!NormalsRead)
			{
				const u32 count = buffer->getVertexCount();
				std::vector<core::vector3d<f32>> normals(count);
				for (u32 i = 0; i + 2 < buffer->Indices.size(); i += 3)
				{
					const u16* tri = &buffer->Indices[i];
					const core::vector3d<f32>& p1 = *buffer->getPosition(tri[0]);
					const core::vector3d<f32>& p2 = *buffer->getPosition(tri[1]);
					const core::vector3d<f32>& p3 = *buffer->getPosition(tri[2]);
					core::vector3d<f32> n = (p3 - p1).crossProduct(p2 - p1);
					const f32 square = n.X * n.X + n.Y * n.Y + n.Z * n.Z;
					if (square != 0.f)
						n *= core::reciprocal_squareroot(square);
					for (u32 k = 0; k < 3; ++k)
						normals[tri[k]] += n;
				}
				for (u32 i = 0; i < count; ++i)
				{
					core::vector3d<f32> n = normals[i];
					const f32 square = n.X * n.X + n.Y * n.Y + n.Z * n.Z;
					if (square != 0.f)
						n *= core::reciprocal_squareroot(square);
					*buffer->getNormal(i) = n;
					// back to the file vertex this one was copied from, whatever the order of use
					BaseVertices[(size_t)BufferSources[i]].Normal = n;
				}
			}
		}
		else
			skipChunk("Unknown chunk found in mesh - skipping");
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkVRTS(SJoint* joint)
{
	const s32 flags = (s32)In->le32();
	const s32 sets = (s32)In->le32();
	const s32 setSize = (s32)In->le32();
	if (sets > 2 || setSize > 3 || sets < 0 || setSize < 0)
	{
		os::Printer::log("tex_coord_sets or tex_coord_set_size too big", File->getFileName(), ELL_ERROR);
		return false;
	}
	const u32 floats = 3 + ((flags & 1) ? 3 : 0) + ((flags & 2) ? 4 : 0) + (u32)(sets * setSize);
	const SB3dChunk& chunk = ChunkStack.back();
	const size_t more = (size_t)chunk.length / 4 / floats + 1;
	reserveMoreB3d(BaseVertices, more);
	reserveMoreB3d(LinkedVertexIndex, more);
	reserveMoreB3d(LinkedBufferIndex, more);

	const core::matrix4& m = joint->GlobalMatrix;
	while (In->ok() && inside())
	{
		f32 pos[3], normal[3] = {0, 0, 0}, colour[4] = {1, 1, 1, 1}, tc[2][3] = {{0, 0, 0}, {0, 0, 0}};
		readFloats(pos, 3);
		if (flags & 1)
		{
			NormalsRead = true;
			readFloats(normal, 3);
		}
		if (flags & 2)
			readFloats(colour, 4);
		for (s32 i = 0; i < sets; ++i)
			readFloats(tc[i], (u32)setSize);
		video::S3DVertex2TCoords v;
		v.Pos.set(pos[0] * m[0] + pos[1] * m[4] + pos[2] * m[8] + m[12],
			pos[0] * m[1] + pos[1] * m[5] + pos[2] * m[9] + m[13], pos[0] * m[2] + pos[1] * m[6] + pos[2] * m[10] + m[14]);
		v.Normal.set(normal[0] * m[0] + normal[1] * m[4] + normal[2] * m[8],
			normal[0] * m[1] + normal[1] * m[5] + normal[2] * m[9], normal[0] * m[2] + normal[1] * m[6] + normal[2] * m[10]);
		v.Color = video::SColor(colourByte(colour[3]), colourByte(colour[0]), colourByte(colour[1]), colourByte(colour[2]));
		v.TCoords.set(sets >= 1 && setSize >= 2 ? tc[0][0] : 0.f, sets >= 1 && setSize >= 2 ? tc[0][1] : 0.f);
		v.TCoords2.set(sets == 2 && setSize >= 2 ? tc[1][0] : 0.f, sets == 2 && setSize >= 2 ? tc[1][1] : 0.f);
		BaseVertices.push_back(v);
		LinkedVertexIndex.push_back(-1);
		LinkedBufferIndex.push_back(-1);
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkTRIS(SSkinMeshBuffer* buffer, u32 meshBufferIndex, s32 verticesStart)
{
	const s32 brushId = (s32)In->le32();
	SB3dMaterial* brush = nullptr;
	if ((u32)brushId < Materials.size())
	{
		brush = &Materials[brushId];
		loadTextures(*brush);
		buffer->Material = brush->Material;
	}
	const SB3dChunk& chunk = ChunkStack.back();
	const size_t end = chunk.startPosition + (size_t)chunk.length;
	buffer->Indices.reallocate(buffer->Indices.size() + (u32)((end - In->pos()) / 4) + 1);
	BufferSources.clear();
	bool shared = false;
	while (In->ok() && inside())
	{
		s64 ids[3];
		for (s64& id : ids)
			id = (s64)(s32)In->le32() + verticesStart;
		if (!In->ok())
			break;
		for (s64 id : ids)
		{
			if (id < 0 || (u64)id >= LinkedVertexIndex.size())
			{
				os::Printer::log("Illegal vertex index found", File->getFileName(), ELL_ERROR);
				return false;
			}
			if (LinkedVertexIndex[id] != -1 && LinkedBufferIndex[id] != (s32)meshBufferIndex)
			{
				LinkedVertexIndex[id] = -1;
				LinkedBufferIndex[id] = -1;
				shared = true;
			}
			if (LinkedVertexIndex[id] == -1)
			{
				const video::S3DVertex2TCoords& base = BaseVertices[id];
				if (base.TCoords2.X != 0.f || base.TCoords2.Y != 0.f)
					buffer->MoveTo_2TCoords();
				video::S3DVertex* v;
				if (buffer->VertexType == video::EVT_2TCOORDS)
				{
					buffer->TwoTCoordVertices.push_back(base);
					v = &buffer->TwoTCoordVertices[buffer->TwoTCoordVertices.size() - 1];
				}
				else
				{
					buffer->StandardVertices.push_back(video::S3DVertex(base.Pos, base.Normal, base.Color, base.TCoords));
					v = &buffer->StandardVertices[buffer->StandardVertices.size() - 1];
				}
				const u32 index = buffer->getVertexCount() - 1;
				LinkedVertexIndex[id] = (s32)index;
				LinkedBufferIndex[id] = (s32)meshBufferIndex;
				BufferSources.push_back((s32)id);
				if (brush)
				{
					if (v->Color.getAlpha() == 255)
						v->Color.setAlpha(core::lowByteOfTruncated((f64)brush->alpha * 255.0));
					if (brush->Textures[0] >= 0)
					{
						v->TCoords.X *= Textures[brush->Textures[0]].scaleU;
						v->TCoords.Y *= Textures[brush->Textures[0]].scaleV;
					}
				}
				if (index > 65535 && !WarnedIndexCut)
				{
					// the index list is 16-bit: kept as the format always stored it
					os::Printer::log("B3dMeshLoader: more than 65536 vertices in one buffer, indices cut to 16 bits",
						File->getFileName(), ELL_WARNING);
					WarnedIndexCut = true;
				}
			}
		}
		for (s64 id : ids)
			buffer->Indices.push_back((u16)LinkedVertexIndex[id]);
	}
	if (!In->ok())
		return truncated();
	popChunk();
	if (shared)
		os::Printer::log("B3dMeshLoader: Warning, different meshbuffers linking to the same vertex, this will cause "
						 "problems with animated meshes",
			ELL_INFORMATION);
	return true;
}

bool CB3DMeshFileLoader::readChunkBONE(SJoint* joint)
{
	if (ChunkStack.back().length > 8)
	{
		while (In->ok() && inside())
		{
			const s32 id = (s32)In->le32();
			const f32 strength = In->f32();
			if (!In->ok())
				break;
			SSkinWeight* w = AnimatedMesh->createWeight(joint);
			w->Strength = strength;
			// an id past the vertices is as unlinked as one no triangle used
			if ((u32)id >= LinkedVertexIndex.size() || LinkedVertexIndex[id] == -1)
			{
				os::Printer::log("B3dMeshLoader: Weight has bad vertex id (no link to meshbuffer index found)",
					ELL_INFORMATION);
				w->VertexIndex = 0;
				w->BufferIndex = 0;
			}
			else
			{
				w->VertexIndex = (u32)LinkedVertexIndex[id];
				w->BufferIndex = (u16)LinkedBufferIndex[id];
			}
		}
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkKEYS(SJoint* joint)
{
	const s32 flags = (s32)In->le32();
	while (In->ok() && inside())
	{
		const f32 frame = (f32)(s32)In->le32();
		f32 v[4];
		if (flags & 1)
		{
			readFloats(v, 3);
			ISkinnedMesh::SPositionKey* k = AnimatedMesh->createPositionKey(joint);
			k->Frame = frame;
			k->Position.set(v[0], v[1], v[2]);
		}
		if (flags & 2)
		{
			readFloats(v, 3);
			ISkinnedMesh::SScaleKey* k = AnimatedMesh->createScaleKey(joint);
			k->Frame = frame;
			k->Scale.set(v[0], v[1], v[2]);
		}
		if (flags & 4)
		{
			readFloats(v, 4);
			ISkinnedMesh::SRotationKey* k = AnimatedMesh->createRotationKey(joint);
			k->Frame = frame;
			k->Rotation = core::quaternion(v[1], v[2], v[3], v[0]);
		}
	}
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

bool CB3DMeshFileLoader::readChunkANIM()
{
	In->le32();
	In->le32();
	In->le32();
	if (!In->ok())
		return truncated();
	popChunk();
	return true;
}

} // namespace scene
} // namespace ruv

#ifndef KV_TESTS_ENGINE_COLLISION_MESH_H_INCLUDED
#define KV_TESTS_ENGINE_COLLISION_MESH_H_INCLUDED

// Mesh buffers of every vertex layout, index type and primitive type for the collision
// tests, and the decoder of the compact case description that
// tools/writers/CollisionMeshWriter.h writes (shared with the collision fuzz target).

#include "engine/core/ruvByteReader.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/video/SMaterial.h"

#include <cstring>
#include <vector>

namespace kvtest
{

//! A buffer whose vertex storage and indices are sized exactly, so that a read outside
//! them is seen by AddressSanitizer.
class CCollisionTestBuffer : public ruv::scene::IMeshBuffer
{
public:
	//! layout: 0 to 2 the fixed vertex types, 3 float components, 4 16-bit components,
	//! 5 components without a readable position.
	CCollisionTestBuffer(ruv::u32 layout, const std::vector<float>& positions, const std::vector<ruv::u32>& indices,
		bool indices32, ruv::scene::E_PRIMITIVE_TYPE primitive, const float* shortScale = nullptr,
		const float* shortOffset = nullptr)
		: Layout(layout), Count((ruv::u32)(positions.size() / 3)), Primitive(primitive), Indices32(indices32)
	{
		using namespace ruv;
		const u32 pitch = layout <= 2 ? video::getVertexPitchFromType((video::E_VERTEX_TYPE)layout)
		                              : (layout == 4 ? 6u : 12u);
		Vertices = new u8[(size_t)Count * pitch + 1];
		std::memset(Vertices, 0, (size_t)Count * pitch + 1);
		std::memset(&Arrays, 0, sizeof(Arrays));
		for (u32 i = 0; i < Count; ++i)
		{
			u8* v = Vertices + (size_t)i * pitch;
			if (layout == 4)
			{
				const s16 s[3] = {(s16)positions[3 * i], (s16)positions[3 * i + 1], (s16)positions[3 * i + 2]};
				std::memcpy(v, s, 6);
			}
			else
				std::memcpy(v, &positions[3 * i], 12);
		}
		if (layout >= 3)
		{
			Arrays.Position.Data = Count ? Vertices : nullptr;
			Arrays.Position.Stride = pitch;
			Arrays.Position.Type = layout == 4 ? video::ECT_SHORT : (layout == 3 ? video::ECT_FLOAT : video::ECT_BYTE);
			for (u32 a = 0; a < 3; ++a)
			{
				Arrays.PositionScale[a] = shortScale ? shortScale[a] : 1.f;
				Arrays.PositionOffset[a] = shortOffset ? shortOffset[a] : 0.f;
			}
		}
		IndexCount = (u32)indices.size();
		IndexBytes = new u8[(size_t)IndexCount * (indices32 ? 4 : 2) + 1];
		for (u32 i = 0; i < IndexCount; ++i)
		{
			if (indices32)
				std::memcpy(IndexBytes + 4 * (size_t)i, &indices[i], 4);
			else
			{
				const u16 s = (u16)indices[i];
				std::memcpy(IndexBytes + 2 * (size_t)i, &s, 2);
			}
		}
	}
	~CCollisionTestBuffer() override
	{
		delete[] Vertices;
		delete[] IndexBytes;
	}

	ruv::scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return Primitive; }
	ruv::video::SMaterial& getMaterial() override { return Material; }
	const ruv::video::SMaterial& getMaterial() const override { return Material; }
	ruv::video::E_VERTEX_TYPE getVertexType() const override
	{
		return Layout <= 2 ? (ruv::video::E_VERTEX_TYPE)Layout : ruv::video::EVT_COMPONENT_ARRAYS;
	}
	const void* getVertices() const override { return Layout <= 2 ? (const void*)Vertices : (const void*)&Arrays; }
	void* getVertices() override { return Layout <= 2 ? (void*)Vertices : (void*)&Arrays; }
	ruv::u32 getVertexCount() const override { return Count; }
	ruv::video::E_INDEX_TYPE getIndexType() const override
	{
		return Indices32 ? ruv::video::EIT_32BIT : ruv::video::EIT_16BIT;
	}
	const ruv::u16* getIndices() const override { return (const ruv::u16*)IndexBytes; }
	ruv::u16* getIndices() override { return (ruv::u16*)IndexBytes; }
	ruv::u32 getIndexCount() const override { return IndexCount; }
	const ruv::core::aabbox3d<ruv::f32>& getBoundingBox() const override { return Box; }
	void setBoundingBox(const ruv::core::aabbox3d<ruv::f32>& box) override { Box = box; }
	void recalculateBoundingBox() override {}
	const ruv::core::vector3d<ruv::f32>* getPosition(ruv::u32 i) const override
	{
		return (const ruv::core::vector3df*)(Vertices +
			(size_t)i * ruv::video::getVertexPitchFromType(getVertexType()));
	}
	ruv::core::vector3d<ruv::f32>* getPosition(ruv::u32 i) override
	{
		return (ruv::core::vector3df*)(Vertices + (size_t)i * ruv::video::getVertexPitchFromType(getVertexType()));
	}
	const ruv::core::vector3d<ruv::f32>* getNormal(ruv::u32 i) const override { return nullptr; }
	ruv::core::vector3d<ruv::f32>* getNormal(ruv::u32 i) override { return nullptr; }
	const ruv::core::vector2d<ruv::f32>* getTCoords(ruv::u32 i, ruv::u32 layer = 0) const override { return nullptr; }
	ruv::core::vector2d<ruv::f32>* getTCoords(ruv::u32 i, ruv::u32 layer = 0) override { return nullptr; }
	void append(const void* vertices, ruv::u32 numVertices, const ruv::u16* indices, ruv::u32 numIndices) override {}
	void append(const IMeshBuffer* const other) override {}
	ruv::scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return ruv::scene::EHM_NEVER; }
	ruv::scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return ruv::scene::EHM_NEVER; }
	void setHardwareMappingHint(ruv::scene::E_HARDWARE_MAPPING, ruv::scene::E_BUFFER_TYPE) override {}
	void setDirty(ruv::scene::E_BUFFER_TYPE) override {}
	ruv::u32 getChangedID_Vertex() const override { return 1; }
	ruv::u32 getChangedID_Index() const override { return 1; }

private:
	ruv::u32 Layout;
	ruv::u32 Count;
	ruv::scene::E_PRIMITIVE_TYPE Primitive;
	bool Indices32;
	ruv::u8* Vertices;
	ruv::u8* IndexBytes;
	ruv::u32 IndexCount;
	ruv::video::S3DVertexComponentArrays Arrays;
	ruv::video::SMaterial Material;
	ruv::core::aabbox3df Box;
};

//! A mesh of one test buffer; the caller owns the one reference.
inline ruv::scene::SMesh* makeCollisionMesh(ruv::u32 layout, const std::vector<float>& positions,
	const std::vector<ruv::u32>& indices, bool indices32 = false,
	ruv::scene::E_PRIMITIVE_TYPE primitive = ruv::scene::EPT_TRIANGLES, const float* shortScale = nullptr,
	const float* shortOffset = nullptr)
{
	ruv::scene::SMesh* mesh = new (ruv::EMH_DEFAULT) ruv::scene::SMesh();
	CCollisionTestBuffer* mb = new (ruv::EMH_DEFAULT)
		CCollisionTestBuffer(layout, positions, indices, indices32, primitive, shortScale, shortOffset);
	mesh->addMeshBuffer(mb);
	mb->drop();
	return mesh;
}

//! A decoded collision case.
struct CollisionCase
{
	ruv::u32 layout = 0;
	bool indices32 = false;
	ruv::u32 primitive = 6;
	ruv::u32 octreeMinimum = 0;
	float nodePosition[3] = {0, 0, 0};
	float nodeScale[3] = {1, 1, 1};
	float shortScale[3] = {1, 1, 1};
	float shortOffset[3] = {0, 0, 0};
	std::vector<float> positions;
	std::vector<ruv::u32> indices;
	float box[6] = {};
	float ray[6] = {};
	float move[13] = {};
};

//! False when the description is cut before its queries or declares more than 4,096
//! vertices, 12,288 indices or an unknown layout.
inline bool decodeCollisionCase(const void* data, size_t size, CollisionCase& c)
{
	ruv::core::ByteReader r(data, size);
	c.layout = r.u8();
	c.indices32 = r.u8() != 0;
	// a byte outside the enumeration would be undefined as its type
	c.primitive = r.u8() % (ruv::scene::EPT_POINT_SPRITES + 1);
	c.octreeMinimum = r.u8();
	const ruv::u32 vertexCount = r.le16();
	const ruv::u32 indexCount = r.le16();
	if (!r.ok() || c.layout > 5 || vertexCount > 4096 || indexCount > 12288)
		return false;
	for (float& f : c.nodePosition)
		f = r.f32();
	for (float& f : c.nodeScale)
		f = r.f32();
	if (c.layout == 4)
	{
		for (float& f : c.shortScale)
			f = r.f32();
		for (float& f : c.shortOffset)
			f = r.f32();
	}
	// each vertex takes at least 6 bytes, each index 2: check before sizing the arrays
	if ((size_t)vertexCount * (c.layout == 4 ? 6 : 12) + (size_t)indexCount * (c.indices32 ? 4 : 2) > r.left())
		return false;
	c.positions.resize((size_t)vertexCount * 3);
	for (float& f : c.positions)
		f = c.layout == 4 ? (float)(ruv::s16)r.le16() : r.f32();
	c.indices.resize(indexCount);
	for (ruv::u32& i : c.indices)
		i = c.indices32 ? r.le32() : r.le16();
	for (float& f : c.box)
		f = r.f32();
	for (float& f : c.ray)
		f = r.f32();
	for (float& f : c.move)
		f = r.f32();
	return r.ok();
}

} // namespace kvtest

#endif

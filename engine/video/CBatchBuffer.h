#ifndef RUV_VIDEO_CBATCH_BUFFER_H_INCLUDED
#define RUV_VIDEO_CBATCH_BUFFER_H_INCLUDED

#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace core
{
//! Box of count points lying stride bytes apart; the zero box for no points.
template <class T>
void computeBoundingBox(const vector3d<T>* first, u32 stride, u32 count, aabbox3d<T>& box)
{
	if (count == 0)
	{
		box.reset(vector3d<T>(0, 0, 0));
		return;
	}
	box.reset(*first);
	const u8* p = (const u8*)first;
	for (u32 i = 1; i < count; ++i)
		box.addInternalPoint(*(const vector3d<T>*)(p + (size_t)i * stride));
}
} // namespace core

namespace video
{

class IVideoDriver;

//! Collects the geometry of many small draws that share a material into one interleaved
//! buffer with 16-bit triangle-list indices, already in world space. Its memory is borrowed
//! (the driver's dynamic batch) or owned (copies and quantised batches).
class CBatchBuffer : public scene::IMeshBuffer
{
public:
	//! Vertex and index memory: begin, written end and capacity end of each.
	struct CBuffers
	{
		CBuffers();
		~CBuffers();

		u8* VertexBegin;
		u8* VertexEnd;
		u8* VertexCapacityEnd;
		u16* IndexBegin;
		u16* IndexEnd;
		u16* IndexCapacityEnd;
		bool OwnsVertices;
		bool OwnsIndices;
	};

	explicit CBatchBuffer(IVideoDriver* driver);
	//! A copy that owns exactly the other's written vertices and indices.
	explicit CBatchBuffer(const CBatchBuffer* other);
	~CBatchBuffer() override;

	//! Applies the float layout of a mask from the current vertex memory; the data is not touched.
	void commitMaterialChanges(u32 mask);

	void setVertexBuffer(void* memory, u32 size, bool own, bool keep);
	void setIndexBuffer(void* memory, u32 size, bool own, bool keep);

	//! Appends a segment's triangles rebased onto the vertices the caller appends next;
	//! returns the index position where they start. Refused (nothing written) without room.
	u32 append(const u16* indices, u16 firstVertex, u32 primitiveCount, scene::E_PRIMITIVE_TYPE type);

	//! As append for a triangle list whose indices must all lie in [firstVertex, endVertex):
	//! checks them while rebasing them in one pass. False, with nothing appended, when one
	//! lies outside or there is no room.
	bool appendListInside(const u16* indices, u16 firstVertex, u32 endVertex, u32 primitiveCount);

	//! Writes converted triangles, offset by offset, to destination; touches no member.
	static void overwrite(const u16* indices, s32 offset, u32 count, scene::E_PRIMITIVE_TYPE type, u16* destination);

	//! Converts source vertices [first, end) into the batch layout at destination.
	void overwrite(const S3DVertexComponentArrays& arrays, u16 first, u16 end, u8* destination, u32 mask,
	               const SMaterial* material);

	//! Appends source vertices [first, end) at the end; returns the index of the first.
	//! Refused (nothing written, the vertex count returned) without room.
	u32 append(const S3DVertexComponentArrays& arrays, u16 first, u16 end);

	//! vertices points to an S3DVertexComponentArrays; indices are a triangle list.
	void append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices) override;
	void append(const scene::IMeshBuffer* const other) override;

	//! Packs the whole float batch into 16-bit (and 8-bit) components with scales and offsets;
	//! a batch already packed is left as it is.
	void quantizeComponents(bool shortNormals, bool quantizePositions);

	void getBoundingBox(u32 first, u32 end, core::aabbox3d<f32>& box) const;
	void recalculateBoundingBox() override;
	void transferToHardwareBuffer(scene::E_HARDWARE_MAPPING hint);

	//! The layout a material needs in a batch: its renderer's mask, normals under lighting,
	//! no colours when the diffuse colour is not batchable, texture sets only for layers with a texture.
	static u32 getBatchMask(IVideoDriver* driver, const SMaterial& material);

	// IMeshBuffer
	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
	SMaterial& getMaterial() override { return Material; }
	const SMaterial& getMaterial() const override { return Material; }
	E_VERTEX_TYPE getVertexType() const override { return EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Arrays; }
	void* getVertices() override { return &Arrays; }
	u32 getVertexCount() const override;
	E_INDEX_TYPE getIndexType() const override { return EIT_16BIT; }
	const u16* getIndices() const override { return Buffers.IndexBegin; }
	u16* getIndices() override { return Buffers.IndexBegin; }
	u32 getIndexCount() const override;
	const core::aabbox3d<f32>& getBoundingBox() const override { return BoundingBox; }
	void setBoundingBox(const core::aabbox3d<f32>& box) override { BoundingBox = box; }
	const core::vector3d<f32>* getPosition(u32 i) const override;
	core::vector3d<f32>* getPosition(u32 i) override;
	const core::vector3d<f32>* getNormal(u32 i) const override;
	core::vector3d<f32>* getNormal(u32 i) override;
	const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const override;
	core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) override;
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return scene::EHM_NEVER; }
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint,
	                            scene::E_BUFFER_TYPE buffer = scene::EBT_VERTEX_AND_INDEX) override;
	void setDirty(scene::E_BUFFER_TYPE buffer = scene::EBT_VERTEX_AND_INDEX) override;
	u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
	u32 getChangedID_Index() const override { return 0; }

	u32 getVertexAttributeMask() const { return Mask; }
	u32 getVertexStride() const { return Arrays.Position.Stride; }
	const S3DVertexComponentArrays& getComponentArrays() const { return Arrays; }
	IVideoDriver* getDriver() const { return Driver; }

	//! The memory record; the driver reads it to test the room left and empties the batch
	//! by setting both written ends back to their begins.
	CBuffers Buffers;

private:
	void applyFloatLayout(u8* base, u32 mask, bool movePosition);
	//! Every component as the float layout of the mask places it (not yet packed).
	bool isFloatLayout() const;
	u32 writtenVertexBytes() const;
	u32 writtenIndexBytes() const;
	bool hasVertexRoom(u32 count) const;
	bool hasIndexRoom(u32 count) const;
	void appendListIndices(const u16* indices, u32 count, u16 add);

	IVideoDriver* Driver;
	SMaterial Material;
	S3DVertexComponentArrays Arrays;
	u32 Mask;
	core::aabbox3d<f32> BoundingBox;
	u32 ChangedID_Vertex;
	scene::E_HARDWARE_MAPPING MappingHint_Vertex;
};

} // namespace video
} // namespace ruv

#endif

#ifndef RUV_COLLADA_CCOLLADAMESHBUFFER_H_INCLUDED
#define RUV_COLLADA_CCOLLADAMESHBUFFER_H_INCLUDED

// The mesh buffers of the asset meshes: vertices described as component arrays
// that point into the loaded asset image or into their owner's memory. None of
// them grows or recomputes its box.

#include "engine/collada/CResImage.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/SMaterial.h"

namespace ruv
{
namespace collada
{

//! The component arrays of a buffer that has them, else null.
inline video::S3DVertexComponentArrays* componentArraysOf(const scene::IMeshBuffer* b)
{
	return b && b->getVertexType() == video::EVT_COMPONENT_ARRAYS
		? static_cast<video::S3DVertexComponentArrays*>(const_cast<void*>(b->getVertices()))
		: nullptr;
}

//! One primitive group of a static geometry, read in place. A record whose
//! fields do not hold (see the constructor) gives an empty buffer: no vertices,
//! no indices.
class CColladaMeshBuffer : public scene::IMeshBuffer
{
public:
	//! Checks the record against the image before anything is read through it.
	CColladaMeshBuffer(const CResImage& image, const SMeshBuffer* buffer, const SMesh* mesh);

	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override;
	video::SMaterial& getMaterial() override { return Material; }
	const video::SMaterial& getMaterial() const override { return Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Arrays; }
	void* getVertices() override { return &Arrays; }
	u32 getVertexCount() const override { return VertexCount; }
	u32 getVertexIndexStart() const override { return Start; }
	u32 getVertexIndexEnd() const override { return End; }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices; }
	u16* getIndices() override { return Indices; }
	u32 getIndexCount() const override { return IndexCount; }
	const core::aabbox3d<f32>& getBoundingBox() const override { return Box; }
	void setBoundingBox(const core::aabbox3d<f32>&) override {}
	void recalculateBoundingBox() override {}
	const core::vector3d<f32>* getPosition(u32 i) const override;
	core::vector3d<f32>* getPosition(u32 i) override;
	const core::vector3d<f32>* getNormal(u32 i) const override;
	core::vector3d<f32>* getNormal(u32 i) override;
	//! Always of the first set.
	const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const override;
	core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) override;
	void append(const void*, u32, const u16*, u32) override {}
	void append(const scene::IMeshBuffer* const) override {}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return VertexHint; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return IndexHint; }
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer) override;
	void setDirty(scene::E_BUFFER_TYPE buffer) override;
	u32 getChangedID_Vertex() const override { return ChangedVertex; }
	u32 getChangedID_Index() const override { return ChangedIndex; }

	//! The i-th first colour, first byte lowest; opaque white without colours.
	video::SColor getColor(u32 i) const;
	//! False when the record was refused and the buffer is empty.
	bool isValid() const { return Valid; }
	const SMeshBuffer* getRecord() const { return Buffer; }

private:
	bool build(const CResImage& image, const c8*& reason);

	video::SMaterial Material;
	video::S3DVertexComponentArrays Arrays;
	const SMeshBuffer* Buffer;
	const SMesh* Mesh;
	u16* Indices;
	u32 IndexCount;
	u32 VertexCount;
	u32 Start;
	u32 End;
	core::aabbox3df Box;
	u32 ChangedVertex;
	u32 ChangedIndex;
	scene::E_HARDWARE_MAPPING VertexHint;
	scene::E_HARDWARE_MAPPING IndexHint;
	bool Valid;
};

//! A triangle-list buffer whose material, arrays, range, indices and box belong
//! to its owner, which re-points them at will.
class CColladaMeshBufferRef : public scene::IMeshBuffer
{
public:
	CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 start,
		u32 end, u16* indices, u32 indexCount, const core::aabbox3df* box);

	//! Replaces everything and counts vertices and indices as changed.
	void setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays, u32 start,
		u32 end, u16* indices, u32 indexCount, const core::aabbox3df* box);

	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return *Material; }
	const video::SMaterial& getMaterial() const override { return *Material; }
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Arrays; }
	void* getVertices() override { return &Arrays; }
	u32 getVertexCount() const override { return End - Start; }
	u32 getVertexIndexStart() const override { return Start; }
	u32 getVertexIndexEnd() const override { return End; }
	video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
	const u16* getIndices() const override { return Indices; }
	u16* getIndices() override { return Indices; }
	u32 getIndexCount() const override { return IndexCount; }
	const core::aabbox3d<f32>& getBoundingBox() const override { return *Box; }
	void setBoundingBox(const core::aabbox3d<f32>&) override {}
	void recalculateBoundingBox() override {}
	const core::vector3d<f32>* getPosition(u32 i) const override;
	core::vector3d<f32>* getPosition(u32 i) override;
	const core::vector3d<f32>* getNormal(u32 i) const override;
	core::vector3d<f32>* getNormal(u32 i) override;
	const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const override;
	core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) override;
	void append(const void*, u32, const u16*, u32) override {}
	void append(const scene::IMeshBuffer* const) override {}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return VertexHint; }
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return IndexHint; }
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer) override;
	void setDirty(scene::E_BUFFER_TYPE buffer) override;
	u32 getChangedID_Vertex() const override { return ChangedVertex; }
	u32 getChangedID_Index() const override { return ChangedIndex; }

private:
	video::SMaterial* Material;
	video::S3DVertexComponentArrays Arrays;
	u32 Start;
	u32 End;
	u16* Indices;
	u32 IndexCount;
	const core::aabbox3df* Box;
	u32 ChangedVertex;
	u32 ChangedIndex;
	scene::E_HARDWARE_MAPPING VertexHint;
	scene::E_HARDWARE_MAPPING IndexHint;
};

//! Stands for another buffer with arrays of its own, so that its owner can
//! point positions and normals at computed data; everything else is the
//! source's. It takes no reference on the source and must not outlive it.
class CMeshBufferProxy : public scene::IMeshBuffer
{
public:
	CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box);

	scene::E_PRIMITIVE_TYPE getPrimitiveType() const override { return scene::EPT_TRIANGLES; }
	video::SMaterial& getMaterial() override { return Source->getMaterial(); }
	const video::SMaterial& getMaterial() const override { return Source->getMaterial(); }
	video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
	const void* getVertices() const override { return &Arrays; }
	void* getVertices() override { return &Arrays; }
	u32 getVertexCount() const override { return Source->getVertexCount(); }
	u32 getVertexIndexStart() const override { return Source->getVertexIndexStart(); }
	u32 getVertexIndexEnd() const override { return Source->getVertexIndexEnd(); }
	video::E_INDEX_TYPE getIndexType() const override { return Source->getIndexType(); }
	const u16* getIndices() const override { return Source->getIndices(); }
	u16* getIndices() override { return Source->getIndices(); }
	u32 getIndexCount() const override { return Source->getIndexCount(); }
	const core::aabbox3d<f32>& getBoundingBox() const override { return *Box; }
	void setBoundingBox(const core::aabbox3d<f32>&) override {}
	void recalculateBoundingBox() override {}
	const core::vector3d<f32>* getPosition(u32 i) const override;
	core::vector3d<f32>* getPosition(u32 i) override;
	const core::vector3d<f32>* getNormal(u32 i) const override;
	core::vector3d<f32>* getNormal(u32 i) override;
	const core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) const override;
	core::vector2d<f32>* getTCoords(u32 i, u32 layer = 0) override;
	void append(const void*, u32, const u16*, u32) override {}
	void append(const scene::IMeshBuffer* const) override {}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override
	{
		return Source->getHardwareMappingHint_Vertex();
	}
	scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override
	{
		return Source->getHardwareMappingHint_Index();
	}
	void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer) override
	{
		Source->setHardwareMappingHint(hint, buffer);
	}
	void setDirty(scene::E_BUFFER_TYPE buffer) override { Source->setDirty(buffer); }
	u32 getChangedID_Vertex() const override { return Source->getChangedID_Vertex(); }
	u32 getChangedID_Index() const override { return Source->getChangedID_Index(); }

	scene::IMeshBuffer* getSource() const { return Source; }
	video::S3DVertexComponentArrays& getArrays() { return Arrays; }

private:
	scene::IMeshBuffer* Source;
	video::S3DVertexComponentArrays Arrays;
	const core::aabbox3df* Box;
};

} // namespace collada
} // namespace ruv

#endif

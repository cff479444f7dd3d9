#include "engine/collada/CColladaMeshBuffer.h"

#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMath.h"
#include "engine/os/os.h"

#include <cstdint>

namespace ruv
{
namespace collada
{

namespace
{

typedef video::S3DVertexComponentArrays::SComponent SComponent;

// Bytes of one scalar of a component type; 0 for a type no driver reads.
u32 scalarSize(u32 type)
{
	switch (type)
	{
	case video::ECT_BYTE:
	case video::ECT_UNSIGNED_BYTE:
		return 1;
	case video::ECT_SHORT:
	case video::ECT_UNSIGNED_SHORT:
		return 2;
	case video::ECT_FLOAT:
		return 4;
	default:
		return 0;
	}
}

bool aligned(const void* p, u32 n) { return reinterpret_cast<uintptr_t>(p) % n == 0; }

void defaultArrays(video::S3DVertexComponentArrays& a)
{
	std::memset(&a, 0, sizeof(a));
	a.Position.Type = a.Normal.Type = video::ECT_FLOAT;
	a.Position.Stride = a.Normal.Stride = 12;
	for (u32 i = 0; i < 2; ++i)
	{
		a.TexCoord[i].Type = video::ECT_FLOAT;
		a.TexCoord[i].Stride = 8;
	}
	a.Color0.Type = a.Color1.Type = video::ECT_UNSIGNED_BYTE;
	a.Color0.Stride = a.Color1.Stride = 4;
}

void setScaleOffset(f32* scale, f32* offset, const SQuantization* q)
{
	for (u32 k = 0; k < 3; ++k)
	{
		// no record: the values are taken as they stand
		scale[k] = q ? q->Scale[k] : 1.f;
		offset[k] = q ? q->Offset[k] : 0.f;
	}
}

template <class T> T* element(const SComponent& c, u32 i)
{
	return c.Data ? reinterpret_cast<T*>(static_cast<u8*>(c.Data) + static_cast<size_t>(i) * c.Stride) : nullptr;
}

void hint(scene::E_HARDWARE_MAPPING h, scene::E_BUFFER_TYPE b, scene::E_HARDWARE_MAPPING& v, scene::E_HARDWARE_MAPPING& i)
{
	if (b == scene::EBT_VERTEX || b == scene::EBT_VERTEX_AND_INDEX)
		v = h;
	if (b == scene::EBT_INDEX || b == scene::EBT_VERTEX_AND_INDEX)
		i = h;
}

void dirty(scene::E_BUFFER_TYPE b, u32& v, u32& i)
{
	if (b == scene::EBT_VERTEX || b == scene::EBT_VERTEX_AND_INDEX)
		++v;
	if (b == scene::EBT_INDEX || b == scene::EBT_VERTEX_AND_INDEX)
		++i;
}

} // namespace

CColladaMeshBuffer::CColladaMeshBuffer(const CResImage& image, const SMeshBuffer* buffer, const SMesh* mesh)
	: Buffer(buffer), Mesh(mesh), Indices(nullptr), IndexCount(0), VertexCount(0), Start(0), End(0),
	  Box(-1, -1, -1, 1, 1, 1), ChangedVertex(1), ChangedIndex(1), VertexHint(scene::EHM_NEVER),
	  IndexHint(scene::EHM_NEVER), Valid(false)
{
	defaultArrays(Arrays);
	const c8* reason = "no record";
	Valid = buffer && mesh && build(image, reason);
	if (!Valid)
	{
		// an empty buffer keeps its place, so buffer indices still match the material bindings
		defaultArrays(Arrays);
		Indices = nullptr;
		IndexCount = VertexCount = Start = End = 0;
		os::Printer::log("Mesh buffer record refused", reason, ELL_WARNING);
	}
}

bool CColladaMeshBuffer::build(const CResImage& image, const c8*& reason)
{
	const SMeshBuffer& b = *Buffer;
	Box = core::aabbox3df(b.Box[0], b.Box[1], b.Box[2], b.Box[3], b.Box[4], b.Box[5]);
	if (b.PrimitiveKind > 4)
	{
		reason = "primitive kind";
		return false;
	}
	if (b.PositionSource < 0)
	{
		reason = "no positions";
		return false;
	}

	struct Part
	{
		s8 source;
		SComponent* component;
		u32 scalars;
	};
	const Part parts[5] = {{b.PositionSource, &Arrays.Position, 3}, {b.NormalSource, &Arrays.Normal, 3},
		{b.Color0Source, &Arrays.Color0, 4}, {b.TexCoord0Source, &Arrays.TexCoord[0], 2},
		{b.TexCoord1Source, &Arrays.TexCoord[1], 2}};
	// vertices every named component can give
	u64 available = ~u64(0);

	if (Mesh->Layout)
	{
		const SVertexBlock* block = image.ref<SVertexBlock>(Mesh->Vertices);
		const u32* offsets = block ? image.array<u32>(block->Offsets.Data, block->Offsets.Count) : nullptr;
		const u32* types = block ? image.array<u32>(block->Types.Data, block->Types.Count) : nullptr;
		if (!offsets || !types || !block->VertexSize)
		{
			reason = "vertex block";
			return false;
		}
		const u32 size = block->VertexSize;
		const u64 bytes = static_cast<u64>(Mesh->VertexCount) * size;
		u8* data = block->Data && image.contains(block->Data, bytes) ? image.base() + block->Data : nullptr;
		if (!data)
		{
			reason = "vertex data";
			return false;
		}
		const Ref* quantizations = image.array<Ref>(block->Quantizations.Data, block->Quantizations.Count);
		for (const Part& p : parts)
		{
			p.component->Stride = size;
			if (p.source < 0)
				continue;
			const u32 s = static_cast<u32>(p.source);
			const u32 scalar = s < block->Offsets.Count && s < block->Types.Count ? scalarSize(types[s]) : 0;
			if (!scalar)
			{
				reason = "source index or type";
				return false;
			}
			const u64 offset = offsets[s];
			if (offset + static_cast<u64>(p.scalars) * scalar > size || !aligned(data + offset, scalar) ||
				size % scalar)
			{
				reason = "component outside the vertex";
				return false;
			}
			p.component->Type = types[s];
			p.component->Data = data + offset;
			const SQuantization* q = quantizations && s < block->Quantizations.Count
				? image.ref<SQuantization>(quantizations[s])
				: nullptr;
			if (p.component == &Arrays.Position && types[s] == video::ECT_SHORT)
				setScaleOffset(Arrays.PositionScale, Arrays.PositionOffset, q);
			else if (p.component == &Arrays.TexCoord[0] && (types[s] == video::ECT_SHORT || types[s] == video::ECT_BYTE))
				setScaleOffset(Arrays.TexCoord[0].Scale, Arrays.TexCoord[0].Offset, q);
		}
		VertexCount = Mesh->VertexCount;
		available = VertexCount;
	}
	else
	{
		for (const Part& p : parts)
		{
			if (p.source < 0)
				continue;
			// the layout gives no source count: the named record must at least lie in the image
			const SVertexSource* sources = image.array<SVertexSource>(Mesh->Vertices, static_cast<u32>(p.source) + 1);
			const SVertexSource* src = sources ? sources + p.source : nullptr;
			const u32 scalar = src ? scalarSize(src->Type) : 0;
			u8* values = scalar && src->Count && image.contains(src->Values, static_cast<u64>(src->Count) * scalar)
				? image.base() + src->Values
				: nullptr;
			if (!values || !aligned(values, scalar))
			{
				reason = "vertex source";
				return false;
			}
			p.component->Type = src->Type;
			p.component->Data = values;
			// a 16- or 8-bit source is packed at its own size, not at the float default
			p.component->Stride = p.scalars * scalar;
			available = core::min_(available, static_cast<u64>(src->Count / p.scalars));
			// no quantization records in this layout: quantized values stand as they are
			if (p.component == &Arrays.Position && src->Type == video::ECT_SHORT)
				setScaleOffset(Arrays.PositionScale, Arrays.PositionOffset, nullptr);
			else if (p.component == &Arrays.TexCoord[0] &&
				(src->Type == video::ECT_SHORT || src->Type == video::ECT_BYTE))
				setScaleOffset(Arrays.TexCoord[0].Scale, Arrays.TexCoord[0].Offset, nullptr);
			if (p.component == &Arrays.Position)
				VertexCount = src->Count / 3;
		}
	}

	const s32 first = b.FirstVertex, end = static_cast<s32>(b.LastVertex) + 1;
	if (first < 0 || first > end || static_cast<u64>(end) > available)
	{
		reason = "vertex range";
		return false;
	}
	u16* indices = nullptr;
	if (b.IndexCount)
	{
		indices = image.array<u16>(b.Indices, b.IndexCount);
		if (!indices)
		{
			reason = "index data";
			return false;
		}
		for (u32 i = 0; i < b.IndexCount; ++i)
			if (indices[i] < first || indices[i] >= end)
			{
				reason = "index outside the vertex range";
				return false;
			}
	}
	Indices = indices;
	IndexCount = b.IndexCount;
	Start = static_cast<u32>(first);
	End = static_cast<u32>(end);
	return true;
}

scene::E_PRIMITIVE_TYPE CColladaMeshBuffer::getPrimitiveType() const
{
	static const scene::E_PRIMITIVE_TYPE types[5] = {
		scene::EPT_TRIANGLES, scene::EPT_TRIANGLE_STRIP, scene::EPT_LINES, scene::EPT_LINE_STRIP, scene::EPT_LINE_LOOP};
	return Valid ? types[Buffer->PrimitiveKind] : scene::EPT_TRIANGLES;
}

const core::vector3d<f32>* CColladaMeshBuffer::getPosition(u32 i) const
{
	return Arrays.Position.Type == video::ECT_FLOAT ? element<const core::vector3df>(Arrays.Position, i) : nullptr;
}

core::vector3d<f32>* CColladaMeshBuffer::getPosition(u32 i) { return element<core::vector3df>(Arrays.Position, i); }

const core::vector3d<f32>* CColladaMeshBuffer::getNormal(u32 i) const
{
	return element<const core::vector3df>(Arrays.Normal, i);
}

core::vector3d<f32>* CColladaMeshBuffer::getNormal(u32 i) { return element<core::vector3df>(Arrays.Normal, i); }

const core::vector2d<f32>* CColladaMeshBuffer::getTCoords(u32 i, u32) const
{
	return element<const core::vector2df>(Arrays.TexCoord[0], i);
}

core::vector2d<f32>* CColladaMeshBuffer::getTCoords(u32 i, u32) { return element<core::vector2df>(Arrays.TexCoord[0], i); }

video::SColor CColladaMeshBuffer::getColor(u32 i) const
{
	const u8* c = element<const u8>(Arrays.Color0, i);
	return c ? video::SColor(core::ByteReader(c, 4).le32()) : video::SColor(0xFFFFFFFFu);
}

void CColladaMeshBuffer::setHardwareMappingHint(scene::E_HARDWARE_MAPPING h, scene::E_BUFFER_TYPE buffer)
{
	hint(h, buffer, VertexHint, IndexHint);
}

void CColladaMeshBuffer::setDirty(scene::E_BUFFER_TYPE buffer) { dirty(buffer, ChangedVertex, ChangedIndex); }

CColladaMeshBufferRef::CColladaMeshBufferRef(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays,
	u32 start, u32 end, u16* indices, u32 indexCount, const core::aabbox3df* box)
	: Material(&material), Arrays(arrays), Start(start), End(end), Indices(indices), IndexCount(indexCount), Box(box),
	  ChangedVertex(1), ChangedIndex(1), VertexHint(scene::EHM_NEVER), IndexHint(scene::EHM_NEVER)
{
}

void CColladaMeshBufferRef::setReferences(video::SMaterial& material, const video::S3DVertexComponentArrays& arrays,
	u32 start, u32 end, u16* indices, u32 indexCount, const core::aabbox3df* box)
{
	Material = &material;
	Arrays = arrays;
	Start = start;
	End = end;
	Indices = indices;
	IndexCount = indexCount;
	Box = box;
	++ChangedVertex;
	++ChangedIndex;
}

const core::vector3d<f32>* CColladaMeshBufferRef::getPosition(u32 i) const
{
	return element<const core::vector3df>(Arrays.Position, i);
}

core::vector3d<f32>* CColladaMeshBufferRef::getPosition(u32 i) { return element<core::vector3df>(Arrays.Position, i); }

const core::vector3d<f32>* CColladaMeshBufferRef::getNormal(u32 i) const
{
	return element<const core::vector3df>(Arrays.Normal, i);
}

core::vector3d<f32>* CColladaMeshBufferRef::getNormal(u32 i) { return element<core::vector3df>(Arrays.Normal, i); }

const core::vector2d<f32>* CColladaMeshBufferRef::getTCoords(u32 i, u32 layer) const
{
	return layer < 2 ? element<const core::vector2df>(Arrays.TexCoord[layer], i) : nullptr;
}

core::vector2d<f32>* CColladaMeshBufferRef::getTCoords(u32 i, u32 layer)
{
	return layer < 2 ? element<core::vector2df>(Arrays.TexCoord[layer], i) : nullptr;
}

void CColladaMeshBufferRef::setHardwareMappingHint(scene::E_HARDWARE_MAPPING h, scene::E_BUFFER_TYPE buffer)
{
	hint(h, buffer, VertexHint, IndexHint);
}

void CColladaMeshBufferRef::setDirty(scene::E_BUFFER_TYPE buffer) { dirty(buffer, ChangedVertex, ChangedIndex); }

CMeshBufferProxy::CMeshBufferProxy(scene::IMeshBuffer* source, const core::aabbox3df* box) : Source(source), Box(box)
{
	defaultArrays(Arrays);
	const void* v = source ? source->getVertices() : nullptr;
	if (v && source->getVertexType() == video::EVT_COMPONENT_ARRAYS)
		Arrays = *static_cast<const video::S3DVertexComponentArrays*>(v);
}

const core::vector3d<f32>* CMeshBufferProxy::getPosition(u32 i) const
{
	return element<const core::vector3df>(Arrays.Position, i);
}

core::vector3d<f32>* CMeshBufferProxy::getPosition(u32 i) { return element<core::vector3df>(Arrays.Position, i); }

const core::vector3d<f32>* CMeshBufferProxy::getNormal(u32 i) const
{
	return element<const core::vector3df>(Arrays.Normal, i);
}

core::vector3d<f32>* CMeshBufferProxy::getNormal(u32 i) { return element<core::vector3df>(Arrays.Normal, i); }

const core::vector2d<f32>* CMeshBufferProxy::getTCoords(u32 i, u32 layer) const
{
	return layer < 2 ? element<const core::vector2df>(Arrays.TexCoord[layer], i) : nullptr;
}

core::vector2d<f32>* CMeshBufferProxy::getTCoords(u32 i, u32 layer)
{
	return layer < 2 ? element<core::vector2df>(Arrays.TexCoord[layer], i) : nullptr;
}

} // namespace collada
} // namespace ruv

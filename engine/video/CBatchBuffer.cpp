#include "engine/video/CBatchBuffer.h"

#include "engine/os/os.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ruv
{
namespace video
{

namespace
{
// Pointer arithmetic through integers: the batch also keeps plain byte offsets (memory
// released to a GL buffer object) in its pointers, based at 0.
template <class T>
T* movePtr(T* p, intptr_t bytes)
{
	return (T*)((uintptr_t)p + (uintptr_t)bytes);
}

inline uintptr_t addr(const void* p)
{
	return (uintptr_t)p;
}

inline u32 byteDistance(const void* from, const void* to)
{
	return (u32)(addr(to) - addr(from));
}

// Float layout: byte offsets of each component within one vertex and the stride.
struct SFloatLayout
{
	u32 normal, color, tex[2], stride;

	explicit SFloatLayout(u32 mask)
	{
		u32 o = 12;
		normal = color = tex[0] = tex[1] = 0;
		if (mask & EVA_NORMAL)
		{
			normal = o;
			o += 12;
		}
		if (mask & EVA_COLOR0)
		{
			color = o;
			o += 4;
		}
		for (u32 k = 0; k < 4; ++k)
		{
			if (mask & (EVA_TEXCOORD0 << k))
			{
				if (k < 2)
					tex[k] = o;
				o += 8;
			}
		}
		stride = o;
	}
};

// out[i] = s[i] + add (16-bit wrap), in a loop the compiler vectorises.
void rebase(const u16* __restrict s, u32 count, u16 add, u16* __restrict out)
{
	for (u32 i = 0; i < count; ++i)
		out[i] = (u16)(s[i] + add);
}

// out[i] = s[i] + add (16-bit wrap) for n indices, while checking that each lies in
// [start, start + count); false when one does not (out is then partly written). Eight
// at a time: unsigned lanes are compared as signed ones with the top bit flipped.
bool rebaseListInside(const u16* __restrict s, u32 n, u16 start, u32 count, u16 add, u16* __restrict out)
{
	typedef u16 v8u16 __attribute__((vector_size(16)));
	typedef s16 v8s16 __attribute__((vector_size(16)));
	// a range of 65,536 vertices holds every 16-bit index
	const u32 limit = count > 0xFFFFu ? 0x10000u : count;
	const v8u16 first = {start, start, start, start, start, start, start, start};
	const v8u16 shift = {add, add, add, add, add, add, add, add};
	const v8u16 top = {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000};
	const s16 c = (s16)(u16)((limit - 1) ^ 0x8000u);
	const v8s16 last = {c, c, c, c, c, c, c, c};
	v8s16 inside = {-1, -1, -1, -1, -1, -1, -1, -1};
	u32 i = 0;
	for (; i + 8 <= n; i += 8)
	{
		v8u16 v;
		std::memcpy(&v, s + i, sizeof(v));
		inside &= (v8s16)((v8s16)((v - first) ^ top) <= last);
		const v8u16 r = v + shift;
		std::memcpy(out + i, &r, sizeof(r));
	}
	u64 halves[2];
	std::memcpy(halves, &inside, sizeof(halves));
	bool ok = (halves[0] & halves[1]) == ~(u64)0;
	for (; i < n; ++i)
	{
		ok &= (u32)(u16)(s[i] - start) < limit;
		out[i] = (u16)(s[i] + add);
	}
	return ok;
}

// Emits triangles of a list, strip or fan with add added to every index (16-bit wrap).
// Odd strip triangles swap their first two indices to keep the winding of even ones.
u32 convertIndices(const u16* s, u32 primitiveCount, scene::E_PRIMITIVE_TYPE type, u16 add, u16* out)
{
	switch (type)
	{
	case scene::EPT_TRIANGLES:
		if (add == 0)
			std::memcpy(out, s, (size_t)primitiveCount * 3 * sizeof(u16));
		else
			rebase(s, primitiveCount * 3, add, out);
		return primitiveCount * 3;
	case scene::EPT_TRIANGLE_STRIP:
		for (u32 k = 0; k < primitiveCount; ++k)
		{
			const u16 a = (u16)(s[k] + add);
			const u16 b = (u16)(s[k + 1] + add);
			out[3 * k] = (k & 1) ? b : a;
			out[3 * k + 1] = (k & 1) ? a : b;
			out[3 * k + 2] = (u16)(s[k + 2] + add);
		}
		return primitiveCount * 3;
	case scene::EPT_TRIANGLE_FAN:
		for (u32 k = 0; k < primitiveCount; ++k)
		{
			out[3 * k] = (u16)(s[0] + add);
			out[3 * k + 1] = (u16)(s[k + 1] + add);
			out[3 * k + 2] = (u16)(s[k + 2] + add);
		}
		return primitiveCount * 3;
	default:
		return 0;
	}
}

bool isTriangleType(scene::E_PRIMITIVE_TYPE type)
{
	return type == scene::EPT_TRIANGLES || type == scene::EPT_TRIANGLE_STRIP || type == scene::EPT_TRIANGLE_FAN;
}

s16 toShort(f32 v)
{
	if (v != v)
		return 0;
	// rounding at the ends of a range must not wrap into the other sign
	if (v >= 32767.f)
		return 32767;
	if (v <= -32767.f)
		return -32767;
	return (s16)(s32)v;
}

s8 toByte(f32 v)
{
	if (v != v)
		return 0;
	if (v >= 127.f)
		return 127;
	if (v <= -127.f)
		return -127;
	return (s8)(s32)v;
}

void readFloat3(const u8* p, f32* v)
{
	std::memcpy(v, p, 12);
}

// Four lanes of floats; lane 3 is scratch. Each lane sums in the order of the scalar
// code (x, then y, then z, then the translation), so results are the same bits.
typedef f32 v4f __attribute__((vector_size(16)));

v4f column(const f32* w)
{
	v4f c;
	std::memcpy(&c, w, 16);
	return c;
}

f32 floatAt(const u8* p)
{
	f32 v;
	std::memcpy(&v, p, 4);
	return v;
}

// Float positions through the world matrix into a float batch.
void transformPositions(const u8* s, u32 sourceStride, u8* d, u32 stride, u32 n, const f32* w)
{
	const v4f c0 = column(w), c1 = column(w + 4), c2 = column(w + 8), c3 = column(w + 12);
	u32 i = 0;
	// two vertices a round: the loop's own steps are a good part of a vertex's cost
	for (; i + 2 <= n; i += 2, s += 2 * sourceStride, d += 2 * stride)
	{
		// each coordinate loaded on its own goes straight into its broadcast
		const u8* t = s + sourceStride;
		const v4f r = c0 * floatAt(s) + c1 * floatAt(s + 4) + c2 * floatAt(s + 8) + c3;
		const v4f q = c0 * floatAt(t) + c1 * floatAt(t + 4) + c2 * floatAt(t + 8) + c3;
		std::memcpy(d, &r, 12);
		std::memcpy(d + stride, &q, 12);
	}
	if (i < n)
	{
		const v4f r = c0 * floatAt(s) + c1 * floatAt(s + 4) + c2 * floatAt(s + 8) + c3;
		std::memcpy(d, &r, 12);
	}
}

// Float positions through the world matrix with their 4-byte colours, into a float batch
// whose colour follows the position (offset 12): the position goes out as one 16-byte
// store whose last lane the colour then overwrites. Each lane sums in the order of the
// scalar code, so the results are the same bits on either path.
// (kept out of line: inlined into its large caller the loop ran short of registers)
__attribute__((noinline)) void transformPositionsAndColours(const u8* s, u32 sourceStride, const u8* c, u32 colourStride, u8* d, u32 stride,
	u32 n, const f32* w)
{
#if defined(__SSE2__)
	const __m128 c0 = _mm_loadu_ps(w), c1 = _mm_loadu_ps(w + 4), c2 = _mm_loadu_ps(w + 8), c3 = _mm_loadu_ps(w + 12);
	const auto place = [&](__m128i p, u8* to, const u8* colour) {
		const __m128 x = _mm_castsi128_ps(_mm_shuffle_epi32(p, 0x00));
		const __m128 y = _mm_castsi128_ps(_mm_shuffle_epi32(p, 0x55));
		const __m128 z = _mm_castsi128_ps(_mm_shuffle_epi32(p, 0xAA));
		_mm_storeu_ps(reinterpret_cast<f32*>(to),
			_mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, x), _mm_mul_ps(c1, y)), _mm_mul_ps(c2, z)), c3));
		std::memcpy(to + 12, colour, 4);
	};
	u32 i = 0;
	// a 16-byte read runs 4 bytes past a position: inside the array while another
	// position follows at least 16 bytes further on
	if (sourceStride >= 16)
	{
		// four a round: the loop's own steps are a good part of a vertex's cost
		const auto at = [](const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
		for (; i + 4 < n; i += 4, s += 4 * sourceStride, c += 4 * colourStride, d += 4 * stride)
		{
			const u8* s2 = s + 2 * sourceStride;
			const u8* c2 = c + 2 * colourStride;
			u8* d2 = d + 2 * stride;
			place(at(s), d, c);
			place(at(s + sourceStride), d + stride, c + colourStride);
			place(at(s2), d2, c2);
			place(at(s2 + sourceStride), d2 + stride, c2 + colourStride);
		}
		for (; i + 1 < n; ++i, s += sourceStride, c += colourStride, d += stride)
			place(at(s), d, c);
	}
	for (; i < n; ++i, s += sourceStride, c += colourStride, d += stride)
	{
		f32 v[4] = {0.f, 0.f, 0.f, 0.f};
		std::memcpy(v, s, 12);
		place(_mm_castps_si128(_mm_loadu_ps(v)), d, c);
	}
#else
	for (u32 i = 0; i < n; ++i, s += sourceStride, c += colourStride, d += stride)
	{
		f32 p[3];
		readFloat3(s, p);
		const f32 r[3] = {w[0] * p[0] + w[4] * p[1] + w[8] * p[2] + w[12],
			w[1] * p[0] + w[5] * p[1] + w[9] * p[2] + w[13], w[2] * p[0] + w[6] * p[1] + w[10] * p[2] + w[14]};
		std::memcpy(d, r, 12);
		std::memcpy(d + 12, c, 4);
	}
#endif
}

// Float normals rotated by the world matrix into float normals.
void rotateNormals(const u8* s, u32 sourceStride, u8* d, u32 stride, u32 n, const f32* w)
{
	const v4f c0 = column(w), c1 = column(w + 4), c2 = column(w + 8);
	for (u32 i = 0; i < n; ++i, s += sourceStride, d += stride)
	{
		const v4f r = c0 * floatAt(s) + c1 * floatAt(s + 4) + c2 * floatAt(s + 8);
		std::memcpy(d, &r, 12);
	}
}

// Writers into a batch's own component types: a quantised batch has 16-bit positions
// and texture coordinates (scale and offset) and 8- or 16-bit normals.
f32 unscale(f32 v, f32 scale, f32 offset)
{
	return scale != 0.f ? (v - offset) / scale : 0.f;
}

void storePosition(u8* d, const f32* p, const S3DVertexComponentArrays& a)
{
	if (a.Position.Type != ECT_SHORT)
	{
		std::memcpy(d, p, 12);
		return;
	}
	const s16 r[3] = {toShort(unscale(p[0], a.PositionScale[0], a.PositionOffset[0])),
		toShort(unscale(p[1], a.PositionScale[1], a.PositionOffset[1])),
		toShort(unscale(p[2], a.PositionScale[2], a.PositionOffset[2]))};
	std::memcpy(d, r, 6);
}

void storeNormal(u8* d, const f32* v, u32 type)
{
	if (type == ECT_SHORT)
	{
		const s16 r[3] = {toShort(v[0] * 32767.f), toShort(v[1] * 32767.f), toShort(v[2] * 32767.f)};
		std::memcpy(d, r, 6);
	}
	else if (type == ECT_BYTE)
	{
		const s8 r[3] = {toByte(v[0] * 127.f), toByte(v[1] * 127.f), toByte(v[2] * 127.f)};
		std::memcpy(d, r, 3);
	}
	else
		std::memcpy(d, v, 12);
}

void storeTexCoord(u8* d, const f32* uv, const S3DVertexComponentArrays::STexCoordComponent& t)
{
	if (t.Type != ECT_SHORT)
	{
		std::memcpy(d, uv, 8);
		return;
	}
	const s16 r[2] = {toShort(unscale(uv[0], t.Scale[0], t.Offset[0])), toShort(unscale(uv[1], t.Scale[1], t.Offset[1]))};
	std::memcpy(d, r, 4);
}
} // namespace

// --- memory record

CBatchBuffer::CBuffers::CBuffers()
	: VertexBegin(0), VertexEnd(0), VertexCapacityEnd(0), IndexBegin(0), IndexEnd(0), IndexCapacityEnd(0),
	  OwnsVertices(false), OwnsIndices(false)
{
}

CBatchBuffer::CBuffers::~CBuffers()
{
	if (OwnsVertices)
		delete[] VertexBegin;
	if (OwnsIndices)
		delete[] IndexBegin;
	VertexBegin = VertexEnd = VertexCapacityEnd = 0;
	IndexBegin = IndexEnd = IndexCapacityEnd = 0;
}

// --- construction and layout

CBatchBuffer::CBatchBuffer(IVideoDriver* driver)
	: Driver(driver), Mask(EVA_POSITION),
	  BoundingBox(core::vector3d<f32>(-1.f, -1.f, -1.f), core::vector3d<f32>(1.f, 1.f, 1.f)), ChangedID_Vertex(0),
	  MappingHint_Vertex(scene::EHM_NEVER)
{
	std::memset(&Arrays, 0, sizeof(Arrays));
	Arrays.Position.Type = ECT_FLOAT;
	Arrays.Position.Stride = 12;
	Arrays.Normal.Type = ECT_FLOAT;
	Arrays.Normal.Stride = 12;
	for (u32 k = 0; k < 2; ++k)
	{
		Arrays.TexCoord[k].Type = ECT_FLOAT;
		Arrays.TexCoord[k].Stride = 8;
	}
	Arrays.Color0.Type = ECT_UNSIGNED_BYTE;
	Arrays.Color0.Stride = 4;
	Arrays.Color1.Type = ECT_UNSIGNED_BYTE;
	Arrays.Color1.Stride = 4;
}

CBatchBuffer::CBatchBuffer(const CBatchBuffer* other) : CBatchBuffer(other->Driver)
{
	Material = other->Material;
	BoundingBox = other->BoundingBox;
	// a packed batch keeps its own layout: laid out as floats its bytes would be misread
	const bool packed = !other->isFloatLayout();
	const u32 mask = packed ? other->Mask : getBatchMask(Driver, Material);
	if (mask != EVA_POSITION)
		commitMaterialChanges(mask);

	// memory handed to a buffer object is no longer here to copy
	const u32 w = other->Buffers.VertexBegin ? other->writtenVertexBytes() : 0;
	setVertexBuffer(0, w, true, false);
	if (packed)
	{
		Arrays = other->Arrays;
		const intptr_t shift = (intptr_t)(addr(Buffers.VertexBegin) - addr(other->Buffers.VertexBegin));
		S3DVertexComponentArrays::SComponent* const components[] = {&Arrays.Position, &Arrays.Normal,
			&Arrays.TexCoord[0], &Arrays.TexCoord[1], &Arrays.Color0, &Arrays.Color1};
		for (S3DVertexComponentArrays::SComponent* c : components)
			if (c->Data)
				c->Data = w ? movePtr((u8*)c->Data, shift) : 0;
	}
	if (w && Buffers.VertexBegin)
	{
		std::memcpy(Buffers.VertexBegin, other->Buffers.VertexBegin, w);
		// never past the bytes copied, whatever the strides say
		u32 bytes = other->getVertexCount() * Arrays.Position.Stride;
		if (bytes > w)
			bytes = w;
		Buffers.VertexEnd = Buffers.VertexBegin + bytes;
	}

	const u32 wi = other->Buffers.IndexBegin ? other->writtenIndexBytes() & ~1u : 0;
	setIndexBuffer(0, wi, true, false);
	if (wi && Buffers.IndexBegin)
	{
		std::memcpy(Buffers.IndexBegin, other->Buffers.IndexBegin, wi);
		Buffers.IndexEnd = Buffers.IndexBegin + wi / 2;
	}
}

CBatchBuffer::~CBatchBuffer() {}

void CBatchBuffer::applyFloatLayout(u8* base, u32 mask, bool movePosition)
{
	const SFloatLayout l(mask);
	if (movePosition)
		Arrays.Position.Data = base;
	if (mask & EVA_NORMAL)
		Arrays.Normal.Data = movePtr(base, l.normal);
	Arrays.Color0.Data = (mask & EVA_COLOR0) ? movePtr(base, l.color) : 0;
	for (u32 k = 0; k < 2; ++k)
		if (mask & (EVA_TEXCOORD0 << k))
			Arrays.TexCoord[k].Data = movePtr(base, l.tex[k]);
	Arrays.Position.Stride = l.stride;
	Arrays.Normal.Stride = l.stride;
	Arrays.TexCoord[0].Stride = l.stride;
	Arrays.TexCoord[1].Stride = l.stride;
	Arrays.Color0.Stride = l.stride;
	Mask = mask;
}

void CBatchBuffer::commitMaterialChanges(u32 mask)
{
	applyFloatLayout(Buffers.VertexBegin, mask, false);
}

u32 CBatchBuffer::getBatchMask(IVideoDriver* driver, const SMaterial& material)
{
	u32 mask = 0;
	IMaterialRenderer* r = driver ? driver->getMaterialRenderer(material.getMaterialType()) : 0;
	if (r)
		mask = r->getVertexAttributeMask();
	if (material.getFlag(EMF_LIGHTING))
	{
		mask |= EVA_NORMAL;
		if (!material.getFlag(EMF_COLOR_MATERIAL))
			mask &= ~(u32)EVA_COLOR0;
	}
	for (u32 k = 0; k < 4; ++k)
		if ((mask & (EVA_TEXCOORD0 << k)) && !material.getTexture(k))
			mask &= ~((u32)EVA_TEXCOORD0 << k);
	return mask;
}

// --- memory

u32 CBatchBuffer::writtenVertexBytes() const
{
	return byteDistance(Buffers.VertexBegin, Buffers.VertexEnd);
}

u32 CBatchBuffer::writtenIndexBytes() const
{
	return byteDistance(Buffers.IndexBegin, Buffers.IndexEnd);
}

void CBatchBuffer::setVertexBuffer(void* memory, u32 size, bool own, bool keep)
{
	u8* m = 0;
	if (memory)
		m = (u8*)memory;
	else if (own && size > 0)
	{
		if (Buffers.OwnsVertices && Buffers.VertexBegin &&
		    byteDistance(Buffers.VertexBegin, Buffers.VertexCapacityEnd) == size)
			m = Buffers.VertexBegin;
		else
			m = new (EMH_DEFAULT) u8[size];
	}

	u32 kept = writtenVertexBytes();
	if (kept > size)
		kept = size;
	const intptr_t shift = (intptr_t)(addr(m) - addr(Arrays.Position.Data));

	if (Buffers.OwnsVertices && Buffers.VertexBegin != m)
		delete[] Buffers.VertexBegin;
	Buffers.VertexBegin = m;
	Buffers.OwnsVertices = own && m;
	Buffers.VertexCapacityEnd = movePtr(m, size);

	if (keep)
	{
		Buffers.VertexEnd = movePtr(m, kept);
		// each component keeps its offset in the vertex; absent ones stay absent
		Arrays.Position.Data = movePtr(Arrays.Position.Data, shift);
		if (Mask & EVA_NORMAL)
			Arrays.Normal.Data = movePtr(Arrays.Normal.Data, shift);
		if (Mask & EVA_COLOR0)
			Arrays.Color0.Data = movePtr(Arrays.Color0.Data, shift);
		for (u32 k = 0; k < 2; ++k)
			if (Mask & (EVA_TEXCOORD0 << k))
				Arrays.TexCoord[k].Data = movePtr(Arrays.TexCoord[k].Data, shift);
	}
	else
	{
		Buffers.VertexEnd = m;
		applyFloatLayout(m, Mask, true);
	}
}

void CBatchBuffer::setIndexBuffer(void* memory, u32 size, bool own, bool keep)
{
	const u32 n = (u32)(((u64)size + 1) / 2);
	u16* m = 0;
	if (memory)
		m = (u16*)memory;
	else if (own && size > 0)
	{
		if (Buffers.OwnsIndices && Buffers.IndexBegin &&
		    (u32)(Buffers.IndexCapacityEnd - Buffers.IndexBegin) == n)
			m = Buffers.IndexBegin;
		else
			m = new (EMH_DEFAULT) u16[n];
	}

	u32 keptBytes = writtenIndexBytes() & ~1u;
	// never more than the new memory holds
	if (keptBytes > n * 2)
		keptBytes = n * 2;

	if (Buffers.OwnsIndices && Buffers.IndexBegin != m)
		delete[] Buffers.IndexBegin;
	Buffers.IndexBegin = m;
	Buffers.OwnsIndices = own && m;
	Buffers.IndexCapacityEnd = movePtr(m, (intptr_t)n * 2);
	Buffers.IndexEnd = movePtr(m, keep ? keptBytes : 0);
}

bool CBatchBuffer::hasVertexRoom(u32 count) const
{
	if (!Buffers.VertexBegin)
	{
		os::Printer::log("Batch buffer has no vertex memory", ELL_ERROR);
		return false;
	}
	if ((u64)count * Arrays.Position.Stride > byteDistance(Buffers.VertexEnd, Buffers.VertexCapacityEnd))
	{
		os::Printer::log("Batch buffer has no room for the vertices", ELL_ERROR);
		return false;
	}
	return true;
}

bool CBatchBuffer::hasIndexRoom(u32 count) const
{
	if (!Buffers.IndexBegin)
	{
		os::Printer::log("Batch buffer has no index memory", ELL_ERROR);
		return false;
	}
	if ((u64)count > (u64)(Buffers.IndexCapacityEnd - Buffers.IndexEnd))
	{
		os::Printer::log("Batch buffer has no room for the indices", ELL_ERROR);
		return false;
	}
	return true;
}

// --- indices

u32 CBatchBuffer::append(const u16* indices, u16 firstVertex, u32 primitiveCount, scene::E_PRIMITIVE_TYPE type)
{
	const u32 before = getIndexCount();
	if (!isTriangleType(type) || primitiveCount == 0 || !indices)
		return before;
	if (!hasIndexRoom(primitiveCount * 3))
		return before;
	const u16 d = (u16)(getVertexCount() - firstVertex);
	Buffers.IndexEnd += convertIndices(indices, primitiveCount, type, d, Buffers.IndexEnd);
	return before;
}

bool CBatchBuffer::appendListInside(const u16* indices, u16 firstVertex, u32 endVertex, u32 primitiveCount)
{
	if (primitiveCount == 0 || !indices || endVertex <= firstVertex || !hasIndexRoom(primitiveCount * 3))
		return false;
	const u16 d = (u16)(getVertexCount() - firstVertex);
	if (!rebaseListInside(indices, primitiveCount * 3, firstVertex, endVertex - firstVertex, d, Buffers.IndexEnd))
		return false;
	Buffers.IndexEnd += primitiveCount * 3;
	return true;
}

void CBatchBuffer::overwrite(const u16* indices, s32 offset, u32 count, scene::E_PRIMITIVE_TYPE type,
                             u16* destination)
{
	if (type == scene::EPT_TRIANGLES)
	{
		rebase(indices, count, (u16)offset, destination);
		return;
	}
	convertIndices(indices, count / 3, type, (u16)offset, destination);
}

void CBatchBuffer::appendListIndices(const u16* indices, u32 count, u16 add)
{
	Buffers.IndexEnd += convertIndices(indices, count / 3, scene::EPT_TRIANGLES, add, Buffers.IndexEnd);
}

// --- vertices

void CBatchBuffer::overwrite(const S3DVertexComponentArrays& src, u16 first, u16 end, u8* destination, u32 mask,
                             const SMaterial* material)
{
	const u32 n = (u16)(end - first);
	// positions are part of every batch layout, whatever bit 0 of the mask says
	const u32 written = mask & (Mask | EVA_POSITION);
	const u32 stride = Arrays.Position.Stride;
	const uintptr_t base = addr(Arrays.Position.Data);

	// read in place: nothing here sets the driver's transforms
	const core::CMatrix4<f32>& world = Driver ? Driver->getTransform(ETS_WORLD) : core::IdentityMatrix;
	const bool worldIdentity = world.getKnownIdentity();
	const f32* w = world.pointer();

	// the colour copied from the vertices, or the material's diffuse colour
	const SMaterial* colourMaterial = material ? material : &Material;
	const bool diffuseColours =
		!src.Color0.Data || (colourMaterial->getFlag(EMF_LIGHTING) && !colourMaterial->getColorMaterialRequest());

	// the common layout of small batched draws, float positions followed by copied colours,
	// in one pass
	bool coloursWritten = false;
	if ((written & (EVA_POSITION | EVA_COLOR0)) == (EVA_POSITION | EVA_COLOR0) && src.Position.Data &&
		!diffuseColours && !worldIdentity && src.Position.Type == ECT_FLOAT && Arrays.Position.Type == ECT_FLOAT &&
		stride >= 16 && addr(Arrays.Color0.Data) - base == 12)
	{
		transformPositionsAndColours((const u8*)src.Position.Data + (size_t)first * src.Position.Stride,
			src.Position.Stride, (const u8*)src.Color0.Data + (size_t)first * src.Color0.Stride, src.Color0.Stride,
			destination, stride, n, w);
		coloursWritten = true;
	}
	// positions
	else if ((written & EVA_POSITION) && src.Position.Data)
	{
		const u8* s = (const u8*)src.Position.Data + (size_t)first * src.Position.Stride;
		u8* d = destination;
		if (src.Position.Type == ECT_FLOAT && Arrays.Position.Type != ECT_SHORT)
		{
			if (worldIdentity)
				for (u32 i = 0; i < n; ++i, s += src.Position.Stride, d += stride)
					std::memcpy(d, s, 12);
			else
				transformPositions(s, src.Position.Stride, d, stride, n, w);
		}
		else if (src.Position.Type == ECT_FLOAT)
		{
			for (u32 i = 0; i < n; ++i, s += src.Position.Stride, d += stride)
			{
				f32 p[3];
				readFloat3(s, p);
				if (!worldIdentity)
				{
					const f32 x = p[0], y = p[1], z = p[2];
					p[0] = w[0] * x + w[4] * y + w[8] * z + w[12];
					p[1] = w[1] * x + w[5] * y + w[9] * z + w[13];
					p[2] = w[2] * x + w[6] * y + w[10] * z + w[14];
				}
				storePosition(d, p, Arrays);
			}
		}
		else if (src.Position.Type == ECT_SHORT)
		{
			const f32* sc = src.PositionScale;
			const f32* of = src.PositionOffset;
			if (worldIdentity)
			{
				for (u32 i = 0; i < n; ++i, s += src.Position.Stride, d += stride)
				{
					s16 r[3];
					std::memcpy(r, s, 6);
					const f32 p[3] = {r[0] * sc[0] + of[0], r[1] * sc[1] + of[1], r[2] * sc[2] + of[2]};
					storePosition(d, p, Arrays);
				}
			}
			else
			{
				// scale folded into the columns, offset into the translation
				f32 m[12];
				for (u32 c = 0; c < 3; ++c)
				{
					m[c] = w[c] * sc[0];
					m[3 + c] = w[4 + c] * sc[1];
					m[6 + c] = w[8 + c] * sc[2];
					m[9 + c] = w[c] * of[0] + w[4 + c] * of[1] + w[8 + c] * of[2] + w[12 + c];
				}
				for (u32 i = 0; i < n; ++i, s += src.Position.Stride, d += stride)
				{
					s16 r[3];
					std::memcpy(r, s, 6);
					const f32 x = r[0], y = r[1], z = r[2];
					const f32 p[3] = {m[0] * x + m[3] * y + m[6] * z + m[9], m[1] * x + m[4] * y + m[7] * z + m[10],
					                  m[2] * x + m[5] * y + m[8] * z + m[11]};
					storePosition(d, p, Arrays);
				}
			}
		}
	}

	// normals: rotated only, not renormalised
	if ((written & EVA_NORMAL) && src.Normal.Data)
	{
		const u32 off = (u32)(addr(Arrays.Normal.Data) - base);
		const u8* s = (const u8*)src.Normal.Data + (size_t)first * src.Normal.Stride;
		u8* d = destination + off;
		f32 unit = 0.f;
		if (src.Normal.Type == ECT_FLOAT)
			unit = 1.f;
		else if (src.Normal.Type == ECT_SHORT)
			unit = 1.f / 32767.f;
		else if (src.Normal.Type == ECT_BYTE)
			unit = 1.f / 127.f;
		const u32 dt = Arrays.Normal.Type;
		if (src.Normal.Type == ECT_FLOAT && worldIdentity && dt == ECT_FLOAT)
		{
			for (u32 i = 0; i < n; ++i, s += src.Normal.Stride, d += stride)
				std::memcpy(d, s, 12);
		}
		else if (src.Normal.Type == ECT_FLOAT && !worldIdentity && dt == ECT_FLOAT)
			rotateNormals(s, src.Normal.Stride, d, stride, n, w);
		else if (src.Normal.Type == ECT_FLOAT)
		{
			for (u32 i = 0; i < n; ++i, s += src.Normal.Stride, d += stride)
			{
				f32 v[3];
				readFloat3(s, v);
				if (worldIdentity)
				{
					storeNormal(d, v, dt);
					continue;
				}
				const f32 r[3] = {w[0] * v[0] + w[4] * v[1] + w[8] * v[2], w[1] * v[0] + w[5] * v[1] + w[9] * v[2],
				                  w[2] * v[0] + w[6] * v[1] + w[10] * v[2]};
				storeNormal(d, r, dt);
			}
		}
		else if (unit != 0.f)
		{
			for (u32 i = 0; i < n; ++i, s += src.Normal.Stride, d += stride)
			{
				f32 v[3];
				if (src.Normal.Type == ECT_FLOAT)
					readFloat3(s, v);
				else if (src.Normal.Type == ECT_SHORT)
				{
					s16 r[3];
					std::memcpy(r, s, 6);
					v[0] = r[0] * unit;
					v[1] = r[1] * unit;
					v[2] = r[2] * unit;
				}
				else
				{
					const s8* r = (const s8*)s;
					v[0] = r[0] * unit;
					v[1] = r[1] * unit;
					v[2] = r[2] * unit;
				}
				if (!worldIdentity)
				{
					const f32 x = v[0], y = v[1], z = v[2];
					v[0] = w[0] * x + w[4] * y + w[8] * z;
					v[1] = w[1] * x + w[5] * y + w[9] * z;
					v[2] = w[2] * x + w[6] * y + w[10] * z;
				}
				storeNormal(d, v, dt);
			}
		}
	}

	// colours: copied, or the material's diffuse colour
	if ((written & EVA_COLOR0) && !coloursWritten)
	{
		const SMaterial* m = colourMaterial;
		const u32 off = (u32)(addr(Arrays.Color0.Data) - base);
		u8* d = destination + off;
		if (diffuseColours)
		{
			const SColor c = m->getDiffuseColor();
			for (u32 i = 0; i < n; ++i, d += stride)
				std::memcpy(d, &c, 4);
			// the vertex colours now carry the diffuse colour: the batch takes its colour from them
			if (material == &Material && !Material.getColorMaterialRequest())
				Material.setFlag(EMF_COLOR_MATERIAL, true);
		}
		else
		{
			const u8* s = (const u8*)src.Color0.Data + (size_t)first * src.Color0.Stride;
			const u32 ss = src.Color0.Stride;
			u32 i = 0;
			for (; i + 4 <= n; i += 4, s += 4 * ss, d += 4 * stride)
			{
				std::memcpy(d, s, 4);
				std::memcpy(d + stride, s + ss, 4);
				std::memcpy(d + 2 * stride, s + 2 * ss, 4);
				std::memcpy(d + 3 * stride, s + 3 * ss, 4);
			}
			for (; i < n; ++i, s += ss, d += stride)
				std::memcpy(d, s, 4);
		}
	}

	// texture coordinates, set k to set k
	for (u32 k = 0; k < 2; ++k)
	{
		if (!(written & (EVA_TEXCOORD0 << k)) || !src.TexCoord[k].Data)
			continue;
		const S3DVertexComponentArrays::STexCoordComponent& t = src.TexCoord[k];
		if (t.Type != ECT_FLOAT && t.Type != ECT_SHORT)
			continue;
		core::CMatrix4<f32> tm;
		if (material == &Material && Driver)
			tm = Driver->getTransform((E_TRANSFORMATION_STATE)(ETS_TEXTURE_0 + k));
		else if (material && material->getTextureMatrix(k))
			tm = *material->getTextureMatrix(k);
		const bool identity = tm.getKnownIdentity();
		const f32* m = tm.pointer();
		const u32 off = (u32)(addr(Arrays.TexCoord[k].Data) - base);
		const u8* s = (const u8*)t.Data + (size_t)first * t.Stride;
		u8* d = destination + off;
		const S3DVertexComponentArrays::STexCoordComponent& dt = Arrays.TexCoord[k];
		if (t.Type == ECT_FLOAT && identity && dt.Type != ECT_SHORT)
		{
			for (u32 i = 0; i < n; ++i, s += t.Stride, d += stride)
				std::memcpy(d, s, 8);
			continue;
		}
		for (u32 i = 0; i < n; ++i, s += t.Stride, d += stride)
		{
			f32 uv[2];
			if (t.Type == ECT_FLOAT)
				std::memcpy(uv, s, 8);
			else
			{
				s16 r[2];
				std::memcpy(r, s, 4);
				uv[0] = r[0] * t.Scale[0] + t.Offset[0];
				uv[1] = r[1] * t.Scale[1] + t.Offset[1];
			}
			if (!identity)
			{
				const f32 u = uv[0], v = uv[1];
				uv[0] = m[0] * u + m[4] * v + m[8];
				uv[1] = m[1] * u + m[5] * v + m[9];
			}
			storeTexCoord(d, uv, dt);
		}
	}
}

u32 CBatchBuffer::append(const S3DVertexComponentArrays& arrays, u16 first, u16 end)
{
	const u32 c = getVertexCount();
	const u32 n = (u16)(end - first);
	if (!hasVertexRoom(n))
		return c;
	overwrite(arrays, first, end, Buffers.VertexEnd, 0xFFFFFFFFu, &Material);
	Buffers.VertexEnd += (size_t)n * Arrays.Position.Stride;
	return c;
}

void CBatchBuffer::append(const void* vertices, u32 numVertices, const u16* indices, u32 numIndices)
{
	if (!vertices)
		return;
	const u32 listIndices = indices ? numIndices / 3 * 3 : 0;
	const u32 n = (u16)numVertices;
	if (!hasVertexRoom(n) || (listIndices && !hasIndexRoom(listIndices)))
		return;
	if (listIndices)
		appendListIndices(indices, listIndices, (u16)getVertexCount());
	overwrite(*(const S3DVertexComponentArrays*)vertices, 0, (u16)n, Buffers.VertexEnd, 0xFFFFFFFFu, &Material);
	Buffers.VertexEnd += (size_t)n * Arrays.Position.Stride;
}

void CBatchBuffer::append(const scene::IMeshBuffer* const other)
{
	if (!other)
		return;
	S3DVertexComponentArrays desc;
	if (other->getVertexType() == EVT_COMPONENT_ARRAYS)
		desc = *(const S3DVertexComponentArrays*)other->getVertices();
	else
	{
		CBatchBuffer empty(Driver);
		desc = empty.Arrays;
		desc.assign(other->getVertices(), other->getVertexType());
	}
	append(&desc, other->getVertexCount(), other->getIndices(), other->getIndexCount());
}

// --- quantisation

bool CBatchBuffer::isFloatLayout() const
{
	if (Arrays.Position.Type != ECT_FLOAT || Arrays.Position.Stride != SFloatLayout(Mask).stride)
		return false;
	if ((Mask & EVA_NORMAL) && Arrays.Normal.Type != ECT_FLOAT)
		return false;
	for (u32 k = 0; k < 2; ++k)
		if ((Mask & (EVA_TEXCOORD0 << k)) && Arrays.TexCoord[k].Type != ECT_FLOAT)
			return false;
	return true;
}

void CBatchBuffer::quantizeComponents(bool shortNormals, bool quantizePositions)
{
	// the packing reads floats at the float layout's offsets: a batch packed before (or whose
	// memory went to a buffer object) would be read past its end
	if (!isFloatLayout() || (!Buffers.VertexBegin && Buffers.VertexEnd))
	{
		os::Printer::log("Batch is not in the float layout: left as it is", ELL_WARNING);
		return;
	}
	const u32 count = getVertexCount();
	const bool hasNormal = (Mask & EVA_NORMAL) != 0;
	const bool hasColor = (Mask & EVA_COLOR0) && Arrays.Color0.Data;

	// new layout, packed in the float layout's order
	u32 oPos = 0, oNormal = 0, oColor = 0, oTex[2] = {0, 0};
	u32 stride = quantizePositions ? 6 : 12;
	if (hasNormal)
	{
		oNormal = stride;
		stride += shortNormals ? 6 : 4;
	}
	if (hasColor)
	{
		oColor = stride;
		stride += 4;
	}
	for (u32 k = 0; k < 4; ++k)
	{
		if (Mask & (EVA_TEXCOORD0 << k))
		{
			if (k < 2)
				oTex[k] = stride;
			stride += 4;
		}
	}
	// float positions are read in place (bounding boxes, process buffers): a
	// stride left at 26 by short normals would misalign every vertex after the first
	if (!quantizePositions)
		stride = (stride + 3u) & ~3u;

	u8* block = count ? new (EMH_DEFAULT) u8[(size_t)stride * count] : 0;
	if (count && !block)
	{
		os::Printer::log("Could not allocate memory to quantize a batch", ELL_ERROR);
		return;
	}

	S3DVertexComponentArrays q;
	std::memset(&q, 0, sizeof(q));
	const u32 srcStride = Arrays.Position.Stride;

	// positions
	if (quantizePositions)
	{
		core::aabbox3d<f32> box;
		if (count)
			core::computeBoundingBox((const core::vector3d<f32>*)Arrays.Position.Data, srcStride, count, box);
		const f32 mn[3] = {box.minCorner.X, box.minCorner.Y, box.minCorner.Z};
		const f32 mx[3] = {box.maxCorner.X, box.maxCorner.Y, box.maxCorner.Z};
		for (u32 a = 0; a < 3; ++a)
		{
			q.PositionScale[a] = (mx[a] - mn[a]) / 65535.f;
			q.PositionOffset[a] = (mx[a] + mn[a]) / 2.f;
		}
		for (u32 i = 0; i < count; ++i)
		{
			f32 p[3];
			readFloat3((const u8*)Arrays.Position.Data + (size_t)i * srcStride, p);
			s16 r[3];
			for (u32 a = 0; a < 3; ++a)
				r[a] = q.PositionScale[a] != 0.f ? toShort((p[a] - q.PositionOffset[a]) / q.PositionScale[a]) : 0;
			std::memcpy(block + (size_t)i * stride + oPos, r, 6);
		}
		q.Position.Type = ECT_SHORT;
	}
	else
	{
		for (u32 i = 0; i < count; ++i)
			std::memcpy(block + (size_t)i * stride + oPos, (const u8*)Arrays.Position.Data + (size_t)i * srcStride,
			            12);
		q.Position.Type = ECT_FLOAT;
	}
	q.Position.Data = block + oPos;
	q.Position.Stride = stride;

	// normals
	if (hasNormal)
	{
		for (u32 i = 0; i < count; ++i)
		{
			f32 v[3];
			readFloat3((const u8*)Arrays.Normal.Data + (size_t)i * srcStride, v);
			u8* d = block + (size_t)i * stride + oNormal;
			if (shortNormals)
			{
				const s16 r[3] = {toShort(v[0] * 32767.f), toShort(v[1] * 32767.f), toShort(v[2] * 32767.f)};
				std::memcpy(d, r, 6);
			}
			else
			{
				const s8 r[4] = {toByte(v[0] * 127.f), toByte(v[1] * 127.f), toByte(v[2] * 127.f), 0};
				std::memcpy(d, r, 4);
			}
		}
		q.Normal.Type = shortNormals ? ECT_SHORT : ECT_BYTE;
		q.Normal.Data = block + oNormal;
		q.Normal.Stride = stride;
	}

	// colours
	if (hasColor)
	{
		for (u32 i = 0; i < count; ++i)
			std::memcpy(block + (size_t)i * stride + oColor, (const u8*)Arrays.Color0.Data + (size_t)i * srcStride, 4);
		q.Color0.Type = Arrays.Color0.Type;
		q.Color0.Data = block + oColor;
		q.Color0.Stride = stride;
	}

	// texture sets
	for (u32 k = 0; k < 2; ++k)
	{
		if (!(Mask & (EVA_TEXCOORD0 << k)))
			continue;
		const u8* s = (const u8*)Arrays.TexCoord[k].Data;
		f32 mn[2] = {0.f, 0.f}, mx[2] = {0.f, 0.f};
		for (u32 i = 0; i < count; ++i)
		{
			f32 uv[2];
			std::memcpy(uv, s + (size_t)i * srcStride, 8);
			for (u32 a = 0; a < 2; ++a)
			{
				if (i == 0 || uv[a] < mn[a])
					mn[a] = uv[a];
				if (i == 0 || uv[a] > mx[a])
					mx[a] = uv[a];
			}
		}
		S3DVertexComponentArrays::STexCoordComponent& t = q.TexCoord[k];
		for (u32 a = 0; a < 2; ++a)
		{
			t.Scale[a] = (mx[a] - mn[a]) / 65535.f;
			t.Offset[a] = (mx[a] + mn[a]) / 2.f;
		}
		for (u32 i = 0; i < count; ++i)
		{
			f32 uv[2];
			std::memcpy(uv, s + (size_t)i * srcStride, 8);
			s16 r[2];
			for (u32 a = 0; a < 2; ++a)
				r[a] = t.Scale[a] != 0.f ? toShort((uv[a] - t.Offset[a]) / t.Scale[a]) : 0;
			std::memcpy(block + (size_t)i * stride + oTex[k], r, 4);
		}
		t.Type = ECT_SHORT;
		t.Data = block + oTex[k];
		t.Stride = stride;
	}

	Arrays = q;
	if (Buffers.OwnsVertices)
		delete[] Buffers.VertexBegin;
	Buffers.VertexBegin = block;
	Buffers.OwnsVertices = block != 0;
	Buffers.VertexCapacityEnd = movePtr(block, (intptr_t)stride * count);
	Buffers.VertexEnd = movePtr(block, (intptr_t)stride * (u16)count);
}

// --- bounds

void CBatchBuffer::getBoundingBox(u32 first, u32 end, core::aabbox3d<f32>& box) const
{
	if (!Buffers.VertexBegin)
		return;
	const u32 n = end > first ? end - first : 0;
	const u32 stride = Arrays.Position.Stride;
	const u8* p = (const u8*)Arrays.Position.Data + (size_t)first * stride;
	if (Arrays.Position.Type == ECT_FLOAT)
	{
		core::computeBoundingBox((const core::vector3d<f32>*)p, stride, n, box);
		return;
	}
	if (Arrays.Position.Type != ECT_SHORT)
		return;
	const f32* sc = Arrays.PositionScale;
	const f32* of = Arrays.PositionOffset;
	if (n == 0)
	{
		box.reset(core::vector3d<f32>(of[0], of[1], of[2]));
		return;
	}
	s32 mn[3], mx[3];
	for (u32 i = 0; i < n; ++i, p += stride)
	{
		s16 r[3];
		std::memcpy(r, p, 6);
		for (u32 a = 0; a < 3; ++a)
		{
			if (i == 0 || r[a] < mn[a])
				mn[a] = r[a];
			if (i == 0 || r[a] > mx[a])
				mx[a] = r[a];
		}
	}
	box = core::aabbox3d<f32>(mn[0] * sc[0] + of[0], mn[1] * sc[1] + of[1], mn[2] * sc[2] + of[2],
	                          mx[0] * sc[0] + of[0], mx[1] * sc[1] + of[1], mx[2] * sc[2] + of[2]);
}

void CBatchBuffer::recalculateBoundingBox()
{
	getBoundingBox(0, getVertexCount(), BoundingBox);
}

void CBatchBuffer::transferToHardwareBuffer(scene::E_HARDWARE_MAPPING hint)
{
	setHardwareMappingHint(hint, scene::EBT_VERTEX);
	if (hint == scene::EHM_NEVER || !Driver)
		return;
	const bool batching = Driver->getOption(EDO_BATCHING);
	if (batching)
		Driver->setOption(EDO_BATCHING, false);
	Driver->setMaterial(Material);
	Driver->drawMeshBuffer(this);
	if (batching)
		Driver->setOption(EDO_BATCHING, true);
	setVertexBuffer(0, writtenVertexBytes(), false, true);
}

// --- IMeshBuffer

u32 CBatchBuffer::getVertexCount() const
{
	const u32 stride = Arrays.Position.Stride;
	return stride ? writtenVertexBytes() / stride : 0;
}

u32 CBatchBuffer::getIndexCount() const
{
	return writtenIndexBytes() / 2;
}

const core::vector3d<f32>* CBatchBuffer::getPosition(u32 i) const
{
	if (Arrays.Position.Type != ECT_FLOAT)
		return 0;
	return (const core::vector3d<f32>*)movePtr((u8*)Arrays.Position.Data, (intptr_t)i * Arrays.Position.Stride);
}

core::vector3d<f32>* CBatchBuffer::getPosition(u32 i)
{
	return const_cast<core::vector3d<f32>*>(static_cast<const CBatchBuffer*>(this)->getPosition(i));
}

const core::vector3d<f32>* CBatchBuffer::getNormal(u32 i) const
{
	if (Arrays.Normal.Type != ECT_FLOAT || !(Mask & EVA_NORMAL))
		return 0;
	return (const core::vector3d<f32>*)movePtr((u8*)Arrays.Normal.Data, (intptr_t)i * Arrays.Normal.Stride);
}

core::vector3d<f32>* CBatchBuffer::getNormal(u32 i)
{
	return const_cast<core::vector3d<f32>*>(static_cast<const CBatchBuffer*>(this)->getNormal(i));
}

const core::vector2d<f32>* CBatchBuffer::getTCoords(u32 i, u32 layer) const
{
	if (layer > 1 || Arrays.TexCoord[layer].Type != ECT_FLOAT || !(Mask & (EVA_TEXCOORD0 << layer)))
		return 0;
	return (const core::vector2d<f32>*)movePtr((u8*)Arrays.TexCoord[layer].Data,
	                                           (intptr_t)i * Arrays.TexCoord[layer].Stride);
}

core::vector2d<f32>* CBatchBuffer::getTCoords(u32 i, u32 layer)
{
	return const_cast<core::vector2d<f32>*>(static_cast<const CBatchBuffer*>(this)->getTCoords(i, layer));
}

void CBatchBuffer::setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer)
{
	if (buffer == scene::EBT_VERTEX || buffer == scene::EBT_VERTEX_AND_INDEX)
		MappingHint_Vertex = hint;
}

void CBatchBuffer::setDirty(scene::E_BUFFER_TYPE buffer)
{
	if (buffer == scene::EBT_VERTEX || buffer == scene::EBT_VERTEX_AND_INDEX)
		++ChangedID_Vertex;
}

} // namespace video
} // namespace ruv

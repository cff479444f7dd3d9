#include "engine/ps/PRenderDataBillboardModel.h"

#include "engine/core/ruvMemory.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/video/SMaterial.h"

#include <cstring>

namespace ruv
{
namespace ps
{

namespace
{

const u32 COMPONENT_BYTES[6] = {12, 12, 8, 8, 4, 4};

// The components in mask order.
video::S3DVertexComponentArrays::SComponent* component(video::S3DVertexComponentArrays& v, u32 i)
{
	switch (i)
	{
	case 0:
		return &v.Position;
	case 1:
		return &v.Normal;
	case 2:
		return &v.TexCoord[0];
	case 3:
		return &v.TexCoord[1];
	case 4:
		return &v.Color0;
	default:
		return &v.Color1;
	}
}

const video::S3DVertexComponentArrays::SComponent* component(const video::S3DVertexComponentArrays& v, u32 i)
{
	return component(const_cast<video::S3DVertexComponentArrays&>(v), i);
}

} // namespace

PRenderData::PRenderData() : ComponentMask(0), VertexStride(0), VerticesPerParticle(0), BytesPerParticle(0), ParticleCount(0)
{
	std::memset(&Vertices, 0, sizeof(Vertices));
	for (u32 i = 0; i < 3; ++i)
	{
		Vertices.PositionScale[i] = 1.f;
		Vertices.TexCoord[0].Scale[i] = Vertices.TexCoord[1].Scale[i] = 1.f;
	}
	Vertices.Position = {video::ECT_FLOAT, nullptr, 12};
	Vertices.Normal = {video::ECT_FLOAT, nullptr, 12};
	for (u32 t = 0; t < 2; ++t)
	{
		Vertices.TexCoord[t].Type = video::ECT_FLOAT;
		Vertices.TexCoord[t].Stride = 8;
	}
	Vertices.Color0 = {video::ECT_UNSIGNED_BYTE, nullptr, 4};
	Vertices.Color1 = {video::ECT_UNSIGNED_BYTE, nullptr, 4};
}

PRenderDataBillboardModel::PRenderDataBillboardModel()
	: RenderMesh(nullptr), Interleave(true), AllocateBuffer(true), RenderBuffer(nullptr), BufferCapacity(0),
	  RBufferSizeNeeded(0), CachedKey(-1)
{
	registerPAddress("RenderMesh", &RenderMesh);
	registerPAddress("Interleave", &Interleave);
	registerPAddress("ViewMatrix", &ViewMatrix);
	registerPAddress("AllocateBuffer", &AllocateBuffer);
	registerPAddress("RenderBuffer", &RenderBuffer);
	registerPAddress("RBufferSizeNeeded", &RBufferSizeNeeded);
}

PRenderDataBillboardModel::~PRenderDataBillboardModel()
{
	if (AllocateBuffer)
		operator delete[](RenderBuffer, EMH_DEFAULT);
}

u32 PRenderDataBillboardModel::drawableParticles() const
{
	const u32 vpp = RenderData.VerticesPerParticle;
	if (!vpp)
		return 0;
	const u32 byIndex = 65536 / vpp;
	return byIndex < PS_MAX_LIVE_PARTICLES ? byIndex : PS_MAX_LIVE_PARTICLES;
}

void PRenderDataBillboardModel::pointComponents()
{
	u8* at = static_cast<u8*>(RenderBuffer);
	u32 offset = 0;
	for (u32 i = 0; i < 6; ++i)
	{
		video::S3DVertexComponentArrays::SComponent* c = component(RenderData.Vertices, i);
		if (!(RenderData.ComponentMask & (1u << i)))
			continue;
		c->Data = at ? at + offset : nullptr;
		c->Stride = RenderData.VertexStride;
		offset += COMPONENT_BYTES[i];
	}
}

bool PRenderDataBillboardModel::growBuffer(u64 bytes)
{
	if (!AllocateBuffer)
		return RenderBuffer != nullptr;
	if (bytes <= BufferCapacity)
		return RenderBuffer != nullptr;
	operator delete[](RenderBuffer, EMH_DEFAULT);
	RenderBuffer = bytes <= 0xFFFFFFFFull ? operator new[](static_cast<size_t>(bytes), EMH_DEFAULT) : nullptr;
	BufferCapacity = RenderBuffer ? static_cast<u32>(bytes) : 0;
	// after a failed allocation nothing may keep pointing into the freed buffer
	pointComponents();
	return RenderBuffer != nullptr;
}

void PRenderDataBillboardModel::initPRenderDataModel()
{
	PRenderData& rd = RenderData;
	if (RenderMesh && RenderMesh->getVertexType() == video::EVT_COMPONENT_ARRAYS)
	{
		const video::S3DVertexComponentArrays& t =
			*static_cast<const video::S3DVertexComponentArrays*>(RenderMesh->getVertices());
		rd.ComponentMask = 0;
		rd.VertexStride = 0;
		for (u32 i = 0; i < 6; ++i)
			if (component(t, i)->Data)
			{
				rd.ComponentMask |= 1u << i;
				rd.VertexStride += COMPONENT_BYTES[i];
			}
		rd.VerticesPerParticle = RenderMesh->getVertexCount();
		rd.BytesPerParticle = rd.VertexStride * rd.VerticesPerParticle;
	}
	const s32* maxParticles = static_cast<const s32*>(getParameter("MaxParticles"));
	u64 bound = maxParticles && *maxParticles > 0 ? static_cast<u64>(*maxParticles) : 0;
	if (bound > drawableParticles())
		bound = drawableParticles();
	const u64 need = static_cast<u64>(rd.BytesPerParticle) * bound;
	RBufferSizeNeeded = need <= 0xFFFFFFFFull ? static_cast<u32>(need) : 0;
	if (AllocateBuffer && need > BufferCapacity)
		growBuffer(need);
	else
		pointComponents();
	CachedKey = -1;
}

void PRenderDataBillboardModel::setRenderBuffer(void* buffer, u32 size)
{
	if (!buffer)
		return;
	if (AllocateBuffer && RenderBuffer)
		operator delete[](RenderBuffer, EMH_DEFAULT);
	BufferCapacity = size;
	AllocateBuffer = false;
	RenderBuffer = buffer;
	pointComponents();
	CachedKey = -1;
}

const void* PRenderDataBillboardModel::getRenderData(int key)
{
	PRenderData& rd = RenderData;
	if (key == CachedKey)
		return &rd;
	CachedKey = key;
	rd.Indices.set_used(0);
	rd.ParticleCount = 0;

	const u32 vpp = rd.VerticesPerParticle;
	const u32 bpp = rd.BytesPerParticle;
	u32 quads = getParticleCount();
	if (quads > drawableParticles())
		quads = drawableParticles();
	// an owned buffer follows the particles alive; only whole quads that fit are written
	if (quads && bpp)
		growBuffer(static_cast<u64>(bpp) * quads);
	if (!RenderBuffer || !bpp || !RenderMesh)
		return &rd;
	if (quads > BufferCapacity / bpp)
		quads = BufferCapacity / bpp;
	const u32 indexCount = RenderMesh->getIndexCount();
	const u16* templateIndices = RenderMesh->getIndices();
	if (!templateIndices)
		return &rd;
	rd.Indices.set_used(indexCount * quads);
	u16* index = rd.Indices.pointer();

	const core::CMatrix4<f32>& V = ViewMatrix;
	const core::vector3df R = core::vector3df(V[0], V[4], V[8]) * 0.5f;
	const core::vector3df U = core::vector3df(V[1], V[5], V[9]) * 0.5f;
	const core::vector3df N(V[2], V[6], V[10]);
	ViewMatrix.setKnownIdentity(false);
	const core::vector3df corners[4] = {U - R, -R - U, R - U, R + U};
	const video::SColor defaultColor = RenderMesh->getMaterial().getDiffuseColor();
	const video::S3DVertexComponentArrays& t =
		*static_cast<const video::S3DVertexComponentArrays*>(RenderMesh->getVertices());
	const f32* uv = static_cast<const f32*>(t.TexCoord[0].Data);
	const SParticle* p = begin();

	if (rd.ComponentMask == 0x17 && vpp == 4 && rd.VertexStride == 36)
	{
		// the template quad's own layout, written vertex by vertex
		struct SQuadVertex
		{
			core::vector3df Pos, Normal;
			f32 U, V;
			video::SColor Color;
		};
		static_assert(sizeof(SQuadVertex) == 36, "interleaved quad vertex");
		SQuadVertex* out = static_cast<SQuadVertex*>(RenderBuffer);
		const f32 u0[4] = {uv[0], uv[2], uv[4], uv[6]}, v0[4] = {uv[1], uv[3], uv[5], uv[7]};
		for (u32 j = 0; j < quads; ++j, ++p)
		{
			const video::SColor colour = (p->animOffset != 0 || p->animLength != 0) ? p->color : defaultColor;
			const f32* m = p->texMatrix;
			for (u32 i = 0; i < 4; ++i, ++out)
			{
				out->Pos = p->pos + corners[i] * p->size;
				out->Normal = N;
				out->U = m[0] * u0[i] + m[1] * v0[i] + m[2];
				out->V = m[3] * u0[i] + m[4] * v0[i] + m[5];
				out->Color = colour;
			}
			const u16 base = static_cast<u16>(j * 4);
			for (u32 k = 0; k < indexCount; ++k)
				*index++ = static_cast<u16>(base + templateIndices[k]);
		}
		rd.ParticleCount = quads;
		return &rd;
	}

	const u32 mask = rd.ComponentMask;
	u8* pos = static_cast<u8*>(rd.Vertices.Position.Data);
	u8* nrm = static_cast<u8*>(rd.Vertices.Normal.Data);
	u8* tex = static_cast<u8*>(rd.Vertices.TexCoord[0].Data);
	u8* col = static_cast<u8*>(rd.Vertices.Color0.Data);
	const u32 stride = rd.VertexStride;
	for (u32 j = 0; j < quads; ++j, ++p)
	{
		const video::SColor colour = (p->animOffset != 0 || p->animLength != 0) ? p->color : defaultColor;
		const f32* m = p->texMatrix;
		for (u32 i = 0; i < vpp; ++i)
		{
			if (mask & 1)
			{
				const core::vector3df v = p->pos + corners[i & 3] * p->size;
				std::memcpy(pos, &v, 12);
				pos += stride;
			}
			if (mask & 2)
			{
				std::memcpy(nrm, &N, 12);
				nrm += stride;
			}
			if (mask & 4)
			{
				const f32 u0 = uv[2 * i], v0 = uv[2 * i + 1];
				const f32 out[2] = {m[0] * u0 + m[1] * v0 + m[2], m[3] * u0 + m[4] * v0 + m[5]};
				std::memcpy(tex, out, 8);
				tex += stride;
			}
			if (mask & 0x10)
			{
				std::memcpy(col, &colour, 4);
				col += stride;
			}
		}
		const u16 base = static_cast<u16>(j * vpp);
		for (u32 k = 0; k < indexCount; ++k)
			*index++ = static_cast<u16>(base + templateIndices[k]);
	}
	rd.ParticleCount = quads;
	return &rd;
}

} // namespace ps
} // namespace ruv

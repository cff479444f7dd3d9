#ifndef RUV_PS_PRENDERDATABILLBOARDMODEL_H_INCLUDED
#define RUV_PS_PRENDERDATABILLBOARDMODEL_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/ps/IParticleContext.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace scene
{
class IMeshBuffer;
} // namespace scene

namespace ps
{

//! The particles as one indexed triangle list, ready for the driver.
struct PRenderData
{
	PRenderData();

	video::S3DVertexComponentArrays Vertices;
	core::array<u16> Indices;
	//! 1 position, 2 normal, 4 texture coordinates 0, 8 texture coordinates 1, 0x10 colour 0, 0x20 colour 1.
	u32 ComponentMask;
	u32 VertexStride;
	u32 VerticesPerParticle;
	u32 BytesPerParticle;
	//! The particles whose quads the last rebuild wrote: what is to be drawn.
	u32 ParticleCount;
};

//! Turns the particles into camera-facing quads copied from a template buffer
//! ("RenderMesh"), oriented by "ViewMatrix".
class PRenderDataBillboardModel : public virtual IParticleContext
{
public:
	PRenderDataBillboardModel();
	~PRenderDataBillboardModel() override;

	const void* getRenderData(int key) override;
	u32 getRenderBufferSizeNeeded() const override { return RBufferSizeNeeded; }
	void setRenderBuffer(void* buffer, u32 size) override;
	void initPRenderDataModel() override;
	void initPRenderData(SParticle*) override {}
	void applyPRenderData(SParticle*) override {}
	void initPRenderData(SParticle*, SParticle*) override {}
	void applyPRenderData(SParticle*, SParticle*) override { CachedKey = -1; }

	scene::IMeshBuffer* RenderMesh;
	PRenderData RenderData;
	bool Interleave;
	core::CMatrix4<f32> ViewMatrix;
	bool AllocateBuffer;
	void* RenderBuffer;
	u32 BufferCapacity;
	u32 RBufferSizeNeeded;
	s32 CachedKey;

private:
	//! Replaces an owned buffer too small for bytes; false when there is none after.
	bool growBuffer(u64 bytes);
	//! Points the components into RenderBuffer, interleaved (or at nothing without one).
	void pointComponents();
	//! The most particles one index list can address with this template.
	u32 drawableParticles() const;
};

} // namespace ps
} // namespace ruv

#endif

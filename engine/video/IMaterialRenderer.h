#ifndef RUV_VIDEO_IMATERIAL_RENDERER_H_INCLUDED
#define RUV_VIDEO_IMATERIAL_RENDERER_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/video/S3DVertex.h"

namespace ruv
{
namespace video
{

class SMaterial;
class IMaterialRendererServices;

//! Sets and resets the GL state of one material type.
class IMaterialRenderer : public virtual IReferenceCounted
{
public:
	virtual void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
	                           IMaterialRendererServices* services)
	{
		(void)material;
		(void)lastMaterial;
		(void)resetAllRenderstates;
		(void)services;
	}
	virtual bool onRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
	{
		(void)services;
		(void)vertexType;
		return true;
	}
	virtual void onUnsetMaterial() {}
	virtual bool isTransparent() const { return false; }
	//! The components (E_VERTEX_ATTRIBUTE bits) this renderer reads.
	virtual u32 getVertexAttributeMask() const = 0;
	//! 0 when the renderer can work on this hardware.
	virtual s32 getRenderCapability() const { return 0; }
	virtual ~IMaterialRenderer() {}
};

//! The renderer of every built-in type in a driver that draws nothing.
class CNullMaterialRenderer : public IMaterialRenderer
{
public:
	u32 getVertexAttributeMask() const override { return 0; }
};

} // namespace video
} // namespace ruv

#endif

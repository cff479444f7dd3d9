#ifndef RUV_VIDEO_CCOMMON_GL_MATERIAL_RENDERER_H_INCLUDED
#define RUV_VIDEO_CCOMMON_GL_MATERIAL_RENDERER_H_INCLUDED

#include "engine/video/IMaterialRenderer.h"

namespace ruv
{
namespace video
{

class CCommonGLDriver;

//! Base of the built-in renderers: holds the driver (no reference) and overrides nothing.
class CCommonGLMaterialRenderer : public IMaterialRenderer
{
public:
	explicit CCommonGLMaterialRenderer(CCommonGLDriver* driver) : Driver(driver) {}
	CCommonGLDriver* getDriver() const { return Driver; }

protected:
	CCommonGLDriver* Driver;
};

#define RUV_GL_RENDERER(NAME) \
	class CCommonGLMaterialRenderer_##NAME : public CCommonGLMaterialRenderer \
	{ \
	public: \
		explicit CCommonGLMaterialRenderer_##NAME(CCommonGLDriver* d) : CCommonGLMaterialRenderer(d) {} \
		void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, \
			bool resetAllRenderstates, IMaterialRendererServices* services) override; \
		void onUnsetMaterial() override; \
		bool isTransparent() const override; \
		u32 getVertexAttributeMask() const override; \
	};

RUV_GL_RENDERER(SOLID)
RUV_GL_RENDERER(SOLID_2_LAYER)
RUV_GL_RENDERER(SOLID_2_LAYER_DECAL)
RUV_GL_RENDERER(LIGHTMAP)
RUV_GL_RENDERER(DETAIL_MAP)
RUV_GL_RENDERER(SPHERE_MAP)
RUV_GL_RENDERER(REFLECTION_2_LAYER)
RUV_GL_RENDERER(TRANSPARENT_ADD_COLOR)
RUV_GL_RENDERER(TRANSPARENT_ALPHA_CHANNEL)
RUV_GL_RENDERER(TRANSPARENT_ALPHA_CHANNEL_REF)
RUV_GL_RENDERER(TRANSPARENT_VERTEX_ALPHA)
RUV_GL_RENDERER(TRANSPARENT_REFLECTION_2_LAYER)
RUV_GL_RENDERER(ONETEXTURE_BLEND)
RUV_GL_RENDERER(TRANSPARENT_TEXTURE_VERTEX_ALPHA)
RUV_GL_RENDERER(2D_ALPHA)

#undef RUV_GL_RENDERER

//! Stands for the types this hardware cannot draw (normal and parallax maps).
class CCommonGLMaterialRenderer_UNSUPPORTED : public CCommonGLMaterialRenderer
{
public:
	explicit CCommonGLMaterialRenderer_UNSUPPORTED(CCommonGLDriver* d) : CCommonGLMaterialRenderer(d) {}
	void onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial, bool resetAllRenderstates,
		IMaterialRendererServices* services) override;
	u32 getVertexAttributeMask() const override { return 0; }
	s32 getRenderCapability() const override { return 1; }
};

//! Splits a ONETEXTURE_BLEND parameter into its blend factors and modulation; the
//! parameter is clamped to the range its 24 packed bits can hold.
void unpackTextureBlendFunc(u32& srcFact, u32& dstFact, u32& modulate, f32 param);

} // namespace video
} // namespace ruv

#endif

#ifndef GAME_GRAPHICS_OFFSET_MATERIAL_RENDERER_H_INCLUDED
#define GAME_GRAPHICS_OFFSET_MATERIAL_RENDERER_H_INCLUDED

#include "engine/video/gl/CCommonGLMaterialRenderer.h"
#include "engine/video/EMaterialTypes.h"

//! Draws like the renderer of a base type, with GL polygon offset fill on: the factor and
//! units come from the material, so geometry lying on a surface is not hidden by it.
class OffsetMaterialRenderer : public ruv::video::CCommonGLMaterialRenderer
{
public:
	OffsetMaterialRenderer(ruv::video::CCommonGLDriver* driver, ruv::video::E_MATERIAL_TYPE baseType);

	void onSetMaterial(const ruv::video::SMaterial& material, const ruv::video::SMaterial& lastMaterial,
		bool resetAllRenderstates, ruv::video::IMaterialRendererServices* services) override;
	bool onRender(ruv::video::IMaterialRendererServices* services, ruv::video::E_VERTEX_TYPE vertexType) override;
	void onUnsetMaterial() override;
	bool isTransparent() const override;
	ruv::u32 getVertexAttributeMask() const override;
	ruv::s32 getRenderCapability() const override;

	ruv::video::E_MATERIAL_TYPE getBaseType() const { return BaseType; }

private:
	ruv::video::E_MATERIAL_TYPE BaseType;
	ruv::video::IMaterialRenderer* BaseRenderer;
};

#endif

#include "game/graphics/OffsetMaterialRenderer.h"

#include "engine/video/gl/CCommonGLDriver.h"
#include "engine/video/gl/GLFunctions.h"

#include <GLES/gl.h>

using namespace ruv;
using namespace ruv::video;

OffsetMaterialRenderer::OffsetMaterialRenderer(CCommonGLDriver* driver, E_MATERIAL_TYPE baseType)
	: CCommonGLMaterialRenderer(driver), BaseType(baseType), BaseRenderer(driver->getMaterialRenderer(baseType))
{
}

void OffsetMaterialRenderer::onSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
	bool resetAllRenderstates, IMaterialRendererServices* services)
{
	if (BaseRenderer)
		BaseRenderer->onSetMaterial(material, lastMaterial, resetAllRenderstates, services);
	gl.Enable(GL_POLYGON_OFFSET_FILL);
	gl.PolygonOffset(material.getPolygonOffsetFactor(), material.getPolygonOffsetUnits());
}

bool OffsetMaterialRenderer::onRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
{
	return BaseRenderer ? BaseRenderer->onRender(services, vertexType) : true;
}

void OffsetMaterialRenderer::onUnsetMaterial()
{
	gl.Disable(GL_POLYGON_OFFSET_FILL);
	if (BaseRenderer)
		BaseRenderer->onUnsetMaterial();
}

bool OffsetMaterialRenderer::isTransparent() const
{
	return BaseRenderer && BaseRenderer->isTransparent();
}

u32 OffsetMaterialRenderer::getVertexAttributeMask() const
{
	return BaseRenderer ? BaseRenderer->getVertexAttributeMask() : 0;
}

s32 OffsetMaterialRenderer::getRenderCapability() const
{
	return BaseRenderer ? BaseRenderer->getRenderCapability() : 0;
}

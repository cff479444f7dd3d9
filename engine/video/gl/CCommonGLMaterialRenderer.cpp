#include "engine/video/gl/CCommonGLMaterialRenderer.h"

#include "engine/os/os.h"
#include "engine/video/gl/CCommonGLDriver.h"
#include "engine/video/gl/GLFunctions.h"

#include <GLES/gl.h>

namespace ruv
{
namespace video
{

using namespace scene;

namespace
{

bool typeChanged(const SMaterial& m, const SMaterial& last, bool reset)
{
	return reset || m.getMaterialType() != last.getMaterialType();
}

bool multiTexture(CCommonGLDriver* d)
{
	return CCommonGLExtensionHandler::MultiTextureExtension && d->queryFeature(EVDF_MULTITEXTURE);
}

// common start: textures off from the first unused unit, layer textures bound, fixed-function state
void setTextures(CCommonGLDriver* d, const SMaterial& m, const SMaterial& last, bool reset, u32 layers)
{
	d->disableTextures(layers);
	if (layers == 2)
		d->setTexture(1, m.getTexture(1));
	d->setTexture(0, m.getTexture(0));
	d->setBasicRenderStates(m, last, reset);
}

// the combiner of unit 1 that mixes two layers, shared by the two-layer solid types
void setTwoLayerCombine(CCommonGLDriver* d, u32 src0, u32 src1, u32 src2)
{
	d->setActiveTexture(1);
	d->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	d->setTexEnv(GL_COMBINE_RGB, GL_INTERPOLATE);
	d->setTexEnv(GL_SRC0_RGB, src0);
	d->setTexEnv(GL_SRC1_RGB, src1);
	d->setTexEnv(GL_SRC2_RGB, src2);
	d->setTexEnv(GL_OPERAND2_RGB, GL_SRC_ALPHA);
	d->setTexEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	d->setTexEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
}

void unsetTwoLayerCombine(CCommonGLDriver* d)
{
	if (!multiTexture(d))
		return;
	d->setActiveTexture(1);
	d->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	d->setTexEnv(GL_OPERAND2_RGB, GL_SRC_COLOR);
	d->setActiveTexture(0);
}

void setReflectionCombine(CCommonGLDriver* d)
{
	d->setActiveTexture(1);
	d->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	d->setTexEnv(GL_COMBINE_RGB, GL_ADD);
	d->setTexEnv(GL_SRC0_RGB, GL_PREVIOUS);
	d->setTexEnv(GL_SRC1_RGB, GL_TEXTURE);
	d->setSoftTexGen(1, 2);
}

void unsetReflectionCombine(CCommonGLDriver* d)
{
	d->setActiveTexture(1);
	d->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	d->setSoftTexGen(1, 0);
	d->setActiveTexture(0);
}

// texture colour and alpha, as the alpha-channel types use them
void setTextureAlphaCombine(CCommonGLDriver* d)
{
	d->setActiveTexture(0);
	d->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	d->setTexEnv(GL_COMBINE_RGB, GL_MODULATE);
	d->setTexEnv(GL_SRC0_RGB, GL_TEXTURE);
	d->setTexEnv(GL_SRC1_RGB, GL_PREVIOUS);
	d->setTexEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	d->setTexEnv(GL_SRC0_ALPHA, GL_TEXTURE);
}

const GLenum BlendFactorMap[11] = {GL_ZERO, GL_ONE, GL_DST_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_COLOR,
	GL_ONE_MINUS_SRC_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA,
	GL_SRC_ALPHA_SATURATE};

} // namespace

void unpackTextureBlendFunc(u32& srcFact, u32& dstFact, u32& modulate, f32 param)
{
	// a negative, huge or NaN parameter has no unsigned value: keep it inside the 24 packed bits
	u32 p = 0;
	if (param >= 16777215.f)
		p = 0xFFFFFF;
	else if (param > 0.f)
		p = (u32)param;
	modulate = (p >> 16) & 0xFF;
	srcFact = (p >> 8) & 0xFF;
	dstFact = p & 0xFF;
}

// SOLID
void CCommonGLMaterialRenderer_SOLID::onSetMaterial(const SMaterial& m, const SMaterial& last, bool reset,
	IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
		Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
void CCommonGLMaterialRenderer_SOLID::onUnsetMaterial() {}
bool CCommonGLMaterialRenderer_SOLID::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_SOLID::getVertexAttributeMask() const { return 0x15; }

// SOLID_2_LAYER
void CCommonGLMaterialRenderer_SOLID_2_LAYER::onSetMaterial(const SMaterial& m, const SMaterial& last, bool reset,
	IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 2);
	if (typeChanged(m, last, reset) && multiTexture(Driver))
		setTwoLayerCombine(Driver, GL_PREVIOUS, GL_TEXTURE, GL_PRIMARY_COLOR);
}
void CCommonGLMaterialRenderer_SOLID_2_LAYER::onUnsetMaterial() { unsetTwoLayerCombine(Driver); }
bool CCommonGLMaterialRenderer_SOLID_2_LAYER::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_SOLID_2_LAYER::getVertexAttributeMask() const { return 0x35; }

// SOLID_2_LAYER_DECAL
void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onSetMaterial(const SMaterial& m, const SMaterial& last,
	bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 2);
	if (typeChanged(m, last, reset) && multiTexture(Driver))
		setTwoLayerCombine(Driver, GL_TEXTURE, GL_PREVIOUS, GL_TEXTURE);
}
void CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::onUnsetMaterial() { unsetTwoLayerCombine(Driver); }
bool CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL::getVertexAttributeMask() const { return 0x35; }

// LIGHTMAP (types 3 to 9)
void CCommonGLMaterialRenderer_LIGHTMAP::onSetMaterial(const SMaterial& m, const SMaterial& last, bool reset,
	IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 2);
	if (!typeChanged(m, last, reset))
		return;
	const u32 type = m.getMaterialType();
	Driver->setActiveTexture(0);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, type >= EMT_LIGHTMAP_LIGHTING ? GL_MODULATE : GL_REPLACE);
	if (!multiTexture(Driver))
		return;
	Driver->setActiveTexture(1);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	Driver->setTexEnv(GL_COMBINE_RGB, type == EMT_LIGHTMAP_ADD ? GL_ADD_SIGNED : GL_MODULATE);
	Driver->setTexEnv(GL_SRC0_RGB, GL_PREVIOUS);
	Driver->setTexEnv(GL_SRC1_RGB, GL_TEXTURE);
	Driver->setTexEnv(GL_COMBINE_ALPHA, GL_MODULATE);
	Driver->setTexEnv(GL_SRC0_ALPHA, GL_PREVIOUS);
	Driver->setTexEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
	f32 scale = 1.f;
	if (type == EMT_LIGHTMAP_M2 || type == EMT_LIGHTMAP_LIGHTING_M2)
		scale = 2.f;
	else if (type == EMT_LIGHTMAP_M4 || type == EMT_LIGHTMAP_LIGHTING_M4)
		scale = 4.f;
	Driver->setTexEnvScale(GL_RGB_SCALE, scale);
}
void CCommonGLMaterialRenderer_LIGHTMAP::onUnsetMaterial()
{
	if (!multiTexture(Driver))
		return;
	Driver->setActiveTexture(1);
	Driver->setTexEnvScale(GL_RGB_SCALE, 1.f);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	Driver->setActiveTexture(0);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
bool CCommonGLMaterialRenderer_LIGHTMAP::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_LIGHTMAP::getVertexAttributeMask() const { return 0x35; }

// DETAIL_MAP
void CCommonGLMaterialRenderer_DETAIL_MAP::onSetMaterial(const SMaterial& m, const SMaterial& last, bool reset,
	IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 2);
	if (typeChanged(m, last, reset) && multiTexture(Driver))
	{
		Driver->setActiveTexture(1);
		Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
		Driver->setTexEnv(GL_COMBINE_RGB, GL_ADD_SIGNED);
		Driver->setTexEnv(GL_SRC0_RGB, GL_PREVIOUS);
		Driver->setTexEnv(GL_SRC1_RGB, GL_TEXTURE);
		Driver->setActiveTexture(0);
	}
}
void CCommonGLMaterialRenderer_DETAIL_MAP::onUnsetMaterial()
{
	Driver->setActiveTexture(1);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	Driver->setActiveTexture(0);
}
bool CCommonGLMaterialRenderer_DETAIL_MAP::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_DETAIL_MAP::getVertexAttributeMask() const { return 0x35; }

// SPHERE_MAP
void CCommonGLMaterialRenderer_SPHERE_MAP::onSetMaterial(const SMaterial& m, const SMaterial& last, bool reset,
	IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
		Driver->setSoftTexGen(0, 2);
}
void CCommonGLMaterialRenderer_SPHERE_MAP::onUnsetMaterial() { Driver->setSoftTexGen(0, 0); }
bool CCommonGLMaterialRenderer_SPHERE_MAP::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_SPHERE_MAP::getVertexAttributeMask() const { return 0x17; }

// REFLECTION_2_LAYER
void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& m, const SMaterial& last,
	bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 2);
	if (typeChanged(m, last, reset) && multiTexture(Driver))
		setReflectionCombine(Driver);
}
void CCommonGLMaterialRenderer_REFLECTION_2_LAYER::onUnsetMaterial()
{
	if (multiTexture(Driver))
		unsetReflectionCombine(Driver);
}
bool CCommonGLMaterialRenderer_REFLECTION_2_LAYER::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_REFLECTION_2_LAYER::getVertexAttributeMask() const { return 0x37; }

// TRANSPARENT_ADD_COLOR
void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onSetMaterial(const SMaterial& m, const SMaterial& last,
	bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
	{
		gl.BlendFunc(GL_SRC_ALPHA, GL_ONE);
		Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		gl.Enable(GL_BLEND);
	}
}
void CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::onUnsetMaterial() { gl.Disable(GL_BLEND); }
bool CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::isTransparent() const { return true; }
u32 CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR::getVertexAttributeMask() const { return 0x15; }

// TRANSPARENT_ALPHA_CHANNEL
void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onSetMaterial(const SMaterial& m, const SMaterial& last,
	bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
	{
		setTextureAlphaCombine(Driver);
		gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		gl.Enable(GL_BLEND);
	}
}
void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::onUnsetMaterial() { gl.Disable(GL_BLEND); }
bool CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::isTransparent() const { return true; }
u32 CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL::getVertexAttributeMask() const { return 0x15; }

// TRANSPARENT_ALPHA_CHANNEL_REF
void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onSetMaterial(const SMaterial& m,
	const SMaterial& last, bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
	{
		setTextureAlphaCombine(Driver);
		gl.Enable(GL_ALPHA_TEST);
	}
}
void CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::onUnsetMaterial() { gl.Disable(GL_ALPHA_TEST); }
bool CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF::getVertexAttributeMask() const { return 0x15; }

// TRANSPARENT_VERTEX_ALPHA
void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onSetMaterial(const SMaterial& m, const SMaterial& last,
	bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
	{
		Driver->setActiveTexture(0);
		Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
		Driver->setTexEnv(GL_COMBINE_RGB, GL_MODULATE);
		Driver->setTexEnv(GL_SRC0_RGB, GL_PRIMARY_COLOR);
		Driver->setTexEnv(GL_SRC1_RGB, GL_TEXTURE);
		Driver->setTexEnv(GL_COMBINE_ALPHA, GL_REPLACE);
		Driver->setTexEnv(GL_SRC0_ALPHA, GL_PRIMARY_COLOR);
		gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		gl.Enable(GL_BLEND);
	}
}
void CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::onUnsetMaterial()
{
	Driver->setActiveTexture(0);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	Driver->setTexEnv(GL_COMBINE_ALPHA, GL_MODULATE);
	Driver->setTexEnv(GL_SRC0_ALPHA, GL_TEXTURE);
	Driver->setTexEnv(GL_SRC1_ALPHA, GL_PREVIOUS);
	Driver->setTexEnv(GL_COMBINE_RGB, GL_MODULATE);
	Driver->setTexEnv(GL_SRC0_RGB, GL_TEXTURE);
	Driver->setTexEnv(GL_SRC1_RGB, GL_PREVIOUS);
	gl.Disable(GL_BLEND);
}
bool CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::isTransparent() const { return true; }
u32 CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA::getVertexAttributeMask() const { return 0x15; }

// TRANSPARENT_REFLECTION_2_LAYER
void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onSetMaterial(const SMaterial& m,
	const SMaterial& last, bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 2);
	if (typeChanged(m, last, reset))
	{
		if (multiTexture(Driver))
			setReflectionCombine(Driver);
		gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
		gl.Enable(GL_BLEND);
	}
}
void CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::onUnsetMaterial()
{
	if (multiTexture(Driver))
		unsetReflectionCombine(Driver);
	gl.Disable(GL_BLEND);
}
bool CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::isTransparent() const { return true; }
u32 CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER::getVertexAttributeMask() const { return 0x37; }

// ONETEXTURE_BLEND: the blend setup comes from the parameter on every call
void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onSetMaterial(const SMaterial& m, const SMaterial& last,
	bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	u32 src, dst, modulate;
	unpackTextureBlendFunc(src, dst, modulate, m.getMaterialTypeParam());
	Driver->setActiveTexture(0);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	Driver->setTexEnv(GL_COMBINE_RGB, GL_MODULATE);
	Driver->setTexEnv(GL_SRC0_RGB, GL_TEXTURE);
	Driver->setTexEnvScale(GL_RGB_SCALE, (f32)modulate);
	gl.BlendFunc(src <= 10 ? BlendFactorMap[src] : GL_ZERO, dst <= 10 ? BlendFactorMap[dst] : GL_ZERO);
	gl.Enable(GL_BLEND);
	if ((src >= 6 && src <= 10) || (dst >= 6 && dst <= 10))
	{
		Driver->setTexEnv(GL_COMBINE_ALPHA, GL_REPLACE);
		Driver->setTexEnv(GL_SRC0_ALPHA, GL_TEXTURE);
		Driver->setTexEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
	}
	else
		Driver->setTexEnv(GL_SRC1_RGB, GL_PREVIOUS);
}
void CCommonGLMaterialRenderer_ONETEXTURE_BLEND::onUnsetMaterial()
{
	Driver->setActiveTexture(0);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
	Driver->setTexEnvScale(GL_RGB_SCALE, 1.f);
	Driver->setTexEnv(GL_SRC1_RGB, GL_PREVIOUS);
	gl.Disable(GL_BLEND);
}
bool CCommonGLMaterialRenderer_ONETEXTURE_BLEND::isTransparent() const { return false; }
u32 CCommonGLMaterialRenderer_ONETEXTURE_BLEND::getVertexAttributeMask() const { return 0x15; }

// TRANSPARENT_TEXTURE_VERTEX_ALPHA
void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onSetMaterial(const SMaterial& m,
	const SMaterial& last, bool reset, IMaterialRendererServices*)
{
	setTextures(Driver, m, last, reset, 1);
	if (typeChanged(m, last, reset))
	{
		Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		gl.Enable(GL_BLEND);
	}
}
void CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::onUnsetMaterial() { gl.Disable(GL_BLEND); }
bool CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::isTransparent() const { return true; }
u32 CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA::getVertexAttributeMask() const { return 0x15; }

// 2D_ALPHA: applied on every call, by the material's 2D flags
void CCommonGLMaterialRenderer_2D_ALPHA::onSetMaterial(const SMaterial& m, const SMaterial& last, bool reset,
	IMaterialRendererServices*)
{
	gl.Enable(GL_BLEND);
	gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	// a two-texture material before (a light map) leaves unit 1 bound, which would
	// tint every 2D image by its texture
	Driver->disableTextures(1);
	Driver->setTexture(0, m.getTexture(0));
	Driver->setBasicRenderStates(m, last, reset);
	const bool texAlpha = m.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
	const bool vertexAlpha = m.getFlag(EMF_2D_USE_VERTEX_ALPHA);
	Driver->setActiveTexture(0);
	if (texAlpha == vertexAlpha)
	{
		Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
		return;
	}
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_COMBINE);
	Driver->setTexEnv(GL_COMBINE_ALPHA, GL_REPLACE);
	Driver->setTexEnv(GL_SRC0_ALPHA, texAlpha ? GL_TEXTURE : GL_PRIMARY_COLOR);
	Driver->setTexEnv(GL_COMBINE_RGB, GL_MODULATE);
	Driver->setTexEnv(GL_SRC0_RGB, GL_TEXTURE);
	Driver->setTexEnv(GL_SRC1_RGB, GL_PRIMARY_COLOR);
}
void CCommonGLMaterialRenderer_2D_ALPHA::onUnsetMaterial()
{
	gl.Disable(GL_BLEND);
	Driver->setActiveTexture(0);
	Driver->setTexEnv(GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
bool CCommonGLMaterialRenderer_2D_ALPHA::isTransparent() const { return true; }
u32 CCommonGLMaterialRenderer_2D_ALPHA::getVertexAttributeMask() const { return 0x15; }

// UNSUPPORTED
void CCommonGLMaterialRenderer_UNSUPPORTED::onSetMaterial(const SMaterial&, const SMaterial&, bool,
	IMaterialRendererServices*)
{
	os::Printer::log("Unsupported material renderer", ELL_WARNING);
}

} // namespace video
} // namespace ruv

#include "engine/video/gl/COpenGLESDriver.h"

#include "engine/video/SVezirariCreationParameters.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/gl/CCommonGLMaterialRenderer.h"
#include "engine/video/gl/COpenGLESTexture.h"
#include "engine/video/gl/GLFunctions.h"
#include "platform/gl/GLContext.h"

#include <GLES/gl.h>

namespace ruv
{
namespace video
{

using namespace scene;

COpenGLESDriver::COpenGLESDriver(const SVezirariCreationParameters& params, io::IFileSystem* io)
	: CCommonGLDriver(params, io)
{
}

COpenGLESDriver::~COpenGLESDriver()
{
	// textures go while GL still exists
	removeAllTextures();
}

E_DRIVER_TYPE COpenGLESDriver::getDriverType() const
{
	return EDT_OPENGLES;
}

bool COpenGLESDriver::swapBuffers(int clearFlags)
{
	// the phone's SDL swapped the window's buffers of the current context
	platform::GLContext::swapCurrent();
	if (clearFlags)
		clearBuffers(clearFlags);
	return false;
}

ITexture* COpenGLESDriver::createDeviceDependentTexture(IImage* image, const char* name)
{
	COpenGLESTexture* texture = new (EMH_DEFAULT) COpenGLESTexture(image, name, this);
	// a texture GL refused (or that had no image) would draw nothing: none is given
	if (!texture->isValid())
	{
		texture->drop();
		return 0;
	}
	return texture;
}

ITexture* COpenGLESDriver::createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const char* name, bool)
{
	COpenGLESTexture* texture = new (EMH_DEFAULT) COpenGLESTexture(file, name, this);
	if (!texture->isValid())
	{
		texture->drop();
		return 0;
	}
	return texture;
}

ITexture* COpenGLESDriver::createDeviceDependentRTTexture(const core::dimension2d<s32>& size, const char* name, bool,
	bool)
{
	COpenGLESTexture* texture = new (EMH_DEFAULT) COpenGLESTexture(size, name, this, false);
	if (!texture->isValid())
	{
		texture->drop();
		return 0;
	}
	return texture;
}

void COpenGLESDriver::createMaterialRenderers()
{
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SOLID(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SOLID_2_LAYER(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SOLID_2_LAYER_DECAL(this));
	{
		IMaterialRenderer* lightmap = new (EMH_DEFAULT) CCommonGLMaterialRenderer_LIGHTMAP(this);
		for (u32 i = EMT_LIGHTMAP; i <= EMT_LIGHTMAP_LIGHTING_M4; ++i)
			addMaterialRenderer(lightmap, 0);
		lightmap->drop();
	}
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_DETAIL_MAP(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_SPHERE_MAP(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_REFLECTION_2_LAYER(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_ADD_COLOR(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_ALPHA_CHANNEL_REF(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_REFLECTION_2_LAYER(this));
	{
		IMaterialRenderer* unsupported = new (EMH_DEFAULT) CCommonGLMaterialRenderer_UNSUPPORTED(this);
		for (u32 i = EMT_NORMAL_MAP_SOLID; i <= EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA; ++i)
			addMaterialRenderer(unsupported, 0);
		unsupported->drop();
	}
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_ONETEXTURE_BLEND(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_TRANSPARENT_TEXTURE_VERTEX_ALPHA(this));
	addAndDropMaterialRenderer(new (EMH_DEFAULT) CCommonGLMaterialRenderer_2D_ALPHA(this));
}

namespace
{

// the GL state the stencil operations change, put back afterwards
struct SStencilStateBackup
{
	GLboolean Lighting, Fog, StencilTest, Cull, Blend;
	GLboolean DepthMask;
	GLboolean ColorMask[4];
	GLint DepthFunc, StencilFunc, StencilRef, StencilValueMask, StencilFail, StencilZFail, StencilZPass;
	GLint CullFace, ShadeModel, FrontFace, BlendSrc, BlendDst;

	void save()
	{
		Lighting = gl.IsEnabled(GL_LIGHTING);
		Fog = gl.IsEnabled(GL_FOG);
		StencilTest = gl.IsEnabled(GL_STENCIL_TEST);
		Cull = gl.IsEnabled(GL_CULL_FACE);
		Blend = gl.IsEnabled(GL_BLEND);
		gl.GetBooleanv(GL_DEPTH_WRITEMASK, &DepthMask);
		gl.GetBooleanv(GL_COLOR_WRITEMASK, ColorMask);
		gl.GetIntegerv(GL_DEPTH_FUNC, &DepthFunc);
		gl.GetIntegerv(GL_STENCIL_FUNC, &StencilFunc);
		gl.GetIntegerv(GL_STENCIL_REF, &StencilRef);
		gl.GetIntegerv(GL_STENCIL_VALUE_MASK, &StencilValueMask);
		gl.GetIntegerv(GL_STENCIL_FAIL, &StencilFail);
		gl.GetIntegerv(GL_STENCIL_PASS_DEPTH_FAIL, &StencilZFail);
		gl.GetIntegerv(GL_STENCIL_PASS_DEPTH_PASS, &StencilZPass);
		gl.GetIntegerv(GL_CULL_FACE_MODE, &CullFace);
		gl.GetIntegerv(GL_SHADE_MODEL, &ShadeModel);
		gl.GetIntegerv(GL_FRONT_FACE, &FrontFace);
		gl.GetIntegerv(GL_BLEND_SRC, &BlendSrc);
		gl.GetIntegerv(GL_BLEND_DST, &BlendDst);
	}

	static void enable(GLenum cap, GLboolean on) { on ? gl.Enable(cap) : gl.Disable(cap); }

	void restore(bool shadowPart)
	{
		enable(GL_LIGHTING, Lighting);
		enable(GL_FOG, Fog);
		enable(GL_STENCIL_TEST, StencilTest);
		if (shadowPart)
			enable(GL_BLEND, Blend);
		else
			enable(GL_CULL_FACE, Cull);
		gl.DepthMask(DepthMask);
		gl.DepthFunc((GLenum)DepthFunc);
		gl.ColorMask(ColorMask[0], ColorMask[1], ColorMask[2], ColorMask[3]);
		gl.StencilOp((GLenum)StencilFail, (GLenum)StencilZFail, (GLenum)StencilZPass);
		gl.StencilFunc((GLenum)StencilFunc, StencilRef, (GLuint)StencilValueMask);
		if (shadowPart)
		{
			gl.ShadeModel((GLenum)ShadeModel);
			gl.FrontFace((GLenum)FrontFace);
			gl.BlendFunc((GLenum)BlendSrc, (GLenum)BlendDst);
		}
		else
			gl.CullFace((GLenum)CullFace);
	}
};

} // namespace

void COpenGLESDriver::drawStencilShadowVolume(const core::vector3d<f32>* triangles, s32 count, bool zfail)
{
	if (!HasStencilBuffer || !count || !triangles)
		return;
	if (RenderMode == ERM_3D)
	{
		const u32 type = getDynamicBatch()->getMaterial().getMaterialType();
		if (type < getMaterialRendererCount())
			getMaterialRenderer(type)->onUnsetMaterial();
		ResetRenderStates = true;
	}
	SStencilStateBackup s;
	s.save();
	gl.Disable(GL_LIGHTING);
	gl.Disable(GL_FOG);
	gl.DepthFunc(GL_LEQUAL);
	gl.DepthMask(GL_FALSE);
	gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
	gl.Enable(GL_STENCIL_TEST);
	gl.Enable(GL_POLYGON_OFFSET_FILL);
	gl.PolygonOffset(0.f, 1.f);
	gl.EnableClientState(GL_VERTEX_ARRAY);
	gl.VertexPointer(3, GL_FLOAT, sizeof(core::vector3d<f32>), triangles);
	gl.StencilMask(~0u);
	gl.StencilFunc(GL_ALWAYS, 0, ~0u);
	gl.Enable(GL_CULL_FACE);
	if (zfail)
	{
		gl.StencilOp(GL_KEEP, GL_INCR, GL_KEEP);
		gl.CullFace(GL_FRONT);
		gl.DrawArrays(GL_TRIANGLES, 0, count);
		gl.StencilOp(GL_KEEP, GL_DECR, GL_KEEP);
		gl.CullFace(GL_BACK);
		gl.DrawArrays(GL_TRIANGLES, 0, count);
	}
	else
	{
		gl.CullFace(GL_BACK);
		gl.StencilOp(GL_KEEP, GL_KEEP, GL_INCR);
		gl.DrawArrays(GL_TRIANGLES, 0, count);
		gl.CullFace(GL_FRONT);
		gl.StencilOp(GL_KEEP, GL_KEEP, GL_DECR);
		gl.DrawArrays(GL_TRIANGLES, 0, count);
	}
	++DrawCalls;
	s.restore(false);
}

void COpenGLESDriver::drawStencilShadow(bool clearStencilBuffer, SColor leftUpEdge, SColor rightUpEdge,
	SColor leftDownEdge, SColor rightDownEdge)
{
	if (!HasStencilBuffer)
		return;
	disableTextures(0);
	SStencilStateBackup s;
	s.save();
	gl.Disable(GL_LIGHTING);
	gl.Disable(GL_FOG);
	gl.DepthMask(GL_FALSE);
	gl.ShadeModel(GL_FLAT);
	gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
	gl.Enable(GL_BLEND);
	gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	gl.Enable(GL_STENCIL_TEST);
	gl.StencilFunc(GL_NOTEQUAL, 0, ~0u);
	gl.StencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
	// the quad covers the whole screen: in clip space whatever the camera's projection,
	// and over whatever depth the scene left (the depth function is restored below)
	gl.DepthFunc(GL_ALWAYS);
	++DrawCalls;
	gl.MatrixMode(GL_PROJECTION);
	gl.PushMatrix();
	gl.LoadIdentity();
	gl.MatrixMode(GL_MODELVIEW);
	gl.PushMatrix();
	gl.LoadIdentity();
	const GLfloat pos[12] = {-1.1f, 1.1f, 0.9f, -1.1f, -1.1f, 0.9f, 1.1f, 1.1f, 0.9f, 1.1f, -1.1f, 0.9f};
	const SColor colors[4] = {leftUpEdge, leftDownEdge, rightUpEdge, rightDownEdge};
	gl.EnableClientState(GL_VERTEX_ARRAY);
	gl.EnableClientState(GL_COLOR_ARRAY);
	gl.VertexPointer(3, GL_FLOAT, 0, pos);
	gl.ColorPointer(4, GL_UNSIGNED_BYTE, 0, colors);
	gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	if (clearStencilBuffer)
		gl.Clear(GL_STENCIL_BUFFER_BIT);
	gl.PopMatrix();
	gl.MatrixMode(GL_PROJECTION);
	gl.PopMatrix();
	gl.MatrixMode(GL_MODELVIEW);
	s.restore(true);
}

IVideoDriver* createOpenGLES1Driver(const SVezirariCreationParameters& params, io::IFileSystem* io)
{
	COpenGLESDriver* driver = new (EMH_DEFAULT) COpenGLESDriver(params, io);
	if (!driver->initDriver(params.WindowSize, params.Vsync, params.Stencilbuffer))
	{
		driver->drop();
		return 0;
	}
	return driver;
}

} // namespace video
} // namespace ruv

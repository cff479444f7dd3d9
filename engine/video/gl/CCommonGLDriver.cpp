#include "engine/video/gl/CCommonGLDriver.h"
#include "engine/video/gl/CommonGLDriverTables.h"

#include "engine/batch/IBatchList.h"
#include "engine/image/IImage.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/gl/CCommonGLTexture.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/gl/GLFunctions.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/ruvTexGen.h"
#include "engine/video/SVezirariCreationParameters.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstring>

namespace ruv
{
namespace video
{

using namespace scene;
using namespace gldriver;

// ---------------------------------------------------------------------------
// shadow state

SShadowState::STexEnv::STexEnv()
	: Mode(GL_MODULATE), CombineRGB(GL_MODULATE), CombineAlpha(GL_MODULATE), RGBScale(1.f), AlphaScale(1.f)
{
	Source[0] = {GL_TEXTURE, GL_TEXTURE, GL_SRC_COLOR, GL_SRC_ALPHA};
	Source[1] = {GL_PREVIOUS, GL_PREVIOUS, GL_SRC_COLOR, GL_SRC_ALPHA};
	Source[2] = {GL_CONSTANT, GL_CONSTANT, GL_SRC_ALPHA, GL_SRC_ALPHA};
}

SShadowState::SMaterial::SMaterial()
	: Ambient(255, 51, 51, 51), Diffuse(255, 204, 204, 204), Specular(255, 0, 0, 0), Emission(255, 0, 0, 0),
	  Shininess(0.f)
{
}

// ---------------------------------------------------------------------------
// construction

CCommonGLDriver::CCommonGLDriver(const SVezirariCreationParameters& params, io::IFileSystem* io)
	: CNullDriver(io, params.WindowSize), CCommonGLExtensionHandler(), MatrixChanged(0), RenderMode(ERM_NONE),
	  OrthoOrientation(EOO_0), Orientation3D(EOO_0), ClearColor(0), ClearDepth(1.f), ResetRenderStates(true),
	  SavedBatchingOption(false), TextureWrap2D(-1), DrawingBatch(false), AppliedDrawingBatch(false), DynamicBatch(0),
	  MaxBatchSegmentSize(512), CurrentSegmentLimit(512), EnabledArrays(EVA_POSITION), CompileData(0),
	  CompileBatch(-1), CompileSegment(0), SavedSegmentSize(512), SavedVertexBytes(0), SavedIndexBytes(0),
	  SavedCompileBatching(false), DynamicVertexBytes(0x20000), DynamicIndexBytes(0x4000), RenderTargetTexture(0),
	  LastEnabledLight(-1), CurrentRenderTargetSize(0, 0), SoftTexGenMask(0), ColorFormat(ECF_R8G8B8),
	  OffsetMaterialTypeStart(0)
{
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
	{
		CurrentTexture[i] = 0;
		SoftTexGenMode[i] = 0;
	}
	for (SQuadVertex& q : QuadVertices)
		q = SQuadVertex();
}

CCommonGLDriver::~CCommonGLDriver()
{
	if (DynamicBatch)
		DynamicBatch->drop();
	DynamicBatch = 0;
	deleteMaterialRenders();
}

bool CCommonGLDriver::initDriver(const core::dimension2d<s32>& screenSize, bool vsync, bool stencilBuffer)
{
	return genericDriverInit(screenSize, stencilBuffer);
}

bool CCommonGLDriver::genericDriverInit(const core::dimension2d<s32>& screenSize, bool stencilBuffer)
{
	Name = L"";
	if (const GLubyte* version = gl.GetString(GL_VERSION))
		for (const GLubyte* p = version; *p; ++p)
		{
			const wchar_t c[2] = {(wchar_t)*p, 0};
			Name.append(c);
		}

	printVersion();

	const GLubyte* renderer = gl.GetString(GL_RENDERER);
	const GLubyte* vendor = gl.GetString(GL_VENDOR);
	if (renderer && vendor)
	{
		os::Printer::log((const c8*)renderer, (const c8*)vendor, ELL_INFORMATION);
		VendorName = (const c8*)vendor;
	}

	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		CurrentTexture[i] = 0;
	initExtensions(stencilBuffer);
	// the context's own count of texture units, up to a material's layers: left at
	// one, every second layer (light maps, two-layer blends) would be refused
	GLint units = 1;
	gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
	MaxTextureUnits = units < 1 ? 1u : (units > (GLint)MATERIAL_MAX_TEXTURES ? MATERIAL_MAX_TEXTURES : (u32)units);

	ClearColor = SColor(0);
	ClearDepth = 1.f;

	gl.Viewport(0, 0, screenSize.width, screenSize.height);
	setAmbientLight(SColorf(0.f, 0.f, 0.f, 0.f));

	gl.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
	gl.DepthFunc(GL_LEQUAL);
	gl.FrontFace(GL_CCW);

	UserClipPlanes.clear();
	UserClipPlaneEnabled.clear();
	for (u32 i = 0; i < MaxUserClipPlanes; ++i)
	{
		UserClipPlanes.push_back(core::plane3d<f32>(core::vector3d<f32>(0.f, 1.f, 0.f), 0.f));
		UserClipPlaneEnabled.push_back(false);
	}

	DynamicBatch = new (EMH_DEFAULT) CBatchBuffer(this);
	QuadArrays.Position.Type = ECT_FLOAT;
	QuadArrays.Position.Data = &QuadVertices[0].Pos[0];
	QuadArrays.Position.Stride = sizeof(SQuadVertex);
	QuadArrays.TexCoord[0].Type = ECT_FLOAT;
	QuadArrays.TexCoord[0].Data = &QuadVertices[0].TCoords[0];
	QuadArrays.TexCoord[0].Stride = sizeof(SQuadVertex);
	QuadArrays.Color0.Type = ECT_UNSIGNED_BYTE;
	QuadArrays.Color0.Data = &QuadVertices[0].Color;
	QuadArrays.Color0.Stride = sizeof(SQuadVertex);
	DynamicIndexBytes = 0x4000;
	DynamicVertexBytes = 0x20000;
	MaxBatchSegmentSize = SavedSegmentSize = CurrentSegmentLimit = 512;
	SavedVertexBytes = SavedIndexBytes = 0;

	createMaterialRenderers();

	gl.Disable(GL_BLEND);
	gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

	setRenderStates3DMode();

	gl.AlphaFunc(GL_GREATER, 0.5f);

	setFog(FogColor, LinearFog, FogStart, FogEnd, FogDensity, PixelFog, RangeFog);

	SoftTexGenMask = 0;
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		SoftTexGenMode[i] = 0;
	RenderTargetFlip = core::CMatrix4<f32>();
	RenderTargetFlip[5] = -1.f;
	RenderTargetFlip[9] = 1.f;

	gl.EnableClientState(GL_VERTEX_ARRAY);
	EnabledArrays = DynamicBatch->getVertexAttributeMask();

	gl.MatrixMode(GL_MODELVIEW);
	clearBuffers(ECBF_COLOR);
	return true;
}

const wchar_t* CCommonGLDriver::getName() const
{
	return Name.c_str();
}

core::stringc CCommonGLDriver::getVendorInfo()
{
	return VendorName;
}

E_DRIVER_TYPE CCommonGLDriver::getDriverType() const
{
	return EDT_COMMON_GL;
}

ECOLOR_FORMAT CCommonGLDriver::getColorFormat() const
{
	return ColorFormat;
}

u32 CCommonGLDriver::getMaximalPrimitiveCount() const
{
	return 0xFFFF;
}

u32 CCommonGLDriver::getMaximalDynamicLightAmount() const
{
	return MaxLights;
}

bool CCommonGLDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
	switch ((u32)feature)
	{
	case 0:
	case 2:
	case 3:
	case 4:
	case 5:
	case 23:
		return true;
	case 21:
		return queryOpenGLFeature(IRR_ARB_texture_non_power_of_two) || queryOpenGLFeature(IRR_OES_texture_npot);
	case 22:
		return queryOpenGLFeature(IRR_EXT_framebuffer_object) || queryOpenGLFeature(IRR_OES_framebuffer_object);
	default:
		return false;
	}
}

bool CCommonGLDriver::testGLError()
{
	// a pending error means the last upload or buffer call was refused
	return gl.GetError() != GL_NO_ERROR;
}

IVideoDriver* CCommonGLDriver::getVideoDriver()
{
	return this;
}

// ---------------------------------------------------------------------------
// frame

void CCommonGLDriver::allocateDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
	if (vertexBytes)
	{
		if (vertexBytes > MaxDynamicVertexBytes)
			vertexBytes = MaxDynamicVertexBytes;
		DynamicBatch->setVertexBuffer(ruv::allocProcessBuffer((s32)vertexBytes), vertexBytes, false, false);
	}
	if (indexBytes)
		DynamicBatch->setIndexBuffer(ruv::allocProcessBuffer((s32)indexBytes), indexBytes, false, false);
}

void CCommonGLDriver::releaseDynamicBatch(u32& vertexBytes, u32& indexBytes)
{
	CBatchBuffer::CBuffers& b = DynamicBatch->Buffers;
	vertexBytes = (u32)(b.VertexCapacityEnd - b.VertexBegin);
	indexBytes = (u32)((u8*)b.IndexCapacityEnd - (u8*)b.IndexBegin) & ~1u;
	if (b.VertexBegin)
	{
		void* p = b.VertexBegin;
		DynamicBatch->setVertexBuffer(0, 0, false, false);
		ruv::releaseProcessBuffer(p);
	}
	if (b.IndexBegin)
	{
		void* p = b.IndexBegin;
		DynamicBatch->setIndexBuffer(0, 0, false, false);
		ruv::releaseProcessBuffer(p);
	}
}

bool CCommonGLDriver::beginScene()
{
	CNullDriver::beginScene();
	allocateDynamicBatch(DynamicVertexBytes, DynamicIndexBytes);
	return true;
}

bool CCommonGLDriver::endScene()
{
	flush();
	gl.Flush();
	CNullDriver::endScene();
	u32 v, i;
	releaseDynamicBatch(v, i);
	return true;
}

bool CCommonGLDriver::swapBuffers(int clearFlags)
{
	// presenting belongs to the platform driver; here only the clear for the next frame
	if (clearFlags)
		clearBuffers(clearFlags);
	return true;
}

void CCommonGLDriver::clearBuffers(int clearFlags)
{
	flush();
	GLbitfield mask = 0;
	if (clearFlags & ECBF_COLOR)
	{
		GLfloat c[4];
		colorToFloats(ClearColor, c);
		gl.ClearColor(c[0], c[1], c[2], c[3]);
		mask |= GL_COLOR_BUFFER_BIT;
	}
	if (clearFlags & ECBF_DEPTH)
	{
		if (!ShadowState.DepthMask)
		{
			gl.DepthMask(GL_TRUE);
			ShadowState.DepthMask = true;
		}
		if (!AppliedMaterial.getFlag(EMF_ZWRITE_ENABLE))
			AppliedMaterial.setFlag(EMF_ZWRITE_ENABLE, true);
		gl.ClearDepthf(ClearDepth);
		mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (mask)
		gl.Clear(mask);
}

void CCommonGLDriver::setClearColor(const SColor& color)
{
	ClearColor = color;
}

SColor CCommonGLDriver::getClearColor() const
{
	return ClearColor;
}

void CCommonGLDriver::setClearDepth(f32 depth)
{
	ClearDepth = depth;
}

f32 CCommonGLDriver::getClearDepth() const
{
	return ClearDepth;
}

// ---------------------------------------------------------------------------
// transforms, viewport, orientation

void CCommonGLDriver::setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<f32>& mat)
{
	switch ((u32)state)
	{
	case ETS_VIEW:
		flush();
		Matrices[ETS_VIEW] = mat;
		MatrixChanged |= EMCH_VIEW;
		break;
	case ETS_WORLD:
		Matrices[ETS_WORLD] = mat;
		if (RenderMode != ERM_2D)
			MatrixChanged |= EMCH_WORLD;
		break;
	case ETS_PROJECTION:
		flush();
		Matrices[ETS_PROJECTION] = mat;
		MatrixChanged |= EMCH_PROJECTION;
		break;
	case ETS_TEXTURE_0:
	case ETS_TEXTURE_1:
	case ETS_TEXTURE_2:
	case ETS_TEXTURE_3:
	{
		const u32 layer = state - ETS_TEXTURE_0;
		bool identity = mat.getKnownIdentity();
		if (!identity)
		{
			const f32 eps = 1e-6f;
			identity = true;
			for (u32 i = 0; i < 16 && identity; ++i)
			{
				const f32 v = mat[i];
				if (i == 0 || i == 5 || i == 10 || i == 15)
					identity = v >= 1.f - eps && v <= 1.f + eps;
				else
					identity = std::fabs(v) <= eps;
			}
			if (identity)
				const_cast<core::CMatrix4<f32>&>(mat).setKnownIdentity(true);
		}
		Matrices[state] = mat;
		Matrices[state].setKnownIdentity(
			identity && !isRenderTarget(DynamicBatch ? DynamicBatch->getMaterial().getTexture(layer) : 0));
		MatrixChanged |= 1 << state;
		break;
	}
	default:
		break;
	}
}

const core::CMatrix4<f32>& CCommonGLDriver::getTransform(E_TRANSFORMATION_STATE state) const
{
	return (u32)state < ETS_COUNT ? Matrices[state] : IdentityTransform;
}

void CCommonGLDriver::createGLTextureMatrix(f32* o, const core::CMatrix4<f32>& m)
{
	o[0] = m[0];
	o[1] = m[1];
	o[2] = 0.f;
	o[3] = 0.f;
	o[4] = m[4];
	o[5] = m[5];
	o[6] = 0.f;
	o[7] = 0.f;
	o[8] = 0.f;
	o[9] = 0.f;
	o[10] = 1.f;
	o[11] = 0.f;
	o[12] = m[8];
	o[13] = m[9];
	o[14] = 0.f;
	o[15] = 1.f;
}

void CCommonGLDriver::applyMatricesChanges(bool force)
{
	if (DrawingBatch != AppliedDrawingBatch)
	{
		if (DrawingBatch)
			MatrixChanged |= EMCH_VIEW;
		else if (!Matrices[ETS_WORLD].getKnownIdentity())
			MatrixChanged |= EMCH_VIEW | EMCH_WORLD;
		AppliedDrawingBatch = DrawingBatch;
	}

	if (!force && !(MatrixChanged & EMCH_ALL_STATES))
		return;

	if (force || (MatrixChanged & EMCH_VIEW) || ((MatrixChanged & EMCH_WORLD) && !DrawingBatch))
	{
		const core::CMatrix4<f32>& view = Matrices[ETS_VIEW];
		const core::CMatrix4<f32>& world = Matrices[ETS_WORLD];
		if (DrawingBatch)
			gl.LoadMatrixf(view.pointer());
		else if (view.getKnownIdentity() && world.getKnownIdentity())
			gl.LoadMatrixf(view.pointer());
		else if (view.getKnownIdentity())
			gl.LoadMatrixf(world.pointer());
		else if (world.getKnownIdentity())
			gl.LoadMatrixf(view.pointer());
		else
			gl.LoadMatrixf((view * world).pointer());
		MatrixChanged &= ~(EMCH_VIEW | EMCH_WORLD);
		for (u32 i = 0; i < UserClipPlanes.size(); ++i)
			if (UserClipPlaneEnabled[i])
				uploadClipPlane(i);
	}

	if (force || (MatrixChanged & EMCH_PROJECTION))
	{
		if (RenderMode == ERM_2D && OrthoOrientation != EOO_0)
		{
			// the stored projection stays unrotated; the rotation is applied to the copy sent
			core::CMatrix4<f32> p = Matrices[ETS_PROJECTION];
			p[12] = -1.f;
			p[13] = 1.f;
			p[14] = 0.f;
			p.setKnownIdentity(false);
			const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
			core::CMatrix4<f32> r;
			f32 angle = 0.f;
			core::vector3d<f32> t;
			switch (OrthoOrientation)
			{
			case EOO_90:
				angle = -90.f;
				t = core::vector3d<f32>(0.f, (f32)size.height, 0.f);
				break;
			case EOO_180:
				angle = 180.f;
				t = core::vector3d<f32>((f32)size.width, (f32)size.height, 0.f);
				break;
			default:
				angle = 90.f;
				t = core::vector3d<f32>((f32)size.width, 0.f, 0.f);
				break;
			}
			r.setRotationDegrees(core::vector3d<f32>(0.f, 0.f, angle));
			r.setTranslation(t);
			p = p * r;
			gl.MatrixMode(GL_PROJECTION);
			gl.LoadMatrixf(p.pointer());
		}
		else
		{
			gl.MatrixMode(GL_PROJECTION);
			gl.LoadMatrixf(Matrices[ETS_PROJECTION].pointer());
		}
		gl.MatrixMode(GL_MODELVIEW);
		MatrixChanged &= ~EMCH_PROJECTION;
	}

	if (DrawingBatch)
	{
		if (!force && (MatrixChanged & EMCH_BATCH_TEXTURE_IDENTITY))
			return;
		gl.MatrixMode(GL_TEXTURE);
		for (u32 i = 0; i < MaxTextureUnits; ++i)
		{
			setActiveTexture(i);
			gl.LoadIdentity();
		}
		MatrixChanged &= ~EMCH_TEXTURES;
		MatrixChanged |= EMCH_BATCH_TEXTURE_IDENTITY;
		gl.MatrixMode(GL_MODELVIEW);
		return;
	}

	if (force || (MatrixChanged & EMCH_BATCH_TEXTURE_IDENTITY))
	{
		MatrixChanged |= EMCH_TEXTURES;
		MatrixChanged &= ~EMCH_BATCH_TEXTURE_IDENTITY;
	}
	if (MatrixChanged & EMCH_TEXTURES)
	{
		gl.MatrixMode(GL_TEXTURE);
		for (u32 i = 0; i < MaxTextureUnits && i < MATERIAL_MAX_TEXTURES; ++i)
		{
			if (!(MatrixChanged & (1 << (ETS_TEXTURE_0 + i))))
				continue;
			setActiveTexture(i);
			const core::CMatrix4<f32>& m = Matrices[ETS_TEXTURE_0 + i];
			if (m.getKnownIdentity())
				gl.LoadIdentity();
			else
			{
				f32 glm[16];
				if (isRenderTarget(DynamicBatch->getMaterial().getTexture(i)))
					createGLTextureMatrix(glm, m * RenderTargetFlip);
				else
					createGLTextureMatrix(glm, m);
				gl.LoadMatrixf(glm);
			}
			MatrixChanged &= ~(1 << (ETS_TEXTURE_0 + i));
		}
		gl.MatrixMode(GL_MODELVIEW);
		MatrixChanged &= ~EMCH_TEXTURES;
	}
}

void CCommonGLDriver::setViewPort(const core::rect<s32>& area)
{
	core::rect<s32> vp = area;
	const core::dimension2d<s32>& rt = getCurrentRenderTargetSize();
	vp.bottomRight.Y = core::min_(vp.bottomRight.Y, rt.height);
	vp.topLeft.Y = core::min_(core::max_(vp.topLeft.Y, 0), vp.bottomRight.Y);
	vp.bottomRight.X = core::min_(vp.bottomRight.X, rt.width);
	vp.topLeft.X = core::min_(core::max_(vp.topLeft.X, 0), vp.bottomRight.X);
	if (vp.getHeight() > 0 && vp.getWidth() > 0)
		gl.Viewport(vp.topLeft.X, rt.height - vp.bottomRight.Y, vp.getWidth(), vp.getHeight());
	ViewPort = vp;
}

void CCommonGLDriver::OnResize(const core::dimension2d<s32>& size)
{
	CNullDriver::OnResize(size);
	gl.Viewport(0, 0, size.width, size.height);
}

const core::dimension2d<s32>& CCommonGLDriver::getCurrentRenderTargetSize() const
{
	return CurrentRenderTargetSize.width == 0 ? ScreenSize : CurrentRenderTargetSize;
}

void CCommonGLDriver::setOrthoOrientation(E_ORTHO_ORIENTATION orientation)
{
	OrthoOrientation = orientation;
}

E_ORTHO_ORIENTATION CCommonGLDriver::getOrthoOrientation()
{
	return OrthoOrientation;
}

void CCommonGLDriver::setOrientation3D(E_ORTHO_ORIENTATION orientation)
{
	Orientation3D = orientation;
}

E_ORTHO_ORIENTATION CCommonGLDriver::getOrientation3D()
{
	return Orientation3D;
}

void CCommonGLDriver::setScissor(const core::rect<s32>& r)
{
	flush();
	gl.Enable(GL_SCISSOR_TEST);
	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	const s32 W = size.width, H = size.height;
	const s32 x1 = r.topLeft.X, y1 = r.topLeft.Y;
	const s32 w = r.bottomRight.X - x1, h = r.bottomRight.Y - y1;
	switch (getOrientation3D())
	{
	case EOO_90:
		gl.Scissor(y1, x1, h, w);
		break;
	case EOO_180:
		gl.Scissor(W - x1 - w, y1, w, h);
		break;
	case EOO_270:
		gl.Scissor(W - y1 - h, H - x1 - w, h, w);
		break;
	default:
		gl.Scissor(x1, H - y1 - h, w, h);
		break;
	}
}

void CCommonGLDriver::resetScissor()
{
	gl.Disable(GL_SCISSOR_TEST);
}

void CCommonGLDriver::setDepthRange(f32 zNear, f32 zFar)
{
	flush();
	gl.DepthRangef(zNear, zFar);
}

void CCommonGLDriver::setColorMask(bool red, bool green, bool blue, bool alpha)
{
	flush();
	gl.ColorMask(red, green, blue, alpha);
}

// ---------------------------------------------------------------------------
// lights, fog, clip planes

void CCommonGLDriver::addDynamicLight(const SLight& light)
{
	if ((u32)(LastEnabledLight + 1) >= MaxLights)
		return;
	setTransform(ETS_WORLD, core::IdentityMatrix);
	applyMatricesChanges(false);
	++LastEnabledLight;
	CNullDriver::addDynamicLight(light);
	const GLenum n = GL_LIGHT0 + LastEnabledLight;
	GLfloat v[4];
	switch (light.Type)
	{
	case ELT_SPOT:
		v[0] = light.Direction.X;
		v[1] = light.Direction.Y;
		v[2] = light.Direction.Z;
		v[3] = 0.f;
		gl.Lightfv(n, GL_SPOT_DIRECTION, v);
		v[0] = light.Position.X;
		v[1] = light.Position.Y;
		v[2] = light.Position.Z;
		v[3] = 1.f;
		gl.Lightfv(n, GL_POSITION, v);
		gl.Lightf(n, GL_SPOT_EXPONENT, light.Falloff);
		gl.Lightf(n, GL_SPOT_CUTOFF, light.OuterCone);
		break;
	case ELT_DIRECTIONAL:
		v[0] = light.Direction.X;
		v[1] = light.Direction.Y;
		v[2] = light.Direction.Z;
		v[3] = 0.f;
		gl.Lightfv(n, GL_POSITION, v);
		gl.Lightf(n, GL_SPOT_EXPONENT, 0.f);
		gl.Lightf(n, GL_SPOT_CUTOFF, 180.f);
		break;
	case ELT_POINT:
		v[0] = light.Position.X;
		v[1] = light.Position.Y;
		v[2] = light.Position.Z;
		v[3] = 1.f;
		gl.Lightfv(n, GL_POSITION, v);
		gl.Lightf(n, GL_SPOT_EXPONENT, 0.f);
		gl.Lightf(n, GL_SPOT_CUTOFF, 180.f);
		break;
	default:
		break;
	}
	gl.Lightfv(n, GL_DIFFUSE, &light.DiffuseColor.r);
	gl.Lightfv(n, GL_SPECULAR, &light.SpecularColor.r);
	gl.Lightfv(n, GL_AMBIENT, &light.AmbientColor.r);
	gl.Lightf(n, GL_CONSTANT_ATTENUATION, light.Attenuation.X);
	gl.Lightf(n, GL_LINEAR_ATTENUATION, light.Attenuation.Y);
	gl.Lightf(n, GL_QUADRATIC_ATTENUATION, light.Attenuation.Z);
	gl.Enable(n);
}

void CCommonGLDriver::deleteAllDynamicLights()
{
	for (s32 i = 0; i <= LastEnabledLight; ++i)
		gl.Disable(GL_LIGHT0 + i);
	LastEnabledLight = -1;
	CNullDriver::deleteAllDynamicLights();
}

void CCommonGLDriver::setAmbientLight(const SColorf& color)
{
	CNullDriver::setAmbientLight(color);
	const GLfloat v[4] = {color.r, color.g, color.b, color.a};
	gl.LightModelfv(GL_LIGHT_MODEL_AMBIENT, v);
}

void CCommonGLDriver::setFog(SColor color, bool linearFog, f32 start, f32 end, f32 density, bool pixelFog,
	bool rangeFog)
{
	CNullDriver::setFog(color, linearFog, start, end, density, pixelFog, rangeFog);
	if (linearFog)
	{
		gl.Fogf(GL_FOG_MODE, GL_LINEAR);
		gl.Fogf(GL_FOG_START, start);
		gl.Fogf(GL_FOG_END, end);
	}
	else
	{
		gl.Fogf(GL_FOG_MODE, GL_EXP);
		gl.Fogf(GL_FOG_DENSITY, density);
	}
	gl.Hint(GL_FOG_HINT, pixelFog ? GL_NICEST : GL_FASTEST);
	GLfloat c[4];
	colorToFloats(color, c);
	gl.Fogfv(GL_FOG_COLOR, c);
}

bool CCommonGLDriver::setClipPlane(u32 index, const core::plane3d<f32>& plane, bool enable)
{
	if (index >= MaxUserClipPlanes)
		return false;
	UserClipPlanes[index] = plane;
	enableClipPlane(index, enable);
	return true;
}

void CCommonGLDriver::enableClipPlane(u32 index, bool enable)
{
	if (index >= MaxUserClipPlanes)
		return;
	flush();
	if (enable)
	{
		if (!UserClipPlaneEnabled[index])
		{
			uploadClipPlane(index);
			gl.Enable(GL_CLIP_PLANE0 + index);
		}
	}
	else
		gl.Disable(GL_CLIP_PLANE0 + index);
	UserClipPlaneEnabled[index] = enable;
}

void CCommonGLDriver::uploadClipPlane(u32 index)
{
	const core::plane3d<f32>& p = UserClipPlanes[index];
	const GLfloat e[4] = {p.normal.X, p.normal.Y, p.normal.Z, p.d};
	gl.ClipPlanef(GL_CLIP_PLANE0 + index, e);
}

} // namespace video
} // namespace ruv

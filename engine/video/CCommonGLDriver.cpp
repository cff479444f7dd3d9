#include "engine/video/CCommonGLDriver.h"

#include "engine/batch/IBatchList.h"
#include "engine/image/IImage.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/video/CCommonGLTexture.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/GLFunctions.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/ruvTexGen.h"
#include "engine/device/SVezirariCreationParameters.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cmath>
#include <cstring>

namespace ruv
{
namespace video
{

using namespace scene;

namespace
{

const f32 ColorScale = 0.003921569f;

// the largest vertex memory the dynamic batch is lent: 65,535 vertices of the widest layout
const u32 MaxDynamicVertexBytes = 65535u * 44u;

const GLenum ZBufferFuncMap[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
	GL_ALWAYS};
const u32 VertexStrides[4] = {36, 44, 60, 0};
const u32 IndexTypeSize[2] = {2, 4};
const GLenum VertexComponentTypeMap[7] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT, GL_FLOAT, GL_FLOAT,
	GL_FLOAT};
const GLenum HWMappingMap[4] = {0, GL_STATIC_DRAW, GL_DYNAMIC_DRAW, 0};
const u16 QuadIndices[6] = {0, 1, 2, 2, 1, 3};

// answers of getProcessBuffer; callers test the bit of value 4 (a buffer is ready)
enum
{
	EPBR_READY = 4,
	EPBR_READY_IN_BATCH = 5,
	EPBR_NO_BUFFER = 8,
	EPBR_OTHER_BUFFER = 9,
	EPBR_NOTHING_TO_PROCESS = 16
};

void colorToFloats(SColor c, GLfloat* out)
{
	out[0] = (f32)c.getRed() * ColorScale;
	out[1] = (f32)c.getGreen() * ColorScale;
	out[2] = (f32)c.getBlue() * ColorScale;
	out[3] = (f32)c.getAlpha() * ColorScale;
}

GLenum componentType(u32 type)
{
	return type < 7 ? VertexComponentTypeMap[type] : GL_FLOAT;
}

bool isRenderTarget(const ITexture* t)
{
	return t && (t->getTextureFlags() & ETF_RENDER_TARGET) != 0;
}

// the number of primitives an index list of `count` indices holds for a primitive type
u32 primitiveCountFor(E_PRIMITIVE_TYPE type, u32 count)
{
	switch (type)
	{
	case EPT_POINTS:
	case EPT_POINT_SPRITES:
	case EPT_LINE_LOOP:
	case EPT_POLYGON:
		return count;
	case EPT_LINE_STRIP:
		return count > 1 ? count - 1 : 0;
	case EPT_LINES:
		return count / 2;
	case EPT_TRIANGLE_STRIP:
	case EPT_TRIANGLE_FAN:
		return count > 2 ? count - 2 : 0;
	case EPT_TRIANGLES:
		return count / 3;
	case EPT_QUAD_STRIP:
		return count > 2 ? (count - 2) / 2 : 0;
	case EPT_QUADS:
		return count / 4;
	}
	return 0;
}

} // namespace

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
	: CNullDriver(io, params.WindowSize), CCommonGLExtensionHandler(), MatrixChanged(0), RenderMode(0),
	  OrthoOrientation(EOO_0), Orientation3D(EOO_0), ClearColor(0), ClearDepth(1.f), ResetRenderStates(true),
	  SavedBatchingOption(false), DrawingBatch(false), AppliedDrawingBatch(false), DynamicBatch(0),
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
		MatrixChanged |= 1 << ETS_VIEW;
		break;
	case ETS_WORLD:
		Matrices[ETS_WORLD] = mat;
		if (RenderMode != 1)
			MatrixChanged |= 1 << ETS_WORLD;
		break;
	case ETS_PROJECTION:
		flush();
		Matrices[ETS_PROJECTION] = mat;
		MatrixChanged |= 1 << ETS_PROJECTION;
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
	return (u32)state < 7 ? Matrices[state] : IdentityTransform;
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
			MatrixChanged |= 1 << ETS_VIEW;
		else if (!Matrices[ETS_WORLD].getKnownIdentity())
			MatrixChanged |= (1 << ETS_VIEW) | (1 << ETS_WORLD);
		AppliedDrawingBatch = DrawingBatch;
	}

	if (!force && !(MatrixChanged & 0x7F))
		return;

	if (force || (MatrixChanged & (1 << ETS_VIEW)) || ((MatrixChanged & (1 << ETS_WORLD)) && !DrawingBatch))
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
		MatrixChanged &= ~((1 << ETS_VIEW) | (1 << ETS_WORLD));
		for (u32 i = 0; i < UserClipPlanes.size(); ++i)
			if (UserClipPlaneEnabled[i])
				uploadClipPlane(i);
	}

	if (force || (MatrixChanged & (1 << ETS_PROJECTION)))
	{
		if (RenderMode == 1 && OrthoOrientation != EOO_0)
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
		MatrixChanged &= ~(1 << ETS_PROJECTION);
	}

	if (DrawingBatch)
	{
		if (!force && (MatrixChanged & 0x80))
			return;
		gl.MatrixMode(GL_TEXTURE);
		for (u32 i = 0; i < MaxTextureUnits; ++i)
		{
			setActiveTexture(i);
			gl.LoadIdentity();
		}
		MatrixChanged &= ~0x78;
		MatrixChanged |= 0x80;
		gl.MatrixMode(GL_MODELVIEW);
		return;
	}

	if (force || (MatrixChanged & 0x80))
	{
		MatrixChanged |= 0x78;
		MatrixChanged &= ~0x80;
	}
	if (MatrixChanged & 0x78)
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
		MatrixChanged &= ~0x78;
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
// materials and texture units

void CCommonGLDriver::setActiveTexture(u32 unit)
{
	const u32 e = GL_TEXTURE0 + unit;
	if (ExtensionShadow.ActiveTexture != e)
	{
		gl.ActiveTexture(e);
		ExtensionShadow.ActiveTexture = e;
	}
}

void CCommonGLDriver::setClientActiveTexture(u32 unit)
{
	const u32 e = GL_TEXTURE0 + unit;
	if (ExtensionShadow.ClientActiveTexture != e)
	{
		gl.ClientActiveTexture(e);
		ExtensionShadow.ClientActiveTexture = e;
	}
}

void CCommonGLDriver::setTexEnv(u32 pname, u32 value)
{
	const u32 unit = ExtensionShadow.ActiveTexture - GL_TEXTURE0;
	if (unit >= MATERIAL_MAX_TEXTURES)
		return;
	SShadowState::STexEnv& t = ShadowState.TexEnv[unit];
	u32* field = 0;
	switch (pname)
	{
	case GL_TEXTURE_ENV_MODE:
		field = &t.Mode;
		break;
	case GL_COMBINE_RGB:
		field = &t.CombineRGB;
		break;
	case GL_COMBINE_ALPHA:
		field = &t.CombineAlpha;
		break;
	case GL_SRC0_RGB:
	case GL_SRC1_RGB:
	case GL_SRC2_RGB:
		field = &t.Source[pname - GL_SRC0_RGB].RGB;
		break;
	case GL_SRC0_ALPHA:
	case GL_SRC1_ALPHA:
	case GL_SRC2_ALPHA:
		field = &t.Source[pname - GL_SRC0_ALPHA].Alpha;
		break;
	case GL_OPERAND0_RGB:
	case GL_OPERAND1_RGB:
	case GL_OPERAND2_RGB:
		field = &t.Source[pname - GL_OPERAND0_RGB].OperandRGB;
		break;
	case GL_OPERAND0_ALPHA:
	case GL_OPERAND1_ALPHA:
	case GL_OPERAND2_ALPHA:
		field = &t.Source[pname - GL_OPERAND0_ALPHA].OperandAlpha;
		break;
	default:
		return;
	}
	if (*field != value)
	{
		gl.TexEnvi(GL_TEXTURE_ENV, pname, (GLint)value);
		*field = value;
	}
}

void CCommonGLDriver::setTexEnvScale(u32 pname, f32 value)
{
	const u32 unit = ExtensionShadow.ActiveTexture - GL_TEXTURE0;
	if (unit >= MATERIAL_MAX_TEXTURES)
		return;
	// GL refuses any scale but 1, 2 and 4; sending one would leave the shadow wrong
	if (value != 1.f && value != 2.f && value != 4.f)
		value = 1.f;
	SShadowState::STexEnv& t = ShadowState.TexEnv[unit];
	f32* field = pname == GL_RGB_SCALE ? &t.RGBScale : pname == GL_ALPHA_SCALE ? &t.AlphaScale : 0;
	if (field && *field != value)
	{
		gl.TexEnvf(GL_TEXTURE_ENV, pname, value);
		*field = value;
	}
}

void CCommonGLDriver::setSoftTexGen(u32 set, u32 mode)
{
	if (set >= MATERIAL_MAX_TEXTURES)
		return;
	if (mode)
		SoftTexGenMask |= 1u << set;
	else
		SoftTexGenMask &= ~(1u << set);
	SoftTexGenMode[set] = mode;
}

bool CCommonGLDriver::setTexture(u32 stage, const ITexture* texture)
{
	if (stage >= MaxTextureUnits)
		return false;
	if (texture == CurrentTexture[stage])
	{
		if (texture && (texture->getTextureFlags() & 0xFF))
			static_cast<const CCommonGLTexture*>(texture)->updateParameters();
		return true;
	}
	setActiveTexture(stage);
	CurrentTexture[stage] = texture;
	if (!texture)
	{
		gl.Disable(GL_TEXTURE_2D);
		return true;
	}
	if (texture->getDriverType() != getDriverType())
	{
		CurrentTexture[stage] = 0;
		gl.Disable(GL_TEXTURE_2D);
		os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
		return false;
	}
	++TextureBindings;
	gl.Enable(GL_TEXTURE_2D);
	const CCommonGLTexture* t = static_cast<const CCommonGLTexture*>(texture);
	gl.BindTexture(GL_TEXTURE_2D, t->getOpenGLTextureName());
	if (texture->getTextureFlags() & 0xFF)
		t->updateParameters();
	return true;
}

bool CCommonGLDriver::unbindTexture(u32 stage)
{
	if (stage >= MaxTextureUnits)
		return false;
	if (!CurrentTexture[stage])
		return true;
	setActiveTexture(stage);
	CurrentTexture[stage] = 0;
	gl.Disable(GL_TEXTURE_2D);
	return true;
}

bool CCommonGLDriver::disableTextures(u32 fromStage)
{
	bool result = true;
	for (u32 i = fromStage; i < MaxTextureUnits; ++i)
		result &= unbindTexture(i);
	return result;
}

u32 CCommonGLDriver::layoutMaskFor(const SMaterial& m) const
{
	const IMaterialRenderer* r = getMaterialRenderer(m.getMaterialType());
	u32 mask = r ? r->getVertexAttributeMask() : 0;
	if (m.getFlag(EMF_LIGHTING))
	{
		mask |= EVA_NORMAL;
		if (!m.getFlag(EMF_COLOR_MATERIAL))
			mask &= ~(u32)EVA_COLOR0;
	}
	for (u32 n = 0; n < 4; ++n)
		if ((mask & (EVA_TEXCOORD0 << n)) && !m.getTexture(n))
			mask &= ~(u32)(EVA_TEXCOORD0 << n);
	return mask;
}

void CCommonGLDriver::commitLayout(const SMaterial& m)
{
	const u32 mask = layoutMaskFor(m);
	if (mask != DynamicBatch->getVertexAttributeMask())
		DynamicBatch->commitMaterialChanges(mask);
	const u32 stride = DynamicBatch->getComponentArrays().Position.Stride;
	const CBatchBuffer::CBuffers& b = DynamicBatch->Buffers;
	const u32 room = stride ? (u32)(b.VertexCapacityEnd - b.VertexBegin) / stride : 0;
	CurrentSegmentLimit = core::min_(MaxBatchSegmentSize, room);
}

namespace
{

// whether a new material draws differently from the batch's (texture matrices aside)
bool materialsDiffer(const SMaterial& m, const SMaterial& b, bool diffuseByM)
{
	if (m.getHashValue() != b.getHashValue() || m.getMaterialType() != b.getMaterialType() ||
		m.getAmbientColor() != b.getAmbientColor() || m.getEmissiveColor() != b.getEmissiveColor() ||
		m.getSpecularColor() != b.getSpecularColor() || m.getShininess() != b.getShininess() ||
		m.getThickness() != b.getThickness() || m.getFlags() != b.getFlags() ||
		m.getZBufferFunc() != b.getZBufferFunc())
		return true;
	const SMaterial& d = diffuseByM ? m : b;
	if (!d.getFlag(EMF_COLOR_MATERIAL) && m.getDiffuseColor() != b.getDiffuseColor())
		return true;
	if (m.getMaterialTypeParam() != b.getMaterialTypeParam() ||
		m.getMaterialTypeParam2() != b.getMaterialTypeParam2() ||
		m.getPolygonOffsetFactor() != b.getPolygonOffsetFactor() ||
		m.getPolygonOffsetUnits() != b.getPolygonOffsetUnits())
		return true;
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (m.getTexture(i) != b.getTexture(i))
			return true;
	return false;
}

} // namespace

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
	setCurrentMaterial(material);
}

void CCommonGLDriver::setCurrentMaterial(const SMaterial& m)
{
	SMaterial& b = DynamicBatch->getMaterial();
	// refreshing the caller's key once spares the copy a refresh at every draw
	m.getHashValue();
	if (getOption(EDO_BATCHING) && materialsDiffer(m, b, true))
		flush();
	b = m;
	commitLayout(b);

	const u32 mask = DynamicBatch->getVertexAttributeMask() >> 4;
	u32 highest = 0;
	for (u32 n = 0; n < 4; ++n)
		if (mask & (1u << n))
			highest = n + 1;
	for (u32 n = 0; n < highest; ++n)
	{
		const E_TRANSFORMATION_STATE state = (E_TRANSFORMATION_STATE)(ETS_TEXTURE_0 + n);
		if (const core::CMatrix4<f32>* tm = m.getTextureMatrix(n))
			setTransform(state, *tm);
		else if (!Matrices[state].getKnownIdentity() || isRenderTarget(m.getTexture(n)))
			setTransform(state, core::IdentityMatrix);
	}
}

void CCommonGLDriver::setRenderStates3DMode()
{
	if (RenderMode != 2)
	{
		gl.Disable(GL_BLEND);
		gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		ResetRenderStates = true;
		MatrixChanged |= 7;
	}
	setRenderStates2DMode();
	RenderMode = 2;
}

void CCommonGLDriver::setRenderStates2DMode()
{
	SMaterial& b = DynamicBatch->getMaterial();
	if (ResetRenderStates || !(b == AppliedMaterial))
	{
		if (b.getMaterialType() != AppliedMaterial.getMaterialType())
			if (IMaterialRenderer* r = getMaterialRenderer(AppliedMaterial.getMaterialType()))
				r->onUnsetMaterial();
		if (IMaterialRenderer* r = getMaterialRenderer(b.getMaterialType()))
			r->onSetMaterial(b, AppliedMaterial, ResetRenderStates, this);
		AppliedMaterial = b;
		ResetRenderStates = false;
	}
	if (IMaterialRenderer* r = getMaterialRenderer(AppliedMaterial.getMaterialType()))
		r->onRender(this, EVT_STANDARD);
}

void CCommonGLDriver::setBasicRenderStates(const SMaterial& m, const SMaterial& last, bool reset)
{
	SShadowState::SMaterial& s = ShadowState.Material;
	GLfloat c[4];
	if (reset || m.getFlag(EMF_LIGHTING))
	{
		if (m.getAmbientColor() != s.Ambient)
		{
			colorToFloats(m.getAmbientColor(), c);
			gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
			s.Ambient = m.getAmbientColor();
		}
		if (m.getFlag(EMF_COLOR_MATERIAL))
		{
			if (!ShadowState.ColorMaterial)
			{
				gl.Enable(GL_COLOR_MATERIAL);
				ShadowState.ColorMaterial = true;
			}
			s.Diffuse = m.getDiffuseColor();
		}
		else
		{
			if (m.getDiffuseColor() != s.Diffuse)
			{
				colorToFloats(m.getDiffuseColor(), c);
				gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
				s.Diffuse = m.getDiffuseColor();
			}
			if (ShadowState.ColorMaterial)
			{
				gl.Disable(GL_COLOR_MATERIAL);
				colorToFloats(s.Ambient, c);
				gl.Materialfv(GL_FRONT_AND_BACK, GL_AMBIENT, c);
				colorToFloats(s.Diffuse, c);
				gl.Materialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, c);
				ShadowState.ColorMaterial = false;
			}
		}
		if (m.getShininess() != s.Shininess)
		{
			gl.Materialf(GL_FRONT_AND_BACK, GL_SHININESS, m.getShininess());
			s.Shininess = m.getShininess();
		}
		if (m.getShininess() != 0.f && m.getSpecularColor() != s.Specular)
		{
			colorToFloats(m.getSpecularColor(), c);
			gl.Materialfv(GL_FRONT_AND_BACK, GL_SPECULAR, c);
			s.Specular = m.getSpecularColor();
		}
		if (m.getEmissiveColor() != s.Emission)
		{
			colorToFloats(m.getEmissiveColor(), c);
			gl.Materialfv(GL_FRONT_AND_BACK, GL_EMISSION, c);
			s.Emission = m.getEmissiveColor();
		}
	}

	if (reset || m.getFlag(EMF_GOURAUD_SHADING) != last.getFlag(EMF_GOURAUD_SHADING))
		gl.ShadeModel(m.getFlag(EMF_GOURAUD_SHADING) ? GL_SMOOTH : GL_FLAT);

	if (reset || m.getFlag(EMF_LIGHTING) != last.getFlag(EMF_LIGHTING))
		m.getFlag(EMF_LIGHTING) ? gl.Enable(GL_LIGHTING) : gl.Disable(GL_LIGHTING);

	if (reset || m.getFlag(EMF_ZBUFFER) != last.getFlag(EMF_ZBUFFER))
		m.getFlag(EMF_ZBUFFER) ? gl.Enable(GL_DEPTH_TEST) : gl.Disable(GL_DEPTH_TEST);

	if (reset || (m.getZBufferFunc() & 7) != (last.getZBufferFunc() & 7))
		gl.DepthFunc(ZBufferFuncMap[m.getZBufferFunc() & 7]);

	{
		bool write = m.getFlag(EMF_ZWRITE_ENABLE);
		if (write && !getOption(EDO_ALLOW_ZWRITE_ON_TRANSPARENT))
		{
			const IMaterialRenderer* r = getMaterialRenderer(m.getMaterialType());
			if (r && r->isTransparent())
				write = false;
		}
		if (write != ShadowState.DepthMask)
		{
			gl.DepthMask(write ? GL_TRUE : GL_FALSE);
			ShadowState.DepthMask = write;
		}
	}

	if (reset || m.getFlag(EMF_BACK_FACE_CULLING) != last.getFlag(EMF_BACK_FACE_CULLING) ||
		m.getFlag(EMF_FRONT_FACE_CULLING) != last.getFlag(EMF_FRONT_FACE_CULLING))
	{
		const bool back = m.getFlag(EMF_BACK_FACE_CULLING), front = m.getFlag(EMF_FRONT_FACE_CULLING);
		if (back || front)
		{
			gl.CullFace(back && front ? GL_FRONT_AND_BACK : back ? GL_BACK : GL_FRONT);
			gl.Enable(GL_CULL_FACE);
		}
		else
			gl.Disable(GL_CULL_FACE);
	}

	if (reset || m.getFlag(EMF_FOG_ENABLE) != last.getFlag(EMF_FOG_ENABLE))
		m.getFlag(EMF_FOG_ENABLE) ? gl.Enable(GL_FOG) : gl.Disable(GL_FOG);

	if (reset || m.getFlag(EMF_NORMALIZE_NORMALS) != last.getFlag(EMF_NORMALIZE_NORMALS))
		m.getFlag(EMF_NORMALIZE_NORMALS) ? gl.Enable(GL_NORMALIZE) : gl.Disable(GL_NORMALIZE);

	if (reset || m.getThickness() != last.getThickness())
	{
		gl.PointSize(m.getThickness());
		gl.LineWidth(m.getThickness());
	}

	setActiveTexture(0);
}

// ---------------------------------------------------------------------------
// drawing

void CCommonGLDriver::setOption(u32 option, bool value)
{
	const bool wasBatching = getOption(EDO_BATCHING);
	CNullDriver::setOption(option, value);
	if (wasBatching && !value && (option & EDO_BATCHING))
		flush();
	// batching stays on while a scene is compiled
	if (CompileData)
		CNullDriver::setOption(EDO_BATCHING, true);
}

void CCommonGLDriver::setDynamicBatchCapatity(u32 vertexBytes, u32 indexBytes)
{
	DynamicVertexBytes = vertexBytes;
	DynamicIndexBytes = indexBytes;
}

void CCommonGLDriver::setMaxBatchSegmentSize(u32 size)
{
	MaxBatchSegmentSize = size;
}

void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb)
		return;
	if (!CompileData)
	{
		if (SHWBufferLink* link = getBufferLink(mb))
		{
			drawHardwareBuffer(link);
			return;
		}
	}
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
		primitiveCountFor(mb->getPrimitiveType(), mb->getIndexCount()), mb->getVertexType(), mb->getPrimitiveType(),
		mb->getIndexType(), &const_cast<scene::IMeshBuffer*>(mb)->Binding);
	if (CompileData && CompileBatch >= 0)
	{
		scene::SCompileInfo info;
		info.MeshBuffer = const_cast<scene::IMeshBuffer*>(mb);
		static_cast<scene::CBatchListCompileData*>(CompileData)
			->BatchList->setSegmentCompileInfo((u32)CompileBatch, CompileSegment, info);
	}
}

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	IDriverBinding** binding)
{
	drawBatchedOrDirect(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, binding);
}

void CCommonGLDriver::drawBatchedOrDirect(const void* vertices, const void* indexList, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	IDriverBinding** binding)
{
	const bool batching = getOption(EDO_BATCHING);
	// a list without indices is never batched: the batch holds indexed triangles only
	if (batching && indexList && vertices && primitiveCount &&
		(pType == EPT_TRIANGLE_STRIP || pType == EPT_TRIANGLE_FAN || pType == EPT_TRIANGLES) && iType == EIT_16BIT &&
		vertexEnd > vertexStart && vertexEnd - vertexStart < CurrentSegmentLimit && vertexEnd <= 0x10000)
	{
		CBatchBuffer::CBuffers& b = DynamicBatch->Buffers;
		const u32 stride = DynamicBatch->getComponentArrays().Position.Stride;
		const u32 v = stride * (vertexEnd - vertexStart);
		if (v > (u32)(b.VertexCapacityEnd - b.VertexEnd) || (u32)(b.VertexEnd - b.VertexBegin) + v > stride * 65535u ||
			3 * primitiveCount > (u32)(b.IndexCapacityEnd - b.IndexEnd))
			flush();
		// a list bigger than the whole batch cannot be appended even to an empty one
		if (v <= (u32)(b.VertexCapacityEnd - b.VertexEnd) && 3 * primitiveCount <= (u32)(b.IndexCapacityEnd - b.IndexEnd))
		{
			const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
			if (vType != EVT_COMPONENT_ARRAYS)
			{
				// the batch copies the colours from the vertices themselves: no packed copy needed
				WorkingArrays.assign(vertices, vType);
				arrays = &WorkingArrays;
			}
			const u32 indexStart = DynamicBatch->append(static_cast<const u16*>(indexList), (u16)vertexStart,
				primitiveCount, pType);
			const u32 first = DynamicBatch->append(*arrays, (u16)vertexStart, (u16)vertexEnd);
			if (CompileData)
			{
				scene::IBatchList* list = static_cast<scene::CBatchListCompileData*>(CompileData)->BatchList;
				if (CompileBatch == -1)
					CompileBatch = (s32)list->addBatch();
				CompileSegment = list->addSegment((u32)CompileBatch, (u16)first,
					(u16)(first + (vertexEnd - vertexStart)), indexStart, indexStart + 3 * primitiveCount);
				if (binding)
				{
					SBinding* bd = ensureBinding(binding);
					bd->BatchList = list;
					bd->BatchId = (u32)CompileBatch;
					bd->SegmentId = CompileSegment;
				}
			}
			return;
		}
	}
	if (CompileData)
		return;
	if (batching && !getOption(EDO_NO_FLUSH_BEFORE_DIRECT_DRAW))
		flush();
	drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, false);
}

bool CCommonGLDriver::convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType,
	void*& colorBuffer)
{
	WorkingArrays.assign(vertices, vType);
	if (colorBuffer)
		ruv::releaseProcessBuffer(colorBuffer);
	colorBuffer = ruv::allocProcessBuffer((s32)(4 * vertexEnd));
	if (!colorBuffer)
	{
		os::Printer::log("color buffer too large", ELL_ERROR);
		return false;
	}
	const u32 stride = VertexStrides[vType < 4 ? vType : 0];
	const u8* src = static_cast<const u8*>(vertices) + 24;
	u32* dst = static_cast<u32*>(colorBuffer);
	for (u32 i = vertexStart; i < vertexEnd; ++i)
		std::memcpy(dst + i, src + i * stride, 4);
	WorkingArrays.Color0.Data = colorBuffer;
	WorkingArrays.Color0.Stride = 4;
	return true;
}

u16* CCommonGLDriver::narrowIndices(const void* indexList, u32 indexCount, bool)
{
	const u32* src = static_cast<const u32*>(indexList);
	for (u32 i = 0; i < indexCount; ++i)
		if (src[i] > 0xFFFF)
		{
			os::Printer::log("Could not draw 32-bit indices above 65535 with 16-bit GL indices.", ELL_ERROR);
			return 0;
		}
	u16* out = static_cast<u16*>(ruv::allocProcessBuffer((s32)(indexCount * 2)));
	if (!out)
		return 0;
	for (u32 i = 0; i < indexCount; ++i)
		out[i] = (u16)src[i];
	return out;
}

namespace
{

// how many indices a draw of n primitives reads
u32 indexCountFor(E_PRIMITIVE_TYPE type, u32 n)
{
	switch (type)
	{
	case EPT_POINTS:
	case EPT_POINT_SPRITES:
	case EPT_LINE_LOOP:
	case EPT_POLYGON:
		return n;
	case EPT_LINE_STRIP:
		return n + 1;
	case EPT_LINES:
		return 2 * n;
	case EPT_TRIANGLE_STRIP:
	case EPT_TRIANGLE_FAN:
		return n + 2;
	case EPT_TRIANGLES:
		return 3 * n;
	case EPT_QUAD_STRIP:
		return 2 * n + 2;
	case EPT_QUADS:
		return 4 * n;
	}
	return 0;
}

// draws `count` indices from position `first` of the list, from the bound element
// buffer, or, without a list, the vertices from vertexStart + first on
struct SIndexedDraw
{
	const u16* Indices;
	bool FromElementBuffer;
	u32 VertexStart;

	void draw(GLenum mode, u32 first, u32 count) const
	{
		if (Indices)
			gl.DrawElements(mode, (GLsizei)count, GL_UNSIGNED_SHORT, Indices + first);
		else if (FromElementBuffer)
			gl.DrawElements(mode, (GLsizei)count, GL_UNSIGNED_SHORT, (const void*)(uintptr_t)(first * 2));
		else
			gl.DrawArrays(mode, (GLint)(VertexStart + first), (GLsizei)count);
	}
	//! Whether single indices can be read on the client side.
	bool readable() const { return Indices || !FromElementBuffer; }
	u16 index(u32 i) const { return Indices ? Indices[i] : (u16)(VertexStart + i); }
};

} // namespace

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	bool fromBufferObject)
{
	applyMatricesChanges(ResetRenderStates);
	if (vertexStart == vertexEnd || primitiveCount == 0 || !checkPrimitiveCount(primitiveCount))
		return;

	CNullDriver::drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType,
		iType, (IDriverBinding**)0);

	void* colorBuffer = 0;
	const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
	if (RenderMode == 1)
	{
		--DrawCalls;
		++DrawCalls2D;
		setRenderStates2DMode();
	}
	else
	{
		if (vType != EVT_COMPONENT_ARRAYS)
		{
			// from a buffer object the colours are read where they lie in the interleaved
			// vertex: a packed copy in client memory has no offset inside the buffer
			if (fromBufferObject)
				WorkingArrays.assign(vertices, vType);
			else
				convertVertexType(vertices, vertexStart, vertexEnd, vType, colorBuffer);
			arrays = &WorkingArrays;
		}
		setRenderStates3DMode();
	}

	// vertices released to a buffer object that could not be kept: nothing to read here
	if (!arrays->Position.Data && !fromBufferObject)
	{
		if (colorBuffer)
			ruv::releaseProcessBuffer(colorBuffer);
		return;
	}

	u32 mask = DynamicBatch->getVertexAttributeMask();
	if (pType == EPT_POINTS || pType == EPT_POINT_SPRITES)
		mask &= EVA_POSITION | EVA_COLOR0 | 0x08;

	void* texGen[MATERIAL_MAX_TEXTURES] = {0, 0, 0, 0};
	const u32 g = (mask >> 4) & SoftTexGenMask;
	if (g)
	{
		if (fromBufferObject)
			os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
				ELL_WARNING);
		else
		{
			if (arrays != &WorkingArrays)
			{
				WorkingArrays = *arrays;
				arrays = &WorkingArrays;
			}
			softTexGen(g, texGen, WorkingArrays, vertexStart, vertexEnd);
		}
	}

	bool textureMatrixModeUsed = false;
	mask = setupArrays(mask, *arrays, fromBufferObject, textureMatrixModeUsed);

	// GL ES draws only 16-bit indices: 32-bit lists are narrowed when every index fits
	u16* narrowed = 0;
	if (iType == EIT_32BIT && indexList)
	{
		narrowed = narrowIndices(indexList, indexCountFor(pType, primitiveCount), fromBufferObject);
		if (!narrowed)
		{
			unsetupArrays(mask, *arrays, textureMatrixModeUsed);
			for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
				if (texGen[i])
					ruv::releaseProcessBuffer(texGen[i]);
			if (colorBuffer)
				ruv::releaseProcessBuffer(colorBuffer);
			return;
		}
		indexList = narrowed;
		iType = EIT_16BIT;
	}

	drawPrimitives(indexList, primitiveCount, pType, iType, vertexStart, vertexEnd);

	if (narrowed)
		ruv::releaseProcessBuffer(narrowed);
	unsetupArrays(mask, *arrays, textureMatrixModeUsed);
	for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
		if (texGen[i])
			ruv::releaseProcessBuffer(texGen[i]);
	if (colorBuffer)
		ruv::releaseProcessBuffer(colorBuffer);
}

void CCommonGLDriver::drawPrimitives(const void* indexList, u32 n, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	u32 vertexStart, u32 vertexEnd)
{
	const SMaterial& m = DynamicBatch->getMaterial();
	SIndexedDraw d;
	d.Indices = static_cast<const u16*>(indexList);
	// an index list held in a bound element buffer is given as offset 0
	d.FromElementBuffer = !indexList && ShadowState.ElementArrayBuffer != 0;
	d.VertexStart = vertexStart;
	(void)iType;
	(void)vertexEnd;

	const bool wire = m.getFlag(EMF_WIREFRAME);
	const bool points = !wire && m.getFlag(EMF_POINTCLOUD);

	switch (pType)
	{
	case EPT_POINTS:
	case EPT_POINT_SPRITES:
	{
		GLfloat maxSize = 0.f;
		gl.GetFloatv(GL_POINT_SIZE_MAX, &maxSize);
		gl.PointParameterf(GL_POINT_FADE_THRESHOLD_SIZE, 60.f);
		gl.PointSize(m.getThickness());
		const bool sprites = pType == EPT_POINT_SPRITES &&
			(queryOpenGLFeature(IRR_ARB_point_sprite) || queryOpenGLFeature(IRR_OES_point_sprite));
		if (sprites)
		{
			gl.Enable(GL_POINT_SPRITE_OES);
			gl.TexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 1.f);
		}
		gl.DrawArrays(GL_POINTS, 0, (GLsizei)n);
		if (sprites)
		{
			gl.TexEnvf(GL_POINT_SPRITE_OES, GL_COORD_REPLACE_OES, 0.f);
			gl.Disable(GL_POINT_SPRITE_OES);
		}
		break;
	}
	case EPT_LINE_STRIP:
		d.draw(GL_LINE_STRIP, 0, n + 1);
		break;
	case EPT_LINE_LOOP:
		d.draw(GL_LINE_LOOP, 0, n);
		break;
	case EPT_LINES:
		d.draw(GL_LINES, 0, 2 * n);
		break;
	case EPT_TRIANGLE_STRIP:
		if (wire)
			for (u32 i = 0; i < n; ++i)
				d.draw(GL_LINE_LOOP, i, 3);
		else if (points)
			d.draw(GL_POINTS, 0, n + 2);
		else
			d.draw(GL_TRIANGLE_STRIP, 0, n + 2);
		break;
	case EPT_TRIANGLE_FAN:
		if (wire)
		{
			// each triangle of the fan outlined: (s0, s[i+1], s[i+2])
			for (u32 i = 0; i < n; ++i)
			{
				if (!d.readable())
					break;
				const u16 loop[3] = {d.index(0), d.index(i + 1), d.index(i + 2)};
				gl.DrawElements(GL_LINE_LOOP, 3, GL_UNSIGNED_SHORT, loop);
			}
		}
		else if (points)
			d.draw(GL_POINTS, 0, n + 2);
		else
			d.draw(GL_TRIANGLE_FAN, 0, n + 2);
		break;
	case EPT_TRIANGLES:
		if (wire)
			for (u32 i = 0; i < n; ++i)
				d.draw(GL_LINE_LOOP, 3 * i, 3);
		else if (points)
			d.draw(GL_POINTS, 0, 3 * n);
		else
			d.draw(GL_TRIANGLES, 0, 3 * n);
		break;
	case EPT_QUAD_STRIP:
		if (wire)
		{
			for (u32 i = 0; i < n; ++i)
			{
				const u32 k = 2 * i;
				if (!d.readable())
					break;
				const u16 loop[4] = {d.index(k), d.index(k + 1), d.index(k + 3), d.index(k + 2)};
				gl.DrawElements(GL_LINE_LOOP, 4, GL_UNSIGNED_SHORT, loop);
			}
		}
		else if (points)
			d.draw(GL_POINTS, 0, 2 * n + 2);
		else
			d.draw(GL_TRIANGLE_STRIP, 0, 2 * n + 2);
		break;
	case EPT_QUADS:
		if (points)
			d.draw(GL_POINTS, 0, 4 * n);
		else
			for (u32 i = 0; i < n; ++i)
				d.draw(wire ? GL_LINE_LOOP : GL_TRIANGLE_FAN, 4 * i, 4);
		break;
	case EPT_POLYGON:
		if (wire)
			d.draw(GL_LINE_LOOP, 0, n);
		else if (points)
			d.draw(GL_POINTS, 0, n);
		else
			d.draw(GL_TRIANGLE_FAN, 0, n);
		break;
	default:
		break;
	}
}

u32 CCommonGLDriver::setupArrays(u32 mask, const S3DVertexComponentArrays& in, bool fromBufferObject,
	bool& textureMatrixModeUsed)
{
	const S3DVertexComponentArrays* a = &in;
	if (fromBufferObject)
	{
		if (&in != &WorkingArrays)
			WorkingArrays = in;
		const uintptr_t base = (uintptr_t)WorkingArrays.Position.Data;
		WorkingArrays.Position.Data = 0;
		if (WorkingArrays.Normal.Data)
			WorkingArrays.Normal.Data = (void*)((uintptr_t)WorkingArrays.Normal.Data - base);
		for (u32 i = 0; i < 2; ++i)
			if (WorkingArrays.TexCoord[i].Data)
				WorkingArrays.TexCoord[i].Data = (void*)((uintptr_t)WorkingArrays.TexCoord[i].Data - base);
		if (WorkingArrays.Color0.Data)
			WorkingArrays.Color0.Data = (void*)((uintptr_t)WorkingArrays.Color0.Data - base);
		a = &WorkingArrays;
	}
	const u32 d = mask ^ EnabledArrays;

	if (a->Position.Type != ECT_FLOAT)
	{
		gl.PushMatrix();
		core::CMatrix4<f32> decode;
		decode[0] = a->PositionScale[0];
		decode[5] = a->PositionScale[1];
		decode[10] = a->PositionScale[2];
		decode[12] = a->PositionOffset[0];
		decode[13] = a->PositionOffset[1];
		decode[14] = a->PositionOffset[2];
		gl.MultMatrixf(decode.pointer());
	}
	gl.VertexPointer(3, componentType(a->Position.Type), (GLsizei)a->Position.Stride, a->Position.Data);

	if (mask & EVA_NORMAL)
	{
		if (a->Normal.Data || fromBufferObject)
		{
			if (d & EVA_NORMAL)
				gl.EnableClientState(GL_NORMAL_ARRAY);
			gl.NormalPointer(componentType(a->Normal.Type), (GLsizei)a->Normal.Stride, a->Normal.Data);
		}
		else
		{
			os::Printer::log("missing normal component", ELL_WARNING);
			if (EnabledArrays & EVA_NORMAL)
				gl.DisableClientState(GL_NORMAL_ARRAY);
			gl.Normal3f(0.f, 0.f, 1.f);
			mask &= ~(u32)EVA_NORMAL;
		}
	}
	else if (d & EVA_NORMAL)
		gl.DisableClientState(GL_NORMAL_ARRAY);

	for (u32 n = 0; n < 2; ++n)
	{
		const u32 bit = EVA_TEXCOORD0 << n;
		if (!((mask | d) & bit))
			continue;
		if (mask & bit)
		{
			setClientActiveTexture(n);
			const S3DVertexComponentArrays::STexCoordComponent& t = a->TexCoord[n];
			if (t.Data || (fromBufferObject && in.TexCoord[n].Data))
			{
				if (d & bit)
					gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
				if (t.Type != ECT_FLOAT)
				{
					if (!textureMatrixModeUsed)
					{
						gl.MatrixMode(GL_TEXTURE);
						textureMatrixModeUsed = true;
					}
					setActiveTexture(n);
					gl.PushMatrix();
					core::CMatrix4<f32> decode;
					decode[0] = t.Scale[0];
					decode[5] = t.Scale[1];
					decode[12] = t.Offset[0];
					decode[13] = t.Offset[1];
					gl.MultMatrixf(decode.pointer());
				}
				gl.TexCoordPointer(2, componentType(t.Type), (GLsizei)t.Stride, t.Data);
			}
			else
			{
				os::Printer::log("missing tex coord component", ELL_WARNING);
				mask &= ~bit;
				if (EnabledArrays & bit)
					gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
			}
		}
		else
		{
			setClientActiveTexture(n);
			gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
		}
	}

	if (mask & EVA_COLOR0)
	{
		const SMaterial& m = DynamicBatch->getMaterial();
		if ((!a->Color0.Data && !fromBufferObject) ||
			(m.getFlag(EMF_LIGHTING) && !m.getColorMaterialRequest()))
		{
			if (EnabledArrays & EVA_COLOR0)
				gl.DisableClientState(GL_COLOR_ARRAY);
			const SColor c = m.getDiffuseColor();
			gl.Color4ub((GLubyte)c.getRed(), (GLubyte)c.getGreen(), (GLubyte)c.getBlue(), (GLubyte)c.getAlpha());
			mask &= ~(u32)EVA_COLOR0;
		}
		else
		{
			if (d & EVA_COLOR0)
				gl.EnableClientState(GL_COLOR_ARRAY);
			gl.Color4ub(255, 255, 255, 255);
			gl.ColorPointer(4, componentType(a->Color0.Type), (GLsizei)a->Color0.Stride, a->Color0.Data);
		}
	}
	else if (d & EVA_COLOR0)
		gl.DisableClientState(GL_COLOR_ARRAY);

	return mask;
}

void CCommonGLDriver::unsetupArrays(u32 mask, const S3DVertexComponentArrays& a, bool textureMatrixModeUsed)
{
	for (u32 n = 0; n < 2; ++n)
		if ((mask & (EVA_TEXCOORD0 << n)) && a.TexCoord[n].Type != ECT_FLOAT)
		{
			setClientActiveTexture(n);
			setActiveTexture(n);
			gl.PopMatrix();
		}
	if (textureMatrixModeUsed)
		gl.MatrixMode(GL_MODELVIEW);
	if (a.Position.Type != ECT_FLOAT)
		gl.PopMatrix();
	EnabledArrays = mask;
}

void CCommonGLDriver::setupArrayEnables(u32 mask)
{
	const u32 d = mask ^ EnabledArrays;
	if (d & EVA_NORMAL)
		(mask & EVA_NORMAL) ? gl.EnableClientState(GL_NORMAL_ARRAY) : gl.DisableClientState(GL_NORMAL_ARRAY);
	if (d & EVA_COLOR0)
		(mask & EVA_COLOR0) ? gl.EnableClientState(GL_COLOR_ARRAY) : gl.DisableClientState(GL_COLOR_ARRAY);
	for (u32 n = 0; n < 2; ++n)
		if (d & (EVA_TEXCOORD0 << n))
		{
			setClientActiveTexture(n);
			(mask & (EVA_TEXCOORD0 << n)) ? gl.EnableClientState(GL_TEXTURE_COORD_ARRAY)
										  : gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
		}
	EnabledArrays = mask;
}

void CCommonGLDriver::resetArraysToPositionsOnly()
{
	if (EnabledArrays == EVA_POSITION)
		return;
	if (EnabledArrays & EVA_NORMAL)
		gl.DisableClientState(GL_NORMAL_ARRAY);
	if (EnabledArrays & EVA_COLOR0)
		gl.DisableClientState(GL_COLOR_ARRAY);
	for (u32 n = 0; n < 2; ++n)
		if (EnabledArrays & (EVA_TEXCOORD0 << n))
		{
			setClientActiveTexture(n);
			gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
		}
	EnabledArrays = EVA_POSITION;
}

void CCommonGLDriver::softTexGen(u32 mask, void** outputs, S3DVertexComponentArrays& a, u32 vertexStart,
	u32 vertexEnd)
{
	const core::CMatrix4<f32>& view = Matrices[ETS_VIEW];
	const core::CMatrix4<f32>& world = Matrices[ETS_WORLD];
	core::CMatrix4<f32> mv;
	if (world.getKnownIdentity())
		mv = view;
	else if (view.getKnownIdentity())
		mv = world;
	else
		mv = view * world;

	for (u32 n = 0; n < 2; ++n)
	{
		if (!(mask & (1u << n)))
			continue;
		if (outputs[n])
			ruv::releaseProcessBuffer(outputs[n]);
		outputs[n] = ruv::allocProcessBuffer((s32)(8 * vertexEnd));
		if (!outputs[n])
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "failed to allocate process buffer for tex gen", ELL_ERROR);
			continue;
		}
		core::vector2d<f32>* out = static_cast<core::vector2d<f32>*>(outputs[n]);
		if (!a.Normal.Data)
		{
			os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR);
			continue;
		}
		if (a.Normal.Type != ECT_FLOAT)
		{
			os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
				ELL_ERROR);
			continue;
		}
		if (SoftTexGenMode[n] == 1)
		{
			if (a.Position.Type != ECT_FLOAT)
			{
				os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
					ELL_ERROR);
				continue;
			}
			computeSphereMapTexCoords(mv, 0, vertexStart, vertexEnd,
				static_cast<const core::vector3d<f32>*>(a.Position.Data), a.Position.Stride,
				static_cast<const core::vector3d<f32>*>(a.Normal.Data), a.Normal.Stride, out, 8, getOrientation3D());
		}
		else if (SoftTexGenMode[n] == 2)
			computeSimpleSphereMapTexCoords(mv, vertexStart, vertexEnd,
				static_cast<const core::vector3d<f32>*>(a.Normal.Data), a.Normal.Stride, out, 8, false,
				getOrientation3D());
		else
			continue;
		a.TexCoord[n].Type = ECT_FLOAT;
		a.TexCoord[n].Data = out;
		a.TexCoord[n].Stride = 8;
	}
}

void CCommonGLDriver::flush()
{
	if (!DynamicBatch)
		return;
	CBatchBuffer::CBuffers& b = DynamicBatch->Buffers;
	if (b.IndexEnd == b.IndexBegin)
		return;
	if (CompileData)
	{
		scene::IBatchList* list = static_cast<scene::CBatchListCompileData*>(CompileData)->BatchList;
		if (CompileBatch >= 0 && list->getSegmentCount((u32)CompileBatch) != 0)
		{
			CBatchBuffer* copy = new (EMH_DEFAULT) CBatchBuffer(DynamicBatch);
			list->setBuffer((u32)CompileBatch, copy);
			copy->drop();
			CompileBatch = -1;
		}
		b.VertexEnd = b.VertexBegin;
		b.IndexEnd = b.IndexBegin;
		return;
	}
	DrawingBatch = true;
	const bool batching = getOption(EDO_BATCHING);
	if (batching)
		CNullDriver::setOption(EDO_BATCHING, false);
	const CBatchBuffer* mb = DynamicBatch;
	drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), 0, mb->getVertexCount(), mb->getIndexCount() / 3,
		EVT_COMPONENT_ARRAYS, EPT_TRIANGLES, EIT_16BIT, false);
	b.VertexEnd = b.VertexBegin;
	b.IndexEnd = b.IndexBegin;
	if (batching)
		CNullDriver::setOption(EDO_BATCHING, true);
	DrawingBatch = false;
}

// ---------------------------------------------------------------------------
// 2D

bool CCommonGLDriver::beginScene2D()
{
	flush();
	SavedBatchingOption = getOption(EDO_BATCHING);
	if (!SavedBatchingOption)
		CNullDriver::setOption(EDO_BATCHING, true);
	Saved2DProjection = Matrices[ETS_PROJECTION];
	Saved2DWorld = Matrices[ETS_WORLD];
	Saved2DView = Matrices[ETS_VIEW];
	setTransform(ETS_VIEW, core::IdentityMatrix);
	setTransform(ETS_WORLD, core::IdentityMatrix);
	setTransform(ETS_TEXTURE_0, core::IdentityMatrix);
	setTransform(ETS_TEXTURE_1, core::IdentityMatrix);
	RenderMode = 1;

	SMaterial m;
	m.setFlag(EMF_LIGHTING, false);
	m.setFlag(EMF_ZBUFFER, false);
	m.setFlag(EMF_BACK_FACE_CULLING, false);
	m.setAmbientColor(SColor(0xFFFFFFFF));
	m.setSpecularColor(SColor(0xFFFFFFFF));
	m.setDiffuseColor(SColor(0xFFFFFFFF));
	set2DMaterial(m);
	setBasicRenderStates(m, AppliedMaterial, true);

	const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
	core::CMatrix4<f32> p;
	for (u32 i = 0; i < 16; ++i)
		p[i] = 0.f;
	const f32 W = (f32)size.width, H = (f32)size.height;
	p[0] = 2.f / W;
	p[5] = -2.f / H;
	p[10] = 0.5f;
	p[12] = -1.f + 0.75f / W;
	p[13] = 1.f - 0.75f / H;
	p[14] = 0.5f;
	p[15] = 1.f;
	p.setKnownIdentity(false);
	setTransform(ETS_PROJECTION, p);
	return true;
}

bool CCommonGLDriver::endScene2D()
{
	flush();
	if (!SavedBatchingOption)
		CNullDriver::setOption(EDO_BATCHING, false);
	ResetRenderStates = true;
	RenderMode = 2;
	setTransform(ETS_WORLD, Saved2DWorld);
	setTransform(ETS_VIEW, Saved2DView);
	setTransform(ETS_PROJECTION, Saved2DProjection);
	return true;
}

void CCommonGLDriver::set2DMaterial(SMaterial& m)
{
	if (m.getFlags() & (EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING))
	{
		m.setMaterialType(m.getFlags() & (EMF_2D_USE_VERTEX_ALPHA | EMF_2D_USE_TEXTURE_ALPHA) ? EMT_2D_ALPHA : EMT_SOLID);
		m.setFlag(EMF_ZBUFFER, false);
		m.setFlag(EMF_ZWRITE_ENABLE, false);
		m.setFlag(EMF_LIGHTING, false);
		m.setFlag(EMF_COLOR_MATERIAL, true);
		m.setFlag(EMF_BACK_FACE_CULLING, false);
	}
	if (!materialsDiffer(m, DynamicBatch->getMaterial(), false))
		return;
	flush();
	setCurrentMaterial(m);
}

void CCommonGLDriver::set2DTexture(const ITexture* texture, bool useAlpha)
{
	SMaterial& b = DynamicBatch->getMaterial();
	if (b.getTexture(0) == texture && b.getFlag(EMF_2D_USE_TEXTURE_ALPHA) == useAlpha)
		return;
	if (getOption(EDO_BATCHING))
		flush();
	b.setMaterialType(useAlpha || b.getFlag(EMF_2D_USE_VERTEX_ALPHA) ? EMT_2D_ALPHA : EMT_SOLID);
	b.setFlag(EMF_2D_USE_TEXTURE_ALPHA, useAlpha);
	b.setTexture(0, const_cast<ITexture*>(texture));
	commitLayout(b);
}

void CCommonGLDriver::set2DUseVertexAlpha(bool useVertexAlpha)
{
	SMaterial& b = DynamicBatch->getMaterial();
	if (b.getFlag(EMF_2D_USE_VERTEX_ALPHA) == useVertexAlpha)
		return;
	if (getOption(EDO_BATCHING))
		flush();
	b.setMaterialType(useVertexAlpha || b.getFlag(EMF_2D_USE_TEXTURE_ALPHA) ? EMT_2D_ALPHA : EMT_SOLID);
	b.setFlag(EMF_2D_USE_VERTEX_ALPHA, useVertexAlpha);
	commitLayout(b);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlpha)
{
	set2DTexture(texture, useAlpha);
	const core::rect<s32> dest(destPos.X, destPos.Y, destPos.X + std::abs(sourceRect.getWidth()),
		destPos.Y + std::abs(sourceRect.getHeight()));
	const SColor colors[4] = {color, color, color, color};
	draw2DRectangle(dest, sourceRect, colors, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, const SColor* colors, bool useAlpha)
{
	if (!texture)
		return;
	set2DTexture(texture, useAlpha);
	const SColor white[4] = {SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF)};
	draw2DRectangle(destRect, sourceRect, colors ? colors : white, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& pos,
	const core::array<core::rect<s32> >& sourceRects, const core::array<s32>& indices,
	const core::rect<s32>* clipRect, SColor color, bool useAlpha)
{
	if (!texture)
		return;
	set2DTexture(texture, useAlpha);
	const SColor colors[4] = {color, color, color, color};
	s32 x = pos.X;
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// an index outside the rectangles ends the row like an inverted rectangle
		if (indices[i] < 0 || (u32)indices[i] >= sourceRects.size())
			return;
		const core::rect<s32>& src = sourceRects[indices[i]];
		if (src.topLeft.X > src.bottomRight.X || src.topLeft.Y > src.bottomRight.Y)
			return;
		const s32 w = std::abs(src.getWidth()), h = std::abs(src.getHeight());
		draw2DRectangle(core::rect<s32>(x, pos.Y, x + w, pos.Y + h), src, colors, clipRect);
		x += w;
	}
}

void CCommonGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip)
{
	set2DTexture(0, false);
	const SColor colors[4] = {color, color, color, color};
	draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& pos, SColor colorLeftUp, SColor colorLeftDown,
	SColor colorRightUp, SColor colorRightDown, const core::rect<s32>* clip)
{
	set2DTexture(0, false);
	const SColor colors[4] = {colorLeftUp, colorLeftDown, colorRightDown, colorRightUp};
	draw2DRectangle(pos, core::rect<s32>(0, 0, 0, 0), colors, clip);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
	const SColor* inColors, const core::rect<s32>* clipRect)
{
	core::rect<s32> dest = destRect;
	core::rect<f32> tc(0.f, 0.f, 0.f, 0.f);
	SColor colors[4] = {inColors[0], inColors[1], inColors[2], inColors[3]};
	const ITexture* tex = DynamicBatch->getMaterial().getTexture(0);
	if (tex)
	{
		const core::dimension2d<s32>& size = tex->getOriginalSize();
		const f32 iw = size.width ? 1.f / (f32)size.width : 0.f;
		const f32 ih = size.height ? 1.f / (f32)size.height : 0.f;
		tc.topLeft.X = (f32)sourceRect.topLeft.X * iw;
		tc.topLeft.Y = (f32)sourceRect.topLeft.Y * ih;
		tc.bottomRight.X = (f32)sourceRect.bottomRight.X * iw;
		tc.bottomRight.Y = (f32)sourceRect.bottomRight.Y * ih;
		if (isRenderTarget(tex))
		{
			tc.topLeft.Y = 1.f - tc.topLeft.Y;
			tc.bottomRight.Y = 1.f - tc.bottomRight.Y;
		}
		if (clipRect && !clip(dest, tc, *clipRect, 0))
			return;
	}
	else if (clipRect)
	{
		dest.topLeft.X = core::max_(dest.topLeft.X, clipRect->topLeft.X);
		dest.topLeft.Y = core::max_(dest.topLeft.Y, clipRect->topLeft.Y);
		dest.bottomRight.X = core::min_(dest.bottomRight.X, clipRect->bottomRight.X);
		dest.bottomRight.Y = core::min_(dest.bottomRight.Y, clipRect->bottomRight.Y);
		dest.topLeft.X = core::min_(dest.topLeft.X, dest.bottomRight.X);
		dest.topLeft.Y = core::min_(dest.topLeft.Y, dest.bottomRight.Y);
	}
	drawQuads(dest, tc, colors);
}

void CCommonGLDriver::drawQuads(const core::rect<s32>& d, const core::rect<f32>& t, const SColor* colors)
{
	const f32 x1 = (f32)d.topLeft.X, y1 = (f32)d.topLeft.Y;
	const f32 x2 = (f32)d.bottomRight.X, y2 = (f32)d.bottomRight.Y;
	const SQuadVertex q[4] = {
		{{x2, y2, 0.f}, {t.bottomRight.X, t.bottomRight.Y}, colors[2]},
		{{x2, y1, 0.f}, {t.bottomRight.X, t.topLeft.Y}, colors[3]},
		{{x1, y2, 0.f}, {t.topLeft.X, t.bottomRight.Y}, colors[1]},
		{{x1, y1, 0.f}, {t.topLeft.X, t.topLeft.Y}, colors[0]},
	};
	std::memcpy(QuadVertices, q, sizeof(q));
	drawVertexPrimitiveList(&QuadArrays, QuadIndices, 0, 4, 2, EVT_COMPONENT_ARRAYS, EPT_TRIANGLES, EIT_16BIT,
		(IDriverBinding**)0);
}

void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
	// drawn at once, so quads batched before it must reach GL first
	flush();
	set2DTexture(0, false);
	setRenderStates2DMode();
	++DrawCalls2D;
	applyMatricesChanges(false);
	resetArraysToPositionsOnly();
	gl.Color4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
		(GLubyte)color.getAlpha());
	const GLfloat p[6] = {(f32)start.X, (f32)start.Y, 0.f, (f32)end.X, (f32)end.Y, 0.f};
	gl.VertexPointer(3, GL_FLOAT, 0, p);
	gl.DrawArrays(GL_LINES, 0, 2);
}

void CCommonGLDriver::draw3DLine(const core::vector3d<f32>& start, const core::vector3d<f32>& end, SColor color)
{
	flush();
	setRenderStates3DMode();
	++DrawCalls;
	applyMatricesChanges(false);
	resetArraysToPositionsOnly();
	gl.Color4ub((GLubyte)color.getRed(), (GLubyte)color.getGreen(), (GLubyte)color.getBlue(),
		(GLubyte)color.getAlpha());
	const GLfloat p[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
	gl.VertexPointer(3, GL_FLOAT, 0, p);
	gl.DrawArrays(GL_LINES, 0, 2);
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

// ---------------------------------------------------------------------------
// hardware buffers

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
	if (!mb || (mb->getHardwareMappingHint_Index() == scene::EHM_NEVER &&
				   mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER))
		return 0;
	SHWBufferLink_opengl* link = new (EMH_DEFAULT) SHWBufferLink_opengl(mb);
	registerHardwareBufferLink(link);
	link->ChangedIdVertex = mb->getChangedID_Vertex();
	link->ChangedIdIndex = mb->getChangedID_Index();
	link->MappedVertex = mb->getHardwareMappingHint_Vertex();
	link->MappedIndex = mb->getHardwareMappingHint_Index();
	if (!updateHardwareBuffer(link))
	{
		deleteHardwareBuffer(link);
		return 0;
	}
	return link;
}

bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* hw)
{
	if (!hw)
		return false;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	if (link->MappedVertex)
	{
		if (link->ChangedIdVertex != mb->getChangedID_Vertex() || !link->VertexBufferName)
		{
			link->ChangedIdVertex = mb->getChangedID_Vertex();
			if (!updateVertexHardwareBuffer(link))
				return false;
		}
	}
	if (!link->MappedIndex)
		return true;
	if (link->ChangedIdIndex == mb->getChangedID_Index() && link->IndexBufferName)
		return true;
	link->ChangedIdIndex = mb->getChangedID_Index();
	return updateIndexHardwareBuffer(link);
}

bool CCommonGLDriver::updateVertexHardwareBuffer(SHWBufferLink_opengl* link)
{
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const u32 n = mb->getVertexCount();
	const S3DVertexComponentArrays* arrays;
	void* colors = 0;
	if (mb->getVertexType() == EVT_COMPONENT_ARRAYS)
		arrays = static_cast<const S3DVertexComponentArrays*>(mb->getVertices());
	else
	{
		// a fixed vertex keeps its colour inside the interleaved vertex, which the buffer holds
		WorkingArrays.assign(mb->getVertices(), mb->getVertexType());
		arrays = &WorkingArrays;
	}
	const u32 bytes = n * arrays->Position.Stride;
	const void* data = arrays->Position.Data;
	// a batch whose client copy went to the buffer object has nothing to upload again
	if (!data)
		return link->VertexBufferName != 0;
	const bool ok = uploadBufferObject(GL_ARRAY_BUFFER, link->VertexBufferName, link->VertexBufferSize,
		ShadowState.ArrayBuffer, bytes, data, HWMappingMap[link->MappedVertex & 3]);
	if (colors)
		ruv::releaseProcessBuffer(colors);
	return ok;
}

// Creates or refreshes one buffer object from client memory and unbinds it
// again; a refused upload (GL error) leaves the buffer marked as holding nothing.
bool CCommonGLDriver::uploadBufferObject(u32 target, u32& bufferName, u32& bufferSize, u32& shadowBinding,
	u32 bytes, const void* data, u32 usage)
{
	bool newStore = false;
	if (!bufferName)
	{
		GLuint name = 0;
		gl.GenBuffers(1, &name);
		if (!name)
			return false;
		bufferName = name;
		newStore = true;
	}
	else if (bufferSize < bytes)
		newStore = true;

	if (shadowBinding != bufferName)
	{
		gl.BindBuffer(target, bufferName);
		shadowBinding = bufferName;
	}
	gl.GetError();
	if (newStore)
	{
		bufferSize = bytes;
		gl.BufferData(target, bytes, data, usage);
	}
	else
		gl.BufferSubData(target, 0, bytes, data);
	const bool ok = gl.GetError() == GL_NO_ERROR;
	if (!ok)
		bufferSize = 0;
	gl.BindBuffer(target, 0);
	shadowBinding = 0;
	return ok;
}

bool CCommonGLDriver::updateIndexHardwareBuffer(SHWBufferLink_opengl* link)
{
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const u32 bytes = mb->getIndexCount() * IndexTypeSize[mb->getIndexType() == EIT_32BIT ? 1 : 0];
	const bool ok = uploadBufferObject(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName, link->IndexBufferSize,
		ShadowState.ElementArrayBuffer, bytes, mb->getIndices(), HWMappingMap[link->MappedIndex & 3]);
	return ok;
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* hw)
{
	if (!hw)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
	const scene::IMeshBuffer* mb = link->MeshBuffer;
	const bool current = updateHardwareBuffer(link);
	link->FramesUnused = 0;

	// a failed update leaves the buffer objects stale or short: this draw reads client memory
	const bool vertexFromBuffer = current && link->MappedVertex && link->VertexBufferName;
	// GL ES draws no 32-bit indices from a buffer object: those are narrowed from client memory
	const bool indexFromBuffer =
		current && link->MappedIndex && link->IndexBufferName && mb->getIndexType() == EIT_16BIT;
	const void* indices = mb->getIndices();
	if (vertexFromBuffer && ShadowState.ArrayBuffer != link->VertexBufferName)
	{
		gl.BindBuffer(GL_ARRAY_BUFFER, link->VertexBufferName);
		ShadowState.ArrayBuffer = link->VertexBufferName;
	}
	if (indexFromBuffer)
	{
		if (ShadowState.ElementArrayBuffer != link->IndexBufferName)
		{
			gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, link->IndexBufferName);
			ShadowState.ElementArrayBuffer = link->IndexBufferName;
		}
		indices = 0;
	}
	if (getOption(EDO_BATCHING) && !getOption(EDO_NO_FLUSH_BEFORE_DIRECT_DRAW))
		flush();
	drawVertexPrimitiveList(mb->getVertices(), indices, 0, mb->getVertexCount(),
		primitiveCountFor(mb->getPrimitiveType(), mb->getIndexCount()), mb->getVertexType(), mb->getPrimitiveType(),
		mb->getIndexType(), vertexFromBuffer);
	if (vertexFromBuffer)
	{
		gl.BindBuffer(GL_ARRAY_BUFFER, 0);
		ShadowState.ArrayBuffer = 0;
	}
	if (indexFromBuffer)
	{
		gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
		ShadowState.ElementArrayBuffer = 0;
	}
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* hw)
{
	if (!hw)
		return;
	SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(hw);
	if (link->VertexBufferName)
	{
		if (ShadowState.ArrayBuffer == link->VertexBufferName)
			ShadowState.ArrayBuffer = 0;
		gl.DeleteBuffers(1, &link->VertexBufferName);
		link->VertexBufferName = 0;
	}
	if (link->IndexBufferName)
	{
		if (ShadowState.ElementArrayBuffer == link->IndexBufferName)
			ShadowState.ElementArrayBuffer = 0;
		gl.DeleteBuffers(1, &link->IndexBufferName);
		link->IndexBufferName = 0;
	}
	CNullDriver::deleteHardwareBuffer(hw);
}

void CCommonGLDriver::removeAllHardwareBuffers()
{
	CNullDriver::removeAllHardwareBuffers();
}

// ---------------------------------------------------------------------------
// render targets and screenshots

bool CCommonGLDriver::setRenderTarget(ITexture* texture, int clearFlags)
{
	flush();
	if (texture && texture->getDriverType() != getDriverType())
	{
		os::Printer::log("Fatal Error: Tried to set a texture not owned by this driver.", ELL_ERROR);
		return false;
	}
	unbindTexture(0);
	ResetRenderStates = true;
	if (RenderTargetTexture)
		static_cast<CCommonGLTexture*>(RenderTargetTexture)->unbindRTT();
	if (texture)
	{
		RenderTargetTexture = texture;
		CCommonGLTexture* t = static_cast<CCommonGLTexture*>(texture);
		t->bindRTT();
		t->setIsRenderTarget(true);
		CurrentRenderTargetSize = texture->getSize();
	}
	else
	{
		gl.Viewport(0, 0, ScreenSize.width, ScreenSize.height);
		CurrentRenderTargetSize = core::dimension2d<s32>(0, 0);
		RenderTargetTexture = 0;
	}
	if (clearFlags)
		clearBuffers(clearFlags);
	return true;
}

ITexture* CCommonGLDriver::addRenderTargetTexture(const core::dimension2d<s32>& size, const char* name,
	ECOLOR_FORMAT)
{
	const bool mipmaps = getOption(EDO_CREATE_MIP_MAPS);
	CNullDriver::setOption(EDO_CREATE_MIP_MAPS, false);
	if (!name)
		name = "rt";
	ITexture* t = 0;
	if (queryFeature(EVDF_FRAMEBUFFER_OBJECT))
	{
		// never taken here (no framebuffer objects); the caller keeps the creation reference
		t = createDeviceDependentRTTexture(size, name, true, false);
	}
	else
	{
		t = CNullDriver::addTexture(size, name, ECF_A8R8G8B8);
		if (t)
		{
			t->grab();
			static_cast<CCommonGLTexture*>(t)->setIsRenderTarget(true);
		}
	}
	CNullDriver::setOption(EDO_CREATE_MIP_MAPS, mipmaps);
	return t;
}

IImage* CCommonGLDriver::createScreenShot()
{
	flush();
	IImage* image = createImage(ECF_R8G8B8, ScreenSize);
	if (!image)
		return 0;
	u8* pixels = static_cast<u8*>(image->lock());
	if (!pixels)
	{
		image->drop();
		return 0;
	}
	// rows are 3 x width bytes, not padded to GL's default alignment of 4
	gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
	gl.ReadPixels(0, 0, ScreenSize.width, ScreenSize.height, GL_RGB, GL_UNSIGNED_BYTE, pixels);
	gl.PixelStorei(GL_PACK_ALIGNMENT, 4);

	const u32 pitch = image->getPitch();
	const s32 h = ScreenSize.height;
	if (u8* row = static_cast<u8*>(ruv::allocProcessBuffer((s32)pitch)))
	{
		for (s32 i = 0; i < h / 2; ++i)
		{
			u8* a = pixels + (size_t)i * pitch;
			u8* b = pixels + (size_t)(h - 1 - i) * pitch;
			std::memcpy(row, a, pitch);
			std::memcpy(a, b, pitch);
			std::memcpy(b, row, pitch);
		}
		ruv::releaseProcessBuffer(row);
	}
	image->unlock();
	return image;
}

// ---------------------------------------------------------------------------
// shaders: not on this renderer

IGPUProgrammingServices* CCommonGLDriver::getGPUProgrammingServices()
{
	os::Printer::log("Error: CCommonGLDriver::getGPUProgrammingServices() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addShaderMaterial(const c8*, const c8*, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Error: CCommonGLDriver::addShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

s32 CCommonGLDriver::addHighLevelShaderMaterial(const c8*, const c8*, E_VERTEX_SHADER_TYPE, const c8*, const c8*,
	E_PIXEL_SHADER_TYPE, IShaderConstantSetCallBack*, E_MATERIAL_TYPE, s32)
{
	os::Printer::log("Error: CCommonGLDriver::addHighLevelShaderMaterial() not supported.", ELL_INFORMATION);
	return 0;
}

void CCommonGLDriver::setVertexShaderConstant(const f32*, s32, s32)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
}

void CCommonGLDriver::setPixelShaderConstant(const f32*, s32, s32)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
}

bool CCommonGLDriver::setVertexShaderConstant(const c8*, const f32*, int)
{
	os::Printer::log("Error: CCommonGLDriver::setVertexShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

bool CCommonGLDriver::setPixelShaderConstant(const c8*, const f32*, int)
{
	os::Printer::log("Error: CCommonGLDriver::setPixelShaderConstant() not supported.", ELL_INFORMATION);
	return false;
}

// ---------------------------------------------------------------------------
// texture utilities

// ---------------------------------------------------------------------------
// compile mode, process buffers, bindings

CCommonGLDriver::SBinding::~SBinding()
{
	freeKept();
}

void CCommonGLDriver::SBinding::freeKept()
{
	if (KeptBase)
	{
		// the block starts at the kept start vertex, not at vertex 0
		delete[] (KeptBase + (size_t)KeptStart * KeptStride);
	}
	KeptBase = 0;
	KeptStart = KeptEnd = KeptMask = KeptStride = 0;
}

IDriverBinding* CCommonGLDriver::createBinding()
{
	return new (EMH_DEFAULT) SBinding(this);
}

CCommonGLDriver::SBinding* CCommonGLDriver::ensureBinding(IDriverBinding** slot)
{
	if (!*slot)
		*slot = new (EMH_DEFAULT) SBinding(this);
	return static_cast<SBinding*>(*slot);
}

void CCommonGLDriver::beginCompile(IVideoDriver::ICompileData* data)
{
	flush();
	SavedCompileBatching = getOption(EDO_BATCHING);
	setOption(EDO_BATCHING, true);
	CompileData = data;
	CompileBatch = -1;
	releaseDynamicBatch(SavedVertexBytes, SavedIndexBytes);
	const scene::CBatchListCompileData* d = static_cast<const scene::CBatchListCompileData*>(data);
	allocateDynamicBatch(d->VertexBytes, d->IndexBytes);
	SavedSegmentSize = MaxBatchSegmentSize;
	const CBatchBuffer::CBuffers& b = DynamicBatch->Buffers;
	MaxBatchSegmentSize = (u32)(b.VertexCapacityEnd - b.VertexBegin) / 12;
}

void CCommonGLDriver::endCompile()
{
	flush();
	CompileData = 0;
	u32 v, i;
	releaseDynamicBatch(v, i);
	allocateDynamicBatch(SavedVertexBytes, SavedIndexBytes);
	MaxBatchSegmentSize = SavedSegmentSize;
	setOption(EDO_BATCHING, SavedCompileBatching);
}

u32 CCommonGLDriver::getProcessBuffer(u32 start, u32 end, u32 mask, E_PROCESS_BUFFER_TYPE type,
	S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allocate)
{
	const bool empty = start == end || mask == 0;
	if (type == EPBT_FRAME)
	{
		if (binding && *binding)
		{
			const SBinding* b = static_cast<const SBinding*>(*binding);
			if (b->BatchList || b->KeptBase)
				return EPBR_NOTHING_TO_PROCESS;
		}
		if (empty)
			return EPBR_NO_BUFFER;
		const u32 stride = detail::getStrides(mask, arrays);
		u8* block = static_cast<u8*>(ruv::allocProcessBuffer((s32)((end - start) * stride)));
		u8* base = block - (size_t)start * stride;
		if (!block || !base)
			return EPBR_NO_BUFFER;
		detail::assignPointers(base, stride, mask, arrays);
		return EPBR_READY;
	}
	if (type == EPBT_KEPT)
	{
		if (!binding)
			return EPBR_NO_BUFFER;
		SBinding* b = ensureBinding(binding);
		if (b->BatchList)
		{
			b->freeKept();
			CBatchBuffer* batch = b->BatchList->getBuffer(b->BatchId);
			// a quantised batch, or one moved to a buffer object, holds no float vertices to write into
			if (!batch || !batch->Buffers.VertexBegin || batch->getComponentArrays().Position.Type != ECT_FLOAT)
				return EPBR_NO_BUFFER;
			u16 first = 0, last = 0;
			b->BatchList->getSegmentVertexRange(b->BatchId, b->SegmentId, first, last);
			const S3DVertexComponentArrays& src = batch->getComponentArrays();
			const u32 s = src.Position.Stride;
			const intptr_t o = (intptr_t)s * ((intptr_t)first - (intptr_t)start);
			auto point = [&](const void* p) { return p ? (void*)((u8*)p + o) : (void*)0; };
			arrays.Position.Data = point(src.Position.Data);
			arrays.Position.Stride = s;
			if (mask & EVA_NORMAL)
			{
				arrays.Normal.Data = point(src.Normal.Data);
				arrays.Normal.Stride = s;
			}
			if (mask != EVA_POSITION && mask != (EVA_POSITION | EVA_NORMAL))
			{
				if (mask & EVA_COLOR0)
				{
					arrays.Color0.Data = point(src.Color0.Data);
					arrays.Color0.Stride = s;
				}
				for (u32 n = 0; n < 2; ++n)
					if (mask & (EVA_TEXCOORD0 << n))
					{
						arrays.TexCoord[n].Data = point(src.TexCoord[n].Data);
						arrays.TexCoord[n].Stride = s;
					}
			}
			return EPBR_READY_IN_BATCH;
		}
		if (b->KeptBase && b->KeptStart == start && b->KeptEnd == end && b->KeptMask == mask)
		{
			if (empty)
				return EPBR_READY;
			detail::getStrides(mask, arrays);
			detail::assignPointers(b->KeptBase, b->KeptStride, mask, arrays);
			return EPBR_READY;
		}
		if (!allocate)
			return b->KeptBase ? EPBR_OTHER_BUFFER : EPBR_NOTHING_TO_PROCESS;
		b->freeKept();
		if (empty)
		{
			b->KeptMask = mask;
			b->KeptStart = start;
			b->KeptEnd = end;
			return EPBR_NO_BUFFER;
		}
		const u32 stride = detail::getStrides(mask, arrays);
		u8* block = new (EMH_DEFAULT) u8[(size_t)(end - start) * stride];
		u8* base = block ? block - (size_t)start * stride : 0;
		b->KeptMask = mask;
		b->KeptStart = start;
		b->KeptEnd = end;
		if (!block || !base)
		{
			delete[] block;
			return EPBR_NO_BUFFER;
		}
		b->KeptStride = stride;
		b->KeptBase = base;
		detail::assignPointers(base, stride, mask, arrays);
		return EPBR_READY;
	}
	return EPBR_READY;
}

void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 start, u32 stride)
{
	if (type == EPBT_FRAME)
	{
		if (buffer)
			ruv::releaseProcessBuffer(static_cast<u8*>(buffer) + (size_t)start * stride);
	}
	else if (type == EPBT_KEPT)
	{
		if (buffer)
			static_cast<SBinding*>(buffer)->freeKept();
	}
}

} // namespace video
} // namespace ruv

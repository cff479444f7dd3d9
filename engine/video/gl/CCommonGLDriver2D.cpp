#include "engine/video/gl/CCommonGLDriver.h"
#include "engine/video/gl/CommonGLDriverTables.h"

#include "engine/batch/IBatchList.h"
#include "engine/core/ruvMath.h"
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

namespace
{

// Source rectangles come from GUI files, fonts and sprite banks with any 32-bit
// corners: the size and the far corner are formed in 64 bits and clamped.
core::rect<s32> placedAt(s64 x, s64 y, const core::rect<s32>& source)
{
	const s64 w = s64(source.bottomRight.X) - source.topLeft.X;
	const s64 h = s64(source.bottomRight.Y) - source.topLeft.Y;
	return core::rect<s32>(core::clampToS32(x), core::clampToS32(y), core::clampToS32(x + (w < 0 ? -w : w)),
		core::clampToS32(y + (h < 0 ? -h : h)));
}

} // namespace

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
	RenderMode = ERM_2D;
	TextureWrap2D = -1;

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
	RenderMode = ERM_3D;
	TextureWrap2D = -1;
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

void CCommonGLDriver::set2DTextureWrap(E_TEXTURE_WRAP wrap)
{
	if ((s32)wrap == TextureWrap2D)
		return;
	// what is batched was meant with the wrap before
	if (getOption(EDO_BATCHING))
		flush();
	TextureWrap2D = (s32)wrap;
}

ITexture* CCommonGLDriver::override2DTextureWrap(u8& wrapS, u8& wrapT)
{
	ITexture* t = DynamicBatch->getMaterial().getTexture(0);
	if (TextureWrap2D < 0 || !t || (t->getWrapS() == (u8)TextureWrap2D && t->getWrapT() == (u8)TextureWrap2D))
		return 0;
	// the wrap belongs to the texture object: the texture's own comes back after the draw,
	// so that the 3D path and later scenes never see the 2D one
	wrapS = t->getWrapS();
	wrapT = t->getWrapT();
	t->setWrapS((E_TEXTURE_WRAP)TextureWrap2D);
	t->setWrapT((E_TEXTURE_WRAP)TextureWrap2D);
	setTexture(0, t);
	return t;
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
	const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color, bool useAlpha)
{
	set2DTexture(texture, useAlpha);
	const SColor colors[4] = {color, color, color, color};
	draw2DRectangle(placedAt(destPos.X, destPos.Y, sourceRect), sourceRect, colors, clipRect);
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
	s64 x = pos.X;
	for (u32 i = 0; i < indices.size(); ++i)
	{
		// an index outside the rectangles ends the row like an inverted rectangle
		if (indices[i] < 0 || (u32)indices[i] >= sourceRects.size())
			return;
		const core::rect<s32>& src = sourceRects[indices[i]];
		if (src.topLeft.X > src.bottomRight.X || src.topLeft.Y > src.bottomRight.Y)
			return;
		const core::rect<s32> dest = placedAt(x, pos.Y, src);
		draw2DRectangle(dest, src, colors, clipRect);
		x += s64(src.bottomRight.X) - src.topLeft.X;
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

} // namespace video
} // namespace ruv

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
#include "engine/video/SMaterialBytes.h"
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
		// the parameters go to the unit the texture is bound on
		if (texture && (texture->getTextureFlags() & 0xFF))
		{
			setActiveTexture(stage);
			static_cast<const CCommonGLTexture*>(texture)->updateParameters();
		}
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
	// only the coordinate sets the renderer reads: most layouts have one or none
	for (u32 sets = (mask / EVA_TEXCOORD0) & 0xFu; sets; sets &= sets - 1)
	{
		const u32 n = (u32)__builtin_ctz(sets);
		if (!m.getTexture(n))
			mask &= ~(u32)(EVA_TEXCOORD0 << n);
	}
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
	// a segment's vertex range is 16-bit: a list of 65,536 vertices would end at 0
	CurrentSegmentLimit = core::min_(core::min_(MaxBatchSegmentSize, room), 0x10000u);
}

void CCommonGLDriver::setMaterial(const SMaterial& material)
{
	setCurrentMaterial(material);
}

namespace
{
// a == b, answered without the field by field comparison when the two hold the same
// bytes and no value that compares unequal to itself
bool sameMaterial(const SMaterial& a, const SMaterial& b)
{
	// as == begins: different keys never hold the same material
	if (&a != &b && a.getHashValue() != b.getHashValue())
		return false;
	if (surelyEqualMaterials(a, b))
		return true;
	return a == b;
}
} // namespace

void CCommonGLDriver::setCurrentMaterial(const SMaterial& m)
{
	SMaterial& b = DynamicBatch->getMaterial();
	// refreshing the caller's key once spares the copy a refresh at every draw
	m.getHashValue();
	// most draws set again the material the batch holds: equal field bytes with no
	// value unequal to itself neither draw differently nor leave anything to copy
	if (!surelyEqualMaterials(b, m))
	{
		if (getOption(EDO_BATCHING) && materialsDiffer(m, b, true))
			flush();
		if (b.getMaterialType() != m.getMaterialType() || b.getFlags() != m.getFlags() ||
			b.getDiffuseColor() != m.getDiffuseColor() || b.getTexture(0) != m.getTexture(0) ||
			!sameFieldBytes(b, m))
			b = m;
	}
	commitLayout(b);

	// the texture units up to the highest one the layout reads
	const u32 mask = (DynamicBatch->getVertexAttributeMask() >> 4) & 0xFu;
	const u32 highest = mask ? 32u - (u32)__builtin_clz(mask) : 0u;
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
	if (RenderMode != ERM_3D)
	{
		gl.Disable(GL_BLEND);
		gl.BlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
		ResetRenderStates = true;
		MatrixChanged |= EMCH_TRANSFORMS;
	}
	setRenderStates2DMode();
	RenderMode = ERM_3D;
}

void CCommonGLDriver::setRenderStates2DMode()
{
	SMaterial& b = DynamicBatch->getMaterial();
	if (ResetRenderStates || !sameMaterial(b, AppliedMaterial))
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
	if (CompileData && CompileBatch >= 0 && CompileSegment != 0xFFFFFFFFu)
	{
		scene::SCompileInfo info;
		info.MeshBuffer = const_cast<scene::IMeshBuffer*>(mb);
		static_cast<scene::CBatchListCompileData*>(CompileData)
			->List->setSegmentCompileInfo((u32)CompileBatch, CompileSegment, info);
	}
}

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	IDriverBinding** binding)
{
	drawBatchedOrDirect(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, binding);
}

namespace
{

// whether every index of a batched triangle draw names one of its own vertices: the batch
// rebases the indices onto the vertices it copies, where one outside the range would name
// another segment's vertex, or one past the batch
bool batchIndicesInside(const u16* indices, u32 primitiveCount, E_PRIMITIVE_TYPE type, u32 start, u32 end)
{
	const u32 n = type == EPT_TRIANGLES ? 3 * primitiveCount : primitiveCount + 2;
	if (n == 0)
		return true;
	// callers hold start < end <= 0x10000: an index is inside when its distance from
	// start, wrapped to 16 bits, is below the range's length
	const u32 count = end - start;
	if (count > 0xFFFF)
		return true;
	// eight at a time, every batched draw checks all its indices; unsigned lanes are
	// compared as signed ones with the top bit flipped, which every vector unit has
	typedef u16 v8u16 __attribute__((vector_size(16)));
	typedef s16 v8s16 __attribute__((vector_size(16)));
	const u16 s = (u16)start;
	const v8u16 first = {s, s, s, s, s, s, s, s};
	const v8u16 top = {0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000, 0x8000};
	const s16 c = (s16)(u16)(count ^ 0x8000u);
	const v8s16 length = {c, c, c, c, c, c, c, c};
	v8s16 inside = {-1, -1, -1, -1, -1, -1, -1, -1};
	u32 i = 0;
	for (; i + 8 <= n; i += 8)
	{
		v8u16 v;
		std::memcpy(&v, indices + i, sizeof(v));
		inside &= (v8s16)((v8s16)((v - first) ^ top) < length);
	}
	u64 halves[2];
	std::memcpy(halves, &inside, sizeof(halves));
	if ((halves[0] & halves[1]) != ~(u64)0)
		return false;
	for (; i < n; ++i)
		if ((u16)(indices[i] - start) >= count)
			return false;
	return true;
}

} // namespace

void CCommonGLDriver::drawBatchedOrDirect(const void* vertices, const void* indexList, u32 vertexStart,
	u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
	IDriverBinding** binding)
{
	const bool batching = getOption(EDO_BATCHING);
	// a draw that adds no segment must not hand its buffer's compile information to the last one
	if (CompileData)
		CompileSegment = 0xFFFFFFFFu;
	// a list without indices is never batched: the batch holds indexed triangles only
	if (batching && indexList && vertices && primitiveCount &&
		(pType == EPT_TRIANGLE_STRIP || pType == EPT_TRIANGLE_FAN || pType == EPT_TRIANGLES) && iType == EIT_16BIT &&
		vertexEnd > vertexStart && vertexEnd - vertexStart < CurrentSegmentLimit && vertexEnd <= 0x10000)
	{
		CBatchBuffer::CBuffers& b = DynamicBatch->Buffers;
		const u32 stride = DynamicBatch->getComponentArrays().Position.Stride;
		const u32 v = stride * (vertexEnd - vertexStart);
		const bool room = v <= (u32)(b.VertexCapacityEnd - b.VertexEnd) &&
			(u32)(b.VertexEnd - b.VertexBegin) + v <= stride * 65535u &&
			3 * primitiveCount <= (u32)(b.IndexCapacityEnd - b.IndexEnd);
		// with room for it, a triangle list's indices are checked while they are appended;
		// otherwise they are checked before the batch is flushed to make room
		bool indicesAppended = false, inside = true;
		if (room && pType == EPT_TRIANGLES)
			inside = indicesAppended = DynamicBatch->appendListInside(static_cast<const u16*>(indexList),
				(u16)vertexStart, vertexEnd, primitiveCount);
		else
			inside = batchIndicesInside(static_cast<const u16*>(indexList), primitiveCount, pType, vertexStart,
				vertexEnd);
		if (inside && !room)
			flush();
		// a list bigger than the whole batch cannot be appended even to an empty one
		if (inside &&
			(indicesAppended ||
				(v <= (u32)(b.VertexCapacityEnd - b.VertexEnd) &&
					3 * primitiveCount <= (u32)(b.IndexCapacityEnd - b.IndexEnd))))
		{
			const S3DVertexComponentArrays* arrays = static_cast<const S3DVertexComponentArrays*>(vertices);
			if (vType != EVT_COMPONENT_ARRAYS)
			{
				// the batch copies the colours from the vertices themselves: no packed copy needed
				WorkingArrays.assign(vertices, vType);
				arrays = &WorkingArrays;
			}
			const u32 indexStart = indicesAppended
				? DynamicBatch->getIndexCount() - 3 * primitiveCount
				: DynamicBatch->append(static_cast<const u16*>(indexList), (u16)vertexStart, primitiveCount, pType);
			const u32 first = DynamicBatch->append(*arrays, (u16)vertexStart, (u16)vertexEnd);
			if (CompileData)
			{
				scene::IBatchList* list = static_cast<scene::CBatchListCompileData*>(CompileData)->List;
				if (CompileBatch == -1)
					CompileBatch = (s32)list->addBatch();
				CompileSegment = list->addSegment((u32)CompileBatch, (u16)first,
					(u16)(first + (vertexEnd - vertexStart)), indexStart, indexStart + 3 * primitiveCount);
				// a segment the list refused gets no binding naming it
				if (binding && CompileSegment != 0xFFFFFFFFu)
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
			logOnce("Could not draw 32-bit indices above 65535 with 16-bit GL indices.", nullptr, ELL_ERROR, indexList,
				EMM_INDICES_ABOVE_16BIT);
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

// whether every one of the first n indices names one of the vertices below end: a wide
// list is handed to GL as it is, and GL would read wherever an index points
bool indicesInRange(const u32* indices, u32 n, u32 end)
{
	for (u32 i = 0; i < n; ++i)
		if (indices[i] >= end)
			return false;
	return true;
}

// draws `count` indices from position `first` of the list, from the bound element
// buffer, or, without a list, the vertices from vertexStart + first on
struct SIndexedDraw
{
	const u16* Indices;
	bool FromElementBuffer;
	u32 VertexStart;
	//! The list holds 32-bit indices (drawn as GL_UNSIGNED_INT).
	bool Wide;

	void draw(GLenum mode, u32 first, u32 count) const
	{
		const GLenum type = Wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
		const u32 size = Wide ? 4 : 2;
		if (Indices)
			gl.DrawElements(mode, (GLsizei)count, type, reinterpret_cast<const u8*>(Indices) + first * size);
		else if (FromElementBuffer)
			gl.DrawElements(mode, (GLsizei)count, type, (const void*)(uintptr_t)(first * size));
		else
			gl.DrawArrays(mode, (GLint)(VertexStart + first), (GLsizei)count);
	}
	//! Whether single indices can be read on the client side.
	bool readable() const { return Indices || !FromElementBuffer; }
	//! Client-side loops draw 16-bit lists of their own: wide lists are narrowed before them.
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
	// interleaved vertices are described as arrays in 2D mode as well as in 3D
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
	if (RenderMode == ERM_2D)
	{
		--DrawCalls;
		++DrawCalls2D;
		setRenderStates2DMode();
	}
	else
		setRenderStates3DMode();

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
			logOnce("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported", ELL_WARNING,
				arrays->Position.Data, EMM_TEXGEN_FROM_BUFFER);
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

	// a 32-bit list is drawn as it is where GL takes GL_UNSIGNED_INT, except for the
	// primitive kinds drawn through client-side 16-bit loops; elsewhere it is narrowed
	// when every index fits
	u16* narrowed = 0;
	const bool loops = (pType == EPT_QUAD_STRIP || pType == EPT_TRIANGLE_FAN) &&
		DynamicBatch->getMaterial().getFlag(EMF_WIREFRAME);
	if (iType == EIT_32BIT && indexList && HasElementIndexUint && !loops &&
		!indicesInRange(static_cast<const u32*>(indexList), indexCountFor(pType, primitiveCount), vertexEnd))
	{
		logOnce("Could not draw 32-bit indices past the vertices given.", nullptr, ELL_ERROR, indexList,
			EMM_INDICES_PAST_VERTICES);
		unsetupArrays(mask, *arrays, textureMatrixModeUsed);
		for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
			if (texGen[i])
				ruv::releaseProcessBuffer(texGen[i]);
		if (colorBuffer)
			ruv::releaseProcessBuffer(colorBuffer);
		return;
	}
	if (iType == EIT_32BIT && indexList && (!HasElementIndexUint || loops))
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

	u8 wrapS = 0, wrapT = 0;
	ITexture* wrapped = RenderMode == ERM_2D ? override2DTextureWrap(wrapS, wrapT) : 0;
	drawPrimitives(indexList, primitiveCount, pType, iType, vertexStart, vertexEnd);
	if (wrapped)
	{
		wrapped->setWrapS((E_TEXTURE_WRAP)wrapS);
		wrapped->setWrapT((E_TEXTURE_WRAP)wrapT);
	}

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
	d.Wide = iType == EIT_32BIT;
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

// A buffer drawn every frame would repeat its message every frame, thousands of lines a
// minute that hide every other message.
void CCommonGLDriver::logOnce(const c8* text, const c8* hint, ELOG_LEVEL level, const void* mesh, EMeshMessage what)
{
	const SWarned key = {mesh, (u32)what};
	if (Warned.binary_search(key) >= 0)
		return;
	Warned.push_back(key);
	if (hint)
		os::Printer::log(text, hint, level);
	else
		os::Printer::log(text, level);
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
			logOnce("missing normal component", nullptr, ELL_WARNING, in.Position.Data, EMM_NO_NORMALS);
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
				logOnce("missing tex coord component", nullptr, ELL_WARNING, in.Position.Data,
					n ? EMM_NO_TEXCOORDS1 : EMM_NO_TEXCOORDS0);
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
			logOnce("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR,
				a.Position.Data, EMM_TEXGEN_NO_NORMALS);
			continue;
		}
		if (a.Normal.Type != ECT_FLOAT)
		{
			logOnce("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported", ELL_ERROR,
				a.Position.Data, EMM_TEXGEN_NORMAL_TYPE);
			continue;
		}
		if (SoftTexGenMode[n] == 1)
		{
			if (a.Position.Type != ECT_FLOAT)
			{
				logOnce("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
					ELL_ERROR, a.Position.Data, EMM_TEXGEN_POSITION_TYPE);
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
		scene::IBatchList* list = static_cast<scene::CBatchListCompileData*>(CompileData)->List;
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
			// a segment of another size would be written past its end or only in part
			if ((u32)(u16)(last - first) != end - start || last < first)
				return EPBR_NO_BUFFER;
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

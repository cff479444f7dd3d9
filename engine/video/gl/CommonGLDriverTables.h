#ifndef RUV_VIDEO_GL_COMMON_GL_DRIVER_TABLES_H_INCLUDED
#define RUV_VIDEO_GL_COMMON_GL_DRIVER_TABLES_H_INCLUDED

// Tables and small helpers that the units of the common GL driver share.
// Private to those units.

#include "engine/video/EPrimitiveTypes.h"
#include "engine/video/ITexture.h"
#include "engine/video/S3DVertex.h"
#include "engine/video/SColor.h"
#include "engine/video/SMaterial.h"

#include <GLES/gl.h>

namespace ruv
{
namespace video
{
namespace gldriver
{

const f32 ColorScale = 0.003921569f;

// the largest vertex memory the dynamic batch is lent: 65,535 vertices of the widest layout
const u32 MaxDynamicVertexBytes = 65535u * sizeof(S3DVertex2TCoords);

const GLenum ZBufferFuncMap[8] = {GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL,
	GL_ALWAYS};
// by E_VERTEX_TYPE; component arrays carry their own strides
const u32 VertexStrides[4] = {sizeof(S3DVertex), sizeof(S3DVertex2TCoords), sizeof(S3DVertexTangents), 0};
static_assert(EVT_STANDARD == 0 && EVT_2TCOORDS == 1 && EVT_TANGENTS == 2 && EVT_COMPONENT_ARRAYS == 3,
	"VertexStrides is indexed by vertex type");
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

inline void colorToFloats(SColor c, GLfloat* out)
{
	out[0] = (f32)c.getRed() * ColorScale;
	out[1] = (f32)c.getGreen() * ColorScale;
	out[2] = (f32)c.getBlue() * ColorScale;
	out[3] = (f32)c.getAlpha() * ColorScale;
}

inline GLenum componentType(u32 type)
{
	return type < 7 ? VertexComponentTypeMap[type] : GL_FLOAT;
}

inline bool isRenderTarget(const ITexture* t)
{
	return t && (t->getTextureFlags() & ETF_RENDER_TARGET) != 0;
}

// the number of primitives an index list of `count` indices holds for a primitive type
inline u32 primitiveCountFor(scene::E_PRIMITIVE_TYPE type, u32 count)
{
	switch (type)
	{
	case scene::EPT_POINTS:
	case scene::EPT_POINT_SPRITES:
	case scene::EPT_LINE_LOOP:
	case scene::EPT_POLYGON:
		return count;
	case scene::EPT_LINE_STRIP:
		return count > 1 ? count - 1 : 0;
	case scene::EPT_LINES:
		return count / 2;
	case scene::EPT_TRIANGLE_STRIP:
	case scene::EPT_TRIANGLE_FAN:
		return count > 2 ? count - 2 : 0;
	case scene::EPT_TRIANGLES:
		return count / 3;
	case scene::EPT_QUAD_STRIP:
		return count > 2 ? (count - 2) / 2 : 0;
	case scene::EPT_QUADS:
		return count / 4;
	}
	return 0;
}

// whether a new material draws differently from the batch's (texture matrices aside)
inline bool materialsDiffer(const SMaterial& m, const SMaterial& b, bool diffuseByM)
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

} // namespace gldriver
} // namespace video
} // namespace ruv

#endif

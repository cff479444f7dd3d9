#ifndef RUV_VIDEO_EPRIMITIVE_TYPES_H_INCLUDED
#define RUV_VIDEO_EPRIMITIVE_TYPES_H_INCLUDED

namespace ruv
{
namespace scene
{

//! Primitive kinds of a draw; a primitive count counts primitives, not indices.
enum E_PRIMITIVE_TYPE
{
	EPT_POINTS = 0,
	EPT_LINE_STRIP,
	EPT_LINE_LOOP,
	EPT_LINES,
	EPT_TRIANGLE_STRIP,
	EPT_TRIANGLE_FAN,
	EPT_TRIANGLES,
	EPT_QUAD_STRIP,
	EPT_QUADS,
	EPT_POLYGON,
	EPT_POINT_SPRITES
};

//! Whether a mesh buffer is kept in a GL buffer object: 0 never, any other value asks for one.
enum E_HARDWARE_MAPPING
{
	EHM_NEVER = 0,
	EHM_STATIC,
	EHM_DYNAMIC,
	EHM_STREAM
};

//! Which part of a mesh buffer an operation concerns.
enum E_BUFFER_TYPE
{
	EBT_NONE = 0,
	EBT_VERTEX = 1,
	EBT_INDEX = 2,
	EBT_VERTEX_AND_INDEX = 3
};

} // namespace scene

namespace video
{

enum E_INDEX_TYPE
{
	EIT_16BIT = 0,
	EIT_32BIT = 1
};

} // namespace video
} // namespace ruv

#endif

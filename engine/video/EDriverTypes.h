#ifndef RUV_VIDEO_EDRIVER_TYPES_H_INCLUDED
#define RUV_VIDEO_EDRIVER_TYPES_H_INCLUDED

namespace ruv
{
namespace video
{

//! Driver kinds: what a driver, its textures and its bindings report.
enum E_DRIVER_TYPE
{
	EDT_NULL = 0,
	//! The common GL driver body.
	EDT_COMMON_GL = 8,
	//! Selects the OpenGL ES 1.1 driver in the creation parameters.
	EDT_OGLES1 = 9,
	//! Reported by the OpenGL ES 1.1 driver and its textures.
	EDT_OPENGLES = 10
};

} // namespace video
} // namespace ruv

#endif

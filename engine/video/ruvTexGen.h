#ifndef RUV_VIDEO_TEXGEN_H_INCLUDED
#define RUV_VIDEO_TEXGEN_H_INCLUDED

#include "engine/core/CMatrix4.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace video
{

//! Sphere-map coordinates from the reflection of the eye direction, for elements [start, end).
//! Element i is read and written at the base pointers plus i times the strides.
void computeSphereMapTexCoords(const core::CMatrix4<f32>& matrix, const core::CMatrix4<f32>* normalMatrix, u32 start,
                               u32 end, const core::vector3d<f32>* positions, u32 positionStride,
                               const core::vector3d<f32>* normals, u32 normalStride, core::vector2d<f32>* out,
                               u32 outStride, E_ORTHO_ORIENTATION orientation);

//! Sphere-map coordinates from the transformed normal alone.
void computeSimpleSphereMapTexCoords(const core::CMatrix4<f32>& matrix, u32 start, u32 end,
                                     const core::vector3d<f32>* normals, u32 normalStride, core::vector2d<f32>* out,
                                     u32 outStride, bool normalize, E_ORTHO_ORIENTATION orientation);

} // namespace video
} // namespace ruv

#endif

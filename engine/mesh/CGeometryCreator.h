#ifndef RUV_MESH_CGEOMETRY_CREATOR_H_INCLUDED
#define RUV_MESH_CGEOMETRY_CREATOR_H_INCLUDED

#include "engine/core/dimension2d.h"
#include "engine/core/ruvTypes.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace video
{
class IImage;
class IVideoDriver;
class SMaterial;
} // namespace video

namespace scene
{

class IMesh;

//! Builders of generated meshes. Each returns a new mesh with one reference for the caller;
//! its buffers hold standard vertices and 16-bit triangle lists. Arguments that would
//! overflow the 16-bit indices or stall a loop are clamped, with a log line.
class CGeometryCreator
{
public:
	//! A flat or sine-hilled grid of tiles centred on the origin, in one buffer.
	static IMesh* createHillPlaneMesh(const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
	                                  video::SMaterial* material, f32 hillHeight,
	                                  const core::dimension2d<f32>& countHills,
	                                  const core::dimension2d<f32>& textureRepeatCount);

	//! A height field, one vertex per pixel of the height image, cut into blocks of vertices;
	//! each block is a buffer textured with its part of the texture image. Null when either
	//! image is null.
	static IMesh* createTerrainMesh(video::IImage* texture, video::IImage* heightmap,
	                                const core::dimension2d<f32>& stretchSize, f32 maxHeight,
	                                video::IVideoDriver* driver, const core::dimension2d<s32>& defaultVertexBlockSize,
	                                bool debugBorders = false);

	//! A UV sphere with a seam column and pole vertices.
	static IMesh* createSphereMesh(f32 radius, u32 polyCountX, u32 polyCountY);

	//! A cone on the XZ plane with its apex at height length, moved along X by tipOffset.
	static IMesh* createConeMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& colorTop,
	                             const video::SColor& colorBottom, f32 oblique = 0.f);

	//! A cylinder from height 0 to length; its top ring is moved along X by oblique.
	static IMesh* createCylinderMesh(f32 radius, f32 length, u32 tesselation, const video::SColor& color,
	                                 bool closeTop = true, f32 oblique = 0.f);

	//! A cylinder shaft (buffer 0) and a cone head (buffer 1) pointing up the Y axis.
	static IMesh* createArrowMesh(u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
	                              f32 width0, f32 width1, video::SColor vtxColor0, video::SColor vtxColor1);
};

} // namespace scene
} // namespace ruv

#endif

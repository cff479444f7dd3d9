#ifndef RUV_MESH_IMESH_MANIPULATOR_H_INCLUDED
#define RUV_MESH_IMESH_MANIPULATOR_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace core
{
template <class T>
class CMatrix4;
} // namespace core

namespace scene
{

class IMesh;
class IMeshBuffer;

//! The stateless mesh editing service. The driver owns the one instance; in-place edits do
//! not advance the buffers' change counters, so marking an edited buffer changed is the
//! caller's task. The creating operations return new objects with one reference.
class IMeshManipulator : public virtual IReferenceCounted
{
public:
	//! Swaps the second and third index of every triangle.
	virtual void flipSurfaces(IMesh* mesh) const = 0;
	//! Sets the alpha of every vertex colour to the low eight bits of alpha.
	virtual void setVertexColorAlpha(IMesh* mesh, s32 alpha) const = 0;
	virtual void setVertexColors(IMesh* mesh, video::SColor color) const = 0;
	virtual void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const = 0;
	virtual void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const = 0;
	virtual void scale(IMesh* mesh, const core::vector3d<f32>& factor) const = 0;
	virtual void scale(IMeshBuffer* buffer, const core::vector3d<f32>& factor) const = 0;
	void scaleMesh(IMesh* mesh, const core::vector3d<f32>& factor) const { scale(mesh, factor); }
	//! Level 1 scales the first coordinate set; any other level the second set.
	virtual void scaleTCoords(IMesh* mesh, const core::vector2d<f32>& factor, u32 level = 1) const = 0;
	virtual void scaleTCoords(IMeshBuffer* buffer, const core::vector2d<f32>& factor, u32 level = 1) const = 0;
	virtual void transform(IMesh* mesh, const core::CMatrix4<f32>& m) const = 0;
	virtual void transform(IMeshBuffer* buffer, const core::CMatrix4<f32>& m) const = 0;
	void transformMesh(IMesh* mesh, const core::CMatrix4<f32>& m) const { transform(mesh, m); }
	virtual IMesh* createMeshCopy(IMesh* mesh) const = 0;
	virtual void makePlanarTextureMapping(IMesh* mesh, f32 resolution = 0.001f) const = 0;
	virtual IMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
	                                      bool angleWeighted = false) const = 0;
	virtual IMesh* createMeshWith2TCoords(IMesh* mesh) const = 0;
	virtual IMesh* createMeshUniquePrimitives(IMesh* mesh) const = 0;
	//! Merges vertices whose positions and directions lie within tolerance of each other.
	virtual IMesh* createMeshWelded(IMesh* mesh, f32 tolerance = core::ROUNDING_ERROR_f32) const = 0;
	virtual s32 getPolyCount(IMesh* mesh) const = 0;
	virtual s32 getPolyCount(IAnimatedMesh* mesh) const = 0;
	virtual IAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) const = 0;
	virtual ~IMeshManipulator() {}
};

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_MESH_CMESH_MANIPULATOR_H_INCLUDED
#define RUV_MESH_CMESH_MANIPULATOR_H_INCLUDED

#include "engine/mesh/IMeshManipulator.h"

namespace ruv
{
namespace scene
{

//! The engine's mesh manipulator. Every operation reads a buffer's indices as a 16-bit
//! triangle list; triangles that name a vertex past the buffer's end are left alone.
class CMeshManipulator : public IMeshManipulator
{
public:
	void flipSurfaces(IMesh* mesh) const override;
	void setVertexColorAlpha(IMesh* mesh, s32 alpha) const override;
	void setVertexColors(IMesh* mesh, video::SColor color) const override;
	void recalculateNormals(IMesh* mesh, bool smooth = false, bool angleWeighted = false) const override;
	void recalculateNormals(IMeshBuffer* buffer, bool smooth = false, bool angleWeighted = false) const override;
	void scale(IMesh* mesh, const core::vector3d<f32>& factor) const override;
	void scale(IMeshBuffer* buffer, const core::vector3d<f32>& factor) const override;
	void scaleTCoords(IMesh* mesh, const core::vector2d<f32>& factor, u32 level = 1) const override;
	void scaleTCoords(IMeshBuffer* buffer, const core::vector2d<f32>& factor, u32 level = 1) const override;
	void transform(IMesh* mesh, const core::CMatrix4<f32>& m) const override;
	void transform(IMeshBuffer* buffer, const core::CMatrix4<f32>& m) const override;
	IMesh* createMeshCopy(IMesh* mesh) const override;
	void makePlanarTextureMapping(IMesh* mesh, f32 resolution = 0.001f) const override;
	IMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals = false, bool smooth = false,
	                              bool angleWeighted = false) const override;
	IMesh* createMeshWith2TCoords(IMesh* mesh) const override;
	IMesh* createMeshUniquePrimitives(IMesh* mesh) const override;
	IMesh* createMeshWelded(IMesh* mesh, f32 tolerance = core::ROUNDING_ERROR_f32) const override;
	s32 getPolyCount(IMesh* mesh) const override;
	s32 getPolyCount(IAnimatedMesh* mesh) const override;
	IAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN) const override;

	//! The normal, tangent and binormal at corner a of the triangle (a, b, c), the tangent
	//! from the second texture axis and the binormal from the first.
	static void calculateTangents(core::vector3d<f32>& normal, core::vector3d<f32>& tangent,
	                              core::vector3d<f32>& binormal, const core::vector3d<f32>& vt1,
	                              const core::vector3d<f32>& vt2, const core::vector3d<f32>& vt3,
	                              const core::vector2d<f32>& tc1, const core::vector2d<f32>& tc2,
	                              const core::vector2d<f32>& tc3);

	//! Interior angles of the triangle at its three corners, in radians. A corner with a side
	//! of zero length gets 0, and the cosine is clamped so rounding cannot give NaN.
	static void getAngleWeights(const core::vector3d<f32>& p0, const core::vector3d<f32>& p1,
	                            const core::vector3d<f32>& p2, f32 weights[3]);
};

} // namespace scene
} // namespace ruv

#endif

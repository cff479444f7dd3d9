#ifndef RUV_COLLISION_CTRIANGLESELECTOR_H_INCLUDED
#define RUV_COLLISION_CTRIANGLESELECTOR_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ITriangleSelector.h"

namespace ruv
{
namespace scene
{

class IMesh;
class ISceneNode;

//! The triangles of a mesh, kept in the node's local space and carried into world space
//! by the node's current absolute transformation on every query, so the node may move
//! without the selector being rebuilt.
class CTriangleSelector : public ITriangleSelector
{
public:
	CTriangleSelector(const IMesh* mesh, const ISceneNode* node);
	explicit CTriangleSelector(const ISceneNode* node);
	//! Keeps the node only; the box is not used.
	CTriangleSelector(const core::aabbox3d<f32>& box, const ISceneNode* node);

	s32 getTriangleCount() const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = nullptr) const override;

protected:
	//! The caller's matrix times the node's absolute transformation.
	core::matrix4 getOutputMatrix(const core::matrix4* transform) const;

	const ISceneNode* OwnerNode;
	core::array<core::triangle3df> Triangles;
};

//! The caller's capacity as a count: a negative one is none.
inline s32 clampCapacity(s32 arraySize, s32 available)
{
	if (arraySize <= 0 || available <= 0)
		return 0;
	return arraySize < available ? arraySize : available;
}

//! A triangle with each point carried through the matrix as an affine point.
inline void transformTriangle(const core::matrix4& m, const core::triangle3df& in, core::triangle3df& out)
{
	m.transformVect(out.cornerA, in.cornerA);
	m.transformVect(out.cornerB, in.cornerB);
	m.transformVect(out.cornerC, in.cornerC);
}

} // namespace scene
} // namespace ruv

#endif

#ifndef RUV_COLLISION_CTRIANGLEBBSELECTOR_H_INCLUDED
#define RUV_COLLISION_CTRIANGLEBBSELECTOR_H_INCLUDED

#include "engine/collision/CTriangleSelector.h"

namespace ruv
{
namespace scene
{

//! The twelve triangles of a node's bounding box, rebuilt from the node's current box
//! on every query. Their normals (B − A) × (C − A) point out of the box.
class CTriangleBBSelector : public CTriangleSelector
{
public:
	explicit CTriangleBBSelector(const ISceneNode* node);

	using CTriangleSelector::getTriangles;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = nullptr) const override;
};

} // namespace scene
} // namespace ruv

#endif

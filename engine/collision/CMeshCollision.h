#ifndef RUV_COLLISION_CMESHCOLLISION_H_INCLUDED
#define RUV_COLLISION_CMESHCOLLISION_H_INCLUDED

#include "engine/core/line3d.h"
#include "engine/core/triangle3d.h"

namespace ruv
{
namespace scene
{

class IMesh;
class ISceneNode;

//! Whether a segment touches any triangle of a node's mesh, read straight from the
//! mesh buffers; stops at the first triangle touched.
class CMeshCollision
{
public:
	CMeshCollision(const IMesh* mesh, const ISceneNode* node);
	//! Finds the mesh from the node's kind; kinds without a mesh give none.
	explicit CMeshCollision(const ISceneNode* node);

	bool isRayCollideMesh(const core::line3d<f32>& ray) const;
	//! One triangle against the segment prepared by isRayCollideMesh.
	bool checkCollision(const core::triangle3df& triangle, const core::line3d<f32>& ray) const;

private:
	const ISceneNode* Node;
	const IMesh* Mesh;
	bool RayUntransformed;
	// scratch of the current test
	mutable core::vector3df RayMin;
	mutable core::vector3df RayMax;
	mutable f32 RayLengthSq;
	mutable core::vector3df RayDirection;
};

} // namespace scene
} // namespace ruv

#endif

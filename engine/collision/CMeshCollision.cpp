#include "engine/collision/CMeshCollision.h"

#include "engine/batch/CBatchSceneNode.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/IColladaSkinnedMesh.h"
#include "engine/collision/CMeshBufferTriangleReader.h"
#include "engine/collision/CollisionMath.h"
#include "engine/mesh/IAnimatedMesh.h"
#include "engine/nodes/CMeshSceneNode.h"
#include "engine/skinned/CAnimatedMeshSceneNode.h"

namespace ruv
{
namespace scene
{

CMeshCollision::CMeshCollision(const IMesh* mesh, const ISceneNode* node)
	: Node(node), Mesh(mesh), RayUntransformed(false), RayMin(0, 0, 0), RayMax(0, 0, 0), RayLengthSq(0.f),
	  RayDirection(0, 0, 0)
{
}

namespace
{
//! The mesh of a skinned asset node, and whether rays are tested as given.
const IMesh* skinnedMesh(const ISceneNode* node, bool& untransformed)
{
	const IColladaMesh* mesh = static_cast<const CColladaMeshSceneNode*>(node)->getMesh();
	const collada::IColladaSkinnedMesh* m = dynamic_cast<const collada::IColladaSkinnedMesh*>(mesh);
	if (!m)
		return mesh;
	const bool skinning = m->isSkinningEnabled();
	const bool skinSwitch = m->isSkinSwitchEnabled();
	untransformed = skinning || skinSwitch;
	return skinning && !skinSwitch ? nullptr : m;
}
} // namespace

CMeshCollision::CMeshCollision(const ISceneNode* node)
	: Node(node), Mesh(nullptr), RayUntransformed(false), RayMin(0, 0, 0), RayMax(0, 0, 0), RayLengthSq(0.f),
	  RayDirection(0, 0, 0)
{
	if (!node)
		return;
	switch (node->getType())
	{
	case ESNT_MESH:
		Mesh = static_cast<const CMeshSceneNode*>(node)->getMesh();
		break;
	case ESNT_COLLADA_MESH:
		Mesh = static_cast<const CColladaMeshSceneNode*>(node)->getMesh();
		break;
	case ESNT_BATCH:
		Mesh = static_cast<const CBatchSceneNode*>(node)->getMesh();
		break;
	case ESNT_ANIMATED_MESH:
	{
		const CAnimatedMeshSceneNode* n = static_cast<const CAnimatedMeshSceneNode*>(node);
		IAnimatedMesh* a = n->getMesh();
		if (a)
			Mesh = a->getMesh((s32)n->getFrameNr(), 255, n->getStartFrame(), n->getEndFrame());
		break;
	}
	case ESNT_COLLADA_SKIN_MESH:
	case ESNT_COLLADA_MODULAR_SKIN:
		Mesh = skinnedMesh(node, RayUntransformed);
		break;
	default:
		break;
	}
}

bool CMeshCollision::isRayCollideMesh(const core::line3d<f32>& ray) const
{
	if (!Mesh || !Node)
		return false;

	core::line3df tested(ray);
	if (!RayUntransformed)
	{
		core::matrix4 inverse;
		if (Node->getAbsoluteTransformation().getInverse(inverse))
		{
			inverse.transformVect(tested.start);
			inverse.transformVect(tested.end);
		}
	}

	core::aabbox3df box(tested.start);
	box.addInternalPoint(tested.end);
	RayMin = box.minCorner;
	RayMax = box.maxCorner;
	RayDirection = tested.getVector();
	RayDirection.normalize();
	RayLengthSq = tested.start.getDistanceFromSQ(tested.end);

	core::triangle3df t;
	const u32 bufferCount = Mesh->getMeshBufferCount();
	for (u32 i = 0; i < bufferCount; ++i)
	{
		const CMeshBufferTriangleReader reader(Mesh->getMeshBuffer(i));
		const u32 n = reader.getTriangleCount();
		for (u32 j = 0; j < n; ++j)
			if (reader.getTriangle(j, t) && checkCollision(t, tested))
				return true;
	}
	return false;
}

bool CMeshCollision::checkCollision(const core::triangle3df& triangle, const core::line3d<f32>& ray) const
{
	if (triangleOutsideBox(triangle, RayMin, RayMax))
		return false;
	core::vector3df hit;
	return segmentHitsTriangle(triangle, ray.start, ray.end, RayDirection, RayLengthSq, hit);
}

} // namespace scene
} // namespace ruv

#ifndef RUV_COLLISION_COCTTREETRIANGLESELECTOR_H_INCLUDED
#define RUV_COLLISION_COCTTREETRIANGLESELECTOR_H_INCLUDED

#include "engine/scene/ITriangleSelector.h"

namespace ruv
{
namespace scene
{

class IMesh;
class ISceneNode;

//! The triangles of a mesh, held in an octree. No triangles are collected yet.
class COctTreeTriangleSelector : public ITriangleSelector
{
public:
	COctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode) {}

	s32 getTriangleCount() const override { return 0; }
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::matrix4* transform = nullptr) const override
	{
		outTriangleCount = 0;
	}
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = nullptr) const override
	{
		outTriangleCount = 0;
	}
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = nullptr) const override
	{
		outTriangleCount = 0;
	}
};

} // namespace scene
} // namespace ruv

#endif

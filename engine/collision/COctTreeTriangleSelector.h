#ifndef RUV_COLLISION_COCTTREETRIANGLESELECTOR_H_INCLUDED
#define RUV_COLLISION_COCTTREETRIANGLESELECTOR_H_INCLUDED

#include "engine/collision/CTriangleSelector.h"

namespace ruv
{
namespace scene
{

//! The mesh selector with its triangles also sorted into an octree, so that box and
//! line queries return only the triangles of the tree nodes they can touch.
class COctTreeTriangleSelector : public CTriangleSelector
{
public:
	COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node, s32 minimalPolysPerNode);
	~COctTreeTriangleSelector() override;

	using CTriangleSelector::getTriangles;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::aabbox3d<f32>& box, const core::matrix4* transform = nullptr) const override;
	void getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
		const core::line3d<f32>& line, const core::matrix4* transform = nullptr) const override;

	//! Number of tree nodes built.
	s32 getNodeCount() const { return NodeCount; }

private:
	struct SOctTreeNode
	{
		SOctTreeNode();
		~SOctTreeNode();

		core::array<core::triangle3df> Triangles;
		SOctTreeNode* Children[8];
		core::aabbox3d<f32> Box;
	};

	void constructOctTree(SOctTreeNode* node);
	void getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten, s32 maximumSize,
		const core::aabbox3d<f32>& box, const core::matrix4& mat, core::triangle3df* triangles) const;
	void getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten, s32 maximumSize,
		const core::line3d<f32>& line, const core::aabbox3d<f32>& lineBox, const core::matrix4& mat,
		core::triangle3df* triangles) const;
	//! The inverse of the node's placement; false when it has none.
	bool getInverseNodeTransform(core::matrix4& out) const;

	SOctTreeNode* Root;
	s32 NodeCount;
	s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace ruv

#endif

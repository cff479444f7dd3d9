#ifndef GAME_WORLD_CUSTOMOCTTREETRIANGLESELECTOR_H_INCLUDED
#define GAME_WORLD_CUSTOMOCTTREETRIANGLESELECTOR_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/scene/ITriangleSelector.h"

namespace ruv
{
namespace scene
{
class IBatchMesh;
class ISceneNode;
} // namespace scene
} // namespace ruv

struct BatchSegmentGroup;

//! The triangles of one room read straight from the batch buffers they were compiled into:
//! 4 bytes a triangle, sorted into an octree.
class CustomOctTreeTriangleSelector : public virtual ruv::scene::ITriangleSelector
{
public:
	struct TriangleId
	{
		ruv::u16 triangle;
		ruv::u16 entry;
	};

	struct SOctTreeNode
	{
		SOctTreeNode();
		~SOctTreeNode();

		SOctTreeNode* Children[8];
		ruv::core::aabbox3df Box;
		ruv::core::array<TriangleId> Triangles;
	};

	//! mesh and group must outlive the selector.
	CustomOctTreeTriangleSelector(const ruv::scene::IBatchMesh* mesh, const BatchSegmentGroup* group,
		const ruv::scene::ISceneNode* node, int minimalPolysPerNode);
	~CustomOctTreeTriangleSelector() override;

	ruv::s32 getTriangleCount() const override { return (ruv::s32)TriangleCount; }
	void getTriangles(ruv::core::triangle3df* triangles, ruv::s32 arraySize, ruv::s32& outTriangleCount,
		const ruv::core::matrix4* transform = nullptr) const override;
	void getTriangles(ruv::core::triangle3df* triangles, ruv::s32 arraySize, ruv::s32& outTriangleCount,
		const ruv::core::aabbox3d<ruv::f32>& box, const ruv::core::matrix4* transform = nullptr) const override;
	void getTriangles(ruv::core::triangle3df* triangles, ruv::s32 arraySize, ruv::s32& outTriangleCount,
		const ruv::core::line3d<ruv::f32>& line, const ruv::core::matrix4* transform = nullptr) const override;

	ruv::core::triangle3df derefTriangle(TriangleId id) const;
	int getNodeCount() const { return NodeCount; }
	const SOctTreeNode* getRoot() const { return Root; }
	//! Boxes kept beside the octree, one a segment of the group.
	ruv::u32 getSegmentBoxCount() const { return SegmentBoxes.size(); }

	//! Ids are 16 bits each.
	static constexpr ruv::u32 MaxIds = 65536;

private:
	//! One segment's batch data, looked up once for a run of its triangles.
	struct SSegmentView
	{
		ruv::u32 entry = 0xFFFFFFFFu;
		const ruv::u8* positions = nullptr;
		ruv::u32 stride = 0;
		const ruv::u16* indices = nullptr;
	};
	ruv::core::triangle3df deref(TriangleId id, SSegmentView& view) const;
	//! Looks up the batch data of a segment of the group.
	void look(ruv::u16 entry, SSegmentView& view) const;
	//! The triangles a segment holds, 0 for one the batch cannot back.
	ruv::u32 countTriangles(ruv::u32 batch, ruv::u32 segment) const;
	void computeSegmentBoxes();
	void constructOctTree(SOctTreeNode* node);
	ruv::core::matrix4 queryTransform(const ruv::core::matrix4* transform) const;
	void write(const SOctTreeNode* node, ruv::core::triangle3df* out, ruv::s32 arraySize, ruv::s32& written,
		const ruv::core::matrix4& mat) const;
	void writeBox(const SOctTreeNode* node, ruv::core::triangle3df* out, ruv::s32 arraySize, ruv::s32& written,
		const ruv::core::aabbox3df& box, const ruv::core::matrix4& mat) const;
	void writeLine(const SOctTreeNode* node, ruv::core::triangle3df* out, ruv::s32 arraySize, ruv::s32& written,
		const ruv::core::line3df& line, const ruv::core::aabbox3df& lineBox, const ruv::core::matrix4& mat) const;

	//! The box of every segment of the group (in the group's order), so that a line query
	//! passes over a node's run of one segment's triangles at once when none can meet it;
	//! a segment with a coordinate that is not finite gets an endless box.
	ruv::core::array<ruv::core::aabbox3df> SegmentBoxes;
	SOctTreeNode* Root;
	const ruv::scene::ISceneNode* SceneNode;
	const ruv::scene::IBatchMesh* BatchMesh;
	const BatchSegmentGroup* SegmentGroup;
	ruv::u32 TriangleCount;
	int NodeCount;
	int MinimalPolysPerNode;
};

#endif

#include "engine/collision/CTriangleBBSelector.h"

#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

namespace
{
// corners by number: bit 2 high x, bit 0 high y, bit 1 high z; two triangles a face
const u8 BoxTriangles[12][3] = {{3, 0, 2}, {3, 1, 0}, {3, 2, 7}, {7, 2, 6}, {7, 6, 4}, {5, 7, 4},
	{5, 4, 0}, {5, 0, 1}, {1, 3, 7}, {1, 7, 5}, {0, 6, 2}, {0, 4, 6}};
} // namespace

CTriangleBBSelector::CTriangleBBSelector(const ISceneNode* node) : CTriangleSelector(node)
{
	Triangles.set_used(12);
}

void CTriangleBBSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	if (!OwnerNode)
	{
		// nothing to build from: report none rather than leave the caller's count as it was
		outTriangleCount = 0;
		return;
	}
	const core::aabbox3df& box = OwnerNode->getBoundingBox();
	const core::vector3df c = (box.minCorner + box.maxCorner) * 0.5f;
	const core::vector3df d = c - box.maxCorner;
	core::vector3df corners[8];
	for (u32 k = 0; k < 8; ++k)
		corners[k].set((k & 4) ? c.X - d.X : c.X + d.X, (k & 1) ? c.Y - d.Y : c.Y + d.Y,
			(k & 2) ? c.Z - d.Z : c.Z + d.Z);

	// the list is scratch rebuilt on every query, though the query is declared read-only
	core::array<core::triangle3df>& list = const_cast<core::array<core::triangle3df>&>(Triangles);
	for (u32 i = 0; i < 12; ++i)
		list[i].set(corners[BoxTriangles[i][0]], corners[BoxTriangles[i][1]], corners[BoxTriangles[i][2]]);

	CTriangleSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace ruv

#include "engine/collision/CTerrainTriangleSelector.h"

#include "engine/collision/CTriangleSelector.h"
#include "engine/collision/CollisionMath.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/nodes/ITerrainSceneNode.h"

namespace ruv
{
namespace scene
{

CTerrainTriangleSelector::CTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD) : TerrainNode(node)
{
	setTriangleData(node, LOD);
}

void CTerrainTriangleSelector::setTriangleData(ITerrainSceneNode* node, s32 LOD)
{
	TrianglePatches.Patches.clear();
	TrianglePatches.PatchCount = 0;
	TrianglePatches.TriangleTotal = 0;
	if (!node)
		return;

	const IMeshBuffer* mb = node->getRenderBuffer();
	const s32 side = node->getPatchCountPerSide();
	// a side whose square leaves the int range is no terrain
	if (!mb || side <= 0 || (s64)side * side > 0x7fffffff)
		return;
	const u32 vertexCount = mb->getVertexType() <= video::EVT_TANGENTS ? mb->getVertexCount() : 0;

	TrianglePatches.PatchCount = side * side;
	// set_used would leave the patches unconstructed, and their triangle arrays
	// would then never free what they hold
	TrianglePatches.Patches.reallocate((u32)TrianglePatches.PatchCount);
	for (s32 i = 0; i < TrianglePatches.PatchCount; ++i)
		TrianglePatches.Patches.push_back(STrianglePatch());

	core::array<u32> indices;
	for (s32 x = 0; x < side; ++x)
	{
		for (s32 z = 0; z < side; ++z)
		{
			STrianglePatch& patch = TrianglePatches.Patches[(u32)(x * side + z)];
			patch.Triangles.clear();
			patch.TriangleCount = 0;
			patch.PatchBox = node->getBoundingBox(x, z);

			// a negative count (patch or level out of range) gives a patch without triangles;
			// only whole triples with every index on a vertex are read
			s32 n = node->getIndicesForPatch(indices, x, z, LOD);
			if (n < 0)
				n = 0;
			if ((u32)n > indices.size())
				n = (s32)indices.size();
			patch.Triangles.reallocate((u32)n / 3);
			for (s32 k = 0; k + 2 < n; k += 3)
			{
				const u32 a = indices[(u32)k], b = indices[(u32)k + 1], c = indices[(u32)k + 2];
				if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
					continue;
				patch.Triangles.push_back(core::triangle3df(*mb->getPosition(a), *mb->getPosition(b), *mb->getPosition(c)));
				++patch.TriangleCount;
			}
			TrianglePatches.TriangleTotal += (u32)patch.TriangleCount;
		}
	}
}

s32 CTerrainTriangleSelector::getTriangleCount() const
{
	return TrianglePatches.TriangleTotal > 0x7fffffffu ? 0x7fffffff : (s32)TrianglePatches.TriangleTotal;
}

template <class Test>
void CTerrainTriangleSelector::copyPatches(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform, Test passes) const
{
	const s32 limit = clampCapacity(arraySize, getTriangleCount());
	core::matrix4 m;
	if (transform)
		m = *transform;

	s32 written = 0;
	for (u32 i = 0; i < TrianglePatches.Patches.size(); ++i)
	{
		const STrianglePatch& patch = TrianglePatches.Patches[i];
		if (written + patch.TriangleCount > limit || !passes(patch.PatchBox))
			continue;
		for (s32 j = 0; j < patch.TriangleCount; ++j)
			transformTriangle(m, patch.Triangles[(u32)j], triangles[written + j]);
		written += patch.TriangleCount;
	}
	outTriangleCount = written;
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	copyPatches(triangles, arraySize, outTriangleCount, transform, [](const core::aabbox3df&) { return true; });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
	copyPatches(triangles, arraySize, outTriangleCount, transform,
		[&box](const core::aabbox3df& patchBox) { return boxesTouch(patchBox, box); });
}

void CTerrainTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3d<f32>& line, const core::matrix4* transform) const
{
	copyPatches(triangles, arraySize, outTriangleCount, transform,
		[&line](const core::aabbox3df& patchBox) { return segmentMeetsBox(line, patchBox); });
}

} // namespace scene
} // namespace ruv

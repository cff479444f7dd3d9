#include "engine/collision/CTriangleSelector.h"

#include "engine/collision/CMeshBufferTriangleReader.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneNode.h"

namespace ruv
{
namespace scene
{

CTriangleSelector::CTriangleSelector(const IMesh* mesh, const ISceneNode* node) : OwnerNode(node)
{
	if (!mesh)
		return;
	const u32 bufferCount = mesh->getMeshBufferCount();
	u64 total = 0;
	for (u32 i = 0; i < bufferCount; ++i)
	{
		const IMeshBuffer* mb = mesh->getMeshBuffer(i);
		if (mb)
			total += CMeshBufferTriangleReader(mb).getTriangleCount();
	}
	// the triangles a buffer can hold are bounded by its index count, which it holds in memory
	Triangles.reallocate((u32)(total < 0x7fffffffu ? total : 0x7fffffffu));

	core::triangle3df t;
	for (u32 i = 0; i < bufferCount; ++i)
	{
		const CMeshBufferTriangleReader reader(mesh->getMeshBuffer(i));
		const u32 n = reader.getTriangleCount();
		for (u32 j = 0; j < n; ++j)
			if (reader.getTriangle(j, t))
				Triangles.push_back(t);
	}
}

CTriangleSelector::CTriangleSelector(const ISceneNode* node) : OwnerNode(node) {}

CTriangleSelector::CTriangleSelector(const core::aabbox3d<f32>& box, const ISceneNode* node) : OwnerNode(node)
{
	(void)box;
}

s32 CTriangleSelector::getTriangleCount() const { return (s32)Triangles.size(); }

core::matrix4 CTriangleSelector::getOutputMatrix(const core::matrix4* transform) const
{
	core::matrix4 m;
	if (transform)
		m = *transform;
	if (OwnerNode)
		m *= OwnerNode->getAbsoluteTransformation();
	return m;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::matrix4* transform) const
{
	const s32 n = clampCapacity(arraySize, (s32)Triangles.size());
	const core::matrix4 m = getOutputMatrix(transform);
	for (s32 i = 0; i < n; ++i)
		transformTriangle(m, Triangles[(u32)i], triangles[i]);
	outTriangleCount = n;
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
	(void)box;
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

void CTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3d<f32>& line, const core::matrix4* transform) const
{
	(void)line;
	getTriangles(triangles, arraySize, outTriangleCount, transform);
}

} // namespace scene
} // namespace ruv

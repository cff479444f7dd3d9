#include "engine/collision/COctTreeTriangleSelector.h"

#include "engine/collision/CollisionMath.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneNode.h"

#include <cstdio>

namespace ruv
{
namespace scene
{

COctTreeTriangleSelector::SOctTreeNode::SOctTreeNode()
	: Box(core::vector3df(-1.f, -1.f, -1.f), core::vector3df(1.f, 1.f, 1.f))
{
	for (u32 i = 0; i < 8; ++i)
		Children[i] = nullptr;
}

COctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode()
{
	for (u32 i = 0; i < 8; ++i)
		delete Children[i];
}

COctTreeTriangleSelector::COctTreeTriangleSelector(const IMesh* mesh, const ISceneNode* node,
	s32 minimalPolysPerNode)
	: CTriangleSelector(mesh, node), Root(nullptr), NodeCount(0), MinimalPolysPerNode(minimalPolysPerNode)
{
	if (Triangles.empty())
		return;
	const u32 start = os::Timer::getRealTime();
	Root = new (EMH_DEFAULT) SOctTreeNode();
	Root->Triangles = Triangles;
	constructOctTree(Root);
	const u32 end = os::Timer::getRealTime();

	c8 text[256];
	snprintf(text, sizeof(text), "Needed %ums to create OctTreeTriangleSelector.(%d nodes, %u polys)",
		end - start, NodeCount, Triangles.size());
	os::Printer::log(text, ELL_INFORMATION);
}

COctTreeTriangleSelector::~COctTreeTriangleSelector() { delete Root; }

void COctTreeTriangleSelector::constructOctTree(SOctTreeNode* node)
{
	++NodeCount;

	node->Box.reset(node->Triangles[0].cornerA);
	for (u32 i = 0; i < node->Triangles.size(); ++i)
	{
		const core::triangle3df& t = node->Triangles[i];
		node->Box.addInternalPoint(t.cornerA);
		node->Box.addInternalPoint(t.cornerB);
		node->Box.addInternalPoint(t.cornerC);
	}

	const core::aabbox3df& box = node->Box;
	const core::vector3df m = (box.minCorner + box.maxCorner) * 0.5f;
	const core::vector3df d = m - box.maxCorner;
	const bool degenerate = isWithinRoundingOf(box.maxCorner.X, box.minCorner.X) &&
		isWithinRoundingOf(box.maxCorner.Y, box.minCorner.Y) && isWithinRoundingOf(box.maxCorner.Z, box.minCorner.Z);
	if (degenerate || (s32)node->Triangles.size() <= MinimalPolysPerNode)
		return;

	core::aabbox3df octants[8];
	for (u32 k = 0; k < 8; ++k)
	{
		const core::vector3df corner((k & 4) ? m.X - d.X : m.X + d.X, (k & 1) ? m.Y - d.Y : m.Y + d.Y,
			(k & 2) ? m.Z - d.Z : m.Z + d.Z);
		octants[k].reset(m);
		octants[k].addInternalPoint(corner);
		// far from the origin the centre can round onto a corner, so that an octant is the
		// whole box: splitting would hand every triangle to one child and never end
		if (octants[k] == box)
			return;
	}

	core::array<core::triangle3df> keep;
	for (u32 k = 0; k < 8; ++k)
	{
		SOctTreeNode* child = new (EMH_DEFAULT) SOctTreeNode();
		keep.set_used(0);
		for (u32 i = 0; i < node->Triangles.size(); ++i)
		{
			const core::triangle3df& t = node->Triangles[i];
			if (t.isTotalInsideBox(octants[k]))
				child->Triangles.push_back(t);
			else
				keep.push_back(t);
		}
		node->Triangles = keep;

		if (child->Triangles.empty())
			delete child;
		else
		{
			node->Children[k] = child;
			constructOctTree(child);
		}
	}
}

bool COctTreeTriangleSelector::getInverseNodeTransform(core::matrix4& out) const
{
	if (!OwnerNode)
	{
		out.makeIdentity();
		return true;
	}
	return OwnerNode->getAbsoluteTransformation().getInverse(out);
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::aabbox3d<f32>& box, const core::matrix4* transform) const
{
	core::matrix4 inverse;
	if (!getInverseNodeTransform(inverse))
	{
		// a singular placement cannot carry the box into mesh space: answer unnarrowed
		CTriangleSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
		return;
	}
	core::aabbox3df local(box);
	inverse.transformBoxEx(local);

	const core::matrix4 mat = getOutputMatrix(transform);
	s32 written = 0;
	if (Root)
		getTrianglesFromOctTree(Root, written, clampCapacity(arraySize, arraySize), local, mat, triangles);
	outTriangleCount = written;
}

void COctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outTriangleCount,
	const core::line3d<f32>& line, const core::matrix4* transform) const
{
	core::matrix4 inverse;
	if (!getInverseNodeTransform(inverse))
	{
		CTriangleSelector::getTriangles(triangles, arraySize, outTriangleCount, transform);
		return;
	}
	core::line3df local(line);
	inverse.transformVect(local.start);
	inverse.transformVect(local.end);
	core::aabbox3df lineBox(local.start);
	lineBox.addInternalPoint(local.end);

	const core::matrix4 mat = getOutputMatrix(transform);
	s32 written = 0;
	if (Root)
		getTrianglesFromOctTree(Root, written, clampCapacity(arraySize, arraySize), local, lineBox, mat, triangles);
	outTriangleCount = written;
}

void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten,
	s32 maximumSize, const core::aabbox3d<f32>& box, const core::matrix4& mat, core::triangle3df* triangles) const
{
	if (!boxesTouch(node->Box, box))
		return;

	s32 k = (s32)node->Triangles.size();
	if (trianglesWritten + k > maximumSize)
		k = maximumSize - trianglesWritten;
	for (s32 i = 0; i < k; ++i)
		transformTriangle(mat, node->Triangles[(u32)i], triangles[trianglesWritten + i]);
	trianglesWritten += k;

	for (u32 c = 0; c < 8; ++c)
		if (node->Children[c])
			getTrianglesFromOctTree(node->Children[c], trianglesWritten, maximumSize, box, mat, triangles);
}

void COctTreeTriangleSelector::getTrianglesFromOctTree(const SOctTreeNode* node, s32& trianglesWritten,
	s32 maximumSize, const core::line3d<f32>& line, const core::aabbox3d<f32>& lineBox, const core::matrix4& mat,
	core::triangle3df* triangles) const
{
	if (!boxesTouch(node->Box, lineBox) || !segmentMeetsBox(line, node->Box))
		return;

	s32 k = (s32)node->Triangles.size();
	if (trianglesWritten + k > maximumSize)
		k = maximumSize - trianglesWritten;
	for (s32 i = 0; i < k; ++i)
	{
		const core::triangle3df& t = node->Triangles[(u32)i];
		if (triangleOutsideBox(t, lineBox.minCorner, lineBox.maxCorner))
			continue;
		transformTriangle(mat, t, triangles[trianglesWritten]);
		++trianglesWritten;
	}

	for (u32 c = 0; c < 8; ++c)
		if (node->Children[c])
			getTrianglesFromOctTree(node->Children[c], trianglesWritten, maximumSize, line, lineBox, mat, triangles);
}

} // namespace scene
} // namespace ruv

#include "game/world/CustomOctTreeTriangleSelector.h"

#include "engine/batch/IBatchMesh.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneNode.h"
#include "engine/video/CBatchBuffer.h"
#include "game/world/ManualBatchSceneNode.h"
#include "game/world/SceneRoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace ruv;
using namespace ruv::scene;

namespace
{

bool positions(const video::CBatchBuffer* b, video::S3DVertexComponentArrays::SVector3fAccessor& a)
{
	return b && b->getComponentArrays().getPositionAccessor(a) == 0 && a.Data;
}

bool boxesMeet(const core::aabbox3df& a, const core::aabbox3df& b)
{
	return a.maxCorner.X >= b.minCorner.X && a.maxCorner.Y >= b.minCorner.Y && a.maxCorner.Z >= b.minCorner.Z &&
		a.minCorner.X <= b.maxCorner.X && a.minCorner.Y <= b.maxCorner.Y && a.minCorner.Z <= b.maxCorner.Z;
}

core::triangle3df transformed(core::triangle3df t, const core::matrix4& m)
{
	m.transformVect(t.cornerA);
	m.transformVect(t.cornerB);
	m.transformVect(t.cornerC);
	return t;
}

} // namespace

CustomOctTreeTriangleSelector::SOctTreeNode::SOctTreeNode() : Children(), Box(-1, -1, -1, 1, 1, 1) {}

CustomOctTreeTriangleSelector::SOctTreeNode::~SOctTreeNode()
{
	for (SOctTreeNode* c : Children)
		delete c;
}

u32 CustomOctTreeTriangleSelector::countTriangles(u32 batch, u32 segment) const
{
	// index ranges and indices come from the batch: a segment the buffer cannot back counts nothing
	if (batch >= BatchMesh->getBatchCount() || segment >= BatchMesh->getSegmentCount(batch))
		return 0;
	const video::CBatchBuffer* b = BatchMesh->getBuffer(batch);
	video::S3DVertexComponentArrays::SVector3fAccessor a;
	if (!positions(b, a) || b->getPrimitiveType() != EPT_TRIANGLES || !b->getIndices())
		return 0;
	u32 start = 0, end = 0;
	BatchMesh->getSegmentIndexRange(batch, segment, start, end);
	if (end < start || end > b->getIndexCount())
		return 0;
	const u16* idx = b->getIndices();
	const u32 vertices = b->getVertexCount();
	const u32 n = (end - start) / 3;
	for (u32 i = start; i < start + n * 3; ++i)
		if (idx[i] >= vertices)
			return 0;
	return n;
}

CustomOctTreeTriangleSelector::CustomOctTreeTriangleSelector(const IBatchMesh* mesh, const BatchSegmentGroup* group,
	const ISceneNode* node, int minimalPolysPerNode)
	: Root(nullptr), SceneNode(node), BatchMesh(mesh), SegmentGroup(group), TriangleCount(0), NodeCount(0),
	  MinimalPolysPerNode(minimalPolysPerNode)
{
	if (!mesh || !group || group->ids.empty())
		return;
	const u32 t0 = os::Timer::getRealTime();
	Root = new SOctTreeNode();
	bool cut = false;
	for (u32 p = 0; p < group->ids.size(); ++p)
	{
		// the ids are 16 bits: what lies past them is left out rather than wrapped onto other triangles
		if (p >= MaxIds)
		{
			cut = true;
			break;
		}
		u32 n = countTriangles(group->ids[p].batch, group->ids[p].segment);
		if (n > MaxIds)
		{
			n = MaxIds;
			cut = true;
		}
		TriangleCount += n;
		// push_back grows the array by doubling: a reserve per segment would copy it per segment
		for (u32 k = 0; k < n; ++k)
			Root->Triangles.push_back(TriangleId{(u16)k, (u16)p});
	}
	if (cut)
		os::Printer::log("OctTreeTriangleSelector: triangles past 65536 segments or 65536 triangles a segment left out",
			ELL_WARNING);
	computeSegmentBoxes();
	constructOctTree(Root);
	char text[128];
	std::snprintf(text, sizeof(text), "Needed %ums to create OctTreeTriangleSelector.(%d nodes, %u polys)",
		os::Timer::getRealTime() - t0, NodeCount, TriangleCount);
	os::Printer::log(text, ELL_INFORMATION);
}

CustomOctTreeTriangleSelector::~CustomOctTreeTriangleSelector()
{
	delete Root;
}

void CustomOctTreeTriangleSelector::look(u16 entry, SSegmentView& view) const
{
	const BatchSegmentId& s = SegmentGroup->ids[entry];
	const video::CBatchBuffer* b = BatchMesh->getBuffer(s.batch);
	video::S3DVertexComponentArrays::SVector3fAccessor a;
	positions(b, a);
	u32 start = 0, end = 0;
	BatchMesh->getSegmentIndexRange(s.batch, s.segment, start, end);
	view.entry = entry;
	view.positions = static_cast<const u8*>(a.Data);
	view.stride = a.Stride;
	view.indices = b->getIndices() + start;
}

core::triangle3df CustomOctTreeTriangleSelector::deref(TriangleId id, SSegmentView& view) const
{
	if (view.entry != id.entry)
		look(id.entry, view);
	const u16* idx = view.indices + 3 * (u32)id.triangle;
	const auto at = [&view](u16 i) {
		return *reinterpret_cast<const core::vector3df*>(view.positions + (size_t)i * view.stride);
	};
	return core::triangle3df(at(idx[2]), at(idx[1]), at(idx[0]));
}

core::triangle3df CustomOctTreeTriangleSelector::derefTriangle(TriangleId id) const
{
	SSegmentView view;
	return deref(id, view);
}

void CustomOctTreeTriangleSelector::computeSegmentBoxes()
{
	SegmentBoxes.set_used(SegmentGroup->ids.size() < MaxIds ? SegmentGroup->ids.size() : MaxIds);
	const core::vector3df far(INFINITY, INFINITY, INFINITY);
	for (u32 p = 0; p < SegmentBoxes.size(); ++p)
		SegmentBoxes[p] = core::aabbox3df(far, -far);
	// the root holds every triangle, in the group's order
	SSegmentView view;
	for (u32 i = 0; i < Root->Triangles.size(); ++i)
	{
		const TriangleId id = Root->Triangles[i];
		const core::triangle3df t = deref(id, view);
		core::aabbox3df& box = SegmentBoxes[id.entry];
		for (const core::vector3df* c : {&t.cornerA, &t.cornerB, &t.cornerC})
		{
			if (!std::isfinite(c->X) || !std::isfinite(c->Y) || !std::isfinite(c->Z))
			{
				box = core::aabbox3df(-far, far);
				break;
			}
			box.minCorner.set(std::min(box.minCorner.X, c->X), std::min(box.minCorner.Y, c->Y),
				std::min(box.minCorner.Z, c->Z));
			box.maxCorner.set(std::max(box.maxCorner.X, c->X), std::max(box.maxCorner.Y, c->Y),
				std::max(box.maxCorner.Z, c->Z));
		}
	}
}

void CustomOctTreeTriangleSelector::constructOctTree(SOctTreeNode* node)
{
	++NodeCount;
	const u32 count = node->Triangles.size();
	if (count == 0)
		return;
	// triangles of one segment lie side by side: its batch data is looked up once a run
	SSegmentView view;
	node->Box.reset(deref(node->Triangles[0], view).cornerA);
	for (u32 i = 0; i < count; ++i)
	{
		const core::triangle3df t = deref(node->Triangles[i], view);
		node->Box.addInternalPoint(t.cornerA);
		node->Box.addInternalPoint(t.cornerB);
		node->Box.addInternalPoint(t.cornerC);
	}
	const core::vector3df e = node->Box.maxCorner - node->Box.minCorner;
	if ((e.X <= 0.000001f && e.Y <= 0.000001f && e.Z <= 0.000001f) || MinimalPolysPerNode >= (int)count)
		return;
	const core::vector3df middle = node->Box.getCenter();
	const core::vector3df& lo = node->Box.minCorner;
	const core::vector3df& hi = node->Box.maxCorner;
	const core::vector3df corners[8] = {{lo.X, lo.Y, lo.Z}, {lo.X, hi.Y, lo.Z}, {lo.X, lo.Y, hi.Z},
		{lo.X, hi.Y, hi.Z}, {hi.X, lo.Y, lo.Z}, {hi.X, hi.Y, lo.Z}, {hi.X, lo.Y, hi.Z}, {hi.X, hi.Y, hi.Z}};
	for (int c = 0; c < 8; ++c)
	{
		core::aabbox3df box(middle);
		box.addInternalPoint(corners[c]);
		SOctTreeNode* child = new SOctTreeNode();
		core::array<TriangleId> keep;
		for (u32 i = 0; i < node->Triangles.size(); ++i)
		{
			const core::triangle3df t = deref(node->Triangles[i], view);
			if (box.isPointInside(t.cornerA) && box.isPointInside(t.cornerB) && box.isPointInside(t.cornerC))
				child->Triangles.push_back(node->Triangles[i]);
			else
				keep.push_back(node->Triangles[i]);
		}
		node->Triangles = keep;
		if (child->Triangles.empty())
		{
			delete child;
			continue;
		}
		node->Children[c] = child;
		constructOctTree(child);
	}
}

core::matrix4 CustomOctTreeTriangleSelector::queryTransform(const core::matrix4* transform) const
{
	core::matrix4 mat;
	if (transform)
		mat = *transform;
	if (SceneNode)
		mat *= SceneNode->getAbsoluteTransformation();
	return mat;
}

void CustomOctTreeTriangleSelector::write(const SOctTreeNode* node, core::triangle3df* out, s32 arraySize,
	s32& written, const core::matrix4& mat) const
{
	if (!node)
		return;
	const s32 take = std::min((s32)node->Triangles.size(), arraySize - written);
	SSegmentView view;
	for (s32 i = 0; i < take; ++i)
		out[written++] = transformed(deref(node->Triangles[i], view), mat);
	for (const SOctTreeNode* c : node->Children)
		write(c, out, arraySize, written, mat);
}

void CustomOctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outCount,
	const core::matrix4* transform) const
{
	outCount = 0;
	if (triangles && arraySize > 0)
		write(Root, triangles, arraySize, outCount, queryTransform(transform));
}

void CustomOctTreeTriangleSelector::writeBox(const SOctTreeNode* node, core::triangle3df* out, s32 arraySize,
	s32& written, const core::aabbox3df& box, const core::matrix4& mat) const
{
	if (!node || !boxesMeet(node->Box, box))
		return;
	const s32 take = std::min((s32)node->Triangles.size(), arraySize - written);
	SSegmentView view;
	for (s32 i = 0; i < take; ++i)
		out[written++] = transformed(deref(node->Triangles[i], view), mat);
	for (const SOctTreeNode* c : node->Children)
		writeBox(c, out, arraySize, written, box, mat);
}

void CustomOctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outCount,
	const core::aabbox3df& box, const core::matrix4* transform) const
{
	outCount = 0;
	if (!triangles || arraySize <= 0)
		return;
	core::aabbox3df query = box;
	if (SceneNode)
	{
		core::matrix4 inv;
		if (SceneNode->getAbsoluteTransformation().getInverse(inv))
		{
			core::vector3df edges[8];
			box.getEdges(edges);
			inv.transformVect(edges[0]);
			query.reset(edges[0]);
			for (int i = 1; i < 8; ++i)
			{
				inv.transformVect(edges[i]);
				query.addInternalPoint(edges[i]);
			}
		}
	}
	writeBox(Root, triangles, arraySize, outCount, query, queryTransform(transform));
}

void CustomOctTreeTriangleSelector::writeLine(const SOctTreeNode* node, core::triangle3df* out, s32 arraySize,
	s32& written, const core::line3df& line, const core::aabbox3df& lineBox, const core::matrix4& mat) const
{
	if (!node || !boxesMeet(node->Box, lineBox))
		return;
	core::vector3df d = line.end - line.start;
	const float length = d.getLength();
	if (length > 0)
		d /= length;
	if (!SegmentTouchesBox(line.getMiddle(), d, length * 0.5f, node->Box.getCenter(), node->Box.getExtent() * 0.5f))
		return;
	const s32 take = std::min((s32)node->Triangles.size(), arraySize - written);
	const core::vector3df& lo = lineBox.minCorner;
	const core::vector3df& hi = lineBox.maxCorner;
	const TriangleId* ids = node->Triangles.const_pointer();
	SSegmentView view;
	s32 i = 0;
	// a segment wholly past one face of the line's box holds no triangle the test below keeps
	const auto past = [this, &lo, &hi](u32 entry) {
		const core::aabbox3df& sb = SegmentBoxes[entry];
		return sb.maxCorner.X < lo.X || sb.minCorner.X > hi.X || sb.maxCorner.Y < lo.Y || sb.minCorner.Y > hi.Y ||
			sb.maxCorner.Z < lo.Z || sb.minCorner.Z > hi.Z;
	};
	while (i < take)
	{
		// a node lists its triangles in the group's order: one segment's run lies together
		const u16 entry = ids[i].entry;
		if (past(entry))
		{
			// over this segment and every following one that is past the box as well, to where
			// the first that is not begins
			const u32 last = ids[take - 1].entry;
			u32 next = (u32)entry + 1;
			while (next <= last && past(next))
				++next;
			if (next > last)
				break;
			i = (s32)(std::lower_bound(ids + i, ids + take, next,
						  [](const TriangleId& id, u32 e) { return id.entry < e; }) -
				ids);
			continue;
		}
		const s32 runEnd = (s32)(std::upper_bound(ids + i, ids + take, entry,
									 [](u16 e, const TriangleId& id) { return e < id.entry; }) -
			ids);
		look(entry, view);
		const u8* const base = view.positions;
		const u32 stride = view.stride;
		for (; i < runEnd; ++i)
		{
			// the corners in reverse index order, read where they lie, as deref reads them
			const u16* idx = view.indices + 3 * (u32)ids[i].triangle;
			const core::vector3df& a = *reinterpret_cast<const core::vector3df*>(base + (size_t)idx[2] * stride);
			const core::vector3df& b = *reinterpret_cast<const core::vector3df*>(base + (size_t)idx[1] * stride);
			const core::vector3df& c = *reinterpret_cast<const core::vector3df*>(base + (size_t)idx[0] * stride);
			// wholly past one face of the line's box
			if ((a.X < lo.X && b.X < lo.X && c.X < lo.X) || (a.X > hi.X && b.X > hi.X && c.X > hi.X) ||
				(a.Y < lo.Y && b.Y < lo.Y && c.Y < lo.Y) || (a.Y > hi.Y && b.Y > hi.Y && c.Y > hi.Y) ||
				(a.Z < lo.Z && b.Z < lo.Z && c.Z < lo.Z) || (a.Z > hi.Z && b.Z > hi.Z && c.Z > hi.Z))
				continue;
			out[written++] = transformed(core::triangle3df(a, b, c), mat);
		}
	}
	for (const SOctTreeNode* ch : node->Children)
		writeLine(ch, out, arraySize, written, line, lineBox, mat);
}

void CustomOctTreeTriangleSelector::getTriangles(core::triangle3df* triangles, s32 arraySize, s32& outCount,
	const core::line3df& line, const core::matrix4* transform) const
{
	outCount = 0;
	if (!triangles || arraySize <= 0)
		return;
	core::line3df query = line;
	if (SceneNode)
	{
		core::matrix4 inv;
		if (SceneNode->getAbsoluteTransformation().getInverse(inv))
		{
			inv.transformVect(query.start);
			inv.transformVect(query.end);
		}
	}
	core::aabbox3df lineBox(query.start);
	lineBox.addInternalPoint(query.end);
	writeLine(Root, triangles, arraySize, outCount, query, lineBox, queryTransform(transform));
}

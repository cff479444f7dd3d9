#ifndef RUV_NODES_OCTTREE_H_INCLUDED
#define RUV_NODES_OCTTREE_H_INCLUDED

#include "engine/core/aabbox3d.h"
#include "engine/core/ruvArray.h"
#include "engine/scene/SViewFrustum.h"

namespace ruv
{
namespace scene
{

//! The triangles of a mesh's chunks partitioned into a tree of axis-aligned boxes, built
//! once; answers which triangles lie in boxes a view frustum does not exclude.
template <class T>
class OctTree
{
public:
	//! Deeper splits gain nothing in float precision; the cap ends the recursion on
	//! boxes whose middle rounds onto a corner.
	static const s32 MaxDepth = 64;

	struct SMeshChunk
	{
		core::array<T> Vertices;
		core::array<u16> Indices;
		s32 MaterialId = 0;
	};

	struct SIndexChunk
	{
		core::array<u16> Indices;
		s32 MaterialId = 0;
	};

	struct SVisibleIndices
	{
		u16* Indices = nullptr;
		s32 CurrentSize = 0;
		s32 MaxSize = 0;
	};

	class OctTreeNode
	{
	public:
		OctTreeNode(u32& nodeCount, const core::array<SMeshChunk>& chunks, core::array<SIndexChunk>* indexData,
			s32 minimalPolysPerNode, s32 depth = 0)
			: IndexData(nullptr), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
		{
			++nodeCount;
			for (u32 i = 0; i < 8; ++i)
				Children[i] = nullptr;

			bool found = false;
			u32 total = 0;
			for (u32 i = 0; i < indexData->size(); ++i)
			{
				const core::array<u16>& list = (*indexData)[i].Indices;
				const core::array<T>& vertices = chunks[i].Vertices;
				for (u32 j = 0; j < list.size(); ++j)
				{
					const core::vector3df& p = vertices[list[j]].Pos;
					if (!found)
						Box.reset(p);
					else
						Box.addInternalPoint(p);
					found = true;
				}
				total += list.size();
			}
			if (!found)
			{
				delete indexData;
				return;
			}

			const core::vector3df extent = Box.maxCorner - Box.minCorner;
			const bool point = extent.X <= 0.000001f && extent.Y <= 0.000001f && extent.Z <= 0.000001f;
			if ((s32)total > minimalPolysPerNode && !point && depth < MaxDepth)
			{
				const core::vector3df middle = Box.getCenter();
				core::vector3df corners[8];
				getCorners(Box, corners);
				for (u32 c = 0; c < 8; ++c)
				{
					core::aabbox3df childBox(middle);
					childBox.addInternalPoint(corners[c]);
					core::array<SIndexChunk>* childData = new core::array<SIndexChunk>;
					childData->reallocate(indexData->size());
					bool moved = false;
					for (u32 i = 0; i < indexData->size(); ++i)
					{
						SIndexChunk empty;
						empty.MaterialId = (*indexData)[i].MaterialId;
						childData->push_back(empty);
						core::array<u16>& list = (*indexData)[i].Indices;
						core::array<u16>& into = (*childData)[i].Indices;
						const core::array<T>& vertices = chunks[i].Vertices;
						core::array<u16> keep;
						keep.reallocate(list.size());
						for (u32 t = 0; t + 2 < list.size(); t += 3)
						{
							if (childBox.isPointInside(vertices[list[t]].Pos) &&
								childBox.isPointInside(vertices[list[t + 1]].Pos) &&
								childBox.isPointInside(vertices[list[t + 2]].Pos))
							{
								into.push_back(list[t]);
								into.push_back(list[t + 1]);
								into.push_back(list[t + 2]);
								moved = true;
							}
							else
							{
								keep.push_back(list[t]);
								keep.push_back(list[t + 1]);
								keep.push_back(list[t + 2]);
							}
						}
						list = keep;
					}
					if (moved)
						Children[c] = new OctTreeNode(nodeCount, chunks, childData, minimalPolysPerNode, depth + 1);
					else
						delete childData;
				}
			}
			IndexData = indexData;
		}

		~OctTreeNode()
		{
			delete IndexData;
			for (u32 i = 0; i < 8; ++i)
				delete Children[i];
		}

		void collectFrustumIndices(const SViewFrustum& frustum, SVisibleIndices* buffers) const
		{
			core::vector3df corners[8];
			getCorners(Box, corners);
			for (u32 p = 0; p < SViewFrustum::VF_PLANE_COUNT; ++p)
			{
				const core::plane3df& plane = frustum.planes[p];
				bool outside = true;
				for (u32 c = 0; c < 8 && outside; ++c)
					outside = plane.normal.dotProduct(corners[c]) + plane.d > 0.000001f;
				if (outside)
					return;
			}
			if (IndexData)
			{
				for (u32 i = 0; i < IndexData->size(); ++i)
				{
					const core::array<u16>& list = (*IndexData)[i].Indices;
					SVisibleIndices& b = buffers[i];
					// every index sits in one node only, so the buffer never overflows;
					// the test keeps it so should that ever be broken
					if (b.CurrentSize + (s32)list.size() > b.MaxSize)
						continue;
					for (u32 j = 0; j < list.size(); ++j)
						b.Indices[b.CurrentSize + (s32)j] = list[j];
					b.CurrentSize += (s32)list.size();
				}
			}
			for (u32 i = 0; i < 8; ++i)
				if (Children[i])
					Children[i]->collectFrustumIndices(frustum, buffers);
		}

		void getBoundingBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& boxes) const
		{
			if (!Box.intersectsWithBox(box))
				return;
			boxes.push_back(&Box);
			for (u32 i = 0; i < 8; ++i)
				if (Children[i])
					Children[i]->getBoundingBoxes(box, boxes);
		}

		const core::aabbox3df& getBox() const { return Box; }
		const core::array<SIndexChunk>* getIndexData() const { return IndexData; }
		const OctTreeNode* getChild(u32 i) const { return Children[i]; }

	private:
		OctTreeNode(const OctTreeNode&) = delete;
		OctTreeNode& operator=(const OctTreeNode&) = delete;

		core::array<SIndexChunk>* IndexData;
		core::aabbox3df Box;
		OctTreeNode* Children[8];
	};

	//! Corners middle ± (middle - maximum) per axis: x slowest, then z, then y.
	static void getCorners(const core::aabbox3df& box, core::vector3df* out)
	{
		const core::vector3df middle = box.getCenter();
		const core::vector3df diag = middle - box.maxCorner;
		for (u32 c = 0; c < 8; ++c)
		{
			out[c].X = (c & 4) ? middle.X - diag.X : middle.X + diag.X;
			out[c].Y = (c & 1) ? middle.Y - diag.Y : middle.Y + diag.Y;
			out[c].Z = (c & 2) ? middle.Z - diag.Z : middle.Z + diag.Z;
		}
	}

	//! The chunks must hold valid triangle lists (every index below the chunk's vertex count).
	OctTree(const core::array<SMeshChunk>& chunks, s32 minimalPolysPerNode)
		: Root(nullptr), IndicesToDraw(nullptr), NumChunks(chunks.size()), NodeCount(0)
	{
		IndicesToDraw = new SVisibleIndices[NumChunks ? NumChunks : 1];
		core::array<SIndexChunk>* indexData = new core::array<SIndexChunk>;
		indexData->reallocate(NumChunks);
		for (u32 i = 0; i < NumChunks; ++i)
		{
			const u32 n = chunks[i].Indices.size();
			IndicesToDraw[i].Indices = n ? new u16[n] : nullptr;
			IndicesToDraw[i].CurrentSize = 0;
			IndicesToDraw[i].MaxSize = (s32)n;
			SIndexChunk c;
			c.Indices = chunks[i].Indices;
			c.MaterialId = chunks[i].MaterialId;
			indexData->push_back(c);
		}
		Root = new OctTreeNode(NodeCount, chunks, indexData, minimalPolysPerNode);
	}

	~OctTree()
	{
		for (u32 i = 0; i < NumChunks; ++i)
			delete[] IndicesToDraw[i].Indices;
		delete[] IndicesToDraw;
		delete Root;
	}

	void calculatePolys(const SViewFrustum& frustum)
	{
		for (u32 i = 0; i < NumChunks; ++i)
			IndicesToDraw[i].CurrentSize = 0;
		Root->collectFrustumIndices(frustum, IndicesToDraw);
	}

	void getBoundingBoxes(const core::aabbox3df& box, core::array<const core::aabbox3df*>& outBoxes) const
	{
		Root->getBoundingBoxes(box, outBoxes);
	}

	const OctTreeNode* getRoot() const { return Root; }
	SVisibleIndices* getIndices() const { return IndicesToDraw; }
	u32 getIndexBufferCount() const { return NumChunks; }
	u32 getNodeCount() const { return NodeCount; }

private:
	OctTree(const OctTree&) = delete;
	OctTree& operator=(const OctTree&) = delete;

	OctTreeNode* Root;
	SVisibleIndices* IndicesToDraw;
	u32 NumChunks;
	u32 NodeCount;
};

} // namespace scene
} // namespace ruv

#endif

// The terrain's per-frame level-of-detail choice, its stitched index lists and drawing.
#include "engine/collision/CTerrainTriangleSelector.h"
#include "engine/nodes/CTerrainSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{

f32 wrapDegrees(f32 a)
{
	if (a < 0.f)
		a += 360.f;
	if (a >= 360.f)
		a -= 360.f;
	return a;
}

// x rounded down to a multiple of 2^LOD; levels set from outside may pass the shift's width
u32 roundDown(u32 x, s32 LOD)
{
	return LOD >= 31 ? 0 : x - x % (1u << LOD);
}

// Where the grid points of one patch lie in the vertex grid: an edge beside a coarser
// neighbour takes the neighbour's points, so that the two meet without cracks.
struct SPatchGrid
{
	SPatchGrid(const CTerrainSceneNode::STerrainPatch& p, s32 patchColumn, s32 patchRow, u32 calc, u32 patchSize, u32 size)
		: Calc(calc), PatchSize(patchSize), Size(size),
		  Origin(((u32)patchRow * calc) * size + (u32)patchColumn * calc),
		  Top(coarser(p.Top, p.CurrentLOD)), Bottom(coarser(p.Bottom, p.CurrentLOD)),
		  Left(coarser(p.Left, p.CurrentLOD)), Right(coarser(p.Right, p.CurrentLOD))
	{
	}
	static s32 coarser(const CTerrainSceneNode::STerrainPatch* n, s32 lod) { return n && n->CurrentLOD > lod ? n->CurrentLOD : -1; }

	u32 at(u32 x, u32 z) const
	{
		if (z == 0 && Top >= 0)
			x = roundDown(x, Top);
		else if (z == Calc && Bottom >= 0)
			x = roundDown(x, Bottom);
		if (x == 0 && Left >= 0)
			z = roundDown(z, Left);
		else if (x == Calc && Right >= 0)
			z = roundDown(z, Right);
		if (x >= PatchSize)
			x = Calc;
		if (z >= PatchSize)
			z = Calc;
		return Origin + z * Size + x;
	}

	u32 Calc, PatchSize, Size, Origin;
	s32 Top, Bottom, Left, Right;
};

} // namespace

void CTerrainSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	ISceneManager* smgr = getSceneManager();
	if (!smgr || !smgr->getActiveCamera())
		return;
	preRenderLODCalculations();
	preRenderIndicesCalculations();
	ISceneNode::OnRegisterSceneNode();
	ForceRecalculation = false;
}

void CTerrainSceneNode::preRenderLODCalculations()
{
	IMeshBuffer* heights = Mesh.getMeshBuffer(0);
	if (!heights)
		return;
	ISceneManager* smgr = getSceneManager();
	smgr->registerNodeForRendering(this, &heights->getMaterial(), (void*)1, ESNRP_AUTOMATIC, nullptr,
		RENDERING_LAYER_OF_NODE);

	ICameraSceneNode* camera = smgr->getActiveCamera();
	const core::vector3df P = camera->getAbsolutePosition();
	const core::vector3df T = camera->getTarget();
	const f32 dx = T.X - P.X, dy = T.Y - P.Y, dz = T.Z - P.Z;
	const f32 rotY = wrapDegrees((f32)(std::atan2((f64)dx, (f64)dz) * 57.29577951308232));
	const f32 horizontal = dx * dx + dz * dz;
	const f32 rotX = wrapDegrees((f32)(std::atan2(std::sqrt((f64)horizontal), (f64)dy) * 57.29577951308232 - 90.0));
	const f32 fov = camera->getFOV();

	if (!ForceRecalculation && std::fabs(rotX - OldCameraRotation.X) < CameraRotationDelta &&
		std::fabs(rotY - OldCameraRotation.Y) < CameraRotationDelta &&
		std::fabs(P.X - OldCameraPosition.X) < CameraMovementDelta &&
		std::fabs(P.Y - OldCameraPosition.Y) < CameraMovementDelta &&
		std::fabs(P.Z - OldCameraPosition.Z) < CameraMovementDelta && std::fabs(fov - OldCameraFOV) < CameraFOVDelta)
		return;

	OldCameraPosition = P;
	OldCameraFOV = fov;
	OldCameraRotation.set(rotX, rotY, 0.f);

	const SViewFrustum* frustum = camera->getViewFrustum();
	const core::aabbox3df& view = frustum->boundingBox;
	const s32 patches = TerrainData.PatchCount * TerrainData.PatchCount;
	const core::array<f64>& thresholds = TerrainData.LODDistanceThreshold;
	// the table may be shorter than the levels only if it could not be built; never read past it
	const s32 levels = std::min(TerrainData.MaxLOD, (s32)thresholds.size());
	for (s32 j = 0; j < patches; ++j)
	{
		STerrainPatch& p = TerrainData.Patches[j];
		const core::aabbox3df& b = p.BoundingBox;
		if (view.minCorner.X <= b.maxCorner.X && view.maxCorner.X >= b.minCorner.X &&
			view.minCorner.Y <= b.maxCorner.Y && view.maxCorner.Y >= b.minCorner.Y &&
			view.minCorner.Z <= b.maxCorner.Z && view.maxCorner.Z >= b.minCorner.Z)
		{
			if (levels <= 0)
				continue;
			const f64 distance = (f64)P.getDistanceFromSQ(p.Center);
			s32 lod = 0;
			for (s32 i = levels - 1; i >= 0; --i)
				if (thresholds[(u32)i] <= distance)
				{
					lod = i;
					break;
				}
			p.CurrentLOD = lod;
		}
		else
			p.CurrentLOD = -1;
	}
}

s32 CTerrainSceneNode::getIndex(s32 patchColumn, s32 patchRow, s32 patchIndex, u32 x, u32 z) const
{
	const SPatchGrid grid(TerrainData.Patches[patchIndex], patchColumn, patchRow, (u32)TerrainData.CalcPatchSize,
		(u32)TerrainData.PatchSize, (u32)TerrainData.Size);
	return (s32)grid.at(x, z);
}

template <class Out>
u32 CTerrainSceneNode::writePatchIndices(s32 patchRow, s32 patchColumn, s32 LOD, Out out) const
{
	const s32 index = patchRow * TerrainData.PatchCount + patchColumn;
	const u32 step = LOD >= 31 ? 0x80000000u : 1u << LOD;
	const u32 calc = (u32)TerrainData.CalcPatchSize;
	const u32 size = (u32)TerrainData.Size;
	const SPatchGrid grid(TerrainData.Patches[index], patchColumn, patchRow, calc, (u32)TerrainData.PatchSize, size);
	u32 written = 0;
	// without a coarser neighbour, and with steps inside the patch, nothing is stitched
	const bool plain = grid.Top < 0 && grid.Bottom < 0 && grid.Left < 0 && grid.Right < 0 && step <= calc;
	for (u32 z = 0; z < calc; z += step)
	{
		const bool innerRow = plain || (z != 0 && z + step < calc);
		for (u32 x = 0; x < calc; x += step)
		{
			u32 a, b, c, d;
			if (plain || (innerRow && x != 0 && x + step < calc))
			{
				// away from the patch's edges nothing is stitched
				a = grid.Origin + z * size + x;
				b = a + step;
				c = a + step * size;
				d = c + step;
			}
			else
			{
				a = grid.at(x, z);
				b = grid.at(x + step, z);
				c = grid.at(x, z + step);
				d = grid.at(x + step, z + step);
			}
			out(c);
			out(a);
			out(d);
			out(d);
			out(a);
			out(b);
			written += 6;
		}
	}
	return written;
}

void CTerrainSceneNode::preRenderIndicesCalculations()
{
	IIndexBuffer& ib = RenderBuffer->getIndexBuffer();
	const bool wide = ib.getType() == video::EIT_32BIT;
	void* storage = ib.pointer();
	const u32 room = ib.size();
	// a local count: stores through the index pointer could otherwise alias the member
	u32 n = 0;
	const s32 count = TerrainData.PatchCount;
	for (s32 pr = 0; pr < count; ++pr)
		for (s32 pc = 0; pc < count; ++pc)
		{
			const s32 lod = TerrainData.Patches[pr * count + pc].CurrentLOD;
			// levels past the table would shift by the index width; the room is sized for level 0
			if (lod < 0 || lod > 30 || n >= room)
				continue;
			if (wide)
			{
				u32* to = static_cast<u32*>(storage);
				writePatchIndices(pr, pc, lod, [&](u32 v) { to[n++] = v; });
			}
			else
			{
				u16* to = static_cast<u16*>(storage);
				writePatchIndices(pr, pc, lod, [&](u32 v) { to[n++] = (u16)v; });
			}
		}
	IndicesToRender = n;
	RenderBuffer->setDirty(EBT_INDEX);

	// a selector of another kind, set by the caller, has no terrain data to rebuild
	if (DynamicSelectorUpdate && TriangleSelector)
		if (CTerrainTriangleSelector* s = dynamic_cast<CTerrainTriangleSelector*>(TriangleSelector))
			s->setTriangleData(this, -1);
}

void CTerrainSceneNode::render(void* renderData)
{
	ISceneManager* smgr = getSceneManager();
	if (!isVisible() || !smgr || !smgr->getActiveCamera() || !Mesh.getMeshBuffer(0))
		return;
	video::IVideoDriver* driver = smgr->getVideoDriver();
	if (!driver)
		return;
	driver->setTransform(video::ETS_WORLD, core::IdentityMatrix);
	if (!renderData)
		return;
	driver->setMaterial(Mesh.getMeshBuffer(0)->getMaterial());
	IIndexBuffer& ib = RenderBuffer->getIndexBuffer();
	ib.set_used(IndicesToRender);
	driver->drawMeshBuffer(RenderBuffer);
	ib.set_used(ib.allocated_size());
}

s32 CTerrainSceneNode::getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD)
{
	const s32 count = TerrainData.PatchCount;
	if (patchX < 0 || patchX >= count || patchZ < 0 || patchZ >= count || LOD < -1 || LOD >= TerrainData.MaxLOD)
		return -1;
	core::array<s32> saved;
	bool restore = false;
	s32 lod = LOD;
	if (LOD == -1)
		lod = TerrainData.Patches[patchX * count + patchZ].CurrentLOD;
	else
	{
		getCurrentLODOfPatches(saved);
		setCurrentLODOfPatches(LOD);
		restore = true;
	}
	if (lod < 0)
		return -2;
	const u32 room = (u32)(TerrainData.PatchSize * TerrainData.PatchSize * 6);
	if (indices.allocated_size() < room)
		indices.reallocate(room);
	indices.set_used(room);
	u32 k = 0;
	const u32 written = writePatchIndices(patchX, patchZ, lod, [&](u32 v) { indices[k++] = v; });
	if (restore)
		setCurrentLODOfPatches(saved);
	return (s32)written;
}

void CTerrainSceneNode::getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const
{
	const IMeshBuffer* heights = Mesh.getMeshBuffer(0);
	if (!heights)
		return;
	// the grid's vertices have two coordinate sets: a tangent vertex would be read past them
	if (mb.getVertexType() == video::EVT_TANGENTS)
	{
		os::Printer::log("Could not copy terrain vertices into a buffer of tangent vertices.", ELL_WARNING);
		return;
	}
	if (LOD > TerrainData.MaxLOD - 1)
		LOD = TerrainData.MaxLOD - 1;
	if (LOD < 0)
		LOD = 0;
	IVertexBuffer& vb = mb.getVertexBuffer();
	const u32 n = heights->getVertexCount();
	vb.reallocate(vb.size() + n);
	const video::S3DVertex2TCoords* src = static_cast<const video::S3DVertex2TCoords*>(heights->getVertices());
	for (u32 i = 0; i < n; ++i)
		vb.push_back(src[i]);
	IIndexBuffer& ib = mb.getIndexBuffer();
	ib.setType(RenderBuffer->getIndexBuffer().getType());
	const s32 count = TerrainData.PatchCount;
	for (s32 pr = 0; pr < count; ++pr)
		for (s32 pc = 0; pc < count; ++pc)
			writePatchIndices(pr, pc, LOD, [&](u32 v) { ib.push_back(v); });
}

s32 CTerrainSceneNode::getCurrentLODOfPatches(core::array<s32>& LODs) const
{
	LODs.clear();
	const s32 patches = TerrainData.PatchCount * TerrainData.PatchCount;
	LODs.reallocate((u32)patches);
	for (s32 i = 0; i < patches; ++i)
		LODs.push_back(TerrainData.Patches[i].CurrentLOD);
	return patches;
}

void CTerrainSceneNode::setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD)
{
	TerrainData.Patches[patchX * TerrainData.PatchCount + patchZ].CurrentLOD = LOD;
}

void CTerrainSceneNode::setCurrentLODOfPatches(s32 LOD)
{
	const s32 patches = TerrainData.PatchCount * TerrainData.PatchCount;
	for (s32 i = 0; i < patches; ++i)
		TerrainData.Patches[i].CurrentLOD = LOD;
}

void CTerrainSceneNode::setCurrentLODOfPatches(const core::array<s32>& LODs)
{
	const s32 patches = TerrainData.PatchCount * TerrainData.PatchCount;
	for (s32 i = 0; i < patches && (u32)i < LODs.size(); ++i)
		TerrainData.Patches[i].CurrentLOD = LODs[(u32)i];
}

} // namespace scene
} // namespace ruv

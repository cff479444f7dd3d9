#include "engine/nodes/CTerrainSceneNode.h"

#include "engine/collision/CTerrainTriangleSelector.h"
#include "engine/core/EngineLimits.h"
#include "engine/image/IImage.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace ruv
{
namespace scene
{

namespace
{

// the rotation matrix of the quaternion, applied as R·p
core::vector3df rotate(const core::quaternion& q, const core::vector3df& p)
{
	const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
	return core::vector3df((1 - 2 * Y * Y - 2 * Z * Z) * p.X + (2 * X * Y - 2 * Z * W) * p.Y + (2 * X * Z + 2 * Y * W) * p.Z,
		(2 * X * Y + 2 * Z * W) * p.X + (1 - 2 * X * X - 2 * Z * Z) * p.Y + (2 * Y * Z - 2 * X * W) * p.Z,
		(2 * X * Z - 2 * Y * W) * p.X + (2 * X * W + 2 * Y * Z) * p.Y + (1 - 2 * X * X - 2 * Y * Y) * p.Z);
}

video::S3DVertex2TCoords* vertices2T(CDynamicMeshBuffer* mb)
{
	return static_cast<video::S3DVertex2TCoords*>(mb->getVertexBuffer().getData());
}

const f32 OutsideHeight = -999999.9f;

} // namespace

CTerrainSceneNode::STerrainData::STerrainData(s32 patchSize, s32 maxLOD, const core::vector3df& position,
	const core::quaternion& rotation, const core::vector3df& scale)
	: Size(0), Position(position), Rotation(rotation), RotationPivot(0.f, 0.f, 0.f), Scale(scale),
	  Center(0.f, 0.f, 0.f), PatchSize(patchSize), CalcPatchSize(patchSize - 1), PatchCount(0), MaxLOD(maxLOD),
	  BoundingBox(99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f), Patches(nullptr)
{
}

CTerrainSceneNode::CTerrainSceneNode(io::IFileSystem* fs, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
	const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale)
	: ITerrainSceneNode(id, position, rotation, scale), TerrainData(patchSize, maxLOD, position, rotation, scale),
	  RenderBuffer(new (EMH_DEFAULT) CDynamicMeshBuffer(video::EVT_2TCOORDS, video::EIT_16BIT)),
	  IndicesToRender(0), DynamicSelectorUpdate(false), OverrideDistanceThreshold(false),
	  UseDefaultRotationPivot(true), ForceRecalculation(false), OldCameraPosition(-99999.9f, -99999.9f, -99999.9f),
	  OldCameraRotation(-99999.9f, -99999.9f, -99999.9f), OldCameraFOV(0.f), CameraMovementDelta(10.f),
	  CameraRotationDelta(1.f), CameraFOVDelta(0.1f), TCoordScale1(1.f), TCoordScale2(1.f), FileSystem(fs)
{
	if (FileSystem)
		FileSystem->grab();
	setAutomaticCulling(EAC_OFF);
}

CTerrainSceneNode::~CTerrainSceneNode()
{
	delete[] TerrainData.Patches;
	if (FileSystem)
		FileSystem->drop();
	if (RenderBuffer)
		RenderBuffer->drop();
}

void CTerrainSceneNode::releaseMesh()
{
	for (u32 i = 0; i < Mesh.MeshBuffers.size(); ++i)
		Mesh.MeshBuffers[i]->drop();
	Mesh.MeshBuffers.clear();
}

video::SMaterial* CTerrainSceneNode::getMaterial(u32 i)
{
	IMeshBuffer* mb = Mesh.getMeshBuffer(i);
	return mb ? &mb->getMaterial() : nullptr;
}

const core::aabbox3df& CTerrainSceneNode::getBoundingBox(s32 patchX, s32 patchZ) const
{
	return TerrainData.Patches[patchX * TerrainData.PatchCount + patchZ].BoundingBox;
}

void CTerrainSceneNode::setPosition(const core::vector3df& position)
{
	TerrainData.Position = position;
	applyTransformation();
	ForceRecalculation = true;
}

void CTerrainSceneNode::setRotation(const core::quaternion& rotation)
{
	TerrainData.Rotation = rotation;
	applyTransformation();
	ForceRecalculation = true;
}

void CTerrainSceneNode::setScale(const core::vector3df& scale)
{
	TerrainData.Scale = scale;
	applyTransformation();
	ForceRecalculation = true;
}

void CTerrainSceneNode::setRotationPivot(const core::vector3df& pivot)
{
	UseDefaultRotationPivot = false;
	TerrainData.RotationPivot = pivot;
}

void CTerrainSceneNode::applyTransformation()
{
	IMeshBuffer* source = Mesh.getMeshBuffer(0);
	if (!source)
		return;
	const u32 n = source->getVertexCount();
	// a render buffer of another length never comes from a load; it is left alone
	if (RenderBuffer->getVertexCount() < n)
		return;
	const core::vector3df& pivot = TerrainData.RotationPivot;
	for (u32 i = 0; i < n; ++i)
	{
		const core::vector3df s = *source->getPosition(i) * TerrainData.Scale + TerrainData.Position - pivot;
		*RenderBuffer->getPosition(i) = rotate(TerrainData.Rotation, s) + pivot;
	}
	calculateDistanceThresholds(true);
	calculatePatchData();
	RenderBuffer->setDirty(EBT_VERTEX);
}

void CTerrainSceneNode::calculatePatchData()
{
	const f32 big = 999999.9f;
	TerrainData.BoundingBox = core::aabbox3df(big, big, big, -big, -big, -big);
	const s32 count = TerrainData.PatchCount, calc = TerrainData.CalcPatchSize, size = TerrainData.Size;
	for (s32 pr = 0; pr < count; ++pr)
	{
		for (s32 pc = 0; pc < count; ++pc)
		{
			STerrainPatch& p = TerrainData.Patches[pr * count + pc];
			p.CurrentLOD = 0;
			p.BoundingBox = core::aabbox3df(big, big, big, -big, -big, -big);
			for (s32 r = pr * calc; r <= (pr + 1) * calc; ++r)
				for (s32 c = pc * calc; c <= (pc + 1) * calc; ++c)
					p.BoundingBox.addInternalPoint(*RenderBuffer->getPosition((u32)(r * size + c)));
			TerrainData.BoundingBox.addInternalPoint(p.BoundingBox.maxCorner);
			TerrainData.BoundingBox.addInternalPoint(p.BoundingBox.minCorner);
			p.Center = p.BoundingBox.getCenter();
			p.Top = pr >= 1 ? &TerrainData.Patches[(pr - 1) * count + pc] : nullptr;
			p.Bottom = pr < count - 1 ? &TerrainData.Patches[(pr + 1) * count + pc] : nullptr;
			p.Left = pc >= 1 ? &TerrainData.Patches[pr * count + pc - 1] : nullptr;
			p.Right = pc < count - 1 ? &TerrainData.Patches[pr * count + pc + 1] : nullptr;
		}
	}
	TerrainData.Center = TerrainData.BoundingBox.getCenter();
	if (UseDefaultRotationPivot)
		TerrainData.RotationPivot = TerrainData.Center;
}

void CTerrainSceneNode::calculateDistanceThresholds(bool)
{
	if (OverrideDistanceThreshold)
		return;
	TerrainData.LODDistanceThreshold.clear();
	if (TerrainData.MaxLOD <= 0)
		return;
	TerrainData.LODDistanceThreshold.reallocate((u32)TerrainData.MaxLOD);
	const f64 area =
		(f64)((f32)(TerrainData.PatchSize * TerrainData.PatchSize) * TerrainData.Scale.X * TerrainData.Scale.Z);
	for (s32 i = 0; i < TerrainData.MaxLOD; ++i)
	{
		const f64 f = (f64)((i + 1) + i / 2);
		TerrainData.LODDistanceThreshold.push_back(f * f * area);
	}
}

bool CTerrainSceneNode::overrideLODDistance(s32 LOD, f64 newDistance)
{
	// the thresholds exist for every level before one of them is replaced, so that an
	// override before the first load leaves the level pass a complete table
	if (!OverrideDistanceThreshold && TerrainData.LODDistanceThreshold.size() < (u32)std::max(TerrainData.MaxLOD, 0))
		calculateDistanceThresholds();
	OverrideDistanceThreshold = true;
	if (LOD < 0 || LOD >= TerrainData.MaxLOD || (u32)LOD >= TerrainData.LODDistanceThreshold.size())
		return false;
	TerrainData.LODDistanceThreshold[(u32)LOD] = newDistance * newDistance;
	return true;
}

f32 CTerrainSceneNode::getHeight(f32 x, f32 z) const
{
	const IMeshBuffer* mb = Mesh.getMeshBuffer(0);
	if (!mb)
		return 0.f;
	const core::quaternion& q = TerrainData.Rotation;
	const f32 X = q.X, Y = q.Y, Z = q.Z, W = q.W;
	const f32 gx = ((1 - 2 * Y * Y - 2 * Z * Z) * x + (2 * X * Z - 2 * Y * W) * z - TerrainData.Position.X) /
		TerrainData.Scale.X;
	const f32 gz = ((2 * X * Z + 2 * Y * W) * x + (1 - 2 * X * X - 2 * Y * Y) * z - TerrainData.Position.Z) /
		TerrainData.Scale.Z;
	// tested as floats: NaN, infinities and values past the int range never reach a cast
	const f32 last = (f32)(TerrainData.Size - 1);
	if (!(gx >= 0.f && gz >= 0.f && gx < last && gz < last))
		return OutsideHeight;
	const s32 r = (s32)std::floor(gx), c = (s32)std::floor(gz);
	if (r < 0 || c < 0 || r > TerrainData.Size - 2 || c > TerrainData.Size - 2)
		return OutsideHeight;
	const s32 size = TerrainData.Size;
	auto h = [&](s32 row, s32 col) { return mb->getPosition((u32)(row * size + col))->Y; };
	const f32 dx = gx - (f32)r, dz = gz - (f32)c;
	f32 height;
	if (dx > dz)
		height = h(r, c) + (h(r + 1, c) - h(r, c)) * dx + (h(r + 1, c + 1) - h(r + 1, c)) * dz;
	else
		height = h(r, c) + (h(r + 1, c + 1) - h(r, c + 1)) * dx + (h(r, c + 1) - h(r, c)) * dz;
	return TerrainData.Position.Y + height * TerrainData.Scale.Y;
}

void CTerrainSceneNode::scaleTexture(f32 resolution, f32 resolution2)
{
	TCoordScale1 = resolution;
	TCoordScale2 = resolution2;
	const s32 size = TerrainData.Size;
	if (size < 2 || RenderBuffer->getVertexCount() < (u32)(size * size))
		return;
	const f32 t1 = resolution / (f32)(size - 1), t2 = resolution2 / (f32)(size - 1);
	const bool two = RenderBuffer->getVertexType() == video::EVT_2TCOORDS;
	video::S3DVertex2TCoords* v = vertices2T(RenderBuffer);
	f32 r1 = 0.f, r2 = 0.f;
	for (s32 r = 0; r < size; ++r)
	{
		f32 c1 = 0.f, c2 = 0.f;
		for (s32 c = 0; c < size; ++c)
		{
			video::S3DVertex2TCoords& vx = v[r * size + c];
			vx.TCoords.set(1.f - r1, c1);
			if (two)
			{
				if (resolution2 == 0.f)
					vx.TCoords2 = vx.TCoords;
				else
					vx.TCoords2.set(1.f - r2, c2);
			}
			c1 += t1;
			c2 += t2;
		}
		r1 += t1;
		r2 += t2;
	}
	RenderBuffer->setDirty(EBT_VERTEX);
}

void CTerrainSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addString("Heightmap", HeightmapFile.c_str(), false);
	out->addFloat("TextureScale1", TCoordScale1, false);
	out->addFloat("TextureScale2", TCoordScale2, false);
}

void CTerrainSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const core::stringc name = in->getAttributeAsString("Heightmap");
	f32 scale1 = in->getAttributeAsFloat("TextureScale1");
	f32 scale2 = in->getAttributeAsFloat("TextureScale2");
	if (name.size() && name != HeightmapFile)
	{
		io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(name.c_str()) : nullptr;
		if (file)
		{
			loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
			file->drop();
		}
		else
			os::Printer::log("could not open heightmap", name.c_str(), ELL_INFORMATION);
	}
	if (scale1 + 0.000001f >= 0.f && scale1 - 0.000001f <= 0.f)
		scale1 = 1.f;
	if (scale2 + 0.000001f >= 0.f && scale2 - 0.000001f <= 0.f)
		scale2 = 1.f;
	if (std::fabs(TCoordScale1 - scale1) > 0.000001f || std::fabs(TCoordScale2 - scale2) > 0.000001f)
		scaleTexture(scale1, scale2);
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CTerrainSceneNode::clone(ISceneNode*, ISceneManager*)
{
	CTerrainSceneNode* n = new (EMH_DEFAULT)
		CTerrainSceneNode(FileSystem, getID(), 4, ETPS_17, getPosition(), getRotation(), getScale());
	if (!n)
		return nullptr;
	n->cloneMembers(this);
	// the copy loads through this node's scene manager until it is attached somewhere
	n->SceneManager = SceneManager;
	io::IReadFile* file = FileSystem && HeightmapFile.size() ? FileSystem->createAndOpenFile(HeightmapFile.c_str()) : nullptr;
	if (file)
	{
		n->loadHeightMap(file, video::SColor(255, 255, 255, 255), 0);
		file->drop();
	}
	n->SceneManager = nullptr;
	n->scaleTexture(TCoordScale1, TCoordScale2);
	for (u32 i = 0; i < Mesh.getMeshBufferCount() && i < n->Mesh.getMeshBufferCount(); ++i)
		if (Mesh.getMeshBuffer(i) && n->Mesh.getMeshBuffer(i))
			n->Mesh.getMeshBuffer(i)->getMaterial() = Mesh.getMeshBuffer(i)->getMaterial();
	n->RenderBuffer->getMaterial() = RenderBuffer->getMaterial();
	return n;
}

} // namespace scene
} // namespace ruv

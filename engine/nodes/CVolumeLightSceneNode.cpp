#include "engine/nodes/CVolumeLightSceneNode.h"

#include "engine/mesh/CMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace ruv
{
namespace scene
{

namespace
{

// Slices along X and Z together, so that even unwelded vertices fit 16-bit indices:
// 6 + 12 × (U + 1 + V + 1) <= 65536.
const u64 MAX_SUBDIVISIONS = 5458;

using WeldMap = std::unordered_map<u64, std::vector<u32>>;

u64 weldKey(const video::S3DVertex& v)
{
	u32 u, t;
	std::memcpy(&u, &v.TCoords.X, 4);
	std::memcpy(&t, &v.TCoords.Y, 4);
	return ((u64)v.Color.color << 32) ^ ((u64)u * 0x9E3779B1u) ^ ((u64)t << 7);
}

bool sameVertex(const video::S3DVertex& a, const video::S3DVertex& b)
{
	const f32 e = 0.000001f;
	return std::fabs(a.Pos.X - b.Pos.X) <= e && std::fabs(a.Pos.Y - b.Pos.Y) <= e &&
		std::fabs(a.Pos.Z - b.Pos.Z) <= e && std::fabs(a.Normal.X - b.Normal.X) <= e &&
		std::fabs(a.Normal.Y - b.Normal.Y) <= e && std::fabs(a.Normal.Z - b.Normal.Z) <= e && a.Color == b.Color &&
		a.TCoords.X == b.TCoords.X && a.TCoords.Y == b.TCoords.Y;
}

} // namespace

CVolumeLightSceneNode::CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot,
	video::SColor tail, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: IVolumeLightSceneNode(id, position, core::quaternion(rotation), scale),
	  Buffer(new (EMH_DEFAULT) CMeshBuffer<video::S3DVertex>()), LPDistance(8.f), SubdivideU(subdivU),
	  SubdivideV(subdivV), FootColour(foot), TailColour(tail), LightDimensions(1.f, 1.2f, 1.f), WeldIndex(nullptr)
{
	Buffer->setHardwareMappingHint(EHM_STATIC, EBT_VERTEX_AND_INDEX);
	constructLight();
}

CVolumeLightSceneNode::~CVolumeLightSceneNode()
{
	Buffer->drop();
}

void CVolumeLightSceneNode::addToBuffer(const video::S3DVertex& v)
{
	// the newest equal vertex is reused; only vertices of the same colour and texture
	// coordinates can be equal, so only those are searched
	std::vector<u32>& same = (*static_cast<WeldMap*>(WeldIndex))[weldKey(v)];
	for (auto it = same.rbegin(); it != same.rend(); ++it)
	{
		if (sameVertex(Buffer->Vertices[*it], v))
		{
			Buffer->Indices.push_back((u16)*it);
			return;
		}
	}
	const u32 index = Buffer->Vertices.size();
	Buffer->Indices.push_back((u16)index);
	Buffer->Vertices.push_back(v);
	same.push_back(index);
}

void CVolumeLightSceneNode::constructLight()
{
	// counts from a file (−1 arrives as 4294967295) would loop for ever and wrap the indices
	if ((u64)SubdivideU + SubdivideV > MAX_SUBDIVISIONS)
	{
		os::Printer::log("Volume light subdivisions too large, bounded", ELL_WARNING);
		if (SubdivideU > MAX_SUBDIVISIONS)
			SubdivideU = (u32)MAX_SUBDIVISIONS;
		if ((u64)SubdivideU + SubdivideV > MAX_SUBDIVISIONS)
			SubdivideV = (u32)(MAX_SUBDIVISIONS - SubdivideU);
	}
	const u32 U = SubdivideU, V = SubdivideV;

	Buffer->Vertices.clear();
	Buffer->Indices.clear();
	Buffer->Vertices.reallocate((U + V) * 12 + 6);
	Buffer->Indices.reallocate((U + V) * 12 + 6);
	WeldMap welds;
	WeldIndex = &welds;

	const f32 ax = LightDimensions.X / 2.f, az = LightDimensions.Z / 2.f, Y = LightDimensions.Y;
	const core::vector3df L(0.f, -(LPDistance * Y), 0.f);
	const core::vector3df zero(0.f, 0.f, 0.f);
	const video::SColor F = FootColour, T = TailColour;
	auto add = [&](const core::vector3df& p, video::SColor c, f32 u, f32 v) {
		addToBuffer(video::S3DVertex(p, zero, c, core::vector2df(u, v)));
	};
	auto tail = [&](const core::vector3df& p) {
		core::vector3df d = p - L;
		d.normalize();
		return p + d * Y;
	};
	auto mirror = [](const core::vector3df& q) { return core::vector3df(-q.X, q.Y, -q.Z); };

	add(core::vector3df(-ax, 0.f, az), F, 0.f, 1.f);
	add(core::vector3df(ax, 0.f, az), F, 1.f, 1.f);
	add(core::vector3df(ax, 0.f, -az), F, 1.f, 0.f);
	add(core::vector3df(ax, 0.f, -az), F, 1.f, 0.f);
	add(core::vector3df(-ax, 0.f, -az), F, 0.f, 0.f);
	add(core::vector3df(-ax, 0.f, az), F, 0.f, 1.f);

	// with 0 subdivisions there is one slice and no step
	const f32 stepU = U ? 1.f / (f32)U : 0.f;
	const f32 stepV = V ? 1.f / (f32)V : 0.f;
	f32 cu = 0.f, bx = -ax;
	for (u32 i = 0; i <= U; ++i)
	{
		const core::vector3df e1 = tail(core::vector3df(bx, 0.f, -az));
		const core::vector3df e2 = tail(core::vector3df(bx, 0.f, az));
		add(core::vector3df(bx, 0.f, az), F, cu, 1.f);
		add(core::vector3df(bx, 0.f, -az), F, cu, 0.f);
		add(e2, T, cu, 1.f);
		add(core::vector3df(bx, 0.f, -az), F, cu, 0.f);
		add(e1, T, cu, 0.f);
		add(e2, T, cu, 1.f);
		add(mirror(e2), T, cu, 1.f);
		add(core::vector3df(-bx, 0.f, -az), F, cu, 1.f);
		add(core::vector3df(-bx, 0.f, az), F, cu, 0.f);
		add(core::vector3df(-bx, 0.f, az), F, cu, 0.f);
		add(mirror(e1), T, cu, 0.f);
		add(mirror(e2), T, cu, 1.f);
		cu += stepU;
		bx += stepU * LightDimensions.X;
	}

	f32 cv = 0.f, bz = -az;
	for (u32 j = 0; j <= V; ++j)
	{
		const core::vector3df e1 = tail(core::vector3df(-ax, 0.f, bz));
		const core::vector3df e2 = tail(core::vector3df(ax, 0.f, bz));
		add(core::vector3df(-ax, 0.f, bz), F, 0.f, cv);
		add(core::vector3df(ax, 0.f, bz), F, 1.f, cv);
		add(e2, T, 1.f, cv);
		add(e2, T, 1.f, cv);
		add(e1, T, 0.f, cv);
		add(core::vector3df(-ax, 0.f, bz), F, 0.f, cv);
		add(core::vector3df(ax, 0.f, -bz), F, 0.f, cv);
		add(core::vector3df(-ax, 0.f, -bz), F, 1.f, cv);
		add(mirror(e2), T, 1.f, cv);
		add(mirror(e2), T, 1.f, cv);
		add(mirror(e1), T, 0.f, cv);
		add(core::vector3df(ax, 0.f, -bz), F, 0.f, cv);
		cv += stepV;
		bz += stepV * LightDimensions.Z;
	}
	WeldIndex = nullptr;

	video::SMaterial& m = Buffer->Material;
	m.setMaterialType(video::EMT_ONETEXTURE_BLEND);
	m.setMaterialTypeParam(66566.f);
	m.setFlag(video::EMF_LIGHTING, false);
	m.setFlag(video::EMF_ZWRITE_ENABLE, false);
	Buffer->recalculateBoundingBox();
	Buffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CVolumeLightSceneNode::setSubDivideU(u32 inU)
{
	SubdivideU = inU;
	constructLight();
}

void CVolumeLightSceneNode::setSubDivideV(u32 inV)
{
	SubdivideV = inV;
	constructLight();
}

void CVolumeLightSceneNode::setFootColour(video::SColor inColour)
{
	FootColour = inColour;
	constructLight();
}

void CVolumeLightSceneNode::setTailColour(video::SColor inColour)
{
	TailColour = inColour;
	constructLight();
}

void CVolumeLightSceneNode::OnRegisterSceneNode()
{
	if (Visible && SceneManager)
		SceneManager->registerNodeForRendering(this, &Buffer->Material, nullptr, ESNRP_TRANSPARENT);
	ISceneNode::OnRegisterSceneNode();
}

void CVolumeLightSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (!driver)
		return;
	driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
	driver->setMaterial(Buffer->Material);
	driver->drawMeshBuffer(Buffer);
}

const core::aabbox3df& CVolumeLightSceneNode::getBoundingBox() const
{
	return Buffer->BoundingBox;
}

video::SMaterial* CVolumeLightSceneNode::getMaterial(u32)
{
	return &Buffer->Material;
}

void CVolumeLightSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	out->addFloat("lpDistance", LPDistance);
	out->addInt("subDivideU", (s32)SubdivideU);
	out->addInt("subDivideV", (s32)SubdivideV);
	out->addColor("footColour", FootColour);
	out->addColor("tailColour", TailColour);
	out->addVector3d("lightDimension", LightDimensions);
}

void CVolumeLightSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	LPDistance = in->getAttributeAsFloat("lpDistance");
	if (LPDistance < 8.f)
		LPDistance = 8.f;
	SubdivideU = (u32)in->getAttributeAsInt("subDivideU");
	if (SubdivideU == 0)
		SubdivideU = 1;
	SubdivideV = (u32)in->getAttributeAsInt("subDivideV");
	if (SubdivideV == 0)
		SubdivideV = 1;
	FootColour = in->getAttributeAsColor("footColour");
	TailColour = in->getAttributeAsColor("tailColour");
	LightDimensions = in->getAttributeAsVector3d("lightDimension");
	constructLight();
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CVolumeLightSceneNode::clone()
{
	CVolumeLightSceneNode* n = new (EMH_DEFAULT) CVolumeLightSceneNode(ID, SubdivideU, SubdivideV, FootColour,
		TailColour, Position, core::vector3df(0.f, 0.f, 0.f), core::vector3df(1.f, 1.f, 1.f));
	n->cloneMembers(this);
	n->Buffer->Material = Buffer->Material;
	return n;
}

} // namespace scene
} // namespace ruv

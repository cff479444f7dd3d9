#include "engine/nodes/CShadowVolumeSceneNode.h"

#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SLight.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{

// the buffers a volume is built from: 16-bit triangle lists with their data
bool usable(const IMeshBuffer* b)
{
	return b && b->getIndexType() == video::EIT_16BIT && b->getPrimitiveType() == EPT_TRIANGLES &&
		(!b->getIndexCount() || b->getIndices()) && b->getVertexType() <= video::EVT_TANGENTS;
}

} // namespace

CShadowVolumeSceneNode::CShadowVolumeSceneNode(const IMesh* shadowMesh, ISceneNode* parent, ISceneManager* mgr,
	s32 id, bool zfailmethod, f32 infinity)
	: IShadowVolumeSceneNode(parent, mgr, id), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Vertices(nullptr),
	  Indices(nullptr), Adjacency(nullptr), Edges(nullptr), FaceData(nullptr), ShadowMesh(nullptr),
	  IndexCountAllocated(0), VertexCountAllocated(0), IndexCount(0), VertexCount(0), EdgeCount(0),
	  ShadowVolumesUsed(0), Infinity(infinity), UseZFailMethod(zfailmethod)
{
	setShadowMesh(shadowMesh);
	setAutomaticCulling(EAC_OFF);
}

CShadowVolumeSceneNode::~CShadowVolumeSceneNode()
{
	if (ShadowMesh)
		ShadowMesh->drop();
	delete[] Edges;
	for (u32 i = 0; i < ShadowVolumes.size(); ++i)
		delete[] ShadowVolumes[i].vertices;
	delete[] Vertices;
	delete[] Indices;
	delete[] Adjacency;
	delete[] FaceData;
}

void CShadowVolumeSceneNode::setShadowMesh(const IMesh* mesh)
{
	if (mesh)
		mesh->grab();
	if (ShadowMesh)
		ShadowMesh->drop();
	ShadowMesh = mesh;
}

void CShadowVolumeSceneNode::updateShadowVolumes()
{
	const s32 oldIndexCount = IndexCount, oldVertexCount = VertexCount;
	ShadowVolumesUsed = 0;
	IndexCount = 0;
	VertexCount = 0;
	if (!ShadowMesh)
		return;

	// indices are 16-bit: buffers that would carry the total past 65,536 vertices, and
	// buffers that are no 16-bit triangle lists, are left out of the volume
	const u32 bufferCount = ShadowMesh->getMeshBufferCount();
	s64 vertexSum = 0, indexSum = 0;
	for (u32 i = 0; i < bufferCount; ++i)
	{
		const IMeshBuffer* b = ShadowMesh->getMeshBuffer(i);
		if (!b)
			continue;
		if (!usable(b) || vertexSum + b->getVertexCount() > 0x10000)
		{
			os::Printer::log("Shadow volume: skipped a mesh buffer that is no 16-bit triangle list or passes 65536 "
				"vertices.", ELL_WARNING);
			continue;
		}
		vertexSum += b->getVertexCount();
		indexSum += b->getIndexCount() - b->getIndexCount() % 3;
	}

	if (VertexCountAllocated < vertexSum)
	{
		delete[] Vertices;
		Vertices = new core::vector3df[(size_t)vertexSum];
		VertexCountAllocated = (s32)vertexSum;
	}
	if (IndexCountAllocated < indexSum)
	{
		delete[] Indices;
		Indices = new u16[(size_t)indexSum];
		IndexCountAllocated = (s32)indexSum;
		if (UseZFailMethod)
		{
			delete[] FaceData;
			FaceData = new bool[(size_t)(indexSum / 3)];
		}
	}

	s64 vertexTotal = 0;
	bool dropped = false;
	for (u32 i = 0; i < bufferCount; ++i)
	{
		const IMeshBuffer* b = ShadowMesh->getMeshBuffer(i);
		if (!b || !usable(b) || vertexTotal + b->getVertexCount() > 0x10000)
			continue;
		const u32 nv = b->getVertexCount();
		const u32 ni = b->getIndexCount() - b->getIndexCount() % 3;
		const u16* idx = b->getIndices();
		for (u32 k = 0; k < ni; k += 3)
		{
			// a triangle naming a vertex its buffer lacks would read another buffer's positions, or none
			if (idx[k] >= nv || idx[k + 1] >= nv || idx[k + 2] >= nv)
			{
				dropped = true;
				continue;
			}
			for (u32 e = 0; e < 3; ++e)
				Indices[IndexCount++] = (u16)(idx[k + e] + VertexCount);
		}
		for (u32 k = 0; k < nv; ++k)
			Vertices[VertexCount++] = *b->getPosition(k);
		vertexTotal += nv;
	}
	if (dropped)
		os::Printer::log("Shadow volume: dropped triangles with indices past their buffer's vertices.", ELL_WARNING);

	if (UseZFailMethod && VertexCount != oldVertexCount && IndexCount != oldIndexCount)
		calculateAdjacency();

	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	ISceneNode* parent = getParent();
	if (!driver || !parent)
		return;
	const u32 lights = driver->getDynamicLightCount();
	core::matrix4 mat = parent->getAbsoluteTransformation();
	if (!mat.getKnownIdentity())
	{
		core::matrix4 inverse;
		if (mat.getInverse(inverse))
			mat = inverse;
	}
	const core::vector3df parentPos = parent->getAbsolutePosition();
	for (u32 i = 0; i < lights; ++i)
	{
		const video::SLight* l = driver->getDynamicLight(i);
		if (!l || !l->CastShadows)
			continue;
		if (l->Position.getDistanceFromSQ(parentPos) > 4.f * l->Radius * l->Radius)
			continue;
		core::vector3df lpos = l->Position;
		mat.transformVect(lpos);
		createShadowVolume(lpos);
	}
}

void CShadowVolumeSceneNode::createShadowVolume(const core::vector3df& light)
{
	SShadowVolume* svp;
	const s32 needed = IndexCount * 5;
	if ((u32)ShadowVolumesUsed < ShadowVolumes.size())
	{
		svp = &ShadowVolumes[(u32)ShadowVolumesUsed];
		if (svp->size < needed)
		{
			delete[] svp->vertices;
			svp->size = needed;
			svp->vertices = new core::vector3df[(size_t)needed];
		}
		svp->count = 0;
	}
	else
	{
		SShadowVolume v;
		v.size = needed;
		v.count = 0;
		v.vertices = needed ? new core::vector3df[(size_t)needed] : nullptr;
		ShadowVolumes.push_back(v);
		svp = &ShadowVolumes[ShadowVolumes.size() - 1];
	}
	++ShadowVolumesUsed;

	const s32 faceCount = IndexCount / 3;
	if (!Edges || EdgeCount < faceCount * 6)
	{
		delete[] Edges;
		EdgeCount = faceCount * 6;
		Edges = new u16[(size_t)(EdgeCount ? EdgeCount : 1)];
	}

	s32 numEdges = 0;
	createZPassVolume(faceCount, numEdges, light, svp, UseZFailMethod);

	// the side quads and caps are wound so that the driver's front faces (counter-clockwise)
	// are the volume's outside: wound the other way, the stencil counts cancel to nothing
	const core::vector3df ls = light * Infinity;
	for (s32 i = 0; i < numEdges; ++i)
	{
		const core::vector3df& a = Vertices[Edges[2 * i]];
		const core::vector3df& b = Vertices[Edges[2 * i + 1]];
		if (svp->vertices && svp->count < svp->size - 5)
		{
			svp->vertices[svp->count++] = a;
			svp->vertices[svp->count++] = a - ls;
			svp->vertices[svp->count++] = b;
			svp->vertices[svp->count++] = b;
			svp->vertices[svp->count++] = a - ls;
			svp->vertices[svp->count++] = b - ls;
		}
	}
}

void CShadowVolumeSceneNode::createZPassVolume(s32 faceCount, s32& numEdges, core::vector3df light,
	SShadowVolume* svp, bool caps)
{
	light *= Infinity;
	if (light.X > -0.000001f && light.X < 0.000001f && light.Y > -0.000001f && light.Y < 0.000001f &&
		light.Z > -0.000001f && light.Z < 0.000001f)
		light.set(0.0001f, 0.0001f, 0.0001f);
	for (s32 f = 0; f < faceCount; ++f)
	{
		const u16 i0 = Indices[3 * f], i1 = Indices[3 * f + 1], i2 = Indices[3 * f + 2];
		const core::vector3df& v0 = Vertices[i0];
		const core::vector3df& v1 = Vertices[i1];
		const core::vector3df& v2 = Vertices[i2];
		core::vector3df n = (v1 - v0).crossProduct(v2 - v0);
		const f32 l2 = n.getLengthSQ();
		if (l2 != 0.f)
			n /= std::sqrt(l2);
		if (n.dotProduct(light) < 0.f)
			continue;
		Edges[2 * numEdges] = i0;
		Edges[2 * numEdges + 1] = i1;
		Edges[2 * numEdges + 2] = i1;
		Edges[2 * numEdges + 3] = i2;
		Edges[2 * numEdges + 4] = i2;
		Edges[2 * numEdges + 5] = i0;
		numEdges += 3;
		if (caps && svp->vertices && svp->count < svp->size - 5)
		{
			svp->vertices[svp->count++] = v0;
			svp->vertices[svp->count++] = v1;
			svp->vertices[svp->count++] = v2;
			svp->vertices[svp->count++] = v0 - light;
			svp->vertices[svp->count++] = v2 - light;
			svp->vertices[svp->count++] = v1 - light;
		}
	}
}

void CShadowVolumeSceneNode::createZFailVolume(s32 faceCount, s32& numEdges, const core::vector3df& light,
	SShadowVolume* svp)
{
	const core::vector3df ls = light * Infinity;
	for (s32 f = 0; f < faceCount; ++f)
	{
		const core::vector3df& v0 = Vertices[Indices[3 * f]];
		const core::vector3df& v1 = Vertices[Indices[3 * f + 1]];
		const core::vector3df& v2 = Vertices[Indices[3 * f + 2]];
		core::vector3df n = (v1 - v0).crossProduct(v2 - v0);
		const f32 l2 = n.getLengthSQ();
		if (l2 != 0.f)
			n /= std::sqrt(l2);
		if (n.dotProduct(light) < 0.f)
		{
			FaceData[f] = true;
			continue;
		}
		FaceData[f] = false;
		if (svp->vertices && svp->count < svp->size - 5)
		{
			svp->vertices[svp->count++] = v0;
			svp->vertices[svp->count++] = v1;
			svp->vertices[svp->count++] = v2;
			svp->vertices[svp->count++] = v0 - ls;
			svp->vertices[svp->count++] = v2 - ls;
			svp->vertices[svp->count++] = v1 - ls;
		}
	}
	if (!Adjacency)
		return;
	for (s32 f = 0; f < faceCount; ++f)
	{
		if (!FaceData[f])
			continue;
		for (s32 e = 0; e < 3; ++e)
		{
			const u16 neighbour = Adjacency[3 * f + e];
			if (neighbour == NoNeighbour || neighbour >= faceCount || FaceData[neighbour])
				continue;
			Edges[2 * numEdges] = Indices[3 * f + e];
			Edges[2 * numEdges + 1] = Indices[3 * f + (e + 1) % 3];
			++numEdges;
		}
	}
}

void CShadowVolumeSceneNode::calculateAdjacency(f32)
{
	delete[] Adjacency;
	Adjacency = new u16[(size_t)(IndexCount ? IndexCount : 1)];
	const s32 faceCount = IndexCount / 3;
	for (s32 f = 0; f < faceCount; ++f)
	{
		for (s32 e = 0; e < 3; ++e)
		{
			const core::vector3df& a = Vertices[Indices[3 * f + e]];
			const core::vector3df& b = Vertices[Indices[3 * f + (e + 1) % 3]];
			// one marker for "no neighbour", which the z-fail builder recognises
			u16 found = NoNeighbour;
			for (s32 g = 0; g < faceCount && found == NoNeighbour; ++g)
			{
				if (g == f)
					continue;
				s32 nearA = 0, nearB = 0;
				for (s32 k = 0; k < 3; ++k)
				{
					const core::vector3df& v = Vertices[Indices[3 * g + k]];
					if (v.getDistanceFromSQ(a) < 0.000001f)
						++nearA;
					if (v.getDistanceFromSQ(b) < 0.000001f)
						++nearB;
				}
				if (nearA == 1 && nearB == 1)
					found = (u16)g;
			}
			Adjacency[3 * f + e] = found;
		}
	}
}

void CShadowVolumeSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	if (ISceneManager* smgr = getSceneManager())
		smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_SHADOW, nullptr, RENDERING_LAYER_OF_NODE);
	ISceneNode::OnRegisterSceneNode();
}

void CShadowVolumeSceneNode::render(void* renderData)
{
	ISceneManager* smgr = getSceneManager();
	video::IVideoDriver* driver = smgr ? smgr->getVideoDriver() : nullptr;
	if (!ShadowVolumesUsed || !driver || !getParent())
		return;
	driver->setTransform(video::ETS_WORLD, getParent()->getAbsoluteTransformation());
	for (s32 i = 0; i < ShadowVolumesUsed; ++i)
		driver->drawStencilShadowVolume(ShadowVolumes[(u32)i].vertices, ShadowVolumes[(u32)i].count, UseZFailMethod);
}

} // namespace scene
} // namespace ruv

#include "engine/collada/CColladaMorphingMesh.h"

#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/SkinningMath.h"
#include "engine/core/ruvMemory.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"


namespace ruv
{

using namespace collada;

namespace
{

bool floatNormals(const video::S3DVertexComponentArrays* a)
{
	return a && a->Normal.Data && a->Normal.Type == video::ECT_FLOAT;
}

} // namespace

CColladaMorphingMesh::CColladaMorphingMesh(
	const CColladaDatabase& db, SController& controller, bool perFrameBuffers, video::IVideoDriver* driver)
	: IColladaMesh(db), Morph(nullptr)
{
	const CResImage& img = db.image();
	if (const c8* id = img.text(controller.ID))
		UID = id;
	Morph = img.ref<SMorph>(controller.Data);
	if (!instanciateMesh())
	{
		os::Printer::log("Morph without a usable base mesh", UID, ELL_ERROR);
		return;
	}
	prepareMorphBuffers(perFrameBuffers, driver);
}

CColladaMorphingMesh::~CColladaMorphingMesh()
{
	// a later bind must not find the mesh in the root's list
	if (RootEntry)
		collada::IRootSceneNode::forget(RootEntry->MorphingMeshes, this);
	for (u32 i = 0; i < Buffers.size(); ++i)
		Buffers[i]->drop();
	for (u32 i = 0; i < Targets.size(); ++i)
		if (Targets[i].Mesh)
			Targets[i].Mesh->drop();
}

bool CColladaMorphingMesh::isNormalized() const { return Morph && Morph->Method == 0; }

bool CColladaMorphingMesh::usable(const IColladaMesh* mesh) const
{
	const IColladaMesh* base = Targets.size() ? Targets[0].Mesh : nullptr;
	if (!mesh || !base || mesh->getMeshBufferCount() != base->getMeshBufferCount())
		return false;
	for (u32 i = 0; i < base->getMeshBufferCount(); ++i)
	{
		const scene::IMeshBuffer* a = base->getMeshBuffer(i);
		const scene::IMeshBuffer* b = mesh->getMeshBuffer(i);
		const video::S3DVertexComponentArrays* v = componentArraysOf(b);
		if (!a || !v || a->getVertexIndexStart() != b->getVertexIndexStart() ||
			a->getVertexIndexEnd() != b->getVertexIndexEnd() || !v->Position.Data ||
			v->Position.Type != video::ECT_FLOAT)
			return false;
	}
	return true;
}

bool CColladaMorphingMesh::instanciateMesh()
{
	const CResImage& img = Database.image();
	const c8* url = Morph ? img.text(Morph->Source) : nullptr;
	if (!url || !*url || static_cast<s32>(Morph->TargetCount) < 0)
		return false;
	const u32 count = Morph->TargetCount;
	const Ref* targets = img.array<Ref>(Morph->Targets, count);
	if (count && !targets)
		return false;
	const f32* weights = img.array<f32>(Morph->Weights, count);
	IColladaMesh* base = Database.constructGeometry(url + 1, nullptr);
	if (!base)
	{
		// a controller base is built for this mesh alone: it has no scene root to be registered with
		SControllerNesting nesting;
		if (!nesting.tooDeep())
			base = Database.constructController(url + 1, nullptr);
	}
	if (!base)
		return false;
	Targets.reallocate(count + 1);
	Targets.push_back(STarget{base, 1.f, false});
	Targets[0].Usable = usable(base);
	for (u32 i = 0; i < count; ++i)
	{
		SGeometry* g = img.ref<SGeometry>(targets[i]);
		IColladaMesh* mesh = g ? Database.constructGeometry(g, nullptr) : nullptr;
		Targets.push_back(STarget{mesh, weights ? weights[i] : 0.f, false});
		Targets[Targets.size() - 1].Usable = Targets[0].Usable && usable(mesh);
	}
	if (!Targets[0].Usable)
		return false;
	Materials.set_used(base->getMeshBufferCount());
	for (u32 i = 0; i < Materials.size(); ++i)
		Materials[i] = nullptr;
	Box = base->getBoundingBox();
	return true;
}

void CColladaMorphingMesh::prepareMorphBuffers(bool perFrameBuffers, video::IVideoDriver* driver)
{
	IColladaMesh* base = Targets[0].Mesh;
	const u32 n = base->getMeshBufferCount();
	Buffers.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		CMeshBufferProxy* proxy = new (EMH_DEFAULT) CMeshBufferProxy(base->getMeshBuffer(i), &Box);
		Buffers.push_back(proxy);
		video::S3DVertexComponentArrays& a = proxy->getArrays();
		if (perFrameBuffers || !driver)
		{
			a.Position.Data = nullptr;
			a.Normal.Data = nullptr;
			continue;
		}
		const bool lit = proxy->getMaterial().getFlag(video::EMF_LIGHTING);
		if (!lit)
			a.Normal.Data = nullptr;
		driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(),
			lit ? video::EVA_POSITION | video::EVA_NORMAL : video::EVA_POSITION, video::EPBT_KEPT, a, &proxy->Binding,
			true);
		Prepared = true;
	}
}

scene::IMeshBuffer* CColladaMorphingMesh::getMeshBuffer(u32 index) const
{
	return index < Buffers.size() ? Buffers[index] : nullptr;
}

void CColladaMorphingMesh::morph(u32 bufferIndex)
{
	if (bufferIndex >= Buffers.size())
		return;
	video::S3DVertexComponentArrays& dst = Buffers[bufferIndex]->getArrays();
	if (!dst.Position.Data)
		return;
	const scene::IMeshBuffer* baseBuffer = Targets[0].Mesh->getMeshBuffer(bufferIndex);
	const u32 start = baseBuffer->getVertexIndexStart();
	const u32 count = baseBuffer->getVertexIndexEnd() - start;
	Targets[0].Weight = 1.f;
	if (isNormalized())
		for (u32 t = 1; t < Targets.size(); ++t)
			if (Targets[t].Usable)
				Targets[0].Weight -= Targets[t].Weight;
	u8* pos = static_cast<u8*>(dst.Position.Data) + static_cast<size_t>(start) * dst.Position.Stride;
	u8* nor = dst.Normal.Data ? static_cast<u8*>(dst.Normal.Data) + static_cast<size_t>(start) * dst.Normal.Stride
							  : nullptr;
	// entries that all have normals: positions and normals in one pass per group
	bool together = nor != nullptr;
	for (u32 t = 0; together && t < Targets.size(); ++t)
		if (Targets[t].Usable && Targets[t].Weight != 0.f)
			together = floatNormals(componentArraysOf(Targets[t].Mesh->getMeshBuffer(bufferIndex)));
	if (together)
	{
		const u32 PAIRS = 8;
		skinning::SBlendSource pairs[2 * PAIRS];
		u32 n = 0;
		bool add = false;
		for (u32 t = 0; t <= Targets.size(); ++t)
		{
			const bool last = t == Targets.size();
			if (!last && Targets[t].Usable && Targets[t].Weight != 0.f)
			{
				const video::S3DVertexComponentArrays* src = componentArraysOf(Targets[t].Mesh->getMeshBuffer(bufferIndex));
				const f32 w = Targets[t].Weight;
				pairs[2 * n] = {static_cast<const u8*>(src->Position.Data) + static_cast<size_t>(start) * src->Position.Stride,
					src->Position.Stride, w};
				pairs[2 * n + 1] = {static_cast<const u8*>(src->Normal.Data) + static_cast<size_t>(start) * src->Normal.Stride,
					src->Normal.Stride, w};
				++n;
			}
			if (n == PAIRS || (last && (n || !add)))
			{
				skinning::blendSourcePairs(pos, dst.Position.Stride, nor, dst.Normal.Stride, pairs, n, count, add);
				add = true;
				n = 0;
			}
		}
		return;
	}
	// one pass over the vertices per group of entries; entries of weight 0 cost nothing.
	// Normals sum from 0 over the entries that have them, so that a first
	// contributor without normals leaves no stale memory behind.
	const u32 GROUP = 8;
	skinning::SBlendSource positions[GROUP], normals[GROUP];
	u32 np = 0, nn = 0;
	bool addPositions = false, addNormals = false;
	for (u32 t = 0; t <= Targets.size(); ++t)
	{
		const bool last = t == Targets.size();
		const STarget* e = last ? nullptr : &Targets[t];
		if (e && e->Usable && e->Weight != 0.f)
		{
			const video::S3DVertexComponentArrays* src = componentArraysOf(e->Mesh->getMeshBuffer(bufferIndex));
			positions[np++] = {static_cast<const u8*>(src->Position.Data) + static_cast<size_t>(start) * src->Position.Stride,
				src->Position.Stride, e->Weight};
			if (nor && floatNormals(src))
				normals[nn++] = {static_cast<const u8*>(src->Normal.Data) + static_cast<size_t>(start) * src->Normal.Stride,
					src->Normal.Stride, e->Weight};
		}
		if (np == GROUP || (last && (np || !addPositions)))
		{
			skinning::blendSources(pos, dst.Position.Stride, positions, np, count, addPositions);
			addPositions = true;
			np = 0;
		}
		if (nor && (nn == GROUP || (last && (nn || !addNormals))))
		{
			skinning::blendSources(nor, dst.Normal.Stride, normals, nn, count, addNormals);
			addNormals = true;
			nn = 0;
		}
	}
}

u32 CColladaMorphingMesh::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 i)
{
	if (i >= Buffers.size() || !driver)
		return 16;
	CMeshBufferProxy* proxy = Buffers[i];
	video::S3DVertexComponentArrays& a = proxy->getArrays();
	const bool lit = proxy->getMaterial().getFlag(video::EMF_LIGHTING);
	if (!lit)
		a.Normal.Data = nullptr;
	const u32 answer = driver->getProcessBuffer(proxy->getVertexIndexStart(), proxy->getVertexIndexEnd(),
		lit ? video::EVA_POSITION | video::EVA_NORMAL : video::EVA_POSITION,
		step == EPBS_REGISTRATION ? video::EPBT_KEPT : video::EPBT_FRAME, a, &proxy->Binding, false);
	if (answer & 4)
	{
		Prepared = true;
		morph(i);
	}
	return answer;
}

void CColladaMorphingMesh::releaseProcessBuffer(video::IVideoDriver* driver, u32 i)
{
	if (i >= Buffers.size())
		return;
	CMeshBufferProxy* proxy = Buffers[i];
	video::S3DVertexComponentArrays& a = proxy->getArrays();
	if (driver && a.Position.Data)
		driver->releaseProcessBuffer(video::EPBT_FRAME, a.Position.Data, proxy->getVertexIndexStart(), a.Position.Stride);
	a.Position.Data = nullptr;
	a.Normal.Data = nullptr;
	Prepared = false;
}

} // namespace ruv

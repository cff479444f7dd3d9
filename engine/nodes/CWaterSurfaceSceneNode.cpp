#include "engine/nodes/CWaterSurfaceSceneNode.h"

#include "engine/core/ruvMath.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/mesh/IMeshCache.h"
#include "engine/mesh/IMeshManipulator.h"
#include "engine/os/os.h"
#include "engine/scene/ISceneManager.h"
#include "engine/xml/IAttributes.h"

#include <cmath>

namespace ruv
{
namespace scene
{

CWaterSurfaceSceneNode::CWaterSurfaceSceneNode(f32 waveHeight, f32 waveSpeed, f32 waveLength, IMesh* mesh,
	ISceneNode* parent, ISceneManager* mgr, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: CMeshSceneNode(mesh, parent, mgr, id, position, core::quaternion(rotation.X, rotation.Y, rotation.Z), scale),
	  WaveLength(waveLength), WaveSpeed(waveSpeed), WaveHeight(waveHeight), OriginalMesh(nullptr)
{
	IMeshManipulator* mm = mgr ? mgr->getMeshManipulator() : nullptr;
	if (mesh && mm)
	{
		IMesh* copy = mm->createMeshCopy(mesh);
		if (copy)
		{
			// the node's reference on the given mesh moves to the rest mesh; the copy is drawn
			OriginalMesh = Mesh;
			Mesh = copy;
		}
	}
}

CWaterSurfaceSceneNode::~CWaterSurfaceSceneNode()
{
	if (OriginalMesh)
		OriginalMesh->drop();
}

void CWaterSurfaceSceneNode::OnRegisterSceneNode()
{
	if (!isVisible())
		return;
	if (ISceneManager* smgr = getSceneManager())
		smgr->registerNodeForRendering(this, nullptr, nullptr, ESNRP_AUTOMATIC, nullptr, RENDERING_LAYER_OF_NODE);
	animateWaterSurface();
	CMeshSceneNode::OnRegisterSceneNode();
}

void CWaterSurfaceSceneNode::animateWaterSurface()
{
	if (!Mesh || !OriginalMesh)
		return;
	// a speed of 0 holds the phase still instead of dividing by zero
	const f32 t = WaveSpeed != 0.f ? (f32)os::Timer::getTime() / WaveSpeed : 0.f;
	// the drawn copy may have been replaced through setMesh: walk only what both meshes hold
	const u32 buffers = core::min_(Mesh->getMeshBufferCount(), OriginalMesh->getMeshBufferCount());
	for (u32 b = 0; b < buffers; ++b)
	{
		IMeshBuffer* dst = Mesh->getMeshBuffer(b);
		const IMeshBuffer* src = OriginalMesh->getMeshBuffer(b);
		if (!dst || !src)
			continue;
		const u32 n = core::min_(dst->getVertexCount(), src->getVertexCount());
		for (u32 i = 0; i < n; ++i)
		{
			const core::vector3df& o = *src->getPosition(i);
			// a length of 0 drops the phase offset of the position instead of dividing by zero
			const f32 px = WaveLength != 0.f ? o.X / WaveLength : 0.f;
			const f32 pz = WaveLength != 0.f ? o.Z / WaveLength : 0.f;
			dst->getPosition(i)->Y = o.Y + WaveHeight * std::sin(t + px) + WaveHeight * std::cos(t + pz);
		}
	}
	if (ISceneManager* smgr = getSceneManager())
		if (IMeshManipulator* mm = smgr->getMeshManipulator())
			mm->recalculateNormals(Mesh, false, false);
}

void CWaterSurfaceSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	out->addFloat("WaveLength", WaveLength, false);
	out->addFloat("WaveSpeed", WaveSpeed, false);
	out->addFloat("WaveHeight", WaveHeight, false);
	CMeshSceneNode::serializeAttributes(out, options);
	ISceneManager* smgr = getSceneManager();
	const c8* name =
		(smgr && OriginalMesh && smgr->getMeshCache()) ? smgr->getMeshCache()->getMeshFilename(OriginalMesh) : nullptr;
	out->setAttribute("Mesh", name);
}

void CWaterSurfaceSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	WaveLength = in->getAttributeAsFloat("WaveLength");
	WaveSpeed = in->getAttributeAsFloat("WaveSpeed");
	WaveHeight = in->getAttributeAsFloat("WaveHeight");
	if (Mesh && OriginalMesh)
	{
		Mesh->drop();
		Mesh = OriginalMesh;
		OriginalMesh = nullptr;
	}
	CMeshSceneNode::deserializeAttributes(in, options);
	ISceneManager* smgr = getSceneManager();
	IMeshManipulator* mm = smgr ? smgr->getMeshManipulator() : nullptr;
	if (Mesh && mm && !OriginalMesh)
	{
		if (IMesh* copy = mm->createMeshCopy(Mesh))
		{
			OriginalMesh = Mesh;
			Mesh = copy;
		}
	}
}

} // namespace scene
} // namespace ruv

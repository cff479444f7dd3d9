#include "engine/nodes/CSphereSceneNode.h"

#include "engine/mesh/CGeometryCreator.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode*, ISceneManager*, s32 id,
	const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale)
	: IMeshSceneNode(id, position, core::quaternion(rotation.X, rotation.Y, rotation.Z), scale),
	  Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f), Mesh(CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY)),
	  Radius(radius), PolyCountX(polyCountX), PolyCountY(polyCountY)
{
}

CSphereSceneNode::~CSphereSceneNode()
{
	if (Mesh)
		Mesh->drop();
}

const core::aabbox3df& CSphereSceneNode::getBoundingBox() const
{
	return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial* CSphereSceneNode::getMaterial(u32 i)
{
	if (i == 0 && Mesh && Mesh->getMeshBufferCount())
		return &Mesh->getMeshBuffer(0)->getMaterial();
	return ISceneNode::getMaterial(i);
}

void CSphereSceneNode::OnRegisterSceneNode()
{
	if (isVisible() && getSceneManager())
		getSceneManager()->registerNodeForRendering(this, getMaterial(0), (void*)1, ESNRP_AUTOMATIC, nullptr,
			RENDERING_LAYER_OF_NODE);
	ISceneNode::OnRegisterSceneNode();
}

void CSphereSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = getSceneManager() ? getSceneManager()->getVideoDriver() : nullptr;
	if (!driver || !Mesh)
		return;
	driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
	if (!renderData || !Mesh->getMeshBufferCount())
		return;
	const IMeshBuffer* mb = Mesh->getMeshBuffer(0);
	driver->setMaterial(mb->getMaterial());
	driver->drawMeshBuffer(mb);
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addFloat("Radius", Radius, false);
	out->addInt("PolyCountX", (s32)PolyCountX, false);
	out->addInt("PolyCountY", (s32)PolyCountY, false);
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	const f32 oldRadius = Radius;
	const u32 oldX = PolyCountX, oldY = PolyCountY;
	Radius = in->getAttributeAsFloat("Radius");
	PolyCountX = (u32)in->getAttributeAsInt("PolyCountX");
	PolyCountY = (u32)in->getAttributeAsInt("PolyCountY");
	const u32 p = (u32)in->getAttributeAsInt("PolyCount");
	if (!PolyCountX && !PolyCountY)
		PolyCountX = PolyCountY = p;
	if (Radius < 0.0001f)
		Radius = 0.0001f;
	if (oldRadius > Radius + 0.000001f || oldRadius < Radius - 0.000001f || oldX != PolyCountX ||
		oldY != PolyCountY)
	{
		if (Mesh)
			Mesh->drop();
		Mesh = CGeometryCreator::createSphereMesh(Radius, PolyCountX, PolyCountY);
	}
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CSphereSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager)
{
	if (!newParent)
		newParent = getParent();
	if (!newManager)
		newManager = getSceneManager();
	CSphereSceneNode* n = new (EMH_DEFAULT) CSphereSceneNode(Radius, PolyCountX, PolyCountY, newParent, newManager,
		getID(), Position, core::vector3df(0, 0, 0), core::vector3df(1.f, 1.f, 1.f));
	if (!n)
		return nullptr;
	n->cloneMembers(this);
	if (n->Mesh && n->Mesh->getMeshBufferCount() && Mesh && Mesh->getMeshBufferCount())
		n->Mesh->getMeshBuffer(0)->getMaterial() = Mesh->getMeshBuffer(0)->getMaterial();
	if (newParent)
	{
		newParent->addChild(n);
		n->drop();
	}
	return n;
}

} // namespace scene
} // namespace ruv

#include "engine/nodes/CCubeSceneNode.h"

#include "engine/mesh/SMesh.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

namespace
{
struct SCubeVertex
{
	u8 corner[3];
	s8 normal[3];
	u8 tcoord[2];
};
const SCubeVertex CubeVertices[12] = {{{0, 0, 0}, {-1, -1, -1}, {0, 1}}, {{1, 0, 0}, {1, -1, -1}, {1, 1}},
	{{1, 1, 0}, {1, 1, -1}, {1, 0}}, {{0, 1, 0}, {-1, 1, -1}, {0, 0}}, {{1, 0, 1}, {1, -1, 1}, {0, 1}},
	{{1, 1, 1}, {1, 1, 1}, {0, 0}}, {{0, 1, 1}, {-1, 1, 1}, {1, 0}}, {{0, 0, 1}, {-1, -1, 1}, {1, 1}},
	{{0, 1, 1}, {-1, 1, 1}, {0, 1}}, {{0, 1, 0}, {-1, 1, -1}, {1, 1}}, {{1, 0, 1}, {1, -1, 1}, {1, 0}},
	{{1, 0, 0}, {1, -1, -1}, {0, 0}}};
const u16 CubeIndices[36] = {0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5, 4, 6, 7, 4, 5, 6, 7, 3, 0, 7, 6, 3, 9, 5, 2, 9, 8,
	5, 0, 11, 10, 0, 10, 7};
} // namespace

CCubeSceneNode::CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
	const core::vector3df& scale)
	: IMeshSceneNode(id, position, core::quaternion(rotation.X, rotation.Y, rotation.Z), scale),
	  Mesh(new (EMH_DEFAULT) SMesh()), Buffer(new (EMH_DEFAULT) SMeshBuffer()), Size(size)
{
	Mesh->addMeshBuffer(Buffer);
	Buffer->drop();
	Buffer->Indices.reallocate(36);
	for (u32 i = 0; i < 36; ++i)
		Buffer->Indices.push_back(CubeIndices[i]);
	setSize();
}

CCubeSceneNode::~CCubeSceneNode()
{
	Mesh->drop();
}

IMesh* CCubeSceneNode::getMesh()
{
	return Mesh;
}

void CCubeSceneNode::setSize()
{
	Buffer->Vertices.reallocate(12);
	Buffer->Vertices.set_used(0);
	for (u32 i = 0; i < 12; ++i)
	{
		const SCubeVertex& c = CubeVertices[i];
		Buffer->Vertices.push_back(video::S3DVertex((c.corner[0] - 0.5f) * Size, (c.corner[1] - 0.5f) * Size,
			(c.corner[2] - 0.5f) * Size, c.normal[0], c.normal[1], c.normal[2], video::SColor(0xFFFFFFFFu),
			c.tcoord[0], c.tcoord[1]));
	}
	Buffer->BoundingBox.reset(Buffer->Vertices[0].Pos);
	for (u32 i = 1; i < 12; ++i)
		Buffer->BoundingBox.addInternalPoint(Buffer->Vertices[i].Pos);
}

const core::aabbox3df& CCubeSceneNode::getBoundingBox() const
{
	return Buffer->BoundingBox;
}

video::SMaterial* CCubeSceneNode::getMaterial(u32)
{
	return &Buffer->Material;
}

void CCubeSceneNode::OnRegisterSceneNode()
{
	if (isVisible() && getSceneManager())
		getSceneManager()->registerNodeForRendering(this, &Buffer->Material, nullptr, ESNRP_AUTOMATIC, nullptr,
			RENDERING_LAYER_OF_NODE);
	ISceneNode::OnRegisterSceneNode();
}

void CCubeSceneNode::render(void*)
{
	video::IVideoDriver* driver = getSceneManager() ? getSceneManager()->getVideoDriver() : nullptr;
	if (!driver)
		return;
	driver->setMaterial(Buffer->Material);
	driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
	driver->drawMeshBuffer(Buffer);
}

void CCubeSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	if (!out)
		return;
	ISceneNode::serializeAttributes(out, options);
	out->addFloat("Size", Size, false);
}

void CCubeSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	if (!in)
		return;
	Size = in->getAttributeAsFloat("Size");
	if (Size < 0.0001f)
		Size = 0.0001f;
	setSize();
	ISceneNode::deserializeAttributes(in, options);
}

ISceneNode* CCubeSceneNode::clone()
{
	CCubeSceneNode* n = new (EMH_DEFAULT)
		CCubeSceneNode(Size, getID(), Position, core::vector3df(0, 0, 0), core::vector3df(1.f, 1.f, 1.f));
	if (!n)
		return nullptr;
	n->cloneMembers(this);
	n->Buffer->Material = Buffer->Material;
	return n;
}

} // namespace scene
} // namespace ruv

#include "engine/nodes/CBillboardSceneNode.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace scene
{

core::vector3df turnByInverseQuaternion(const core::vector3df& o, const core::quaternion& r)
{
	const core::vector3df q(r.X, r.Y, r.Z);
	return o + o.crossProduct(q) * (2.f * r.W) + q.crossProduct(q.crossProduct(o)) * 2.f;
}

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position,
	const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom)
	: IBillboardSceneNode(id, position, core::quaternion(), core::vector3df(1.f, 1.f, 1.f))
{
	static const f32 tc[4][2] = {{1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}, {0.f, 1.f}};
	for (u32 i = 0; i < 4; ++i)
	{
		Vertices[i].Pos.set(0.f, 0.f, 0.f);
		Vertices[i].Normal.set(0.f, 0.f, 0.f);
		Vertices[i].TCoords.set(tc[i][0], tc[i][1]);
	}
	setColor(colorTop, colorBottom);
	static const u16 idx[6] = {0, 1, 2, 0, 2, 3};
	for (u32 i = 0; i < 6; ++i)
		Indices[i] = idx[i];
	setSize(size);
}

void CBillboardSceneNode::setSize(const core::dimension2d<f32>& size)
{
	Size = size;
	if (Size.width == 0.f)
		Size.width = 1.f;
	if (Size.height == 0.f)
		Size.height = 1.f;
	const f32 e = (size.width + size.height) / 6.f;
	Box = core::aabbox3df(-e, -e, -e, e, e, e);
}

void CBillboardSceneNode::setColor(const video::SColor& overallColor)
{
	for (u32 i = 0; i < 4; ++i)
		Vertices[i].Color = overallColor;
}

void CBillboardSceneNode::setColor(const video::SColor& topColor, const video::SColor& bottomColor)
{
	Vertices[0].Color = bottomColor;
	Vertices[1].Color = topColor;
	Vertices[2].Color = topColor;
	Vertices[3].Color = bottomColor;
}

void CBillboardSceneNode::getColor(video::SColor& topColor, video::SColor& bottomColor) const
{
	topColor = Vertices[1].Color;
	bottomColor = Vertices[0].Color;
}

void CBillboardSceneNode::OnRegisterSceneNode()
{
	if (Visible && SceneManager)
		SceneManager->registerNodeForRendering(this, &Material, (void*)1, ESNRP_AUTOMATIC);
	ISceneNode::OnRegisterSceneNode();
}

void CBillboardSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera)
		return;

	const core::vector3df p = getAbsolutePosition();
	const core::vector3df& up = camera->getUpVector();
	core::vector3df view = camera->getTarget() - camera->getAbsolutePosition();
	view.normalize();
	core::vector3df horizontal = view.crossProduct(up);
	if (horizontal.getLength() == 0.f)
		horizontal.set(up.Y, up.X, up.Z);
	horizontal.normalize();
	horizontal *= Size.width * 0.5f;
	core::vector3df vertical = view.crossProduct(horizontal);
	vertical.normalize();
	vertical *= Size.height * 0.5f;

	const core::vector3df offsets[4] = {horizontal + vertical, horizontal - vertical, -horizontal - vertical,
		-horizontal + vertical};
	for (u32 i = 0; i < 4; ++i)
	{
		Vertices[i].Pos = p + turnByInverseQuaternion(offsets[i], Rotation);
		Vertices[i].Normal = -view;
	}

	if (!renderData)
		return;
	driver->setTransform(video::ETS_WORLD, core::matrix4());
	driver->setMaterial(Material);
	driver->drawVertexPrimitiveList(Vertices, Indices, 0, 4, 2, video::EVT_STANDARD, EPT_TRIANGLES,
		video::EIT_16BIT, nullptr);
}

void CBillboardSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	ISceneNode::serializeAttributes(out, options);
	out->addFloat("Width", Size.width);
	out->addFloat("Height", Size.height);
	out->addColor("Shade_Top", Vertices[1].Color);
	out->addColor("Shade_Down", Vertices[0].Color);
}

void CBillboardSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	ISceneNode::deserializeAttributes(in, options);
	Size.width = in->getAttributeAsFloat("Width");
	Size.height = in->getAttributeAsFloat("Height");
	setColor(in->getAttributeAsColor("Shade_Top"), in->getAttributeAsColor("Shade_Down"));
	setSize(Size);
}

ISceneNode* CBillboardSceneNode::clone()
{
	const video::SColor white(0xFFFFFFFFu);
	CBillboardSceneNode* n = new (EMH_DEFAULT) CBillboardSceneNode(ID, Position, Size, white, white);
	n->cloneMembers(this);
	n->Material = Material;
	return n;
}

} // namespace scene
} // namespace ruv

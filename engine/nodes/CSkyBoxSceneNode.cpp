#include "engine/nodes/CSkyBoxSceneNode.h"

#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>

namespace ruv
{
namespace scene
{

namespace
{

struct SFace
{
	f32 normal[3];
	f32 corner[4][5]; // x, y, z, u, v
};

const SFace Faces[6] = {
	{{0, 0, 1}, {{-10, -10, -10, 1, 1}, {10, -10, -10, 0, 1}, {10, 10, -10, 0, 0}, {-10, 10, -10, 1, 0}}},
	{{-1, 0, 0}, {{10, -10, -10, 1, 1}, {10, -10, 10, 0, 1}, {10, 10, 10, 0, 0}, {10, 10, -10, 1, 0}}},
	{{0, 0, -1}, {{10, -10, 10, 1, 1}, {-10, -10, 10, 0, 1}, {-10, 10, 10, 0, 0}, {10, 10, 10, 1, 0}}},
	{{1, 0, 0}, {{-10, -10, 10, 1, 1}, {-10, -10, -10, 0, 1}, {-10, 10, -10, 0, 0}, {-10, 10, 10, 1, 0}}},
	{{0, -1, 0}, {{10, 10, -10, 1, 1}, {10, 10, 10, 0, 1}, {-10, 10, 10, 0, 0}, {-10, 10, -10, 1, 0}}},
	{{0, 1, 0}, {{10, -10, 10, 0, 0}, {10, -10, -10, 1, 0}, {-10, -10, -10, 1, 1}, {-10, -10, 10, 0, 1}}}};

} // namespace

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
	video::ITexture* right, video::ITexture* front, video::ITexture* back, s32 id)
	: ISceneNode(id, core::vector3df(0.f, 0.f, 0.f), core::quaternion(), core::vector3df(1.f, 1.f, 1.f))
{
	setAutomaticCulling(EAC_OFF);
	for (u32 i = 0; i < 4; ++i)
		Indices[i] = (u16)i;
	for (u32 f = 0; f < 6; ++f)
	{
		const SFace& face = Faces[f];
		for (u32 c = 0; c < 4; ++c)
		{
			const f32* k = face.corner[c];
			Vertices[f * 4 + c] = video::S3DVertex(core::vector3df(k[0], k[1], k[2]),
				core::vector3df(face.normal[0], face.normal[1], face.normal[2]), video::SColor(0xFFFFFFFFu),
				core::vector2df(k[3], k[4]));
		}
	}
	// faces 0 to 5 take the fifth, third, sixth, fourth, first and second texture
	video::ITexture* textures[6] = {front, left, back, right, top, bottom};
	for (u32 f = 0; f < 6; ++f)
	{
		video::SMaterial& m = Materials[f];
		m.setFlag(video::EMF_LIGHTING, false);
		m.setFlag(video::EMF_ZBUFFER, false);
		m.setFlag(video::EMF_ZWRITE_ENABLE, false);
		m.setTexture(0, textures[f]);
		if (textures[f])
		{
			// the wrap modes belong to the texture, so every other user sees them clamped too
			textures[f]->setWrapS(video::ETW_CLAMP);
			textures[f]->setWrapT(video::ETW_CLAMP);
		}
	}
}

void CSkyBoxSceneNode::OnRegisterSceneNode()
{
	if (Visible && SceneManager)
		for (uintptr_t face = 1; face <= 6; ++face)
			SceneManager->registerNodeForRendering(this, nullptr, (void*)face, ESNRP_SKY_BOX);
	ISceneNode::OnRegisterSceneNode();
}

void CSkyBoxSceneNode::render(void* renderData)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	ICameraSceneNode* camera = SceneManager ? SceneManager->getActiveCamera() : nullptr;
	if (!driver || !camera)
		return;

	if (!camera->isOrthogonal())
	{
		core::matrix4 world(AbsoluteTransformation);
		world.setTranslation(camera->getAbsolutePosition());
		driver->setTransform(video::ETS_WORLD, world);
		const uintptr_t face = (uintptr_t)renderData;
		// render data outside 1 to 6 names no face
		if (face < 1 || face > 6)
			return;
		const video::SMaterial& m = Materials[face - 1];
		if (!m.getTexture(0))
			return;
		driver->setMaterial(m);
		driver->drawVertexPrimitiveList(&Vertices[(face - 1) * 4], Indices, 0, 4, 2, video::EVT_STANDARD,
			EPT_TRIANGLE_FAN, video::EIT_16BIT, nullptr);
		return;
	}

	core::vector3df look = camera->getTarget() - camera->getAbsolutePosition();
	look.normalize();
	const f32 ax = std::fabs(look.X), ay = std::fabs(look.Y), az = std::fabs(look.Z);
	u32 face;
	if (ax >= ay && ax >= az)
		face = look.X > 0.f ? 0 : 2;
	else if (ay >= ax && ay >= az)
		face = look.Y > 0.f ? 4 : 5;
	else
		face = look.Z > 0.f ? 1 : 3;
	const video::ITexture* texture = Materials[face].getTexture(0);
	if (!texture)
		return;
	const core::dimension2d<s32>& target = driver->getCurrentRenderTargetSize();
	const core::dimension2d<s32>& size = texture->getSize();
	// one pixel left of the target, as the stored views were tuned to
	driver->draw2DImage(texture, core::rect<s32>(-1, 0, target.width - 1, target.height),
		core::rect<s32>(0, 0, size.width, size.height), nullptr, nullptr, false);
}

ISceneNode* CSkyBoxSceneNode::clone(ISceneNode*, ISceneManager*)
{
	CSkyBoxSceneNode* n = new (EMH_DEFAULT) CSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, ID);
	n->cloneMembers(this);
	for (u32 f = 0; f < 6; ++f)
		n->Materials[f] = Materials[f];
	return n;
}

} // namespace scene
} // namespace ruv

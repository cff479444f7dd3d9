#include "engine/nodes/CTextSceneNode.h"

#include "engine/core/ruvMath.h"
#include "engine/gui/IGUIFont.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace scene
{

CTextSceneNode::CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
	const core::vector3df& position, const wchar_t* text, video::SColor color)
	: ITextSceneNode(id, position, core::quaternion(), core::vector3df(1.f, 1.f, 1.f)), Text(text ? text : L""),
	  Color(color), Font(font), Coll(collisionManager), Box(-1.f, -1.f, -1.f, 1.f, 1.f, 1.f)
{
	if (Font)
		Font->grab();
	setAutomaticCulling(EAC_OFF);
}

CTextSceneNode::~CTextSceneNode()
{
	if (Font)
		Font->drop();
}

void CTextSceneNode::OnRegisterSceneNode()
{
	if (Visible && SceneManager)
		SceneManager->registerNodeForRendering(this, nullptr, nullptr, ESNRP_TRANSPARENT);
	ISceneNode::OnRegisterSceneNode();
}

void CTextSceneNode::render(void*)
{
	if (!Font || !Coll)
		return;
	const core::position2d<s32> p = Coll->getScreenCoordinatesFrom3DPosition(getAbsolutePosition(),
		SceneManager ? SceneManager->getActiveCamera() : nullptr);
	// the GL driver draws screen-space images only inside a 2D pass, and the scene's
	// transparent pass is a 3D one: without the bracket the glyphs land nowhere
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	if (driver)
		driver->beginScene2D();
	// a projection clamps far points to the edges of s32: the box's far corner stays inside too
	Font->draw(Text.c_str(),
		core::rect<s32>(p.X, p.Y, core::clampToS32(s64(p.X) + 1), core::clampToS32(s64(p.Y) + 1)), Color, true,
		true, nullptr);
	if (driver)
		driver->endScene2D();
}

} // namespace scene
} // namespace ruv

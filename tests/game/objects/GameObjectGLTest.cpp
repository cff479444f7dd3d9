// A level object's model drawn headless where Synchronize3dObject puts it, read back: turned
// and scaled from its record, hidden by instruction 55.
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNode.h"
#include "game/objects/GameObject.h"
#include "game/world/SceneObject.h"
#include "tests/game/objects/ObjectFixture.h"
#include "tests/game/support/ModelContent.h"

#include <cmath>
#include <memory>

using namespace ruv;

namespace
{

class GameObjectGLTest : public kvtest::ModelContent
{
protected:
	//! The box of the pixels that are not the magenta clear colour, seen from the camera.
	struct Drawn
	{
		int count = 0, left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
	};
	Drawn frame(const core::vector3df& eye)
	{
		scene::ICameraSceneNode* cam = Smgr->getActiveCamera();
		if (!cam)
			cam = Smgr->addCameraSceneNode(nullptr, eye, core::vector3df(0, 0, 0));
		cam->setPosition(eye);
		cam->setTarget(core::vector3df(0, 0, 0));
		cam->updateAbsolutePosition(false);
		Driver->setClearColor(video::SColor(255, 255, 0, 255));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		// the scene's animation pass carries the root's transformation to its nodes
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
		Drawn d;
		for (int y = 0; y < Side; ++y)
			for (int x = 0; x < Side; ++x)
				if (!(pixel(x, y) == kvtest::RGBA{255, 0, 255, 255}))
				{
					++d.count;
					d.left = x < d.left ? x : d.left;
					d.right = x > d.right ? x : d.right;
					d.bottom = y < d.bottom ? y : d.bottom;
					d.top = y > d.top ? y : d.top;
				}
		return d;
	}
};

TEST_F(GameObjectGLTest, ModelStandsWhereTheObjectIsAndHidesOnInstruction55)
{
	kvtest::ObjectLevel level;
	kvtest::BasicObjectRecord r;
	r.name = "sign";
	r.modelId = ModelId;
	r.flags = GameObject::FLAG_VISIBLE;
	r.rotation[1] = 90;
	// x, z, y: the scale is (1, 2, 3)
	r.scale[1] = 300;
	r.scale[2] = 200;
	GameObject* o = level.load(r);
	ASSERT_NE(o, nullptr);
	ASSERT_NE(o->GetModel(), nullptr);
	scene::ISceneNode* root = o->GetModel()->root;
	ASSERT_NE(root, nullptr);
	// a level without rooms: the model hangs under the scene's root
	if (!root->getParent())
		Smgr->getRootSceneNode()->addChild(root);
	o->Initialize();
	o->Synchronize3dObject();
	EXPECT_EQ(root->getScale(), core::vector3df(1, 2, 3));
	const core::quaternion q = root->getRotation();
	EXPECT_NEAR(q.Y, std::sin(3.1415927 / 4), 1e-5);
	EXPECT_NEAR(q.W, std::cos(3.1415927 / 4), 1e-5);
	EXPECT_NEAR(q.X * q.X + q.Z * q.Z, 0, 1e-10);

	// turned a quarter about y, the flat model faces along x: seen from x it shows what it shows
	// unturned from z, and from z it is edge-on
	Drawn side = frame(core::vector3df(-6, 0, 0));
	if (side.count == 0)
		side = frame(core::vector3df(6, 0, 0));
	ASSERT_GT(side.count, 0);
	EXPECT_LE(frame(core::vector3df(0, 0, -6)).count, side.top - side.bottom + 1) << "edge-on from z";
	o->SetRotation(core::vector3df(0, 0, 0));
	o->Synchronize3dObject();
	const Drawn front = frame(core::vector3df(0, 0, -6));
	EXPECT_NEAR(front.right - front.left, side.right - side.left, 2);
	EXPECT_NEAR(front.top - front.bottom, side.top - side.bottom, 2);
	// the record's y scale (2) doubles the height against scale 1
	o->SetScale(core::vector3df(1, 1, 1));
	o->Synchronize3dObject();
	const Drawn plain = frame(core::vector3df(0, 0, -6));
	EXPECT_NEAR(plain.right - plain.left, front.right - front.left, 2);
	EXPECT_NEAR((double)(front.top - front.bottom + 1) / (plain.top - plain.bottom + 1), 2.0, 0.25);

	o->ProcessScriptInstruction(55, 0);
	EXPECT_TRUE(o->IsInNeedOfSync());
	o->Synchronize3dObject();
	EXPECT_EQ(frame(core::vector3df(0, 0, -6)).count, 0) << "hidden";
	o->ProcessScriptInstruction(54, 0);
	o->SetPosition(core::vector3df(0, 100, 0));
	o->Synchronize3dObject();
	EXPECT_EQ(frame(core::vector3df(0, 0, -6)).count, 0) << "shown, but moved out of sight";
	o->SetPosition(core::vector3df(0, 0, 0));
	o->Synchronize3dObject();
	EXPECT_EQ(frame(core::vector3df(0, 0, -6)).count, plain.count) << "back in place";
	// the level frees its models; the scene lets go of the root first
	root->remove();
}

} // namespace

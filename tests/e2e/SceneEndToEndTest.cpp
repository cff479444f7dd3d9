// The engine's scene layer end to end, on the scene of the content pack's
// first level (tools/content/SceneContent): a real device with the GL ES driver
// (headless), the room asset file and the scene file loaded into its scene
// manager together, the character on a blend of a clip from each of the two
// asset files, and the first-person camera walking 60 frames of 33 ms into a
// wall. Pixels are checked where projections computed from the content's
// values put things; the frames 0, 30 and 59 are left as PNG pictures.
#include "engine/animators/ISceneNodeAnimatorCameraFPS.h"
#include "engine/batch/CBatchMesh.h"
#include "engine/batch/CBatchSceneNode.h"
#include "engine/video/CBatchBuffer.h"
#include "engine/collada/CAnimationSet.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CColladaModularSkinnedMesh.h"
#include "engine/collada/CSkinnedMeshSceneNode.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimatorBlender.h"
#include "engine/collada/CSceneNodeAnimatorSet.h"
#include "engine/device/VezirariDevice.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/image/IImage.h"
#include "engine/nodes/CParticleSystemSceneNode.h"
#include "engine/os/os.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/video/CProcessBufferHeap.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/gl/GLFunctions.h"
#include "platform/gl/GLContext.h"
#include "platform/pdk/PDL.h"
#include "tools/content/SceneContent.h"
#include "tools/writers/ArchiveWriter.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <GLES/gl.h>
#include <SDL/SDL.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <string>
#include <vector>

using namespace ruv;
namespace content = kvcontent::scene;
using kvtest::RGBA;

namespace
{

const int W = 480, H = 320;
const u32 STEP = 33;
const int FRAMES = 60;
//! The camera's collision ellipsoid.
const core::vector3df Radius(1.f, 1.5f, 1.f);

core::vector3df v(content::Vec p) { return core::vector3df(p.x, p.y, p.z); }
RGBA rgb(content::Rgb c) { return RGBA{c.r, c.g, c.b, 255}; }
core::vector3df hipPlus(content::Vec offset) { return v(content::Hip) + v(offset); }

//! Half the way from one clip's hand to the other's: the blend of equal weights.
content::Vec blendedHand(int t)
{
	const content::Vec a = content::waveHand(t), b = content::reachHand(t);
	return content::Vec{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
}

struct HeardEvent
{
	std::string name;
	s32 elapsed;
	u32 sceneTime;
};

class SceneEndToEnd : public ::testing::Test
{
protected:
	void SetUp() override
	{
		platform::setPdkLogging(false);
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_TRUE(content::writeSceneContent(Dir));
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		Device = createDevice(video::EDT_OGLES1, core::dimension2d<s32>(W, H), 16, false, false, false, nullptr);
		if (!Device)
		{
			if (kvtest::glRequired())
				FAIL() << "no GL device: " << platform::GLContext::lastError();
			GTEST_SKIP() << "no GL device: " << platform::GLContext::lastError();
		}
		Driver = Device->getVideoDriver();
		Smgr = Device->getSceneManager();
		// both clocks on the frame's virtual time: a running timer (the particle
		// system node moves only then) that stands still between the frames' settings
		os::Timer::setSpeed(0.f);
		os::Timer::setTime(0);
		load();
	}
	void TearDown() override
	{
		if (Blender)
			Blender->drop();
		for (collada::CSceneNodeAnimatorSet* s : Clips)
			if (s)
				s->drop();
		if (Set)
			Set->drop();
		if (Selector)
			Selector->drop();
		if (Device)
			Device->drop();
		if (!Dir.empty())
		{
			EXPECT_EQ(chdir("/"), 0);
			kvtest::removeTree(Dir);
		}
	}

	//! The asset root and the scene file into one manager; the blend, the text and
	//! the camera's collision added as a game would.
	void load()
	{
		scene::ISceneNode* asset = Smgr->loadColladaScene(content::RoomFile);
		ASSERT_NE(nullptr, asset);
		Smgr->getRootSceneNode()->addChild(asset);
		asset->drop();
		Root = dynamic_cast<collada::CRootSceneNode*>(asset);
		ASSERT_NE(nullptr, Root);
		ASSERT_TRUE(Smgr->loadScene(content::SceneFile));

		scene::ISceneNode* room = Root->getSceneNodeFromUID("room");
		ASSERT_NE(nullptr, room);
		Room = dynamic_cast<CColladaMeshSceneNode*>(room);
		if (!Room)
			Room = dynamic_cast<CColladaMeshSceneNode*>(room->getSceneNodeFromType(scene::ESNT_COLLADA_MESH));
		ASSERT_NE(nullptr, Room);
		Dressed = dynamic_cast<collada::CModularSkinnedMeshSceneNode*>(
			Root->getSceneNodeFromType(scene::ESNT_COLLADA_MODULAR_SKIN));
		ASSERT_NE(nullptr, Dressed);
		ASSERT_FALSE(Root->ParticleSystems.empty());
		Fountain = *Root->ParticleSystems.begin();
		Drip = dynamic_cast<scene::CParticleSystemSceneNode*>(Smgr->getSceneNodeFromName("drip"));
		ASSERT_NE(nullptr, Drip);

		// a clip from each file on one skeleton, mixed half and half
		Set = new (EMH_DEFAULT) collada::CAnimationSet();
		const collada::CColladaDatabase wave(content::RoomFile, &collada::CColladaDatabase::DefaultFactory);
		Set->addAnimationLibrary(wave);
		Set->addAnimationLibrary(
			collada::CColladaDatabase(content::ReachFile, &collada::CColladaDatabase::DefaultFactory));
		Set->compile();
		ASSERT_EQ(1u, Set->getChannelCount());
		Blender = new (EMH_DEFAULT) collada::CSceneNodeAnimatorBlender();
		for (s32 i = 0; i < 2; ++i)
		{
			Clips[i] = new (EMH_DEFAULT) collada::CSceneNodeAnimatorSet(Set);
			Clips[i]->setCurrentAnimation(i);
			Blender->addAnimator(Clips[i]);
		}
		Clips[0]->makeEventsManager(wave);
		Clips[0]->setEventsCallback(&SceneEndToEnd::heard, this);
		Root->addAnimator(Blender);
		Blender->compile();
		ASSERT_EQ(2u, Blender->Weights.size());
		Blender->Weights[0] = 1;
		Blender->Weights[1] = 1;

		// a scene file's text node has no font; the game gives it the GUI's
		Text = Smgr->addTextSceneNode(Device->getGUIEnvironment()->getBuiltInFont(), L"KELVARA",
			video::SColor(255, 255, 255, 255), nullptr, v(content::TextAt));
		ASSERT_NE(nullptr, Text);

		Camera = dynamic_cast<scene::ICameraSceneNode*>(Smgr->getSceneNodeFromName("player"));
		ASSERT_NE(nullptr, Camera);
		Smgr->setActiveCamera(Camera);
		scene::ISceneNodeAnimatorCameraFPS* walk = nullptr;
		for (scene::ISceneNodeAnimator* a : Camera->getAnimators())
			walk = walk ? walk : dynamic_cast<scene::ISceneNodeAnimatorCameraFPS*>(a);
		ASSERT_NE(nullptr, walk);
		// ten units a second (the stored speed is per millisecond)
		walk->setMoveSpeed(0.01f);
		Selector = Smgr->createOctTreeTriangleSelector(Room->getMesh(), Room, 8);
		ASSERT_NE(nullptr, Selector);
		scene::ISceneNodeAnimator* collide = Smgr->createCollisionResponseAnimator(Selector, Camera, Radius,
			core::vector3df(0, 0, 0));
		ASSERT_NE(nullptr, collide);
		Camera->addAnimator(collide);
		collide->drop();
	}

	static void heard(const collada::STriggeredEvent& e, void* self)
	{
		SceneEndToEnd* t = static_cast<SceneEndToEnd*>(self);
		t->Heard.push_back({e.Name ? e.Name : "", e.Elapsed, t->SceneTime});
	}

	//! One frame at scene time 33 ms × k: animate, draw, present; the draws GL made.
	u32 frame(int k)
	{
		// the device's turn first, as the game's loop takes it: events, and the timer's tick
		// that counts frames
		EXPECT_TRUE(Device->run());
		SceneTime = (u32)k * STEP;
		os::Timer::setTime(SceneTime);
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(k == 0 ? scene::SCENE_TIME_FROM_TIMER : (f32)STEP);
		// the draws GL makes, those the batch keeps to the end of the frame among them
		video::CGLCallCounter counter;
		Smgr->drawAll();
		Driver->endScene();
		const u32 draws = counter.drawCalls();
		EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError()) << "frame " << k;
		Pixels.assign((size_t)W * H * 4, 0);
		glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, Pixels.data());
		return draws;
	}

	//! The pixel at (x, y) from the top left of the last frame.
	RGBA pixel(int x, int y) const
	{
		if (x < 0 || y < 0 || x >= W || y >= H)
			return RGBA{0, 0, 0, 0};
		const uint8_t* p = &Pixels[((size_t)(H - 1 - y) * W + x) * 4];
		return RGBA{p[0], p[1], p[2], p[3]};
	}
	//! Where a world point lands on the screen through the active camera.
	bool project(const core::vector3df& p, int& x, int& y) const
	{
		scene::ICameraSceneNode* cam = Smgr->getActiveCamera();
		const core::matrix4 m = cam->getProjectionMatrix() * cam->getViewMatrix();
		f32 h[4];
		m.transformVect(h, p);
		if (h[3] <= 0)
			return false;
		x = (int)((h[0] / h[3] + 1.f) * 0.5f * W);
		y = (int)((1.f - h[1] / h[3]) * 0.5f * H);
		return x >= 0 && y >= 0 && x < W && y < H;
	}
	RGBA at(const core::vector3df& p) const
	{
		int x = 0, y = 0;
		return project(p, x, y) ? pixel(x, y) : RGBA{0, 0, 0, 0};
	}
	void expectColor(const char* what, const core::vector3df& p, RGBA want, int tol = 8) const
	{
		const RGBA got = at(p);
		EXPECT_TRUE(kvtest::near(want, got, tol))
			<< what << " at (" << p.X << ", " << p.Y << ", " << p.Z << "): " << got << ", want " << want;
	}
	void expectNotColor(const char* what, const core::vector3df& p, RGBA unwanted) const
	{
		const RGBA got = at(p);
		EXPECT_FALSE(kvtest::near(unwanted, got, 40))
			<< what << " at (" << p.X << ", " << p.Y << ", " << p.Z << "): " << got;
	}

	void screenshot(int k)
	{
		const std::string dir = KV_E2E_OUTPUT_DIR;
		mkdir(dir.c_str(), 0755);
		video::IImage* shot = Driver->createScreenShot();
		ASSERT_NE(nullptr, shot);
		const std::string name = dir + "/scene-frame-" + (k < 10 ? "0" : "") + std::to_string(k) + ".png";
		EXPECT_TRUE(Driver->writeImageToFile(shot, name.c_str())) << name;
		shot->drop();
	}

	//! Every node below the scene root hidden but those given (the camera stays).
	void showOnly(std::vector<scene::ISceneNode*> keep)
	{
		keep.push_back(Camera);
		for (scene::ISceneNode* n : Smgr->getRootSceneNode()->getChildren())
		{
			bool kept = false;
			for (scene::ISceneNode* k : keep)
				kept = kept || k == n;
			n->setVisible(kept);
		}
	}

	std::string Dir;
	VezirariDevice* Device = nullptr;
	video::IVideoDriver* Driver = nullptr;
	scene::ISceneManager* Smgr = nullptr;
	collada::CRootSceneNode* Root = nullptr;
	CColladaMeshSceneNode* Room = nullptr;
	collada::CModularSkinnedMeshSceneNode* Dressed = nullptr;
	collada::CParticleSystemSceneNode* Fountain = nullptr;
	scene::CParticleSystemSceneNode* Drip = nullptr;
	scene::ISceneNode* Text = nullptr;
	scene::ICameraSceneNode* Camera = nullptr;
	scene::ITriangleSelector* Selector = nullptr;
	collada::CAnimationSet* Set = nullptr;
	collada::CSceneNodeAnimatorSet* Clips[2] = {nullptr, nullptr};
	collada::CSceneNodeAnimatorBlender* Blender = nullptr;
	std::vector<HeardEvent> Heard;
	u32 SceneTime = 0;
	std::vector<uint8_t> Pixels;
};

const RGBA WallColor{(uint8_t)(content::WallTexel.r * content::LightTexel.r / 255),
	(uint8_t)(content::WallTexel.g * content::LightTexel.g / 255),
	(uint8_t)(content::WallTexel.b * content::LightTexel.b / 255), 255};

} // namespace

TEST_F(SceneEndToEnd, WalkIntoTheWallShowsEveryPartWhereItsValuesPutIt)
{
	const s32 heapAtStart = getProcessBufferHeapAvailableMemory();
	SDL_Event right{};
	right.type = SDL_KEYDOWN;
	right.key.state = SDL_PRESSED;
	right.key.keysym.sym = SDLK_RIGHT;
	ASSERT_EQ(0, SDL_PushEvent(&right));
	ASSERT_TRUE(Device->run());

	const f32 wallX = content::RoomHalfWidth;
	f32 furthest = 1e9f;
	for (int k = 0; k < FRAMES; ++k)
	{
		if (k == 30)
			Dressed->setCategoryModule("head", "#hat");
		frame(k);
		EXPECT_EQ(heapAtStart, getProcessBufferHeapAvailableMemory()) << "frame " << k;
		// strafing right (toward -X, which this engine's view shows on the right), never into the wall there
		const core::vector3df eye = Camera->getAbsolutePosition();
		EXPECT_GE(eye.X - Radius.X, -wallX - 1e-3f) << "frame " << k;
		furthest = std::min(furthest, eye.X);
		if (k != 0 && k != 30 && k != FRAMES - 1)
			continue;
		SCOPED_TRACE("frame " + std::to_string(k));
		screenshot(k);
		const int t = (int)SceneTime;

		// the hand on the blended bone, neither clip's alone
		expectColor("hand", hipPlus(blendedHand(t)), rgb(content::HandColor));
		expectColor("body", v(content::Hip), rgb(content::BodyColor));
		if (k > 0)
		{
			expectNotColor("hand of the wave alone", hipPlus(content::waveHand(t)), rgb(content::HandColor));
			expectNotColor("hand of the reach alone", hipPlus(content::reachHand(t)), rgb(content::HandColor));
		}

		// the head module changes colour at frame 30
		const core::vector3df head = v(content::Spine) + v(content::HeadAt);
		expectColor("head", head, rgb(k < 30 ? content::HelmetColor : content::HatColor));
		expectColor("shirt", v(content::Spine) + v(content::ShirtAt), rgb(content::ShirtColor));

		// the light-mapped wall, and the glass over it
		expectColor("back wall", core::vector3df(-9, 5.5f, content::RoomFar), WallColor);
		const f32 a = content::GlassAlpha / 255.f;
		const RGBA glass{(uint8_t)(content::GlassColor.r * a + WallColor.r * (1 - a)),
			(uint8_t)(content::GlassColor.g * a + WallColor.g * (1 - a)),
			(uint8_t)(content::GlassColor.b * a + WallColor.b * (1 - a)), 255};
		expectColor("glass over the wall", core::vector3df(-6, 2, content::GlassZ), glass, 12);

		// the sky behind everything: open sky shows it, everything in front covers it
		expectColor("open sky", eye + core::vector3df(-4, 14, 30), rgb(content::SkyColor));
		expectColor("billboard", v(content::Board), rgb(content::BoardColor));
		const core::vector3df peak(content::HillAt.x + content::HillScale.x * (content::HillSide - 1) / 2,
			content::HillAt.y + content::HillScale.y * content::HillPeak,
			content::HillAt.z + content::HillScale.z * (content::HillSide - 1) / 2);
		expectColor("hill", peak - core::vector3df(0, 4, 0), rgb(content::GrassColor));

		// the text: some of its white within a few pixels of its place
		int tx = 0, ty = 0;
		ASSERT_TRUE(project(v(content::TextAt), tx, ty));
		int white = 0;
		for (int y = ty - 12; y <= ty + 12; ++y)
			for (int x = tx - 40; x <= tx + 40; ++x)
				white += kvtest::near(RGBA{255, 255, 255, 255}, pixel(x, y), 8) ? 1 : 0;
		EXPECT_GT(white, 10) << "text at " << tx << ", " << ty;

		if (k == 0)
			continue;
		// the fountain's particles fall below it, drawn where they are
		ASSERT_GT(Fountain->getParticleCount(), 0u);
		const ps::SParticle* lowest = nullptr;
		for (const ps::SParticle& p : *Fountain->getParticleSystem())
		{
			EXPECT_LE(p.pos.Y, content::Fountain.y + 0.25f);
			if (!lowest || p.pos.Y < lowest->pos.Y)
				lowest = &p;
		}
		ASSERT_NE(nullptr, lowest);
		EXPECT_LT(lowest->pos.Y, content::Fountain.y - 1.f);
		expectColor("lowest spark", lowest->pos, rgb(content::SparkColor));
		expectColor("sky above the fountain", v(content::Fountain) + core::vector3df(0, 2, 0), rgb(content::SkyColor));

		// the drip's particles go down and fade toward black over their last DripFade ms
		ASSERT_FALSE(Drip->getParticles().empty());
		bool faded = false;
		for (u32 i = 0; i < Drip->getParticles().size(); ++i)
		{
			const scene::SParticle& p = Drip->getParticles()[i];
			EXPECT_LE(p.position.Y, content::Drip.y + 0.11f);
			const f32 left = std::min(1.f, (f32)(s32)(p.deathTime - SceneTime) / content::DripFade);
			EXPECT_NEAR(content::DripColor.r * left, p.color.getRed(), 1.5f);
			EXPECT_EQ(p.color.getRed(), p.color.getBlue());
			EXPECT_EQ(0u, p.color.getGreen());
			faded = faded || p.color.getRed() < content::DripColor.r;
		}
		EXPECT_TRUE(faded);
	}
	// the walk reached the wall and stopped there
	EXPECT_LT(furthest, -wallX + Radius.X + 0.05f);
	expectColor("wall beside the camera", Camera->getAbsolutePosition() + core::vector3df(-Radius.X - 0.01f, 0, 3),
		WallColor);

	// the room file's events, each once, in time order, at the first frame that passed it; the
	// timeline counts in float seconds, so its milliseconds may lag the scene's by one
	ASSERT_EQ(4u, Heard.size());
	for (size_t i = 0; i < Heard.size(); ++i)
	{
		SCOPED_TRACE(Heard[i].name);
		EXPECT_EQ(content::Events[i].name, Heard[i].name);
		const s32 now = (s32)Heard[i].sceneTime;
		EXPECT_LE(content::Events[i].time, now);
		EXPECT_GT(content::Events[i].time, now - (s32)STEP - 1) << "heard a frame late";
		EXPECT_NEAR(now - content::Events[i].time, Heard[i].elapsed, 1);
	}
}

TEST_F(SceneEndToEnd, RoomBatchDrawsOncePerBufferAndLooksLikeTheRoom)
{
	const u32 plainDraws = frame(0);
	const std::vector<uint8_t> plain = Pixels;

	scene::CBatchMesh<scene::SNodeSegment>* mesh = new (EMH_DEFAULT) scene::CBatchMesh<scene::SNodeSegment>();
	scene::CBatchSceneNode<scene::SNodeSegment>* batch =
		new (EMH_DEFAULT) scene::CBatchSceneNode<scene::SNodeSegment>(-1, mesh, false);
	mesh->drop();
	Smgr->getRootSceneNode()->addChild(batch);
	batch->drop();
	batch->compile(Room, false, 0x100000, 0x40000);
	// the four wall buffers share one material, the glass has its own
	ASSERT_EQ(content::RoomMaterials, mesh->getBatchCount());
	EXPECT_EQ(1u, batch->getSolidBatchCount());
	Room->setVisible(false);

	// the whole scene batched against unbatched: the same picture, the room's buffers
	// drawn one by one become one draw per batch
	const u32 batchedDraws = frame(0);
	u32 differ = 0;
	for (size_t i = 0; i < plain.size(); i += 4)
		for (int c = 0; c < 3; ++c)
			if (std::abs((int)plain[i + c] - (int)Pixels[i + c]) > 1 && differ++ < 5)
				ADD_FAILURE() << "pixel " << (i / 4) % W << ", " << H - 1 - (int)(i / 4) / W;
	EXPECT_EQ(0u, differ);
	EXPECT_EQ(plainDraws - content::RoomBuffers + mesh->getBatchCount(), batchedDraws);

	// the batch alone: one draw per batch
	showOnly({batch});
	EXPECT_EQ(mesh->getBatchCount(), frame(0));
}

// Camera controls, the tracker and the texture animator checked on rendered frames: a
// marker of three crossed quads is drawn through the GL ES driver and found in the
// pixels read back.
#include "engine/animators/CSceneNodeAnimatorTexture.h"
#include "engine/image/IImage.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "tests/engine/support/CameraEvents.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/ScriptedCursor.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

using namespace ruv;
using namespace ruv::scene;
using core::vector3df;

namespace kvtest
{
namespace
{

struct GLHelpers : GLDriverTest
{
	using GLDriverTest::flatMaterial;
	using GLDriverTest::quad;
};

//! Three crossed quads of half size Half in its materials' first texture and Color.
class CMarkerNode : public CTestNode
{
public:
	CMarkerNode(ISceneManager* mgr, const vector3df& pos, f32 half = 4.f,
		video::SColor color = video::SColor(255, 255, 0, 0))
		: CTestNode(mgr->getRootSceneNode(), mgr, "", pos), Half(half), Color(color)
	{
		Materials.push_back(GLHelpers::flatMaterial());
		Pass = ESNRP_AUTOMATIC;
		Box = core::aabbox3df(-half, -half, -half, half, half, half);
	}
	void render(void*) override
	{
		video::IVideoDriver* driver = SceneManager->getVideoDriver();
		video::S3DVertex v[12];
		GLHelpers::quad(v, -Half, -Half, Half, Half, 0, Color);
		for (int i = 0; i < 4; ++i)
		{
			// the same square in the x = 0 and y = 0 planes
			v[4 + i] = v[i];
			v[4 + i].Pos.set(0, v[i].Pos.Y, v[i].Pos.X);
			v[8 + i] = v[i];
			v[8 + i].Pos.set(v[i].Pos.X, 0, v[i].Pos.Y);
		}
		static const u16 idx[18] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
		driver->setTransform(video::ETS_WORLD, getAbsoluteTransformation());
		driver->setMaterial(Materials[0]);
		driver->drawVertexPrimitiveList(v, idx, 0, 12, 6, video::EVT_STANDARD, EPT_TRIANGLES, video::EIT_16BIT,
			nullptr);
	}
	f32 Half;
	video::SColor Color;
};

//! Where the red pixels are: their centre and how many.
struct Blob
{
	f32 x = -1, y = -1;
	int count = 0;
};

class CameraGLTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		os::Timer::setTime(0);
		Cursor = new (EMH_DEFAULT) CScriptedCursor();
		if (Driver)
			Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, Cursor);
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		Cursor->drop();
		GLDriverTest::TearDown();
	}
	//! Animates by step milliseconds, draws and finds the red marker (top-left pixel origin).
	Blob frame(f32 step)
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(step);
		Smgr->drawAll();
		Driver->endScene();
		const std::vector<RGBA> px = readPixels();
		Blob b;
		double sx = 0, sy = 0;
		for (int y = 0; y < surfaceHeight(); ++y)
			for (int x = 0; x < surfaceWidth(); ++x)
			{
				const RGBA& c = px[(size_t)y * surfaceWidth() + x];
				if (c.r > 128 && c.g < 64 && c.b < 64)
				{
					sx += x;
					sy += surfaceHeight() - 1 - y;
					++b.count;
				}
			}
		if (b.count)
		{
			b.x = (f32)(sx / b.count);
			b.y = (f32)(sy / b.count);
		}
		return b;
	}
	bool post(const SEvent& e) { return Smgr->postEventFromUser(e); }
	void moveCursor(f32 x, f32 y)
	{
		Cursor->Pos = ruv::core::position2d<ruv::f32>(x, y);
		post(mouseAction(6));
	}

	CScriptedCursor* Cursor = nullptr;
	CSceneManager* Smgr = nullptr;
};

} // namespace

TEST_F(CameraGLTest, FirstPersonStrafeLeftAndCursorRightMoveTheMarkerToTheRight)
{
	if (!Driver)
		return;
	Smgr->addCameraSceneNodeFPS(nullptr, 100.f, 100.f);
	(new (EMH_DEFAULT) CMarkerNode(Smgr, vector3df(0, 0, 100)))->drop();
	const Blob start = frame(0);
	ASSERT_GT(start.count, 0);
	EXPECT_NEAR(start.x, 240.f, 1.5f);
	EXPECT_NEAR(start.y, 160.f, 1.5f);

	// strafing left, 20 units in 200 ms: the marker goes to screen right
	EXPECT_TRUE(post(keyPress(0x25, true)));
	const Blob strafed = frame(200);
	EXPECT_GT(strafed.x, start.x + 30.f);
	EXPECT_NEAR(strafed.y, 160.f, 1.5f);
	post(keyPress(0x25, false));

	// a cursor right of the middle turns the view right: the marker goes to screen left
	const Blob before = frame(10);
	moveCursor(0.6f, 0.5f);
	const Blob turned = frame(10);
	EXPECT_LT(turned.x, before.x - 20.f);
}

TEST_F(CameraGLTest, OrbitDragPanAndZoomMoveTheMarkerWithThePointer)
{
	if (!Driver)
		return;
	ICameraSceneNode* cam = Smgr->addCameraSceneNodeMaya(nullptr, -1500.f, 200.f, 1500.f);
	cam->setTarget(vector3df(0, 0, 0));
	// a marker on the near side of the pivot: on the line of sight at first
	(new (EMH_DEFAULT) CMarkerNode(Smgr, vector3df(20, 0, 0), 3.f))->drop();
	frame(0);
	const Blob start = frame(0);
	ASSERT_GT(start.count, 0);
	EXPECT_NEAR(start.x, 240.f, 1.5f);

	// left drag to the right: the scene turns with the pointer
	post(mouseAction(0));
	frame(0);
	moveCursor(0.52f, 0.5f);
	const Blob orbited = frame(0);
	EXPECT_GT(orbited.x, start.x + 10.f);
	post(mouseAction(3));
	frame(0);
	moveCursor(0.5f, 0.5f);
	EXPECT_NEAR(frame(0).x, orbited.x, 1.f);

	// right drag to the right: the pivot slides so that the marker follows the pointer
	post(mouseAction(1));
	frame(0);
	moveCursor(0.505f, 0.5f);
	const Blob panned = frame(0);
	EXPECT_GT(panned.x, orbited.x + 5.f);
	post(mouseAction(4));
	frame(0);

	// middle drag to the left: farther away, the marker shrinks
	const Blob near = frame(0);
	post(mouseAction(2));
	frame(0);
	moveCursor(0.3f, 0.5f);
	const Blob zoomed = frame(0);
	EXPECT_LT(zoomed.count, near.count * 3 / 4);
	post(mouseAction(5));
	EXPECT_EQ(frame(0).count, zoomed.count);
}

TEST_F(CameraGLTest, TrackerCentresAMovingNodeOneFrameLate)
{
	if (!Driver)
		return;
	CMarkerNode* marker = new (EMH_DEFAULT) CMarkerNode(Smgr, vector3df(30, 10, 100));
	Smgr->addCameraSceneNodeTargetTraker(nullptr, vector3df(0, 0, 0), marker);
	marker->drop();
	const Blob first = frame(0);
	ASSERT_GT(first.count, 0);
	// the first frame still looks at (0, 0, 100)
	EXPECT_LT(first.x, 200.f);
	const Blob second = frame(0);
	EXPECT_NEAR(second.x, 240.f, 1.5f);
	EXPECT_NEAR(second.y, 160.f, 1.5f);
	marker->setPosition(vector3df(-30, 10, 100));
	const Blob moved = frame(0);
	EXPECT_GT(moved.x, 280.f);
	const Blob caught = frame(0);
	EXPECT_NEAR(caught.x, 240.f, 1.5f);
}

TEST_F(CameraGLTest, TextureAnimatorShowsItsTexturesInTurn)
{
	if (!Driver)
		return;
	core::array<video::ITexture*> textures;
	const video::SColor colors[3] = {video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0),
		video::SColor(255, 0, 0, 255)};
	const char* names[3] = {"red", "green", "blue"};
	for (int i = 0; i < 3; ++i)
	{
		video::IImage* img = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(4, 4));
		img->fill(colors[i]);
		textures.push_back(Driver->addTexture(names[i], img));
		img->drop();
		ASSERT_NE(textures[i], nullptr);
	}
	Smgr->addCameraSceneNode(nullptr, vector3df(0, 0, 0), vector3df(0, 0, 100));
	CMarkerNode* loopNode =
		new (EMH_DEFAULT) CMarkerNode(Smgr, vector3df(-20, 0, 100), 8.f, video::SColor(255, 255, 255, 255));
	CMarkerNode* onceNode =
		new (EMH_DEFAULT) CMarkerNode(Smgr, vector3df(20, 0, 100), 8.f, video::SColor(255, 255, 255, 255));
	os::Timer::setTime(0);
	ISceneNodeAnimator* loop = Smgr->createTextureAnimator(textures, 100, true);
	ISceneNodeAnimator* once = Smgr->createTextureAnimator(textures, 100, false);
	loopNode->addAnimator(loop);
	onceNode->addAnimator(once);
	loop->drop();
	once->drop();

	const struct
	{
		f32 step;
		int loopIndex, onceIndex;
	} steps[] = {{0, 0, 0}, {99, 0, 0}, {1, 1, 1}, {150, 2, 2}, {50, 0, 2}, {700, 1, 2}};
	u32 t = 0;
	for (const auto& s : steps)
	{
		t += (u32)s.step;
		frame(s.step);
		for (int n = 0; n < 2; ++n)
		{
			const int index = n == 0 ? s.loopIndex : s.onceIndex;
			// x = -20 is screen right, 2.2 pixels a unit at that depth
			const int x = 240 + (n == 0 ? 44 : -44);
			const video::SColor c = colors[index];
			EXPECT_TRUE(near(topPixel(x, 160),
				RGBA{(uint8_t)c.getRed(), (uint8_t)c.getGreen(), (uint8_t)c.getBlue(), 255}, 2))
				<< "at " << t << (n == 0 ? " looping" : " once") << ": " << topPixel(x, 160);
		}
	}
	loopNode->drop();
	onceNode->drop();
}

} // namespace kvtest

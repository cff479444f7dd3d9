// The camera-facing and sky nodes drawn through the OpenGL ES driver and read back.
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/nodes/CBillboardSceneNode.h"
#include "engine/nodes/CBillboardTextSceneNode.h"
#include "engine/nodes/CParticleSystemSceneNode.h"
#include "engine/nodes/CSkyBoxSceneNode.h"
#include "engine/nodes/CSkyDomeSceneNode.h"
#include "engine/nodes/CVolumeLightSceneNode.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/mesh/CMeshBuffer.h"
#include "tests/engine/support/TestBitmapFont.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

#include <cmath>
#include <memory>

using namespace ruv;
using namespace ruv::scene;

namespace kvtest
{

namespace
{

class NodesGLTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
		os::Randomizer::reset();
	}
	void TearDown() override
	{
		if (Smgr)
			Smgr->drop();
		Textures.clear();
		GLDriverTest::TearDown();
	}

	void frame()
	{
		Driver->setClearColor(video::SColor(255, 0, 0, 0));
		Driver->beginScene();
		Driver->clearBuffers(video::ECBF_COLOR | video::ECBF_DEPTH);
		Smgr->update(0);
		Smgr->drawAll();
		Driver->endScene();
	}

	//! The pixel onto which a world point projects through the active camera.
	RGBA at(const core::vector3df& p)
	{
		ICameraSceneNode* cam = Smgr->getActiveCamera();
		core::matrix4 m = cam->getProjectionMatrix() * cam->getViewMatrix();
		f32 h[4];
		m.transformVect(h, p);
		const f32 x = (h[0] / h[3] + 1.f) * 0.5f * surfaceWidth();
		const f32 y = (1.f - h[1] / h[3]) * 0.5f * surfaceHeight();
		return topPixel((int)x, (int)y);
	}

	CTestTexture* texture(u32 argb)
	{
		Textures.emplace_back(new CTestTexture(Driver, 4, 4));
		Textures.back()->fill(argb);
		return Textures.back().get();
	}

	static void unlit(video::SMaterial& m)
	{
		m.setFlag(video::EMF_LIGHTING, false);
		m.setFlag(video::EMF_BACK_FACE_CULLING, false);
	}

	CSceneManager* Smgr = nullptr;
	struct Dropper
	{
		void operator()(CTestTexture* t) const { t->drop(); }
	};
	std::vector<std::unique_ptr<CTestTexture, Dropper>> Textures;
};

const RGBA BLACK_PX{0, 0, 0, 255}, WHITE_PX{255, 255, 255, 255};

} // namespace

TEST_F(NodesGLTest, ParticleQuadsFaceTheCameraAndFollowTheirAffectorsInOneDraw)
{
	ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
	auto* ps = static_cast<CParticleSystemSceneNode*>(Smgr->addParticleSystemSceneNode(false));
	IParticleEmitter* e = ps->createBoxEmitter(core::aabbox3df(20, 0, 0, 20, 0, 0), core::vector3df(0, 0, 0), 10, 10,
		video::SColor(0xFFFFFFFFu), video::SColor(0xFFFFFFFFu), 100000, 100000, 0);
	ps->setEmitter(e);
	e->drop();
	ps->setParticleSize(core::dimension2d<f32>(10, 10));
	unlit(*ps->getMaterial(0));

	os::Timer::setTime(1000);
	frame();
	EXPECT_EQ(ps->getNumberOfParticles(), 0u);
	os::Timer::setTime(1150);
	{
		video::CGLCallCounter calls;
		frame();
		EXPECT_EQ(calls.drawCalls(), 1u);
	}
	ASSERT_EQ(ps->getNumberOfParticles(), 2u);
	EXPECT_EQ(at(core::vector3df(20, 0, 0)), WHITE_PX);
	EXPECT_EQ(at(core::vector3df(24, 4, 0)), WHITE_PX);
	EXPECT_EQ(at(core::vector3df(27, 0, 0)), BLACK_PX);
	EXPECT_EQ(at(core::vector3df(0, 0, 0)), BLACK_PX);

	// no more particles: the two made stay alone
	ps->getEmitter()->setMinParticlesPerSecond(0);
	ps->getEmitter()->setMaxParticlesPerSecond(0);
	// spun by a quarter of a half turn, the corner reaches x 27
	IParticleAffector* spin = ps->createSpinAffector(8000, 0.f);
	ps->addAffector(spin);
	spin->drop();
	os::Timer::setTime(2150);
	frame();
	EXPECT_EQ(at(core::vector3df(26.5f, 0, 0)), WHITE_PX);
	EXPECT_EQ(at(core::vector3df(24.8f, 4.8f, 0)), BLACK_PX);
	ps->removeAllAffectors();

	// resized to 20 by the size affector, whatever the particle size
	IParticleAffector* size = ps->createSizeAffector(20.f, 0.f, 0, 0);
	ps->addAffector(size);
	size->drop();
	os::Timer::setTime(2160);
	frame();
	EXPECT_EQ(at(core::vector3df(29, 9, 0)), WHITE_PX);
	ps->removeAllAffectors();

	// lying flat across the up vector, a quad is seen edge-on from a level camera, and
	// foreshortened from one looking down at 45 degrees
	ps->setBillboardType(EPBT_UP_FACING);
	os::Timer::setTime(2170);
	frame();
	EXPECT_EQ(at(core::vector3df(20, 4, 0)), BLACK_PX);
	cam->setPosition(core::vector3df(20, 50, -50));
	cam->setTarget(core::vector3df(20, 0, 0));
	const core::vector3df screenUp = core::vector3df(0, 1, 1).normalize();
	os::Timer::setTime(2180);
	frame();
	EXPECT_EQ(at(core::vector3df(20, 0, 4)), WHITE_PX);
	EXPECT_EQ(at(core::vector3df(20, 0, 0) + screenUp * 4.2f), BLACK_PX);
	ps->setBillboardType(EPBT_CAMERA_FACING);
	os::Timer::setTime(2190);
	frame();
	EXPECT_EQ(at(core::vector3df(20, 0, 0) + screenUp * 4.2f), WHITE_PX);

	// render(null) refreshes the quads and draws nothing
	ps->setParticleSize(core::dimension2d<f32>(2, 2));
	video::CGLCallCounter calls;
	Driver->beginScene();
	ps->render(nullptr);
	Driver->endScene();
	EXPECT_EQ(calls.drawCalls(), 0u);
	EXPECT_FLOAT_EQ(ps->getBuffer()->Vertices[0].Pos.getDistanceFrom(core::vector3df(20, 0, 0)), std::sqrt(2.f));
}

TEST_F(NodesGLTest, BillboardFacesTheCameraWithItsTopAndBottomColours)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -100), core::vector3df(0, 0, 0));
	ISceneNode* b = Smgr->addBillboardSceneNode(nullptr, core::dimension2d<f32>(20, 40), core::vector3df(0, 0, 0), -1,
		video::SColor(255, 255, 0, 0), video::SColor(255, 0, 0, 255));
	unlit(*b->getMaterial(0));
	frame();
	const RGBA top = at(core::vector3df(0, 18, 0)), bottom = at(core::vector3df(0, -18, 0));
	EXPECT_GT(top.r, 230);
	EXPECT_LT(top.b, 25);
	EXPECT_GT(bottom.b, 230);
	EXPECT_LT(bottom.r, 25);
	EXPECT_EQ(at(core::vector3df(12, 0, 0)), BLACK_PX);
}

TEST_F(NodesGLTest, SkyBoxShowsTheFaceAheadBehindEverythingAndTheOrthogonalView)
{
	// top, bottom, left, right, front, back
	const u32 colours[6] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu};
	CTestTexture* t[6];
	for (int i = 0; i < 6; ++i)
		t[i] = texture(colours[i]);
	Smgr->addSkyBoxSceneNode(t[0], t[1], t[2], t[3], t[4], t[5]);
	for (CTestTexture* x : t)
	{
		EXPECT_EQ(x->getWrapS(), video::ETW_CLAMP);
		EXPECT_EQ(x->getWrapT(), video::ETW_CLAMP);
	}

	const core::vector3df eye(1000, 50, -300);
	const struct
	{
		core::vector3df look, up;
		u32 colour;
	} views[] = {
		{{1, 0, 0}, {0, 1, 0}, colours[2]}, {{-1, 0, 0}, {0, 1, 0}, colours[3]},
		{{0, 0, 1}, {0, 1, 0}, colours[5]}, {{0, 0, -1}, {0, 1, 0}, colours[4]},
		{{0, 1, 0}, {0, 0, 1}, colours[0]}, {{0, -1, 0}, {0, 0, 1}, colours[1]},
	};
	ICameraSceneNode* cam = Smgr->addCameraSceneNode(nullptr, eye, eye + core::vector3df(0, 0, 1));
	for (const auto& v : views)
	{
		cam->setTarget(eye + v.look);
		cam->setUpVector(v.up);
		frame();
		const RGBA c = topPixel(surfaceWidth() / 2, surfaceHeight() / 2);
		const video::SColor want = video::SColor::fromARGB(v.colour);
		EXPECT_EQ(c, RGBA({(uint8_t)want.getRed(), (uint8_t)want.getGreen(), (uint8_t)want.getBlue(), 255}))
			<< v.look.X << " " << v.look.Y << " " << v.look.Z;
	}

	// a later draw covers the sky, however far it is
	cam->setTarget(eye + core::vector3df(1, 0, 0));
	cam->setUpVector(core::vector3df(0, 1, 0));
	ISceneNode* b = Smgr->addBillboardSceneNode(nullptr, core::dimension2d<f32>(50, 50), eye + core::vector3df(500, 0, 0));
	unlit(*b->getMaterial(0));
	frame();
	EXPECT_EQ(topPixel(surfaceWidth() / 2, surfaceHeight() / 2), WHITE_PX);
	b->remove();

	// orthogonal: the face along the look direction as one image over the target, one pixel
	// left of it; the 2D image goes through the camera's matrices, here mapping pixels
	cam->setPosition(core::vector3df(0, 0, 0));
	cam->setTarget(core::vector3df(0, 0, 1));
	core::matrix4 pixels;
	pixels[0] = -2.f / surfaceWidth(); // this view turns x around
	pixels[5] = -2.f / surfaceHeight();
	pixels[10] = 0.001f;
	pixels[12] = -1.f;
	pixels[13] = 1.f;
	cam->setProjectionMatrix(pixels, true);
	Driver->setTransform(video::ETS_WORLD, core::matrix4());
	frame();
	const RGBA left{0, 0, 255, 255};
	EXPECT_EQ(topPixel(0, 10), left);
	EXPECT_EQ(topPixel(surfaceWidth() - 2, surfaceHeight() - 1), left);
	EXPECT_EQ(topPixel(surfaceWidth() - 1, surfaceHeight() / 2), BLACK_PX);
}

TEST_F(NodesGLTest, SkyDomeIsTexturedAboveTheHorizonOnly)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	Smgr->addSkyDomeSceneNode(texture(0xFF00FF00u), 16, 8, 1.0, 1.0);
	frame();
	EXPECT_EQ(topPixel(surfaceWidth() / 2, surfaceHeight() - 5), BLACK_PX) << "below the horizon ring";
	EXPECT_EQ(topPixel(surfaceWidth() / 2, 5), RGBA({0, 255, 0, 255}));
}

TEST_F(NodesGLTest, BillboardTextDrawsEachGlyphFromItsTexture)
{
	gui::CGUISpriteBank* bank = new (EMH_DEFAULT) gui::CGUISpriteBank(nullptr);
	bank->addTexture(texture(0xFFFF0000u));
	bank->addTexture(texture(0xFF0000FFu));
	// glyphs 10 wide (the textures are of one colour, so the coordinates past them do not matter)
	bank->getPositions().push_back(core::rect<s32>(0, 0, 10, 2));
	bank->getPositions().push_back(core::rect<s32>(10, 0, 20, 2));
	for (u32 i = 0; i < 2; ++i)
	{
		gui::SGUISprite s;
		s.Frames.push_back(gui::SGUISpriteFrame{i, i});
		bank->getSprites().push_back(s);
	}
	CTestBitmapFont* font = new CTestBitmapFont(bank);
	bank->drop();

	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	ISceneNode* n = Smgr->addBillboardTextSceneNode(font, L"AB", nullptr, core::dimension2d<f32>(6, 2));
	font->drop();
	ASSERT_NE(n, nullptr);
	EXPECT_EQ(n->getMaterialCount(), 2u);
	video::CGLCallCounter calls;
	frame();
	EXPECT_EQ(calls.drawCalls(), 2u);
	// "A" spans x from 3 to 0.6 and "B" from 0.6 to -1.8
	EXPECT_EQ(at(core::vector3df(1.8f, 0, 0)), RGBA({255, 0, 0, 255}));
	EXPECT_EQ(at(core::vector3df(-0.6f, 0, 0)), RGBA({0, 0, 255, 255}));
	EXPECT_EQ(at(core::vector3df(-2.5f, 0, 0)), BLACK_PX);
}

namespace
{

//! A font whose every text is one square of 6 × 6 pixels centred where it is drawn.
class CSquareFont : public CTestBitmapFont
{
public:
	CSquareFont(gui::IGUISpriteBank* bank, video::IVideoDriver* driver) : CTestBitmapFont(bank), Driver(driver) {}
	void draw(const wchar_t*, const core::rect<s32>& r, video::SColor color, bool, bool,
		const core::rect<s32>*) override
	{
		const core::position2d<s32> c = r.topLeft;
		Driver->draw2DRectangle(color, core::rect<s32>(c.X - 3, c.Y - 3, c.X + 3, c.Y + 3), nullptr);
	}
	video::IVideoDriver* Driver;
};

} // namespace

TEST_F(NodesGLTest, TextNodeDrawsOnItsProjectedPointFromTheScenePass)
{
	gui::CGUISpriteBank* bank = new (EMH_DEFAULT) gui::CGUISpriteBank(nullptr);
	CSquareFont* font = new CSquareFont(bank, Driver);
	bank->drop();
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	ISceneNode* n = Smgr->addTextSceneNode(font, L"A", video::SColor(255, 255, 255, 255), nullptr,
		core::vector3df(2, 1, 0));
	font->drop();
	ASSERT_NE(n, nullptr);
	frame();
	expectNoGLError("text frame");
	EXPECT_EQ(WHITE_PX, at(core::vector3df(2, 1, 0)));
	EXPECT_EQ(BLACK_PX, at(core::vector3df(-2, -1, 0)));
}

namespace
{

class CPassRecordingLight : public CVolumeLightSceneNode
{
public:
	using CVolumeLightSceneNode::CVolumeLightSceneNode;
	void render(void* data) override
	{
		Pass = SceneManager->getSceneNodeRenderPass();
		CVolumeLightSceneNode::render(data);
	}
	E_SCENE_NODE_RENDER_PASS Pass = ESNRP_NONE;
};

} // namespace

TEST_F(NodesGLTest, VolumeLightIsDrawnInTheTransparentPass)
{
	Smgr->addCameraSceneNode(nullptr, core::vector3df(0, 1, -5), core::vector3df(0, 0.5f, 0));
	CPassRecordingLight* light = new (EMH_DEFAULT) CPassRecordingLight(-1, 1, 1, video::SColor(255, 255, 255, 255),
		video::SColor(0, 0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
	Smgr->getRootSceneNode()->addChild(light);
	light->drop();
	video::CGLCallCounter calls;
	frame();
	EXPECT_EQ(light->Pass, ESNRP_TRANSPARENT);
	EXPECT_EQ(calls.drawCalls(), 1u);
	EXPECT_FALSE(at(core::vector3df(0, 0.05f, 0)) == BLACK_PX);
}

} // namespace kvtest

// Geometry, registration and attributes of the billboard, text, sky and volume light nodes.
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/nodes/CBillboardSceneNode.h"
#include "engine/nodes/CBillboardTextSceneNode.h"
#include "engine/nodes/CSkyBoxSceneNode.h"
#include "engine/nodes/CSkyDomeSceneNode.h"
#include "engine/nodes/CTextSceneNode.h"
#include "engine/nodes/CVolumeLightSceneNode.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneCollisionManager.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SceneTestSupport.h"
#include "tests/engine/support/TestBitmapFont.h"
#include "tests/engine/video/TestTexture.h"
#include "tests/engine/support/OpaqueColours.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace
{

const video::SColor RED(255, 255, 0, 0), BLUE(255, 0, 0, 255);

void expectNear(const core::vector3df& want, const core::vector3df& got, f32 tol = 1e-5f)
{
	EXPECT_NEAR(want.X, got.X, tol);
	EXPECT_NEAR(want.Y, got.Y, tol);
	EXPECT_NEAR(want.Z, got.Z, tol);
}

class SceneNodeTypesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Driver = new (EMH_DEFAULT) kvtest::CFrameDriver();
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, nullptr, nullptr);
	}
	void TearDown() override
	{
		Smgr->drop();
		Driver->drop();
	}
	ICameraSceneNode* camera(const core::vector3df& pos, const core::vector3df& target)
	{
		ICameraSceneNode* c = Smgr->addCameraSceneNode(nullptr, pos, target);
		Smgr->update(0);
		return c;
	}
	//! A bank of two textures; sprite i uses texture Textures[i] and rectangle Rects[i].
	gui::CGUISpriteBank* bank(const std::vector<core::rect<s32>>& rects, const std::vector<u32>& textures)
	{
		gui::CGUISpriteBank* b = new (EMH_DEFAULT) gui::CGUISpriteBank(nullptr);
		b->addTexture(&Tex[0]);
		b->addTexture(&Tex[1]);
		for (u32 i = 0; i < rects.size(); ++i)
		{
			b->getPositions().push_back(rects[i]);
			gui::SGUISprite s;
			s.Frames.push_back(gui::SGUISpriteFrame{textures[i], i});
			b->getSprites().push_back(s);
		}
		return b;
	}

	kvtest::CFrameDriver* Driver = nullptr;
	CSceneManager* Smgr = nullptr;
	ruvtest::TestTexture Tex[2] = {ruvtest::TestTexture("a", 40, 20), ruvtest::TestTexture("b", 40, 20)};
	kvtest::CapturingLogger Log;
};

} // namespace

TEST_F(SceneNodeTypesTest, BillboardWorkedExampleAndAttributes)
{
	camera(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	auto* b = static_cast<CBillboardSceneNode*>(
		Smgr->addBillboardSceneNode(nullptr, core::dimension2d<f32>(2, 4), core::vector3df(0, 0, 0), 7, RED, BLUE));
	b->render(nullptr);
	const core::vector3df want[4] = {{-1, -2, 0}, {-1, 2, 0}, {1, 2, 0}, {1, -2, 0}};
	for (int i = 0; i < 4; ++i)
	{
		expectNear(want[i], b->getVertices()[i].Pos);
		expectNear(core::vector3df(0, 0, -1), b->getVertices()[i].Normal);
	}
	EXPECT_EQ(b->getVertices()[1].Color, RED);
	EXPECT_EQ(b->getVertices()[0].Color, BLUE);
	b->setRotation(core::quaternion(0, 0, 0.70710678f, 0.70710678f));
	b->render(nullptr);
	expectNear(core::vector3df(-2, 1, 0), b->getVertices()[0].Pos);

	// view along the up vector: the horizontal falls back to (1, 0, 0)
	ICameraSceneNode* up = camera(core::vector3df(0, -10, 0), core::vector3df(0, 0, 0));
	Smgr->setActiveCamera(up);
	b->setRotation(core::quaternion());
	b->render(nullptr);
	expectNear(core::vector3df(2, 0, 0), b->getVertices()[0].Pos - b->getVertices()[3].Pos);

	b->setSize(core::dimension2d<f32>(0, 4));
	EXPECT_EQ(b->getSize(), core::dimension2d<f32>(1, 4));
	EXPECT_FLOAT_EQ(b->getBoundingBox().maxCorner.X, 4.f / 6.f);

	io::CAttributes* a = new io::CAttributes();
	b->serializeAttributes(a);
	const s32 n = a->getAttributeCount();
	EXPECT_STREQ(a->getAttributeName(n - 4), "Width");
	EXPECT_STREQ(a->getAttributeName(n - 1), "Shade_Down");
	CBillboardSceneNode* back =
		new (EMH_DEFAULT) CBillboardSceneNode(-1, core::vector3df(), core::dimension2d<f32>(9, 9), WHITE, WHITE);
	back->deserializeAttributes(a);
	video::SColor top, bottom;
	back->getColor(top, bottom);
	EXPECT_EQ(top, RED);
	EXPECT_EQ(bottom, BLUE);
	EXPECT_EQ(back->getSize(), core::dimension2d<f32>(1, 4));
	a->drop();
	back->drop();

	// the copy is white at top and bottom, with the same size, id and material
	b->getMaterial(0)->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	auto* c = static_cast<CBillboardSceneNode*>(b->clone());
	c->getColor(top, bottom);
	EXPECT_EQ(top, WHITE);
	EXPECT_EQ(bottom, WHITE);
	EXPECT_EQ(c->getID(), 7);
	EXPECT_EQ(c->getSize(), b->getSize());
	EXPECT_EQ(c->getMaterial(0)->getMaterialType(), video::EMT_TRANSPARENT_ADD_COLOR);
	c->drop();

	// the factory's billboard
	ISceneNode* f = Smgr->addSceneNode("billBoard");
	ASSERT_NE(f, nullptr);
	EXPECT_FLOAT_EQ(f->getBoundingBox().maxCorner.X, 20.f / 6.f);
}

TEST_F(SceneNodeTypesTest, BillboardTextWorkedExampleAndHostileFontIndices)
{
	camera(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	gui::CGUISpriteBank* sb = bank({core::rect<s32>(0, 0, 10, 5), core::rect<s32>(10, 0, 20, 5)}, {0, 1});
	kvtest::CTestBitmapFont* font = new kvtest::CTestBitmapFont(sb);
	sb->drop();
	auto* t = static_cast<CBillboardTextSceneNode*>(Smgr->addBillboardTextSceneNode(font, L"AB", nullptr,
		core::dimension2d<f32>(6, 2), core::vector3df(0, 0, 0), -1, RED, RED));
	font->drop();
	ASSERT_NE(t, nullptr);
	t->OnRegisterSceneNode();
	ASSERT_EQ(t->getSymbols().size(), 2u);
	EXPECT_EQ(t->getSymbols()[1].bufferIndex, 1u);
	const auto* a = static_cast<const CMeshBuffer<video::S3DVertex>*>(t->getMesh()->getMeshBuffer(0));
	const core::vector3df want[4] = {{0.6f, -1, 0}, {0.6f, 1, 0}, {3, 1, 0}, {3, -1, 0}};
	for (int i = 0; i < 4; ++i)
	{
		expectNear(want[i], a->Vertices[i].Pos);
		expectNear(core::vector3df(0, 0, -1), a->Vertices[i].Normal);
	}
	const auto* b = static_cast<const CMeshBuffer<video::S3DVertex>*>(t->getMesh()->getMeshBuffer(1));
	expectNear(core::vector3df(-1.8f, -1, 0), b->Vertices[0].Pos);
	// texture coordinates widened by half a texel: right edge 10 of a 40 wide texture
	EXPECT_FLOAT_EQ(a->Vertices[0].TCoords.X, 10.f / 40.f + 0.5f / 40.f);

	t->setColor(BLUE);
	t->setText(L"BA");
	EXPECT_EQ(a->Vertices[0].Color, BLUE);
	video::SColor top, bottom;
	t->getColor(top, bottom);
	EXPECT_EQ(top, BLUE);

	// sprite, frame, texture and rectangle numbers that are not there skip the character
	sb = bank({core::rect<s32>(0, 0, 10, 5), core::rect<s32>(0, 0, 10, 5), core::rect<s32>(0, 0, 0, 0)}, {0, 7, 0});
	gui::SGUISprite badRect, noFrames;
	badRect.Frames.push_back(gui::SGUISpriteFrame{0, 99});
	sb->getSprites().push_back(badRect);
	sb->getSprites().push_back(noFrames);
	kvtest::CTestBitmapFont* broken = new kvtest::CTestBitmapFont(sb);
	sb->drop();
	CBillboardTextSceneNode* h = new (EMH_DEFAULT) CBillboardTextSceneNode(-1, broken, L"ABCDEZ", core::vector3df(),
		core::dimension2d<f32>(0, 5), RED, RED);
	broken->drop();
	EXPECT_EQ(h->getSymbols().size(), 2u) << "only A and the empty C are whole";
	EXPECT_EQ(h->getSize(), core::dimension2d<f32>(1, 5));
	Smgr->getRootSceneNode()->addChild(h);
	h->setText(L"");
	h->OnRegisterSceneNode();
	// a zero total width (an empty glyph) is taken as 1
	h->setText(L"C");
	h->OnRegisterSceneNode();
	const auto* hb = static_cast<const CMeshBuffer<video::S3DVertex>*>(h->getMesh()->getMeshBuffer(0));
	ASSERT_EQ(hb->Vertices.size(), 4u);
	EXPECT_TRUE(std::isfinite(hb->Vertices[0].Pos.X));
	h->drop();
}

namespace
{

class COtherFont : public kvtest::CTestBitmapFont
{
public:
	using CTestBitmapFont::CTestBitmapFont;
	gui::EGUI_FONT_TYPE getType() const override { return gui::EGFT_CUSTOM; }
};

} // namespace

TEST_F(SceneNodeTypesTest, BillboardTextRefusesOtherFontsAndTexturesWithoutSize)
{
	gui::CGUISpriteBank* sb = bank({core::rect<s32>(0, 0, 10, 5)}, {0});
	COtherFont* other = new COtherFont(sb);
	CBillboardTextSceneNode* n = new (EMH_DEFAULT) CBillboardTextSceneNode(-1, other, L"A", core::vector3df(),
		core::dimension2d<f32>(1, 1), RED, RED);
	other->drop();
	EXPECT_TRUE(Log.contains("Sorry, CBillboardTextSceneNode does not support this font type", ELL_INFORMATION));
	EXPECT_EQ(n->getMesh(), nullptr);
	EXPECT_EQ(n->getMaterialCount(), 0u);
	n->drop();

	// a texture of size 0 gives texture coordinates 0
	Tex[0].Size = core::dimension2d<s32>(0, 0);
	kvtest::CTestBitmapFont* font = new kvtest::CTestBitmapFont(sb);
	sb->drop();
	n = new (EMH_DEFAULT) CBillboardTextSceneNode(-1, font, L"A", core::vector3df(), core::dimension2d<f32>(1, 1), RED,
		RED);
	font->drop();
	const auto* b = static_cast<const CMeshBuffer<video::S3DVertex>*>(n->getMesh()->getMeshBuffer(0));
	ASSERT_EQ(b->Vertices.size(), 4u);
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(b->Vertices[i].TCoords, core::vector2df(0, 0));
	n->drop();
}

TEST_F(SceneNodeTypesTest, BillboardTextBufferStopsAtSixteenBitIndices)
{
	gui::CGUISpriteBank* sb = bank({core::rect<s32>(0, 0, 1, 1)}, {0});
	kvtest::CTestBitmapFont* font = new kvtest::CTestBitmapFont(sb);
	sb->drop();
	std::wstring text(16400, L'A');
	CBillboardTextSceneNode* n = new (EMH_DEFAULT) CBillboardTextSceneNode(-1, font, text.c_str(), core::vector3df(),
		core::dimension2d<f32>(1, 1), RED, RED);
	font->drop();
	EXPECT_EQ(n->getSymbols().size(), 16384u);
	EXPECT_TRUE(Log.contains("Billboard text too long for one glyph texture, rest dropped"));
	n->drop();
}

TEST_F(SceneNodeTypesTest, TextNodeDrawsCentredOnTheProjectedPoint)
{
	camera(core::vector3df(0, 0, -10), core::vector3df(0, 0, 0));
	gui::CGUISpriteBank* sb = bank({}, {});
	kvtest::CTestBitmapFont* font = new kvtest::CTestBitmapFont(sb);
	sb->drop();
	EXPECT_EQ(Smgr->addTextSceneNode(nullptr, L"x"), nullptr);
	ISceneNode* t = Smgr->addTextSceneNode(font, L"hi", WHITE, nullptr, core::vector3df(0, 0, 0));
	font->drop();
	Smgr->drawAll();
	ASSERT_EQ(font->Drawn.size(), 1u);
	EXPECT_EQ(font->Drawn[0].text, L"hi");
	const core::position2d<s32> p =
		Smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(core::vector3df(0, 0, 0));
	EXPECT_EQ(font->Drawn[0].rect, core::rect<s32>(p.X, p.Y, p.X + 1, p.Y + 1));
	EXPECT_TRUE(font->Drawn[0].centred);
	t->setVisible(false);
	Smgr->drawAll();
	EXPECT_EQ(font->Drawn.size(), 1u);
}

TEST_F(SceneNodeTypesTest, TextNodeProjectedToTheClampedScreenEdgeStaysThere)
{
	camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 100));
	gui::CGUISpriteBank* sb = bank({}, {});
	kvtest::CTestBitmapFont* font = new kvtest::CTestBitmapFont(sb);
	sb->drop();
	// beside the camera plane, far to the side: the projection clamps to the edge of the integers
	const core::vector3df beside(-1e30f, 0, 1e-30f);
	Smgr->addTextSceneNode(font, L"far", WHITE, nullptr, beside);
	font->drop();
	Smgr->update(0);
	Smgr->drawAll();
	ASSERT_EQ(font->Drawn.size(), 1u);
	const core::position2d<s32> p = Smgr->getSceneCollisionManager()->getScreenCoordinatesFrom3DPosition(beside);
	ASSERT_EQ(INT_MAX, p.X);
	EXPECT_EQ(font->Drawn[0].rect, core::rect<s32>(INT_MAX, p.Y, INT_MAX, p.Y + 1));
}

TEST_F(SceneNodeTypesTest, SkyBoxFacesMaterialsAndCopy)
{
	ruvtest::TestTexture clamped("c");
	clamped.setWrapS(video::ETW_CLAMP);
	clamped.setWrapT(video::ETW_CLAMP);
	const u32 flagsBefore = clamped.getTextureFlags();
	CSkyBoxSceneNode* s =
		new (EMH_DEFAULT) CSkyBoxSceneNode(&Tex[0], &clamped, nullptr, nullptr, nullptr, &Tex[1], 9);
	EXPECT_EQ(clamped.getTextureFlags(), flagsBefore) << "already clamped: no new change bits";
	EXPECT_EQ(s->getMaterialCount(), 6u);
	EXPECT_EQ(s->getMaterial(4)->getTexture(0), &Tex[0]);
	EXPECT_EQ(s->getMaterial(2)->getTexture(0), &Tex[1]);
	EXPECT_EQ(s->getMaterial(0)->getFlags(), 0x205u);
	EXPECT_EQ(s->getMaterial(6), nullptr);
	EXPECT_EQ(s->getType(), ESNT_SKY_BOX);
	EXPECT_EQ(s->getBoundingBox(), core::aabbox3df());
	EXPECT_EQ(static_cast<ISceneNode*>(s)->clone(), nullptr);
	ISceneNode* c = s->clone(nullptr, nullptr);
	EXPECT_EQ(c->getMaterial(4)->getTexture(0), &Tex[0]);
	EXPECT_EQ(c->getID(), 9);
	EXPECT_EQ(c->getParent(), nullptr);
	c->drop();
	// render data outside the faces draws nothing
	Smgr->getRootSceneNode()->addChild(s);
	camera(core::vector3df(0, 0, 0), core::vector3df(0, 0, 1));
	s->render((void*)7);
	s->render(nullptr);
	s->remove();
	s->drop();
}

TEST_F(SceneNodeTypesTest, SkyDomeGeometry)
{
	CSkyDomeSceneNode* d = new (EMH_DEFAULT) CSkyDomeSceneNode(nullptr, 4, 2, 1.0, 1.0, -1);
	const auto* b = d->getBuffer();
	ASSERT_EQ(b->Vertices.size(), 15u);
	ASSERT_EQ(b->Indices.size(), 36u);
	expectNear(core::vector3df(0, 1050, 0), b->Vertices[0].Pos, 1e-3f);
	expectNear(core::vector3df(0, 757.1068f, 707.1068f), b->Vertices[1].Pos, 1e-3f);
	expectNear(core::vector3df(0, 50, 1000), b->Vertices[2].Pos, 1e-3f);
	EXPECT_EQ(b->Vertices[2].TCoords, core::vector2df(0, 1));
	EXPECT_EQ(b->Vertices[12].TCoords.X, 1.f);
	const u16 first[12] = {4, 1, 0, 5, 2, 1, 4, 5, 1, 7, 4, 3};
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(b->Indices[i], first[i]) << i;
	EXPECT_EQ(d->getMaterial(5), d->getMaterial(0));
	EXPECT_EQ(d->getMaterial(0)->getFlags() & (video::EMF_LIGHTING | video::EMF_ZBUFFER | video::EMF_ZWRITE_ENABLE), 0u);
	d->drop();

	CSkyDomeSceneNode* deep = new (EMH_DEFAULT) CSkyDomeSceneNode(nullptr, 4, 4, 0.9, 3.5, -1);
	expectNear(core::vector3df(0, -950, 0), deep->getBuffer()->Vertices[4].Pos, 1e-2f);
	EXPECT_FLOAT_EQ(deep->getBuffer()->Vertices[1].TCoords.Y, 0.225f);
	deep->drop();

	// resolutions of 0 or past 16-bit indices: an empty dome and a log line
	for (auto hv : {std::pair<u32, u32>{0, 4}, {4, 0}, {256, 256}, {0xFFFFFFFFu, 0xFFFFFFFFu}})
	{
		CSkyDomeSceneNode* e = new (EMH_DEFAULT) CSkyDomeSceneNode(nullptr, hv.first, hv.second, 1.0, 1.0, -1);
		EXPECT_EQ(e->getBuffer()->Vertices.size(), 0u);
		EXPECT_EQ(e->getBuffer()->Indices.size(), 0u);
		e->drop();
	}
	EXPECT_TRUE(Log.contains("Sky dome resolution out of range, the dome is empty"));
}

TEST_F(SceneNodeTypesTest, VolumeLightGeometryAttributesAndCopy)
{
	CVolumeLightSceneNode* v = new (EMH_DEFAULT) CVolumeLightSceneNode(4, 1, 1, WHITE, RED, core::vector3df(1, 2, 3),
		core::vector3df(0, 0, 0), core::vector3df(1, 1, 1));
	const auto* b = v->getBuffer();
	EXPECT_EQ(b->Vertices.size(), 16u);
	ASSERT_EQ(b->Indices.size(), 54u);
	const u16 first[12] = {0, 1, 2, 2, 3, 0, 0, 3, 4, 3, 5, 4};
	for (int i = 0; i < 12; ++i)
		EXPECT_EQ(b->Indices[i], first[i]) << i;
	expectNear(core::vector3df(-0.562331f, 0, -0.562331f), v->getBoundingBox().minCorner);
	expectNear(core::vector3df(0.562331f, 1.19676f, 0.562331f), v->getBoundingBox().maxCorner);
	EXPECT_EQ(v->getMaterial(0)->getMaterialType(), video::EMT_ONETEXTURE_BLEND);
	EXPECT_EQ(v->getMaterial(0)->getMaterialTypeParam(), 66566.f);
	EXPECT_EQ(v->getType(), ESNT_CUBE);

	v->setSubDivideU(0);
	EXPECT_EQ(v->getSubDivideU(), 0u);
	EXPECT_EQ(b->Indices.size(), 42u);
	EXPECT_EQ(b->Vertices.size(), 16u);

	io::CAttributes* a = new io::CAttributes();
	a->addFloat("lpDistance", 3.f);
	a->addInt("subDivideU", 0);
	a->addInt("subDivideV", 2);
	a->addColor("footColour", RED);
	a->addColor("tailColour", BLUE);
	a->addVector3d("lightDimension", core::vector3df(2, 3, 4));
	v->deserializeAttributes(a);
	EXPECT_EQ(v->getLightDistance(), 8.f);
	EXPECT_EQ(v->getSubDivideU(), 1u);
	EXPECT_EQ(v->getTailColour(), BLUE);
	EXPECT_EQ(b->Indices.size(), 12u * 3 + 30);

	// counts from a file of any size are bounded so that the vertices fit 16-bit indices
	a->setAttribute("subDivideU", -1);
	a->setAttribute("subDivideV", -1);
	v->deserializeAttributes(a);
	EXPECT_LE(b->Vertices.size(), 65536u);
	EXPECT_LE((u64)v->getSubDivideU() + v->getSubDivideV(), 5458u);
	for (u32 i = 0; i < b->Indices.size(); ++i)
		ASSERT_LT(b->Indices[i], b->Vertices.size());
	EXPECT_TRUE(Log.contains("Volume light subdivisions too large, bounded"));

	a->setAttribute("lpDistance", 20.f);
	a->setAttribute("subDivideU", 2);
	a->setAttribute("subDivideV", 3);
	v->deserializeAttributes(a);
	ISceneNode* c = v->clone();
	auto* vc = static_cast<CVolumeLightSceneNode*>(c);
	EXPECT_EQ(vc->getLightDistance(), 8.f);
	EXPECT_EQ(vc->getLightDimensions(), core::vector3df(1, 1.2f, 1));
	EXPECT_EQ(vc->getSubDivideV(), 3u);
	EXPECT_EQ(vc->getID(), v->getID());
	c->drop();
	a->drop();
	v->drop();
}

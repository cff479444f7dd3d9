#include "engine/image/IImage.h"
#include "engine/io/CFileSystem.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/SMaterial.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/video/TestDriver.h"
#include "tests/engine/video/TestTexture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

using namespace ruv;
using namespace ruv::video;

TEST(NullDriver, OptionsWordKeepsTextureBitsExclusive)
{
	ruvtest::TestDriver d;
	EXPECT_EQ(d.getOptions(), 18u);
	EXPECT_TRUE(d.getOption(16));
	EXPECT_TRUE(d.getOption(2));
	EXPECT_FALSE(d.getOption(128));
	EXPECT_TRUE(d.getOption(3));
	d.setOption(1, true);
	EXPECT_EQ(d.getOptions(), 17u);
	d.setOption(128, true);
	EXPECT_EQ(d.getOptions(), 145u);
	d.setOption(16, false);
	EXPECT_EQ(d.getOptions(), 129u);
	d.setOption(4 | 8, true);
	EXPECT_EQ(d.getOptions(), 128u | 12u);
}

TEST(NullDriver, CreatedWithBuiltInRendererTable)
{
	IVideoDriver* d = createNullDriver(0, core::dimension2d<s32>(320, 480));
	ASSERT_EQ(d->getMaterialRendererCount(), 27u);
	EXPECT_STREQ(d->getMaterialRendererName(4), "lightmap_add");
	EXPECT_STREQ(d->getMaterialRendererName(26), "2d_alpha");
	EXPECT_EQ(d->getMaterialRenderer(27), nullptr);
	EXPECT_EQ(d->getMaterialRendererName(27), nullptr);
	EXPECT_EQ(d->getMaterialRenderer(0)->getVertexAttributeMask(), 0u);
	EXPECT_TRUE(d->getMaterialRenderer(0)->onRender(0, EVT_STANDARD));
	EXPECT_FALSE(d->getMaterialRenderer(0)->isTransparent());
	EXPECT_EQ(d->getMaterialRenderer(0)->getRenderCapability(), 0);

	EXPECT_EQ(d->addMaterialRenderer(0, "x"), -1);
	ruvtest::MaskRenderer* r = new ruvtest::MaskRenderer(1);
	EXPECT_EQ(d->addMaterialRenderer(r, 0), 27);
	EXPECT_STREQ(d->getMaterialRendererName(27), "");
	EXPECT_EQ(d->addMaterialRenderer(r, "named"), 28);
	EXPECT_STREQ(d->getMaterialRendererName(28), "named");
	EXPECT_EQ(r->getReferenceCount(), 3);
	d->setMaterialRendererName(26, "nope");
	EXPECT_STREQ(d->getMaterialRendererName(26), "2d_alpha");
	d->setMaterialRendererName(27, "custom");
	EXPECT_STREQ(d->getMaterialRendererName(27), "custom");
	d->setMaterialRendererName(29, "out");
	r->drop();
	d->drop();
}

TEST(NullDriver, StatisticsFromDrawsAndMeshBuffers)
{
	ruvtest::TestDriver d;
	scene::SMeshBuffer* mb = new scene::SMeshBuffer();
	const u16 idx[7] = {0, 1, 2, 0, 2, 1, 0};
	const S3DVertex v[3];
	mb->append(v, 3, idx, 7);
	d.beginScene();
	d.drawMeshBuffer(mb);
	d.drawMeshBuffer(0);
	d.drawVertexPrimitiveList(0, 0, 0, 0, 10, EVT_STANDARD, scene::EPT_TRIANGLES, EIT_16BIT, 0);
	d.endScene();
	EXPECT_EQ(d.getPrimitiveCountDrawn(0), 12u); // 7 / 3 = 2, plus 10
	EXPECT_EQ(d.getDrawCallCount(), 2u);
	EXPECT_EQ(d.getPrimitiveCountDrawn(2), 12u);
	d.beginScene();
	d.endScene();
	EXPECT_EQ(d.getPrimitiveCountDrawn(0), 0u);
	EXPECT_EQ(d.getPrimitiveCountDrawn(2), 12u);
	EXPECT_EQ(d.getHardwareBufferLinkCount(), 0u); // hints 0: never a link
	mb->drop();

	EXPECT_TRUE(d.checkPrimitiveCount(0xFFFFFFFFu));
	EXPECT_EQ(d.createRenderTargetTexture(core::dimension2d<s32>(64, 64)), nullptr);
}

TEST(NullDriver, HardwareLinksAgeOncePerFrame)
{
	ruvtest::TestDriver d;
	scene::SMeshBuffer* used = new scene::SMeshBuffer();
	scene::SMeshBuffer* idle = new scene::SMeshBuffer();
	scene::SMeshBuffer* old = new scene::SMeshBuffer();
	for (scene::SMeshBuffer* b : {used, idle, old})
		b->setHardwareMappingHint(scene::EHM_STATIC);
	EXPECT_TRUE(d.isHardwareBufferRecommend(used));
	EXPECT_FALSE(d.isHardwareBufferRecommend(0));

	d.drawMeshBuffer(used);
	EXPECT_EQ(d.HardwareDraws, 1);
	CNullDriver::SHWBufferLink* idleLink = d.getBufferLink(idle);
	CNullDriver::SHWBufferLink* oldLink = d.getBufferLink(old);
	EXPECT_EQ(d.getBufferLink(idle), idleLink); // found, not made again
	EXPECT_EQ(idle->getReferenceCount(), 2);
	idleLink->FramesUnused = 5;
	oldLink->FramesUnused = CNullDriver::MaxFramesUnused; // goes at the next frame

	d.beginScene();
	d.drawMeshBuffer(used);
	d.endScene();
	ASSERT_EQ(d.getHardwareBufferLinkCount(), 2u);
	EXPECT_EQ(old->getReferenceCount(), 1);
	// the deletion on the way did not make the walk count anyone twice
	EXPECT_EQ(idleLink->FramesUnused, 6u);
	EXPECT_EQ(d.getBufferLink(used)->FramesUnused, 1u);

	idleLink->FramesUnused = CNullDriver::MaxFramesUnused - 1;
	d.endScene();
	EXPECT_EQ(d.getHardwareBufferLinkCount(), 2u); // 20,000 frames unused: kept
	d.endScene();
	EXPECT_EQ(d.getHardwareBufferLinkCount(), 1u); // the 20,001st: deleted

	d.removeHardwareBuffer(used);
	EXPECT_EQ(d.getHardwareBufferLinkCount(), 0u);
	d.getBufferLink(used);
	d.getBufferLink(idle);
	d.removeAllHardwareBuffers();
	EXPECT_EQ(used->getReferenceCount(), 1);
	for (scene::SMeshBuffer* b : {used, idle, old})
		b->drop();
}

TEST(NullDriver, ShapesBreakIntoLines)
{
	ruvtest::TestDriver d;
	d.draw2DPolygon(core::position2d<s32>(100, 50), 10.f, SColor(0u), 1);
	EXPECT_TRUE(d.Lines2D.empty());
	d.draw2DPolygon(core::position2d<s32>(100, 50), 10.f, SColor(0u), 4);
	ASSERT_EQ(d.Lines2D.size(), 4u);
	const ruvtest::TestDriver::Line2D expect[4] = {
	    {110, 50, 100, 60}, {100, 40, 110, 50}, {90, 50, 100, 40}, {90, 50, 100, 60}};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_EQ(d.Lines2D[i].x0, expect[i].x0) << i;
		EXPECT_EQ(d.Lines2D[i].y0, expect[i].y0) << i;
		EXPECT_EQ(d.Lines2D[i].x1, expect[i].x1) << i;
		EXPECT_EQ(d.Lines2D[i].y1, expect[i].y1) << i;
	}
	d.draw3DBox(core::aabbox3d<f32>(0, 0, 0, 1, 2, 3), SColor(0u));
	EXPECT_EQ(d.Lines3D, 12);
	d.draw3DTriangle(core::triangle3d<f32>(), SColor(0u));
	EXPECT_EQ(d.Lines3D, 15);

	ruvtest::TestTexture* t = new ruvtest::TestTexture("font", 64, 32);
	core::array<core::rect<s32>> rects;
	rects.push_back(core::rect<s32>(0, 0, 5, 8));
	rects.push_back(core::rect<s32>(5, 0, 12, 8));
	core::array<s32> indices;
	indices.push_back(1);
	indices.push_back(0);
	indices.push_back(1);
	d.draw2DImage(t, core::position2d<s32>(10, 20), rects, indices, 2, 0, SColor(0u), false);
	ASSERT_EQ(d.Images.size(), 3u);
	EXPECT_EQ(d.Images[1].x0, 10 + 7 + 2);
	EXPECT_EQ(d.Images[2].x0, 10 + 7 + 2 + 5 + 2);
	EXPECT_EQ(d.Images[2].y0, 20);
	d.draw2DImage(t, core::position2d<s32>(1, 2));
	EXPECT_EQ(d.Images[3].x1, 64);
	d.draw2DImage(0, core::position2d<s32>(1, 2));
	EXPECT_EQ(d.Images.size(), 4u);
	t->drop();
}

TEST(NullDriver, SpriteRowSkipsIndicesOutsideItsRectangles)
{
	ruvtest::TestDriver d;
	ruvtest::TestTexture* t = new ruvtest::TestTexture("font", 64, 32);
	core::array<core::rect<s32>> rects;
	rects.push_back(core::rect<s32>(0, 0, 5, 8));
	rects.push_back(core::rect<s32>(5, 0, 12, 8));
	core::array<s32> indices;
	for (s32 i : {-1, 0, 2, 1 << 30, 1})
		indices.push_back(i);
	d.draw2DImage(t, core::position2d<s32>(10, 20), rects, indices, 2, 0, SColor(0u), false);
	ASSERT_EQ(d.Images.size(), 2u);
	EXPECT_EQ(d.Images[0].x0, 10);
	EXPECT_EQ(d.Images[0].x1, 5);
	EXPECT_EQ(d.Images[1].x0, 10 + 5 + 2);
	EXPECT_EQ(d.Images[1].x1, 7);
	t->drop();
}

TEST(NullDriver, LightsFeaturesAndScreen)
{
	ruvtest::TestDriver d(0, 320, 480);
	SLight l;
	l.Radius = 7.f;
	d.addDynamicLight(l);
	EXPECT_EQ(d.getDynamicLightCount(), 1u);
	EXPECT_EQ(d.getDynamicLight(0)->Radius, 7.f);
	EXPECT_EQ(d.getDynamicLight(1), nullptr);
	d.deleteAllDynamicLights();
	EXPECT_EQ(d.getDynamicLightCount(), 0u);

	// feature numbers outside the table are ignored
	d.disableFeature((E_VIDEO_DRIVER_FEATURE)30, true);
	d.disableFeature(EVDF_MULTITEXTURE, true);
	EXPECT_FALSE(d.queryFeature(EVDF_MULTITEXTURE));

	d.OnResize(core::dimension2d<s32>(480, 320));
	EXPECT_EQ(d.getViewPort(), core::rect<s32>(0, 0, 480, 320));
	EXPECT_EQ(d.getScreenSize(), core::dimension2d<s32>(480, 320));
	EXPECT_EQ(d.getVendorInfo(), core::stringc("Not available on this driver."));
	EXPECT_STREQ(d.getMaterialRendererName(0), nullptr);
}

TEST(NullDriver, OrientationConvertsPositions)
{
	ruvtest::TestDriver d(0, 480, 320);
	d.Orientation = EOO_90;
	s32 x = 10, y = 20;
	d.Orientation3D_ScreenPos2Internal(x, y);
	EXPECT_EQ(x, 20);
	EXPECT_EQ(y, 310);
	d.Orientation3D_Internal2ScreenPos(x, y);
	EXPECT_EQ(x, 10);
	EXPECT_EQ(y, 20);
	for (E_ORTHO_ORIENTATION o : {EOO_0, EOO_180, EOO_270})
	{
		d.Orientation = o;
		s32 a = 33, b = 7;
		d.Orientation3D_ScreenPos2Internal(a, b);
		if (o == EOO_180)
		{
			EXPECT_EQ(a, 480 - 33);
			EXPECT_EQ(b, 320 - 7);
		}
		d.Orientation3D_Internal2ScreenPos(a, b);
		EXPECT_EQ(a, 33);
		EXPECT_EQ(b, 7);
	}
	d.Orientation = EOO_180;
	s32 a = 0, b = 0;
	d.Orientation3D_ScreenPos2Internal(a, b);
	EXPECT_EQ(a, 480);
	EXPECT_EQ(b, 320);
}

TEST(NullDriver, OrientationRewritesMatrices)
{
	ruvtest::TestDriver d;
	f32 m[16];
	for (int i = 0; i < 16; ++i)
		m[i] = (f32)(i + 1);
	f32 r[16];
	for (E_ORTHO_ORIENTATION o : {EOO_90, EOO_180})
	{
		std::copy(m, m + 16, r);
		const int turns = o == EOO_180 ? 2 : 4;
		for (int t = 0; t < turns; ++t)
			d.Orientation3DViewTransform(r, o);
		for (int i = 0; i < 16; ++i)
			EXPECT_EQ(r[i], m[i]);
	}
	std::copy(m, m + 16, r);
	d.Orientation3DViewTransform(r, EOO_90);
	EXPECT_EQ(r[0], -m[1]);
	EXPECT_EQ(r[1], m[0]);

	f32 p[16] = {1.5f, 0, 0, 0, 0, 2.f, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
	d.Orientation3DProjectionTransform(p, EOO_180);
	EXPECT_EQ(p[0], 1.5f);
	EXPECT_EQ(p[5], 2.f);
	f32 q[16] = {2.f, 0, 0, 0, 0, 2.f, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
	d.Orientation3DProjectionTransform(q, EOO_270);
	EXPECT_NEAR(q[0], 2.f, 1e-5f);
	EXPECT_NEAR(q[5], 2.f, 1e-5f);
	d.Orientation3DProjectionTransform(p, EOO_90);
	EXPECT_NEAR(p[5] / p[0], 2.f / 1.5f, 1e-5f); // aspect kept
	EXPECT_NE(p[5], 2.f);
}

TEST(NullDriver, ClipCutsRectanglesTextureAndColours)
{
	core::rect<s32> dest(0, 0, 100, 100);
	core::rect<f32> src(0, 0, 1, 1);
	EXPECT_TRUE(CNullDriver::clip(dest, src, core::rect<s32>(50, 0, 200, 200), 0));
	EXPECT_EQ(dest, core::rect<s32>(50, 0, 100, 100));
	EXPECT_FLOAT_EQ(src.topLeft.X, 0.5f);

	core::rect<s32> small(0, 0, 10, 10);
	EXPECT_TRUE(CNullDriver::clip(small, src, core::rect<s32>(10, 10, 20, 20), 0));
	EXPECT_EQ(small, core::rect<s32>(10, 10, 10, 10));
	core::rect<s32> out(0, 0, 10, 10);
	EXPECT_FALSE(CNullDriver::clip(out, src, core::rect<s32>(11, 0, 20, 20), 0));
	EXPECT_EQ(out, core::rect<s32>(0, 0, 10, 10));

	// opaque white left corners, opaque black right ones, half the width cut off the right
	SColor c[4] = {SColor(0xFFFFFFFFu), SColor(0xFFFFFFFFu), SColor(0xFF000000u), SColor(0xFF000000u)};
	core::rect<s32> q(0, 0, 100, 10);
	core::rect<f32> s(0, 0, 1, 1);
	EXPECT_TRUE(CNullDriver::clip(q, s, core::rect<s32>(0, 0, 50, 10), c));
	for (int i : {2, 3})
	{
		EXPECT_EQ(c[i].getRed(), 127u);
		EXPECT_EQ(c[i].getBlue(), 127u);
		EXPECT_EQ(c[i].getAlpha(), 255u);
	}
	EXPECT_EQ(c[0], SColor(0xFFFFFFFFu));
}

TEST(NullDriver, MaterialAttributesRoundTrip)
{
	IVideoDriver* d = createNullDriver(0, core::dimension2d<s32>(320, 480));
	ruvtest::TestTexture* t = new ruvtest::TestTexture("a");
	SMaterial m;
	m.setMaterialType(EMT_TRANSPARENT_ADD_COLOR);
	m.setAmbientColor(SColor(255, 1, 2, 3));
	m.setDiffuseColor(SColor(128, 4, 5, 6));
	m.setEmissiveColor(SColor(0, 7, 8, 9));
	m.setSpecularColor(SColor(1, 10, 11, 12));
	m.setShininess(12.5f);
	m.setMaterialTypeParam(0.25f);
	m.setMaterialTypeParam2(-3.f);
	m.setTexture(2, t);
	m.setFlag(EMF_WIREFRAME, true);
	m.setFlag(EMF_LIGHTING, false);
	m.setFlag(EMF_FOG_ENABLE, true);
	m.setFlag(EMF_BACK_FACE_CULLING, false);
	m.setZBufferFunc(ECFN_GREATER);
	m.setThickness(4.f);

	io::IAttributes* a = d->createAttributesFromMaterial(m);
	EXPECT_EQ(a->getAttributeAsString("Type"), core::stringc("trans_add"));
	EXPECT_EQ(a->getAttributeAsTexture("Texture3"), t);

	SMaterial back;
	back.setThickness(9.f);
	d->fillMaterialStructureFromAttributes(back, a);
	EXPECT_EQ(back.getMaterialType(), EMT_TRANSPARENT_ADD_COLOR);
	EXPECT_EQ(back.getAmbientColor(), m.getAmbientColor());
	EXPECT_EQ(back.getDiffuseColor(), m.getDiffuseColor());
	EXPECT_EQ(back.getEmissiveColor(), m.getEmissiveColor());
	EXPECT_EQ(back.getSpecularColor(), m.getSpecularColor());
	EXPECT_EQ(back.getShininess(), 12.5f);
	EXPECT_EQ(back.getMaterialTypeParam2(), -3.f);
	EXPECT_EQ(back.getTexture(2), t);
	EXPECT_EQ(back.getTexture(0), nullptr);
	EXPECT_EQ(back.getFlags() & ~(u32)EMF_COLOR_MATERIAL, m.getFlags() & ~(u32)EMF_COLOR_MATERIAL);
	EXPECT_EQ(back.getZBufferFunc(), (u32)ECFN_GREATER);
	EXPECT_EQ(back.getThickness(), 9.f);
	a->drop();

	// a type added at run time is saved under its own name and found again
	ruvtest::MaskRenderer* r = new ruvtest::MaskRenderer(1);
	const s32 custom = d->addMaterialRenderer(r, "custom");
	r->drop();
	SMaterial c;
	c.setMaterialType((E_MATERIAL_TYPE)custom);
	a = d->createAttributesFromMaterial(c);
	EXPECT_EQ(a->getAttributeAsString("Type"), core::stringc("custom"));
	SMaterial cb;
	d->fillMaterialStructureFromAttributes(cb, a);
	EXPECT_EQ((s32)cb.getMaterialType(), custom);
	a->drop();

	// a name differing in letter case, or none, gives type 0
	for (const char* name : {"TRANS_ADD", ""})
	{
		io::CAttributes* x = new io::CAttributes(d);
		x->addString("Type", name);
		SMaterial mx;
		mx.setMaterialType(EMT_SPHERE_MAP);
		d->fillMaterialStructureFromAttributes(mx, x);
		EXPECT_EQ(mx.getMaterialType(), EMT_SOLID) << name;
		x->drop();
	}
	t->drop();
	d->drop();
}

TEST(NullDriver, ImagesByExtensionThenContent)
{
	io::IFileSystem* fs = io::createFileSystem();
	ASSERT_NE(fs, nullptr);
	IVideoDriver* d = createNullDriver(fs, core::dimension2d<s32>(320, 480));
	char dir[] = "/tmp/nulldriverXXXXXX";
	ASSERT_NE(mkdtemp(dir), nullptr);
	const std::string bmp = std::string(dir) + "/pic.bmp";
	const std::string png = std::string(dir) + "/pic.png";

	IImage* img = d->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(4, 3));
	ASSERT_NE(img, nullptr);
	img->setPixel(1, 1, SColor(255, 200, 100, 50));
	ASSERT_TRUE(d->writeImageToFile(img, bmp.c_str()));
	EXPECT_FALSE(d->writeImageToFile(img, (std::string(dir) + "/pic.unknown").c_str()));

	// a writer that refuses the image leaves an existing file as it was
	const std::string pcx = std::string(dir) + "/keep.pcx";
	{
		FILE* f = std::fopen(pcx.c_str(), "wb");
		ASSERT_NE(f, nullptr);
		std::fputs("keep", f);
		std::fclose(f);
	}
	EXPECT_FALSE(d->writeImageToFile(img, pcx.c_str()));
	{
		char buf[8] = {};
		FILE* f = std::fopen(pcx.c_str(), "rb");
		ASSERT_NE(f, nullptr);
		EXPECT_EQ(std::fread(buf, 1, sizeof(buf), f), 4u);
		std::fclose(f);
		EXPECT_STREQ(buf, "keep");
	}
	std::remove(pcx.c_str());

	// a disk that fills while the file closes: the bytes the stream still held never arrived
	const std::string full = std::string(dir) + "/full.bmp";
	ASSERT_EQ(symlink("/dev/full", full.c_str()), 0);
	EXPECT_FALSE(d->writeImageToFile(img, full.c_str()));
	std::remove(full.c_str());
	img->drop();

	// a BMP behind a .png name: the PNG loader refuses it, the content pass finds BMP
	ASSERT_EQ(std::rename(bmp.c_str(), png.c_str()), 0);
	IImage* back = d->createImageFromFile(png.c_str());
	ASSERT_NE(back, nullptr);
	EXPECT_EQ(back->getDimension(), core::dimension2d<s32>(4, 3));
	EXPECT_EQ(back->getPixel(1, 1).getRed(), 200u);
	back->drop();

	EXPECT_EQ(d->createImageFromFile((std::string(dir) + "/missing.png").c_str()), nullptr);
	EXPECT_EQ(d->createImageFromFile((const char*)0), nullptr);
	std::remove(png.c_str());
	rmdir(dir);
	d->drop();
	fs->drop();
}

// The colour ring and the mesh viewer drawn through the real OpenGL ES driver and read back.
#include "tests/engine/support/GUIGLTest.h"
#include "tests/engine/support/GUITestSupport.h"

#include "engine/gui/CGUIEnvironment.h"
#include "engine/gui/IGUIMeshViewer.h"
#include "engine/io/CFileSystem.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SAnimatedMesh.h"
#include "engine/mesh/SMesh.h"
#include "engine/os/os.h"
#include "engine/widgets/CGUIColorSelectDialog.h"
#include "engine/widgets/GUIWidgets.h"

#include <GLES/gl.h>

#include <cstring>

using namespace ruv;
using namespace ruv::gui;
using namespace ruv::video;

namespace kvtest
{
namespace
{

typedef core::rect<s32> R;

typedef GUIGLTest WidgetsGLTest;

TEST_F(WidgetsGLTest, ColourRingIsBuiltOnceAndReadsBackItsHues)
{
	if (!Driver)
		return; // GLDriverTest skipped it
	CGUIColorSelectDialog* dialog = static_cast<CGUIColorSelectDialog*>(Env->addColorSelectDialog(L"Colour"));
	ASSERT_NE(dialog, nullptr);
	ITexture* ring = dialog->getColorRingTexture();
	ASSERT_NE(ring, nullptr);
	EXPECT_EQ(Driver->findTexture("#colorring"), ring);
	CGUIColorSelectDialog* second = static_cast<CGUIColorSelectDialog*>(Env->addColorSelectDialog(L"Again"));
	EXPECT_EQ(second->getColorRingTexture(), ring);

	// the texture's own pixels, as 0xAARRGGBB words
	ASSERT_EQ(ring->getColorFormat(), ECF_A8R8G8B8);
	const u8* texels = static_cast<const u8*>(ring->lock(true));
	ASSERT_NE(texels, nullptr);
	auto texel = [&](s32 x, s32 y) {
		u32 w;
		std::memcpy(&w, texels + y * ring->getPitch() + x * 4, 4);
		return w;
	};
	for (const core::position2d<s32> p : {core::position2d<s32>(0, 0), core::position2d<s32>(29, 0),
			 core::position2d<s32>(0, -29), core::position2d<s32>(-20, 20), core::position2d<s32>(60, 0),
			 core::position2d<s32>(0, 61)})
		EXPECT_EQ(texel(64 + p.X, 64 + p.Y), 0x00808080u) << p.X << "," << p.Y;
	EXPECT_EQ(texel(64, 64 - 45), 0xFFFF0000u);
	EXPECT_EQ(texel(64 + 45, 64), 0xFF7FFF00u);
	ring->unlock();

	// and drawn: the ring's top is red, its middle the fill's grey
	frame([&] { Driver->draw2DImage(ring, core::position2d<s32>(0, 0), R(0, 0, 128, 128), nullptr, SColor(0xFFFFFFFFu), false); });
	EXPECT_EQ(topPixel(64, 64), (RGBA{128, 128, 128, 0}));
	const RGBA up = topPixel(64, 64 - 45);
	EXPECT_EQ((int)up.r, 255);
	EXPECT_LE((int)up.g + (int)up.b, 4);
}

TEST_F(WidgetsGLTest, MeshViewerDrawsTheFrameOfTheEngineTimeIntoItsViewPort)
{
	if (!Driver)
		return; // GLDriverTest skipped it
	scene::SAnimatedMesh* mesh = new scene::SAnimatedMesh();
	for (u32 f = 0; f < 10; ++f)
	{
		scene::SMesh* m = new scene::SMesh();
		scene::SMeshBuffer* b = new scene::SMeshBuffer();
		S3DVertex v[6];
		quad(v, -1.f, -1.f, 1.f, 1.f, 0.f, SColor(255, f * 20, 255 - f * 20, 100));
		b->append(v, 6, nullptr, 0);
		for (u16 i = 0; i < 6; ++i)
			b->Indices.push_back(i);
		m->addMeshBuffer(b);
		b->drop();
		mesh->addMesh(m);
		m->drop();
	}
	IGUIMeshViewer* viewer = Env->addMeshViewer(R(10, 10, 110, 60));
	viewer->setMesh(mesh);
	viewer->setMesh(mesh);
	mesh->drop();
	viewer->setMaterial(flatMaterial());

	core::CMatrix4<f32> identity;
	os::Timer::stopTimer();
	struct Case
	{
		u32 time;
		u32 frame;
	};
	for (const Case& c : {Case{1000, 0}, Case{1190, 9}, Case{1045, 2}})
	{
		os::Timer::setTime(c.time);
		GLint before[4] = {0, 0, 0, 0}, after[4] = {0, 0, 0, 0};
		frame(
			[&] {
				Driver->setTransform(ETS_PROJECTION, identity);
				Driver->setTransform(ETS_VIEW, identity);
				glGetIntegerv(GL_VIEWPORT, before);
				Env->drawAll();
				glGetIntegerv(GL_VIEWPORT, after);
			},
			false);
		EXPECT_EQ(std::vector<GLint>(before, before + 4), std::vector<GLint>(after, after + 4));
		const RGBA inside = topPixel(60, 35);
		EXPECT_EQ((int)inside.r, (int)(c.frame * 20)) << c.time;
		EXPECT_EQ((int)inside.g, (int)(255 - c.frame * 20));
		EXPECT_EQ(topPixel(200, 35), (RGBA{0, 0, 0, 255})); // outside the view port: nothing
	}
	EXPECT_EQ(Driver->getViewPort(), R(0, 0, surfaceWidth(), surfaceHeight()));
}

} // namespace
} // namespace kvtest

#ifndef KV_TESTS_ENGINE_GUIGLTEST_H_INCLUDED
#define KV_TESTS_ENGINE_GUIGLTEST_H_INCLUDED

// The GUI environment with every widget over the real OpenGL ES driver on a
// headless context, with frames cleared to black and read back.

#include "engine/core/ruvMemory.h"
#include "engine/gui/CGUIEnvironment.h"
#include "engine/io/CFileSystem.h"
#include "engine/widgets/GUIWidgets.h"
#include "tests/engine/video/gl/GLDriverFixture.h"

namespace kvtest
{

class GUIGLTest : public GLDriverTest
{
protected:
	void SetUp() override
	{
		GLDriverTest::SetUp();
		if (!Driver)
			return;
		ruv::gui::registerGUIWidgets();
		FS = ruv::io::createFileSystem();
		Env = new (ruv::EMH_DEFAULT) ruv::gui::CGUIEnvironment(FS, Driver, nullptr);
	}
	void TearDown() override
	{
		if (Env)
			Env->drop();
		if (FS)
			FS->drop();
		GLDriverTest::TearDown();
	}

	//! One frame: cleared to black, then fn, inside a 2D pass unless twoD is false.
	template <class F>
	void frame(F fn, bool twoD = true)
	{
		Driver->beginScene();
		Driver->setClearColor(ruv::video::SColor(0xFF000000u));
		Driver->clearBuffers(ruv::video::ECBF_COLOR);
		if (twoD)
			Driver->beginScene2D();
		fn();
		if (twoD)
			Driver->endScene2D();
		Driver->endScene();
	}

	ruv::io::IFileSystem* FS = nullptr;
	ruv::gui::CGUIEnvironment* Env = nullptr;
};

} // namespace kvtest

#endif

#ifndef KV_TESTS_ENGINE_GUITESTSUPPORT_H_INCLUDED
#define KV_TESTS_ENGINE_GUITESTSUPPORT_H_INCLUDED

// What the GUI tests share: a driver with software textures that records the 2D
// calls it is given and reports a settable orientation, an environment over it with the widgets
// registered, input events, and an element that records and optionally absorbs
// the events it receives.

#include "engine/core/ruvMemory.h"
#include "engine/gui/CGUIEnvironment.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/SEvent.h"
#include "engine/os/os.h"
#include "engine/widgets/GUIWidgets.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

namespace kvtest
{

class RecordingDriver : public SoftwareTextureDriver
{
public:
	struct Rect2D
	{
		ruv::core::rect<ruv::s32> pos;
		//! upper left, upper right, lower left, lower right
		ruv::video::SColor colors[4];
		bool clipped;
	};
	struct Image2D
	{
		const ruv::video::ITexture* texture;
		ruv::core::position2d<ruv::s32> pos;
		ruv::core::rect<ruv::s32> source;
		ruv::video::SColor color;
		bool alpha;
	};

	RecordingDriver(ruv::io::IFileSystem* fs, ruv::s32 w, ruv::s32 h) : SoftwareTextureDriver(fs, w, h) {}

	void draw2DRectangle(ruv::video::SColor c, const ruv::core::rect<ruv::s32>& pos,
		const ruv::core::rect<ruv::s32>* clip = 0) override
	{
		Rects.push_back(Rect2D{pos, {c, c, c, c}, clip != nullptr});
	}
	void draw2DRectangle(const ruv::core::rect<ruv::s32>& pos, ruv::video::SColor leftUp, ruv::video::SColor leftDown,
		ruv::video::SColor rightUp, ruv::video::SColor rightDown, const ruv::core::rect<ruv::s32>* clip = 0) override
	{
		Rects.push_back(Rect2D{pos, {leftUp, rightUp, leftDown, rightDown}, clip != nullptr});
	}
	using SoftwareTextureDriver::draw2DRectangle;
	void draw2DImage(const ruv::video::ITexture* t, const ruv::core::position2d<ruv::s32>& pos,
		const ruv::core::rect<ruv::s32>& src, const ruv::core::rect<ruv::s32>* clip, ruv::video::SColor c,
		bool alpha) override
	{
		Images.push_back(Image2D{t, pos, src, c, alpha});
	}
	using SoftwareTextureDriver::draw2DImage;
	ruv::video::E_ORTHO_ORIENTATION getOrthoOrientation() override { return Orientation; }
	void setOrthoOrientation(ruv::video::E_ORTHO_ORIENTATION o) override { Orientation = o; }

	void clearRecords()
	{
		Rects.clear();
		Images.clear();
	}

	std::vector<Rect2D> Rects;
	std::vector<Image2D> Images;
	ruv::video::E_ORTHO_ORIENTATION Orientation = ruv::video::EOO_0;
};

//! An element that records its events; Absorb decides per event, Hook runs inside the handler.
class ProbeElement : public ruv::gui::IGUIElement
{
public:
	ProbeElement(ruv::gui::IGUIEnvironment* env, ruv::gui::IGUIElement* parent, ruv::s32 id,
		const ruv::core::rect<ruv::s32>& r)
		: IGUIElement(ruv::gui::EGUIET_ELEMENT, env, parent, id, r)
	{
	}
	~ProbeElement() override
	{
		if (Destroyed)
			*Destroyed = true;
	}

	bool OnEvent(const ruv::SEvent& e) override
	{
		Events.push_back(e);
		if (Hook)
			Hook(e);
		if (Absorb)
			return Absorb(e);
		return IGUIElement::OnEvent(e);
	}

	//! How many GUI events of the kind it received.
	int guiEvents(ruv::s32 kind) const
	{
		int n = 0;
		for (const ruv::SEvent& e : Events)
			n += e.EventType == ruv::EET_GUI_EVENT && e.GUIEvent.EventType == kind;
		return n;
	}

	std::vector<ruv::SEvent> Events;
	std::function<bool(const ruv::SEvent&)> Absorb;
	std::function<void(const ruv::SEvent&)> Hook;
	bool* Destroyed = nullptr;
};

inline ruv::SEvent mouseEvent(ruv::s32 x, ruv::s32 y, ruv::s32 kind = 6)
{
	ruv::SEvent e{};
	e.EventType = ruv::EET_MOUSE_INPUT_EVENT;
	e.MouseInput.X = x;
	e.MouseInput.Y = y;
	e.MouseInput.Event = kind;
	return e;
}

inline ruv::SEvent keyEvent(ruv::s32 key, wchar_t c = 0, bool shift = false, bool control = false, bool down = true)
{
	ruv::SEvent e{};
	e.EventType = ruv::EET_KEY_INPUT_EVENT;
	e.KeyInput.Key = key;
	e.KeyInput.Char = c;
	e.KeyInput.Shift = shift;
	e.KeyInput.Control = control;
	e.KeyInput.PressedDown = down;
	return e;
}

//! The characters drawn with the built-in font since the records were cleared, in drawing order.
inline std::wstring builtInFontText(ruv::gui::IGUIEnvironment* env, const RecordingDriver& driver)
{
	ruv::gui::IGUIFontBitmap* font = static_cast<ruv::gui::IGUIFontBitmap*>(env->getBuiltInFont());
	const ruv::core::array<ruv::core::rect<ruv::s32>>& glyphs = font->getSpriteBank()->getPositions();
	std::wstring s;
	for (const RecordingDriver::Image2D& img : driver.Images)
		for (ruv::u32 i = 0; i < glyphs.size(); ++i)
			if (glyphs[i] == img.source)
			{
				s += wchar_t(32 + i);
				break;
			}
	return s;
}

//! An environment over a recording null driver of 480 x 320, the widgets registered.
class GUITest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ruv::gui::registerGUIWidgets();
		FS = ruv::io::createFileSystem();
		Driver = new (ruv::EMH_DEFAULT) RecordingDriver(FS, 480, 320);
		Env = new (ruv::EMH_DEFAULT) ruv::gui::CGUIEnvironment(FS, Driver, nullptr);
		Root = Env->getRootGUIElement();
	}
	void TearDown() override
	{
		Env->drop();
		Driver->drop();
		FS->drop();
	}

	ProbeElement* probe(const ruv::core::rect<ruv::s32>& r, ruv::gui::IGUIElement* parent = nullptr, ruv::s32 id = -1)
	{
		ProbeElement* p = new (ruv::EMH_DEFAULT) ProbeElement(Env, parent ? parent : Root, id, r);
		p->drop();
		return p;
	}

	CapturingLogger Log;
	ruv::io::IFileSystem* FS = nullptr;
	RecordingDriver* Driver = nullptr;
	ruv::gui::CGUIEnvironment* Env = nullptr;
	ruv::gui::IGUIElement* Root = nullptr;
};

//! The same, run inside a fresh temporary folder that is removed afterwards.
class GUIDirTest : public GUITest
{
protected:
	void SetUp() override
	{
		Dir = makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		GUITest::SetUp();
	}
	void TearDown() override
	{
		GUITest::TearDown();
		EXPECT_EQ(chdir("/"), 0);
		removeTree(Dir);
	}

	std::string Dir;
};

} // namespace kvtest

#endif

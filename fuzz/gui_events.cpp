// Turns bytes into pointer presses, releases and moves, wheel turns (NaN and
// huge ones included), keys with characters and focus changes, and drives them
// into a fixed tree holding every basic widget, drawing between events.
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "fuzz/GUIFuzzCommon.h"

#include "engine/gui/GUIWidgetInterfaces.h"

#include <cstdint>
#include <cstring>
#include <limits>

using namespace ruv;
using namespace ruv::gui;

namespace
{

typedef core::rect<s32> R;

//! The tree every run starts from; its elements in a table for focus changes.
struct Tree
{
	explicit Tree(IGUIEnvironment* env)
	{
		IGUIWindow* window = env->addWindow(R(5, 5, 300, 250), false, L"window", nullptr, 1);
		IGUIEditBox* edit = env->addEditBox(L"some text here", R(10, 30, 200, 60), true, window, 2);
		edit->setMax(40);
		IGUIEditBox* multi = env->addEditBox(L"one two three\rfour five", R(10, 65, 120, 120), true, window, 3);
		multi->setMultiLine(true);
		multi->setWordWrap(true);
		env->addEditBox(L"secret", R(130, 65, 290, 85), true, window, 4)->setPasswordBox(true);
		env->addStaticText(L"a label-with hyphens and words", R(10, 125, 60, 200), true, true, window, 5, true);
		IGUISpinBox* spin = env->addSpinBox(L"5", R(130, 90, 290, 110), window, 6);
		spin->setRange(-10.f, 10.f);
		spin->setDecimalPlaces(1);
		env->addButton(R(130, 115, 200, 135), window, 7, L"button")->setIsPushButton(true);
		env->addCheckBox(false, R(205, 115, 290, 135), window, 8, L"check");
		IGUIScrollBar* bar = env->addScrollBar(true, R(130, 140, 290, 155), window, 9);
		bar->setMax(0x7FFFFFFF);
		bar->setSmallStep(0x7FFFFFFF);
		env->addScrollBar(false, R(280, 160, 295, 245), window, 10);
		env->addImage(R(70, 160, 120, 200), window, 11);
		env->addInOutFader(nullptr, nullptr, 12)->fadeOut(300);
		env->addMessageBox(L"box", L"message text", false, 0xF, nullptr, 13);
		env->addWindow(R(320, 10, 470, 150), true, L"modal", nullptr, 14);
		for (s32 id = 1; id <= 14; ++id)
			Elements[id - 1] = env->getElementById(id);
	}

	IGUIElement* Elements[14];
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 4096)
		return 0;
	io::IFileSystem* fs = io::createFileSystem();
	{
		kvfuzz::GUIFixture gui(fs);
		IGUIEnvironment* env = gui.Env;
		Tree tree(env);
		os::Timer::stopTimer();
		u32 now = 1000;
		os::Timer::setTime(now);

		// each event takes 6 bytes: kind, a selector and four value bytes
		for (size_t at = 0; at + 6 <= size; at += 6)
		{
			const uint8_t kind = data[at];
			const uint8_t sel = data[at + 1];
			s32 value;
			std::memcpy(&value, data + at + 2, 4);
			SEvent e{};
			switch (kind % 6)
			{
			case 0: // pointer
				e.EventType = EET_MOUSE_INPUT_EVENT;
				e.MouseInput.X = static_cast<s16>(value & 0xFFFF) % 600;
				e.MouseInput.Y = static_cast<s16>(value >> 16) % 400;
				e.MouseInput.Event = sel % 3 == 0 ? 0 : sel % 3 == 1 ? 3 : 6;
				env->postEventFromUser(e);
				break;
			case 1: // wheel
			{
				e.EventType = EET_MOUSE_INPUT_EVENT;
				e.MouseInput.X = (sel * 7) % 480;
				e.MouseInput.Y = (sel * 3) % 320;
				e.MouseInput.Event = 7;
				f32 w;
				std::memcpy(&w, &value, 4);
				if (sel & 0x80)
					w = sel & 0x40 ? std::numeric_limits<f32>::quiet_NaN() : (sel & 1 ? 1e30f : -1e30f);
				e.MouseInput.Wheel = w;
				env->postEventFromUser(e);
				break;
			}
			case 2: // key
			case 3:
				e.EventType = EET_KEY_INPUT_EVENT;
				e.KeyInput.Key = sel;
				e.KeyInput.Char = static_cast<wchar_t>(value & 0xFFFF);
				e.KeyInput.PressedDown = !(value & 0x10000);
				e.KeyInput.Shift = (value & 0x20000) != 0;
				e.KeyInput.Control = (value & 0x40000) != 0;
				env->postEventFromUser(e);
				break;
			case 4: // focus
			{
				IGUIElement* target = sel % 15 < 14 ? tree.Elements[sel % 15] : nullptr;
				// elements may have removed themselves: only those still found are used
				if (target && env->getElementById(sel % 15 + 1) != target)
					target = nullptr;
				if (value & 1)
					env->removeFocus(env->getFocus());
				else
					env->setFocus(target);
				break;
			}
			default: // time passes and the tree is drawn
				now += static_cast<u32>(value) % 2000;
				os::Timer::setTime(now);
				env->drawAll();
				break;
			}
		}
		env->drawAll();
	}
	fs->drop();
	return 0;
}

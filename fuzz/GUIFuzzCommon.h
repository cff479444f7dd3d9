#ifndef KV_FUZZ_GUI_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_GUI_FUZZ_COMMON_H_INCLUDED

// Shared by the GUI fuzz targets: an environment over a null driver whose
// textures keep their pixels, and the font calls that walk a loaded font.

#include "engine/gui/CGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/io/IFileSystem.h"
#include "engine/widgets/GUIWidgets.h"
#include "tests/engine/support/SoftwareTextureDriver.h"

namespace kvfuzz
{

//! An environment over fs and a 480 x 320 driver with software textures.
struct GUIFixture
{
	explicit GUIFixture(ruv::io::IFileSystem* fs)
	{
		static const bool registered = (ruv::gui::registerGUIWidgets(), true);
		(void)registered;
		FS = fs;
		Driver = new (ruv::EMH_DEFAULT) kvtest::SoftwareTextureDriver(FS, 480, 320);
		Env = new (ruv::EMH_DEFAULT) ruv::gui::CGUIEnvironment(FS, Driver, nullptr);
	}
	~GUIFixture()
	{
		Env->drop();
		Driver->drop();
	}

	ruv::io::IFileSystem* FS;
	kvtest::SoftwareTextureDriver* Driver;
	ruv::gui::CGUIEnvironment* Env;
};

//! Measures and draws text through the font, centred and not.
inline void exerciseFont(ruv::gui::IGUIFont* font)
{
	if (!font)
		return;
	using namespace ruv;
	const wchar_t text[] = {L'A', L' ', L'~', 0x7F, 0x100, L'\r', L'\n', L'z', L'\n', 0x10FFFF, L'!', 0};
	const core::rect<s32> box(-20, 5, 40, 30);
	font->getDimension(text);
	font->getCharacterFromPos(text, 7);
	font->getCharacterFromPos(text, -1);
	font->getKerningWidth(text, text + 1);
	font->setKerningWidth(0x7FFFFFFF);
	font->draw(text, box, video::SColor(0xFFFFFFFFu), true, true, &box);
	font->getDimension(text);
	font->setKerningWidth(-3);
	font->draw(text, box, video::SColor(0xFFFFFFFFu));
}

} // namespace kvfuzz

#endif

#ifndef KV_TESTS_ENGINE_TESTBITMAPFONT_H_INCLUDED
#define KV_TESTS_ENGINE_TESTBITMAPFONT_H_INCLUDED

// A bitmap font over a real sprite bank for the text node tests: character c draws
// sprite c − 'A', "B" kerns 5 after any letter, and the texts drawn are recorded.

#include "engine/gui/IGUIFontBitmap.h"
#include "engine/gui/IGUISpriteBank.h"

#include <string>
#include <vector>

namespace kvtest
{

class CTestBitmapFont : public ruv::gui::IGUIFontBitmap
{
public:
	explicit CTestBitmapFont(ruv::gui::IGUISpriteBank* bank) : Bank(bank) { Bank->grab(); }
	~CTestBitmapFont() override { Bank->drop(); }

	void draw(const wchar_t* text, const ruv::core::rect<ruv::s32>& r, ruv::video::SColor, bool h, bool v,
		const ruv::core::rect<ruv::s32>*) override
	{
		Drawn.push_back({text, r, h && v});
	}
	void draw(const ruv::c8*, const ruv::core::rect<ruv::s32>&, ruv::video::SColor, bool, bool,
		const ruv::core::rect<ruv::s32>*) override
	{
	}
	void drawInTexture(const wchar_t*, ruv::video::ITexture*, const ruv::core::rect<ruv::s32>&, ruv::video::SColor,
		bool, bool) override
	{
	}
	void drawInTexture(const ruv::c8*, ruv::video::ITexture*, const ruv::core::rect<ruv::s32>&, ruv::video::SColor,
		bool, bool) override
	{
	}
	ruv::core::dimension2d<ruv::s32> getDimension(const wchar_t*) const override { return {}; }
	ruv::core::dimension2d<ruv::s32> getDimension(const ruv::c8*) const override { return {}; }
	ruv::s32 getCharacterFromPos(const wchar_t*, ruv::s32) const override { return -1; }
	void setKerningWidth(ruv::s32) override {}
	void setKerningHeight(ruv::s32) override {}
	void setBorder(ruv::u32, ruv::video::SColor) override {}
	ruv::s32 getKerningWidth(const wchar_t* c, const wchar_t*) const override { return c && *c == L'B' ? 5 : 0; }
	ruv::s32 getKerningHeight() const override { return 0; }
	void setTracking(ruv::s32) override {}
	ruv::s32 getTracking() const override { return 0; }
	ruv::gui::IGUISpriteBank* getSpriteBank() const override { return Bank; }
	ruv::u32 getSpriteNoFromChar(const wchar_t* c) const override { return (ruv::u32)(*c - L'A'); }

	struct Call
	{
		std::wstring text;
		ruv::core::rect<ruv::s32> rect;
		bool centred;
	};
	std::vector<Call> Drawn;
	ruv::gui::IGUISpriteBank* Bank;
};

} // namespace kvtest

#endif

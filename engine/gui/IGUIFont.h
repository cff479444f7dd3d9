#ifndef RUV_GUI_IGUIFONT_H_INCLUDED
#define RUV_GUI_IGUIFONT_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/dimension2d.h"
#include "engine/core/rect.h"
#include "engine/video/SColor.h"

namespace ruv
{
namespace video
{
class ITexture;
} // namespace video

namespace gui
{

//! What a font is; only bitmap fonts hand out a sprite bank.
enum EGUI_FONT_TYPE
{
	EGFT_BITMAP = 0,
	EGFT_VECTOR,
	EGFT_OS,
	EGFT_CUSTOM
};

//! A font that draws and measures text.
class IGUIFont : public virtual IReferenceCounted
{
public:
	//! Draws text from the upper-left corner of position, optionally centred in it.
	virtual void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color,
		bool hcenter = false, bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
	virtual void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
		bool vcenter = false, const core::rect<s32>* clip = nullptr) = 0;
	virtual void drawInTexture(const wchar_t* text, video::ITexture* texture, const core::rect<s32>& position,
		video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
	virtual void drawInTexture(const c8* text, video::ITexture* texture, const core::rect<s32>& position,
		video::SColor color, bool hcenter = false, bool vcenter = false) = 0;
	//! Width and height of the text, line breaks included.
	virtual core::dimension2d<s32> getDimension(const wchar_t* text) const = 0;
	virtual core::dimension2d<s32> getDimension(const c8* text) const = 0;
	//! Index of the character at pixel x from the text's start; -1 past its end.
	virtual s32 getCharacterFromPos(const wchar_t* text, s32 x) const = 0;
	virtual EGUI_FONT_TYPE getType() const { return EGFT_CUSTOM; }
	virtual void setKerningWidth(s32 kerning) = 0;
	virtual void setKerningHeight(s32 kerning) = 0;
	virtual void setBorder(u32 size, video::SColor color) = 0;
	//! Extra pixels after character, with its overhang and the preceding one's underhang.
	virtual s32 getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const = 0;
	virtual s32 getKerningHeight() const = 0;
	virtual void setTracking(s32 tracking) = 0;
	virtual s32 getTracking() const = 0;
	virtual ~IGUIFont() {}
};

} // namespace gui
} // namespace ruv

#endif

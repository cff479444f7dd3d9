#ifndef RUV_GUI_CGUIFONT_H_INCLUDED
#define RUV_GUI_CGUIFONT_H_INCLUDED

#include "engine/core/ruvArray.h"
#include "engine/core/ruvMap.h"
#include "engine/gui/IGUIFontBitmap.h"
#include "engine/xml/IXMLReader.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io
namespace video
{
class IImage;
class IVideoDriver;
} // namespace video

namespace gui
{

class IGUIEnvironment;

//! A bitmap font: glyph rectangles of one or more textures, kept as sprites of
//! its own bank, loaded from an XML description or from one image whose glyphs
//! are framed by marker pixels.
class CGUIFont : public IGUIFontBitmap
{
public:
	//! With an environment, takes its driver and a new bank named filename.
	CGUIFont(IGUIEnvironment* environment, const c8* filename);
	~CGUIFont() override;

	//! Loads an XML font description; the reader stands just after its "font" element.
	bool load(io::IXMLReader* xml);
	//! Loads a marker image by file name.
	bool load(const c8* filename);
	//! Loads a marker image from an open file.
	bool load(io::IReadFile* file);

	void draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
		bool vcenter = false, const core::rect<s32>* clip = nullptr) override;
	void draw(const c8* text, const core::rect<s32>& position, video::SColor color, bool hcenter = false,
		bool vcenter = false, const core::rect<s32>* clip = nullptr) override;
	void drawInTexture(const wchar_t* text, video::ITexture* texture, const core::rect<s32>& position,
		video::SColor color, bool hcenter = false, bool vcenter = false) override;
	void drawInTexture(const c8* text, video::ITexture* texture, const core::rect<s32>& position,
		video::SColor color, bool hcenter = false, bool vcenter = false) override;
	core::dimension2d<s32> getDimension(const wchar_t* text) const override;
	core::dimension2d<s32> getDimension(const c8* text) const override;
	s32 getCharacterFromPos(const wchar_t* text, s32 x) const override;
	EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }
	void setKerningWidth(s32 kerning) override;
	void setKerningHeight(s32 kerning) override;
	void setBorder(u32 size, video::SColor color) override;
	s32 getKerningWidth(const wchar_t* thisLetter = nullptr, const wchar_t* previousLetter = nullptr) const override;
	s32 getKerningHeight() const override;
	void setTracking(s32 tracking) override;
	s32 getTracking() const override;
	IGUISpriteBank* getSpriteBank() const override;
	u32 getSpriteNoFromChar(const wchar_t* c) const override;

	//! The glyph area of the character (the default area when unmapped).
	s32 getAreaFromCharacter(const wchar_t c) const;

private:
	struct SFontArea
	{
		s32 underhang;
		s32 overhang;
		s32 width;
		u32 spriteno;
	};

	//! The glyph of c, or null when the font has none for it.
	const SFontArea* areaOf(wchar_t c) const;
	//! Scans the marker image and makes its texture; consumes the image's reference.
	bool loadTexture(video::IImage* image, const c8* name);
	void readPositions16bit(video::IImage* image, s32& lowerRightPositions);
	void readPositions32bit(video::IImage* image, s32& lowerRightPositions);
	//! Closes glyph number closed at (x, y); false when no open glyph is left.
	bool closeGlyph(s32 closed, s32 x, s32 y);
	void setMaxHeight();

	core::array<SFontArea> Areas;
	core::map<wchar_t, s32> CharacterMap;
	video::IVideoDriver* Driver;
	IGUISpriteBank* SpriteBank;
	IGUIEnvironment* Environment;
	s32 WrongCharacter;
	s32 MaxHeight;
	s32 GlobalKerningWidth;
	s32 GlobalKerningHeight;
};

} // namespace gui
} // namespace ruv

#endif

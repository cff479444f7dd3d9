#include "engine/gui/CGUIFont.h"

#include "engine/core/EngineLimits.h"
#include "engine/gui/GUIArithmetic.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUISpriteBank.h"
#include "engine/image/IImage.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace ruv
{
namespace gui
{

namespace
{

// Up to four runs of decimal digits separated by runs of spaces or commas; a
// missing number or separator leaves that number and all after it 0.
core::rect<s32> parseRect(const c8* text)
{
	u32 values[4] = {0, 0, 0, 0};
	const c8* c = text;
	for (u32 i = 0; i < 4; ++i)
	{
		u32 v = 0;
		while (*c >= '0' && *c <= '9')
			v = v * 10u + static_cast<u32>(*c++ - '0');
		values[i] = v;
		while (*c == ' ' || *c == ',')
			++c;
	}
	return core::rect<s32>(static_cast<s32>(values[0]), static_cast<s32>(values[1]), static_cast<s32>(values[2]),
		static_cast<s32>(values[3]));
}

const c8* const FontTextureAbort = "Unable to load all textures in the font, aborting";

} // namespace

CGUIFont::CGUIFont(IGUIEnvironment* environment, const c8* filename)
	: Driver(nullptr), SpriteBank(nullptr), Environment(environment), WrongCharacter(0), MaxHeight(0),
	  GlobalKerningWidth(0), GlobalKerningHeight(0)
{
	if (!Environment)
		return;
	Driver = Environment->getVideoDriver();
	if (Driver)
		Driver->grab();
	SpriteBank = Environment->addEmptySpriteBank(filename);
	if (SpriteBank)
		SpriteBank->grab();
}

CGUIFont::~CGUIFont()
{
	if (Driver)
		Driver->drop();
	if (SpriteBank)
		SpriteBank->drop();
}

bool CGUIFont::load(io::IXMLReader* xml)
{
	if (!SpriteBank || !xml)
		return false;

	while (xml->read())
	{
		if (xml->getNodeType() != io::EXNT_ELEMENT)
			continue;
		const core::stringw name(xml->getNodeName());
		if (name == L"Texture")
		{
			const core::stringc fileName(xml->getAttributeValue(L"filename"));
			const s32 index = xml->getAttributeValueAsInt(L"index");
			const core::stringw alpha(xml->getAttributeValue(L"hasAlpha"));

			// the index sizes the bank's texture table: a hostile number must not
			if (index < 0 || index > limits::MaxFontTextureIndex)
			{
				os::Printer::log("Font texture index out of range, aborting", fileName.c_str(), ELL_ERROR);
				return false;
			}
			while (static_cast<u32>(index) >= SpriteBank->getTextureCount())
				SpriteBank->addTexture(nullptr);

			video::ITexture* texture = nullptr;
			if (Driver)
			{
				const bool mipmaps = Driver->getOption(video::EDO_CREATE_MIP_MAPS);
				Driver->setOption(video::EDO_CREATE_MIP_MAPS, false);
				texture = Driver->getTexture(fileName);
				if (texture)
				{
					texture->setMinFilter(video::ETF_NEAREST);
					texture->setMagFilter(video::ETF_NEAREST);
				}
				SpriteBank->setTexture(static_cast<u32>(index), texture);
				Driver->setOption(video::EDO_CREATE_MIP_MAPS, mipmaps);
			}
			if (!SpriteBank->getTexture(static_cast<u32>(index)))
			{
				os::Printer::log(FontTextureAbort, ELL_ERROR);
				return false;
			}
			if (alpha == L"false")
				Driver->makeColorKeyTexture(SpriteBank->getTexture(static_cast<u32>(index)),
					core::position2d<s32>(0, 0));
		}
		else if (name == L"c")
		{
			SFontArea area;
			area.underhang = xml->getAttributeValueAsInt(L"u");
			area.overhang = xml->getAttributeValueAsInt(L"o");
			area.spriteno = SpriteBank->getSprites().size();
			const s32 textureNumber = xml->getAttributeValueAsInt(L"i");
			const core::stringc rectText(xml->getAttributeValue(L"r"));
			const wchar_t* character = xml->getAttributeValue(L"c");
			// a glyph without its character has nothing to map
			if (!character)
				continue;

			const core::rect<s32> rectangle = parseRect(rectText.c_str());
			CharacterMap.insert(character[0], static_cast<s32>(Areas.size()));

			SGUISprite sprite;
			SGUISpriteFrame frame;
			frame.textureNumber = static_cast<u32>(textureNumber);
			frame.rectNumber = SpriteBank->getPositions().size();
			sprite.Frames.push_back(frame);
			SpriteBank->getPositions().push_back(rectangle);
			SpriteBank->getSprites().push_back(sprite);

			area.width = clampToS32(s64(rectangle.bottomRight.X) - rectangle.topLeft.X);
			Areas.push_back(area);
		}
	}

	if (core::map<wchar_t, s32>::Node* space = CharacterMap.find(L' '))
		WrongCharacter = space->getValue();
	setMaxHeight();
	return true;
}

bool CGUIFont::load(const c8* filename)
{
	if (!Driver)
		return false;
	return loadTexture(Driver->createImageFromFile(filename), filename);
}

bool CGUIFont::load(io::IReadFile* file)
{
	if (!Driver || !file)
		return false;
	return loadTexture(Driver->createImageFromFile(file), file->getFileName());
}

bool CGUIFont::loadTexture(video::IImage* image, const c8* name)
{
	if (!image)
		return false;
	if (!SpriteBank)
	{
		image->drop();
		return false;
	}

	s32 lowerRightPositions = 0;
	video::IImage* converted = nullptr;
	switch (image->getColorFormat())
	{
	case video::ECF_R5G6B5:
		converted = Driver->createImage(video::ECF_A1R5G5B5, image);
		if (converted)
			readPositions16bit(converted, lowerRightPositions);
		break;
	case video::ECF_A1R5G5B5:
		readPositions16bit(image, lowerRightPositions);
		break;
	case video::ECF_R8G8B8:
		converted = Driver->createImage(video::ECF_A8R8G8B8, image);
		if (converted)
			readPositions32bit(converted, lowerRightPositions);
		break;
	case video::ECF_A8R8G8B8:
		readPositions32bit(image, lowerRightPositions);
		break;
	default:
		break;
	}

	if (core::map<wchar_t, s32>::Node* space = CharacterMap.find(L' '))
		WrongCharacter = space->getValue();

	const bool ok = lowerRightPositions && SpriteBank->getSprites().size();
	if (!ok)
		os::Printer::log("Either no upper or lower corner pixels in the font file. If this font was made using the "
						 "new font tool, please load the XML file instead. If not, the font may be corrupted.",
			ELL_ERROR);
	else if (static_cast<u32>(lowerRightPositions) != SpriteBank->getPositions().size())
		os::Printer::log("The amount of upper corner pixels and the lower corner pixels is not equal, font file may "
						 "be corrupted.",
			ELL_ERROR);

	if (ok)
	{
		video::ITexture* texture = Driver->addTexture(name, converted ? converted : image);
		if (texture)
		{
			texture->setMinFilter(video::ETF_NEAREST);
			texture->setMagFilter(video::ETF_NEAREST);
		}
		SpriteBank->addTexture(texture);
	}

	if (converted)
		converted->drop();
	image->drop();
	setMaxHeight();
	return ok;
}

bool CGUIFont::closeGlyph(s32 closed, s32 x, s32 y)
{
	core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
	if (positions.size() <= static_cast<u32>(closed))
		return false;
	core::rect<s32>& r = positions[static_cast<u32>(closed)];
	r.bottomRight.X = x;
	r.bottomRight.Y = y;

	SGUISprite sprite;
	SGUISpriteFrame frame;
	frame.textureNumber = 0;
	frame.rectNumber = static_cast<u32>(closed);
	sprite.Frames.push_back(frame);
	SpriteBank->getSprites().push_back(sprite);

	SFontArea area;
	area.underhang = 0;
	area.overhang = 0;
	area.width = clampToS32(s64(r.bottomRight.X) - r.topLeft.X);
	area.spriteno = static_cast<u32>(closed);
	Areas.push_back(area);

	const wchar_t character = static_cast<wchar_t>(32 + closed);
	if (core::map<wchar_t, s32>::Node* n = CharacterMap.find(character))
		n->setValue(closed);
	else
		CharacterMap.insert(character, closed);
	return true;
}

namespace
{

// One marker scan over pixel words of either width; opaque is the alpha bit(s).
template <class Word>
bool scanMarkers(video::IImage* image, Word opaque, core::array<core::rect<s32>>& positions, s32& closed,
	bool (*close)(void*, s32, s32, s32), void* font)
{
	const core::dimension2d<s32>& size = image->getDimension();
	// the three marker colours sit in the first three pixels of the top row
	if (size.width < 3 || size.height < 1)
		return true;
	u8* base = static_cast<u8*>(image->lock());
	if (!base)
	{
		os::Printer::log("Could not lock texture while preparing texture for a font.", ELL_ERROR);
		return true;
	}
	const u32 pitch = image->getPitch();
	Word* top = reinterpret_cast<Word*>(base);
	const Word upperLeft = static_cast<Word>(top[0] | opaque);
	const Word lowerRight = top[1];
	const Word background = top[2];
	top[1] = background;
	top[0] = upperLeft;

	for (s32 y = 0; y < size.height; ++y)
	{
		Word* row = reinterpret_cast<Word*>(base + static_cast<size_t>(y) * pitch);
		for (s32 x = 0; x < size.width; ++x)
		{
			const Word c = row[x];
			if (c == upperLeft)
			{
				row[x] = 0;
				positions.push_back(core::rect<s32>(x, y, x, y));
			}
			else if (c == lowerRight)
			{
				if (!close(font, closed, x, y))
				{
					image->unlock();
					closed = 0;
					return false;
				}
				row[x] = 0;
				++closed;
			}
			else if (c == background)
				row[x] = 0;
		}
	}
	image->unlock();
	return true;
}

} // namespace

void CGUIFont::readPositions16bit(video::IImage* image, s32& lowerRightPositions)
{
	scanMarkers<u16>(image, 0x8000, SpriteBank->getPositions(), lowerRightPositions,
		[](void* font, s32 closed, s32 x, s32 y) { return static_cast<CGUIFont*>(font)->closeGlyph(closed, x, y); },
		this);
}

void CGUIFont::readPositions32bit(video::IImage* image, s32& lowerRightPositions)
{
	scanMarkers<u32>(image, 0xFF000000u, SpriteBank->getPositions(), lowerRightPositions,
		[](void* font, s32 closed, s32 x, s32 y) { return static_cast<CGUIFont*>(font)->closeGlyph(closed, x, y); },
		this);
}

void CGUIFont::setMaxHeight()
{
	MaxHeight = 0;
	if (!SpriteBank)
		return;
	const core::array<core::rect<s32>>& positions = SpriteBank->getPositions();
	for (u32 i = 0; i < positions.size(); ++i)
	{
		const s32 h = clampToS32(s64(positions[i].bottomRight.Y) - positions[i].topLeft.Y);
		if (h > MaxHeight)
			MaxHeight = h;
	}
}

s32 CGUIFont::getAreaFromCharacter(const wchar_t c) const
{
	if (core::map<wchar_t, s32>::Node* n = CharacterMap.find(c))
		return n->getValue();
	return WrongCharacter;
}

const CGUIFont::SFontArea* CGUIFont::areaOf(wchar_t c) const
{
	const s32 index = getAreaFromCharacter(c);
	if (index < 0 || static_cast<u32>(index) >= Areas.size())
		return nullptr;
	return &Areas[static_cast<u32>(index)];
}

void CGUIFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
	bool vcenter, const core::rect<s32>* clip)
{
	if (!Driver || !SpriteBank || !text)
		return;

	s64 x = position.topLeft.X;
	const s64 top = position.topLeft.Y;
	s64 y = top;
	if (hcenter || vcenter)
	{
		const core::dimension2d<s32> size = getDimension(text);
		if (hcenter)
			x += (s64(position.bottomRight.X) - position.topLeft.X - size.width) >> 1;
		if (vcenter)
			y += (s64(position.bottomRight.Y) - position.topLeft.Y - size.height) >> 1;
	}

	for (const wchar_t* c = text; *c; ++c)
	{
		const SFontArea* area = areaOf(*c);
		if (!area)
			continue;
		x += area->underhang;
		SpriteBank->draw2DSprite(area->spriteno, core::position2d<s32>(clampToS32(x), clampToS32(y)), clip, color, 0,
			0, true, false);
		x += s64(area->width) + area->overhang + GlobalKerningWidth;
	}
}

void CGUIFont::draw(const c8*, const core::rect<s32>&, video::SColor, bool, bool, const core::rect<s32>*) {}

void CGUIFont::drawInTexture(const wchar_t*, video::ITexture*, const core::rect<s32>&, video::SColor, bool, bool) {}

void CGUIFont::drawInTexture(const c8*, video::ITexture*, const core::rect<s32>&, video::SColor, bool, bool) {}

core::dimension2d<s32> CGUIFont::getDimension(const wchar_t* text) const
{
	s64 width = 0;
	s64 height = 0;
	s64 lineWidth = 0;
	if (text)
	{
		for (const wchar_t* p = text; *p; ++p)
		{
			bool lineBreak = false;
			if (*p == L'\r')
			{
				lineBreak = true;
				if (p[1] == L'\n')
					++p;
			}
			else if (*p == L'\n')
				lineBreak = true;

			if (lineBreak)
			{
				height += MaxHeight;
				if (lineWidth > width)
					width = lineWidth;
				lineWidth = 0;
				continue;
			}
			if (const SFontArea* area = areaOf(*p))
				lineWidth += s64(area->underhang) + area->width + area->overhang + GlobalKerningWidth;
		}
	}
	if (lineWidth > width)
		width = lineWidth;
	height += MaxHeight;
	return core::dimension2d<s32>(clampToS32(width), clampToS32(height));
}

core::dimension2d<s32> CGUIFont::getDimension(const c8*) const { return core::dimension2d<s32>(0, 0); }

s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 x) const
{
	if (!text)
		return -1;
	s64 sum = 0;
	for (s32 i = 0; text[i]; ++i)
	{
		if (const SFontArea* area = areaOf(text[i]))
			sum += s64(area->underhang) + area->width + area->overhang;
		if (sum >= x)
			return i;
	}
	return -1;
}

void CGUIFont::setKerningWidth(s32 kerning) { GlobalKerningWidth = kerning; }

void CGUIFont::setKerningHeight(s32 kerning) { GlobalKerningHeight = kerning; }

void CGUIFont::setBorder(u32, video::SColor) {}

s32 CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const
{
	s64 ret = GlobalKerningWidth;
	if (thisLetter)
	{
		if (const SFontArea* area = areaOf(*thisLetter))
			ret += area->overhang;
		if (previousLetter)
			if (const SFontArea* area = areaOf(*previousLetter))
				ret += area->underhang;
	}
	return clampToS32(ret);
}

s32 CGUIFont::getKerningHeight() const { return GlobalKerningHeight; }

void CGUIFont::setTracking(s32) {}

s32 CGUIFont::getTracking() const { return 0; }

IGUISpriteBank* CGUIFont::getSpriteBank() const { return SpriteBank; }

u32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
	const SFontArea* area = c ? areaOf(*c) : nullptr;
	return area ? area->spriteno : 0;
}

} // namespace gui
} // namespace ruv

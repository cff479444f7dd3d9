#include "community/graphics/CVidoFont.h"

#include "community/CVido.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/CVidoImage.h"
#include "online/port/QuillonPort.h"

#include <cstring>

namespace
{
// code points 0x80 to 0xFF; 160 where the font has no glyph
const unsigned char kMapCharExt[128] = {
	// 0x80 to 0x9F
	160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160,
	160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160,
	// 0xA0 to 0xBF
	160, 212, 160, 214, 213, 215, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160,
	218, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 160, 209,
	// 0xC0 to 0xDF
	161, 162, 163, 164, 165, 160, 160, 210, 166, 167, 168, 169, 170, 171, 172, 173,
	160, 183, 174, 175, 176, 177, 178, 160, 160, 179, 180, 181, 182, 160, 160, 207,
	// 0xE0 to 0xFF
	184, 185, 186, 187, 188, 160, 160, 211, 189, 190, 191, 192, 193, 194, 195, 196,
	160, 206, 197, 198, 199, 200, 201, 160, 160, 202, 203, 204, 205, 57, 48, 34,
};

// frame modules of the characters the number drawing uses
const int kMinusGlyph = 13;
const int kCommaGlyph = 12;
const int kDotGlyph = 14;
const int kSpaceGlyph = 0;
const int kDigitGlyph = 16;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

int textLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }
} // namespace

CVidoFont::CVidoFont()
	: m_image(nullptr), m_sprite(nullptr), m_lineSpacing(4), m_charSpacing(1), m_owns(false), m_lineCount(0),
	  m_subStart(-1), m_subEnd(-1), m_width(0), m_height(0), m_colour(0xFFFFFFFFu), m_scroll(0), m_noSeparator(false), m_overflow(false)
{
	std::memset(m_lineEnds, 0, sizeof(m_lineEnds));
	TakeWidths();
}

CVidoFont::~CVidoFont()
{
	// what InitFont took is the font's as much as what Load made
	delete m_sprite;
	delete m_image;
}

void CVidoFont::Load(const char* spriteName, const char* imageName)
{
	m_owns = true;
	delete m_sprite;
	m_sprite = new CVidoASprite(spriteName, imageName, 1, false);
	TakeWidths();
}

void CVidoFont::InitFont(CVidoASprite* sprite, vido::CVidoIndexedImage* image)
{
	if (m_sprite != sprite)
		delete m_sprite;
	if (m_image != image)
		delete m_image;
	m_sprite = sprite;
	m_image = image;
	TakeWidths();
	if (m_sprite)
		m_sprite->SetImage(image, true);
	if (image)
	{
		image->EnableColorKey(true);
		const unsigned short* palette = image->GetPaletteData();
		image->SetColorKey(palette ? palette[0] : 0);
	}
}

vido::CVidoImage* CVidoFont::GetImage() const { return m_sprite ? m_sprite->GetImage() : nullptr; }

int CVidoFont::GlyphWidth(int glyph) const { return glyph >= 0 && glyph < 256 ? m_widths[glyph] : 0; }

void CVidoFont::TakeWidths()
{
	// the widths of frame 0's modules, read once: every measure and layout adds them up
	for (int g = 0; g < 256; ++g)
		m_widths[g] = m_sprite ? m_sprite->GetFrameModuleWidth(0, g) : 0;
}

int CVidoFont::SpaceWidth() const { return m_charSpacing + GlyphWidth(0); }

int CVidoFont::BaseHeight() const { return m_sprite ? m_sprite->GetModuleHeight(0) : 0; }

void CVidoFont::SetLineSpacingToDefault() { m_lineSpacing = BaseHeight() >> 1; }

int CVidoFont::GetLineHeight() const { return m_lineSpacing + BaseHeight(); }

int CVidoFont::MapChar(int cp)
{
	if (cp >= 0 && cp < 128)
		return cp;
	if (cp >= 128 && cp < 256)
		return kMapCharExt[cp - 128];
	if (cp == 0x2122)
		return 216;
	if (cp == 0x20AC)
		return 213;
	if (cp == 0x2022)
		return 217;
	return FALLBACK_GLYPH;
}

int CVidoFont::GlyphModule(int glyph)
{
	if (glyph < 32)
		return -1;
	return glyph < 128 ? glyph - 32 : glyph;
}

int CVidoFont::GetChar(const char* text, int& index) const
{
	const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
	const unsigned char b0 = t[index];
	if (b0 < 128)
		return b0;
	// the second byte is looked at before the third: a terminator there ends the text
	const unsigned char b1 = t[index + 1];
	if ((b0 & 0xE0) == 0xE0 && continuation(b1) && continuation(t[index + 2]))
	{
		index += 2;
		return MapChar(((b0 << 12) & 0xFFFF) | ((b1 & 0x3F) << 6) | (t[index] & 0x3F));
	}
	if ((b0 & 0xC0) == 0xC0 && continuation(b1))
	{
		index += 1;
		return MapChar(((b0 & 0x3F) << 6) | (b1 & 0x3F));
	}
	return FALLBACK_GLYPH;
}

void CVidoFont::Range(const char* text, int& begin, int& end) const
{
	const int length = textLength(text);
	begin = m_subStart > 0 ? m_subStart : 0;
	end = m_subEnd >= 0 && m_subEnd < length ? m_subEnd : length;
	if (begin > end)
		begin = end;
}

void CVidoFont::UpdateStringSizeEN(const char* text)
{
	m_width = 0;
	m_height = BaseHeight();
	// a font whose sprite holds no frames has nothing to measure
	if (!text || !m_sprite || m_sprite->GetFrameCount() == 0)
	{
		m_height = 0;
		return;
	}
	int sum = 0, begin, end;
	Range(text, begin, end);
	for (int i = begin; i < end; ++i)
	{
		const int c = GetChar(text, i);
		if (c == ' ')
			sum += SpaceWidth();
		else if (c == '\n')
		{
			if (sum > m_width)
				m_width = sum;
			m_height += m_lineSpacing + BaseHeight();
			sum = 0;
		}
		else if (c >= 32)
			sum += m_charSpacing + GlyphWidth(GlyphModule(c));
	}
	if (sum > m_width)
		m_width = sum;
}

void CVidoFont::DrawString(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor)
{
	if (!g)
		return;
	g->EnableTextureBlend(true);
	g->SetARGBColor(m_colour);
	DrawStringEN(g, text, x, y, anchor, false);
	g->EnableTextureBlend(false);
}

void CVidoFont::DrawStringEN(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, bool dash)
{
	if (!g || !text || !m_sprite || m_sprite->GetFrameCount() == 0)
		return;
	if (anchor & (ANCHOR_HCENTER | ANCHOR_VCENTER | ANCHOR_RIGHT | ANCHOR_BOTTOM))
	{
		UpdateStringSizeEN(text);
		if (anchor & ANCHOR_RIGHT)
			x -= m_width;
		else if (anchor & ANCHOR_HCENTER)
			x -= m_width >> 1;
		if (anchor & ANCHOR_BOTTOM)
			y -= m_height;
		else if (anchor & ANCHOR_VCENTER)
			y -= m_height >> 1;
	}
	x += m_charSpacing >> 1;
	int pen = x, begin, end;
	Range(text, begin, end);
	for (int i = begin; i < end; ++i)
	{
		const int c = GetChar(text, i);
		if (c == ' ')
			pen += SpaceWidth();
		else if (c == '\n')
		{
			pen = x;
			y += m_lineSpacing + BaseHeight();
		}
		else if (c >= 32)
		{
			const int m = GlyphModule(c);
			if (dash && m == kMinusGlyph)
				m_sprite->PaintFModule(g, kMinusGlyph, 0, pen, y + 3, 0, 0, 0);
			else
				m_sprite->PaintFModule(g, 0, m, pen, y, 0, 0, 0);
			pen += m_charSpacing + GlyphWidth(m);
		}
	}
}

void CVidoFont::EndDots(char* copy)
{
	const size_t n = std::strlen(copy);
	if (n > 3 && copy[n - 3] == ' ' && copy[n - 2] == '.' && copy[n - 1] == '.')
		copy[n - 3] = '.';
}

void CVidoFont::ShortenBack(char* copy, int maxWidth)
{
	int n = static_cast<int>(std::strlen(copy));
	// an empty text has nothing to cut (and no room for a dot)
	if (n == 0)
		return;
	if (n < 2)
		copy[0] = '.';
	else
	{
		copy[n - 2] = '.';
		copy[n - 1] = '\0';
	}
	UpdateStringSizeEN(copy);
	while (m_width > maxWidth)
	{
		n = static_cast<int>(std::strlen(copy));
		if (n > 3)
		{
			copy[n - 3] = '.';
			copy[n - 2] = '.';
			copy[n - 1] = '\0';
		}
		else if (n == 3)
		{
			if (copy[1] == '.' && copy[2] == '.')
				copy[2] = '\0';
			else
				copy[1] = copy[2] = '.';
		}
		else if (n == 2)
		{
			if (copy[0] == '.' && copy[1] == '.')
				copy[1] = '\0';
			else
				copy[0] = copy[1] = '.';
		}
		else if (n == 1 && copy[0] != '.')
			copy[0] = '.';
		else
			break;
		UpdateStringSizeEN(copy);
	}
}

void CVidoFont::ShortenFront(char* copy, int maxWidth)
{
	int n = static_cast<int>(std::strlen(copy));
	if (n > 0)
	{
		std::memmove(copy, copy + 1, static_cast<size_t>(n));
		--n;
	}
	for (int i = 0; i < 2 && i < n; ++i)
		copy[i] = '.';
	UpdateStringSizeEN(copy);
	while (m_width > maxWidth)
	{
		n = static_cast<int>(std::strlen(copy));
		if (n > 3)
		{
			std::memmove(copy, copy + 1, static_cast<size_t>(n));
			copy[1] = '.';
		}
		else if (n >= 2)
		{
			if (copy[0] == '.' && copy[1] == '.')
				std::memmove(copy, copy + 1, static_cast<size_t>(n));
			else
				copy[0] = copy[1] = '.';
		}
		else if (n == 1 && copy[0] != '.')
			copy[0] = '.';
		else
			break;
		UpdateStringSizeEN(copy);
	}
}

char* CVidoFont::Cut(const char* text, int maxWidth, bool atStart)
{
	if (!text)
		return nullptr;
	// the whole copy is measured, whatever substring is set for drawing
	const int saveStart = m_subStart, saveEnd = m_subEnd;
	m_subStart = m_subEnd = -1;
	char* copy = vido::QL_API_STRNEW(text);
	UpdateStringSizeEN(copy);
	if (m_width > maxWidth)
	{
		if (atStart)
			ShortenFront(copy, maxWidth);
		else
			ShortenBack(copy, maxWidth);
	}
	EndDots(copy);
	m_subStart = saveStart;
	m_subEnd = saveEnd;
	return copy;
}

void CVidoFont::DrawString(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
	char* copy = CutEnd(text, maxWidth);
	if (!copy)
		return;
	DrawString(g, copy, x, y, anchor);
	delete[] copy;
}

void CVidoFont::DrawStringEx(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, int maxWidth)
{
	char* copy = CutStart(text, maxWidth);
	if (!copy)
		return;
	DrawString(g, copy, x, y, anchor);
	delete[] copy;
}

int CVidoFont::Separator() const
{
	const int language = g_pVidoInstance ? g_pVidoInstance->GetLanguage() : 0;
	if (language == 2)
		return kDotGlyph;
	if (language >= 3 && language <= 5)
		return kSpaceGlyph;
	return kCommaGlyph;
}

int CVidoFont::MeasureDigits(unsigned long long value)
{
	m_noSeparator = false;
	int sum = 0, digits = 0;
	do
	{
		sum += m_charSpacing + GlyphWidth(static_cast<int>(value % 10) + kDigitGlyph);
		value /= 10;
		++digits;
	} while (value > 0);
	if (digits >= 4)
	{
		const int language = g_pVidoInstance ? g_pVidoInstance->GetLanguage() : 0;
		if ((language == 3 || language == 5) && digits == 4)
			m_noSeparator = true;
		else
			sum += (m_charSpacing + GlyphWidth(Separator())) * ((digits - 1) / 3);
	}
	return sum;
}

// the magnitude is taken in 64 bits: INT_MIN has none in int
static unsigned long long magnitude(int number)
{
	const long long wide = number;
	return static_cast<unsigned long long>(wide < 0 ? -wide : wide);
}

void CVidoFont::UpdateStringSize(int number)
{
	m_noSeparator = false;
	m_width = 0;
	m_height = BaseHeight();
	if (!m_sprite || m_sprite->GetFrameCount() == 0)
	{
		m_height = 0;
		return;
	}
	const int sign = number < 0 ? m_charSpacing + GlyphWidth(kMinusGlyph) : 0;
	m_width = sign + MeasureDigits(magnitude(number));
}

void CVidoFont::DrawNumber(vido::CVidoGraphics* g, int number, int x, int y, int anchor)
{
	if (!g || !m_sprite || m_sprite->GetFrameCount() == 0)
		return;
	unsigned long long value = magnitude(number);
	m_width = MeasureDigits(value);
	m_height = BaseHeight();
	if (anchor & ANCHOR_RIGHT)
		x -= m_width;
	else if (anchor & ANCHOR_HCENTER)
		x -= m_width >> 1;
	if (anchor & ANCHOR_BOTTOM)
		y -= m_height;
	else if (anchor & ANCHOR_VCENTER)
		y -= m_height >> 1;
	const int separator = Separator();
	int pen = x + m_width;
	for (int k = 0;; ++k)
	{
		int glyph;
		if (k % 4 == 3)
		{
			glyph = separator;
			if (glyph == kSpaceGlyph && m_noSeparator)
				continue;
		}
		else
		{
			glyph = static_cast<int>(value % 10) + kDigitGlyph;
			value /= 10;
		}
		pen -= m_charSpacing + GlyphWidth(glyph);
		m_sprite->PaintFModule(g, 0, glyph, pen, y, 0, 0, 0);
		if (k % 4 != 3 && value == 0)
			break;
	}
	if (number < 0)
		m_sprite->PaintFModule(g, 0, kMinusGlyph, pen - m_charSpacing - GlyphWidth(kMinusGlyph), y, 0, 0, 0);
}

void CVidoFont::DrawScrollString(vido::CVidoGraphics* g, const char* text, int x, int y, int width)
{
	if (!g)
		return;
	g->SaveClip();
	g->SetClip(x, y, width, BaseHeight());
	m_scroll += 1;
	if (m_width + width / 2 < m_scroll || m_scroll < 0)
		m_scroll = 0;
	DrawString(g, text, x + width / 2 - m_scroll, y, ANCHOR_LEFT | ANCHOR_TOP);
	g->LoadClip();
}

bool CVidoFont::Layout(const char* text, int maxWidth, int x, int y, int linkStart, int linkEnd, int* out)
{
	const int length = textLength(text);
	int lineX = 0, lastSpaceX = 0, line = 0, lineY = 0;
	const int step = m_lineSpacing + BaseHeight();
	m_width = 0;
	for (int i = 0; i < length; ++i)
	{
		const int prev = i - 1;
		if (out)
		{
			if (i == linkStart)
			{
				out[0] = x + lineX;
				out[1] = y + lineY;
			}
			else if (i == linkEnd)
			{
				out[2] = x + lineX;
				out[3] = y + lineY;
			}
		}
		int c = GetChar(text, i);
		if (c == ' ')
		{
			m_lineEnds[line] = i;
			lineX += SpaceWidth();
			lastSpaceX = lineX;
			if (lineX < maxWidth)
				continue;
			// handled once more as glyph 0 below
		}
		else if (c == '\n')
		{
			m_lineEnds[line] = i;
			// the table has room for so many lines: the layout ends there
			if (line + 1 >= MAX_LINES)
			{
				m_lineCount = MAX_LINES;
				return false;
			}
			line += 1;
			lineX = 0;
			lastSpaceX = 0;
			lineY += step;
			continue;
		}
		else if (c < 32)
			continue;
		lineX += m_charSpacing + GlyphWidth(GlyphModule(c));
		m_width = lineX;
		if (lineX <= maxWidth)
			continue;
		if (lastSpaceX != 0)
		{
			lineX -= lastSpaceX + m_charSpacing;
			m_width = lastSpaceX;
		}
		else
		{
			m_lineEnds[line] = prev;
			i = prev;
			lineX = 0;
		}
		if (line + 1 >= MAX_LINES)
		{
			m_lineCount = MAX_LINES;
			return false;
		}
		lastSpaceX = 0;
		line += 1;
		lineY += step;
	}
	m_lineEnds[line] = length;
	m_lineCount = line + 1;
	if (out && linkEnd == length)
	{
		out[2] = x + lineX;
		out[3] = y + lineY;
	}
	return true;
}

int CVidoFont::InitPage(const char* text, int maxWidth)
{
	m_overflow = !Layout(text, maxWidth, 0, 0, -1, -1, nullptr);
	return m_lineCount;
}

void CVidoFont::InitLinkPosition(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out)
{
	if (!text || !out)
		return;
	m_overflow = !Layout(text, maxWidth, x, y, linkStart, linkEnd, out);
}

void CVidoFont::DrawPage(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, int maxLines)
{
	if (!g || !text)
		return;
	const int n = maxLines > 0 && maxLines < m_lineCount ? maxLines - 1 : m_lineCount;
	const int h = m_lineSpacing + BaseHeight();
	if (anchor & ANCHOR_BOTTOM)
		y += h * (1 - n);
	else if (anchor & ANCHOR_VCENTER)
		y -= (h * (n - 1)) >> 1;
	const int length = textLength(text);
	const int clipTop = g->GetClipY();
	const int clipBottom = clipTop + g->GetClipHeight();
	for (int i = 0; i < n; ++i)
	{
		// the layout may be of another text: its positions are held inside this one
		int start = i == 0 ? 0 : m_lineEnds[i - 1] + 1;
		int end = m_lineEnds[i];
		if (end > length)
			end = length;
		if (end < 0)
			end = 0;
		else if (end < length && text[end] != ' ' && text[end] != '\n')
			end += 1;
		if (start > end)
			start = end;
		if (y + h * (i + 1) < clipTop || y + h * (i - 1) > clipBottom)
			continue;
		SetSubString(start, end);
		DrawString(g, text, x, y + h * i, anchor);
	}
	SetSubString(-1, -1);
	if (m_lineCount > n || m_overflow)
		DrawString(g, "...", x, y + h * n, anchor);
}

#ifndef VIDO_GRAPHICS_CVIDO_FONT_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_FONT_H_INCLUDED

// The community UI's sprite font: frame 0 of a sprite holds one glyph per
// character code. Texts are UTF-8, decoded and mapped to glyph codes; the font
// measures and draws texts with anchors, cuts them to a width with dots, wraps
// them into pages, finds a link inside a wrapped text, scrolls a text through a
// box and draws numbers with the UI language's digit-group separator. Every
// loop stops at the text's terminator and at the end of the line-end table.

class CVidoASprite;

namespace vido
{
class CVidoGraphics;
class CVidoImage;
class CVidoIndexedImage;
} // namespace vido

class CVidoFont
{
public:
	enum
	{
		ANCHOR_HCENTER = 1,
		ANCHOR_VCENTER = 2,
		ANCHOR_LEFT = 4,
		ANCHOR_RIGHT = 8,
		ANCHOR_TOP = 16,
		ANCHOR_BOTTOM = 32,
		MAX_LINES = 1000,
		//! Glyph drawn for characters without a mapping.
		FALLBACK_GLYPH = 160
	};

	CVidoFont();
	~CVidoFont();

	void Load(const char* spriteName, const char* imageName);
	void InitFont(CVidoASprite* sprite, vido::CVidoIndexedImage* image);
	vido::CVidoImage* GetImage() const;
	CVidoASprite* GetSprite() const { return m_sprite; }

	int GetLineSpacing() const { return m_lineSpacing; }
	void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
	void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
	int GetCharSpacing() const { return m_charSpacing; }
	void SetLineSpacingToDefault();
	int GetLineHeight() const;
	void SetFontColor(int argb) { m_colour = static_cast<unsigned>(argb); }
	void SetSubString(int start, int end)
	{
		m_subStart = start;
		m_subEnd = end;
	}

	//! The glyph code of the character at index; index is left on its last byte.
	int GetChar(const char* text, int& index) const;
	//! The glyph code of a code point.
	static int MapChar(int codePoint);

	void UpdateStringSizeEN(const char* text);
	void UpdateStringSize(const char* text, bool) { UpdateStringSizeEN(text); }
	void UpdateStringSize(int number);
	int GetStringSize() const { return m_width; }
	int GetStringHeight() const { return m_height; }

	void DrawString(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor);
	void DrawStringEN(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, bool dash);
	//! Cut at the end with dots to maxWidth.
	void DrawString(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
	//! Cut at the start with dots to maxWidth (text being edited).
	void DrawStringEx(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, int maxWidth);
	void DrawNumber(vido::CVidoGraphics* g, int number, int x, int y, int anchor);
	void DrawScrollString(vido::CVidoGraphics* g, const char* text, int x, int y, int width);

	int InitPage(const char* text, int maxWidth);
	void DrawPage(vido::CVidoGraphics* g, const char* text, int x, int y, int anchor, int maxLines);
	void InitLinkPosition(const char* text, int x, int y, int maxWidth, int linkStart, int linkEnd, int* out);
	int GetLineCount() const { return m_lineCount; }
	int GetLineEnd(int line) const { return line >= 0 && line < MAX_LINES ? m_lineEnds[line] : 0; }

	void AdjustTextSpace() {}
	void RestoreTextSpace() {}

	//! The text cut to maxWidth as DrawString and DrawStringEx draw it (a new
	//! array, released with delete[]); null for a null text.
	char* CutEnd(const char* text, int maxWidth) { return Cut(text, maxWidth, false); }
	char* CutStart(const char* text, int maxWidth) { return Cut(text, maxWidth, true); }

private:
	CVidoFont(const CVidoFont&) = delete;
	CVidoFont& operator=(const CVidoFont&) = delete;
	//! Width of a glyph code (frame module of frame 0).
	int GlyphWidth(int glyph) const;
	void TakeWidths();
	//! The frame module that draws a glyph code; -1 for none.
	static int GlyphModule(int glyph);
	int SpaceWidth() const;
	int BaseHeight() const;
	//! The byte range the measuring and drawing loops run over.
	void Range(const char* text, int& begin, int& end) const;
	//! InitPage's layout, with the link's corners when out is given; false when
	//! it stopped at the end of the line-end table.
	bool Layout(const char* text, int maxWidth, int x, int y, int linkStart, int linkEnd, int* out);
	int MeasureDigits(unsigned long long value);
	static void EndDots(char* copy);
	char* Cut(const char* text, int maxWidth, bool atStart);
	//! The end cut's steps: the last bytes become dots until the copy fits.
	void ShortenBack(char* copy, int maxWidth);
	//! The start cut's steps: the first bytes give way to ".." until the copy fits.
	void ShortenFront(char* copy, int maxWidth);
	int Separator() const;

	vido::CVidoIndexedImage* m_image;
	CVidoASprite* m_sprite;
	int m_lineSpacing;
	int m_charSpacing;
	bool m_owns; //!< kept for the record; the destructor frees what the font holds
	int m_lineEnds[MAX_LINES];
	int m_lineCount;
	int m_subStart;
	int m_subEnd;
	int m_width;
	int m_height;
	unsigned m_colour;
	int m_scroll;
	bool m_noSeparator;
	//! The last layout stopped at the end of the line-end table.
	bool m_overflow;
	//! Widths of the glyph modules 0 to 255 of the sprite's frame 0.
	int m_widths[256];
};

#endif

// UTF-8 bytes through the sprite font with the writers' test font: character
// decoding, measuring, both cuts, page layout and drawing, link positions and
// numbers. Positions stay inside the text and layouts inside their table.
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "fuzz/VidoFuzzCommon.h"
#include "tools/writers/VidoResourceWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

CVidoFont& font()
{
	static CVidoFont* f = [] {
		static const std::string bytes = kvtest::vidoFontSprite();
		CVidoFont* made = new CVidoFont();
		made->InitFont(new CVidoASprite(bytes.data(), static_cast<int>(bytes.size()), 0), nullptr);
		return made;
	}();
	return *f;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 4)
		return 0;
	// the first bytes choose widths and positions, the rest is the text
	const int width = data[0] * 2 - 60;
	const int spacing = static_cast<int8_t>(data[1]) % 8;
	const int linkStart = data[2], linkEnd = data[2] + data[3];
	std::vector<char> text(data + 4, data + size);
	text.push_back('\0');
	const int length = static_cast<int>(std::strlen(text.data()));
	CVidoFont& f = font();
	f.SetCharSpacing(spacing);
	kvfuzz::VidoCountingGraphics g;
	g.SetClip(0, 0, 480, 320);

	for (int i = 0; i < length; ++i)
	{
		const int glyph = f.GetChar(text.data(), i);
		if (i >= length || glyph < 0 || glyph > 255)
			__builtin_trap();
	}
	f.UpdateStringSizeEN(text.data());
	f.SetSubString(data[2] % (length + 2) - 1, data[3] % (length + 2) - 1);
	f.DrawString(&g, text.data(), 0, 0, data[0] & 0x2B);
	f.SetSubString(-1, -1);
	for (char* cut : {f.CutEnd(text.data(), width), f.CutStart(text.data(), width)})
	{
		if (!cut || static_cast<int>(std::strlen(cut)) > length)
			__builtin_trap();
		delete[] cut;
	}
	f.DrawString(&g, text.data(), 5, 5, 0, width);
	f.DrawStringEx(&g, text.data(), 5, 5, 0, width);
	const int lines = f.InitPage(text.data(), width);
	if (lines < 1 || lines > CVidoFont::MAX_LINES)
		__builtin_trap();
	for (int l = 0; l < lines; ++l)
		if (f.GetLineEnd(l) > length || f.GetLineEnd(l) < -1)
			__builtin_trap();
	f.DrawPage(&g, text.data(), 0, 0, data[1] & 0x22, data[1] % 7 - 1);
	int out[4] = {};
	f.InitLinkPosition(text.data(), 3, 4, width, linkStart, linkEnd, out);
	f.DrawPage(&g, "x", 0, 0, 0, -1);
	int number;
	std::memcpy(&number, data, 4);
	f.DrawNumber(&g, number, 100, 100, data[0] & 0x29);
	f.UpdateStringSize(number);
	f.UpdateStringSizeEN(text.data());
	f.DrawScrollString(&g, text.data(), 10, 10, width);
	return 0;
}

#include "tools/writers/FontWriter.h"

namespace kvtest
{

MarkerFont layoutMarkerFont(int width, int height, int glyphHeight, const std::vector<FontGlyph>& glyphs,
	const MarkerColors& colors)
{
	MarkerFont font;
	font.image.width = width;
	font.image.height = height;
	font.image.pixels.assign((size_t)width * height, colors.background);

	int x = 0, y = 0;
	for (const FontGlyph& g : glyphs)
	{
		if (x + g.width > width - 1)
		{
			x = 0;
			y += glyphHeight + 1;
		}
		if (y + glyphHeight > height - 1)
			break;
		for (int row = 0; row < glyphHeight && row < (int)g.rows.size(); ++row)
			for (int col = 0; col < g.width && col < (int)g.rows[row].size(); ++col)
			{
				const char p = g.rows[row][col];
				if (p == '#')
					font.image.set(x + col, y + row, colors.ink);
				else if (p == '+')
					font.image.set(x + col, y + row, colors.shadow);
			}
		font.image.set(x, y, colors.upperLeft);
		font.image.set(x + g.width, y + glyphHeight, colors.lowerRight);
		font.rects.push_back(GlyphRect{x, y, x + g.width, y + glyphHeight});
		x += g.width;
	}
	if (width >= 3 && height >= 1)
	{
		font.image.set(1, 0, colors.lowerRight);
		font.image.set(2, 0, colors.background);
	}
	return font;
}

namespace
{

void le16(std::string& s, uint32_t v)
{
	s += (char)(v & 0xFF);
	s += (char)((v >> 8) & 0xFF);
}

void le32(std::string& s, uint32_t v)
{
	le16(s, v & 0xFFFF);
	le16(s, v >> 16);
}

std::string xmlEscape(const std::string& s)
{
	std::string out;
	for (char c : s)
	{
		switch (c)
		{
		case '&': out += "&amp;"; break;
		case '<': out += "&lt;"; break;
		case '>': out += "&gt;"; break;
		case '"': out += "&quot;"; break;
		default: out += c;
		}
	}
	return out;
}

} // namespace

std::string writeBMP4(const MarkerImage& image, const std::vector<uint32_t>& palette, uint32_t pixelsPerMetre)
{
	const uint32_t rowBytes = ((uint32_t)image.width * 4 + 31) / 32 * 4;
	const uint32_t dataSize = rowBytes * (uint32_t)image.height;
	const uint32_t offset = 14 + 40 + 4 * (uint32_t)palette.size();

	std::string s = "BM";
	le32(s, offset + dataSize);
	le32(s, 0);
	le32(s, offset);
	le32(s, 40);
	le32(s, (uint32_t)image.width);
	le32(s, (uint32_t)image.height);
	le16(s, 1);
	le16(s, 4);
	le32(s, 0);
	le32(s, dataSize);
	le32(s, pixelsPerMetre);
	le32(s, pixelsPerMetre);
	le32(s, (uint32_t)palette.size());
	le32(s, (uint32_t)palette.size());
	for (uint32_t c : palette)
	{
		s += (char)(c & 0xFF);
		s += (char)((c >> 8) & 0xFF);
		s += (char)((c >> 16) & 0xFF);
		s += (char)0;
	}
	auto indexOf = [&](uint32_t c) {
		for (size_t i = 0; i < palette.size(); ++i)
			if ((palette[i] & 0xFFFFFF) == (c & 0xFFFFFF))
				return (uint32_t)i;
		return 0u;
	};
	for (int y = image.height - 1; y >= 0; --y)
	{
		std::string row(rowBytes, '\0');
		for (int x = 0; x < image.width; ++x)
		{
			const uint32_t i = indexOf(image.at(x, y));
			row[x / 2] = (char)((uint8_t)row[x / 2] | (x & 1 ? i : i << 4));
		}
		s += row;
	}
	return s;
}

std::string writeFontXML(const std::vector<FontXMLTexture>& textures, const std::vector<FontXMLChar>& chars,
	const std::string& type)
{
	std::string s = "<?xml version=\"1.0\"?>\n<font type=\"" + xmlEscape(type) + "\">\n";
	for (const FontXMLTexture& t : textures)
	{
		s += "\t<Texture index=\"" + xmlEscape(t.index) + "\" filename=\"" + xmlEscape(t.filename) + "\"";
		if (!t.hasAlpha.empty())
			s += " hasAlpha=\"" + xmlEscape(t.hasAlpha) + "\"";
		s += " />\n";
	}
	for (const FontXMLChar& c : chars)
	{
		s += "\t<c";
		if (c.hasC)
			s += " c=\"" + xmlEscape(c.c) + "\"";
		s += " r=\"" + xmlEscape(c.r) + "\" u=\"" + std::to_string(c.u) + "\" o=\"" + std::to_string(c.o) +
			"\" i=\"" + std::to_string(c.i) + "\" />\n";
	}
	s += "</font>\n";
	return s;
}

} // namespace kvtest

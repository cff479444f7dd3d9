#include "tools/writers/BitmapFontWriter.h"

namespace kvtest
{

namespace
{
void be32(std::string& out, uint32_t v)
{
	out += static_cast<char>(v >> 24);
	out += static_cast<char>(v >> 16);
	out += static_cast<char>(v >> 8);
	out += static_cast<char>(v);
}
void be16(std::string& out, unsigned v)
{
	out += static_cast<char>(v >> 8);
	out += static_cast<char>(v);
}
} // namespace

std::string bitmapFontPackets(const std::vector<uint32_t>& pixels)
{
	std::string out;
	size_t i = 0;
	while (i < pixels.size())
	{
		size_t run = 1;
		while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i])
			++run;
		if (run >= 2)
		{
			out += static_cast<char>(0x80 | (run - 1));
			be32(out, pixels[i]);
			i += run;
			continue;
		}
		size_t lit = 1;
		while (i + lit < pixels.size() && lit < 128 &&
		       !(i + lit + 1 < pixels.size() && pixels[i + lit] == pixels[i + lit + 1]))
			++lit;
		out += static_cast<char>(lit - 1);
		for (size_t k = 0; k < lit; ++k)
			be32(out, pixels[i + k]);
		i += lit;
	}
	return out;
}

std::string bitmapFontFile(const BitmapFont& font)
{
	std::vector<std::string> records;
	for (const BitmapFontGlyph& g : font.glyphs)
	{
		if (g.empty)
		{
			records.emplace_back();
			continue;
		}
		std::string r;
		be16(r, static_cast<unsigned>(g.left));
		be16(r, static_cast<unsigned>(g.right));
		r += bitmapFontPackets(g.pixels);
		if (g.record_adjust > 0)
			r += std::string(static_cast<size_t>(g.record_adjust), '\x7F');
		else if (g.record_adjust < 0 && static_cast<size_t>(-g.record_adjust) <= r.size())
			r.resize(r.size() - static_cast<size_t>(-g.record_adjust));
		records.push_back(r);
	}
	const uint32_t n = static_cast<uint32_t>(font.glyphs.size());
	std::string out(12, '\0');
	be32(out, font.count_override >= 0 ? static_cast<uint32_t>(font.count_override) : n);
	be32(out, font.width);
	be32(out, font.height);
	be32(out, font.ascent);
	be32(out, font.scale_base);
	be32(out, font.spacing);
	be32(out, font.first_code);
	uint32_t at = (n + 11) * 4;
	for (const std::string& r : records)
	{
		be32(out, at);
		at += static_cast<uint32_t>(r.size());
	}
	be32(out, at);
	for (const std::string& r : records)
		out += r;
	return out;
}

} // namespace kvtest

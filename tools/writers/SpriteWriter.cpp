#include "tools/writers/SpriteWriter.h"

#include "tools/writers/TgaWriter.h"

#include <algorithm>

namespace kvtest
{

namespace
{
// Fields in either order; the pixel offset, palettes and pixels are always little-endian.
struct Out
{
	std::string s;
	bool big;

	void u8(uint32_t v) { s.push_back((char)(uint8_t)v); }
	void u16(uint32_t v)
	{
		if (big)
		{
			u8(v >> 8);
			u8(v);
		}
		else
		{
			u8(v);
			u8(v >> 8);
		}
	}
	void u32(uint32_t v)
	{
		if (big)
		{
			u16(v >> 16);
			u16(v);
		}
		else
		{
			u16(v);
			u16(v >> 16);
		}
	}
	void le32(uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
			u8(v >> (8 * i));
	}
};
} // namespace

std::string SpriteWriter::build(bool bigEndian) const
{
	size_t fmCount = 0, afCount = 0;
	for (const Frame& f : frames)
		fmCount += f.fmodules.size();
	for (const Anim& a : anims)
		afCount += a.aframes.size();
	const uint32_t imageOff = 56;
	const uint32_t moduleOff = imageOff + 20 * (uint32_t)images.size();
	const uint32_t rectOff = moduleOff + 10 * (uint32_t)modules.size();
	const uint32_t frameOff = rectOff + 16 * (uint32_t)frames.size();
	const uint32_t fmOff = frameOff + 28 * (uint32_t)frames.size();
	const uint32_t animOff = fmOff + 8 * (uint32_t)fmCount;
	const uint32_t afOff = animOff + 12 * (uint32_t)anims.size();
	uint32_t tail = afOff + 9 * (uint32_t)afCount;

	// names, then per image its palette header, entries and pixels
	std::string tailBytes;
	std::vector<uint32_t> frameNames, animNames, paletteHeaders, pixelOffsets;
	for (const Frame& f : frames)
	{
		frameNames.push_back(tail + (uint32_t)tailBytes.size());
		tailBytes += f.name + std::string(1, '\0');
	}
	for (const Anim& a : anims)
	{
		animNames.push_back(tail + (uint32_t)tailBytes.size());
		tailBytes += a.name + std::string(1, '\0');
	}
	for (const Image& im : images)
	{
		Out p{std::string(), false};
		const uint32_t header = tail + (uint32_t)tailBytes.size();
		paletteHeaders.push_back(header);
		p.le32((uint32_t)im.palette.size());
		p.le32(header + 8);
		for (uint32_t c : im.palette)
			p.le32(c);
		pixelOffsets.push_back(header + (uint32_t)p.s.size());
		p.s.append(im.pixels.begin(), im.pixels.end());
		tailBytes += p.s;
	}

	Out o{std::string(), bigEndian};
	const uint32_t header[14] = {(uint32_t)images.size(), (uint32_t)modules.size(), (uint32_t)frames.size(),
		(uint32_t)frames.size(), (uint32_t)fmCount, (uint32_t)anims.size(), (uint32_t)afCount, imageOff, moduleOff,
		rectOff, frameOff, fmOff, animOff, afOff};
	for (uint32_t w : header)
		o.u32(w);
	for (size_t i = 0; i < images.size(); ++i)
	{
		o.u32((uint32_t)images[i].width);
		o.u32((uint32_t)images[i].height);
		o.u32(0);
		o.u32(paletteHeaders[i]);
		o.le32(pixelOffsets[i]);
	}
	for (const Module& m : modules)
	{
		o.u8(m.type);
		o.u8(m.image);
		o.u16((uint16_t)m.x);
		o.u16((uint16_t)m.y);
		o.u16((uint16_t)m.width);
		o.u16((uint16_t)m.height);
	}
	std::vector<std::array<int32_t, 4>> bounds;
	for (const Frame& f : frames)
	{
		std::array<int32_t, 4> b = {f.left, f.right, f.top, f.bottom};
		if (!b[0] && !b[1] && !b[2] && !b[3] && !f.fmodules.empty())
		{
			b = {INT32_MAX, INT32_MIN, INT32_MAX, INT32_MIN};
			for (const FModule& fm : f.fmodules)
			{
				const Module& m = modules.at(fm.module);
				b[0] = std::min(b[0], (int32_t)fm.x);
				b[1] = std::max(b[1], (int32_t)(fm.x + m.width));
				b[2] = std::min(b[2], (int32_t)fm.y);
				b[3] = std::max(b[3], (int32_t)(fm.y + m.height));
			}
		}
		bounds.push_back(b);
		for (int32_t v : b)
			o.u32((uint32_t)v);
	}
	uint16_t fmFirst = 0;
	for (size_t i = 0; i < frames.size(); ++i)
	{
		o.u16((uint16_t)frames[i].fmodules.size());
		o.u16(0);
		for (int32_t v : bounds[i])
			o.u32((uint32_t)v);
		o.u16(fmFirst);
		o.u16((uint16_t)i);
		o.u32(frameNames[i]);
		fmFirst = (uint16_t)(fmFirst + frames[i].fmodules.size());
	}
	for (const Frame& f : frames)
		for (const FModule& fm : f.fmodules)
		{
			o.u16(fm.module);
			o.u16((uint16_t)fm.x);
			o.u16((uint16_t)fm.y);
			o.u8(0);
			o.u8(fm.flags);
		}
	uint16_t afFirst = 0;
	for (size_t i = 0; i < anims.size(); ++i)
	{
		o.u16((uint16_t)anims[i].aframes.size());
		o.u16(afFirst);
		o.u32(0);
		o.u32(animNames[i]);
		afFirst = (uint16_t)(afFirst + anims[i].aframes.size());
	}
	for (const Anim& a : anims)
		for (const AFrame& af : a.aframes)
		{
			o.u16(af.frame);
			o.u16(af.duration);
			o.u16((uint16_t)af.x);
			o.u16((uint16_t)af.y);
			o.u8(af.flags);
		}
	return o.s + tailBytes;
}

SpriteWriter SpriteWriter::cells(int count, int cell)
{
	SpriteWriter w;
	Image im;
	im.width = count * cell;
	im.height = cell;
	for (int y = 0; y < cell; ++y)
		for (int x = 0; x < count * cell; ++x)
			im.pixels.push_back((uint8_t)(x / cell));
	for (int i = 0; i < count; ++i)
		im.palette.push_back(0x101010u * (uint32_t)(i + 1));
	w.images.push_back(im);
	for (int i = 0; i < count; ++i)
	{
		Module m;
		m.x = (int16_t)(i * cell);
		m.width = m.height = (int16_t)cell;
		w.modules.push_back(m);
		Frame f;
		FModule fm;
		fm.module = (uint16_t)i;
		fm.x = fm.y = (int16_t)(-cell / 2);
		f.fmodules.push_back(fm);
		f.name = "frame" + std::to_string(i);
		w.frames.push_back(f);
		Anim a;
		AFrame af;
		af.frame = (uint16_t)i;
		af.duration = 2;
		a.aframes.push_back(af);
		a.name = "anim" + std::to_string(i);
		w.anims.push_back(a);
	}
	return w;
}

std::string SpriteWriter::cellAtlas(const std::vector<std::array<uint8_t, 3>>& colours, int cell)
{
	std::vector<uint8_t> rgb;
	for (int y = 0; y < cell; ++y)
		for (const auto& c : colours)
			for (int x = 0; x < cell; ++x)
				rgb.insert(rgb.end(), c.begin(), c.end());
	return tgaFilePixels((int)colours.size() * cell, cell, rgb);
}

} // namespace kvtest

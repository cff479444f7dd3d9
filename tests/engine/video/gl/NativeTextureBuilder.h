#ifndef KV_TESTS_VIDEO_TEXTURE_NATIVE_TEXTURE_BUILDER_H_INCLUDED
#define KV_TESTS_VIDEO_TEXTURE_NATIVE_TEXTURE_BUILDER_H_INCLUDED

// Builds native texture files byte by byte: signature, PVR header, then levels.

#include <cstdint>
#include <vector>

namespace kvtest
{

struct NativeTextureBuilder
{
	uint32_t Width = 4;
	uint32_t Height = 4;
	uint32_t MipCount = 0;
	uint32_t PixelType = 0x12;
	bool Alpha = false;
	uint32_t BitsPerPixel = 32;
	//! Added to the data-size field (to make it lie).
	int32_t DataSizeError = 0;
	uint32_t HeaderSize = 52;
	const char* Tag = "PVR!";
	const char* Signature = "BTEXpvr";
	std::vector<uint8_t> Data;

	//! Level bytes as the reader computes them.
	static uint32_t levelSize(uint32_t type, uint32_t bpp, uint32_t w, uint32_t h)
	{
		uint32_t bw = 1, bh = 1, factor = 1, minBlocks = 1;
		if (type == 0x18)
			bw = 8, bh = 4, factor = 32, minBlocks = 2;
		else if (type == 0x19)
			bw = 4, bh = 4, factor = 16, minBlocks = 2;
		uint64_t across = w / bw, down = h / bh;
		if (across < minBlocks)
			across = minBlocks;
		if (down < minBlocks)
			down = minBlocks;
		return (uint32_t)((uint64_t)bpp * factor * across * down / 8);
	}

	//! Fills Data with every level, each byte from `pattern(level, index)`.
	template <class F> void fillLevels(F pattern)
	{
		Data.clear();
		uint32_t w = Width, h = Height;
		for (uint32_t level = 0; level <= MipCount; ++level)
		{
			const uint32_t n = levelSize(PixelType, BitsPerPixel, w, h);
			for (uint32_t i = 0; i < n; ++i)
				Data.push_back(pattern(level, i));
			w = w > 1 ? w / 2 : 1;
			h = h > 1 ? h / 2 : 1;
		}
	}
	void fillLevels()
	{
		fillLevels([](uint32_t level, uint32_t i) { return (uint8_t)(level * 16 + i); });
	}

	std::vector<uint8_t> build() const
	{
		std::vector<uint8_t> out;
		for (int i = 0; i < 7; ++i)
			out.push_back((uint8_t)Signature[i]);
		out.push_back(0);
		auto u32 = [&out](uint32_t v) {
			for (int i = 0; i < 4; ++i)
				out.push_back((uint8_t)(v >> (8 * i)));
		};
		u32(HeaderSize);
		u32(Height);
		u32(Width);
		u32(MipCount);
		u32(PixelType | (Alpha ? 0x8000u : 0u));
		u32((uint32_t)((int64_t)Data.size() + DataSizeError));
		u32(BitsPerPixel);
		u32(0);
		u32(0);
		u32(0);
		u32(0);
		for (int i = 0; i < 4; ++i)
			out.push_back((uint8_t)Tag[i]);
		u32(1);
		out.insert(out.end(), Data.begin(), Data.end());
		return out;
	}
};

} // namespace kvtest

#endif

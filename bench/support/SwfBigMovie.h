#ifndef KV_BENCH_SUPPORT_SWFBIGMOVIE_H_INCLUDED
#define KV_BENCH_SUPPORT_SWFBIGMOVIE_H_INCLUDED

// The load benchmark's movie, shared by the SWF benchmarks: a generated
// compressed movie of about 2 MB (400 sprites, 20,000 place tags, 200
// lossless bitmaps).

#include "tools/writers/SwfWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kvbench
{
using namespace kvtest;

const int kSprites = 400;
const int kPlaceTags = 20000;
const int kBitmaps = 200;
const int kBitmapSide = 54;

// Premultiplied A, R, G, B pixels of bitmap i, and the same straight R, G, B, A.
inline void pixels(int i, std::string* argb, std::vector<uint8_t>* rgba)
{
	uint32_t seed = 977u * static_cast<uint32_t>(i + 1);
	argb->clear();
	rgba->clear();
	for (int y = 0; y < kBitmapSide; ++y)
		for (int x = 0; x < kBitmapSide; ++x)
		{
			seed = seed * 1103515245u + 12345u;
			const int noise = static_cast<int>((seed >> 16) & 31);
			const int a = 255;
			const int r = (x * 4 + noise + i) & 255;
			const int g = (y * 4 + noise) & 255;
			const int b = ((x + y) * 2 + i * 3) & 255;
			argb->push_back(static_cast<char>(a));
			argb->push_back(static_cast<char>(r));
			argb->push_back(static_cast<char>(g));
			argb->push_back(static_cast<char>(b));
			rgba->insert(rgba->end(), {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255});
		}
}

inline std::string bitmapTags()
{
	std::string tags;
	std::string argb;
	std::vector<uint8_t> rgba;
	for (int i = 0; i < kBitmaps; ++i)
	{
		pixels(i, &argb, &rgba);
		tags += swfDefineBitsLossless(36, 1000 + i, 5, kBitmapSide, kBitmapSide, argb);
	}
	return tags;
}

inline std::string spriteAndPlaceTags()
{
	std::string tags;
	const int per_sprite = kPlaceTags / 2 / kSprites;
	int placed = 0;
	for (int s = 0; s < kSprites; ++s)
	{
		std::string inner;
		for (int k = 0; k < per_sprite; ++k, ++placed)
		{
			SwfPlace place;
			place.depth = k + 1;
			place.character_id = 1000 + (s + k) % kBitmaps;
			place.matrix = swfScaleTranslation(0x10000 + k * 64, 0x10000, k * 20, s);
			place.cxform = swfAddCxform(true, k, 0, 0, 0);
			inner += swfPlaceObject2(place) + swfTag(1, "");
		}
		tags += swfDefineSprite(1 + s, per_sprite, inner + swfTag(0, ""));
	}
	for (; placed < kPlaceTags; ++placed)
	{
		SwfPlace place;
		place.depth = placed % 500 + 1;
		place.move = placed >= 500;
		place.character_id = placed >= 500 ? -1 : 1 + placed % kSprites;
		place.matrix = swfTranslation(placed % 640, placed % 480);
		tags += swfPlaceObject2(place);
		if (placed % 500 == 499)
			tags += swfTag(1, "");
	}
	return tags;
}

inline const std::string& bigMovie()
{
	static const std::string movie = swfMovie(bitmapTags() + spriteAndPlaceTags() + swfTag(0, ""), true, 8,
	                                          (kPlaceTags - kPlaceTags / 2) / 500);
	return movie;
}

inline int tagCount() { return kBitmaps + kSprites * (1 + 2 * (kPlaceTags / 2 / kSprites) + 1) + (kPlaceTags - kPlaceTags / 2) + 20 + 1; }

} // namespace kvbench

#endif

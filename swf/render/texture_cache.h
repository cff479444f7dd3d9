#ifndef VQSWF_RENDER_TEXTURE_CACHE_H_INCLUDED
#define VQSWF_RENDER_TEXTURE_CACHE_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"

#include <cstdint>

namespace ruv
{
namespace video
{
class ITexture;
class IVideoDriver;
} // namespace video
} // namespace ruv

namespace vqswf
{

class bitmap_info;
class player_context;

//! The game's language setting, asked when an alpha cache resets: with 5 its
//! glyphs go to the large texture. None registered answers -1.
typedef int (*language_callback)();
void register_language_callback(language_callback callback);
int get_language_setting();

//! Packs images into one texture in 16 by 16 texel blocks. Regions are taken
//! from a free list, or back from the least recently stamped image when the
//! texture is full; reset frees the whole texture at once.
class texture_cache
{
public:
	//! Which image a region holds: the font object, code | (size & 0xFF) << 16,
	//! and filter words. The whole object pointer is kept, so two objects
	//! never share an entry.
	struct key
	{
		const void* object = nullptr;
		uint32_t code = 0;
		uint32_t filter = 0;
		uint32_t spare0 = 0;
		uint32_t spare1 = 0;
		bool operator==(const key& k) const
		{
			return object == k.object && code == k.code && filter == k.filter && spare0 == k.spare0 &&
			       spare1 == k.spare1;
		}
	};
	//! Mixes the key's words (a byte-by-byte hash of 24 bytes costs more
	//! than the rest of a cached glyph's lookup).
	struct key_hash
	{
		uint32_t operator()(const key& k) const
		{
			uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(k.object)) * 0x9E3779B97F4A7C15ull;
			h ^= ((static_cast<uint64_t>(k.code) << 32) | k.filter) * 0xC2B2AE3D27D4EB4Full;
			h ^= (static_cast<uint64_t>(k.spare0) << 32) | k.spare1;
			h ^= h >> 29;
			h *= 0xBF58476D1CE4E5B9ull;
			h ^= h >> 32;
			return static_cast<uint32_t>(h);
		}
	};
	//! A region starts at its block; width and height are in blocks.
	struct region
	{
		uint64_t timestamp = 0;
		int width = 0;
		int height = 0;
		//! Free regions are listed; used ones are mapped by a key.
		bool is_free = false;
	};

	//! Format 1: two alpha textures, width by height and 1024 by 1024;
	//! another format: an RGBA texture made from a zero-filled image of format
	//! bytes a pixel, or with render_target a render-target texture of the
	//! registered handler's driver (none without one).
	texture_cache(int width, int height, int format, bool render_target);
	virtual ~texture_cache();
	texture_cache(const texture_cache&) = delete;
	texture_cache& operator=(const texture_cache&) = delete;

	//! Rounds each size up to a multiple of 16, at least 16.
	static void get_region_size_requirement(int* width, int* height);
	//! A free region of exactly width by height texels (multiples of 16), the
	//! rest split off; null when none is large enough.
	region* find_available_region(int width, int height);
	//! The least recently stamped mapped region of at least that size, its key
	//! dropped, split to exactly that size; null when none is large enough.
	region* find_used_region(int width, int height);
	//! Every region and key dropped: the whole texture is free again. An
	//! alpha cache first makes its large texture current when the language
	//! setting is 5, else its first.
	void reset();
	//! Unlocks the glyph textures of both providers of the context.
	static void unlock_all(player_context* context);

	bitmap_info* get_bitmap_info() const { return m_bitmap_info.get_ptr(); }
	int get_width() const;
	int get_height() const;
	int get_bpp() const { return m_bpp; }
	//! The texture's pixels, locked when not yet (null when it cannot be).
	uint8_t* lock_pixels();
	bool is_locked() const { return m_locked_pixels != nullptr; }
	void unlock();

	//! Position in texels of a region of this cache.
	int region_index(const region* r) const { return static_cast<int>(r - m_blocks.data()); }
	void get_region_position(const region* r, int* x, int* y) const;
	//! The region's rectangle in texels.
	void get_region_rect(const region* r, float* x_min, float* x_max, float* y_min, float* y_max) const;
	//! The region the key maps to, or null.
	region* find_region(const key& k) const;
	//! Maps the key to the region (stamped with the use counter).
	void set_region(const key& k, region* r);
	int get_key_count() const { return m_keys.size(); }
	//! Counts the times placed images were dropped (a reset, a region taken
	//! back), after which what was drawn from the texture may be stale.
	uint32_t get_generation() const { return m_generation; }

protected:
	void split(int index, int width, int height);

	//! The current texture, one of m_textures.
	smart_ptr<bitmap_info> m_bitmap_info;
	smart_ptr<bitmap_info> m_textures[2];
	ruv::video::ITexture* m_render_target = nullptr;
	ruv::video::IVideoDriver* m_driver = nullptr;
	int m_bpp = 1;
	uint64_t m_timestamp = 0;
	uint32_t m_generation = 0;
	array<region> m_blocks;
	array<int> m_free;
	hash<key, int, key_hash> m_keys;
	uint8_t* m_locked_pixels = nullptr;
	int m_blocks_x = 0;
	int m_blocks_y = 0;
	//! log2 of m_blocks_x when it is a power of two, else -1.
	int m_blocks_x_shift = -1;
};

//! entry i is floor(sqrt(255 * i)).
extern const uint8_t sqrt_table[256];

//! Separable blur passes over 8-bit rasters.
class filter_engine
{
public:
	struct raster
	{
		uint8_t* data = nullptr;
		int x = 0;
		int y = 0;
		int width = 0;
		int height = 0;
		int pitch = 0;
		int bpp = 1;
	};
	struct params
	{
		int kind = 1;
		float blur_x = 0;
		float blur_y = 0;
	};

	//! Copies height rows of width pixels from src at (x, y) to dst at its (x, y).
	static void copy(const raster& src, const raster& dst);
	//! Kind 1 blurs: a horizontal box pass of blur_x, then a vertical one of
	//! blur_y; the result ends in dst, which src and dst share the geometry of.
	static void apply(const params& p, raster src, raster dst);

	//! The engine drawing filters of display objects; none exists here.
	static filter_engine* s_instance;
};

} // namespace vqswf

#endif

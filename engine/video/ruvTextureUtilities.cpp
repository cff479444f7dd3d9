#include "engine/video/ruvTextureUtilities.h"

#include "engine/os/os.h"
#include "engine/video/ITexture.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace ruv
{
namespace video
{

namespace
{

// locks a texture of a format the utilities understand; null (after logging) otherwise
void* lockForEdit(ITexture* texture, const char* formatError, const char* lockError)
{
	const ECOLOR_FORMAT f = texture->getColorFormat();
	if (f != ECF_A1R5G5B5 && f != ECF_A8R8G8B8)
	{
		os::Printer::log(formatError, ELL_ERROR);
		return 0;
	}
	void* p = texture->lock(false);
	if (!p)
		os::Printer::log(lockError, ELL_ERROR);
	return p;
}

const char* const KeyFormatError = "Error: Unsupported texture color format for making color key channel.";
const char* const KeyLockError = "Could not lock texture for making color key channel.";

void applyKey(ITexture* texture, void* p, u32 key)
{
	const core::dimension2d<s32>& size = texture->getSize();
	const u32 pitch = texture->getPitch();
	const u32 rows = size.height > 0 ? (u32)size.height : 0;
	if (texture->getColorFormat() == ECF_A1R5G5B5)
	{
		const u32 perRow = pitch / 2;
		for (u32 y = 0; y < rows; ++y)
		{
			u16* row = reinterpret_cast<u16*>(static_cast<u8*>(p) + (size_t)y * pitch);
			for (u32 x = 0; x < perRow; ++x)
			{
				const u16 t = (u16)(row[x] | 0x8000);
				row[x] = t == (u16)key ? 0 : t;
			}
		}
	}
	else
	{
		const u32 perRow = pitch / 4;
		for (u32 y = 0; y < rows; ++y)
		{
			u32* row = reinterpret_cast<u32*>(static_cast<u8*>(p) + (size_t)y * pitch);
			for (u32 x = 0; x < perRow; ++x)
			{
				const u32 t = row[x] | 0xFF000000u;
				row[x] = t == key ? 0 : t;
			}
		}
	}
	texture->unlock();
}

} // namespace

void makeColorKeyTexture(ITexture* texture, SColor color)
{
	if (!texture)
		return;
	void* p = lockForEdit(texture, KeyFormatError, KeyLockError);
	if (!p)
		return;
	const u32 argb = color.toA8R8G8B8();
	// the 16-bit key is the colour reduced to five bits a channel, as texels are stored
	const u32 key = texture->getColorFormat() == ECF_A1R5G5B5 ? (u32)(A8R8G8B8toA1R5G5B5(argb) | 0x8000)
															  : (argb | 0xFF000000u);
	applyKey(texture, p, key);
}

void makeColorKeyTexture(ITexture* texture, core::position2d<s32> pos)
{
	if (!texture)
		return;
	void* p = lockForEdit(texture, KeyFormatError, KeyLockError);
	if (!p)
		return;
	const core::dimension2d<s32>& size = texture->getSize();
	// the texel is addressed by the pitch, and a position outside the texture keys nothing
	if (pos.X < 0 || pos.Y < 0 || pos.X >= size.width || pos.Y >= size.height)
	{
		os::Printer::log("Colour key texel lies outside the texture.", ELL_ERROR);
		texture->unlock();
		return;
	}
	const u8* row = static_cast<const u8*>(p) + (size_t)pos.Y * texture->getPitch();
	u32 key;
	if (texture->getColorFormat() == ECF_A1R5G5B5)
	{
		u16 t;
		std::memcpy(&t, row + (size_t)pos.X * 2, 2);
		key = (u32)(t | 0x8000);
	}
	else
	{
		u32 t;
		std::memcpy(&t, row + (size_t)pos.X * 4, 4);
		key = t | 0xFF000000u;
	}
	applyKey(texture, p, key);
}

void makeNormalMapTexture(ITexture* texture, f32 amplitude)
{
	if (!texture)
		return;
	void* p = lockForEdit(texture, "Error: Unsupported texture color format for making normal map.",
		"Could not lock texture for making normal map.");
	if (!p)
		return;
	const core::dimension2d<s32>& size = texture->getSize();
	const bool is16 = texture->getColorFormat() == ECF_A1R5G5B5;
	const u32 pitch = texture->getPitch();
	const s32 P = (s32)(pitch / (is16 ? 2 : 4));
	const s32 H = size.height;
	// an empty texture has no heights to read (and the ratios below would divide by zero)
	if (size.width <= 0 || H <= 0 || P <= 0)
	{
		texture->unlock();
		return;
	}
	const f32 a = amplitude / 255.f;
	const f32 hh = (f32)size.width / (f32)size.height;
	const f32 vh = (f32)size.height / (f32)size.width;

	std::vector<u32> copy((size_t)H * P);
	for (s32 y = 0; y < H; ++y)
	{
		const u8* row = static_cast<const u8*>(p) + (size_t)y * pitch;
		for (s32 x = 0; x < P; ++x)
		{
			if (is16)
			{
				u16 t;
				std::memcpy(&t, row + (size_t)x * 2, 2);
				copy[(size_t)y * P + x] = t;
			}
			else
				std::memcpy(&copy[(size_t)y * P + x], row + (size_t)x * 4, 4);
		}
	}

	auto height = [&](s32 x, s32 y) -> f32 {
		if (x < 0)
			x = P - 1;
		else if (x >= P)
			x = 0;
		if (y < 0)
			y = H - 1;
		else if (y >= H)
			y = 0;
		const u32 t = copy[(size_t)y * P + x];
		if (is16)
			return (f32)((8 * ((t >> 10) & 0x1F) + 8 * ((t >> 5) & 0x1F) + 8 * (t & 0x1F)) / 3);
		return (f32)((t >> 16) & 0xFF);
	};
	auto channel = [](f32 t) { return (u32)(s32)((0.5f + 0.5f * t) * 255.f); };

	for (s32 x = 0; x < P; ++x)
		for (s32 y = 0; y < H; ++y)
		{
			const f32 hX = (f32)(x - 1) * hh - (f32)(x + 1) * hh;
			const f32 vZ = (f32)(y - 1) * vh - (f32)(y + 1) * vh;
			const f32 dX = a * height(x - 1, y) - a * height(x + 1, y);
			const f32 dY = is16 ? a * height(x, y - 1) - a * height(x, y + 1) : a * height(x, y + 1) - a * height(x, y - 1);
			f32 nx = dX * vZ, ny = -hX * vZ, nz = hX * dY;
			const f32 len2 = nx * nx + ny * ny + nz * nz;
			if (len2 != 0.f)
			{
				const f32 len = std::sqrt(len2);
				nx /= len;
				ny /= len;
				nz /= len;
			}
			u8* row = static_cast<u8*>(p) + (size_t)y * pitch;
			if (is16)
			{
				const u16 t = (u16)(0x8000 | ((channel(nx) & 0xF8) << 7) | ((channel(nz) & 0xF8) << 2) | (channel(ny) >> 3));
				std::memcpy(row + (size_t)x * 2, &t, 2);
			}
			else
			{
				const u32 t = ((u32)height(x, y) << 24) | ((channel(nx) & 0xFF) << 16) | ((channel(nz) & 0xFF) << 8) |
					(channel(ny) & 0xFF);
				std::memcpy(row + (size_t)x * 4, &t, 4);
			}
		}
	texture->unlock();
	texture->regenerateMipMapLevels();
}

} // namespace video
} // namespace ruv

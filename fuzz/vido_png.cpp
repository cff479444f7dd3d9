// PNG bytes into the community UI's texture decode and placement; the upload
// is replaced by a check of the surface it would have sent.
#include "community/graphics/CGLImage.h"

#include <SDL/SDL.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	int side = 0, format = 0;
	SDL_Surface* s = vido::DecodePNGToTextureSurface(reinterpret_cast<const char*>(data), static_cast<int>(size), 512,
		side, format);
	if (!s)
		return 0;
	const int bytesPerPixel = format == 0x1907 ? 3 : 4;
	if (s->w != side || s->h != side || side < 64 || side > 512 || (side & (side - 1)) != 0 ||
		s->format->BytesPerPixel != bytesPerPixel || s->pitch < side * bytesPerPixel)
		__builtin_trap();
	SDL_FreeSurface(s);
	return 0;
}

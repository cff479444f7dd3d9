#include "community/graphics/CGLImage.h"

#include "community/graphics/CVidoStream.h"
#include "community/graphics/VidoDebugOut.h"
#include "online/port/QuillonByteReader.h"

#include <GLES/gl.h>
#include <GLES/glext.h>
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <algorithm>
#include <cstdio>

namespace vido
{

namespace
{
const uint16_t kMagenta = 0xF81F;

//! R5G6B5 to R5G5B5A1, the lowest green bit dropped; magenta becomes transparent.
uint16_t toRGB5A1(uint16_t c)
{
	if (c == kMagenta)
		return 0xFFFE;
	return static_cast<uint16_t>((c & 0xFFC0) | ((c & 0x1F) << 1) | 1);
}
} // namespace

bool CGLImage::ReadTextureData(CVidoStream& stream, bool flip, int maxSide, VidoTextureData& out)
{
	out = VidoTextureData();
	out.fileFormat = stream.ReadUShortLE();
	out.type = stream.ReadUShortLE();
	out.width = stream.ReadUShortLE();
	out.height = stream.ReadUShortLE();
	stream.ReadUShortLE();
	stream.ReadUShortLE();
	if (out.width < 1 || out.height < 1 || out.width > maxSide || out.height > maxSide)
	{
		VidoDebugOut("[CGLImage] refused texture size %d x %d\n", out.width, out.height);
		return false;
	}
	const int64_t pixels = static_cast<int64_t>(out.width) * out.height;
	int64_t paletteBytes = 0;
	int64_t size;
	switch (out.fileFormat)
	{
	case 0x8B92:
		out.bitsPerPixel = 4;
		out.pitch = out.width / 2;
		paletteBytes = 32;
		size = paletteBytes + pixels / 2;
		out.format = 0x8B94; // GL_PALETTE4_RGB5_A1_OES
		out.paletted = true;
		break;
	case 0x8B97:
		out.bitsPerPixel = 8;
		out.pitch = out.width;
		paletteBytes = 512;
		size = paletteBytes + pixels;
		out.format = 0x8B99; // GL_PALETTE8_RGB5_A1_OES
		out.paletted = true;
		break;
	case 0x1907:
	case 0x1908:
		out.format = out.fileFormat;
		if (out.type == 0x1401 || out.type == 0x1400)
		{
			out.bitsPerPixel = 32;
			out.pitch = 4 * out.width;
			size = pixels * 4;
		}
		else
		{
			out.bitsPerPixel = 16;
			out.pitch = 2 * out.width;
			size = pixels * 2;
		}
		break;
	default:
		VidoDebugOut("[CGLImage] unknown texture format %04x\n", out.fileFormat);
		return false;
	}
	if (stream.GetLength() - static_cast<int64_t>(stream.GetPosition()) < size)
	{
		VidoDebugOut("[CGLImage] texture data shorter than %lld bytes\n", static_cast<long long>(size));
		return false;
	}
	out.data.resize(static_cast<size_t>(size));
	stream.Read(out.data.data(), static_cast<int>(size));

	if (out.paletted)
	{
		for (int64_t i = 0; i < paletteBytes; i += 2)
		{
			const uint16_t c = toRGB5A1(static_cast<uint16_t>(out.data[i] | (out.data[i + 1] << 8)));
			out.data[i] = static_cast<unsigned char>(c);
			out.data[i + 1] = static_cast<unsigned char>(c >> 8);
		}
	}
	if (flip)
	{
		unsigned char* rows = out.data.data() + paletteBytes;
		for (int k = 0; k < out.height / 2; ++k)
			std::swap_ranges(rows + static_cast<size_t>(k) * out.pitch, rows + static_cast<size_t>(k + 1) * out.pitch,
				rows + static_cast<size_t>(out.height - 1 - k) * out.pitch);
	}
	return true;
}

CGLImage::CGLImage() : m_texture(0), m_isNull(true) {}

CGLImage::CGLImage(char* png, int length) : m_texture(0), m_isNull(false)
{
	int w = 0, h = 0;
	m_texture = GenTextureFromPNGBuf(png, length, w, h);
	// a cut, foreign or oversized picture is an empty one
	m_isNull = m_texture == 0;
	SetSize(w, h, 4 * w);
}

CGLImage::CGLImage(CVidoStream& stream, bool flip) : m_texture(0), m_isNull(false)
{
	m_flags = 0;
	VidoTextureData t;
	const bool ok = ReadTextureData(stream, flip, GetMaxImageSide(), t);
	stream.Close();
	m_kind = t.fileFormat;
	if (!ok)
	{
		m_isNull = true;
		return;
	}
	m_bitsPerPixel = static_cast<uint8_t>(t.bitsPerPixel);
	SetSize(t.width, t.height, t.pitch);
	glGenTextures(1, &m_texture);
	glBindTexture(GL_TEXTURE_2D, m_texture);
	if (t.paletted)
		glCompressedTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLenum>(t.format), t.width, t.height, 0,
			static_cast<GLsizei>(t.data.size()), t.data.data());
	else
		glTexImage2D(GL_TEXTURE_2D, 0, t.format, t.width, t.height, 0, static_cast<GLenum>(t.format),
			static_cast<GLenum>(t.type), t.data.data());
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

CGLImage::~CGLImage()
{
	if (!m_isNull && m_texture)
		glDeleteTextures(1, &m_texture);
}

CGLImage* CGLImage::CreateImage(CVidoStream& stream)
{
	return new CGLImage(stream, false);
}

CGLImage* CGLImage::CreateImage(const char* name)
{
	CVidoMemoryStream stream(name);
	return CreateImage(stream);
}

SDL_Surface* DecodePNGToTextureSurface(const char* png, int length, int maxSide, int& size, int& glFormat)
{
	size = 0;
	glFormat = 0;
	if (!png || length <= 0)
		return nullptr;
	// the header's size is checked before the decoder allocates for it
	QuillonByteReader header(png, static_cast<size_t>(length));
	header.skip(12);
	const uint32_t tag = header.u32be();
	const uint32_t width = header.u32be();
	const uint32_t height = header.u32be();
	if (!header.ok() || tag != 0x49484452u || width < 1 || height < 1 || width > static_cast<uint32_t>(maxSide) ||
		height > static_cast<uint32_t>(maxSide))
	{
		VidoDebugOut("[CGLImage] PNG refused (%u x %u)\n", width, height);
		return nullptr;
	}
	SDL_RWops* source = SDL_RWFromConstMem(png, length);
	if (!source)
		return nullptr;
	SDL_Surface* picture = IMG_LoadPNG_RW(source);
	SDL_RWclose(source);
	if (!picture)
	{
		VidoDebugOut("[CGLImage] PNG does not decode: %s\n", SDL_GetError());
		return nullptr;
	}
	if (picture->w > maxSide || picture->h > maxSide)
	{
		SDL_FreeSurface(picture);
		return nullptr;
	}
	int side = 64;
	while (picture->w > side || picture->h > side)
		side *= 2;

	const SDL_PixelFormat* f = picture->format;
	SDL_Surface* surface;
	if (f->BytesPerPixel == 3 && f->Rmask == 0xFF)
	{
		glFormat = GL_RGB;
		surface = SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 24, 0xFF, 0xFF00, 0xFF0000, 0);
	}
	else
	{
		if (f->BytesPerPixel != 3 && f->BytesPerPixel != 4)
			std::printf("warning: the image is not truecolor..  this will probably break\n");
		// anything but 24-bit RGB goes up as RGBA, converted by the blit
		glFormat = GL_RGBA;
		surface = SDL_CreateRGBSurface(SDL_SWSURFACE, side, side, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u);
		SDL_SetAlpha(picture, 0, 0);
	}
	if (!surface)
	{
		SDL_FreeSurface(picture);
		glFormat = 0;
		return nullptr;
	}
	SDL_Rect at;
	at.x = 0;
	at.y = static_cast<Sint16>(side - picture->h);
	at.w = static_cast<Uint16>(picture->w);
	at.h = static_cast<Uint16>(picture->h);
	SDL_UpperBlit(picture, nullptr, surface, &at);
	SDL_FreeSurface(picture);
	size = side;
	return surface;
}

unsigned GenTextureFromPNGBuf(char* png, int length, int& width, int& height)
{
	int size = 0, format = 0;
	SDL_Surface* surface = DecodePNGToTextureSurface(png, length, GetMaxImageSide(), size, format);
	width = height = size;
	if (!surface)
		return 0;
	GLuint texture = 0;
	glGenTextures(1, &texture);
	glBindTexture(GL_TEXTURE_2D, texture);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	glTexParameterx(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	glTexImage2D(GL_TEXTURE_2D, 0, format, size, size, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE,
		surface->pixels);
	SDL_FreeSurface(surface);
	return texture;
}

} // namespace vido

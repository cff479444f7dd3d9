#include "community/graphics/CVidoImage.h"

#include "community/graphics/CVidoStream.h"
#include "community/graphics/VidoDebugOut.h"
#include "online/port/QuillonByteReader.h"

#include <GLES/gl.h>

#include <cstring>
#include <new>

namespace vido
{

namespace
{
const int kSideCap = 4096;

//! A zeroed block of n bytes filled from the stream, or null when the stream
//! holds fewer than n bytes or the block cannot be had.
unsigned char* readBlock(CVidoStream& stream, int64_t n)
{
	if (n < 0 || stream.GetLength() - static_cast<int64_t>(stream.GetPosition()) < n)
		return nullptr;
	unsigned char* block = new (std::nothrow) unsigned char[n > 0 ? static_cast<size_t>(n) : 1]();
	if (block && n > 0)
		stream.Read(block, static_cast<int>(n));
	return block;
}

void flipRows(unsigned char* rows, int pitch, int height)
{
	for (int k = 0; k < height / 2; ++k)
	{
		unsigned char* a = rows + static_cast<size_t>(k) * pitch;
		unsigned char* b = rows + static_cast<size_t>(height - 1 - k) * pitch;
		for (int i = 0; i < pitch; ++i)
		{
			const unsigned char t = a[i];
			a[i] = b[i];
			b[i] = t;
		}
	}
}
} // namespace

int GetMaxImageSide()
{
	GLint side = 0;
	glGetIntegerv(GL_MAX_TEXTURE_SIZE, &side);
	return side > 0 && side < kSideCap ? side : kSideCap;
}

CVidoImage::CVidoImage()
	: m_kind(KIND_INDEXED), m_hasAlpha(false), m_bitsPerPixel(0), m_flags(0), m_colorKey(0), m_pixels(nullptr),
	  m_width(0), m_height(0), m_pitch(0)
{
}

void CVidoImage::SetSize(int width, int height, int pitch)
{
	m_width = static_cast<uint16_t>(width);
	m_height = static_cast<uint16_t>(height);
	m_pitch = static_cast<uint16_t>(pitch);
}

void CVidoImage::EnableColorKey(bool on)
{
	if (on)
		m_flags |= 2;
	else
		m_flags &= static_cast<uint8_t>(~2);
}

bool CVidoImage::ReadHeader(CVidoStream& stream, Header& h)
{
	h.format = stream.ReadUShortLE();
	h.type = stream.ReadUShortLE();
	h.width = stream.ReadUShortLE();
	h.height = stream.ReadUShortLE();
	h.palettes = stream.ReadUShortLE();
	stream.ReadUShortLE();
	const int side = GetMaxImageSide();
	if (h.width < 1 || h.height < 1 || h.width > side || h.height > side)
	{
		VidoDebugOut("[CVidoImage] refused size %d x %d\n", h.width, h.height);
		return false;
	}
	return true;
}

int CVidoImage::GetImageType(CVidoStream& stream)
{
	const int format = stream.ReadUShortLE();
	const int type = stream.ReadUShortLE();
	stream.Skip(8);
	stream.SetPosition(0);
	switch (format)
	{
	case 0x1907:
		return type == 0x8363 ? 1 : 4;
	case 0x1908:
		return (type == 0x1401 || type == 0x1400 || type == 0x8033) ? 1 : 4;
	case 0x8B97:
		return 0;
	default:
		return 4;
	}
}

CVidoImage* CVidoImage::CreateImage(CVidoStream& stream)
{
	const int here = stream.GetPosition();
	stream.ReadUByte();
	const int flags = stream.ReadUByte();
	stream.SetPosition(here);
	CVidoImage* image;
	if (flags & 1)
	{
		if (flags & 16)
			return nullptr;
		image = new CVidoIndexedImage(stream);
	}
	else
		image = new CVidoRgbImage(stream);
	// a stream whose sizes or data did not hold gives no image
	if (!image->m_pixels)
	{
		delete image;
		return nullptr;
	}
	return image;
}

CVidoImage* CVidoImage::CreateImage(const char* name)
{
	CVidoMemoryStream stream(name);
	return CreateImage(stream);
}

CVidoRgbImage::CVidoRgbImage(CVidoStream& stream) : m_ownsPixels(false)
{
	m_kind = KIND_RGB;
	m_flags = 0;
	Header h;
	if (!ReadHeader(stream, h))
		return;
	m_hasAlpha = h.format == 0x1908;
	int bits;
	if (h.type == 0x8363 || h.type == 0x8033)
		bits = 16;
	else if (h.type == 0x1401 || h.type == 0x1400)
		bits = 32;
	else
	{
		VidoDebugOut("[CVidoRgbImage] unknown pixel type %04x\n", h.type);
		return;
	}
	m_bitsPerPixel = static_cast<uint8_t>(bits);
	SetSize(h.width, h.height, (bits + 7) / 8 * h.width);
	m_pixels = readBlock(stream, static_cast<int64_t>(m_pitch) * m_height);
	if (!m_pixels)
	{
		VidoDebugOut("[CVidoRgbImage] pixel data missing\n");
		return;
	}
	m_ownsPixels = true;
	if (bits == 32)
	{
		flipRows(m_pixels, m_pitch, m_height);
		for (size_t i = 0; i < static_cast<size_t>(m_pitch) * m_height; i += 4)
		{
			const unsigned char t = m_pixels[i];
			m_pixels[i] = m_pixels[i + 2];
			m_pixels[i + 2] = t;
		}
	}
	else if (h.type == 0x8033)
		flipRows(m_pixels, m_pitch, m_height);
}

CVidoRgbImage::~CVidoRgbImage()
{
	if (m_ownsPixels)
		delete[] m_pixels;
}

CVidoMutableImage::CVidoMutableImage(unsigned width, unsigned height, unsigned pitch, int bitsPerPixel, void* pixels)
{
	m_kind = KIND_MUTABLE;
	m_hasAlpha = false;
	m_flags = 0;
	m_colorKey = 0xFFFFFFFFu;
	m_bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
	SetSize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(pitch));
	m_pixels = static_cast<unsigned char*>(pixels);
	m_ownsPixels = false;
}

CVidoMutableImage::CVidoMutableImage(unsigned width, unsigned height, int bitsPerPixel)
{
	m_kind = KIND_MUTABLE;
	m_hasAlpha = false;
	m_flags = 0;
	m_colorKey = 0xFFFFFFFFu;
	m_bitsPerPixel = static_cast<uint8_t>(bitsPerPixel);
	const int b = bitsPerPixel <= 8 ? 1 : (bitsPerPixel <= 16 ? 2 : (bitsPerPixel <= 32 ? 4 : 0));
	// sizes are checked in 64 bits against the image bound before allocating
	const int64_t side = GetMaxImageSide();
	if (width > side || height > side)
	{
		VidoDebugOut("[CVidoMutableImage] refused size %u x %u\n", width, height);
		return;
	}
	SetSize(static_cast<int>(width), static_cast<int>(height), static_cast<int>(width) * b);
	m_pixels = new (std::nothrow) unsigned char[static_cast<size_t>(width) * height * b + 1]();
	m_ownsPixels = m_pixels != nullptr;
}

CVidoIndexedImage::CVidoIndexedImage(CVidoStream& stream) : m_paletteCount(0), m_mask(nullptr), m_palettes(nullptr)
{
	m_kind = KIND_INDEXED;
	m_flags = 0;
	m_bitsPerPixel = 8;
	Header h;
	if (!ReadHeader(stream, h))
		return;
	SetSize(h.width, h.height, h.width);
	unsigned char* raw = readBlock(stream, static_cast<int64_t>(h.palettes) * 512);
	if (!raw)
	{
		VidoDebugOut("[CVidoIndexedImage] palettes missing\n");
		return;
	}
	m_paletteCount = static_cast<uint16_t>(h.palettes);
	m_palettes = new unsigned short[static_cast<size_t>(PaletteColours()) + 1]();
	QuillonByteReader r(raw, static_cast<size_t>(h.palettes) * 512);
	for (int i = 0; i < PaletteColours(); ++i)
		m_palettes[i] = r.u16le();
	delete[] raw;
	m_pixels = readBlock(stream, static_cast<int64_t>(m_pitch) * m_height);
	if (!m_pixels)
		VidoDebugOut("[CVidoIndexedImage] pixel data missing\n");
}

CVidoIndexedImage::~CVidoIndexedImage()
{
	delete[] m_pixels;
	delete[] m_palettes;
	delete[] m_mask;
}

void CVidoIndexedImage::SetPaletteColor(int rgb, int index)
{
	// the index stays inside the palette block
	if (!m_palettes || index < 0 || index >= PaletteColours())
		return;
	const unsigned c = static_cast<unsigned>(rgb);
	m_palettes[index] = static_cast<unsigned short>(((c >> 19) << 11) | (((c >> 10) << 5) & 0x7E0) | ((c >> 3) & 0x1F));
}

void CVidoIndexedImage::MergePal(int index, unsigned short* colours, int count)
{
	// the copy stays inside the palette block
	if (!m_palettes || !colours || index < 0 || count <= 0 || index >= PaletteColours())
		return;
	if (count > PaletteColours() - index)
		count = PaletteColours() - index;
	std::memcpy(m_palettes + index, colours, static_cast<size_t>(count) * sizeof(unsigned short));
}

void CVidoIndexedImage::LoadMaskBitmap(CVidoStream& stream)
{
	Header h;
	if (!ReadHeader(stream, h))
		return;
	stream.Skip(h.palettes * 512);
	// one byte per pixel of this image, whatever the mask's header says
	unsigned char* mask = readBlock(stream, static_cast<int64_t>(m_width) * m_height);
	if (!mask)
	{
		VidoDebugOut("[CVidoIndexedImage] mask data missing\n");
		return;
	}
	delete[] m_mask;
	m_mask = mask;
}

} // namespace vido

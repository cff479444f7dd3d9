#ifndef VIDO_GRAPHICS_CVIDO_IMAGE_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_IMAGE_H_INCLUDED

// Images of the community UI: the shared base, and the software images (RGB,
// mutable, indexed) read from image streams: a 12-byte header of six 16-bit
// little-endian words (GL format, GL type, width, height, palette count,
// unused) and the pixels.

#include <cstdint>

namespace vido
{

class CVidoStream;

//! The largest width or height of any image: GL's texture limit when a context
//! answers, never above 4096 (a 32-bit picture of that side is 64 MiB).
int GetMaxImageSide();

class CVidoImage
{
public:
	enum
	{
		KIND_INDEXED = 0,
		KIND_RGB = 1,
		KIND_MUTABLE = 2
	};

	CVidoImage();
	virtual ~CVidoImage() {}

	int GetWidth() const { return m_width; }
	int GetHeight() const { return m_height; }
	int GetPitch() const { return m_pitch; }
	void* GetPixelData() const { return m_pixels; }
	unsigned GetColorKey() const { return m_colorKey; }
	int GetKind() const { return m_kind; }
	int GetBitsPerPixel() const { return m_bitsPerPixel; }
	bool HasAlpha() const { return m_hasAlpha; }
	bool IsColorKeyEnabled() const { return (m_flags & 2) != 0; }

	void SetSize(int width, int height, int pitch);
	void SetColorKey(unsigned key) { m_colorKey = key; }
	void EnableColorKey(bool on);

	//! 0 indexed, 1 RGB, 4 unknown; the stream is left at position 0.
	static int GetImageType(CVidoStream& stream);
	//! A new software image from the stream, or null.
	static CVidoImage* CreateImage(CVidoStream& stream);
	static CVidoImage* CreateImage(const char* name);

protected:
	//! Reads the header; false when the sizes are outside the image bound.
	struct Header
	{
		int format, type, width, height, palettes;
	};
	static bool ReadHeader(CVidoStream& stream, Header& h);

	int m_kind;
	bool m_hasAlpha;
	uint8_t m_bitsPerPixel;
	uint8_t m_flags;
	unsigned m_colorKey;
	unsigned char* m_pixels;
	uint16_t m_width;
	uint16_t m_height;
	uint16_t m_pitch;

private:
	CVidoImage(const CVidoImage&) = delete;
	CVidoImage& operator=(const CVidoImage&) = delete;
};

class CVidoRgbImage : public CVidoImage
{
public:
	//! 16- or 32-bit pixels; an image whose sizes or data do not hold has none.
	explicit CVidoRgbImage(CVidoStream& stream);
	~CVidoRgbImage() override;

protected:
	CVidoRgbImage() : m_ownsPixels(false) {}

	bool m_ownsPixels;
};

class CVidoMutableImage : public CVidoRgbImage
{
public:
	//! Wraps a caller's block (not owned).
	CVidoMutableImage(unsigned width, unsigned height, unsigned pitch, int bitsPerPixel, void* pixels);
	//! An owned, zeroed block; none when the sizes are above the image bound.
	CVidoMutableImage(unsigned width, unsigned height, int bitsPerPixel);
	~CVidoMutableImage() override {}
};

class CVidoIndexedImage : public CVidoImage
{
public:
	explicit CVidoIndexedImage(CVidoStream& stream);
	~CVidoIndexedImage() override;

	//! palette count x 256 R5G6B5 colours.
	unsigned short* GetPaletteData() const { return m_palettes; }
	int GetPaletteCount() const { return m_paletteCount; }
	unsigned char* GetMask() const { return m_mask; }
	//! Stores 0xRRGGBB as R5G6B5 at a colour index of the palette block.
	void SetPaletteColor(int rgb, int index);
	//! Copies colours into the palette block from colour index on.
	void MergePal(int index, unsigned short* colours, int count);
	//! One mask byte per pixel, from a stream of the image's layout.
	void LoadMaskBitmap(CVidoStream& stream);

private:
	//! Colours in the palette block.
	int PaletteColours() const { return m_paletteCount * 256; }

	uint16_t m_paletteCount;
	unsigned char* m_mask;
	unsigned short* m_palettes;
};

} // namespace vido

#endif

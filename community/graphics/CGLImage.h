#ifndef VIDO_GRAPHICS_CGL_IMAGE_H_INCLUDED
#define VIDO_GRAPHICS_CGL_IMAGE_H_INCLUDED

// Texture images: a GL texture made from ".gtx" texture data or from PNG bytes.
// They must be made and destroyed while the community UI's GL context is current.

#include "community/graphics/CVidoImage.h"

#include <vector>

struct SDL_Surface;

namespace vido
{

//! ".gtx" data read, checked and converted, ready for upload.
struct VidoTextureData
{
	int format = 0; //!< as uploaded (paletted formats converted to RGB5_A1)
	int fileFormat = 0;
	int type = 0;
	int width = 0;
	int height = 0;
	int pitch = 0;
	int bitsPerPixel = 0;
	bool paletted = false;
	std::vector<unsigned char> data;
};

class CGLImage : public CVidoImage
{
public:
	//! No texture: an empty placeholder.
	CGLImage();
	//! A texture from PNG bytes, square and a power of two, at least 64.
	CGLImage(char* png, int length);
	//! A texture from ".gtx" data at the stream's position; the stream is closed.
	//! Sizes, formats or data that do not hold give an image without texture.
	CGLImage(CVidoStream& stream, bool flip);
	~CGLImage() override;

	bool IsNull() const { return m_isNull; }
	unsigned GLName() const { return m_texture; }

	static CGLImage* CreateImage(CVidoStream& stream);
	static CGLImage* CreateImage(const char* name);

	//! The header and data of ".gtx" texture data at the stream's position:
	//! false (logged) for a size of 0 or above maxSide, an unknown format or data
	//! shorter than announced. Paletted colours are converted, rows flipped on request.
	static bool ReadTextureData(CVidoStream& stream, bool flip, int maxSide, VidoTextureData& out);

private:
	unsigned m_texture;
	bool m_isNull;
};

//! Decodes PNG bytes and places the picture on a new square surface of a power
//! of two (at least 64), its last row on the surface's last row; null when the
//! bytes do not decode or the picture is above maxSide. size and glFormat
//! (GL_RGB or GL_RGBA) describe the surface; the caller frees it.
SDL_Surface* DecodePNGToTextureSurface(const char* png, int length, int maxSide, int& size, int& glFormat);

//! A GL texture of PNG bytes (0 when they give none); width and height are the
//! texture's square size.
unsigned GenTextureFromPNGBuf(char* png, int length, int& width, int& height);

} // namespace vido

#endif

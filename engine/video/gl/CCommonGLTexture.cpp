#include "engine/video/gl/CCommonGLTexture.h"
#include "engine/video/TextureLanguage.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/CImage.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"
#include "engine/video/gl/CCommonGLDriver.h"
#include "engine/video/gl/CNativeTextureFile.h"
#include "engine/video/gl/GLFunctions.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstdlib>
#include <cstring>

namespace ruv
{
namespace video
{

namespace
{
const GLint FilterMap[6] = {GL_NEAREST, GL_LINEAR, GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST,
	GL_NEAREST_MIPMAP_LINEAR, GL_LINEAR_MIPMAP_LINEAR};
const GLint WrapModeMap[5] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT_OES};

//! Rows of 1- and 2-pixel-wide 8-, 16- and 24-bit levels are not 4-byte aligned:
//! uploads run with an unpack alignment of 1, put back afterwards.
class SUnpackAlignment
{
public:
	SUnpackAlignment() : Old(4)
	{
		gl.GetIntegerv(GL_UNPACK_ALIGNMENT, &Old);
		if (Old != 1)
			gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
	}
	~SUnpackAlignment()
	{
		if (Old != 1)
			gl.PixelStorei(GL_UNPACK_ALIGNMENT, Old);
	}

private:
	GLint Old;
};

//! Errors left by earlier calls must not be taken for a refused upload.
void clearGLErrors()
{
	for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i)
	{
	}
}

//! The constructors bind with glBindTexture directly; at the end the driver's
//! per-unit shadow and GL's binding are made to agree again.
class CCommonGLTextureStateBackup
{
public:
	explicit CCommonGLTextureStateBackup(CCommonGLDriver* driver) : Driver(driver), Unit(0), Texture(0)
	{
		if (!Driver)
			return;
		Unit = Driver->ExtensionShadow.ClientActiveTexture - GL_TEXTURE0;
		Texture = Unit < Driver->MaxTextureUnits ? Driver->getCurrentTexture(Unit) : 0;
	}
	~CCommonGLTextureStateBackup()
	{
		if (!Driver)
			return;
		Driver->setTexture(Unit, 0);
		Driver->setTexture(Unit, Texture);
	}

private:
	CCommonGLDriver* Driver;
	u32 Unit;
	const ITexture* Texture;
};

u32 roundUpToPowerOfTwo(u32 v)
{
	u32 p = 1;
	while (p < v && p < 0x80000000u)
		p <<= 1;
	return p;
}

//! One row between formats; pairs without a routine of their own go through A8R8G8B8.
bool convertRow(const void* in, ECOLOR_FORMAT inFormat, s32 count, void* out, ECOLOR_FORMAT outFormat, u8* scratch)
{
	if (inFormat == outFormat)
	{
		memcpy(out, in, (size_t)count * (CImage::getBitsPerPixelFromFormat(inFormat) / 8));
		return true;
	}
	if (inFormat == ECF_A8 || outFormat == ECF_A8)
	{
		// only the alpha of the pixel counts
		const u32 inBytes = CImage::getBitsPerPixelFromFormat(inFormat) / 8;
		if (inFormat == ECF_A8)
		{
			for (s32 i = 0; i < count; ++i)
				((u32*)scratch)[i] = (u32)((const u8*)in)[i] << 24 | 0x00FFFFFFu;
			return CColorConverter::convert_viaFormat(scratch, ECF_A8R8G8B8, count, out, outFormat);
		}
		if (inFormat != ECF_A8R8G8B8)
		{
			if (!CColorConverter::convert_viaFormat(in, inFormat, count, scratch, ECF_A8R8G8B8))
				return false;
			in = scratch;
		}
		(void)inBytes;
		for (s32 i = 0; i < count; ++i)
			((u8*)out)[i] = (u8)(((const u32*)in)[i] >> 24);
		return true;
	}
	if (CColorConverter::convert_viaFormat(in, inFormat, count, out, outFormat))
		return true;
	return CColorConverter::convert_viaFormat(in, inFormat, count, scratch, ECF_A8R8G8B8) &&
		CColorConverter::convert_viaFormat(scratch, ECF_A8R8G8B8, count, out, outFormat);
}

//! Point-sampled scaling copy of the full source, row by row through convertRow, so
//! that every pair of formats (A8 and R8G8B8A8 included) comes out right.
bool scaleInto(IImage* source, void* target, s32 width, s32 height, ECOLOR_FORMAT format, u32 pitch)
{
	const core::dimension2d<s32> size = source->getDimension();
	const ECOLOR_FORMAT inFormat = source->getColorFormat();
	const u32 inBytes = CImage::getBitsPerPixelFromFormat(inFormat) / 8;
	const u8* in = (const u8*)source->lock();
	u8* row = (u8*)malloc((size_t)width * 4 + 4);
	u8* scratch = (u8*)malloc((size_t)width * 4 + 4);
	bool ok = in && row && scratch && inBytes;
	const f32 xStep = (f32)size.width / (f32)width;
	const f32 yStep = (f32)size.height / (f32)height;
	f32 sy = 0.f;
	for (s32 y = 0; ok && y < height; ++y)
	{
		s32 iy = (s32)sy;
		if (iy >= size.height)
			iy = size.height - 1;
		const u8* src = in + (size_t)iy * source->getPitch();
		f32 sx = 0.f;
		for (s32 x = 0; x < width; ++x)
		{
			s32 ix = (s32)sx;
			if (ix >= size.width)
				ix = size.width - 1;
			memcpy(row + (size_t)x * inBytes, src + (size_t)ix * inBytes, inBytes);
			sx += xStep;
		}
		ok = convertRow(row, inFormat, width, (u8*)target + (size_t)y * pitch, format, scratch);
		sy += yStep;
	}
	free(row);
	free(scratch);
	source->unlock();
	return ok;
}

//! A new image of the format, converted row by row (no blit kernel is needed).
IImage* convertImage(IImage* source, ECOLOR_FORMAT format)
{
	const core::dimension2d<s32> size = source->getDimension();
	CImage* target = new (EMH_DEFAULT) CImage(format, size);
	u8* scratch = (u8*)malloc((size_t)size.width * 4);
	const u8* in = (const u8*)source->lock();
	u8* out = (u8*)target->lock();
	bool ok = scratch && in && out;
	for (s32 y = 0; ok && y < size.height; ++y)
		ok = convertRow(in + (size_t)y * source->getPitch(), source->getColorFormat(), size.width,
			out + (size_t)y * target->getPitch(), format, scratch);
	source->unlock();
	target->unlock();
	free(scratch);
	if (!ok)
	{
		target->drop();
		return 0;
	}
	return target;
}
} // namespace

// --- construction

void CCommonGLTexture::init(const c8*, CCommonGLDriver* driver)
{
	FrameBufferName = 0;
	TextureName = 0;
	SourceSize = core::dimension2d<s32>(0, 0);
	Driver = driver;
	Image = 0;
	Kept = 0;
	DepthTextureName = 0;
	InternalFormat = GL_RGBA;
	PixelFormat = GL_BGRA_EXT;
	PixelType = GL_UNSIGNED_BYTE;
	RTTDepthTextureName = 0;
	AutomaticMipmapUpdate = false;
	HasDepthTexture = false;
	ReadOnlyLock = false;
	Native = false;
}

CCommonGLTexture::CCommonGLTexture(const c8* name, CCommonGLDriver* driver) : ITexture(name)
{
	init(name, driver);
}

CCommonGLTexture::CCommonGLTexture(IImage* image, const c8* name, CCommonGLDriver* driver) : ITexture(name)
{
	init(name, driver);
	CCommonGLTextureStateBackup backup(driver);
	setMaxAnisotropy(1.f);
	getImageData(image);
	if (Driver && Driver->getOption(EDO_CREATE_MIP_MAPS))
		TextureFlags |= ETF_WANT_MIPMAPS;
	if (Image)
	{
		gl.GenTextures(1, &TextureName);
		if (copyTexture(true))
		{
			// the uploaded pixels are what a later lock hands out
			Kept = Image;
			Image = 0;
		}
		else
		{
			Image->drop();
			Image = 0;
		}
	}
}

CCommonGLTexture::CCommonGLTexture(io::IReadFile* file, const c8* name, CCommonGLDriver* driver) : ITexture(name)
{
	init(name, driver);
	Native = true;
	CCommonGLTextureStateBackup backup(driver);
	setMinFilter(ETF_NEAREST);
	setMagFilter(ETF_NEAREST);
	setMaxAnisotropy(1.f);
	setWrapS(ETW_REPEAT);
	setWrapT(ETW_REPEAT);
	if (Driver && Driver->getOption(EDO_CREATE_MIP_MAPS))
		TextureFlags |= ETF_WANT_MIPMAPS;
	if (file)
	{
		u8 signature[8];
		if (file->read(signature, 8) == 8 && CNativeTextureFile::hasSignature(signature, 8))
		{
			u32 levels = 0;
			TextureName = uploadNativePVRTexture(file, SourceSize, InternalFormat, PixelFormat, PixelType, levels);
			if (levels < 2)
				TextureFlags &= ~(u32)ETF_WANT_MIPMAPS;
		}
	}
	if (TextureName)
	{
		setMagFilter(ETF_LINEAR);
		setMinFilter((TextureFlags & ETF_WANT_MIPMAPS) ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR);
		updateParameters();
		forceCommitToVRAM();
	}
}

CCommonGLTexture::CCommonGLTexture(const core::dimension2d<s32>& size, const c8* name, CCommonGLDriver* driver,
	bool withDepth, bool, bool)
	: ITexture(name)
{
	init(name, driver);
	SourceSize = size;
	InternalFormat = GL_RGBA;
	PixelFormat = GL_RGBA;
	PixelType = GL_UNSIGNED_BYTE;
	HasDepthTexture = withDepth;
	CCommonGLTextureStateBackup backup(driver);
	TextureFlags |= ETF_RENDER_TARGET;
	// ES 1.1 has no depth textures: the depth wish is kept but nothing is made for it
	setWrapS(ETW_CLAMP);
	setWrapT(ETW_CLAMP);
	clearGLErrors();
	gl.GenTextures(1, &TextureName);
	gl.BindTexture(GL_TEXTURE_2D, TextureName);
	gl.TexImage2D(GL_TEXTURE_2D, 0, InternalFormat, size.width, size.height, 0, PixelFormat, PixelType, 0);
	if (gl.GetError() != GL_NO_ERROR)
	{
		deleteGLTexture();
		return;
	}
	setMinFilter(ETF_LINEAR);
	gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	// no frame buffer objects here: a render target is filled by copying the colour buffer
	os::Printer::log("FBO error", ELL_ERROR);
}

CCommonGLTexture::~CCommonGLTexture()
{
	deleteGLTexture();
	if (Image)
		Image->drop();
	if (Kept)
		Kept->drop();
}

void CCommonGLTexture::deleteGLTexture()
{
	if (TextureName)
		gl.DeleteTextures(1, &TextureName);
	TextureName = 0;
}

// --- formats and upload

ECOLOR_FORMAT CCommonGLTexture::getBestColorFormat(ECOLOR_FORMAT format) const
{
	ECOLOR_FORMAT result;
	switch (format)
	{
	case ECF_A1R5G5B5:
	case ECF_R5G6B5:
		result = Driver && Driver->getOption(EDO_ALWAYS_32_BIT_TEXTURES) ? ECF_A8R8G8B8 : ECF_A1R5G5B5;
		break;
	case ECF_R8G8B8:
	case ECF_A8R8G8B8:
		result = Driver && Driver->getOption(EDO_ALWAYS_16_BIT_TEXTURES | EDO_OPTIMIZED_FOR_SPEED) ? ECF_A1R5G5B5
																								   : ECF_A8R8G8B8;
		break;
	case ECF_A8:
		result = ECF_A8;
		break;
	default:
		result = ECF_A8R8G8B8;
		break;
	}
	if (Driver && Driver->getOption(EDO_NO_ALPHA_CHANNEL))
	{
		if (result == ECF_A1R5G5B5)
			result = ECF_R5G6B5;
		else if (result == ECF_A8R8G8B8)
			result = ECF_R8G8B8;
	}
	return result;
}

void CCommonGLTexture::getImageData(IImage* image)
{
	if (!image)
	{
		os::Printer::log("No image for OpenGL texture.", ELL_ERROR);
		return;
	}
	SourceSize = image->getDimension();
	if (SourceSize.width <= 0 || SourceSize.height <= 0)
	{
		os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
		return;
	}
	core::dimension2d<s32> size = SourceSize;
	if (!Driver || !Driver->queryFeature(EVDF_TEXTURE_NPOT))
		size = core::dimension2d<s32>((s32)roundUpToPowerOfTwo((u32)size.width),
			(s32)roundUpToPowerOfTwo((u32)size.height));
	// the rounded size is allocated here: it stays under the one image cap
	if (!isImageSizeAllowed(size.width, size.height))
	{
		os::Printer::log("Invalid size of image for OpenGL Texture.", ELL_ERROR);
		return;
	}
	const ECOLOR_FORMAT format = getBestColorFormat(image->getColorFormat());
	if (size != SourceSize)
	{
		CImage* scaled = new (EMH_DEFAULT) CImage(format, size);
		if (scaleInto(image, scaled->lock(), size.width, size.height, format, scaled->getPitch()))
			Image = scaled;
		else
			scaled->drop();
	}
	else
	{
		// copied even when the format already fits: lock hands these pixels out for
		// writing, and they must not be the caller's image or another texture's
		Image = convertImage(image, format);
	}
	if (!Image)
		os::Printer::log("Unsupported texture format", ELL_ERROR);
}

bool CCommonGLTexture::setGLFormats(ECOLOR_FORMAT format)
{
	switch (format)
	{
	case ECF_A1R5G5B5:
		// ES has no BGRA 1-5-5-5 upload: the words are reordered to RGBA 5-5-5-1
		InternalFormat = GL_RGBA;
		PixelFormat = GL_RGBA;
		PixelType = GL_UNSIGNED_SHORT_5_5_5_1;
		return true;
	case ECF_R5G6B5:
		InternalFormat = GL_RGB;
		PixelFormat = GL_RGB;
		PixelType = GL_UNSIGNED_SHORT_5_6_5;
		return true;
	case ECF_R8G8B8:
		InternalFormat = GL_RGB;
		PixelFormat = GL_RGB;
		PixelType = GL_UNSIGNED_BYTE;
		return true;
	case ECF_A8R8G8B8:
		InternalFormat = GL_RGBA;
		PixelFormat = GL_BGRA_EXT;
		PixelType = GL_UNSIGNED_BYTE;
		return true;
	case ECF_A8:
		InternalFormat = GL_ALPHA;
		PixelFormat = GL_ALPHA;
		PixelType = GL_UNSIGNED_BYTE;
		return true;
	default:
		os::Printer::log("Unsupported texture format", ELL_ERROR);
		return false;
	}
}

const void* CCommonGLTexture::uploadData(const void* pixels, u32 pixelCount, ECOLOR_FORMAT format,
	void*& scratch) const
{
	if (format != ECF_A1R5G5B5)
		return pixels;
	u16* out = (u16*)malloc((size_t)pixelCount * 2 + 2);
	scratch = out;
	if (!out)
		return 0;
	const u16* in = (const u16*)pixels;
	for (u32 i = 0; i < pixelCount; ++i)
		out[i] = (u16)(((in[i] << 1) & 0xFFFE) | (in[i] >> 15));
	return out;
}

bool CCommonGLTexture::copyTexture(bool newTexture)
{
	gl.BindTexture(GL_TEXTURE_2D, TextureName);
	if (!Image)
	{
		os::Printer::log("No image for OpenGL texture to upload", ELL_ERROR);
		return false;
	}
	// a format GL cannot take is refused rather than sent with stale GL formats
	if (!setGLFormats(Image->getColorFormat()))
	{
		if (newTexture)
			deleteGLTexture();
		return false;
	}
	const core::dimension2d<s32>& size = Image->getDimension();
	clearGLErrors();
	SUnpackAlignment alignment;
	void* scratch = 0;
	const void* pixels = uploadData(Image->lock(), Image->getImageDataSizeInPixels(), Image->getColorFormat(), scratch);
	if (newTexture)
	{
		if ((TextureFlags & ETF_WANT_MIPMAPS) && Driver && Driver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE))
		{
			gl.TexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, 1);
			AutomaticMipmapUpdate = true;
		}
		else
		{
			AutomaticMipmapUpdate = false;
			regenerateMipMapLevels();
		}
		setMinFilter((TextureFlags & ETF_WANT_MIPMAPS) ? ETF_LINEAR_MIPMAP_NEAREST : ETF_LINEAR);
		setMagFilter(ETF_LINEAR);
		gl.TexImage2D(GL_TEXTURE_2D, 0, InternalFormat, size.width, size.height, 0, PixelFormat, PixelType, pixels);
	}
	else
		gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width, size.height, PixelFormat, PixelType, pixels);
	free(scratch);
	// a refused upload leaves no texture behind rather than one that draws nothing
	const bool refused = gl.GetError() != GL_NO_ERROR || !pixels;
	Image->unlock();
	if (refused)
	{
		if (newTexture)
			deleteGLTexture();
		return false;
	}
	forceCommitToVRAM();
	return true;
}

void CCommonGLTexture::regenerateMipMapLevels()
{
	if (AutomaticMipmapUpdate || !(TextureFlags & ETF_WANT_MIPMAPS) || !Image)
		return;
	s32 width = Image->getDimension().width;
	s32 height = Image->getDimension().height;
	if (width == 1 && height == 1)
		return;
	void* buffer = malloc(Image->getImageDataSizeInBytes());
	if (!buffer)
		return;
	const ECOLOR_FORMAT format = Image->getColorFormat();
	SUnpackAlignment alignment;
	s32 level = 0;
	do
	{
		if (width > 1)
			width >>= 1;
		if (height > 1)
			height >>= 1;
		++level;
		// every level is sampled from the full image, not from the level above
		scaleInto(Image, buffer, width, height, format, (u32)width * (CImage::getBitsPerPixelFromFormat(format) / 8));
		void* scratch = 0;
		const void* pixels = uploadData(buffer, (u32)width * (u32)height, format, scratch);
		gl.TexImage2D(GL_TEXTURE_2D, level, InternalFormat, width, height, 0, PixelFormat, PixelType, pixels);
		free(scratch);
	} while (width != 1 || height != 1);
	free(buffer);
	updateParameters();
	forceCommitToVRAM();
	Image->unlock();
}

// --- lock

void* CCommonGLTexture::lock(bool readOnly)
{
	// a native texture has no software form to hand out
	if (Native)
		return 0;
	ReadOnlyLock = ReadOnlyLock || readOnly;
	if (!Image)
	{
		if (Kept)
		{
			Image = Kept;
			Kept = 0;
		}
		else
		{
			// a render target's pixels exist only in GL: it starts blank
			const ECOLOR_FORMAT format = PixelFormat == GL_ALPHA ? ECF_A8 : getColorFormat();
			Image = new (EMH_DEFAULT) CImage(format == ECF_UNKNOWN ? ECF_A8R8G8B8 : format, SourceSize);
		}
	}
	return Image->lock();
}

void CCommonGLTexture::unlock()
{
	if (!Image)
		return;
	Image->unlock();
	if (!ReadOnlyLock && TextureName)
		copyTexture(getCurrentLanguage() == LANGUAGE_JAPANESE);
	ReadOnlyLock = false;
}

const core::dimension2d<s32>& CCommonGLTexture::getSize() const
{
	return Image ? Image->getDimension() : SourceSize;
}

u32 CCommonGLTexture::getPitch() const
{
	return Image ? Image->getPitch() : 0;
}

void CCommonGLTexture::copyPixelsFromColorBuffer(const core::rect<s32>& area)
{
	gl.BindTexture(GL_TEXTURE_2D, TextureName);
	gl.CopyTexImage2D(GL_TEXTURE_2D, 0, InternalFormat, area.topLeft.X, area.topLeft.Y,
		area.getWidth(), area.getHeight(), 0);
}

void CCommonGLTexture::bindRTT()
{
	// the target's own size, not one size for every target
	gl.Viewport(0, 0, getSize().width, getSize().height);
}

void CCommonGLTexture::unbindRTT()
{
	if (FrameBufferName)
		return;
	gl.BindTexture(GL_TEXTURE_2D, TextureName);
	gl.CopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, getSize().width, getSize().height, 0);
}

void CCommonGLTexture::updateParameters() const
{
	if (TextureFlags & ETF_DIRTY_MIN_FILTER)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, FilterMap[MinFilter < 6 ? MinFilter : 1]);
	if (TextureFlags & ETF_DIRTY_MAG_FILTER)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, FilterMap[MagFilter < 6 ? MagFilter : 1]);
	if (TextureFlags & ETF_DIRTY_WRAP_S)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapModeMap[WrapS < 5 ? WrapS : 0]);
	if (TextureFlags & ETF_DIRTY_WRAP_T)
		gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapModeMap[WrapT < 5 ? WrapT : 0]);
	if ((TextureFlags & ETF_DIRTY_MAX_ANISOTROPY) && Driver &&
		Driver->queryOpenGLFeature(CCommonGLExtensionHandler::IRR_EXT_texture_filter_anisotropic))
		gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
			Driver->MaxAnisotropy < MaxAnisotropy ? Driver->MaxAnisotropy : MaxAnisotropy);
	TextureFlags &= ~(u32)ETF_DIRTY_ALL;
}

// --- native files

namespace
{
//! Whether GL lists the compressed format among those it takes.
bool glListsCompressedFormat(u32 format)
{
	GLint count = 0;
	gl.GetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &count);
	if (count <= 0 || count > 4096)
		return false;
	GLint* formats = (GLint*)calloc((size_t)count, sizeof(GLint));
	if (!formats)
		return false;
	gl.GetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, formats);
	bool found = false;
	for (GLint i = 0; i < count; ++i)
		found = found || (u32)formats[i] == format;
	free(formats);
	return found;
}
} // namespace

u32 uploadNativePVRTexture(io::IReadFile* file, core::dimension2d<s32>& outSize, s32& outInternalFormat,
	u32& outPixelFormat, u32& outPixelType, u32& outLevelCount)
{
	if (!file)
		return 0;
	const long fileSize = file->getSize();
	// the body is read in one piece: its length is checked before it is allocated
	if (fileSize < (long)CNativeTextureFile::SIGNATURE_SIZE ||
		(u64)(fileSize - CNativeTextureFile::SIGNATURE_SIZE) > CNativeTextureFile::maxBodySize())
		return 0;
	const u32 n = (u32)(fileSize - CNativeTextureFile::SIGNATURE_SIZE);
	u8* body = (u8*)malloc(n ? n : 1);
	if (!body)
		return 0;
	if (file->read(body, n) != (s32)n)
	{
		free(body);
		return 0;
	}
	CNativeTextureFile native;
	const bool parsed = native.parse(body, n);
	if (native.LevelCount)
	{
		outLevelCount = native.LevelCount;
		outPixelType = GL_UNSIGNED_BYTE;
	}
	if (!parsed)
	{
		free(body);
		return 0;
	}
	outInternalFormat = (s32)native.InternalFormat;
	outPixelFormat = native.PixelFormat;
	outPixelType = native.PixelType;
	if (native.Compressed && !glListsCompressedFormat(native.InternalFormat))
	{
		os::Printer::log("PVRTC texture refused: the GL implementation lists no PVRTC format", file->getFileName(),
			ELL_ERROR);
		free(body);
		return 0;
	}

	GLuint name = 0;
	clearGLErrors();
	gl.GenTextures(1, &name);
	if (!name)
	{
		free(body);
		return 0;
	}
	gl.BindTexture(GL_TEXTURE_2D, name);
	bool failed = gl.GetError() != GL_NO_ERROR;
	{
		SUnpackAlignment alignment;
		outSize = core::dimension2d<s32>(native.Width, native.Height);
		for (u32 level = 0; !failed && level < native.LevelCount; ++level)
		{
			const CNativeTextureFile::SLevel& l = native.Levels[level];
			const u8* data = body + l.Offset;
			if (native.Compressed)
				gl.CompressedTexImage2D(GL_TEXTURE_2D, (GLint)level, native.InternalFormat, l.Width, l.Height, 0,
					(GLsizei)l.Size, data);
			else
			{
				u16* scratch = 0;
				if (native.PixelTypeCode == 0x01)
				{
					// ARGB 1-5-5-5 words become the RGBA 5-5-5-1 that ES takes
					const u32 count = l.Size / 2;
					scratch = (u16*)malloc((size_t)count * 2 + 2);
					for (u32 i = 0; scratch && i < count; ++i)
					{
						const u16 w = (u16)(data[2 * i] | (data[2 * i + 1] << 8));
						scratch[i] = (u16)(((w << 1) & 0xFFFE) | (w >> 15));
					}
					data = (const u8*)scratch;
				}
				if (data)
					gl.TexImage2D(GL_TEXTURE_2D, (GLint)level, (GLint)native.InternalFormat, l.Width, l.Height, 0,
						native.PixelFormat, native.PixelType, data);
				free(scratch);
				failed = !data;
			}
			if (gl.GetError() != GL_NO_ERROR)
			{
				failed = true;
				if (native.Compressed && l.Width != l.Height)
					os::Printer::log("glCompressedTexImage2D failed possibly because the texture is not square",
						ELL_ERROR);
			}
		}
	}
	free(body);
	if (failed)
	{
		outSize = core::dimension2d<s32>(0, 0);
		gl.DeleteTextures(1, &name);
		gl.BindTexture(GL_TEXTURE_2D, 0);
		return 0;
	}
	return name;
}

// --- pushing to video memory

void forceCommitToVRAM()
{
	const bool normals = gl.IsEnabled(GL_NORMAL_ARRAY);
	if (normals)
		gl.DisableClientState(GL_NORMAL_ARRAY);
	const bool colors = gl.IsEnabled(GL_COLOR_ARRAY);
	if (colors)
		gl.DisableClientState(GL_COLOR_ARRAY);

	GLint savedClient = GL_TEXTURE0, units = 1;
	gl.GetIntegerv(GL_CLIENT_ACTIVE_TEXTURE, &savedClient);
	gl.GetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
	if (units > 32)
		units = 32;
	u32 disabledUnits = 0;
	for (GLint u = 1; u < units; ++u)
	{
		gl.ClientActiveTexture(GL_TEXTURE0 + u);
		if (gl.IsEnabled(GL_TEXTURE_COORD_ARRAY))
		{
			gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
			disabledUnits |= 1u << u;
		}
	}
	gl.ClientActiveTexture(GL_TEXTURE0);
	const bool coordsWereOff = !gl.IsEnabled(GL_TEXTURE_COORD_ARRAY);
	if (coordsWereOff)
		gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
	GLint lastClient = GL_TEXTURE0;

	GLint arrayBuffer = 0, elementBuffer = 0;
	gl.GetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
	if (arrayBuffer)
		gl.BindBuffer(GL_ARRAY_BUFFER, 0);
	gl.GetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBuffer);
	if (elementBuffer)
		gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

	GLint vSize = 4, vType = GL_FLOAT, vStride = 0, tSize = 4, tType = GL_FLOAT, tStride = 0;
	void* vPointer = 0;
	void* tPointer = 0;
	gl.GetIntegerv(GL_VERTEX_ARRAY_SIZE, &vSize);
	gl.GetIntegerv(GL_VERTEX_ARRAY_TYPE, &vType);
	gl.GetIntegerv(GL_VERTEX_ARRAY_STRIDE, &vStride);
	gl.GetPointerv(GL_VERTEX_ARRAY_POINTER, &vPointer);
	gl.GetIntegerv(GL_TEXTURE_COORD_ARRAY_SIZE, &tSize);
	gl.GetIntegerv(GL_TEXTURE_COORD_ARRAY_TYPE, &tType);
	gl.GetIntegerv(GL_TEXTURE_COORD_ARRAY_STRIDE, &tStride);
	gl.GetPointerv(GL_TEXTURE_COORD_ARRAY_POINTER, &tPointer);

	const bool textureWasOff = !gl.IsEnabled(GL_TEXTURE_2D);
	if (textureWasOff)
		gl.Enable(GL_TEXTURE_2D);
	const bool blendWasOff = !gl.IsEnabled(GL_BLEND);
	if (blendWasOff)
		gl.Enable(GL_BLEND);
	GLint blendSrc = GL_ONE, blendDst = GL_ZERO;
	gl.GetIntegerv(GL_BLEND_SRC, &blendSrc);
	gl.GetIntegerv(GL_BLEND_DST, &blendDst);
	// the draw leaves the colour buffer as it is
	gl.BlendFunc(GL_ZERO, GL_ONE);

	static const GLshort vertex[2] = {0, 0};
	gl.VertexPointer(2, GL_SHORT, 0, vertex);
	gl.TexCoordPointer(2, GL_SHORT, 0, vertex);
	gl.DrawArrays(GL_POINTS, 0, 1);

	if (arrayBuffer)
		gl.BindBuffer(GL_ARRAY_BUFFER, (GLuint)arrayBuffer);
	if (elementBuffer)
		gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, (GLuint)elementBuffer);
	gl.VertexPointer(vSize, (GLenum)vType, vStride, vPointer);
	gl.TexCoordPointer(tSize, (GLenum)tType, tStride, tPointer);
	if (textureWasOff)
		gl.Disable(GL_TEXTURE_2D);
	if (blendWasOff)
		gl.Disable(GL_BLEND);
	if (blendSrc != GL_ZERO || blendDst != GL_ONE)
		gl.BlendFunc((GLenum)blendSrc, (GLenum)blendDst);
	if (normals)
		gl.EnableClientState(GL_NORMAL_ARRAY);
	if (colors)
		gl.EnableClientState(GL_COLOR_ARRAY);
	for (GLint u = 1; u < units; ++u)
		if (disabledUnits & (1u << u))
		{
			gl.ClientActiveTexture(GL_TEXTURE0 + u);
			gl.EnableClientState(GL_TEXTURE_COORD_ARRAY);
			lastClient = GL_TEXTURE0 + u;
		}
	if (coordsWereOff)
	{
		if (lastClient != GL_TEXTURE0)
		{
			gl.ClientActiveTexture(GL_TEXTURE0);
			lastClient = GL_TEXTURE0;
		}
		gl.DisableClientState(GL_TEXTURE_COORD_ARRAY);
	}
	if (savedClient != lastClient)
		gl.ClientActiveTexture((GLenum)savedClient);
}

} // namespace video
} // namespace ruv

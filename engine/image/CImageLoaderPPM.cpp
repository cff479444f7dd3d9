#include "engine/image/CImageLoaderPPM.h"

#include "engine/core/ruvCheckedSize.h"
#include "engine/core/ruvMemory.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/CImage.h"
#include "engine/image/ImageFileUtil.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"

#include <cstring>
#include <vector>

namespace ruv
{
namespace video
{

using namespace imageutil;

namespace
{
// The file's bytes with a cursor; tokens are read from memory.
struct TokenReader
{
	const u8* data;
	s64 size;
	s64 pos;

	static bool isSpace(u8 c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

	//! Up to and including the end of the line.
	void skipComment()
	{
		while (pos < size && data[pos] != '\n' && data[pos] != '\r')
			++pos;
		if (pos < size)
			++pos;
	}

	void skipToNextToken()
	{
		while (pos < size)
		{
			if (isSpace(data[pos]))
				++pos;
			else if (data[pos] == '#')
				skipComment();
			else
				break;
		}
	}

	//! The next token; a '#' inside it starts a comment, after which the token goes on.
	void nextToken(std::vector<u8>& token)
	{
		token.clear();
		skipToNextToken();
		while (pos < size && !isSpace(data[pos]))
		{
			if (data[pos] == '#')
				skipComment();
			else
				token.push_back(data[pos++]);
		}
	}

	//! The value of the token's leading digits (0 without any), saturated.
	u64 nextNumber(std::vector<u8>& token)
	{
		nextToken(token);
		u64 v = 0;
		for (u8 c : token)
		{
			if (c < '0' || c > '9')
				break;
			v = v * 10 + (c - '0');
			if (v > 0xFFFFFFFFu)
				v = 0xFFFFFFFFu;
		}
		return v;
	}

	s64 remaining() const { return size - pos; }
};
} // namespace

bool CImageLoaderPPM::isALoadableFileExtension(const c8* fileName) const
{
	return nameContains(fileName, ".ppm", ".pgm", ".pbm");
}

bool CImageLoaderPPM::isALoadableFileFormat(io::IReadFile* file) const
{
	u8 id[2];
	return file && file->read(id, 2) == 2 && id[0] == 'P' && id[1] >= '1' && id[1] <= '6';
}

IImage* CImageLoaderPPM::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	const s64 fileSize = file->getSize();
	const s64 start = file->getPos();
	if (fileSize <= 11 || start < 0 || fileSize - start <= 0)
		return 0;
	std::vector<u8> bytes((size_t)(fileSize - start));
	const s32 got = file->read(bytes.data(), (u32)bytes.size());
	if (got <= 11)
		return 0;
	TokenReader r = {bytes.data(), got, 0};
	if (bytes[0] != 'P' || bytes[1] < '1' || bytes[1] > '6')
		return 0;
	const c8 kind = (c8)bytes[1];
	r.pos = 2;

	std::vector<u8> token;
	const u64 width = r.nextNumber(token);
	const u64 height = r.nextNumber(token);
	if (!isImageSizeAllowed((s64)width, (s64)height))
		return 0;
	const s64 n = core::CheckedSize::product((s64)width, (s64)height, MaxImagePixels);
	const s32 w = (s32)width, h = (s32)height;
	const core::dimension2d<s32> size(w, h);

	if (kind == '1' || kind == '4')
	{
		r.skipToNextToken();
		const s64 rowBytes = (w + 7) / 8;
		std::vector<u8> bitmap((size_t)(rowBytes * h));
		if (kind == '1')
		{
			if (r.remaining() < 2 * n)
				return 0;
			for (s32 y = 0; y < h; ++y)
				for (s32 x = 0; x < w; ++x)
				{
					r.nextToken(token);
					if (token.size() == 1 && token[0] == '1')
						bitmap[(size_t)(y * rowBytes + x / 8)] |= (u8)(0x80 >> (x & 7));
				}
		}
		else
		{
			if (r.remaining() < (s64)bitmap.size())
				return 0;
			std::memcpy(bitmap.data(), bytes.data() + r.pos, bitmap.size());
		}
		// in a bitmap a set bit is black; the 1-bit conversion shows set bits white
		for (u8& b : bitmap)
			b = (u8)~b;
		CImage* image = new (ruv::EMH_DEFAULT) CImage(ECF_A1R5G5B5, size);
		CColorConverter::convert1BitTo16Bit(bitmap.data(), (short*)image->lock(), w, h, 0, false);
		image->unlock();
		return image;
	}

	const u64 maxval = r.nextNumber(token);
	if (maxval == 0 || maxval > 255)
		return 0;
	r.skipToNextToken();

	// samples are scaled from 0..maxval to 0..255
	u8 scale[256];
	for (u32 v = 0; v < 256; ++v)
		scale[v] = (u8)((v >= maxval ? maxval : v) * 255 / maxval);

	const bool grey = kind == '2' || kind == '5';
	const bool ascii = kind == '2' || kind == '3';
	const s64 samples = grey ? n : 3 * n;
	if (r.remaining() < (ascii ? 2 * samples : samples))
		return 0;

	CImage* image = new (ruv::EMH_DEFAULT) CImage(ECF_A8R8G8B8, size);
	u8* out = (u8*)image->lock();
	const u8* raw = bytes.data() + r.pos;
	for (s64 i = 0; i < n; ++i)
	{
		u8 rgb[3];
		for (s32 c = 0; c < (grey ? 1 : 3); ++c)
		{
			const u32 v = ascii ? (u32)(r.nextNumber(token) & 0xFF) : *raw++;
			rgb[c] = scale[v];
		}
		if (grey)
			rgb[1] = rgb[2] = rgb[0];
		// A8R8G8B8 in memory: blue, green, red, alpha
		out[4 * i] = rgb[2];
		out[4 * i + 1] = rgb[1];
		out[4 * i + 2] = rgb[0];
		out[4 * i + 3] = 255;
	}
	image->unlock();
	return image;
}

IImageLoader* createImageLoaderPPM()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderPPM();
}

} // namespace video
} // namespace ruv

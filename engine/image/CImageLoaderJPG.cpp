#include "engine/image/CImageLoaderJPG.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/CodecErrors.h"
#include "engine/image/CImage.h"
#include "engine/image/ImageLimits.h"
#include "engine/io/IReadFile.h"
#include "engine/os/os.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace ruv
{
namespace video
{

namespace
{
// Decodes into a new block of height rows of width * 3 bytes. The frame of
// setjmp holds only plain values; what changes after it is volatile.
u8* decode(const u8* input, unsigned long inputSize, s32& width, s32& height)
{
	jpeg_decompress_struct cinfo;
	JpegErrorMgr jerr;
	u8* volatile output = 0;
	JSAMPROW* volatile rows = 0;

	cinfo.err = jpegErrors(jerr);

	if (setjmp(jerr.setjmpBuffer))
	{
		jpeg_destroy_decompress(&cinfo);
		delete[] rows;
		delete[] output;
		return 0;
	}

	jpeg_create_decompress(&cinfo);
	// the library's memory source ends the data cleanly at the end of the
	// input, so no read or skip can pass the buffer
	jpeg_mem_src(&cinfo, input, inputSize);
	jpeg_read_header(&cinfo, TRUE);

	if (!isImageSizeAllowed(cinfo.image_width, cinfo.image_height))
	{
		jpeg_destroy_decompress(&cinfo);
		return 0;
	}

	cinfo.out_color_space = JCS_RGB;
	cinfo.out_color_components = 3;
	cinfo.do_fancy_upsampling = FALSE;
	jpeg_start_decompress(&cinfo);

	const size_t rowSpan = (size_t)cinfo.output_width * 3;
	const u32 h = cinfo.output_height;
	output = new (ruv::EMH_DEFAULT) u8[rowSpan * h];
	rows = new (ruv::EMH_DEFAULT) JSAMPROW[h];
	if (!output || !rows)
		longjmp(jerr.setjmpBuffer, 1);
	for (u32 i = 0; i < h; ++i)
		rows[i] = output + i * rowSpan;

	u32 rowsRead = 0;
	while (cinfo.output_scanline < cinfo.output_height)
	{
		const JDIMENSION got = jpeg_read_scanlines(&cinfo, rows + rowsRead, h - rowsRead);
		if (got == 0)
			break; // cannot happen with a memory source; never loop forever
		rowsRead += got;
	}

	delete[] rows;
	rows = 0;
	width = (s32)cinfo.output_width;
	height = (s32)cinfo.output_height;
	if (rowsRead == h)
		jpeg_finish_decompress(&cinfo);
	jpeg_destroy_decompress(&cinfo);
	return output;
}
} // namespace

bool CImageLoaderJPG::isALoadableFileExtension(const c8* fileName) const
{
	return fileName && (std::strstr(fileName, ".jpg") || std::strstr(fileName, ".JPG"));
}

bool CImageLoaderJPG::isALoadableFileFormat(io::IReadFile* file) const
{
	if (!file || file->getSize() < 6 || !file->seek(6))
		return false;
	c8 id[4];
	if (file->read(id, 4) != 4)
		return false;
	return std::memcmp(id, "JFIF", 4) == 0 || std::memcmp(id, "FIFJ", 4) == 0;
}

IImage* CImageLoaderJPG::loadImage(io::IReadFile* file) const
{
	if (!file)
		return 0;
	const long start = file->getPos();
	const long size = file->getSize() - start;
	if (size <= 0)
		return 0;
	u8* input = new (ruv::EMH_DEFAULT) u8[(size_t)size];
	if (!input)
		return 0;
	const s32 got = file->read(input, (u32)size);
	s32 width = 0, height = 0;
	u8* output = got > 0 ? decode(input, (unsigned long)got, width, height) : 0;
	delete[] input;
	if (!output)
		return 0;
	return new (ruv::EMH_DEFAULT) CImage(ECF_R8G8B8, core::dimension2d<s32>(width, height), output, true, true);
}

IImageLoader* createImageLoaderJPG()
{
	return new (ruv::EMH_DEFAULT) CImageLoaderJPG();
}

} // namespace video
} // namespace ruv

#include "engine/image/CImageWriterJPG.h"

#include "engine/core/ruvMemory.h"
#include "engine/image/CodecErrors.h"
#include "engine/image/CColorConverter.h"
#include "engine/image/IImage.h"
#include "engine/io/IWriteFile.h"
#include "engine/os/os.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

namespace ruv
{
namespace video
{

namespace
{
const u32 OUTPUT_BUF_SIZE = 4096;

struct mem_destination_mgr
{
	jpeg_destination_mgr pub;
	io::IWriteFile* file;
	JOCTET buffer[OUTPUT_BUF_SIZE];
};

void jpeg_init_destination(j_compress_ptr cinfo)
{
	mem_destination_mgr* dest = (mem_destination_mgr*)cinfo->dest;
	dest->pub.next_output_byte = dest->buffer;
	dest->pub.free_in_buffer = OUTPUT_BUF_SIZE;
}

boolean jpeg_empty_output_buffer(j_compress_ptr cinfo)
{
	mem_destination_mgr* dest = (mem_destination_mgr*)cinfo->dest;
	if (dest->file->write(dest->buffer, OUTPUT_BUF_SIZE) != (s32)OUTPUT_BUF_SIZE)
		ERREXIT(cinfo, JERR_FILE_WRITE);
	dest->pub.next_output_byte = dest->buffer;
	dest->pub.free_in_buffer = OUTPUT_BUF_SIZE;
	return TRUE;
}

void jpeg_term_destination(j_compress_ptr cinfo)
{
	mem_destination_mgr* dest = (mem_destination_mgr*)cinfo->dest;
	const u32 left = OUTPUT_BUF_SIZE - (u32)dest->pub.free_in_buffer;
	if (left && dest->file->write(dest->buffer, left) != (s32)left)
		ERREXIT(cinfo, JERR_FILE_WRITE);
}

void jpeg_file_dest(j_compress_ptr cinfo, io::IWriteFile* file)
{
	if (!cinfo->dest)
		cinfo->dest = (jpeg_destination_mgr*)(*cinfo->mem->alloc_small)((j_common_ptr)cinfo, JPOOL_PERMANENT,
			sizeof(mem_destination_mgr));
	mem_destination_mgr* dest = (mem_destination_mgr*)cinfo->dest;
	dest->pub.init_destination = jpeg_init_destination;
	dest->pub.empty_output_buffer = jpeg_empty_output_buffer;
	dest->pub.term_destination = jpeg_term_destination;
	dest->file = file;
}

// No object with a destructor in this frame; what changes after setjmp is volatile.
bool writeJPEGFile(io::IWriteFile* file, IImage* image, u32 quality)
{
	void (*volatile convert)(const void*, s32, void*) = 0;
	switch (image->getColorFormat())
	{
	case ECF_A1R5G5B5: convert = CColorConverter::convert_A1R5G5B5toB8G8R8; break;
	case ECF_R5G6B5: convert = CColorConverter::convert_R5G6B5toR8G8B8; break;
	case ECF_R8G8B8: convert = CColorConverter::convert_R8G8B8toR8G8B8; break;
	case ECF_A8R8G8B8: convert = CColorConverter::convert_A8R8G8B8toR8G8B8; break;
	default: return false;
	}
	const s32 width = image->getDimension().width;
	const s32 height = image->getDimension().height;
	if (width <= 0 || height <= 0)
		return false;

	jpeg_compress_struct cinfo;
	JpegErrorMgr jerr;
	u8* volatile row = 0;
	volatile bool locked = false;

	cinfo.err = jpegErrors(jerr);
	if (setjmp(jerr.setjmpBuffer))
	{
		if (locked)
			image->unlock();
		delete[] row;
		jpeg_destroy_compress(&cinfo);
		return false;
	}

	jpeg_create_compress(&cinfo);
	jpeg_file_dest(&cinfo, file);
	cinfo.image_width = (JDIMENSION)width;
	cinfo.image_height = (JDIMENSION)height;
	cinfo.input_components = 3;
	cinfo.in_color_space = JCS_RGB;
	jpeg_set_defaults(&cinfo);
	jpeg_set_quality(&cinfo, quality ? (int)(quality > 100 ? 100 : quality) : 75, TRUE);
	jpeg_start_compress(&cinfo, TRUE);

	row = new (ruv::EMH_DEFAULT) u8[(size_t)width * 3];
	if (!row)
	{
		jpeg_destroy_compress(&cinfo);
		return false;
	}
	const u8* src = (const u8*)image->lock();
	locked = true;
	if (!src)
		longjmp(jerr.setjmpBuffer, 1);
	const u32 pitch = image->getPitch();
	while (cinfo.next_scanline < cinfo.image_height)
	{
		convert(src, width, row);
		src += pitch;
		JSAMPROW rows[1] = {row};
		jpeg_write_scanlines(&cinfo, rows, 1);
	}
	image->unlock();
	locked = false;
	delete[] row;
	row = 0;
	jpeg_finish_compress(&cinfo);
	jpeg_destroy_compress(&cinfo);
	return true;
}
} // namespace

bool CImageWriterJPG::isAWriteableFileExtension(const c8* fileName) const
{
	const c8* ext = fileName ? std::strrchr(fileName, '.') : 0;
	return ext && (std::strcmp(ext, ".jpg") == 0 || std::strcmp(ext, ".jpeg") == 0 || std::strcmp(ext, ".JPG") == 0 ||
		std::strcmp(ext, ".JPEG") == 0);
}

bool CImageWriterJPG::writeImage(io::IWriteFile* file, IImage* image, u32 param) const
{
	if (!file || !image)
		return false;
	return writeJPEGFile(file, image, param);
}

IImageWriter* createImageWriterJPG()
{
	return new (ruv::EMH_DEFAULT) CImageWriterJPG();
}

} // namespace video
} // namespace ruv

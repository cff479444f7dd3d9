#pragma once

// The error handlers that the JPEG and PNG readers and writers give their codec
// libraries: errors are logged and return to the caller's setjmp point instead of
// ending the program, warnings are logged.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace ruv
{
namespace video
{

//! The JPEG library's error manager with the place its error exit returns to.
struct JpegErrorMgr
{
	jpeg_error_mgr pub;
	jmp_buf setjmpBuffer;
};

//! Installs the handlers below into err and returns what jpeg_*_struct.err takes.
jpeg_error_mgr* jpegErrors(JpegErrorMgr& err);

void pngError(png_structp png, png_const_charp message);
void pngWarning(png_structp png, png_const_charp message);

} // namespace video
} // namespace ruv

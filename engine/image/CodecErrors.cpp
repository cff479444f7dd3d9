#include "engine/image/CodecErrors.h"

#include "engine/os/os.h"

namespace ruv
{
namespace video
{

namespace
{
void jpegOutputMessage(j_common_ptr cinfo)
{
	c8 text[JMSG_LENGTH_MAX];
	(*cinfo->err->format_message)(cinfo, text);
	os::Printer::log("JPEG FATAL ERROR", text, ELL_ERROR);
}

// The library's own error exit ends the program; this one returns to the caller.
void jpegErrorExit(j_common_ptr cinfo)
{
	(*cinfo->err->output_message)(cinfo);
	longjmp(((JpegErrorMgr*)cinfo->err)->setjmpBuffer, 1);
}
} // namespace

jpeg_error_mgr* jpegErrors(JpegErrorMgr& err)
{
	jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
	pub->error_exit = jpegErrorExit;
	pub->output_message = jpegOutputMessage;
	return pub;
}

void pngError(png_structp png, png_const_charp message)
{
	os::Printer::log("PNG FATAL ERROR", message, ELL_ERROR);
	png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp message)
{
	os::Printer::log("PNG WARNING", message, ELL_WARNING);
}

} // namespace video
} // namespace ruv

#ifndef KV_TESTS_JPEGWRITER_H_INCLUDED
#define KV_TESTS_JPEGWRITER_H_INCLUDED

// JPEG pictures written with libjpeg, for tests, fuzz seeds and benchmarks.

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

struct JpegOptions
{
	int quality = 90;
	//! The luma sampling factor of colour pictures: 2 gives 4:2:0, 1 gives 4:4:4.
	int sampling = 2;
	bool progressive = false;
	//! Rows of MCUs between restart markers; 0 for none.
	int restartRows = 0;
	//! false: an Exif-style APP1 segment in place of the JFIF header.
	bool jfif = true;
};

//! components 1 (grey) or 3 (RGB); pixels hold the rows top to bottom, packed.
std::string writeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels,
	const JpegOptions& options = JpegOptions());

} // namespace kvtest

#endif

#ifndef KV_TESTS_TGAWRITER_H_INCLUDED
#define KV_TESTS_TGAWRITER_H_INCLUDED

#include <cstdint>
#include <string>
#include <vector>

namespace kvtest
{

//! An uncompressed 24-bit TGA of one colour, top row first.
std::string tgaFile(int width, int height, uint8_t r, uint8_t g, uint8_t b);

//! As tgaFile, with the columns from splitColumn on in a second colour.
std::string tgaFileSplit(int width, int height, int splitColumn, const uint8_t left[3], const uint8_t right[3]);
//! An uncompressed 24-bit TGA of the pixels: RGB triples, top row first.
std::string tgaFilePixels(int width, int height, const std::vector<uint8_t>& rgb);
//! An uncompressed 32-bit TGA with its alpha channel: RGBA quadruples, top row first.
std::string tgaFileRgba(int width, int height, const std::vector<uint8_t>& rgba);

} // namespace kvtest

#endif

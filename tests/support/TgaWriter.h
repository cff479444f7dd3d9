#ifndef KV_TESTS_TGAWRITER_H_INCLUDED
#define KV_TESTS_TGAWRITER_H_INCLUDED

#include <cstdint>
#include <string>

namespace kvtest
{

//! An uncompressed 24-bit TGA of one colour, top row first.
std::string tgaFile(int width, int height, uint8_t r, uint8_t g, uint8_t b);

} // namespace kvtest

#endif

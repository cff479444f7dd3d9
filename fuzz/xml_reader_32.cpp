// Feeds arbitrary bytes to the XML reader with 32-bit code units.
#include "fuzz/XMLReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return kvfuzz::fuzzXMLReader<char32_t>(data, size, [](kvfuzz::XMLSource* src) { return ruv::io::createRuvXMLReaderUTF32(src); });
}

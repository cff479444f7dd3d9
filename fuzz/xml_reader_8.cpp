// Feeds arbitrary bytes to the XML reader with 8-bit code units.
#include "fuzz/XMLReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return kvfuzz::fuzzXMLReader<char>(data, size, [](kvfuzz::XMLSource* src) { return ruv::io::createRuvXMLReader(src); });
}

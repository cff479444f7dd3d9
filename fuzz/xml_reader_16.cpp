// Feeds arbitrary bytes to the XML reader with 16-bit code units.
#include "fuzz/XMLReaderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	return kvfuzz::fuzzXMLReader<char16_t>(data, size, [](kvfuzz::XMLSource* src) { return ruv::io::createRuvXMLReaderUTF16(src); });
}

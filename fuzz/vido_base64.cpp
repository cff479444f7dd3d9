// Base64 both ways over hostile bytes: arbitrary text decodes within bounds, and
// any bytes come back unchanged from their own encoding.
#include "community/graphics/Base64.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const char* in = reinterpret_cast<const char*>(data);
	const int n = static_cast<int>(size);
	char* decoded = nullptr;
	int decodedLength = 0;
	vido::base64_decode(in, n, decoded, decodedLength);
	if (decodedLength < 0 || decodedLength > n)
		__builtin_trap();
	delete[] decoded;

	char* text = nullptr;
	int textLength = 0;
	vido::base64_encode(in, n, text, textLength);
	if (textLength != 4 * ((n + 2) / 3) || static_cast<int>(std::strlen(text)) != textLength)
		__builtin_trap();
	char* back = nullptr;
	int backLength = 0;
	vido::base64_decode(text, textLength, back, backLength);
	if (backLength != n || (n > 0 && std::memcmp(back, in, size) != 0))
		__builtin_trap();
	delete[] text;
	delete[] back;
	return 0;
}

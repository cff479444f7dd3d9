// Runs arbitrary bytes, as one zero-terminated text, through the UTF-8
// decoder, counting, indexing, substrings, case maps, encoding and the
// bounded display copy.
#include "swf/base/utf8.h"
#include "swf/base/vq_string.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace vqswf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > 65536)
		return 0;
	std::vector<char> text(data, data + size);
	text.push_back(0);
	const int length = static_cast<int>(std::strlen(text.data()));
	const int arg = size > 0 ? data[0] : 0;

	std::vector<uint32_t> codes;
	for (const char* p = text.data();;)
	{
		const char* before = p;
		const uint32_t c = decode_next_unicode_character(&p);
		if (p < before || p > text.data() + length)
			std::abort();
		if (c == 0)
			break;
		codes.push_back(c);
	}

	vq_string s(text.data());
	const int count = vq_string::utf8_char_count(s.c_str(), s.size());
	vq_string::utf8_char_count(s.c_str(), arg);
	s.utf8_char_at(arg % (count + 2));
	s.utf8_substring(arg % (count + 1), count - arg % 3);
	s.utf8_substring(count, arg);
	vq_string lower = s.utf8_to_lower();
	vq_string upper = s.utf8_to_upper();
	// the maps differ only in ASCII letters, which the case-insensitive hash folds alike
	if (lower.get_hashi() != upper.get_hashi() || lower.size() != upper.size())
		std::abort();

	std::vector<uint32_t> wide32(codes);
	wide32.push_back(0);
	std::vector<uint16_t> wide16;
	for (uint32_t c : codes)
		wide16.push_back(static_cast<uint16_t>(c ? c : 1));
	wide16.push_back(0);
	vq_string out;
	vq_string::encode_utf8_from_wchar(&out, wide32.data());
	vq_string::encode_utf8_from_wchar(&out, wide16.data());
	for (size_t i = 0; i < codes.size() && i < 64; ++i)
		out.append_wide_char(codes[i] ^ (static_cast<uint32_t>(arg) << 24));

	// the display copy never writes past the size it is given
	const int dst_size = 1 + arg % (length + 8);
	std::vector<char> dst(static_cast<size_t>(dst_size) + 16, 'Z');
	format_utf_text(text.data(), dst.data(), dst_size, size > 1 ? static_cast<signed char>(data[1]) : '|');
	if (std::strlen(dst.data()) >= static_cast<size_t>(dst_size))
		std::abort();
	for (int i = dst_size; i < dst_size + 16; ++i)
		if (dst[static_cast<size_t>(i)] != 'Z')
			std::abort();
	return 0;
}

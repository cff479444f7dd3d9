#include "swf/builtins/url_coding.h"

#include "swf/base/vq_string.h"

#include <cstring>
#include <string>

namespace vqswf
{

namespace
{
const char kSpecial[] = "$&+,/:=?@ \"<>#%{}|\\^~[]`";

int hex_value(char c)
{
	if (c >= '0' && c <= '9')
		return c - '0';
	if (c >= 'a' && c <= 'f')
		return c - 'a' + 10;
	if (c >= 'A' && c <= 'F')
		return c - 'A' + 10;
	return -1;
}

void assign(vq_string* text, const std::string& bytes)
{
	*text = vq_string(bytes.data(), static_cast<int>(bytes.size()));
}
} // namespace

bool is_special_character(unsigned char c) { return c != 0 && std::strchr(kSpecial, c) != nullptr; }

void url_encode(vq_string* text)
{
	static const char kHex[] = "0123456789abcdef";
	const char* p = text->c_str();
	const int n = text->size();
	std::string out;
	out.reserve(static_cast<size_t>(n) + static_cast<size_t>(n) / 2);
	for (int i = 0; i < n; ++i)
	{
		// bytes taken unsigned: char is signed here
		const unsigned char c = static_cast<unsigned char>(p[i]);
		if (c >= 0x80 || is_special_character(c))
		{
			out += '%';
			out += kHex[c >> 4];
			out += kHex[c & 15];
		}
		else
			out += static_cast<char>(c);
	}
	assign(text, out);
}

void url_decode(vq_string* text)
{
	const char* p = text->c_str();
	const int n = text->size();
	std::string out;
	out.reserve(static_cast<size_t>(n));
	for (int i = 0; i < n; ++i)
	{
		const char c = p[i];
		if (c == '%' && i + 2 < n)
		{
			const int high = hex_value(p[i + 1]);
			const int low = hex_value(p[i + 2]);
			if (high >= 0 && low >= 0)
			{
				const int value = high * 16 + low;
				if (value != 0)
					out += static_cast<char>(value);
				i += 2;
			}
			else
				out += '%';
		}
		else if (c == '+')
			out += ' ';
		else if (c != 0)
			out += c;
	}
	assign(text, out);
}

} // namespace vqswf

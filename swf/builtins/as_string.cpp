#include "swf/builtins/as_string.h"

#include "swf/base/utf8.h"
#include "swf/builtins/as_array.h"
#include "swf/builtins/as_builtins.h"
#include "swf/playback/player.h"
#include "swf/script/as_environment.h"
#include "swf/script/script_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace vqswf
{

namespace
{
vq_string self_text(const fn_call& fn) { return fn.this_value ? fn.this_value->to_vq_string() : vq_string(); }

int char_count(const vq_string& text) { return vq_string::utf8_char_count(text.c_str(), text.size()); }

int clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

int int_arg(const fn_call& fn, int k) { return truncate_to_int(fn.arg(k).to_number()); }

// the next character's start, never past end (a cut sequence ends there)
const char* next_char(const char* p, const char* end)
{
	const char* q = p;
	decode_next_unicode_character(&q);
	return q > p && q <= end ? q : end;
}

void set_result(const fn_call& fn, const vq_string& text)
{
	if (fn.result)
		fn.result->set_vq_string(text);
}

void set_result(const fn_call& fn, double number)
{
	if (fn.result)
		fn.result->set_double(number);
}

// The last place of search in the text at begin: the first place in the two
// texts reversed, which the C library finds in linear time. Searching on from
// each place found costs the lengths' product, which a script's long texts
// make hours.
const char* find_last(const char* begin, const char* search)
{
	const size_t n = std::strlen(begin);
	const size_t m = std::strlen(search);
	if (m > n)
		return nullptr;
	std::string reversed_text(begin, n);
	std::reverse(reversed_text.begin(), reversed_text.end());
	std::string reversed_search(search, m);
	std::reverse(reversed_search.begin(), reversed_search.end());
	const char* at = std::strstr(reversed_text.c_str(), reversed_search.c_str());
	return at ? begin + (n - static_cast<size_t>(at - reversed_text.c_str()) - m) : nullptr;
}

// the byte offset a search starts at: negative counts as 0, -1 past the end
int search_start(const fn_call& fn, const vq_string& text)
{
	const int from = fn.nargs >= 2 ? int_arg(fn, 1) : 0;
	if (from < 0)
		return 0;
	return from > text.size() ? -1 : from;
}
} // namespace

void string_to_string(const fn_call& fn) { set_result(fn, self_text(fn)); }

void string_length(const fn_call& fn) { set_result(fn, static_cast<double>(self_text(fn).size())); }

void string_char_at(const fn_call& fn)
{
	const vq_string text = self_text(fn);
	const int index = int_arg(fn, 0);
	if (index < 0 || index >= char_count(text))
		return;
	vq_string one;
	one.append_wide_char(text.utf8_char_at(index));
	set_result(fn, one);
}

void string_char_code_at(const fn_call& fn)
{
	const vq_string text = self_text(fn);
	const int index = int_arg(fn, 0);
	if (index < 0 || index >= char_count(text))
		set_result(fn, std::nan(""));
	else
		set_result(fn, static_cast<double>(text.utf8_char_at(index)));
}

void string_from_char_code(const fn_call& fn)
{
	vq_string text;
	for (int i = 0; i < fn.nargs; ++i)
	{
		const double code = fn.arg(i).to_number();
		// NaN and negatives give 0, beyond 32 bits saturates
		const uint32_t c = !(code > 0) ? 0u : (code >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(code));
		if (c != 0)
			text.append_wide_char(c);
	}
	set_result(fn, text);
}

void string_concat(const fn_call& fn)
{
	vq_string text = self_text(fn);
	for (int i = 0; i < fn.nargs; ++i)
	{
		const vq_string piece = fn.arg_text(i);
		if (!script_text_fits(static_cast<int64_t>(text.size()) + piece.size()))
			break;
		text += piece;
	}
	set_result(fn, text);
}

void string_to_lowercase(const fn_call& fn) { set_result(fn, self_text(fn).utf8_to_lower()); }

void string_to_uppercase(const fn_call& fn) { set_result(fn, self_text(fn).utf8_to_upper()); }

void string_index_of(const fn_call& fn)
{
	if (fn.nargs < 1)
	{
		set_result(fn, -1.0);
		return;
	}
	const vq_string text = self_text(fn);
	const vq_string search = fn.arg_text(0);
	const int from = search_start(fn, text);
	const char* found = from < 0 ? nullptr : std::strstr(text.c_str() + from, search.c_str());
	if (!found)
		set_result(fn, -1.0);
	else
		set_result(fn, static_cast<double>(vq_string::utf8_char_count(text.c_str(),
		                                                              static_cast<int>(found - text.c_str()))));
}

void string_last_index_of(const fn_call& fn)
{
	if (fn.nargs < 1)
	{
		set_result(fn, -1.0);
		return;
	}
	const vq_string text = self_text(fn);
	const vq_string search = fn.arg_text(0);
	// an empty text is found everywhere; its last place is the end
	if (search.size() == 0)
	{
		set_result(fn, static_cast<double>(char_count(text)));
		return;
	}
	const int from = search_start(fn, text);
	const char* last = from >= 0 ? find_last(text.c_str() + from, search.c_str()) : nullptr;
	if (!last)
		set_result(fn, -1.0);
	else
		set_result(fn, static_cast<double>(vq_string::utf8_char_count(text.c_str(),
		                                                              static_cast<int>(last - text.c_str()))));
}

void string_substring(const fn_call& fn)
{
	const vq_string text = self_text(fn);
	if (fn.nargs < 1)
	{
		set_result(fn, text);
		return;
	}
	const int n = char_count(text);
	const int start = clamp(int_arg(fn, 0), 0, n);
	const int end = fn.nargs >= 2 ? clamp(int_arg(fn, 1), 0, n) : n;
	set_result(fn, text.utf8_substring(start < end ? start : end, start < end ? end : start));
}

void string_slice(const fn_call& fn)
{
	const vq_string text = self_text(fn);
	const int n = char_count(text);
	int64_t start = 0;
	int64_t end = n;
	if (fn.nargs >= 1)
	{
		start = int_arg(fn, 0);
		if (start < 0)
			start += n;
	}
	if (fn.nargs >= 2)
	{
		end = int_arg(fn, 1);
		if (end < 0)
			end += n;
	}
	start = start < 0 ? 0 : (start > n ? n : start);
	if (end > n)
		end = n;
	if (end <= start)
		set_result(fn, vq_string());
	else
		set_result(fn, text.utf8_substring(static_cast<int>(start), static_cast<int>(end)));
}

void string_substr(const fn_call& fn)
{
	if (fn.nargs < 1)
		return;
	const vq_string text = self_text(fn);
	const int n = char_count(text);
	const int start = clamp(int_arg(fn, 0), 0, n);
	const int length = fn.nargs >= 2 ? clamp(int_arg(fn, 1), 0, n) : n;
	const int64_t stop = static_cast<int64_t>(start) + length < n ? static_cast<int64_t>(start) + length : n;
	if (start < stop)
		set_result(fn, text.utf8_substring(start, static_cast<int>(stop)));
}

void string_split(const fn_call& fn)
{
	smart_ptr<as_array> pieces = new (swf::SMH_DEFAULT) as_array(fn.get_player());
	if (fn.result)
		fn.result->set_as_object(pieces.get_ptr());
	const vq_string text = self_text(fn);
	const vq_string delimiter = fn.nargs >= 1 ? fn.arg_text(0) : vq_string();
	const int limit = fn.nargs >= 2 ? int_arg(fn, 1) : char_count(text);
	const char* const begin = text.c_str();
	const char* const end = begin + text.size();
	int count = 0;
	auto store = [&](const char* from, const char* to) {
		const vq_string piece(from, static_cast<int>(to - from));
		char name[16];
		std::snprintf(name, sizeof(name), "%d", count++);
		pieces->set_member(vq_stringi(name), as_value(piece));
	};
	if (delimiter.size() == 0)
	{
		for (const char* p = begin; p < end && count < limit;)
		{
			const char* q = next_char(p, end);
			store(p, q);
			p = q;
		}
		return;
	}
	const size_t dlen = static_cast<size_t>(delimiter.size());
	const char* piece = begin;
	const char* pos = begin;
	while (count < limit)
	{
		const bool matched = pos < end && static_cast<size_t>(end - pos) >= dlen &&
		                     std::memcmp(pos, delimiter.c_str(), dlen) == 0;
		if (!matched && pos < end)
		{
			pos = next_char(pos, end);
			continue;
		}
		store(piece, pos);
		if (!matched)
			break;
		pos += dlen;
		piece = pos;
		if (pos >= end)
			break;
	}
}

void as_number_to_string(const fn_call& fn)
{
	const double x = fn.this_value ? fn.this_value->to_number() : std::nan("");
	char buffer[64];
	if (fn.nargs < 1)
	{
		if (std::isnan(x))
			set_result(fn, vq_string("NaN"));
		else
		{
			std::snprintf(buffer, sizeof(buffer), "%.14g", x);
			set_result(fn, vq_string(buffer));
		}
		return;
	}
	const int radix = int_arg(fn, 0);
	if (radix < 2 || radix > 36)
	{
		set_result(fn, vq_string());
		return;
	}
	// infinities and NaN have no digits: their plain text
	if (!std::isfinite(x))
	{
		std::snprintf(buffer, sizeof(buffer), "%.14g", x);
		set_result(fn, vq_string(std::isnan(x) ? "NaN" : buffer));
		return;
	}
	static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
	const int32_t d = truncate_to_int(x);
	// a negative number is "-" and its magnitude's digits
	int64_t magnitude = d < 0 ? -static_cast<int64_t>(d) : d;
	int at = sizeof(buffer) - 1;
	buffer[at] = 0;
	do
	{
		buffer[--at] = kDigits[magnitude % radix];
		magnitude /= radix;
	} while (magnitude > 0);
	if (d < 0)
		buffer[--at] = '-';
	set_result(fn, vq_string(buffer + at));
}

void as_number_valueof(const fn_call&) {}

void as_boolean_to_string(const fn_call& fn)
{
	const bool b = fn.this_value && fn.this_value->to_bool();
	set_result(fn, vq_string(b ? "true" : "false"));
}

void as_boolean_valueof(const fn_call&) {}

void as_string_init_builtins()
{
	add_builtin(4, "toString", as_value(string_to_string));
	add_builtin(4, "fromCharCode", as_value(string_from_char_code));
	add_builtin(4, "charCodeAt", as_value(string_char_code_at));
	add_builtin(4, "concat", as_value(string_concat));
	add_builtin(4, "indexOf", as_value(string_index_of));
	add_builtin(4, "lastIndexOf", as_value(string_last_index_of));
	add_builtin(4, "slice", as_value(string_slice));
	add_builtin(4, "split", as_value(string_split));
	add_builtin(4, "substring", as_value(string_substring));
	add_builtin(4, "substr", as_value(string_substr));
	add_builtin(4, "toLowerCase", as_value(string_to_lowercase));
	add_builtin(4, "toUpperCase", as_value(string_to_uppercase));
	add_builtin(4, "charAt", as_value(string_char_at));
	add_builtin(4, "length", as_value(as_value(string_length), as_value()));
	add_builtin(2, "toString", as_value(as_number_to_string));
	add_builtin(2, "valueOf", as_value(as_number_valueof));
	add_builtin(3, "toString", as_value(as_boolean_to_string));
	add_builtin(3, "valueOf", as_value(as_boolean_valueof));
}

} // namespace vqswf

#include "swf/base/vq_string.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/storage_meter.h"
#include "swf/base/utf8.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <strings.h>

namespace vqswf
{

namespace
{
const int kMaxInline = 14;

inline int heapCapacity(int length) { return (length + 16) & ~15; }

// Bytes as the case-insensitive hash sees them: A to Z folded to lower case.
struct FoldTable
{
	unsigned char Byte[256];
};
// constant: strings are hashed during static initialisation too
constexpr FoldTable makeFoldTable()
{
	FoldTable t{};
	for (int b = 0; b < 256; ++b)
		t.Byte[b] = static_cast<unsigned char>(b >= 'A' && b <= 'Z' ? b + 32 : b);
	return t;
}
constexpr FoldTable kFold = makeFoldTable();

// four bytes a round: a long name is hashed whole on its first lookup
template <bool Fold>
inline uint32_t hashBytes(const char* text, int length)
{
	const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
	uint32_t h = 5381;
	int k = length - 1;
	for (; k >= 3; k -= 4)
	{
		h = (h * 33) ^ (Fold ? kFold.Byte[p[k]] : p[k]);
		h = (h * 33) ^ (Fold ? kFold.Byte[p[k - 1]] : p[k - 1]);
		h = (h * 33) ^ (Fold ? kFold.Byte[p[k - 2]] : p[k - 2]);
		h = (h * 33) ^ (Fold ? kFold.Byte[p[k - 3]] : p[k - 3]);
	}
	for (; k >= 0; --k)
		h = (h * 33) ^ (Fold ? kFold.Byte[p[k]] : p[k]);
	return h;
}

// A text that lies inside the string's own storage is copied out first, since
// resizing may move or free that storage.
struct SafeSource
{
	SafeSource(const vq_string& self, const char* text, int length)
	    : Text(text)
	{
		const uintptr_t begin = reinterpret_cast<uintptr_t>(self.c_str());
		const uintptr_t at = reinterpret_cast<uintptr_t>(text);
		if (at >= begin && at <= begin + static_cast<uintptr_t>(self.size()))
		{
			Copy = static_cast<char*>(SwfAlloc(static_cast<unsigned>(length) + 1, swf::SMH_DEFAULT));
			std::memcpy(Copy, text, static_cast<size_t>(length));
			Text = Copy;
		}
	}
	~SafeSource() { SwfFree(Copy); }
	SafeSource(const SafeSource&) = delete;
	SafeSource& operator=(const SafeSource&) = delete;

	const char* Text;
	char* Copy = nullptr;
};
} // namespace


vq_string::vq_string(const char* text)
    : vq_string()
{
	if (text)
		assign_text(text, static_cast<int>(std::strlen(text)));
}

vq_string::vq_string(const char* text, int length)
    : vq_string()
{
	if (!text || length <= 0)
		return;
	// a short text (a pushed name) goes straight into the zeroed inline form
	if (length <= kMaxInline)
	{
		m_local.m_size = static_cast<int8_t>(length + 1);
		std::memcpy(m_local.m_buffer, text, static_cast<size_t>(length));
		return;
	}
	assign_text(text, length);
}

void vq_string::copy_heap_text(const vq_string& other)
{
	m_local.m_size = 1;
	std::memset(m_local.m_buffer, 0, sizeof(m_local.m_buffer));
	assign_text(other.c_str(), other.size());
}

void vq_string::release_heap()
{
	storage_changed(-heapCapacity(m_heap.m_size - 1));
	SwfFree(m_heap.m_buffer);
}

vq_string& vq_string::assign_other(const vq_string& other)
{
	if (this == &other)
		return *this;
	assign_text(other.c_str(), other.size());
	m_hash = other.m_hash;
	return *this;
}

vq_string& vq_string::operator=(const char* text)
{
	if (!text)
		return *this;
	const int length = static_cast<int>(std::strlen(text));
	SafeSource source(*this, text, length);
	assign_text(source.Text, length);
	m_hash = -1;
	return *this;
}

vq_string& vq_string::operator+=(const char* text)
{
	if (!text)
		return *this;
	const int length = static_cast<int>(std::strlen(text));
	SafeSource source(*this, text, length);
	const int old = size();
	resize(old + length);
	std::memcpy(get_buffer() + old, source.Text, static_cast<size_t>(length));
	m_hash = -1;
	return *this;
}

bool vq_string::operator==(const char* text) const
{
	return text && std::strcmp(c_str(), text) == 0;
}

void vq_string::assign_text(const char* text, int length)
{
	if (m_local.m_size == -1 && length > kMaxInline && heapCapacity(length) != heapCapacity(size()) &&
	    (reinterpret_cast<uintptr_t>(text) < reinterpret_cast<uintptr_t>(m_heap.m_buffer) ||
	     reinterpret_cast<uintptr_t>(text) > reinterpret_cast<uintptr_t>(m_heap.m_buffer + size())))
	{
		// the old text goes whole: a new block, without copying the old text into it first
		const int capacity = heapCapacity(length);
		storage_changed(capacity - heapCapacity(size()));
		SwfFree(m_heap.m_buffer);
		m_heap.m_buffer = static_cast<char*>(SwfAlloc(static_cast<unsigned>(capacity), swf::SMH_DEFAULT));
		m_heap.m_size = length + 1;
		std::memcpy(m_heap.m_buffer, text, static_cast<size_t>(length));
		m_heap.m_buffer[length] = 0;
		return;
	}
	resize(length);
	std::memmove(get_buffer(), text, static_cast<size_t>(length));
}

void vq_string::resize(int n)
{
	const int old = size();
	if (n == old)
		return;
	const bool onHeap = m_local.m_size == -1;
	if (!onHeap && n <= kMaxInline)
	{
		m_local.m_size = static_cast<int8_t>(n + 1);
		m_local.m_buffer[n] = 0;
	}
	else if (!onHeap)
	{
		const int capacity = heapCapacity(n);
		storage_changed(capacity);
		char* block = static_cast<char*>(SwfAlloc(static_cast<unsigned>(capacity), swf::SMH_DEFAULT));
		std::memcpy(block, m_local.m_buffer, static_cast<size_t>(old));
		m_heap.m_flag = -1;
		m_heap.m_size = n + 1;
		m_heap.m_buffer = block;
		block[n] = 0;
	}
	else if (n <= kMaxInline)
	{
		char* block = m_heap.m_buffer;
		storage_changed(-heapCapacity(old));
		m_local.m_size = static_cast<int8_t>(n + 1);
		std::memcpy(m_local.m_buffer, block, sizeof(m_local.m_buffer));
		m_local.m_buffer[n] = 0;
		SwfFree(block);
	}
	else
	{
		const int oldCapacity = heapCapacity(old);
		const int capacity = heapCapacity(n);
		if (capacity != oldCapacity)
		{
			storage_changed(capacity - oldCapacity);
			m_heap.m_buffer = static_cast<char*>(SwfRealloc(m_heap.m_buffer, static_cast<unsigned>(capacity),
			                                                static_cast<unsigned>(oldCapacity), swf::SMH_DEFAULT));
		}
		m_heap.m_size = n + 1;
		m_heap.m_buffer[n] = 0;
	}
}

uint32_t vq_string::compute_hashi() const
{
	const uint32_t h = hashBytes<true>(c_str(), size());
	m_hash = static_cast<int32_t>(h);
	return h;
}

uint32_t vq_string::get_hash() const { return hashBytes<false>(c_str(), size()); }

int vq_string::stricmp(const char* a, const char* b) { return strcasecmp(a, b); }

int vq_string::utf8_char_count(const char* buf, int buflen)
{
	if (buflen <= 0)
		return 0;
	int count = 0;
	const char* p = buf;
	while (decode_next_unicode_character(&p) != 0)
	{
		++count;
		if (p - buf >= buflen)
			break;
	}
	return count;
}

uint32_t vq_string::utf8_char_at(int index) const
{
	const char* p = c_str();
	uint32_t c = 0;
	for (int k = 0; k <= index; ++k)
	{
		c = decode_next_unicode_character(&p);
		if (c == 0)
			return 0;
	}
	return c;
}

vq_string vq_string::utf8_substring(int start, int end) const
{
	vq_string result;
	if (start == end)
		return result;
	const char* text = c_str();
	const char* p = text;
	const char* from = text;
	const char* to = text;
	for (int k = 0;;)
	{
		if (k == start)
			from = p;
		const uint32_t c = decode_next_unicode_character(&p);
		++k;
		if (k == end)
		{
			to = p;
			break;
		}
		if (c == 0)
		{
			if (k < end)
				to = p;
			break;
		}
	}
	if (to > from)
		result.assign_text(from, static_cast<int>(to - from));
	result.m_hash = -1;
	return result;
}

namespace
{
// Both case maps change ASCII letters only, like the C library's in the C locale.
template <bool Lower>
inline uint32_t mapCase(uint32_t c)
{
	if (Lower)
		return (c >= 'A' && c <= 'Z') ? c + 32 : c;
	return (c >= 'a' && c <= 'z') ? c - 32 : c;
}

template <bool Lower>
vq_string mapText(const char* text)
{
	// Sized in one pass and filled in a second: appending character by
	// character would reallocate every 16 bytes.
	int total = 0;
	for (const char* p = text;;)
	{
		const uint32_t c = decode_next_unicode_character(&p);
		if (c == 0)
			break;
		total += utf8_encoded_length(mapCase<Lower>(c));
	}
	vq_string result;
	result.resize(total);
	char* out = result.get_buffer();
	int index = 0;
	for (const char* p = text;;)
	{
		const uint32_t c = decode_next_unicode_character(&p);
		if (c == 0)
			break;
		encode_unicode_character(out, &index, mapCase<Lower>(c));
	}
	result.invalidate_hashes();
	return result;
}

template <typename Unit>
void encodeWide(vq_string* out, const Unit* wstr)
{
	int total = 0;
	for (const Unit* p = wstr; *p; ++p)
		total += utf8_encoded_length(*p);
	out->resize(total);
	char* buffer = out->get_buffer();
	int index = 0;
	for (const Unit* p = wstr; *p; ++p)
		encode_unicode_character(buffer, &index, *p);
	buffer[index] = 0;
	out->invalidate_hashes();
}
} // namespace

vq_string vq_string::utf8_to_lower() const { return mapText<true>(c_str()); }
vq_string vq_string::utf8_to_upper() const { return mapText<false>(c_str()); }

void vq_string::encode_utf8_from_wchar(vq_string* out, const uint16_t* wstr) { encodeWide(out, wstr); }
void vq_string::encode_utf8_from_wchar(vq_string* out, const uint32_t* wstr) { encodeWide(out, wstr); }

void vq_string::append_wide_char(uint32_t c)
{
	char bytes[8];
	int n = 0;
	encode_unicode_character(bytes, &n, c);
	bytes[n] = 0;
	*this += bytes;
}

void vq_string::append_wide_char(uint16_t c) { append_wide_char(static_cast<uint32_t>(c)); }

vq_string string_printf(const char* fmt, ...)
{
	char buffer[500];
	va_list ap;
	va_start(ap, fmt);
	vsnprintf(buffer, sizeof(buffer), fmt, ap);
	va_end(ap);
	return vq_string(buffer);
}

} // namespace vqswf

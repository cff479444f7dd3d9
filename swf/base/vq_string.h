#ifndef VQSWF_BASE_VQ_STRING_H_INCLUDED
#define VQSWF_BASE_VQ_STRING_H_INCLUDED

#include <cstdint>
#include <cstring>

namespace vqswf
{

//! A byte string of UTF-8 text: up to 14 bytes live inside the object, longer
//! texts on the heap (capacity a multiple of 16). It caches its
//! case-insensitive hash; the case-sensitive one is computed on every use.
class vq_string
{
public:
	vq_string()
	    : m_hash(-1)
	{
		m_local.m_size = 1;
		std::memset(m_local.m_buffer, 0, sizeof(m_local.m_buffer));
	}
	//! Null is an empty text.
	vq_string(const char* text);
	//! The length bytes at text (zero bytes included); 0 or less is empty.
	vq_string(const char* text, int length);
	//! Carries the source's cached case-insensitive hash, or none: a text is
	//! hashed when a lookup first needs it, not on every copy (a script that
	//! builds a long text and stores it each round would re-hash it each time).
	vq_string(const vq_string& other)
	    : m_hash(other.m_hash)
	{
		// an inline text is the 16 bytes of the inline form: script names and
		// numbers' texts, copied on most actions
		if (other.m_local.m_size != -1)
			std::memcpy(&m_local, &other.m_local, sizeof(m_local));
		else
			copy_heap_text(other);
	}
	~vq_string()
	{
		if (m_local.m_size == -1)
			release_heap();
	}

	vq_string& operator=(const vq_string& other)
	{
		if (m_local.m_size != -1 && other.m_local.m_size != -1)
		{
			// both inline: nothing to free, and a copy onto itself changes nothing
			std::memmove(&m_local, &other.m_local, sizeof(m_local));
			m_hash = other.m_hash;
			return *this;
		}
		return assign_other(other);
	}
	//! Null changes nothing.
	vq_string& operator=(const char* text);
	//! Null appends nothing.
	vq_string& operator+=(const char* text);
	vq_string& operator+=(const vq_string& text) { return *this += text.c_str(); }

	bool operator==(const char* text) const;
	bool operator==(const vq_string& other) const { return *this == other.c_str(); }
	bool operator!=(const char* text) const { return !(*this == text); }
	bool operator!=(const vq_string& other) const { return !(*this == other.c_str()); }

	//! Length in bytes, without the terminating zero.
	int size() const { return (m_local.m_size == -1 ? m_heap.m_size : m_local.m_size) - 1; }
	int length() const { return size(); }
	const char* c_str() const { return m_local.m_size == -1 ? m_heap.m_buffer : m_local.m_buffer; }
	//! The text's storage (size() + 1 bytes); callers that write through it reset the hash.
	char* get_buffer() { return m_local.m_size == -1 ? m_heap.m_buffer : m_local.m_buffer; }
	char operator[](int index) const { return c_str()[index]; }

	//! New length n; keeps the text before min(length, n) and writes the
	//! terminator. Leaves the hash as it is.
	void resize(int n);

	//! Case-insensitive hash, cached. The cached read is inline: every name a
	//! script looks up reads it, often more than once.
	uint32_t get_hashi() const
	{
		if (m_hash != -1)
			return static_cast<uint32_t>(m_hash);
		return compute_hashi();
	}
	//! Case-sensitive hash, never cached.
	uint32_t get_hash() const;
	void invalidate_hashes() { m_hash = -1; }

	static int stricmp(const char* a, const char* b);
	//! Whether the two storages are the same bit for bit, which means the
	//! same text: one inline text with its size, or one heap block. A false
	//! answer tells nothing (the bytes after an inline text's terminator may
	//! differ), so it only spares a byte compare.
	bool same_storage(const vq_string& other) const
	{
		uint64_t a[2];
		uint64_t b[2];
		static_assert(sizeof(m_local) == sizeof(a) && sizeof(m_heap) == sizeof(a), "the storage is 16 bytes");
		std::memcpy(a, &m_local, sizeof(a));
		std::memcpy(b, &other.m_local, sizeof(b));
		return ((a[0] ^ b[0]) | (a[1] ^ b[1])) == 0;
	}

	//! Characters in the first buflen bytes of buf (the one crossing the limit counts).
	static int utf8_char_count(const char* buf, int buflen);
	//! The code point of character index, 0 beyond the last.
	uint32_t utf8_char_at(int index) const;
	//! Characters start (included) to end (excluded).
	vq_string utf8_substring(int start, int end) const;
	vq_string utf8_to_lower() const;
	vq_string utf8_to_upper() const;

	static void encode_utf8_from_wchar(vq_string* out, const uint16_t* wstr);
	static void encode_utf8_from_wchar(vq_string* out, const uint32_t* wstr);
	void append_wide_char(uint32_t c);
	void append_wide_char(uint16_t c);

protected:
	uint32_t compute_hashi() const;
	void release_heap();
	void copy_heap_text(const vq_string& other);
	vq_string& assign_other(const vq_string& other);
	// Copies the text without touching the hash.
	void assign_text(const char* text, int length);

	union
	{
		struct
		{
			int8_t m_size;
			char m_buffer[15];
		} m_local;
		// The capacity is not stored: it is always the size rounded up to a
		// multiple of 16, and leaving it out keeps the form in 16 bytes.
		struct
		{
			int8_t m_flag;
			int32_t m_size;
			char* m_buffer;
		} m_heap;
	};
	mutable int32_t m_hash;
};

//! The same storage, compared and hashed without letter case: the key type of
//! every case-insensitive table.
class vq_stringi : public vq_string
{
public:
	vq_stringi() {}
	vq_stringi(const char* text) : vq_string(text) {}
	vq_stringi(const char* text, int length) : vq_string(text, length) {}
	vq_stringi(const vq_stringi& other) : vq_string(other) {}
	//! Copies the text and its cached hash, if any.
	explicit vq_stringi(const vq_string& other) : vq_string(other) {}
	vq_stringi& operator=(const vq_stringi& other)
	{
		vq_string::operator=(other);
		return *this;
	}
	vq_stringi& operator=(const char* text)
	{
		vq_string::operator=(text);
		return *this;
	}

	bool operator==(const vq_stringi& other) const { return stricmp(c_str(), other.c_str()) == 0; }
	bool operator==(const char* text) const { return stricmp(c_str(), text) == 0; }
	bool operator!=(const vq_stringi& other) const { return !(*this == other); }
};

//! Formats into a 500-byte buffer: at most 499 characters survive.
vq_string string_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

} // namespace vqswf

#endif

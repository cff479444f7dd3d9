#ifndef RUV_CORE_STRING_H_INCLUDED
#define RUV_CORE_STRING_H_INCLUDED

#include "engine/core/ruvAllocator.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace core
{

//! Writes value as "%0.6f" into buffer (limit bytes with the terminator) and
//! returns the buffer. Kept out of line so that this header stays free of stdio.
const c8* formatFloatText(c8* buffer, u32 limit, f32 value);

namespace string_detail
{
// Conversion between character widths, one character at a time. Bytes widen
// with their sign (plain char is signed here but unsigned on the phone, so the
// sign is taken explicitly); wide characters narrow to their low 8 bits.
template <typename To, typename From>
inline To convertChar(From c)
{
	if constexpr (sizeof(From) == 1 && sizeof(To) > 1)
		return static_cast<To>(static_cast<s8>(c));
	else if constexpr (sizeof(To) == 1 && sizeof(From) > 1)
		return static_cast<To>(static_cast<u8>(c));
	else
		return static_cast<To>(c);
}

// A character as the signed number of its width, for ordering.
template <typename T>
inline s32 signedValue(T c)
{
	if constexpr (sizeof(T) == 1)
		return static_cast<s8>(c);
	else if constexpr (sizeof(T) == 2)
		return static_cast<s16>(c);
	else
		return static_cast<s32>(c);
}

template <typename T>
inline T lowerAscii(T c)
{
	return (c >= 'A' && c <= 'Z') ? static_cast<T>(c + 32) : c;
}

template <typename T>
inline bool isTrimSpace(T c)
{
	return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

template <typename B>
inline u32 textLength(const B* c)
{
	u32 len = 0;
	while (c[len])
		++len;
	return len;
}

// Decimal digits filled from the right of a 16-character scratch buffer.
inline const c8* formatDecimal(c8* buffer16, u32 magnitude, bool negative)
{
	u32 idx = 15;
	buffer16[idx] = 0;
	if (magnitude == 0)
		buffer16[--idx] = '0';
	while (magnitude && idx)
	{
		buffer16[--idx] = static_cast<c8>('0' + magnitude % 10);
		magnitude /= 10;
	}
	if (negative)
		buffer16[--idx] = '-';
	return buffer16 + idx;
}

inline const c8* formatInt(c8* buffer16, int number)
{
	// negating in unsigned arithmetic keeps the most negative value exact
	const bool negative = number < 0;
	const u32 magnitude = negative ? 0u - static_cast<u32>(number) : static_cast<u32>(number);
	return formatDecimal(buffer16, magnitude, negative);
}
} // namespace string_detail

//! The engine's text value. Texts of up to 14 characters live inside the
//! object; longer ones in a heap block of exactly the needed size.
template <typename T, typename TAlloc = ruvAllocator<T> >
class string
{
public:
	typedef T char_type;

	//! Characters held inside the object, the terminator included.
	static const u32 LOCAL_CAPACITY = 15;

	string() : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false) {}

	string(const string& other) : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false)
	{
		copyCounted(other.data, other.usedCount);
	}

	template <class B, class A>
	string(const string<B, A>& other) : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false)
	{
		*this = other.c_str();
	}

	//! From a zero-terminated text of any width; null gives the empty string.
	template <class B>
	string(const B* c) : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false)
	{
		*this = c;
	}

	//! Exactly length characters, zeros inside the range included, then a terminator.
	template <class B>
	string(const B* c, u32 length) : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false)
	{
		if (!c)
			return;
		capacity = usedCount = length + 1;
		data = Alloc(capacity);
		for (u32 i = 0; i < length; ++i)
			data[i] = string_detail::convertChar<T>(c[i]);
		data[length] = 0;
	}

	explicit string(int number) : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false)
	{
		c8 tmp[16];
		*this = string_detail::formatInt(tmp, number);
	}

	explicit string(unsigned int number) : data(localBuffer), capacity(1), usedCount(1), localBuffer(), noFree(false)
	{
		c8 tmp[16];
		*this = string_detail::formatDecimal(tmp, number, false);
	}

	~string()
	{
		if (!noFree)
			Dealloc(data);
	}

	string& operator=(const string& other)
	{
		if (this == &other)
			return *this;
		Dealloc(data);
		data = localBuffer;
		copyCounted(other.data, other.usedCount);
		return *this;
	}

	template <class B, class A>
	string& operator=(const string<B, A>& other)
	{
		return *this = other.c_str();
	}

	//! From a zero-terminated text of any width; null empties the string and
	//! keeps its buffer.
	template <class B>
	string& operator=(const B* c)
	{
		if (!c)
		{
			if (!data)
			{
				data = localBuffer;
				capacity = 1;
			}
			usedCount = 1;
			data[0] = 0;
			return *this;
		}
		if (static_cast<const void*>(c) == static_cast<const void*>(data))
			return *this;

		const u32 len = string_detail::textLength(c);
		T* old = data;
		capacity = usedCount = len + 1;
		data = Alloc(capacity);
		// the text may lie in the old buffer: it is released only after the copy
		// (within one buffer the copy runs towards the front, so it never overtakes itself)
		for (u32 i = 0; i < len; ++i)
			data[i] = string_detail::convertChar<T>(c[i]);
		data[len] = 0;
		if (old != data)
			Dealloc(old);
		return *this;
	}

	//! Appends one character.
	string& append(T character)
	{
		if (usedCount + 1 > capacity)
			reallocate(usedCount + 1);
		++usedCount;
		data[usedCount - 2] = character;
		data[usedCount - 1] = 0;
		return *this;
	}

	//! Appends a zero-terminated text of any width; null changes nothing.
	template <class B>
	string& append(const B* other)
	{
		if (!other)
			return *this;
		const u32 len = string_detail::textLength(other);
		T* old = nullptr;
		if (usedCount + len > capacity)
			old = grow(usedCount + len);
		// other may lie in the old buffer, which is released only after the copy;
		// within one buffer it ends at our terminator, and writing starts there
		T* dst = data + usedCount - 1;
		for (u32 i = 0; i < len; ++i)
			dst[i] = string_detail::convertChar<T>(other[i]);
		dst[len] = 0;
		usedCount += len;
		Dealloc(old);
		return *this;
	}

	//! Appends another string, zeros inside it included; appending a string to
	//! itself yields its text twice.
	string& append(const string& other)
	{
		const T* src = other.data;
		const u32 count = other.usedCount;
		const u32 needed = usedCount - 1 + count;
		T* old = nullptr;
		if (needed > capacity)
			old = grow(needed);
		// src may be this very string's old buffer: released only after the copy.
		// The terminator is written, not copied, so that a copy within one buffer
		// never reads a slot it has already written.
		T* dst = data + usedCount - 1;
		for (u32 i = 0; i + 1 < count; ++i)
			dst[i] = src[i];
		dst[count - 1] = 0;
		usedCount = needed;
		Dealloc(old);
		return *this;
	}

	string& operator+=(T character) { return append(character); }

	template <class B>
	string& operator+=(const B* c)
	{
		return append(c);
	}

	string& operator+=(const string& other) { return append(other); }

	string& operator+=(int number)
	{
		c8 tmp[16];
		return append(string_detail::formatInt(tmp, number));
	}

	string& operator+=(unsigned int number)
	{
		c8 tmp[16];
		return append(string_detail::formatDecimal(tmp, number, false));
	}

	string& operator+=(f32 number)
	{
		c8 tmp[256];
		return append(formatFloatText(tmp, 255, number));
	}

	string operator+(const string& other) const
	{
		string s(*this);
		s.append(other);
		return s;
	}

	template <class B>
	string operator+(const B* c) const
	{
		string s(*this);
		s.append(c);
		return s;
	}

	//! Equal when every character matches and both texts end at the same place;
	//! a null text is unequal.
	bool operator==(const T* str) const
	{
		if (!str)
			return false;
		u32 i;
		for (i = 0; data[i] && str[i]; ++i)
			if (data[i] != str[i])
				return false;
		return !data[i] && !str[i];
	}

	bool operator==(const string& other) const
	{
		for (u32 i = 0; data[i] && other.data[i]; ++i)
			if (data[i] != other.data[i])
				return false;
		return usedCount == other.usedCount;
	}

	bool operator!=(const T* str) const { return !(*this == str); }
	bool operator!=(const string& other) const { return !(*this == other); }

	//! Characters compare as signed numbers of their width (bytes from 0x80 sort
	//! before ASCII); a prefix is less than the longer text.
	bool operator<(const string& other) const
	{
		for (u32 i = 0; data[i] && other.data[i]; ++i)
		{
			const s32 a = string_detail::signedValue(data[i]);
			const s32 b = string_detail::signedValue(other.data[i]);
			if (a != b)
				return a < b;
		}
		return usedCount < other.usedCount;
	}

	//! As equality, with only 'A' to 'Z' folded to lower case.
	bool equals_ignore_case(const string& other) const
	{
		for (u32 i = 0; data[i] && other.data[i]; ++i)
			if (string_detail::lowerAscii(data[i]) != string_detail::lowerAscii(other.data[i]))
				return false;
		return usedCount == other.usedCount;
	}

	//! The text length.
	u32 size() const { return usedCount - 1; }

	//! Characters the buffer holds, the terminator included.
	u32 allocated_size() const { return capacity; }

	const T* c_str() const { return data; }

	//! No range check: the index must be below size().
	T& operator[](u32 index) { return data[index]; }
	const T& operator[](u32 index) const { return data[index]; }

	//! Lower-cases 'A' to 'Z'; every other character stays.
	string& makeLower()
	{
		for (u32 i = 0; i < usedCount; ++i)
			data[i] = string_detail::lowerAscii(data[i]);
		return *this;
	}

	//! The position of the last occurrence of c, or -1.
	s32 findLast(T c) const
	{
		for (s32 i = static_cast<s32>(size()) - 1; i >= 0; --i)
			if (data[i] == c)
				return i;
		return -1;
	}

	//! length characters from begin, clamped to the text; empty for a length
	//! of 0 or less or a begin at or past the end.
	string subString(u32 begin, s32 length) const
	{
		const u32 len = size();
		if (length <= 0 || begin >= len)
			return string();
		u32 count = static_cast<u32>(length);
		if (static_cast<u64>(begin) + count > len)
			count = len - begin;
		return string(data + begin, count);
	}

	//! Removes leading and trailing space, tab, line feed and carriage return.
	string& trim()
	{
		const u32 len = size();
		u32 first = 0;
		while (first < len && string_detail::isTrimSpace(data[first]))
			++first;
		if (first == len)
			return *this = subString(0, 0);
		u32 last = len - 1;
		while (string_detail::isTrimSpace(data[last]))
			--last;
		return *this = subString(first, static_cast<s32>(last - first + 1));
	}

	//! Replaces the buffer by one of n characters (inside the object for 15 or
	//! less) and keeps what fits.
	void reallocate(u32 n) { Dealloc(grow(n)); }

private:
	// Moves the text into a buffer of n characters and returns the old buffer,
	// which the caller releases once it no longer reads from it (null when the
	// buffer stayed the same).
	T* grow(u32 n)
	{
		T* old = data;
		T* block = Alloc(n);
		if (block != old)
		{
			const u32 amount = usedCount < n ? usedCount : n;
			for (u32 i = 0; i < amount; ++i)
				block[i] = old[i];
		}
		data = block;
		capacity = n;
		if (usedCount > n)
		{
			usedCount = n;
			if (n)
				data[n - 1] = 0;
		}
		return block != old ? old : nullptr;
	}

	// Takes count characters (the terminator included) into an exact-size buffer.
	void copyCounted(const T* src, u32 count)
	{
		capacity = usedCount = count;
		data = Alloc(count);
		for (u32 i = 0; i < count; ++i)
			data[i] = src[i];
	}

	T* Alloc(u32 n) { return n <= LOCAL_CAPACITY ? localBuffer : allocator.allocate(n); }

	void Dealloc(T* p)
	{
		if (p && p != localBuffer)
			allocator.deallocate(p);
	}

	T* data;
	u32 capacity;
	u32 usedCount;
	TAlloc allocator;
	T localBuffer[16];
	bool noFree;
};

typedef string<c8> stringc;
typedef string<wchar_t> stringw;

} // namespace core
} // namespace ruv

#endif

#include "swf/io/membuf.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vq_string.h"

#include <cstring>

namespace vqswf
{

namespace
{
inline int capacityFor(int n) { return n == 0 ? 256 : (n + 255) & ~255; }
} // namespace

membuf::membuf() {}

membuf::membuf(read_only_enum, const void* data, int size)
    : m_size(size > 0 ? size : 0),
      m_data(static_cast<unsigned char*>(const_cast<void*>(data))),
      m_read_only(true)
{
}

membuf::membuf(const void* data, int size) { append(data, size); }

membuf::membuf(const vq_string& text) { append(text.c_str(), text.size()); }

membuf::membuf(const membuf& other) { append(other.m_data, other.m_size); }

membuf::~membuf()
{
	if (!m_read_only && m_capacity > 0)
		SwfFree(m_data);
}

void membuf::own()
{
	if (!m_read_only)
		return;
	const unsigned char* viewed = m_data;
	const int size = m_size;
	m_read_only = false;
	m_data = nullptr;
	m_capacity = 0;
	m_size = 0;
	if (size > 0)
	{
		m_capacity = capacityFor(size);
		m_data = static_cast<unsigned char*>(SwfAlloc(static_cast<unsigned>(m_capacity), swf::SMH_DEFAULT));
		std::memcpy(m_data, viewed, static_cast<size_t>(size));
		m_size = size;
	}
}

bool membuf::resize(int n)
{
	// negative sizes, and sizes whose 256-byte rounding would overflow, are refused
	if (n < 0 || n > 0x7FFFFF00)
		return false;
	own();
	if (n == m_size)
		return true;
	const int capacity = capacityFor(n);
	if (!m_data)
		m_data = static_cast<unsigned char*>(SwfAlloc(static_cast<unsigned>(capacity), swf::SMH_DEFAULT));
	else if (capacity != m_capacity)
		m_data = static_cast<unsigned char*>(SwfRealloc(m_data, static_cast<unsigned>(capacity),
		                                                static_cast<unsigned>(m_capacity), swf::SMH_DEFAULT));
	m_capacity = capacity;
	m_size = n;
	return true;
}

membuf& membuf::operator=(const membuf& other)
{
	if (this == &other)
	{
		own();
		return *this;
	}
	own();
	resize(other.m_size);
	if (other.m_size > 0)
		std::memcpy(m_data, other.m_data, static_cast<size_t>(other.m_size));
	return *this;
}

bool membuf::operator==(const membuf& other) const
{
	return m_size == other.m_size && (m_size == 0 || std::memcmp(m_data, other.m_data, static_cast<size_t>(m_size)) == 0);
}

void membuf::append(unsigned char byte) { append(&byte, 1); }

void membuf::append(const void* data, int size)
{
	if (size <= 0 || !data)
		return;
	const unsigned char* src = static_cast<const unsigned char*>(data);
	unsigned char* copy = nullptr;
	const uintptr_t at = reinterpret_cast<uintptr_t>(src);
	const uintptr_t begin = reinterpret_cast<uintptr_t>(m_data);
	if (m_data && at >= begin && at < begin + static_cast<uintptr_t>(m_capacity > m_size ? m_capacity : m_size))
	{
		// bytes of this buffer move when it grows
		copy = static_cast<unsigned char*>(SwfAlloc(static_cast<unsigned>(size), swf::SMH_DEFAULT));
		std::memcpy(copy, src, static_cast<size_t>(size));
		src = copy;
	}
	const int old = m_size;
	if (static_cast<long long>(old) + size <= 0x7FFFFF00 && resize(old + size))
		std::memcpy(m_data + old, src, static_cast<size_t>(size));
	SwfFree(copy);
}

void membuf::append(const vq_string& text) { append(text.c_str(), text.size()); }

void membuf::append(const membuf& other) { append(other.m_data, other.m_size); }

void membuf::shrink()
{
	if (!m_data || m_read_only || m_capacity == m_size)
		return;
	if (m_size == 0)
	{
		SwfFree(m_data);
		m_data = nullptr;
		m_capacity = 0;
		return;
	}
	m_data = static_cast<unsigned char*>(
	    SwfRealloc(m_data, static_cast<unsigned>(m_size), static_cast<unsigned>(m_capacity), swf::SMH_DEFAULT));
	m_capacity = m_size;
}

} // namespace vqswf

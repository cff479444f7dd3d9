#ifndef VQSWF_BASE_ARRAY_H_INCLUDED
#define VQSWF_BASE_ARRAY_H_INCLUDED

#include "swf/base/SwfMemory.h"
#include "swf/base/storage_meter.h"

#include <cstring>
#include <new>

namespace vqswf
{

//! The player's growable array: one block from the SWF hooks, grown to the
//! requested size plus half of it, never shrunk on its own. Elements are moved
//! as bytes, so an element type must stay valid when its bytes move.
template <class T>
class array
{
public:
	array() {}
	array(const array& other) { *this = other; }
	~array() { release_buffer(); }

	array& operator=(const array& other)
	{
		if (this == &other)
			return *this;
		const int n = other.m_size;
		resize(n);
		for (int i = 0; i < n; ++i)
			m_buffer[i] = other.m_buffer[i];
		return *this;
	}

	int size() const { return m_size; }
	int capacity() const { return m_capacity; }
	T& operator[](int index) { return m_buffer[index]; }
	const T& operator[](int index) const { return m_buffer[index]; }
	T& back() { return m_buffer[m_size - 1]; }
	const T& back() const { return m_buffer[m_size - 1]; }
	T* data() { return m_buffer; }
	const T* data() const { return m_buffer; }

	//! Capacity becomes exactly n; the elements move bytewise to the new block.
	void reserve(int n)
	{
		// an empty array that goes (the common case) touches neither the heap nor the meter
		if (m_fixed_buffer || n == m_capacity)
			return;
		const int old = m_capacity;
		m_capacity = n;
		storage_changed((static_cast<int64_t>(n) - old) * static_cast<int64_t>(sizeof(T)));
		if (n == 0)
		{
			SwfFree(m_buffer);
			m_buffer = nullptr;
		}
		else if (m_buffer)
			m_buffer = static_cast<T*>(SwfRealloc(m_buffer, bytes(n), bytes(old), swf::SMH_DEFAULT));
		else
			m_buffer = static_cast<T*>(SwfAlloc(bytes(n), swf::SMH_DEFAULT));
	}

	void resize(int n)
	{
		const int old = m_size;
		for (int i = n; i < old; ++i)
			m_buffer[i].~T();
		if (n != 0 && n > m_capacity)
			reserve(n + (n >> 1));
		for (int i = old; i < n; ++i)
			new (static_cast<void*>(m_buffer + i)) T();
		m_size = n;
	}

	void push_back(const T& value)
	{
		if (m_size < m_capacity)
		{
			// room left: the element is made as a copy of value in its slot,
			// which for every element type equals making it and assigning
			new (static_cast<void*>(m_buffer + m_size)) T(value);
			++m_size;
			return;
		}
		grow_and_push(value);
	}

	//! Adds an element that make(T* slot) constructs in its slot: no temporary
	//! is made and copied in.
	template <class Make>
	__attribute__((always_inline)) void push_back_with(Make make)
	{
		if (m_size < m_capacity)
		{
			make(m_buffer + m_size);
			++m_size;
			return;
		}
		// grows as push_back does; the slot it fills is made anew
		resize(m_size + 1);
		m_buffer[m_size - 1].~T();
		make(m_buffer + m_size - 1);
	}

	void pop_back() { resize(m_size - 1); }
	//! Drops the last element of a non-empty array.
	void drop_last() { m_buffer[--m_size].~T(); }

	//! Drops the last n elements (0 < n <= size): resize without its growing half,
	//! for the script machine's stack, which pops after nearly every action.
	void drop_back(int n)
	{
		for (int i = m_size - n; i < m_size; ++i)
			m_buffer[i].~T();
		m_size -= n;
	}

	void insert(int index, const T& value)
	{
		if (holds(&value))
		{
			// the value's slot moves, or its block does
			const T copy(value);
			insert(index, copy);
			return;
		}
		// grows as resize(size + 1) would, but the new slot is only filled by
		// the move and the copy, so no element is made and then overwritten
		const int n = m_size + 1;
		if (n > m_capacity)
			reserve(n + (n >> 1));
		if (index < m_size)
			std::memmove(static_cast<void*>(m_buffer + index + 1), static_cast<const void*>(m_buffer + index),
			             sizeof(T) * static_cast<size_t>(m_size - index));
		new (static_cast<void*>(m_buffer + index)) T(value);
		m_size = n;
	}

	void remove(int index)
	{
		if (m_size == 1)
		{
			resize(0);
			return;
		}
		m_buffer[index].~T();
		if (index < m_size - 1)
			std::memmove(static_cast<void*>(m_buffer + index), static_cast<const void*>(m_buffer + index + 1),
			             sizeof(T) * static_cast<size_t>(m_size - 1 - index));
		--m_size;
	}

	void release_buffer()
	{
		resize(0);
		reserve(0);
	}

private:
	// push_back without room: kept out of line so that the common case stays small
	__attribute__((noinline)) void grow_and_push(const T& value)
	{
		if (holds(&value))
		{
			// the value lives in the block that growing is about to move
			const T copy(value);
			resize(m_size + 1);
			back() = copy;
			return;
		}
		resize(m_size + 1);
		back() = value;
	}

	static unsigned bytes(int n) { return static_cast<unsigned>(n) * static_cast<unsigned>(sizeof(T)); }
	bool holds(const T* p) const { return m_size > 0 && p >= m_buffer && p < m_buffer + m_size; }

	T* m_buffer = nullptr;
	int m_size = 0;
	int m_capacity = 0;
	bool m_fixed_buffer = false;
};

} // namespace vqswf

#endif

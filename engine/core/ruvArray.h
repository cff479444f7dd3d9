#ifndef RUV_CORE_ARRAY_H_INCLUDED
#define RUV_CORE_ARRAY_H_INCLUDED

#include "engine/core/heapsort.h"
#include "engine/core/ruvAllocator.h"
#include "engine/core/ruvTypes.h"

#include <type_traits>
#include <utility>

namespace ruv
{
namespace core
{

//! The engine's growable array. Elements are only ever copy-constructed into
//! place and destroyed in place through the allocator; storage is never
//! relocated by copying bytes.
template <class T, typename TAlloc = ruvAllocator<T> >
class array
{
public:
	array() : data(nullptr), allocated(0), used(0), freeWhenDestroyed(true), isSorted(true), granularity(1) {}

	//! Empty, with room for start_count elements.
	explicit array(u32 start_count)
		: data(nullptr), allocated(0), used(0), freeWhenDestroyed(true), isSorted(true), granularity(1)
	{
		reallocate(start_count);
	}

	array(const array& other)
		: data(nullptr), allocated(0), used(0), freeWhenDestroyed(true), isSorted(true), granularity(1)
	{
		*this = other;
	}

	~array()
	{
		if (freeWhenDestroyed)
		{
			destroyAll();
			allocator.deallocate(data);
		}
	}

	//! Replaces the contents by copies of other's; the copy keeps other's slot count.
	void operator=(const array& other)
	{
		// the steps below would read storage they have just released
		if (this == &other)
			return;
		if (data)
		{
			destroyAll();
			allocator.deallocate(data);
		}
		data = other.allocated ? allocator.allocate(other.allocated) : nullptr;
		used = other.used;
		freeWhenDestroyed = other.freeWhenDestroyed;
		isSorted = other.isSorted;
		allocated = other.allocated;
		granularity = other.granularity;
		copyConstruct(data, other.data, other.used);
	}

	//! Storage for exactly new_size elements (rounded up by the granularity);
	//! elements beyond it are destroyed.
	void reallocate(u32 new_size)
	{
		if (granularity > 1 && new_size % static_cast<u32>(granularity))
			new_size = (new_size / static_cast<u32>(granularity) + 1) * static_cast<u32>(granularity);
		if (allocated == new_size)
			return;

		T* old = data;
		data = allocator.allocate(new_size);
		allocated = new_size;

		const u32 keep = used < new_size ? used : new_size;
		copyConstruct(data, old, keep);
		for (u32 i = 0; i < used; ++i)
			allocator.destruct(&old[i]);
		if (allocated < used)
			used = allocated;
		allocator.deallocate(old);
	}

	//! Sets the element count without constructing or destroying anything;
	//! grows the storage to exactly the count when needed.
	void set_used(u32 usedNow)
	{
		if (allocated < usedNow)
			reallocate(usedNow);
		used = usedNow;
	}

	//! Destroys every element and releases the storage.
	void clear()
	{
		destroyAll();
		allocator.deallocate(data);
		data = nullptr;
		used = 0;
		allocated = 0;
		isSorted = true;
	}

	//! Appends a copy; element may be one of this array's own.
	void push_back(const T& element)
	{
		if (used + 1 > allocated)
		{
			// the copy is taken before the storage moves, so an element of this
			// array survives the reallocation
			const T e(element);
			reallocate(used * 2 + 1);
			allocator.construct(&data[used++], e);
		}
		else
			allocator.construct(&data[used++], element);
		isSorted = false;
	}

	//! Inserts a copy before the element at index; index == size() appends.
	void insert(const T& element, u32 index)
	{
		// an element of this array would be moved or destroyed before it is read
		if (contains(&element))
		{
			const T e(element);
			insert(e, index);
			return;
		}
		if (used + 1 > allocated)
			reallocate(used + 1);
		for (u32 i = used; i > index; --i)
		{
			if (i < used)
				allocator.destruct(&data[i]);
			allocator.construct(&data[i], data[i - 1]);
		}
		if (index < used)
			allocator.destruct(&data[index]);
		allocator.construct(&data[index], element);
		isSorted = false;
		++used;
	}

	//! Removes the element at index; later ones move down, storage is kept.
	void erase(u32 index)
	{
		for (u32 i = index + 1; i < used; ++i)
		{
			allocator.destruct(&data[i - 1]);
			allocator.construct(&data[i - 1], data[i]);
		}
		allocator.destruct(&data[used - 1]);
		--used;
	}

	//! Heap-sorts ascending by operator< unless the array is known to be sorted.
	void sort()
	{
		if (isSorted || used <= 1)
			return;
		heapsort(data, static_cast<s32>(used));
		isSorted = true;
	}

	//! Sorts first, then returns the index of an element equal to the given
	//! one (neither less nor greater), or -1.
	s32 binary_search(const T& element)
	{
		sort();
		if (!used)
			return -1;
		s32 left = 0;
		s32 right = static_cast<s32>(used) - 1;
		s32 m;
		do
		{
			m = (left + right) >> 1;
			if (element < data[m])
				right = m - 1;
			else
				left = m + 1;
		} while ((element < data[m] || data[m] < element) && left <= right);

		if (!(element < data[m]) && !(data[m] < element))
			return m;
		return -1;
	}

	//! Index of the first element equal to the given one by operator==, or -1.
	s32 linear_search(const T& element) const
	{
		for (u32 i = 0; i < used; ++i)
			if (element == data[i])
				return static_cast<s32>(i);
		return -1;
	}

	//! No range check: the index must be below size().
	T& operator[](u32 index) { return data[index]; }
	const T& operator[](u32 index) const { return data[index]; }

	u32 size() const { return used; }
	u32 allocated_size() const { return allocated; }
	bool empty() const { return used == 0; }

	//! The storage block, for routines that fill or read it whole.
	T* pointer() { return data; }
	const T* const_pointer() const { return data; }

	//! Exchanges contents, storage and settings with other.
	void swap(array& other)
	{
		std::swap(data, other.data);
		std::swap(allocated, other.allocated);
		std::swap(used, other.used);
		std::swap(freeWhenDestroyed, other.freeWhenDestroyed);
		std::swap(isSorted, other.isSorted);
		std::swap(allocator, other.allocator);
		std::swap(granularity, other.granularity);
	}

	//! Declares the elements to be in order (or not) without sorting them.
	void set_sorted(bool sorted) { isSorted = sorted; }

private:
	// Copy-constructs count elements into raw slots; for plain types that is
	// a copy of their bytes.
	void copyConstruct(T* to, const T* from, u32 count)
	{
		if constexpr (std::is_trivially_copyable<T>::value)
		{
			if (count)
				__builtin_memcpy(static_cast<void*>(to), static_cast<const void*>(from), sizeof(T) * count);
		}
		else
		{
			for (u32 i = 0; i < count; ++i)
				allocator.construct(&to[i], from[i]);
		}
	}

	void destroyAll()
	{
		for (u32 i = 0; i < used; ++i)
			allocator.destruct(&data[i]);
	}

	bool contains(const T* p) const
	{
		const uintptr_t a = reinterpret_cast<uintptr_t>(p);
		return used && a >= reinterpret_cast<uintptr_t>(data) && a < reinterpret_cast<uintptr_t>(data + used);
	}

	T* data;
	u32 allocated;
	u32 used;
	bool freeWhenDestroyed;
	bool isSorted;
	TAlloc allocator;
	s32 granularity;
};

} // namespace core
} // namespace ruv

#endif

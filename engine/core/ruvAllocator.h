#ifndef RUV_CORE_ALLOCATOR_H_INCLUDED
#define RUV_CORE_ALLOCATOR_H_INCLUDED

#include "engine/core/ruvMemory.h"
#include "engine/core/ruvTypes.h"

#include <new>

namespace ruv
{
namespace core
{

//! Stateless allocator of the engine's strings and containers. Blocks come
//! zero-filled from the engine allocation operator (null for a count of 0) and
//! go back through the program's plain operator delete, over the same C heap.
template <typename T>
class ruvAllocator
{
public:
	//! A block for count elements, zero-filled; null for 0 or when the heap has none.
	T* allocate(u32 count)
	{
		// the product is taken in size_t: the operator refuses sizes beyond 32 bits
		return static_cast<T*>(operator new(static_cast<std::size_t>(count) * sizeof(T), EMH_DEFAULT));
	}

	//! Returns a block; null is ignored.
	void deallocate(T* block) { operator delete(static_cast<void*>(block)); }

	//! Copy-constructs value at place; a null place does nothing.
	void construct(T* place, const T& value)
	{
		if (place)
			new (static_cast<void*>(place)) T(value);
	}

	//! Runs the destructor at place without releasing storage.
	void destruct(T* place) { place->~T(); }
};

} // namespace core
} // namespace ruv

#endif

#ifndef RUV_CORE_HEAPSORT_H_INCLUDED
#define RUV_CORE_HEAPSORT_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace core
{

namespace heapsort_detail
{
// Exchanges through one temporary, with the element type's copy and assignment only.
template <class T>
inline void exchange(T& a, T& b)
{
	T t(a);
	a = b;
	b = t;
}

// Sinks element e (1-based) into the heap of elements 1 .. limit-1. The right
// child is taken only when the left one is strictly less.
template <class T>
inline void heapsink(T* array, s32 e, s32 limit)
{
	while ((e << 1) < limit)
	{
		s32 j = e << 1;
		if (j + 1 < limit && array[j - 1] < array[j])
			j = j + 1;
		if (array[e - 1] < array[j - 1])
		{
			exchange(array[j - 1], array[e - 1]);
			e = j;
		}
		else
			return;
	}
}
} // namespace heapsort_detail

//! Sorts size elements ascending by the element type's operator<. Equal
//! elements end in no defined relative order.
template <class T>
inline void heapsort(T* array, s32 size)
{
	if (size < 2)
		return;
	for (s32 i = (size - 1) / 2; i >= 0; --i)
		heapsort_detail::heapsink(array, i + 1, size + 1);
	// the last exchange of slot 0 with itself is left out: it changes nothing
	for (s32 i = size - 1; i > 0; --i)
	{
		heapsort_detail::exchange(array[0], array[i]);
		heapsort_detail::heapsink(array, 1, i + 1);
	}
}

} // namespace core
} // namespace ruv

#endif

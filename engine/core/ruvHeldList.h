#ifndef RUV_CORE_HELDLIST_H_INCLUDED
#define RUV_CORE_HELDLIST_H_INCLUDED

#include "engine/core/ruvList.h"
#include "engine/core/ruvMemory.h"
#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace core
{

//! The elements of a list of counted objects, copied and grabbed, for a walk
//! that calls out: a call may remove any element from the list, or drop it,
//! and the walk still stands on live objects and live links. Whether an
//! element still belongs where the walk found it is for the walk to ask.
//! Short lists are copied without a heap block.
template <class T>
class HeldList
{
public:
	explicit HeldList(const list<T*>& from) : Elements(Inline), Count(0)
	{
		const u32 n = from.size();
		if (n > InlineCount)
		{
			Elements = new (EMH_DEFAULT) T*[n];
			// without memory the walk visits nothing rather than half a list
			if (!Elements)
			{
				Elements = Inline;
				return;
			}
		}
		for (typename list<T*>::ConstIterator it = from.begin(); it != from.end(); ++it)
		{
			(*it)->grab();
			Elements[Count++] = *it;
		}
	}

	~HeldList()
	{
		for (u32 i = 0; i < Count; ++i)
			Elements[i]->drop();
		if (Elements != Inline)
			delete[] Elements;
	}

	HeldList(const HeldList&) = delete;
	HeldList& operator=(const HeldList&) = delete;

	u32 size() const { return Count; }
	T* operator[](u32 i) const { return Elements[i]; }

private:
	static const u32 InlineCount = 16;

	T* Inline[InlineCount];
	T** Elements;
	u32 Count;
};

} // namespace core
} // namespace ruv

#endif

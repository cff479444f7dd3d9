#ifndef RUV_I_REFERENCE_COUNTED_H_INCLUDED
#define RUV_I_REFERENCE_COUNTED_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{

//! Base of every engine object. The creator holds the first reference; the
//! object dies at the drop that releases the last one.
class IReferenceCounted
{
public:
	IReferenceCounted() : ReferenceCounter(1), DebugName(nullptr) {}

	virtual ~IReferenceCounted() {}

	//! Runs once, just before the object is destroyed by its last drop, while
	//! the whole object is still intact.
	virtual void onDelete() {}

	//! Takes one more reference.
	void grab() const { ++ReferenceCounter; }

	//! Releases one reference. Returns true when that was the last one: the
	//! object has then been destroyed and must not be used any more.
	bool drop() const
	{
		if (ReferenceCounter == 1)
		{
			ReferenceCounter = 0;
			// counted objects are always made non-const, so this is sound
			IReferenceCounted* self = const_cast<IReferenceCounted*>(this);
			self->onDelete();
			delete self;
			return true;
		}
		--ReferenceCounter;
		return false;
	}

	s32 getReferenceCount() const { return ReferenceCounter; }

	const c8* getDebugName() const { return DebugName; }
	void setDebugName(const c8* newName) { DebugName = newName; }

private:
	mutable s32 ReferenceCounter;
	const c8* DebugName;
};

} // namespace ruv

#endif

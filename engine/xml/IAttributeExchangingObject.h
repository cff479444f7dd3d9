#ifndef RUV_IO_IATTRIBUTEEXCHANGINGOBJECT_H_INCLUDED
#define RUV_IO_IATTRIBUTEEXCHANGINGOBJECT_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace io
{

class IAttributes;

//! Options an object may look at while it saves or loads its settings.
struct SAttributeReadWriteOptions
{
	//! Meaning decided by each object.
	s32 Flags;
};

//! An object that hands out its settings as an attribute set and takes them back.
class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
	virtual void serializeAttributes(IAttributes* out, SAttributeReadWriteOptions* options = nullptr) const {}
	virtual void deserializeAttributes(IAttributes* in, SAttributeReadWriteOptions* options = nullptr) {}
	virtual ~IAttributeExchangingObject() {}
};

} // namespace io
} // namespace ruv

#endif

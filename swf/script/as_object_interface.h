#ifndef VQSWF_SCRIPT_AS_OBJECT_INTERFACE_H_INCLUDED
#define VQSWF_SCRIPT_AS_OBJECT_INTERFACE_H_INCLUDED

#include "swf/base/ref_counted.h"

namespace vqswf
{

//! Base of everything a script can hold: counted, and asked for its kind by
//! type code (true for its own code and its bases').
class as_object_interface : public ref_counted
{
public:
	virtual bool is(int type) const { return false; }
};

} // namespace vqswf

#endif

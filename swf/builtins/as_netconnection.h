#ifndef VQSWF_BUILTINS_AS_NETCONNECTION_H_INCLUDED
#define VQSWF_BUILTINS_AS_NETCONNECTION_H_INCLUDED

#include "swf/script/as_object.h"

namespace vqswf
{

//! Streamed media is not played: a connection accepts only null.
class as_netconnection : public as_object
{
public:
	explicit as_netconnection(player* owner);

	bool is(int class_id) const override { return class_id == CLASS_AS_NETCONNECTION || as_object::is(class_id); }
};

void as_global_netconnection_ctor(const fn_call& fn);
void as_netconnection_connect(const fn_call& fn);
//! Only logs that video is not available.
void as_global_netstream_ctor(const fn_call& fn);

} // namespace vqswf

#endif

#include "swf/builtins/as_netconnection.h"

#include "swf/base/vqswf_log.h"
#include "swf/script/as_environment.h"

namespace vqswf
{

as_netconnection::as_netconnection(player* owner)
    : as_object(owner)
{
	// an ordinary member: scripts may list and replace it
	set_member("connect", as_value(as_netconnection_connect));
}

void as_global_netconnection_ctor(const fn_call& fn)
{
	smart_ptr<as_netconnection> connection = new (swf::SMH_DEFAULT) as_netconnection(fn.get_player());
	if (fn.result)
		fn.result->set_as_object(connection.get_ptr());
}

void as_netconnection_connect(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_bool(fn.nargs == 1 && fn.arg(0).is_null());
}

void as_global_netstream_ctor(const fn_call&) { log_error("video requires FFMPEG library\n"); }

} // namespace vqswf

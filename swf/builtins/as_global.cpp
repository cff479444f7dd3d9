#include "swf/builtins/as_global.h"

#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_array.h"
#include "swf/builtins/as_builtins.h"
#include "swf/builtins/as_color.h"
#include "swf/builtins/as_date.h"
#include "swf/builtins/as_geom.h"
#include "swf/builtins/as_key.h"
#include "swf/builtins/as_listener.h"
#include "swf/builtins/as_math.h"
#include "swf/builtins/as_mcloader.h"
#include "swf/builtins/as_netconnection.h"
#include "swf/builtins/as_selection.h"
#include "swf/builtins/as_sound.h"
#include "swf/builtins/as_textformat.h"
#include "swf/builtins/as_timer.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/script/as_environment.h"
#include "swf/text/edit_text_character.h"

#include <cmath>

namespace vqswf
{

void as_global_setinterval(const fn_call& fn)
{
	if (!fn.result)
		return;
	fn.result->set_null();
	if (fn.nargs < 3)
		return;
	as_value function;
	if (as_object* object = fn.arg(0).to_object())
	{
		smart_ptr<as_object> hold(object);
		object->get_member(vq_stringi(fn.arg_text(1)), &function);
	}
	else
		function = fn.arg(0);
	if (!function.is_function())
		return;
	smart_ptr<as_timer> timer = new (swf::SMH_DEFAULT) as_timer(function, fn.arg(2).to_number(), fn);
	fn.result->set_as_object(timer.get_ptr());
}

void as_global_clearinterval(const fn_call& fn)
{
	if (fn.nargs != 1)
		return;
	as_object* object = fn.arg(0).to_object();
	if (object && object->is(CLASS_AS_TIMER))
		static_cast<as_timer*>(object)->clear();
}

void as_global_assetpropflags(const fn_call& fn)
{
	// without a movie the version is taken as one that is not 5
	const root* r = fn.get_root();
	const int version = r ? r->get_movie_version() : 0;
	as_object* object = fn.arg(0).to_object();
	if (!object)
	{
		log_error("error: assetpropflags for NULL object\n");
		return;
	}
	smart_ptr<as_object> hold(object);
	as_object* names = fn.arg(1).to_object();
	smart_ptr<as_object> hold_names(names);
	int set_flags = truncate_to_int(fn.arg(2).to_number()) & 7;
	int clear_flags = fn.nargs == 3 ? (version == 5 ? 7 : 0) : truncate_to_int(fn.arg(3).to_number()) & 7;
	if (set_flags == 0 && clear_flags == 0)
	{
		set_flags = 1;
		names = nullptr;
	}
	if (!names)
	{
		object->set_all_member_flags(set_flags, clear_flags);
		return;
	}
	// copies: the name list may be the object itself
	array<vq_stringi> list;
	const stringi_hash<as_value>& members = names->get_members();
	for (stringi_hash<as_value>::iterator it = members.begin(); it != members.end(); ++it)
		if (it->second.is_string())
			list.push_back(vq_stringi(it->second.to_vq_string()));
	for (int i = 0; i < list.size(); ++i)
		object->set_member_flags(list[i], set_flags, clear_flags);
}

void as_global_get_version(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_string(get_vqswf_version());
}

void as_global_parse_int(const fn_call& fn)
{
	if (fn.nargs == 2)
		log_error("parseInt: radix is not yet supported\n");
	double result = std::nan("");
	int number = 0;
	if (fn.nargs >= 1 && string_to_number(&number, fn.arg_text(0).c_str()))
		result = number;
	if (fn.result)
		fn.result->set_double(result);
}

void as_global_parse_float(const fn_call& fn)
{
	double result = std::nan("");
	double number = 0;
	if (fn.nargs == 1 && string_to_number(&number, fn.arg_text(0).c_str()))
		result = number;
	if (fn.result)
		fn.result->set_double(result);
}

void as_global_isnan(const fn_call& fn)
{
	if (fn.result)
		fn.result->set_bool(fn.nargs == 1 ? std::isnan(fn.arg(0).to_number()) : true);
}

void as_global_init(player* p, as_object* global)
{
	if (!global)
		return;
	global->builtin_member("trace", as_value(as_global_trace));
	global->builtin_member("Object", as_value(as_global_object_ctor));
	global->builtin_member("Sound", as_value(as_global_sound_ctor));
	global->builtin_member("Array", as_value(as_global_array_ctor));
	global->builtin_member("MovieClip", p ? p->get_movieclip_ctor() : as_value());
	global->builtin_member("TextField", as_value(as_global_textfield_ctor));
	global->builtin_member("TextFormat", as_value(as_global_textformat_ctor));
	global->builtin_member("MovieClipLoader", as_value(as_global_mcloader_ctor));
	global->builtin_member("String", as_value(as_global_string_ctor));
	global->builtin_member("Number", as_value(as_global_number_ctor));
	global->builtin_member("Boolean", as_value(as_global_boolean_ctor));
	global->builtin_member("Color", as_value(as_global_color_ctor));
	global->builtin_member("Date", as_value(as_global_date_ctor));
	global->builtin_member("Selection", as_value(selection_init(p)));
	global->builtin_member("ASSetPropFlags", as_value(as_global_assetpropflags));
	global->builtin_member("NetStream", as_value(as_global_netstream_ctor));
	global->builtin_member("NetConnection", as_value(as_global_netconnection_ctor));
	global->builtin_member("math", as_value(math_init(p)));
	global->builtin_member("Key", as_value(key_init(p)));
	global->builtin_member("AsBroadcaster", as_value(broadcaster_init(p)));
	global->builtin_member("flash", as_value(flash_init(p)));
	global->builtin_member("setInterval", as_value(as_global_setinterval));
	global->builtin_member("clearInterval", as_value(as_global_clearinterval));
	global->builtin_member("getVersion", as_value(as_global_get_version));
	global->builtin_member("parseFloat", as_value(as_global_parse_float));
	global->builtin_member("parseInt", as_value(as_global_parse_int));
	global->builtin_member("isNaN", as_value(as_global_isnan));
	global->builtin_member("$version", as_value("vqSWF"));
}

} // namespace vqswf

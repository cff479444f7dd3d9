// Calls of the script built-ins decoded from bytes, in a player over a small
// movie: each call picks a native function, a this (an object made so far,
// of any class, or a plain value) and 0 to 8 arguments of every kind
// (undefined, booleans, NaN, infinities, huge numbers, texts of any bytes,
// objects). Objects the calls return join the pool.
#include "fuzz/ScriptFuzzCommon.h"
#include "swf/builtins/as_array.h"
#include "swf/builtins/as_builtins.h"
#include "swf/builtins/as_date.h"
#include "swf/builtins/as_global.h"
#include "swf/builtins/as_key.h"
#include "swf/builtins/as_listener.h"
#include "swf/builtins/as_loadvars.h"
#include "swf/builtins/as_math.h"
#include "swf/builtins/as_netconnection.h"
#include "swf/builtins/as_selection.h"
#include "swf/builtins/as_string.h"
#include "swf/builtins/as_xmlsock.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/as_environment.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace vqswf;

namespace
{
const as_c_function_ptr kNatives[] = {
    as_global_trace, as_global_setinterval, as_global_clearinterval, as_global_assetpropflags,
    as_global_get_version, as_global_parse_int, as_global_parse_float, as_global_isnan,
    as_global_object_ctor, as_global_array_ctor, as_global_string_ctor, as_global_number_ctor,
    as_global_boolean_ctor, as_global_date_ctor, as_global_netstream_ctor, as_global_netconnection_ctor,
    as_global_loadvars_ctor, as_global_xmlsock_ctor, as_array_tostring, as_array_push, as_array_pop,
    as_array_length, string_to_string, string_from_char_code, string_char_code_at, string_concat,
    string_index_of, string_last_index_of, string_slice, string_split, string_substring, string_substr,
    string_to_lowercase, string_to_uppercase, string_char_at, string_length, as_number_to_string,
    as_number_valueof, as_boolean_to_string, as_boolean_valueof, math_fabs, math_acos, math_asin, math_atan,
    math_ceil, math_cos, math_exp, math_floor, math_log, math_random, math_round, math_sin, math_sqrt, math_tan,
    math_atan2, math_max, math_min, math_pow, as_date_getdate, as_date_getday, as_date_getfullyear,
    as_date_gethours, as_date_getmilli, as_date_getminutes, as_date_getmonth, as_date_getseconds,
    as_date_gettime, as_date_getyear, key_add_listener, key_get_ascii, key_get_code, key_is_down,
    key_is_toggled, key_remove_listener, as_selection_setfocus, as_broadcaster_initialize,
    as_broadcast_addlistener, as_broadcast_removelistener, as_broadcast_sendmessage, as_netconnection_connect,
    as_loadvars_addrequestheader, as_loadvars_decode, as_loadvars_getbytesloaded, as_loadvars_getbytestotal,
    as_loadvars_load, as_loadvars_send, as_loadvars_sendandload, as_loadvars_tostring, as_xmlsock_connect,
    as_xmlsock_send, as_xmlsock_close};
const int kNativeCount = static_cast<int>(sizeof(kNatives) / sizeof(kNatives[0]));

class Reader
{
public:
	Reader(const uint8_t* data, size_t size)
	    : Data(data), Size(size)
	{
	}
	bool more() const { return At < Size; }
	uint8_t byte() { return At < Size ? Data[At++] : 0; }
	double number()
	{
		static const double kSpecial[] = {std::numeric_limits<double>::quiet_NaN(),
		                                  std::numeric_limits<double>::infinity(),
		                                  -std::numeric_limits<double>::infinity(),
		                                  1e20, -1e20, 1e300, -1e300, 2147483648.0, -2147483649.0, 4294967296.0,
		                                  0.5, -0.0, 1e9, 36, 2, 16};
		const uint8_t pick = byte();
		if (pick < 16)
			return kSpecial[pick];
		if (pick < 128)
			return static_cast<double>(static_cast<int8_t>(byte()));
		double d = 0;
		uint8_t raw[8];
		for (uint8_t& b : raw)
			b = byte();
		std::memcpy(&d, raw, sizeof(d));
		return d;
	}
	std::string text()
	{
		const size_t n = byte();
		std::string s;
		for (size_t i = 0; i < n && more(); ++i)
		{
			const char c = static_cast<char>(byte());
			if (c)
				s += c;
		}
		return s;
	}

private:
	const uint8_t* Data;
	size_t Size;
	size_t At = 0;
};

as_value valueOf(Reader& in, const std::vector<as_value>& pool)
{
	switch (in.byte() % 7)
	{
	case 0:
		return as_value();
	case 1:
		return as_value(in.byte() % 2 == 0);
	case 2:
		return as_value(in.number());
	case 3:
		return as_value(in.text().c_str());
	case 4:
		return pool[in.byte() % pool.size()];
	case 5:
	{
		as_value v;
		v.set_null();
		return v;
	}
	default:
		return as_value(static_cast<double>(in.byte()));
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	{
		kvfuzz::ScriptPlayer fixture;
		player* p = fixture.Player.get_ptr();
		root* r = fixture.Root.get_ptr();
		if (!r)
			return 0;
		sprite_instance* movie = static_cast<sprite_instance*>(r->get_root_movie());
		as_environment* env = movie->get_environment();

		std::vector<as_value> pool;
		as_object* global = p->get_global();
		pool.push_back(as_value(global));
		pool.push_back(as_value(movie));
		for (const char* name : {"Key", "Math", "Selection", "AsBroadcaster"})
		{
			as_value v;
			global->get_member(name, &v);
			pool.push_back(v);
		}
		as_value made;
		fn_call none(&made, nullptr, nullptr, env, 0, env->get_stack_size() - 1);
		for (as_c_function_ptr ctor : {as_global_array_ctor, as_global_date_ctor, as_global_loadvars_ctor,
		                               as_global_xmlsock_ctor, as_global_netconnection_ctor, as_global_object_ctor})
		{
			made.set_undefined();
			ctor(none);
			pool.push_back(made);
		}

		Reader in(data, size);
		bool huge_array = false;
		for (int calls = 0; calls < 64 && in.more(); ++calls)
		{
			const as_c_function_ptr native = kNatives[in.byte() % kNativeCount];
			const as_value self = valueOf(in, pool);
			const int nargs = in.byte() % 9;
			std::vector<as_value> args;
			for (int i = 0; i < nargs; ++i)
				args.push_back(valueOf(in, pool));
			// one element-per-count construction near the cap an input: each is
			// a million members
			if (native == as_global_array_ctor && nargs == 1 && args[0].to_number() > 65536)
			{
				if (huge_array)
					continue;
				huge_array = true;
			}
			const int base = env->get_stack_size();
			for (int i = nargs - 1; i >= 0; --i)
				env->push(args[i]);
			as_value result;
			fn_call fn(&result, self.to_object(), &self, env, nargs, env->get_stack_size() - 1);
			native(fn);
			env->set_stack_size(base);
			if (result.to_object() && pool.size() < 64)
				pool.push_back(result);
			result.to_string();
		}
		for (int i = 0; i < 3; ++i)
			r->advance(0.04f, false);
		p->set_as_garbage();
		movie->alive();
		p->clear_garbage();
	}
	return 0;
}

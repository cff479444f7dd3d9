// Calls of the script built-ins decoded from bytes, in a player over a small
// movie of clips (a 6-frame sprite exported as "sym" with a square and a
// frame label, a second sprite, an exported sound): each call picks a native
// function, a this (an object made so far, of any class, the clips, or a
// plain value) and 0 to 8 arguments of every kind (undefined, booleans, NaN,
// infinities, huge numbers, texts of any bytes, names the movie knows, the
// movie's own file and a missing one, objects). Objects the calls return join
// the pool. After every eight calls one frame is advanced and drawn through
// the null driver, so NaN geometry and clips freed under a script show.
#include "engine/video/CNullDriver.h"
#include "fuzz/ScriptFuzzCommon.h"
#include "swf/builtins/as_array.h"
#include "swf/builtins/as_builtins.h"
#include "swf/builtins/as_color.h"
#include "swf/builtins/as_date.h"
#include "swf/builtins/as_geom.h"
#include "swf/builtins/as_global.h"
#include "swf/builtins/as_key.h"
#include "swf/builtins/as_listener.h"
#include "swf/builtins/as_loadvars.h"
#include "swf/builtins/as_math.h"
#include "swf/builtins/as_mcloader.h"
#include "swf/builtins/as_netconnection.h"
#include "swf/builtins/as_selection.h"
#include "swf/builtins/as_sound.h"
#include "swf/builtins/as_sprite.h"
#include "swf/builtins/as_string.h"
#include "swf/builtins/as_textformat.h"
#include "swf/builtins/as_xmlsock.h"
#include "swf/movie/sound.h"
#include "swf/render/render_handler.h"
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
    as_xmlsock_send, as_xmlsock_close, sprite_play, sprite_stop, sprite_goto_and_stop, sprite_goto_and_play,
    sprite_next_frame, sprite_prev_frame, sprite_get_bytes_loaded, sprite_get_bytes_total, sprite_swap_depths,
    sprite_duplicate_movieclip, sprite_get_depth, sprite_create_empty_movieclip, sprite_remove_movieclip,
    sprite_hit_test, sprite_start_drag, sprite_stop_drag, sprite_loadmovie, sprite_unloadmovie,
    sprite_getnexthighestdepth, sprite_instance_at_depth, sprite_create_text_field, sprite_attach_movie,
    sprite_begin_fill, sprite_end_fill, sprite_line_to, sprite_move_to, sprite_curve_to, sprite_clear,
    sprite_line_style, sprite_set_fps, sprite_add_script, as_global_movieclip_ctor, as_global_color_ctor,
    as_color_getRGB, as_color_setRGB, as_color_gettransform, as_color_settransform,
    as_global_color_transform_ctor, as_global_transform_ctor, as_global_point_ctor, as_point_add,
    as_point_subtract, as_point_normalize, as_global_matrix_ctor, as_matrix_translate, as_matrix_rotate,
    as_matrix_scale, as_matrix_concat, as_matrix_clone, as_matrix_invert, as_matrix_transformPoint,
    as_global_textformat_ctor, as_global_sound_ctor, sound_attach, sound_start, sound_stop, sound_volume,
    sound_load, get_position, as_global_mcloader_ctor, as_mcloader_addlistener, as_mcloader_removelistener,
    as_mcloader_loadclip, as_mcloader_unloadclip, as_mcloader_getprogress};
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

// names the fixture movie knows, its own file and a missing one
const char* const kNames[] = {"fixture.swf", "missing.swf", "sym", "snd", "lbl", "clip", "_root.green",
                              "_root", "5", "x.mp3", "", "fixture.jpg"};

// the display fixture movie of the tests' SWF writer (display_fixture_fws.swf)
const std::string& fixtureMovie()
{
	static const std::string movie(
	    "\x46\x57\x53\x08\xd5\x00\x00\x00\x70\x00\x0c\x80\x00\x00\x96\x00\x00\x1e\x01\x00\x24\x08\x01\x00"
	    "\x60\x00\x3e\x80\x00\x3e\x80\x01\x00\xff\x00\x00\xff\x00\x10\x0a\x08\x4e\xaf\xa0\x00\x1d\x40\x01"
	    "\xf4\x3a\xc1\x80\x00\x75\x00\x08\x30\x00\x24\x08\x04\x00\x60\x00\x3e\x80\x00\x3e\x80\x01\x00\x00"
	    "\xff\x00\xff\x00\x10\x0a\x08\x4e\xaf\xa0\x00\x1d\x40\x01\xf4\x3a\xc1\x80\x00\x75\x00\x08\x30\x00"
	    "\xdf\x09\x02\x00\x06\x00\x05\x01\x01\x00\x01\x00\x00\x40\x00\x40\x00\xc4\x0a\x6c\x62\x6c\x00\x40"
	    "\x00\x40\x00\x40\x00\x40\x00\x00\x00\xcf\x09\x05\x00\x01\x00\x05\x01\x04\x00\x01\x00\x00\x40\x00"
	    "\x00\x00\xbf\x03\x0b\x00\x00\x00\x03\x00\x30\x04\x00\x00\x00\x80\x80\x80\x80\x0e\x0e\x02\x00\x02"
	    "\x00\x73\x79\x6d\x00\x03\x00\x73\x6e\x64\x00\x8b\x06\x26\x01\x00\x02\x00\x00\x63\x6c\x69\x70\x00"
	    "\x8f\x06\x26\x02\x00\x05\x00\x16\xfa\x00\x00\x67\x72\x65\x65\x6e\x00\x40\x00\x00\x00",
	    213);
	return movie;
}

// the fixture for every path naming it; any other path is missing
vq_file* openFixture(const char* path)
{
	std::string& bytes = const_cast<std::string&>(fixtureMovie());
	if (!std::strstr(path, "fixture"))
		return new vq_file("", "rb");
	return new vq_file(vq_file::memory_buffer, static_cast<int>(bytes.size()), &bytes[0]);
}

// accepts every sound and plays none
class QuietSounds : public sound_handler
{
public:
	int create_sound(void*, int, int, format_type, int, bool) override { return ++Count; }
	void append_sound(int, void*, int) override {}
	void play_sound(int, int) override {}
	void stop_sound(int) override {}
	void delete_sound(int) override {}
	bool is_open() override { return true; }
	int load_sound(const char* path) override { return std::strstr(path, "mp3") ? ++Count : -1; }

private:
	int Count = 0;
};

as_value valueOf(Reader& in, const std::vector<as_value>& pool)
{
	switch (in.byte() % 8)
	{
	case 7:
		return as_value(kNames[in.byte() % (sizeof(kNames) / sizeof(kNames[0]))]);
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
	register_log_callback(kvfuzz::quiet);
	register_file_opener_callback(openFixture);
	static ruv::video::IVideoDriver* s_driver =
	    ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 240));
	static render_handler* s_handler = create_render_handler_vezirari(s_driver);
	set_render_handler(s_handler);
	QuietSounds sounds;
	set_sound_handler(size % 2 ? &sounds : nullptr);
	{
		smart_ptr<player> p = new player(nullptr);
		smart_ptr<movie_def_impl> def = p->create_movie("fixture.swf");
		smart_ptr<root> first = def ? def->create_instance() : nullptr;
		if (!first)
			return 0;
		p->set_root(first.get_ptr());
		sprite_instance* movie = static_cast<sprite_instance*>(first->get_root_movie());
		as_environment* env = movie->get_environment();

		std::vector<as_value> pool;
		as_object* global = p->get_global();
		pool.push_back(as_value(global));
		pool.push_back(as_value(movie));
		for (const char* name : {"clip", "green"})
		{
			as_value v;
			movie->get_member(name, &v);
			pool.push_back(v);
		}
		for (const char* name : {"Key", "Math", "Selection", "AsBroadcaster", "flash"})
		{
			as_value v;
			global->get_member(name, &v);
			pool.push_back(v);
		}
		as_value made;
		fn_call none(&made, nullptr, nullptr, env, 0, env->get_stack_size() - 1);
		for (as_c_function_ptr ctor :
		     {as_global_array_ctor, as_global_date_ctor, as_global_loadvars_ctor, as_global_xmlsock_ctor,
		      as_global_netconnection_ctor, as_global_object_ctor, as_global_mcloader_ctor, as_global_sound_ctor,
		      as_global_point_ctor, as_global_matrix_ctor, as_global_color_transform_ctor, as_global_textformat_ctor})
		{
			made.set_undefined();
			ctor(none);
			pool.push_back(made);
		}
		{
			// a Color and a Transform on the clip
			env->push(pool[2]);
			fn_call on_clip(&made, nullptr, nullptr, env, 1, env->get_stack_size() - 1);
			for (as_c_function_ptr ctor : {as_global_color_ctor, as_global_transform_ctor})
			{
				made.set_undefined();
				ctor(on_clip);
				pool.push_back(made);
			}
			env->drop(1);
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
			// calls run in the environment of the root movie of the moment
			smart_ptr<root> current = p->get_root();
			if (!current || !current->get_root_movie())
				break;
			smart_ptr<character> acting = current->get_root_movie();
			as_environment* call_env = acting->get_environment();
			if (!call_env)
				break;
			const int base = call_env->get_stack_size();
			for (int i = nargs - 1; i >= 0; --i)
				call_env->push(args[i]);
			as_value result;
			fn_call fn(&result, self.to_object(), &self, call_env, nargs, call_env->get_stack_size() - 1);
			native(fn);
			call_env->set_stack_size(base);
			if (result.to_object() && pool.size() < 64)
				pool.push_back(result);
			result.to_string();
			if (calls % 8 == 7)
			{
				current->advance(current->get_frame_period() > 0 ? current->get_frame_period() : 0.04f, false);
				current->display();
			}
		}
		smart_ptr<root> last = p->get_root();
		for (int i = 0; i < 3 && last; ++i)
		{
			last->advance(0.04f, false);
			last->display();
		}
		if (last && last->get_root_movie())
		{
			p->set_as_garbage();
			last->get_root_movie()->alive();
			p->clear_garbage();
		}
		pool.clear();
	}
	set_sound_handler(nullptr);
	register_file_opener_callback(nullptr);
	return 0;
}

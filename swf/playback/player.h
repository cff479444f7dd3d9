#ifndef VQSWF_PLAYBACK_PLAYER_H_INCLUDED
#define VQSWF_PLAYBACK_PLAYER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"
#include "swf/script/as_value.h"

#include <cstdint>

namespace vqswf
{

class vq_file;
class vq_loadlib;
class root;
class character;
class character_def;
class movie_definition_sub;
class movie_def_impl;
class as_object;
class sprite_instance;
class glyph_provider;
class bitmap_glyph_provider;
class player;

//! What players made on one context share: the glyph providers (made by the
//! text code; null until then) and the list of players.
class player_context
{
public:
	player_context();
	~player_context();

	glyph_provider* m_glyph_provider = nullptr;
	bitmap_glyph_provider* m_bitmap_glyph_provider = nullptr;
	array<player*> m_players;
};

typedef vq_file* (*file_opener_callback)(const char* path);
typedef void (*fscommand_callback)(character* movie, const char* command, const char* arg);
typedef bool (*sprite_mouse_event_callback)(sprite_instance* sprite);

//! The process-wide function that opens movie files by path.
void register_file_opener_callback(file_opener_callback opener);
file_opener_callback get_file_opener_callback();
//! The one callback that script commands of every movie reach.
void register_fscommand_callback(fscommand_callback callback);
fscommand_callback get_fscommand_callback();
//! The game's answer whether a clip without handlers takes pointer events.
void register_sprite_can_handle_mouse_event_callback(sprite_mouse_event_callback callback);
sprite_mouse_event_callback get_sprite_can_handle_mouse_event_callback();

//! Whether create_movie also reads a shape cache file (".gsc") beside the
//! movie; off at start.
void set_use_cache_files(bool use);
bool get_use_cache_files();

//! The version text that new root movies receive as "$version".
const char* get_vqswf_version();

//! The id of a standard member name (without letter case): "_x" 0 to
//! "enabled" 39; -1 for any other name.
int get_standard_member(const vq_stringi& name);
void clear_standard_property_map();
//! A standard clip property by number (0 "_x" to 21 "_ymouse").
as_value get_property(character* ch, int index);
void set_property(character* ch, int index, const as_value& value);

//! The built-in method tables: 0 object, 1 movie clip, 2 number, 3 boolean,
//! 4 string, 5 function, 6 text field, 7 array; filled by the built-in classes.
void standard_method_map_init();
void clear_standard_method_map();
//! Adds an entry to a table (the built-in classes fill them).
void add_builtin(int kind, const vq_stringi& name, const as_value& value);

//! The built-in tables' quick reject, kept by player.cpp: each kind's bit set,
//! in which every name a table ever held marked two bits from its
//! case-insensitive hash. Nearly every member read and write asks a table for
//! a name it never held, which the first bit alone tells inline.
namespace builtin_filter
{
const int kKinds = 8;
const int kShift = 11;
extern uint64_t g_bits[kKinds][(1 << kShift) / 64];
inline uint32_t mix(uint32_t hash) { return hash * 0x9E3779B1u; }
inline int first_bit(uint32_t hash) { return static_cast<int>(mix(hash) >> (32 - kShift)); }
//! The second bit's test and the table search.
bool find(int kind, const vq_stringi& name, as_value* value);
} // namespace builtin_filter

//! Copies the entry into value (when given); false for an unknown name or kind.
inline bool get_builtin(int kind, const vq_stringi& name, as_value* value)
{
	if (static_cast<unsigned>(kind) >= static_cast<unsigned>(builtin_filter::kKinds))
		return false;
	const int bit = builtin_filter::first_bit(name.get_hashi());
	if (!((builtin_filter::g_bits[kind][bit >> 6] >> (bit & 63)) & 1))
		return false;
	return builtin_filter::find(kind, name, value);
}

//! The player-wide table of plug-in libraries, by name with letter case;
//! emptied when the last player goes.
hash<vq_string, vq_loadlib*>& get_shared_libs();
void clear_shared_libs();

//! The SWF player: it reads movies into definitions, keeps them in its library
//! by path, holds the current root, the global object and the collector.
class player : public ref_counted
{
public:
	//! Movies being read at once, importing movies included; a deeper import is refused.
	static const int kMaxNestedMovies = 32;

	//! The context may be null; a player adds itself to its context's list.
	explicit player(player_context* context);
	~player() override;

	//! The definition read from path, or the one the library holds for it; null
	//! when the file cannot be opened.
	movie_def_impl* create_movie(const char* path);
	//! The movie's new root, made the current one; null when it cannot be read.
	root* load_file(const char* path);

	//! Whether a movie of that path (without letter case) is being read.
	bool is_reading_movie(const char* path) const;
	int get_reading_movie_count() const { return m_reading.size(); }

	void set_workdir(const char* dir) { m_workdir = dir; }
	const char* get_workdir() const { return m_workdir.c_str(); }

	void set_root(root* r);
	root* get_root() const;
	player_context* get_context() const { return m_context; }
	void detach_context() { m_context = nullptr; }
	as_object* get_global() const;
	const as_value& get_function_prototype() const { return m_function_prototype; }
	//! The constructor every clip reports, also the global "MovieClip".
	const as_value& get_movieclip_ctor() const { return m_movieclip_ctor; }
	//! Milliseconds of the timer when the player was made.
	uint64_t get_start_time() const { return m_start_time; }
	void set_userdata(void* data) { m_userdata = data; }
	void* get_userdata() const { return m_userdata; }
	void set_use_render_cache(bool use) { m_use_render_cache = use; }
	bool get_use_render_cache() const { return m_use_render_cache; }

	//! Actions one outermost run of byte code may perform, in both machines
	//! together, work within an action counted in actions' worth
	//! (script_limits.h): a movie that loops without end is stopped there,
	//! well within a second on this machine.
	static const int64_t kDefaultActionBudget = 5000000;
	void set_action_budget(int64_t budget) { m_action_budget = budget; }
	int64_t get_action_budget() const { return m_action_budget; }
	//! The player storage in use (storage_meter.h) past which runs of byte
	//! code are stopped: a movie that grows without end is stopped there.
	//! The largest array a script can make (as_array::kMaxElements) fits.
	static const int64_t kDefaultScriptMemoryBound = 256 << 20;
	void set_script_memory_bound(int64_t bytes) { m_script_memory_bound = bytes; }
	int64_t get_script_memory_bound() const { return m_script_memory_bound; }

	//! Fills the global object with the built-in classes, objects and functions.
	void action_init();

	//! Tells the global "Key" object of a key going down or up.
	void notify_key_object(int key_code, bool down);

	// the collector
	void register_object(as_object* object);
	int get_registered_object_count() const { return m_heap.size(); }
	void set_as_garbage()
	{
		++m_pass;
		m_mark_visits = 0;
	}
	void set_alive(as_object* object);
	bool is_garbage(as_object* object) const;
	//! The objects the mark of the current pass took from its work list.
	int64_t get_mark_visits() const { return m_mark_visits; }
	void count_mark_visit() { ++m_mark_visits; }
	void clear_garbage();
	//! The host's marker of what it keeps of this player's objects outside the
	//! movie (clips its input or pages hold across frames): each pass calls it
	//! after marking the global object, and it calls alive on each such object.
	typedef void (*host_roots_callback)(player* owner);
	void set_host_roots_callback(host_roots_callback callback) { m_host_roots = callback; }

private:
	player_context* m_context;
	stringi_hash<smart_ptr<character_def> > m_chardef_library;
	array<vq_string> m_reading;
	vq_string m_workdir;
	smart_ptr<root> m_current_root;
	smart_ptr<as_object> m_global;
	as_value m_function_prototype;
	as_value m_movieclip_ctor;
	array<smart_ptr<as_object> > m_heap;
	int m_pass = 1;
	int64_t m_mark_visits = 0;
	host_roots_callback m_host_roots = nullptr;
	uint64_t m_start_time = 0;
	void* m_userdata = nullptr;
	bool m_use_render_cache = false;
	int64_t m_action_budget = kDefaultActionBudget;
	int64_t m_script_memory_bound = kDefaultScriptMemoryBound;
};

} // namespace vqswf

#endif

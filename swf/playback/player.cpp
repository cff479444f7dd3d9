#include "swf/playback/player.h"

#include "swf/base/vq_loadlib.h"
#include "swf/base/vq_random.h"
#include "swf/base/vq_timer.h"
#include "swf/base/vqswf_log.h"
#include "swf/builtins/as_builtins.h"
#include "swf/builtins/as_global.h"
#include "swf/builtins/as_key.h"
#include "swf/builtins/as_sprite.h"
#include "swf/builtins/as_textformat.h"
#include "swf/io/vq_file.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/script/as_object.h"
#include "swf/text/bitmap_glyph_provider.h"
#include "swf/text/glyph_provider.h"

#include <cstdint>
#include <cstring>

namespace vqswf
{

namespace
{
file_opener_callback s_opener = nullptr;
fscommand_callback s_fscommand = nullptr;
sprite_mouse_event_callback s_sprite_mouse_callback = nullptr;
bool s_use_cache_files = false;
// players alive: the last one to go empties the process-wide tables it filled
int s_player_count = 0;

const int kBuiltinKinds = builtin_filter::kKinds;

stringi_hash<int>*& standard_members()
{
	static stringi_hash<int>* s_members = nullptr;
	return s_members;
}

stringi_hash<as_value>*& builtin_table(int kind)
{
	static stringi_hash<as_value>* s_tables[kBuiltinKinds] = {};
	return s_tables[kind];
}

// Every member read and write asks the built-in tables first, and nearly
// every name asked is none of theirs. Each kind keeps a bit set that every
// name it ever held marked from its hash: a name whose bits are not all set
// is absent, which the name's cached hash alone tells. Bits are only set
// (a replaced entry keeps its name), and cleared with the tables.
const int kBuiltinFilterShift = builtin_filter::kShift;
const int kBuiltinFilterBits = 1 << kBuiltinFilterShift;

// Two bits a name, from a multiplied hash: the bits of a short name's hash
// that differ between names are the low ones. The first is the one that
// get_builtin tests inline.
struct builtin_filter_bits
{
	explicit builtin_filter_bits(uint32_t h)
	{
		const uint32_t m = builtin_filter::mix(h);
		first = builtin_filter::first_bit(h);
		second = static_cast<int>((m >> 5) & (kBuiltinFilterBits - 1));
	}
	bool in(const uint64_t* filter) const
	{
		// most names are turned away by the first bit
		if (!((filter[first >> 6] >> (first & 63)) & 1))
			return false;
		return (filter[second >> 6] >> (second & 63)) & 1;
	}
	void add_to(uint64_t* filter) const
	{
		filter[first >> 6] |= uint64_t(1) << (first & 63);
		filter[second >> 6] |= uint64_t(1) << (second & 63);
	}
	int first;
	int second;
};

hash<vq_string, vq_loadlib*>& shared_libs()
{
	static hash<vq_string, vq_loadlib*> s_libs;
	return s_libs;
}

const char* const kStandardMembers[] = {
    "_x",           "_y",       "_xscale",    "_yscale",         "_currentframe", "_totalframes", "_alpha",
    "_visible",     "_width",   "_height",    "_rotation",       "_target",       "_framesloaded", "_name",
    "_droptarget",  "_url",     "_highquality", "_focusrect",    "_soundbuftime", "_xmouse",      "_ymouse",
    "_parent",      "text",     "htmlText",   "textWidth",       "textHeight",    "textColor",    "border",
    "multiline",    "wordWrap", "type",       "backgroundColor", "_this",         "this",         "_root",
    ".",            "..",       "_level0",    "_global",         "enabled"};
} // namespace

player_context::player_context() {}

player_context::~player_context()
{
	// players outliving their context lose it
	for (int i = 0; i < m_players.size(); ++i)
		m_players[i]->detach_context();
	delete m_glyph_provider;
	delete m_bitmap_glyph_provider;
}

void register_fscommand_callback(fscommand_callback callback) { s_fscommand = callback; }
fscommand_callback get_fscommand_callback() { return s_fscommand; }
void register_sprite_can_handle_mouse_event_callback(sprite_mouse_event_callback callback)
{
	s_sprite_mouse_callback = callback;
}
sprite_mouse_event_callback get_sprite_can_handle_mouse_event_callback() { return s_sprite_mouse_callback; }

namespace
{
// The standard member names, with the same quick reject as the built-in
// tables: filled with the table, from the same fixed list every time.
uint64_t s_standard_member_filter[kBuiltinFilterBits / 64] = {};

__attribute__((noinline)) int find_standard_member(const vq_stringi& name)
{
	stringi_hash<int>*& members = standard_members();
	if (!members)
	{
		members = new (swf::SMH_DEFAULT) stringi_hash<int>();
		for (int i = 0; i < static_cast<int>(sizeof(kStandardMembers) / sizeof(kStandardMembers[0])); ++i)
		{
			const vq_stringi member(kStandardMembers[i]);
			builtin_filter_bits(member.get_hashi()).add_to(s_standard_member_filter);
			members->add(member, i);
		}
	}
	int id = -1;
	return members->get(name, &id) ? id : -1;
}
} // namespace

int get_standard_member(const vq_stringi& name)
{
	if (standard_members())
	{
		if (!builtin_filter_bits(name.get_hashi()).in(s_standard_member_filter))
			return -1;
	}
	return find_standard_member(name);
}

void clear_standard_property_map()
{
	delete standard_members();
	standard_members() = nullptr;
	std::memset(s_standard_member_filter, 0, sizeof(s_standard_member_filter));
}

as_value get_property(character* ch, int index)
{
	as_value value;
	if (ch && index >= 0 && index <= 21)
		ch->get_standard_property(index, &value);
	return value;
}

void set_property(character* ch, int index, const as_value& value)
{
	if (ch && index >= 0 && index <= 21)
		ch->set_standard_property(index, value);
}

void standard_method_map_init()
{
	for (int kind = 0; kind < kBuiltinKinds; ++kind)
		if (!builtin_table(kind))
			builtin_table(kind) = new (swf::SMH_DEFAULT) stringi_hash<as_value>();
}

void clear_standard_method_map()
{
	for (int kind = 0; kind < kBuiltinKinds; ++kind)
	{
		delete builtin_table(kind);
		builtin_table(kind) = nullptr;
		std::memset(builtin_filter::g_bits[kind], 0, sizeof(builtin_filter::g_bits[kind]));
	}
}

void add_builtin(int kind, const vq_stringi& name, const as_value& value)
{
	if (kind < 0 || kind >= kBuiltinKinds)
		return;
	standard_method_map_init();
	builtin_filter_bits(name.get_hashi()).add_to(builtin_filter::g_bits[kind]);
	builtin_table(kind)->set(name, value);
}

uint64_t builtin_filter::g_bits[builtin_filter::kKinds][(1 << builtin_filter::kShift) / 64] = {};

// The rest of get_builtin: the kind is in range and the name's first bit set.
bool builtin_filter::find(int kind, const vq_stringi& name, as_value* value)
{
	if (!builtin_filter_bits(name.get_hashi()).in(g_bits[kind]))
		return false;
	const stringi_hash<as_value>* table = builtin_table(kind);
	if (!table)
		return false;
	// get leaves the value untouched when the name is absent
	if (value)
		return table->get(name, value);
	return table->find_index(name) >= 0;
}

hash<vq_string, vq_loadlib*>& get_shared_libs() { return shared_libs(); }

void clear_shared_libs()
{
	hash<vq_string, vq_loadlib*>& libs = shared_libs();
	for (hash<vq_string, vq_loadlib*>::iterator it = libs.begin(); it != libs.end(); ++it)
		delete it->second;
	libs.clear();
}


void register_file_opener_callback(file_opener_callback opener) { s_opener = opener; }
file_opener_callback get_file_opener_callback() { return s_opener; }
void set_use_cache_files(bool use) { s_use_cache_files = use; }
bool get_use_cache_files() { return s_use_cache_files; }
const char* get_vqswf_version() { return "LINUX"; }

player::player(player_context* context)
    : m_context(context), m_start_time(vq_timer::get_ticks())
{
	++s_player_count;
	if (m_context)
		m_context->m_players.push_back(this);
	// nothing seeds the shared generator: skipping a number of values that
	// depends on the clock makes script random numbers differ between runs
	const int skipped = static_cast<int>(vq_timer::get_systime() & 0xFF);
	for (int i = 0; i < skipped; ++i)
		vq_random::next_random();
	as_builtins_init();
	m_global = new (swf::SMH_DEFAULT) as_object(this);
	as_text_builtins_init();
	m_function_prototype.set_as_object(new (swf::SMH_DEFAULT) as_object(this));
	m_movieclip_ctor = as_value(as_global_movieclip_ctor);
	action_init();
}

void player::action_init() { as_global_init(this, m_global.get_ptr()); }

player::~player()
{
	if (m_context)
	{
		array<player*>& players = m_context->m_players;
		int kept = 0;
		for (int i = 0; i < players.size(); ++i)
			if (players[i] != this)
				players[kept++] = players[i];
		players.resize(kept);
	}
	m_current_root = nullptr;
	// script objects can hold each other in cycles that no collection pass
	// cut while they were reachable; the player's objects go with it
	for (int i = 0; i < m_heap.size(); ++i)
		m_heap[i]->release_members();
	m_function_prototype.set_undefined();
	m_movieclip_ctor.set_undefined();
	m_heap.resize(0);
	// a new of an unknown class adds a library record; nothing else empties the table
	if (--s_player_count == 0)
		clear_shared_libs();
}

root* player::load_file(const char* path)
{
	movie_def_impl* def = create_movie(path);
	if (!def)
		return nullptr;
	root* r = def->create_instance();
	if (!r)
		return nullptr;
	set_root(r);
	return r;
}

as_object* player::get_global() const { return m_global.get_ptr(); }

void player::notify_key_object(int key_code, bool down)
{
	as_value key;
	as_object* global = get_global();
	if (!global || !global->get_member("Key", &key) || !key.to_object() || !key.to_object()->is(CLASS_AS_KEY))
	{
		log_error("vqswf::notify_key_event(): no Key built-in\n");
		return;
	}
	smart_ptr<as_object> hold(key.to_object());
	as_key* k = static_cast<as_key*>(key.to_object());
	if (down)
		k->set_key_down(key_code);
	else
		k->set_key_up(key_code);
}

void player::register_object(as_object* object)
{
	if (object)
		m_heap.push_back(object);
}

void player::set_alive(as_object* object) { object->set_collector_mark(m_pass); }

bool player::is_garbage(as_object* object) const { return object->get_collector_mark() != m_pass; }

void player::clear_garbage()
{
	if (m_global)
		m_global->this_alive();
	// what only the host holds would otherwise have its links cut below
	if (m_host_roots)
		m_host_roots(this);
	for (int i = m_heap.size() - 1; i >= 0; --i)
	{
		if (i >= m_heap.size())
			continue;
		smart_ptr<as_object> object = m_heap[i];
		if (!is_garbage(object.get_ptr()))
			continue;
		// the registry's reference and ours make two
		if (object->get_ref_count() > 2)
		{
			hash<as_object*, bool> visited;
			object->clear_refs(&visited, object.get_ptr());
		}
		m_heap[i] = m_heap[m_heap.size() - 1];
		m_heap.resize(m_heap.size() - 1);
	}
}

bool player::is_reading_movie(const char* path) const
{
	for (int i = 0; i < m_reading.size(); ++i)
		if (vq_string::stricmp(m_reading[i].c_str(), path) == 0)
			return true;
	return false;
}

movie_def_impl* player::create_movie(const char* path)
{
	smart_ptr<character_def> held;
	if (m_chardef_library.get(path, &held) && held && held->is(CLASS_CHARACTER_DEF))
		return static_cast<movie_def_impl*>(held.get_ptr());

	if (!s_opener)
	{
		log_error("error: no file opener function; can't create movie.\tSee vqswf::register_file_opener_callback\n");
		return nullptr;
	}
	vq_file* in = s_opener(path);
	if (!in)
	{
		log_error("failed to open '%s'; can't create movie.\n", path);
		return nullptr;
	}
	if (in->get_error() != VQ_FILE_NO_ERROR)
	{
		log_error("error: file opener can't open '%s'\n", path);
		delete in;
		return nullptr;
	}

	ensure_loaders_registered();
	smart_ptr<movie_def_impl> m = new (swf::SMH_DEFAULT) movie_def_impl(this, DO_LOAD_BITMAPS, DO_LOAD_FONT_SHAPES);
	// imports of a movie being read are refused, so a movie importing itself
	// (or a cycle of movies) ends
	m_reading.push_back(path);
	m->read(in);
	m_reading.pop_back();

	if (s_use_cache_files)
	{
		vq_string cache_path(path);
		cache_path += ".gsc";
		vq_file* cache = s_opener(cache_path.c_str());
		if (cache)
		{
			if (cache->get_error() == VQ_FILE_NO_ERROR)
				m->input_cached_data(cache);
			delete cache;
		}
	}

	m_chardef_library.set(path, m.get_ptr());
	// the library holds the reference the caller is given
	return m.get_ptr();
}

void player::set_root(root* r) { m_current_root = r; }
root* player::get_root() const { return m_current_root.get_ptr(); }

} // namespace vqswf

#include "swf/playback/player.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/root.h"

namespace vqswf
{

namespace
{
file_opener_callback s_opener = nullptr;
bool s_use_cache_files = false;
} // namespace

void register_file_opener_callback(file_opener_callback opener) { s_opener = opener; }
file_opener_callback get_file_opener_callback() { return s_opener; }
void set_use_cache_files(bool use) { s_use_cache_files = use; }
bool get_use_cache_files() { return s_use_cache_files; }
const char* get_vqswf_version() { return "VQS 1,0,0,0"; }

player::player(player_context* context)
    : m_context(context)
{
}

player::~player() {}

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
	if (m_chardef_library.get(path, &held) && held && held->is(9))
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

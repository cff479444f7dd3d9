#ifndef VQSWF_PLAYBACK_PLAYER_H_INCLUDED
#define VQSWF_PLAYBACK_PLAYER_H_INCLUDED

#include "swf/base/array.h"
#include "swf/base/hash.h"
#include "swf/base/ref_counted.h"
#include "swf/base/vq_string.h"

namespace vqswf
{

class vq_file;
class root;
class character_def;
class movie_definition_sub;
class movie_def_impl;

//! What players made on one context share.
class player_context
{
};

typedef vq_file* (*file_opener_callback)(const char* path);

//! The process-wide function that opens movie files by path.
void register_file_opener_callback(file_opener_callback opener);
file_opener_callback get_file_opener_callback();

//! Whether create_movie also reads a shape cache file (".gsc") beside the
//! movie; off at start.
void set_use_cache_files(bool use);
bool get_use_cache_files();

//! The version text that new root movies receive as "$version".
const char* get_vqswf_version();

//! The SWF player: it reads movies into definitions, keeps them in its library
//! by path, and holds the current root.
class player : public ref_counted
{
public:
	//! Movies being read at once, importing movies included; a deeper import is refused.
	static const int kMaxNestedMovies = 32;

	explicit player(player_context* context);
	~player() override;

	//! The definition read from path, or the one the library holds for it; null
	//! when the file cannot be opened.
	movie_def_impl* create_movie(const char* path);

	//! Whether a movie of that path (without letter case) is being read.
	bool is_reading_movie(const char* path) const;
	int get_reading_movie_count() const { return m_reading.size(); }

	void set_workdir(const char* dir) { m_workdir = dir; }
	const char* get_workdir() const { return m_workdir.c_str(); }

	void set_root(root* r);
	root* get_root() const;
	player_context* get_context() const { return m_context; }

private:
	player_context* m_context;
	stringi_hash<smart_ptr<character_def> > m_chardef_library;
	array<vq_string> m_reading;
	vq_string m_workdir;
	smart_ptr<root> m_current_root;
};

} // namespace vqswf

#endif

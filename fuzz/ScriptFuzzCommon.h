#ifndef KV_FUZZ_SCRIPT_FUZZ_COMMON_H_INCLUDED
#define KV_FUZZ_SCRIPT_FUZZ_COMMON_H_INCLUDED

// The fixture of the built-in classes' fuzz targets: a player whose root is
// a movie of one empty frame, read from memory, with the log silenced.

#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"

#include <string>

namespace kvfuzz
{

inline void quiet(bool, const char*) {}

inline vqswf::vq_file* openEmptyMovie(const char*)
{
	// FWS version 8, 17 bytes: empty frame rectangle, 12 frames a second, one
	// frame; ShowFrame and End
	static std::string movie("FWS\x08\x11\x00\x00\x00\x00\x00\x0c\x01\x00\x40\x00\x00\x00", 17);
	return new vqswf::vq_file(vqswf::vq_file::memory_buffer, static_cast<int>(movie.size()), &movie[0]);
}

//! A player and the root of the empty movie, made its current root.
struct ScriptPlayer
{
	ScriptPlayer()
	{
		vqswf::register_log_callback(quiet);
		vqswf::register_file_opener_callback(openEmptyMovie);
		Player = new vqswf::player(nullptr);
		vqswf::smart_ptr<vqswf::movie_def_impl> def = Player->create_movie("empty.swf");
		if (def)
			Root = def->create_instance();
		Player->set_root(Root.get_ptr());
	}
	~ScriptPlayer() { vqswf::register_file_opener_callback(nullptr); }

	vqswf::smart_ptr<vqswf::player> Player;
	vqswf::smart_ptr<vqswf::root> Root;
};

} // namespace kvfuzz

#endif

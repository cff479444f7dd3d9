#ifndef KV_TESTS_SWF_MOVIE_TEST_SUPPORT_H_INCLUDED
#define KV_TESTS_SWF_MOVIE_TEST_SUPPORT_H_INCLUDED

// Helpers of the movie-loading tests: the player's log captured, movie files
// on disk read through the player, and a display object that records every
// display-list call made on it.

#include "swf/base/ref_counted.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/effect.h"
#include "tools/writers/SwfWriter.h"

#include <string>
#include <vector>

namespace kvtest
{

//! A frame's end and the movie's end, as tags.
inline std::string showFrame() { return swfTag(1, ""); }
inline std::string endTag() { return swfTag(0, ""); }

//! Captures the player's log while it lives; the standard logger returns after.
class SwfLog
{
public:
	struct Line
	{
		bool error;
		std::string text;
	};

	SwfLog();
	~SwfLog();
	SwfLog(const SwfLog&) = delete;
	SwfLog& operator=(const SwfLog&) = delete;

	const std::vector<Line>& lines() const;
	//! Lines equal to text.
	int count(const std::string& text) const;
	//! Lines holding part.
	int countContaining(const std::string& part) const;
	void clear();
};

//! A folder of files for one test, removed with it.
class TempDir
{
public:
	TempDir();
	~TempDir();
	//! Writes the bytes under name; answers the path.
	std::string write(const std::string& name, const std::string& bytes) const;
	const std::string& path() const { return Path; }

private:
	std::string Path;
};

//! Registers stdio file functions and an opener over them, as the game does.
void registerMovieOpener();

//! A player (one reference held by the test) that reads movie files from a
//! temporary folder.
struct MovieFiles
{
	MovieFiles();
	~MovieFiles();
	//! Writes bytes as name and reads them through the player.
	vqswf::movie_def_impl* load(const std::string& name, const std::string& bytes);

	TempDir Dir;
	vqswf::smart_ptr<vqswf::player> Player;
};

//! One display-list call, with the pointers it was given.
struct DisplayCall
{
	enum Kind
	{
		ADD,
		MOVE,
		REPLACE,
		REMOVE,
		BACKGROUND
	};
	Kind kind;
	int character_id = 0;
	std::string name;
	std::vector<vqswf::swf_event*> events;
	int depth = 0;
	bool replace_if_occupied = false;
	const vqswf::cxform* cx = nullptr;
	const vqswf::matrix* mat = nullptr;
	const vqswf::effect* eff = nullptr;
	float ratio = 0;
	int clip_depth = 0;
	vqswf::rgba color;
};

//! A timeline object over a definition whose display list records what it is
//! told; it finds earlier tags as a sprite instance does.
class RecordingTarget : public vqswf::sprite_instance
{
public:
	RecordingTarget(vqswf::player* owner, vqswf::movie_definition_sub* def);

	void add_display_object(uint16_t character_id, const vqswf::vq_string& name,
	                        const vqswf::array<vqswf::swf_event*>& events, int depth, bool replace_if_depth_is_occupied,
	                        const vqswf::cxform* color_transform, const vqswf::matrix* mat, const vqswf::effect* eff,
	                        float ratio, uint16_t clip_depth) override;
	void move_display_object(int depth, const vqswf::cxform* color_transform, const vqswf::matrix* mat,
	                         const vqswf::effect* eff, float ratio, uint16_t clip_depth) override;
	void replace_display_object(uint16_t character_id, const vqswf::vq_string& name, int depth,
	                            const vqswf::cxform* color_transform, const vqswf::matrix* mat,
	                            const vqswf::effect* eff, float ratio, uint16_t clip_depth) override;
	void remove_display_object(int depth, int character_id) override;
	void set_background_color(const vqswf::rgba& color) override;
	float get_background_alpha() override { return BackgroundAlpha; }

	std::vector<DisplayCall> Calls;
	float BackgroundAlpha = 1.0f;
};

} // namespace kvtest

#endif

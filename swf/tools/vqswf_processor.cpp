#include "swf/tools/vqswf_processor.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/array.h"
#include "swf/base/vq_string.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/character_def.h"
#include "swf/movie/definition_loaders.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/render/render_handler.h"
#include "swf/types/vqswf_types.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vqswf
{

namespace
{
bool s_verbose = false;
bool s_do_output = false;

// Seconds the play-through advances a root at a time.
const float kStep = 0.01f;
// A movie that shows the same frame for this many steps, at least, is given up.
const int kMinStallSteps = 1000;

// Shapes are flattened when they are drawn: a handler that draws nothing, at
// the scale of a stage shown pixel for pixel, so that the cached precision is
// the one the player asks for on a screen of the stage's size.
struct null_render_handler : render_handler
{
	void set_matrix(const matrix& m) override { m_matrix = m; }
	float get_pixel_scale() const override
	{
		const float det = m_matrix.m_[0][0] * m_matrix.m_[1][1] - m_matrix.m_[0][1] * m_matrix.m_[1][0];
		return std::sqrt(std::fabs(det)) / 20.0f;
	}
	void draw_bitmap(const matrix&, bitmap_info*, const rect&, const rect&, const rgba&) override {}
	matrix m_matrix;
};

struct movie_entry
{
	smart_ptr<movie_def_impl> m_def;
	vq_string m_name;
};

void print_usage()
{
	std::printf("vqswf_processor -- a SWF preprocessor for vqswf.\n"
	            "\n"
	            "This program is part of the game's own tools and is distributed with it.\n"
	            "See the game's documentation for the player it prepares movies for.\n"
	            "\n"
	            "usage: vqswf_processor [options] [swf files to process...]\n"
	            "\n"
	            "Preprocesses the given SWF movie files.  Optionally write preprocessed shape\n"
	            "and font data to cache files, so the associated SWF files can be loaded\n"
	            "faster by vqswf.\n"
	            "\n"
	            "options:\n"
	            "\n"
	            "  -h          Print this info.\n"
	            "  -w          Write a .gsc file with preprocessed info, for each input file.\n"
	            "  -v          Be verbose; i.e. print log messages to stdout\n"
	            "  -vp         Be verbose about movie parsing\n"
	            "  -va         Be verbose about ActionScript\n");
}

[[noreturn]] void quit(int status)
{
	std::fflush(stdout);
	std::fflush(stderr);
	std::exit(status);
}
} // namespace

namespace processor
{

vq_file* file_opener(const char* path) { return new (swf::SMH_DEFAULT) vq_file(path, "rb"); }

void log_callback(bool error, const char* message)
{
	if (error)
	{
		if (s_verbose)
			std::fputs(message, stdout);
		std::fputs(message, stderr);
	}
	else if (s_verbose)
		std::fputs(message, stdout);
}

void play_through(root* r)
{
	movie_def_impl* def = r->get_movie_definition();
	if (!def)
		return;
	const int last = def->get_frame_count() - 1;
	// A movie whose frame never moves (no frame rate, or a clock that never
	// reaches the next frame) would otherwise be stepped for ever.
	const float rate = def->get_frame_rate();
	int stall_limit = kMinStallSteps;
	if (rate > 0.0f && std::isfinite(rate) && 10.0f / (rate * kStep) > stall_limit)
		stall_limit = static_cast<int>(std::ceil(10.0f / (rate * kStep)));

	int kick_count = 0;
	int still_steps = 0;
	for (;;)
	{
		const int remembered = r->get_current_frame();
		r->advance(kStep, false);
		r->display();
		const int frame = r->get_current_frame();
		if (frame == last)
			return;
		still_steps = frame == remembered ? still_steps + 1 : 0;
		if (r->get_play_state() == STOPPED)
		{
			std::printf("kicking movie, kick ct = %d\n", kick_count);
			r->goto_frame(remembered + 1);
			r->set_play_state(PLAYING);
			if (++kick_count > 10)
			{
				std::printf("movie is stalled; giving up on playing it through.\n");
				return;
			}
		}
		else if (frame < remembered)
		{
			std::printf("loop back; jumping to frame %d\n", remembered);
			r->goto_frame(remembered + 1);
		}
		else
			kick_count = 0;
		if (still_steps >= stall_limit)
		{
			std::printf("movie is stalled; giving up on playing it through.\n");
			return;
		}
	}
}

} // namespace processor

int main(int argc, char** argv)
{
	array<vq_string> inputs;
	for (int i = 1; i < argc; ++i)
	{
		const char* arg = argv[i];
		if (arg[0] != '-')
		{
			inputs.push_back(vq_string(arg));
			continue;
		}
		switch (arg[1])
		{
		case 'h':
			print_usage();
			quit(1);
		case 'w':
			s_do_output = true;
			break;
		case 'v':
			s_verbose = true;
			if (arg[2] == 'a')
				set_verbose_action(true);
			else if (arg[2] == 'p')
				set_verbose_parse(true);
			break;
		default:
			break;
		}
	}
	if (inputs.size() == 0)
	{
		std::printf("no input files\n");
		print_usage();
		quit(1);
	}

	smart_ptr<player> p = new (swf::SMH_DEFAULT) player(nullptr);
	register_file_opener_callback(processor::file_opener);
	register_log_callback(processor::log_callback);
	set_use_cache_files(false);
	null_render_handler handler;
	render_handler* saved_handler = s_render_handler;
	set_render_handler(&handler);

	array<movie_entry> movies;
	for (int i = 0; i < inputs.size(); ++i)
	{
		const char* name = inputs[i].c_str();
		smart_ptr<movie_def_impl> m = p->create_movie(name);
		if (!m)
		{
			std::fprintf(stderr, "error: can't play movie '%s'\n", name);
			quit(1);
		}
		smart_ptr<root> r = m->create_instance();
		if (!r)
		{
			std::fprintf(stderr, "error: can't create instance of movie '%s'\n", name);
			quit(1);
		}
		p->set_root(r.get_ptr());
		processor::play_through(r.get_ptr());
		movie_entry entry;
		entry.m_def = m;
		entry.m_name = inputs[i];
		movies.push_back(entry);
	}

	if (s_do_output)
	{
		cache_options options;
		options.m_include_font_bitmaps = true;
		for (int i = 0; i < movies.size(); ++i)
		{
			vq_string cache_name = movies[i].m_name;
			cache_name += ".gsc";
			vq_file out(cache_name.c_str(), "wb");
			if (out.get_error() != VQ_FILE_NO_ERROR)
			{
				std::fprintf(stderr, "error: can't open '%s' for cache file output\n", cache_name.c_str());
				std::fprintf(stderr, "error processing movie '%s', quitting\n", movies[i].m_name.c_str());
				quit(1);
			}
			movies[i].m_def->output_cached_data(&out, options);
			// written is what reached the file: the close flushes the last of it
			if (!out.close() || out.get_error() != VQ_FILE_NO_ERROR)
				std::fprintf(stderr, "error: write failure to '%s'\n", cache_name.c_str());
			else
				std::printf("wrote '%s'\n", cache_name.c_str());
		}
	}

	movies.resize(0);
	p->set_root(nullptr);
	p = nullptr;
	set_render_handler(saved_handler);
	return 0;
}

} // namespace vqswf

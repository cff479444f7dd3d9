// Reads the input as a movie through the player, behind a file opener that
// gives the same bytes for every path (so imports of itself and cycles are
// exercised), with or without a sound handler; makes an instance, then runs
// every frame of the movie forwards and backwards against a display object
// that reads everything it is handed. Then it plays: ten advances with gotos
// to frames taken from the input, each drawn by the render handler over the
// engine's null driver.
#include "engine/video/CNullDriver.h"
#include "swf/base/vqswf_log.h"
#include "swf/io/vq_file.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/sound.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/effect.h"
#include "swf/render/render_handler.h"
#include "swf/script/swf_event.h"

#include <cstdint>
#include <string>

using namespace vqswf;

namespace
{
std::string s_bytes;

vq_file* openSameBytes(const char*)
{
	return new vq_file(vq_file::memory_buffer, static_cast<int>(s_bytes.size()), &s_bytes[0]);
}

void quiet(bool, const char*) {}

struct QuietSoundHandler : sound_handler
{
	int create_sound(void* data, int bytes, int, format_type, int, bool) override
	{
		const unsigned char* p = static_cast<const unsigned char*>(data);
		for (int i = 0; i < bytes; ++i)
			Sum += p[i];
		return ++Count;
	}
	void append_sound(int, void* data, int bytes) override { create_sound(data, bytes, 0, FORMAT_RAW, 0, false); }
	void play_sound(int, int) override {}
	void stop_sound(int) override {}
	void delete_sound(int) override {}
	bool is_open() override { return true; }
	int Count = 0;
	unsigned Sum = 0;
};

// Reads every value it is handed, so that a pointer into freed or foreign
// memory shows up under the sanitizers.
class ReadingTarget : public sprite_instance
{
public:
	ReadingTarget(movie_definition_sub* def)
	    : sprite_instance(nullptr, def, nullptr, nullptr, -1)
	{
	}
	void add_display_object(uint16_t id, const vq_string& name, const array<swf_event*>& events, int depth, bool,
	                        const cxform* cx, const matrix* mat, const effect* eff, float ratio, uint16_t) override
	{
		Sum += id + name.size() + depth + ratio;
		for (int i = 0; i < events.size(); ++i)
			Sum += events[i]->m_event.m_id + events[i]->m_event.get_function_name().size();
		touch(cx, mat, eff);
	}
	void move_display_object(int depth, const cxform* cx, const matrix* mat, const effect* eff, float ratio,
	                         uint16_t) override
	{
		Sum += depth + ratio;
		touch(cx, mat, eff);
	}
	void replace_display_object(uint16_t id, const vq_string& name, int depth, const cxform* cx, const matrix* mat,
	                            const effect* eff, float ratio, uint16_t) override
	{
		Sum += id + name.size() + depth + ratio;
		touch(cx, mat, eff);
	}
	void remove_display_object(int depth, int id) override { Sum += depth + id; }
	void set_background_color(const rgba& c) override { Sum += c.r + c.a; }

	double Sum = 0;

private:
	void touch(const cxform* cx, const matrix* mat, const effect* eff)
	{
		if (cx)
			Sum += cx->m_[0][0] + cx->m_[3][1];
		if (mat)
			Sum += mat->m_[0][0] + mat->m_[1][2];
		if (eff)
			for (int i = 0; i < eff->m_filters.size(); ++i)
				Sum += eff->m_filters[i].m_blur_x + eff->m_filters[i].m_matrix.size();
	}
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	s_bytes.assign(reinterpret_cast<const char*>(data), size);
	register_log_callback(quiet);
	register_file_opener_callback(openSameBytes);
	QuietSoundHandler sounds;
	set_sound_handler(size % 2 ? &sounds : nullptr);
	static ruv::video::IVideoDriver* s_driver =
	    ruv::video::createNullDriver(nullptr, ruv::core::dimension2d<ruv::s32>(320, 240));
	static render_handler* s_handler = create_render_handler_vezirari(s_driver);
	set_render_handler(s_handler);
	{
		smart_ptr<player> p = new player(nullptr);
		p->set_workdir("dir/");
		smart_ptr<movie_def_impl> m = p->create_movie("movie.swf");
		if (m)
		{
			smart_ptr<root> r = m->create_instance();
			smart_ptr<ReadingTarget> target = new ReadingTarget(m.get_ptr());
			const int frames = m->get_loading_frame() < m->get_frame_count() ? m->get_loading_frame() + 1 : m->get_frame_count();
			for (int f = 0; f < frames; ++f)
				target->execute_frame_tags(f, false);
			for (int f = frames - 1; f >= 0; --f)
				target->execute_frame_tags_reverse(f);

			const int count = m->get_frame_count() > 0 ? m->get_frame_count() : 1;
			for (int i = 0; i < 10; ++i)
			{
				const int pick = size > static_cast<size_t>(i) ? data[size - 1 - i] : i;
				if (pick & 1)
					r->goto_frame((pick >> 1) % (count + 2) - 1);
				r->notify_mouse_state(pick, pick * 3 % 240, pick & 2 ? 1 : 0);
				r->advance(pick & 4 ? 0.5f : 0.04f, (pick & 8) != 0);
				r->display();
			}
		}
	}
	set_sound_handler(nullptr);
	return 0;
}

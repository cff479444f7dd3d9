#include "swf/movie/sprite_definition.h"

#include "swf/base/vqswf_log.h"
#include "swf/io/stream.h"
#include "swf/movie/tag_loaders.h"
#include "swf/playback/sprite_instance.h"
#include "swf/script/execute_tag.h"

namespace vqswf
{

namespace
{
const array<execute_tag*>& empty_frame()
{
	static const array<execute_tag*> s_empty;
	return s_empty;
}
} // namespace

sprite_definition::sprite_definition(player* owner, movie_definition_sub* movie)
    : movie_definition_sub(owner), m_movie(movie)
{
	if (!movie)
	{
		m_frame_count = 1;
		m_loading_frame = 1;
		m_playlist.resize(1);
		m_playlist[0].push_back(new (swf::SMH_DEFAULT) execute_tag());
	}
}

sprite_definition::~sprite_definition()
{
	m_break_loading = true;
	for (int f = 0; f < m_playlist.size(); ++f)
		for (int i = 0; i < m_playlist[f].size(); ++i)
			delete m_playlist[f][i];
}

character* sprite_definition::create_character_instance(character* parent, int id)
{
	return new (swf::SMH_DEFAULT) sprite_instance(get_player(), this, parent ? parent->get_root() : nullptr, parent, id);
}

int sprite_definition::get_version() const { return m_movie ? m_movie->get_version() : 0; }

float sprite_definition::get_frame_rate() const { return m_movie ? m_movie->get_frame_rate() : 0.0f; }

const array<execute_tag*>& sprite_definition::get_playlist(int frame)
{
	if (frame >= 0 && frame < m_playlist.size())
		return m_playlist[frame];
	return empty_frame();
}

character_def* sprite_definition::get_exported_resource(const vq_string& symbol)
{
	return m_movie ? m_movie->get_exported_resource(symbol) : nullptr;
}

character_def* sprite_definition::get_character_def(int id) { return m_movie ? m_movie->get_character_def(id) : nullptr; }

bool sprite_definition::get_labeled_frame(const char* label, int* frame)
{
	int found = 0;
	if (!m_named_frames.get(label, &found))
		return false;
	if (frame)
		*frame = found;
	return true;
}

void sprite_definition::add_character(int id, character_def* ch) { log_error("add_character tag appears in sprite tags!\n"); }

void sprite_definition::add_font(int id, font* f) { log_error("add_font tag appears in sprite tags!\n"); }

font* sprite_definition::get_font(int id) { return m_movie ? m_movie->get_font(id) : nullptr; }

void sprite_definition::add_execute_tag(execute_tag* tag)
{
	if (!can_add_frame_tag())
	{
		delete tag;
		return;
	}
	if (m_loading_frame >= m_playlist.size())
		m_playlist.resize(m_loading_frame + 1);
	m_playlist[m_loading_frame].push_back(tag);
}

void sprite_definition::add_init_action(int sprite_id, execute_tag* tag)
{
	log_error("sprite_definition::add_init_action called!  Ignored.\n");
	delete tag;
}

void sprite_definition::add_frame_name(const char* name)
{
	int previous = 0;
	if (m_named_frames.get(name, &previous))
		log_error("add_frame_name(%d, '%s') -- frame name already assigned to frame %d; overriding\n", m_loading_frame,
		          name, previous);
	m_named_frames.set(name, m_loading_frame);
}

bitmap_character_def* sprite_definition::get_bitmap_character(int id)
{
	return m_movie ? m_movie->get_bitmap_character(id) : nullptr;
}

void sprite_definition::add_bitmap_character(int id, bitmap_character_def* ch) { log_error("add_bc appears in sprite tags!\n"); }

sound_sample* sprite_definition::get_sound_sample(int id) { return m_movie ? m_movie->get_sound_sample(id) : nullptr; }

void sprite_definition::add_sound_sample(int id, sound_sample* sample) { log_error("add sam appears in sprite tags!\n"); }

void sprite_definition::export_resource(const vq_string& symbol, character_def* ch) { log_error("can't export from sprite\n"); }

void sprite_definition::read(stream* in)
{
	const int end = in->get_tag_end_position();
	m_frame_count = in->read_u16();
	if (m_frame_count == 0)
		m_frame_count = 1;
	for (;;)
	{
		if (static_cast<unsigned>(in->get_position()) >= static_cast<unsigned>(end) || m_break_loading || in->at_end())
			break;
		const int type = in->open_tag();
		if (in->at_end())
		{
			// the data ended inside the tag's header
			in->close_tag();
			break;
		}
		if (type == 1)
			++m_loading_frame;
		else
			run_tag_loader(in, type, this);
		in->close_tag();
	}
}

} // namespace vqswf

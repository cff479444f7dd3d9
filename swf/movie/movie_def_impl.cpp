#include "swf/movie/movie_def_impl.h"

#include "engine/core/EngineLimits.h"
#include "swf/base/vqswf_log.h"
#include "swf/image/jpeg.h"
#include "swf/io/stream.h"
#include "swf/io/vq_file.h"
#include "swf/io/zlib_adapter.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/sound.h"
#include "swf/movie/tag_loaders.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/render_handler.h"
#include "swf/script/abc_def.h"
#include "swf/script/as_3_function.h"
#include "swf/script/as_function.h"
#include "swf/script/execute_tag.h"
#include "swf/text/font.h"

#include <climits>
#include <cmath>

namespace vqswf
{

bool s_use_cached_movie_instance = false;

namespace
{
const uint32_t kSignatureFWS = 'F' | ('W' << 8) | ('S' << 16);
const uint32_t kSignatureCWS = 'C' | ('W' << 8) | ('S' << 16);

const array<execute_tag*>& empty_frame()
{
	static const array<execute_tag*> s_empty;
	return s_empty;
}

void delete_tags(array<array<execute_tag*> >& frames)
{
	for (int f = 0; f < frames.size(); ++f)
		for (int i = 0; i < frames[f].size(); ++i)
			delete frames[f][i];
}
} // namespace

movie_def_impl::movie_def_impl(player* owner, create_bitmaps_flag cbf, create_font_shapes_flag cfs)
    : movie_definition_sub(owner), m_create_bitmaps(cbf), m_create_font_shapes(cfs)
{
}

movie_def_impl::~movie_def_impl()
{
	m_break_loading = true;
	delete m_loader_token;
	delete_tags(m_playlist);
	delete_tags(m_init_action_list);
	// only left over when reading was cut short
	delete m_jpeg_in;
	delete m_zlib_in;
	delete m_str;
	delete m_origin_in;
}

namespace
{
const unsigned char kCacheVersion = 6;

void write_cache_id(vq_file* out, int id)
{
	const unsigned char b[2] = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8)};
	out->write_bytes(b, 2);
}
} // namespace

void movie_def_impl::output_cached_data(vq_file* out, const cache_options& options)
{
	const unsigned char header[4] = {'g', 's', 'c', kCacheVersion};
	out->write_bytes(header, 4);
	for (hash<int, smart_ptr<character_def> >::iterator it = m_characters.begin(); it != m_characters.end(); ++it)
	{
		write_cache_id(out, it->first);
		if (it->second)
			it->second->output_cached_data(out, options);
	}
	write_cache_id(out, -1);
}

void movie_def_impl::input_cached_data(vq_file* in)
{
	unsigned char header[4] = {};
	in->read_bytes(header, 4);
	if (header[0] != 'g' || header[1] != 's' || header[2] != 'c')
	{
		log_error("cache file does not have the correct format; skipping\n");
		return;
	}
	if (header[3] != kCacheVersion)
	{
		log_error("cached data is version %d, but we require version %d; skipping\n", header[3], kCacheVersion);
		return;
	}
	for (;;)
	{
		if (in->get_error() != VQ_FILE_NO_ERROR)
		{
			log_error("error reading cache file (characters); skipping\n");
			return;
		}
		unsigned char b[2] = {};
		// a stdio file tells its end only after a read has come up short
		if (in->get_eof() || in->read_bytes(b, 2) != 2)
		{
			log_error("unexpected eof reading cache file (characters); skipping\n");
			return;
		}
		const int id = static_cast<int16_t>(b[0] | (b[1] << 8));
		if (id == -1)
			return;
		smart_ptr<character_def> ch;
		m_characters.get(id, &ch);
		if (!ch)
		{
			log_error("sync error in cache file (reading characters)!  Skipping rest of cache data.\n");
			return;
		}
		ch->input_cached_data(in);
	}
}

float movie_def_impl::get_width_pixels() const { return std::ceil((m_frame_size.x_max - m_frame_size.x_min) / 20.0f); }

float movie_def_impl::get_height_pixels() const
{
	return std::ceil((m_frame_size.y_max - m_frame_size.y_min) / 20.0f);
}

void movie_def_impl::read(vq_file* in)
{
	m_origin_in = in;
	const int start = in->get_position();
	unsigned char header[8] = {};
	in->read_bytes(header, 4);
	in->read_bytes(header + 4, 4);
	const uint32_t word = header[0] | (header[1] << 8) | (header[2] << 16) | (static_cast<uint32_t>(header[3]) << 24);
	const uint32_t length =
	    header[4] | (header[5] << 8) | (header[6] << 16) | (static_cast<uint32_t>(header[7]) << 24);
	m_version = header[3];
	m_file_length = static_cast<uint32_t>(start) + length;

	const uint32_t signature = word & 0xFFFFFF;
	if (signature != kSignatureFWS && signature != kSignatureCWS)
	{
		log_error("vqswf::movie_def_impl::read() -- file does not start with a SWF header!\n");
		delete m_origin_in;
		m_origin_in = nullptr;
		return;
	}
	// The header's length is the file's word: where the input can tell its
	// size, the tags are kept inside the bytes that are really there (at most
	// 1032 inflated bytes to a compressed one), so that no tag's length can
	// promise a loader more than the data holds.
	int64_t data_end = m_file_length;
	const int after_header = in->get_position();
	if (in->go_to_end() == 0)
	{
		const int64_t input_end = in->get_position();
		in->set_position(after_header);
		// a file that cannot tell where it ends answers no more than the header
		if (input_end > after_header)
			data_end = header[0] == 'C' ? (input_end - after_header) * static_cast<int64_t>(ruv::limits::MaxDeflateRatio)
			                            : input_end;
	}
	if (header[0] == 'C')
	{
		// inflated positions count from the first byte after the header
		m_zlib_in = zlib_adapter::make_inflater(in);
		m_file_length = length - 8;
	}
	else
		m_zlib_in = get_buffered_file(in);

	// A length beyond what positions can reach (a compressed length below 8
	// among them) leaves the tags bounded by the data alone.
	if (data_end > static_cast<int64_t>(m_file_length))
		data_end = m_file_length;
	if (data_end > INT_MAX)
		data_end = INT_MAX;
	m_str = new (swf::SMH_DEFAULT) stream(m_zlib_in, static_cast<int>(data_end));
	m_frame_size.read(m_str);
	m_frame_rate = static_cast<float>(m_str->read_u16()) * 0.00390625f;
	m_frame_count = m_str->read_u16();
	if (m_frame_count == 0)
		m_frame_count = 1;

	read_tags();
	m_loader_token = new (swf::SMH_DEFAULT) char(0);
}

void movie_def_impl::read_tags()
{
	if (!m_str)
		return;
	for (;;)
	{
		if (static_cast<uint32_t>(m_str->get_position()) >= m_file_length || m_break_loading)
			break;
		if (m_str->at_end())
		{
			log_error("vqswf::movie_def_impl::read_tags() -- the data ends before its length; stopping\n");
			break;
		}
		const int type = m_str->open_tag();
		if (m_str->at_end())
		{
			m_str->close_tag();
			log_error("vqswf::movie_def_impl::read_tags() -- the data ends inside a tag header; stopping\n");
			break;
		}
		if (type == 1)
			++m_loading_frame;
		else
			run_tag_loader(m_str, type, this);
		m_str->close_tag();
		if (type == 0 && static_cast<uint32_t>(m_str->get_position()) != m_file_length)
		{
			log_msg("warning: hit stream-end tag, but not at the end of the file yet; stopping for safety\n");
			break;
		}
		m_loaded_length = m_str->get_position();
	}

	delete m_jpeg_in;
	m_jpeg_in = nullptr;
	// the inflating file's close may still use the input file
	delete m_zlib_in;
	m_zlib_in = nullptr;
	delete m_str;
	m_str = nullptr;
	delete m_origin_in;
	m_origin_in = nullptr;
}

int movie_def_loader(void* definition)
{
	static_cast<movie_def_impl*>(definition)->read_tags();
	return 0;
}

root* movie_def_impl::create_root()
{
	if (s_use_cached_movie_instance && m_cached_root)
		return m_cached_root.get_ptr();
	root* r = new (swf::SMH_DEFAULT) root(get_player(), this);
	if (s_use_cached_movie_instance)
		m_cached_root = r;
	sprite_instance* movie = new (swf::SMH_DEFAULT) sprite_instance(get_player(), this, r, nullptr, -1);
	movie->set_member("$version", as_value(get_vqswf_version()));
	r->set_root_movie(movie);
	return r;
}

root* movie_def_impl::create_instance()
{
	root* r = create_root();
	static_cast<sprite_instance*>(r->get_root_movie())->execute_frame_tags(0, false);
	return r;
}

void movie_def_impl::visit_imported_movies(import_visitor* visitor)
{
	stringi_hash<bool> visited;
	for (int i = 0; i < m_imports.size(); ++i)
	{
		const import_info& info = m_imports[i];
		if (visited.get(info.m_source_url.c_str(), nullptr))
			continue;
		visitor->visit(info.m_source_url.c_str());
		visited.add(info.m_source_url.c_str(), true);
	}
}

bitmap_info* movie_def_impl::get_bitmap_info(int index) const
{
	return index >= 0 && index < m_bitmap_list.size() ? m_bitmap_list[index].get_ptr() : nullptr;
}

const array<execute_tag*>& movie_def_impl::get_playlist(int frame)
{
	return frame >= 0 && frame < m_playlist.size() ? m_playlist[frame] : empty_frame();
}

const array<execute_tag*>* movie_def_impl::get_init_actions(int frame)
{
	return frame >= 0 && frame < m_init_action_list.size() ? &m_init_action_list[frame] : &empty_frame();
}

character_def* movie_def_impl::get_exported_resource(const vq_string& symbol)
{
	smart_ptr<character_def> found;
	m_exports.get(symbol.c_str(), &found);
	return found.get_ptr();
}

character_def* movie_def_impl::get_character_def(int id)
{
	if (in_import_table(id))
		log_error("get_character_def(): character_id %d is still waiting to be imported\n", id);
	smart_ptr<character_def> found;
	m_characters.get(id, &found);
	return found.get_ptr();
}

bool movie_def_impl::get_labeled_frame(const char* label, int* frame)
{
	int found = 0;
	if (!m_named_frames.get(label, &found))
		return false;
	if (frame)
		*frame = found;
	return true;
}

void movie_def_impl::add_symbol_class(int id, const vq_string& class_name) { m_symbol_class.add(id, class_name); }
void movie_def_impl::add_scene(int frame, const vq_string& name) { m_scene.add(frame, name); }
void movie_def_impl::add_frame_label(int frame, const vq_string& label) { m_frame_label.add(frame, label); }

void movie_def_impl::add_abc(vq_string& name, abc_def* abc)
{
	m_abc = abc;
	m_abc_name = name;
}

void movie_def_impl::add_character(int id, character_def* ch) { m_characters.add(id, ch); }

void movie_def_impl::add_font(int id, font* f) { m_fonts.add(id, f); }

font* movie_def_impl::get_font(int id)
{
	if (in_import_table(id))
		log_error("get_font(): font_id %d is still waiting to be imported\n", id);
	smart_ptr<font> found;
	m_fonts.get(id, &found);
	return found.get_ptr();
}

void movie_def_impl::add_execute_tag(execute_tag* tag)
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

void movie_def_impl::add_init_action(int sprite_id, execute_tag* tag)
{
	if (!can_add_frame_tag())
	{
		delete tag;
		return;
	}
	if (m_loading_frame >= m_init_action_list.size())
		m_init_action_list.resize(m_loading_frame + 1);
	m_init_action_list[m_loading_frame].push_back(tag);
	m_has_init_actions = true;
}

void movie_def_impl::add_frame_name(const char* name) { m_named_frames.add(name, m_loading_frame); }

void movie_def_impl::set_jpeg_loader(jpeg::input* loader)
{
	if (loader != m_jpeg_in)
		delete m_jpeg_in;
	m_jpeg_in = loader;
}

bitmap_character_def* movie_def_impl::get_bitmap_character(int id)
{
	smart_ptr<bitmap_character_def> found;
	m_bitmap_characters.get(id, &found);
	return found.get_ptr();
}

void movie_def_impl::add_bitmap_character(int id, bitmap_character_def* ch)
{
	m_bitmap_characters.add(id, ch);
	add_bitmap_info(ch->get_bitmap_info());
}

sound_sample* movie_def_impl::get_sound_sample(int id)
{
	smart_ptr<sound_sample> found;
	m_sound_samples.get(id, &found);
	return found.get_ptr();
}

void movie_def_impl::add_sound_sample(int id, sound_sample* sample) { m_sound_samples.add(id, sample); }

void movie_def_impl::export_resource(const vq_string& symbol, character_def* ch) { m_exports.set(symbol.c_str(), ch); }

void movie_def_impl::add_import(const vq_string& source_url, int id, const vq_string& symbol)
{
	import_info info;
	info.m_source_url = source_url;
	info.m_character_id = id;
	info.m_symbol = symbol;
	m_imports.push_back(info);
}

void movie_def_impl::add_bitmap_info(bitmap_info* bitmap) { m_bitmap_list.push_back(bitmap); }

void movie_def_impl::add_import_source(movie_definition_sub* source) { m_import_sources.push_back(source); }

bool movie_def_impl::in_import_table(int id) const
{
	for (int i = 0; i < m_imports.size(); ++i)
		if (m_imports[i].m_character_id == id)
			return true;
	return false;
}

void movie_def_impl::get_owned_fonts(array<font*>* out)
{
	out->resize(0);
	array<int> ids;
	for (hash<int, smart_ptr<font> >::iterator it = m_fonts.begin(); it != m_fonts.end(); ++it)
	{
		font* f = it->second.get_ptr();
		if (!f || f->get_owning_movie() != this)
			continue;
		const int id = it->first;
		int at = 0;
		while (at < ids.size() && ids[at] <= id)
			++at;
		out->insert(at, f);
		ids.insert(at, id);
	}
}

as_function* movie_def_impl::instanciate_class(character* instance) const
{
	int id = instance->get_id();
	if (id == -1)
		id = 0;
	vq_string class_name;
	if (!m_symbol_class.get(id, &class_name) || !m_abc)
		return nullptr;
	// ids and indexes come from the file: a trait whose name or method the
	// file does not have is skipped
	if (const instance_info* info = m_abc->get_instance(id))
	{
		for (int i = 0; i < info->m_trait.size(); ++i)
		{
			const traits_info& trait = *info->m_trait[i];
			const multiname* mn = m_abc->get_multiname(trait.m_name);
			if (!mn || mn->m_name < 0 || mn->m_name >= m_abc->m_string.size())
				continue;
			as_value value;
			switch (trait.m_kind)
			{
			case traits_info::SLOT:
			case traits_info::CONST:
				value = as_value(0);
				break;
			case traits_info::METHOD:
			case traits_info::GETTER:
			case traits_info::SETTER:
			{
				as_object* method = m_abc->get_method(trait.m_index);
				if (!method)
					continue;
				value = as_value(method);
				break;
			}
			default:
				break;
			}
			instance->set_member(m_abc->m_string[mn->m_name].c_str(), value);
		}
	}
	return m_abc->get_class_constructor(class_name);
}

void precompute_cached_data(movie_definition* movie)
{
	render_handler* saved_render_handler = s_render_handler;
	sound_handler* saved_sound_handler = s_sound_handler;
	s_render_handler = nullptr;
	s_sound_handler = nullptr;

	smart_ptr<root> r = movie->create_instance();
	if (!r)
		log_error("error: precompute_cached_data can't create instance of movie\n");
	else if (!(movie->get_frame_rate() > 0.0f))
	{
		// its frame clock never moves: the loop below would never end
		log_error("precompute_cached_data: the movie has no frame rate\n");
	}
	else
	{
		int kick_count = 0;
		for (;;)
		{
			const int last_frame = r->get_current_frame();
			r->advance(0.01f, false);
			r->display();
			if (movie->get_frame_count() == r->get_current_frame() + 1)
				break;
			if (r->get_play_state() == STOPPED)
			{
				r->goto_frame(last_frame + 1);
				r->set_play_state(PLAYING);
				if (++kick_count > 10)
					break;
			}
			else if (r->get_current_frame() >= last_frame)
				kick_count = 0;
			else
			{
				log_error("loop back; jumping to frame %d\n", last_frame);
				r->goto_frame(last_frame + 1);
			}
		}
	}
	r = nullptr;
	s_render_handler = saved_render_handler;
	s_sound_handler = saved_sound_handler;
}

} // namespace vqswf

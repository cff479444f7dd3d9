#include "swf/playback/sprite_instance.h"

#include "swf/base/vqswf_log.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/execute_tags.h"
#include "swf/movie/movie_def_impl.h"
#include "swf/movie/movie_definition.h"
#include "swf/movie/sprite_definition.h"
#include "swf/playback/player.h"
#include "swf/render/canvas.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"
#include "swf/script/execute_tag.h"
#include "swf/script/script_limits.h"
#include "swf/script/swf_event.h"
#include "swf/text/edit_text_character.h"
#include "swf/text/edit_text_character_def.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace vqswf
{

namespace
{
const int kLowestDynamicDepth = 16384;

// a new clip shows its first frame at once
void start_timeline(character* ch)
{
	if (sprite_instance* clip = cast_to<sprite_instance>(ch))
		clip->execute_frame_tags(0, false);
}
} // namespace

sprite_instance::sprite_instance(player* owner, movie_definition_sub* def, root* r, character* parent, int id)
    : character(owner, parent, id), m_def(def)
{
	m_root = r;
	if (owner)
		set_ctor(owner->get_movieclip_ctor());
}

sprite_instance::~sprite_instance()
{
	delete m_environment;
	m_environment = nullptr;
}

character_def* sprite_instance::get_character_def() { return m_def.get_ptr(); }

int sprite_instance::get_frame_count() const { return m_def ? m_def->get_frame_count() : 0; }

character_def* sprite_instance::find_definition(int character_id) const
{
	if (!m_def)
		return nullptr;
	if (character_def* def = m_def->get_character_def(character_id))
		return def;
	// bitmaps have a dictionary of their own, and are placed as pictures
	return m_def->get_bitmap_character(character_id);
}

bool sprite_instance::frame_is_loaded(int frame) const
{
	// frames the file never delivered play as empty frames
	return m_def && frame >= 0 && frame < m_def->get_frame_count() && frame < m_def->get_loading_frame();
}

void sprite_instance::advance(float delta_seconds)
{
	smart_ptr<sprite_instance> keep = this;
	if (m_on_first_advance)
		start();
	do_mouse_drag();
	// what a jump queued since the last step belongs to the frame it reached:
	// it runs there (a stop keeps the clip on it) before the playhead moves on
	do_actions();
	const int frames = get_frame_count();
	const bool moves = m_play_state == PLAYING && frames > 1;
	if (moves)
	{
		const int next = m_current_frame + 1;
		if (next < frames)
		{
			m_current_frame = next;
			execute_frame_tags(next, false);
		}
		else
		{
			// back to the start: the later frames are undone (what scripts
			// made stays) and frame 0's actions run again
			for (int f = m_current_frame; f > 0; --f)
				execute_frame_tags_reverse(f);
			m_current_frame = 0;
			queue_frame_actions(0);
		}
	}
	// a script attached by addFrameScript runs when its frame is entered
	if (moves)
		run_frame_script(m_current_frame);
	on_event(event_id(event_id::ENTER_FRAME));
	m_display_list.advance(delta_seconds);
	do_actions();
}

void sprite_instance::start()
{
	m_on_first_advance = false;
	if (m_def)
		m_def->instanciate_registered_class(this);
	on_event(event_id(event_id::LOAD));
}

void sprite_instance::run_first_frame()
{
	smart_ptr<sprite_instance> keep = this;
	if (m_on_first_advance)
		start();
	m_display_list.run_first_frames();
	do_actions();
}

void sprite_instance::run_frame_script(int frame)
{
	smart_ptr<as_function> script = get_script(frame);
	if (!script)
		return;
	as_environment* env = get_environment();
	const int size = env->get_stack_size();
	vqswf::call_method(as_value(script.get_ptr()), env, as_value(this), 0, size - 1);
	env->set_stack_size(size);
}

void sprite_instance::display()
{
	if (!get_visible())
		return;
	m_display_list.display();
	do_display_callback();
}

void sprite_instance::queue_init_actions(int frame)
{
	const array<execute_tag*>* init = m_def->get_init_actions(frame);
	if (!init || init->size() == 0 || m_init_actions_done.get(frame, nullptr))
		return;
	m_init_actions_done.add(frame, true);
	for (int i = 0; i < init->size(); ++i)
		(*init)[i]->execute(this);
}

void sprite_instance::execute_frame_tags(int frame, bool state_only)
{
	if (!frame_is_loaded(frame))
		return;
	// init actions run once, ahead of the frame's own actions
	if (!state_only)
		queue_init_actions(frame);
	const array<execute_tag*>& tags = m_def->get_playlist(frame);
	for (int i = 0; i < tags.size(); ++i)
	{
		if (state_only)
			tags[i]->execute_state(this);
		else
			tags[i]->execute(this);
	}
}

void sprite_instance::execute_frame_tags_reverse(int frame)
{
	if (!frame_is_loaded(frame))
		return;
	const array<execute_tag*>& tags = m_def->get_playlist(frame);
	for (int i = tags.size() - 1; i >= 0; --i)
		tags[i]->execute_state_reverse(this, frame);
}

execute_tag* sprite_instance::find_previous_replace_or_add_tag(int frame, int depth, int character_id)
{
	if (!m_def)
		return nullptr;
	const unsigned depth_id = (static_cast<unsigned>(depth) << 16) | (static_cast<unsigned>(character_id) & 0xFFFF);
	if (frame > m_def->get_frame_count())
		frame = m_def->get_frame_count();
	for (int f = frame - 1; f >= 0; --f)
	{
		if (!frame_is_loaded(f))
			continue;
		const array<execute_tag*>& tags = m_def->get_playlist(f);
		for (int i = tags.size() - 1; i >= 0; --i)
			if (tags[i]->get_depth_id_of_replace_or_add_tag() == depth_id)
				return tags[i];
	}
	return nullptr;
}

void sprite_instance::queue_frame_actions(int frame)
{
	if (!frame_is_loaded(frame))
		return;
	const array<execute_tag*>& tags = m_def->get_playlist(frame);
	for (int i = 0; i < tags.size(); ++i)
		if (tags[i]->is_action_tag())
			tags[i]->execute(this);
}

void sprite_instance::goto_frame(int frame)
{
	if (!m_def || frame < 0 || frame >= m_def->get_frame_count() || frame == m_current_frame)
		return;
	smart_ptr<sprite_instance> keep = this;
	if (frame < m_current_frame)
	{
		// the later frames are undone; the frame reached runs its actions again
		for (int f = m_current_frame; f > frame; --f)
			execute_frame_tags_reverse(f);
		queue_frame_actions(frame);
	}
	else
	{
		for (int f = m_current_frame + 1; f < frame; ++f)
			execute_frame_tags(f, true);
		execute_frame_tags(frame, false);
	}
	m_current_frame = frame;
	// the game's jump runs the frame's actions at once; a script's jump runs
	// them after it, on the frame reached, before the playhead moves again
	if (script_run::depth() == 0)
		do_actions();
}

void sprite_instance::goto_frame(const char* target)
{
	if (!target)
		return;
	char* end = nullptr;
	errno = 0;
	const double n = std::strtod(target, &end);
	if (end != target && *end == 0 && errno == 0 && n >= 1.0 && n <= 2147483647.0)
	{
		goto_frame(static_cast<int>(n) - 1);
		return;
	}
	goto_labeled_frame(target);
}

bool sprite_instance::goto_labeled_frame(const char* label)
{
	int frame = 0;
	if (!m_def || !label || !m_def->get_labeled_frame(label, &frame))
		return false;
	goto_frame(frame);
	return true;
}

smart_ptr<character> sprite_instance::place(character_def* def, uint16_t character_id, const vq_string& name, int depth,
                                  const cxform* color_transform, const matrix* mat, const effect* eff, float ratio,
                                  uint16_t clip_depth)
{
	// a clip placing itself, directly or through others, would never end
	if (!can_hold(def))
	{
		if (!m_missing_ids_logged.get(character_id, nullptr))
		{
			m_missing_ids_logged.add(character_id, true);
			if (live_count() >= kMaxLiveCharacters)
				log_error("sprite_instance: %d display objects alive; character %d not placed\n", live_count(),
				          character_id);
			else
				log_error("sprite_instance: character %d would contain itself; not placed\n", character_id);
		}
		return nullptr;
	}
	smart_ptr<character> ch = def->create_character_instance(this, character_id);
	if (!ch)
		return nullptr;
	ch->set_name(name);
	ch->set_depth(depth);
	ch->set_cxform_ptr(color_transform);
	ch->set_matrix_ptr(mat);
	ch->set_effect_ptr(eff);
	ch->set_ratio(ratio);
	ch->set_clip_depth(clip_depth);
	start_timeline(ch.get_ptr());
	return ch;
}

void sprite_instance::add_display_object(uint16_t character_id, const vq_string& name,
                                         const array<swf_event*>& events, int depth,
                                         bool replace_if_depth_is_occupied, const cxform* color_transform,
                                         const matrix* mat, const effect* eff, float ratio, uint16_t clip_depth)
{
	character_def* def = find_definition(character_id);
	if (!def)
	{
		// a broken movie may name it every frame: one line is enough
		if (!m_missing_ids_logged.get(character_id, nullptr))
		{
			m_missing_ids_logged.add(character_id, true);
			log_error("sprite_instance::add_display_object(): unknown cid = %d\n", character_id);
		}
		return;
	}
	character* existing = m_display_list.get_character_at_depth(depth);
	if (existing && !replace_if_depth_is_occupied && existing->get_id() == character_id)
	{
		// the same object placed again (a timeline coming round): it only moves
		move_display_object(depth, color_transform, mat, eff, ratio, clip_depth);
		return;
	}
	smart_ptr<character> ch = place(def, character_id, name, depth, color_transform, mat, eff, ratio, clip_depth);
	if (!ch)
		return;
	ch->set_event_handlers(events.size() > 0 ? &events : nullptr);
	m_display_list.add(ch.get_ptr());
}

void sprite_instance::move_display_object(int depth, const cxform* color_transform, const matrix* mat,
                                          const effect* eff, float ratio, uint16_t clip_depth)
{
	character* ch = m_display_list.get_character_at_depth(depth);
	if (!ch)
		return;
	// an object that a script moved keeps its own matrix
	if (mat && !ch->has_own_matrix())
		ch->set_matrix_ptr(mat);
	if (color_transform)
		ch->set_cxform_ptr(color_transform);
	if (eff)
		ch->set_effect_ptr(eff);
	ch->set_ratio(ratio);
	ch->set_clip_depth(clip_depth);
}

void sprite_instance::replace_display_object(uint16_t character_id, const vq_string& name, int depth,
                                             const cxform* color_transform, const matrix* mat, const effect* eff,
                                             float ratio, uint16_t clip_depth)
{
	character_def* def = find_definition(character_id);
	if (!def)
	{
		if (!m_missing_ids_logged.get(character_id, nullptr))
		{
			m_missing_ids_logged.add(character_id, true);
			log_error("sprite_instance::replace_display_object(): unknown cid = %d\n", character_id);
		}
		return;
	}
	character* old = m_display_list.get_character_at_depth(depth);
	// what the tag leaves out comes from the object it replaces
	if (old)
	{
		if (!mat)
			mat = &old->get_matrix();
		if (!color_transform)
			color_transform = &old->get_cxform();
	}
	if (old && old->has_own_matrix())
	{
		// the old object's own values die with it: the new one copies them
		const matrix own_matrix = old->get_matrix();
		const cxform own_cxform = old->get_cxform();
		const vq_string old_name = name.length() > 0 ? name : old->get_name();
		smart_ptr<character> ch = place(def, character_id, old_name, depth, nullptr, nullptr, eff, ratio, clip_depth);
		if (!ch)
			return;
		ch->set_matrix(mat == &old->get_matrix() ? own_matrix : *mat);
		ch->set_cxform(color_transform == &old->get_cxform() ? own_cxform : *color_transform);
		m_display_list.replace(ch.get_ptr());
		return;
	}
	// a color transform of the old object's own (a script's _alpha) dies with it too
	const bool copy_cxform = old && color_transform == &old->get_cxform() && old->has_own_cxform();
	const cxform own_cxform = copy_cxform ? old->get_cxform() : cxform::identity;
	smart_ptr<character> ch = place(def, character_id, name.length() > 0 || !old ? name : old->get_name(), depth,
	                                copy_cxform ? nullptr : color_transform, mat, eff, ratio, clip_depth);
	if (!ch)
		return;
	if (copy_cxform)
		ch->set_cxform(own_cxform);
	m_display_list.replace(ch.get_ptr());
}

void sprite_instance::remove_display_object(int depth, int character_id)
{
	m_display_list.remove(depth, character_id);
}

void sprite_instance::remove_display_object(character* child) { m_display_list.remove(child); }

void sprite_instance::clear_display_objects()
{
	m_display_list.clear();
	m_canvas = nullptr;
}

canvas* sprite_instance::get_canvas()
{
	if (!m_canvas)
	{
		smart_ptr<canvas> drawing = new (swf::SMH_DEFAULT) canvas(get_player());
		m_canvas = drawing->create_character_instance(this, -1);
		if (!m_canvas)
			return nullptr;
		m_canvas->set_depth(get_highest_depth());
		m_display_list.add(m_canvas.get_ptr());
	}
	return static_cast<canvas*>(m_canvas->get_character_def());
}

int sprite_instance::get_highest_depth() const
{
	const int next = m_display_list.get_highest_depth() + 1;
	return next > kLowestDynamicDepth ? next : kLowestDynamicDepth;
}

character* sprite_instance::get_topmost_mouse_entity(float x, float y)
{
	if (!get_visible())
		return nullptr;
	point local;
	get_matrix().transform_by_inverse(&local, point(x, y));
	character* hit = m_display_list.get_topmost_mouse_entity(local.x, local.y);
	if (!hit)
		return nullptr;
	// a clip with a handler takes the events of everything inside it
	return can_handle_mouse_event() ? this : hit;
}

bool sprite_instance::hit_test(float x, float y, bool shape_flag)
{
	if (!shape_flag)
		return character::hit_test(x, y, false);
	for (int i = m_display_list.size() - 1; i >= 0; --i)
	{
		character* ch = m_display_list.get_character(i);
		if (ch && ch->get_visible() && ch->hit_test(x, y, true))
			return true;
	}
	return false;
}

void sprite_instance::get_bound(rect* bound)
{
	*bound = rect();
	bool first = true;
	for (int i = 0; i < m_display_list.size(); ++i)
	{
		character* ch = m_display_list.get_character(i);
		if (!ch)
			continue;
		rect local;
		ch->get_bound(&local);
		rect r;
		r.enclose_transformed_rect(ch->get_matrix(), local);
		if (first)
			*bound = r;
		else
		{
			bound->x_min = r.x_min < bound->x_min ? r.x_min : bound->x_min;
			bound->y_min = r.y_min < bound->y_min ? r.y_min : bound->y_min;
			bound->x_max = r.x_max > bound->x_max ? r.x_max : bound->x_max;
			bound->y_max = r.y_max > bound->y_max ? r.y_max : bound->y_max;
		}
		first = false;
	}
}

bool sprite_instance::can_handle_mouse_event()
{
	if (!m_enabled)
		return false;
	if (has_mouse_handler())
		return true;
	sprite_mouse_event_callback callback = get_sprite_can_handle_mouse_event_callback();
	return callback ? callback(this) : false;
}

bool sprite_instance::on_event(const event_id& id)
{
	smart_ptr<sprite_instance> hold(this);
	bool handled = false;
	// the clip events of the placing tag first, then a handler member of the event's name
	if (const array<swf_event*>* events = get_event_handlers())
		for (int i = 0; i < events->size(); ++i)
			if ((*events)[i]->m_event == id)
			{
				as_environment* env = get_environment();
				const int size = env->get_stack_size();
				vqswf::call_method((*events)[i]->m_method, env, as_value(this), 0, size - 1);
				env->set_stack_size(size);
				handled = true;
			}
	const vq_stringi& name = id.get_function_name();
	as_value method;
	if (!as_object::get_member(name, &method))
		return handled;
	as_environment* env = get_environment();
	const int size = env->get_stack_size();
	int nargs = 0;
	if (id.m_args)
	{
		nargs = id.m_args->size();
		for (int i = nargs - 1; i >= 0; --i)
			env->push((*id.m_args)[i]);
	}
	vqswf::call_method(method, env, as_value(this), nargs, env->get_stack_size() - 1);
	env->set_stack_size(size);
	return true;
}

bool sprite_instance::get_member(const vq_stringi& name, as_value* value)
{
	// a clip without children has no names to compare
	if (m_display_list.size() > 0)
		if (character* child = m_display_list.get_character_by_name(name.c_str()))
		{
			*value = as_value(child);
			return true;
		}
	// a name that can be no standard one skips character's layer, which would only pass it on
	if (may_be_standard_name(name) ? character::get_member(name, value) : as_object::get_member(name, value))
		return true;
	if (get_builtin(1, name, value))
		return true;
	if (name == "enabled")
	{
		*value = as_value(m_enabled ? 1 : 0);
		return true;
	}
	return false;
}

const sprite_instance::member_entry* sprite_instance::plain_own_member(const vq_stringi& name) const
{
	// get_member's steps up to the members: no child of that name, no standard name
	if (may_be_standard_name(name))
		return nullptr;
	if (m_display_list.size() > 0 && m_display_list.get_character_by_name(name.c_str()))
		return nullptr;
	return plain_own_entry(name);
}

void sprite_instance::alive_children(array<as_object*>& found)
{
	for (int i = 0; i < m_display_list.size(); ++i)
		if (character* ch = m_display_list.get_character(i))
			found.push_back(ch);
	// the drawing stays the clip's after its depth was emptied
	if (m_canvas)
		found.push_back(m_canvas.get_ptr());
}

sprite_instance* sprite_instance::add_empty_movieclip(const char* name, int depth)
{
	smart_ptr<sprite_definition> def = new (swf::SMH_DEFAULT) sprite_definition(get_player(), nullptr);
	smart_ptr<sprite_instance> clip =
	    new (swf::SMH_DEFAULT) sprite_instance(get_player(), def.get_ptr(), get_root(), this, -1);
	clip->set_name(name ? name : "");
	clip->set_depth(depth);
	m_display_list.add(clip.get_ptr());
	return clip.get_ptr();
}

character* sprite_instance::create_text_field(const char* name, int depth, int x, int y, int width, int height)
{
	smart_ptr<edit_text_character_def> def =
	    new (swf::SMH_DEFAULT) edit_text_character_def(get_player(), width, height);
	smart_ptr<edit_text_character> field =
	    new (swf::SMH_DEFAULT) edit_text_character(get_player(), this, def.get_ptr(), -1);
	field->set_name(name ? name : "");
	field->set_depth(depth);
	matrix m;
	m.set_identity();
	m.m_[0][2] = static_cast<float>(x) * 20.0f;
	m.m_[1][2] = static_cast<float>(y) * 20.0f;
	field->set_matrix(m);
	m_display_list.add(field.get_ptr());
	return field.get_ptr();
}

character* sprite_instance::attach_movie(const char* symbol, const char* name, int depth)
{
	character_def* def = find_exported_resource(symbol ? symbol : "");
	if (!def || !can_hold(def))
		return nullptr;
	smart_ptr<character> ch = def->create_character_instance(this, -1);
	if (!ch)
		return nullptr;
	ch->set_name(name ? name : "");
	ch->set_depth(depth);
	start_timeline(ch.get_ptr());
	m_display_list.add(ch.get_ptr());
	return ch.get_ptr();
}

character* sprite_instance::clone_display_object(const vq_string& name, int depth)
{
	sprite_instance* parent = dynamic_cast<sprite_instance*>(get_parent());
	if (!parent || !m_def)
		return nullptr;
	smart_ptr<sprite_instance> clip =
	    new (swf::SMH_DEFAULT) sprite_instance(get_player(), m_def.get_ptr(), get_root(), parent, get_id());
	clip->set_name(name);
	clip->set_depth(depth);
	clip->set_matrix(get_matrix());
	clip->set_cxform(get_cxform());
	clip->set_effect_ptr(get_effect());
	clip->set_event_handlers(get_event_handlers());
	clip->execute_frame_tags(0, false);
	parent->m_display_list.add(clip.get_ptr());
	return clip.get_ptr();
}

character* sprite_instance::replace_me(movie_definition* movie)
{
	if (!movie || !movie->is(CLASS_MOVIE_DEFINITION_SUB))
		return nullptr;
	movie_definition_sub* def = static_cast<movie_definition_sub*>(movie);
	sprite_instance* parent = dynamic_cast<sprite_instance*>(get_parent());
	if (parent)
	{
		smart_ptr<sprite_instance> clip =
		    new (swf::SMH_DEFAULT) sprite_instance(get_player(), def, get_root(), parent, get_id());
		clip->set_name(get_name());
		clip->set_depth(get_depth());
		clip->set_matrix(get_matrix());
		clip->set_cxform(get_cxform());
		parent->m_display_list.replace(clip.get_ptr());
		clip->execute_frame_tags(0, false);
		return clip.get_ptr();
	}
	root* r = movie->create_instance();
	player* p = get_player();
	if (!r)
		return nullptr;
	smart_ptr<root> keep = r;
	if (p)
		p->set_root(r);
	return r->get_root_movie();
}

void sprite_instance::add_script(int frame, as_function* function)
{
	if (frame < 0 || frame >= get_frame_count())
		return;
	m_frame_scripts.set(frame, function);
}

as_function* sprite_instance::get_script(int frame) const
{
	smart_ptr<as_function> f;
	return m_frame_scripts.get(frame, &f) ? f.get_ptr() : nullptr;
}

int sprite_instance::get_loaded_bytes() const
{
	return m_def && m_def->is(CLASS_MOVIE_DEF_IMPL) ? static_cast<movie_def_impl*>(m_def.get_ptr())->get_loaded_bytes() : 0;
}

int sprite_instance::get_file_bytes() const
{
	return m_def && m_def->is(CLASS_MOVIE_DEF_IMPL) ? static_cast<movie_def_impl*>(m_def.get_ptr())->get_file_bytes() : 0;
}

void sprite_instance::set_fps(float rate)
{
	if (root* r = get_root())
		r->set_frame_rate(rate);
}

as_environment* sprite_instance::get_environment()
{
	if (!m_environment)
	{
		m_environment = new (swf::SMH_DEFAULT) as_environment(get_player());
		m_environment->set_owner(this);
	}
	return m_environment;
}

void sprite_instance::held_objects(as_object* cut, array<as_object*>& found)
{
	character::held_objects(cut, found);
	if (m_environment)
		m_environment->held_objects(cut, found);
	// a script attached to a frame is held here alone: unmarked, a pass cut the links
	// back to it (its prototype's constructor among them)
	for (hash<int, smart_ptr<as_function> >::iterator it = m_frame_scripts.begin(); it != m_frame_scripts.end(); ++it)
	{
		if (!it->second)
			continue;
		if (it->second.get_ptr() == cut)
			it->second = nullptr;
		else
			found.push_back(it->second.get_ptr());
	}
}

void sprite_instance::release_members()
{
	character::release_members();
	delete m_environment;
	m_environment = nullptr;
}

void sprite_instance::call_frame_actions(const as_value& frame)
{
	if (!m_def)
		return;
	int index = -1;
	if (frame.is_string())
	{
		const vq_string text = frame.to_vq_string();
		if (!m_def->get_labeled_frame(text.c_str(), &index))
		{
			char* end = nullptr;
			const long n = std::strtol(text.c_str(), &end, 10);
			index = end != text.c_str() && !*end && n >= 0 && n < 0x7FFFFFFF ? static_cast<int>(n) : -1;
		}
	}
	else if (frame.is_number())
	{
		const double n = frame.to_number();
		index = n >= 1 && n <= 0x7FFFFFFF ? static_cast<int>(n) - 1 : -1;
	}
	if (!frame_is_loaded(index))
		return;
	smart_ptr<sprite_instance> hold(this);
	const array<execute_tag*>& tags = m_def->get_playlist(index);
	for (int i = 0; i < tags.size(); ++i)
		if (tags[i]->is_action_tag())
			tags[i]->execute(this);
	do_actions();
}

vq_string sprite_instance::call_method(const char* method_name, const as_value* args, int nargs)
{
	smart_ptr<sprite_instance> hold(this);
	return vqswf::call_method(get_environment(), this, method_name, args, nargs);
}

const char* sprite_instance::call_method_args(const char* method_name, const char* method_arg_fmt, ...)
{
	smart_ptr<sprite_instance> hold(this);
	va_list args;
	va_start(args, method_arg_fmt);
	const char* result = call_method_parsed(get_environment(), this, method_name, method_arg_fmt, args);
	va_end(args);
	return result;
}

void sprite_instance::add_action_buffer(action_buffer* block)
{
	if (block)
		m_action_list.push_back(block);
}

void sprite_instance::do_actions()
{
	if (m_action_list.size() == 0)
		return;
	// blocks queued while these run wait for the next call
	array<action_buffer*> actions = m_action_list;
	m_action_list.resize(0);
	execute_actions(get_environment(), actions);
}

} // namespace vqswf

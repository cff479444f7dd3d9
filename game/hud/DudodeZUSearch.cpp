// Clip search by name and the clip operations of the wrapper.
#include "game/hud/DudodeZU.h"

#include "swf/base/SwfMemory.h"
#include "swf/base/vqswf_log.h"
#include "swf/movie/bitmap_character.h"
#include "swf/movie/movie_definition.h"
#include "swf/playback/character.h"
#include "swf/playback/player.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/bitmap_info.h"
#include "swf/render/effect.h"
#include "swf/script/as_environment.h"
#include "swf/script/as_function.h"
#include "swf/script/as_value.h"
#include "swf/text/edit_text_character.h"

#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace
{
vqswf::sprite_instance* asSprite(vqswf::character* clip)
{
	return clip && clip->is(2) ? static_cast<vqswf::sprite_instance*>(clip) : nullptr;
}

float finiteOrZero(float v) { return std::isfinite(v) ? v : 0.0f; }

// One shared buffer, as every formatted text of the menus goes through it.
char s_formatBuffer[DudodeZU::kFormatBufferSize];

// Bytes of the instance name equal the component exactly.
bool nameIs(vqswf::character* clip, const char* component, size_t length)
{
	const vqswf::vq_string& name = clip->get_name();
	return static_cast<size_t>(name.size()) == length && std::memcmp(name.c_str(), component, length) == 0;
}
} // namespace

vqswf::character* DudodeZU::Find(const char* path, vqswf::character* start)
{
	if (!path || !start)
		return nullptr;
	m_depthSearch.levelStarts.resize(0);
	m_depthSearch.entries.resize(0);
	m_depthSearch.levelStarts.push_back(0);
	DepthSearchEntry first;
	first.clip = start;
	first.rest = path;
	m_depthSearch.entries.push_back(first);
	return DepthSearch(0);
}

vqswf::character* DudodeZU::DepthSearch(int level)
{
	vqswf::array<int>& starts = m_depthSearch.levelStarts;
	vqswf::array<DepthSearchEntry>& entries = m_depthSearch.entries;
	if (level < 0 || level >= starts.size())
		return nullptr;
	// a search run again from a level redoes what followed it
	if (level + 1 < starts.size())
	{
		entries.resize(starts[level + 1]);
		starts.resize(level + 1);
	}
	for (int current = level; current < kMaxTreeDepth; ++current)
	{
		const int begin = starts[current];
		const int end = entries.size();
		starts.push_back(end);
		for (int i = begin; i < end; ++i)
		{
			const DepthSearchEntry entry = entries[i];
			const char* dot = std::strchr(entry.rest, '.');
			const size_t length = dot ? static_cast<size_t>(dot - entry.rest) : std::strlen(entry.rest);
			const char* handed = entry.rest;
			if (nameIs(entry.clip, entry.rest, length))
			{
				if (!dot)
					return entry.clip;
				handed = dot + 1;
			}
			if (vqswf::sprite_instance* sprite = asSprite(entry.clip))
			{
				vqswf::display_list& children = sprite->get_display_list();
				for (int c = 0; c < children.size(); ++c)
					if (vqswf::character* child = children.get_character(c))
					{
						DepthSearchEntry next;
						next.clip = child;
						next.rest = handed;
						entries.push_back(next);
					}
			}
		}
		if (entries.size() == end)
			return nullptr;
	}
	return nullptr;
}

vqswf::character* DudodeZU::Find(const char* path)
{
	if (!path)
		return nullptr;
	vqswf::character* found = Find(path, GetContext());
	vqswf::character* main = GetFlashRoot();
	if (!found)
		found = Find(path, main);
	if (!found && main)
	{
		found = vqswf::cast_to<vqswf::character>(main->find_target(vqswf::as_value(path)));
	}
	return found;
}

void DudodeZU::CollectCharacters(vqswf::character* root, const char* pattern, int flags)
{
	collect(root, pattern, flags, 0);
}

void DudodeZU::collect(vqswf::character* clip, const char* pattern, int flags, int depth)
{
	if (!clip || depth >= kMaxTreeDepth)
		return;
	vqswf::sprite_instance* sprite = asSprite(clip);
	if ((flags & COLLECT_VISIBLE) && !clip->get_visible())
		return;
	if ((flags & COLLECT_ENABLED) && sprite && !sprite->get_enabled())
		return;
	const vqswf::vq_string& name = clip->get_name();
	if ((!pattern || std::strstr(name.c_str(), pattern)) && (!(flags & COLLECT_NAMED) || name.size() > 0))
		m_results.push_back(clip);
	if (!sprite)
		return;
	vqswf::display_list& children = sprite->get_display_list();
	for (int i = 0; i < children.size(); ++i)
		collect(children.get_character(i), pattern, flags, depth + 1);
}

DudodeZU::CharacterIterator& DudodeZU::FindCharacters(vqswf::character* root, const char* pattern, int flags)
{
	m_results.resize(0);
	CollectCharacters(root, pattern, flags);
	return m_results;
}

DudodeZU::SearchIndex& DudodeZU::GetSearchIndex()
{
	m_searchIndex.Init(*this);
	return m_searchIndex;
}

DudodeZU::SearchIndex::~SearchIndex() { Clear(); }

void DudodeZU::SearchIndex::Clear()
{
	for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
		delete it->second;
	m_entries.clear();
}

void DudodeZU::SearchIndex::Init(DudodeZU& wrapper)
{
	Clear();
	CharacterIterator& named = wrapper.FindCharacters(wrapper.GetContext(), nullptr, COLLECT_NAMED);
	for (int i = 0; i < named.size(); ++i)
	{
		vqswf::character* ch = named[i];
		// the named levels from the character up, innermost first
		const char* names[kMaxPathLevels];
		int levels = 0;
		size_t length = 0;
		bool fits = true;
		int walked = 0;
		for (vqswf::character* c = ch; c && fits; c = c->get_parent())
		{
			if (++walked > kMaxTreeDepth)
				fits = false;
			else if (c->get_name().size() > 0)
			{
				if (levels == kMaxPathLevels)
					fits = false;
				else
				{
					names[levels++] = c->get_name().c_str();
					length += static_cast<size_t>(c->get_name().size()) + (levels > 1 ? 1 : 0);
				}
			}
		}
		// a path the entry cannot hold is not indexed
		if (!fits || length >= static_cast<size_t>(kPathSize))
			continue;
		Entry entry;
		char* out = entry.path;
		for (int l = levels - 1; l >= 0; --l)
		{
			const size_t n = std::strlen(names[l]);
			std::memcpy(out, names[l], n);
			out += n;
			if (l > 0)
				*out++ = '.';
		}
		*out = 0;
		entry.character = ch;
		vqswf::array<Entry>* list = nullptr;
		if (!m_entries.get(ch->get_name(), &list))
		{
			list = new (swf::SMH_DEFAULT) vqswf::array<Entry>();
			m_entries.add(ch->get_name(), list);
		}
		list->push_back(entry);
	}
}

vqswf::character* DudodeZU::SearchIndex::Find(const char* query) const
{
	if (!query)
		return nullptr;
	const char* dot = std::strrchr(query, '.');
	const char* key = dot ? dot + 1 : query;
	if (std::strlen(key) >= static_cast<size_t>(kMaxComponent))
		return nullptr;
	vqswf::array<Entry>* list = nullptr;
	if (!m_entries.get(vqswf::vq_string(key), &list) || !list)
		return nullptr;
	for (int i = 0; i < list->size(); ++i)
	{
		const Entry& entry = (*list)[i];
		const char* path = entry.path;
		const char* end = path + std::strlen(path);
		const char* from = path;
		for (const char* component = query;;)
		{
			const char* next = std::strchr(component, '.');
			const size_t length = next ? static_cast<size_t>(next - component) : std::strlen(component);
			// a component longer than any name matches nothing
			if (length >= static_cast<size_t>(kMaxComponent))
				return nullptr;
			char part[kMaxComponent];
			std::memcpy(part, component, length);
			part[length] = 0;
			const char* at = std::strstr(from, part);
			if (!at)
				break;
			from = at + length;
			if (from == end)
				return entry.character;
			if (!next)
				break;
			component = next + 1;
		}
	}
	return nullptr;
}

void DudodeZU::TraceHierarchy(vqswf::character* root, int flags, int depth)
{
	if (!root)
		root = GetFlashRoot();
	if (!root)
		return;
	if (depth == 0)
		vqswf::log_msg("Hierarchy:\n");
	trace(root, flags, depth);
}

void DudodeZU::trace(vqswf::character* clip, int flags, int depth)
{
	if (!clip || depth >= kMaxTreeDepth)
		return;
	if ((flags & 1) && (!clip->get_visible() || clip->get_world_cxform().m_[3][0] == 0.0f))
		return;
	if ((flags & 8) && !clip->get_active())
		return;
	char indent[3 * kMaxTreeDepth + 1];
	std::memset(indent, ' ', static_cast<size_t>(3 * depth));
	indent[3 * depth] = 0;
	// the address's low 32 bits: enough to tell the lines apart
	const unsigned address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(clip));
	const char* name = clip->get_name().c_str();
	if (clip->is(30))
	{
		vqswf::log_msg("%s edit: '%s' text='%s' @ 0x%x\n", indent, name, GetText(clip), address);
		return;
	}
	vqswf::sprite_instance* sprite = asSprite(clip);
	if (!sprite)
	{
		vqswf::log_msg("%s ch: '%s' @ 0x%x\n", indent, name, address);
		return;
	}
	vqswf::log_msg("%s sprite: '%s' f=%d %s @ 0x%x\n", indent, name, sprite->get_current_frame(),
	               sprite->get_play_state() == vqswf::STOPPED ? "STOP" : "PLAY", address);
	vqswf::display_list& children = sprite->get_display_list();
	for (int i = 0; i < children.size(); ++i)
		trace(children.get_character(i), flags, depth + 1);
}

void DudodeZU::DBG_TraceContextInformation(vqswf::character* root)
{
	CharacterIterator& all = FindCharacters(root, nullptr, 0);
	for (int i = 0; i < all.size(); ++i)
	{
		std::printf("Found child named %s\n", all[i]->get_name().c_str());
		if (all[i]->is(2))
			std::printf("child is a sprite ...\n");
	}
}

namespace
{
// The play state comes before the jump: the frame reached runs its actions at
// the jump, so its own stop (a one-frame animation's last frame) has the last word.
void jump(vqswf::sprite_instance* sprite, int frame, bool play)
{
	vqswf::smart_ptr<vqswf::sprite_instance> keep = sprite;
	// what earlier frames queued runs first: it may not undo the new play state
	sprite->do_actions();
	sprite->set_play_state(play ? vqswf::PLAYING : vqswf::STOPPED);
	sprite->goto_frame(frame);
}
} // namespace

bool DudodeZU::GotoFrame(vqswf::character* clip, const char* label, bool play)
{
	vqswf::sprite_instance* sprite = asSprite(clip);
	int frame = 0;
	if (!sprite || !label || !sprite->get_definition() || !sprite->get_definition()->get_labeled_frame(label, &frame))
		return false;
	jump(sprite, frame, play);
	return true;
}

bool DudodeZU::GotoFrame(const char* path, const char* label, bool play)
{
	return GotoFrame(Find(path), label, play);
}

void DudodeZU::GotoFrame(vqswf::character* clip, int frame, bool play)
{
	vqswf::sprite_instance* sprite = asSprite(clip);
	if (!sprite)
		return;
	jump(sprite, frame, play);
}

void DudodeZU::GotoFrame(const char* path, int frame, bool play) { GotoFrame(Find(path), frame, play); }

bool DudodeZU::PlayAnim(vqswf::character* clip, const char* label, int) { return GotoFrame(clip, label, true); }

bool DudodeZU::PlayAnim(const char* path, const char* label, int unused)
{
	return PlayAnim(Find(path), label, unused);
}

bool DudodeZU::IsAnimOver(vqswf::character* clip)
{
	vqswf::sprite_instance* sprite = asSprite(clip);
	return sprite && sprite->get_current_frame() >= sprite->get_frame_count() - 1;
}

bool DudodeZU::IsAnimOver(const char* path) { return IsAnimOver(Find(path)); }

int DudodeZU::GetFrameCount(vqswf::character* clip)
{
	vqswf::sprite_instance* sprite = asSprite(clip);
	return sprite ? sprite->get_frame_count() : 0;
}

int DudodeZU::GetFrameCount(const char* path) { return GetFrameCount(Find(path)); }

void DudodeZU::SetVisible(const char* path, bool visible)
{
	if (vqswf::character* clip = Find(path))
		clip->set_visible(visible);
}

void DudodeZU::SetEnabled(vqswf::character* clip, bool enabled)
{
	vqswf::sprite_instance* sprite = asSprite(clip);
	if (!sprite)
		return;
	if (sprite->get_enabled() != enabled)
	{
		if (enabled)
		{
			if (!PlayAnim(sprite, "activated", 0))
				PlayAnim(sprite, "focus_out", 0);
		}
		else
			PlayAnim(sprite, "disabled", 0);
	}
	sprite->set_enabled(enabled);
}

void DudodeZU::SetEnabled(const char* path, bool enabled) { SetEnabled(Find(path), enabled); }

float DudodeZU::GetAlpha(vqswf::character* clip) { return clip ? clip->get_cxform().m_[3][0] : 0.0f; }

void DudodeZU::SetAlpha(const char* path, float alpha)
{
	vqswf::character* clip = Find(path);
	if (!clip)
		return;
	vqswf::cxform c;
	c.m_[3][0] = finiteOrZero(alpha);
	clip->set_cxform(c);
}

void DudodeZU::SetColorTransform(vqswf::character* clip, unsigned multiply, unsigned add)
{
	if (!clip)
		return;
	vqswf::cxform c;
	// channels red, green, blue, alpha from bits 16, 8, 0 and 24 of 0xAARRGGBB
	const int shifts[4] = {16, 8, 0, 24};
	for (int channel = 0; channel < 4; ++channel)
	{
		c.m_[channel][0] = finiteOrZero(static_cast<float>((multiply >> shifts[channel]) & 0xFF) / 255.0f);
		c.m_[channel][1] = finiteOrZero(static_cast<float>((add >> shifts[channel]) & 0xFF));
	}
	clip->set_cxform(c);
}

void DudodeZU::SetColorTransform(const char* path, unsigned multiply, unsigned add)
{
	SetColorTransform(Find(path), multiply, add);
}

void DudodeZU::SetColorFilter(vqswf::character* clip, int index, unsigned color)
{
	if (!clip || index < 0)
		return;
	const vqswf::effect* current = clip->get_effect();
	if (!current || index >= current->m_filters.size())
		return;
	vqswf::effect copy = *current;
	vqswf::filter& f = copy.m_filters[index];
	if (f.m_id == vqswf::filter::DROP_SHADOW || f.m_id == vqswf::filter::GLOW)
		f.m_color = vqswf::rgba(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, (color >> 24) & 0xFF);
	vqswf::character::custom* own = clip->get_custom();
	own->m_effect = copy;
	clip->set_effect_ptr(&own->m_effect);
}

void DudodeZU::SetColorFilter(const char* path, int index, unsigned color)
{
	SetColorFilter(Find(path), index, color);
}

void DudodeZU::SetPosition(vqswf::character* clip, int x, int y)
{
	if (!clip)
		return;
	const vqswf::matrix& current = clip->get_matrix();
	// the player's x scale is already negative for a mirroring matrix
	const float xScale = current.get_x_scale();
	const float yScale = std::sqrt(current.m_[1][0] * current.m_[1][0] + current.m_[1][1] * current.m_[1][1]);
	vqswf::matrix m;
	m.set_scale_rotation(xScale, yScale, current.get_rotation());
	m.m_[0][2] = finiteOrZero(static_cast<float>(x) * 20.0f);
	m.m_[1][2] = finiteOrZero(static_cast<float>(y) * 20.0f);
	clip->set_matrix(m);
}

void DudodeZU::SetPosition(const char* path, int x, int y) { SetPosition(Find(path), x, y); }

vqswf::point GetLocalPosition(vqswf::character* clip, float x, float y)
{
	vqswf::point local;
	if (clip)
		clip->get_world_matrix().transform_by_inverse(&local, vqswf::point(x * 20.0f, y * 20.0f));
	return local;
}

const char* DudodeZU::GetText(vqswf::character* clip)
{
	return clip && clip->is(30) ? static_cast<vqswf::edit_text_character*>(clip)->get_text().c_str() : nullptr;
}

const char* DudodeZU::GetText(const char* path) { return GetText(Find(path)); }

void DudodeZU::SetText(vqswf::character* clip, const char* text, bool html)
{
	if (clip && clip->is(30))
		static_cast<vqswf::edit_text_character*>(clip)->set_text_value(vqswf::vq_string(text ? text : ""), html);
}

void DudodeZU::SetText(const char* path, const char* text, bool html) { SetText(Find(path), text, html); }

namespace
{
// The text in the shared buffer, cut where it does not fit.
const char* formatted(const char* format, va_list args)
{
	std::vsnprintf(s_formatBuffer, sizeof(s_formatBuffer), format, args);
	return s_formatBuffer;
}
} // namespace

void DudodeZU::FormatText(vqswf::character* clip, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	SetText(clip, formatted(format, args), false);
	va_end(args);
}

void DudodeZU::FormatText(const char* path, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	SetText(Find(path), formatted(format, args), false);
	va_end(args);
}

void DudodeZU::FormatHTML(vqswf::character* clip, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	SetText(clip, formatted(format, args), true);
	va_end(args);
}

void DudodeZU::FormatHTML(const char* path, const char* format, ...)
{
	va_list args;
	va_start(args, format);
	SetText(Find(path), formatted(format, args), true);
	va_end(args);
}

void DudodeZU::SetTexture(const char* path, ruv::video::ITexture* texture)
{
	vqswf::character* clip = Find(path);
	vqswf::sprite_instance* parent = clip ? asSprite(clip->get_parent()) : nullptr;
	if (!parent || !texture)
		return;
	vqswf::smart_ptr<vqswf::character> keep = clip;
	vqswf::smart_ptr<vqswf::bitmap_info> bitmap = vqswf::render::create_bitmap_info_texture(texture);
	vqswf::smart_ptr<vqswf::bitmap_character> def =
	    new (swf::SMH_DEFAULT) vqswf::bitmap_character(clip->get_player(), bitmap.get_ptr());
	vqswf::smart_ptr<vqswf::character> picture = def->create_character_instance(parent, clip->get_id());
	if (!picture)
		return;
	picture->set_name(clip->get_name());
	picture->set_depth(clip->get_depth());
	picture->set_matrix(clip->get_matrix());
	picture->set_cxform(clip->get_cxform());
	parent->get_display_list().replace(picture.get_ptr());
}

namespace
{
// The path's clip, else what the main timeline's script resolution names.
vqswf::as_object* memberTarget(DudodeZU& wrapper, const char* path)
{
	if (vqswf::character* clip = wrapper.Find(path))
		return clip;
	vqswf::character* main = wrapper.GetFlashRoot();
	return main && path ? main->find_target(vqswf::as_value(path)) : nullptr;
}
} // namespace

void DudodeZU::SetMember(const char* path, const char* name, const vqswf::as_value& value)
{
	vqswf::as_object* target = memberTarget(*this, path);
	if (target && name)
		target->set_member(name, value);
}

void DudodeZU::SetMember(const char* path, const char* name, const char* value)
{
	SetMember(path, name, vqswf::as_value(value ? value : ""));
}

void DudodeZU::SetMember(const char* path, const char* name, int value) { SetMember(path, name, vqswf::as_value(value)); }

void DudodeZU::SetLocalVariable(const char* path, const char* name, const vqswf::as_value& value)
{
	vqswf::as_object* target = memberTarget(*this, path);
	vqswf::as_environment* env = target && target->is(2) ? target->get_environment() : nullptr;
	if (env && name)
		env->set_local(name, value);
}

bool DudodeZU::InvokeASCallback(vqswf::character* clip, const char* method, const vqswf::as_value* args, int count)
{
	if (!clip || !method)
		return false;
	vqswf::as_environment* env = nullptr;
	if (clip->is(2))
		env = clip->get_environment();
	else if (vqswf::character* parent = clip->get_parent())
		env = parent->is(2) ? parent->get_environment() : nullptr;
	if (!env)
		return false;
	vqswf::smart_ptr<vqswf::character> keep = clip;
	vqswf::call_method(env, clip, method, args, args ? count : 0);
	return true;
}

bool DudodeZU::InvokeASCallback(const char* path, const char* method, const vqswf::as_value* args, int count)
{
	return InvokeASCallback(Find(path), method, args, count);
}

bool DudodeZU::RegisterDisplayCallback(vqswf::character* clip, DisplayCallback callback, void* user)
{
	if (!clip)
		return false;
	clip->set_display_callback(callback, user);
	return true;
}

bool DudodeZU::RegisterDisplayCallback(const char* path, DisplayCallback callback, void* user)
{
	return RegisterDisplayCallback(Find(path), callback, user);
}

void DudodeZU::FSCommand(const char* command, const char* argument)
{
	if (m_eventListener)
		m_eventListener->OnFSCommand(command ? command : "", argument ? argument : "");
}

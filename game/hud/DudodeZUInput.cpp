// Pointer and directional input of the wrapper: focus, button animations and
// the typed events its listener receives.
#include "game/hud/DudodeZU.h"

#include "swf/movie/movie_def_impl.h"
#include "swf/playback/character.h"
#include "swf/playback/root.h"
#include "swf/playback/sprite_instance.h"
#include "swf/render/render_handler.h"

#include <cmath>

namespace
{
bool validNumber(int number) { return number >= 0 && number < DudodeZU::kControllerCount; }

const char* scriptMethod(int type)
{
	switch (type)
	{
	case DudodeZU::EVENT_FOCUS_IN:
		return "on_focus_in";
	case DudodeZU::EVENT_FOCUS_OUT:
		return "on_focus_out";
	case DudodeZU::EVENT_CLICKED:
		return "on_clicked";
	case DudodeZU::EVENT_PRESS:
		return "onPress";
	case DudodeZU::EVENT_RELEASE:
		return "onRelease";
	case DudodeZU::EVENT_RELEASE_OUTSIDE:
		return "onReleaseOutside";
	case DudodeZU::EVENT_ROLL_OVER:
		return "onRollOver";
	case DudodeZU::EVENT_ROLL_OUT:
		return "onRollOut";
	default:
		return nullptr;
	}
}

DudodeZU::Event makeEvent(vqswf::character* target, int type, float x, float y, int pressed, int number)
{
	DudodeZU::Event e;
	e.target = target;
	e.name = target ? target->get_name().c_str() : nullptr;
	e.type = type;
	e.x = x;
	e.y = y;
	e.pressed = pressed;
	e.controller = number;
	return e;
}

bool isEnabledSprite(vqswf::character* clip)
{
	return clip && clip->is(2) && static_cast<vqswf::sprite_instance*>(clip)->get_enabled();
}

// Pixels beyond this are no position on any screen; an int cannot always hold them.
const float kFarthestPixel = 1.0e8f;

bool usable(float v) { return std::isfinite(v) && std::fabs(v) < kFarthestPixel; }
} // namespace

void DudodeZU::SendEvent(Event& event)
{
	if (!m_eventListener)
		return;
	// the listener or the script may remove the clip from its movie
	vqswf::smart_ptr<vqswf::character> keep = event.target;
	m_eventListener->OnEvent(event);
	if (event.handled)
		return;
	if (const char* method = scriptMethod(event.type))
		InvokeASCallback(keep.get_ptr(), method, nullptr, 0);
}

void DudodeZU::sendTypedEvent(vqswf::character* target, int type, float x, float y, int pressed, int number)
{
	Event e = makeEvent(target, type, x, y, pressed, number);
	SendEvent(e);
}

bool DudodeZU::askListener(Event& event) { return !m_eventListener || m_eventListener->CanHandleEvent(event); }

const DudodeZU::Controller& DudodeZU::GetController(int number) const
{
	static const Controller s_none;
	return validNumber(number) ? m_controllers[number] : s_none;
}

void DudodeZU::SetControllerEnabled(int number, bool enabled)
{
	if (validNumber(number))
		m_controllers[number].enabled = enabled;
}

void DudodeZU::SetCursor(const char* path, int number)
{
	if (validNumber(number))
		m_controllers[number].cursor = Find(path);
}

void DudodeZU::SetFocus(const char* path, int number) { SetFocus(Find(path), number); }

void DudodeZU::SetFocus(vqswf::character* clip, int number)
{
	if (!validNumber(number))
		return;
	Controller& c = m_controllers[number];
	if (c.focus == clip)
		return;
	vqswf::smart_ptr<vqswf::character> keep = clip;
	vqswf::smart_ptr<vqswf::character> old = c.focus;
	if (isEnabledSprite(old.get_ptr()))
	{
		PlayAnim(old.get_ptr(), "focus_out", 0);
		sendTypedEvent(old.get_ptr(), EVENT_FOCUS_OUT, 0, 0, 0, number);
	}
	c.focus = clip;
	if (!clip)
		return;
	Event e = makeEvent(clip, EVENT_FOCUS_IN, 0, 0, 0, number);
	if (!askListener(e))
	{
		c.focus = nullptr;
		return;
	}
	PlayAnim(clip, "focus_in", 0);
	SendEvent(e);
}

void DudodeZU::UpdateCursor(Cursor& cursor, int number)
{
	if (!validNumber(number) || !m_root)
		return;
	Controller& c = m_controllers[number];
	vqswf::smart_ptr<vqswf::root> root = m_root;

	// movie pixels: the movie's frame over the area the pointer is mapped through
	float width = 0;
	float height = 0;
	if (vqswf::movie_def_impl* def = root->get_movie_definition())
	{
		const vqswf::rect& frame = def->get_frame_size();
		width = (frame.x_max - frame.x_min) / 20.0f;
		height = (frame.y_max - frame.y_min) / 20.0f;
	}
	vqswf::render_handler* handler = vqswf::get_render_handler();
	const int orientation = handler ? handler->get_orientation() : 0;
	if (orientation == 1 || orientation == 3)
	{
		const float w = width;
		width = height;
		height = w;
	}
	int x0 = 0, y0 = 0, areaWidth = 0, areaHeight = 0;
	root->get_display_bounds(&x0, &y0, &areaWidth, &areaHeight);
	const float px = (cursor.x - static_cast<float>(x0)) / (static_cast<float>(areaWidth) / width);
	const float py = (cursor.y - static_cast<float>(y0)) / (static_cast<float>(areaHeight) / height);

	if (vqswf::character* follower = c.cursor.get_ptr())
	{
		vqswf::matrix m;
		m.set_scale_rotation(1.0f, 1.0f, cursor.angle);
		m.m_[0][2] = std::isfinite(px * 20.0f) ? px * 20.0f : 0.0f;
		m.m_[1][2] = std::isfinite(py * 20.0f) ? py * 20.0f : 0.0f;
		follower->set_matrix(m);
	}
	if (!c.enabled || !GetContext() || ((m_inputBehavior & INPUT_LOCK_DURING_CLICK) && c.clicked))
		return;
	// an empty frame or area maps the pointer nowhere: this frame has no pointer
	if (!usable(px) || !usable(py))
		return;
	root->notify_mouse_state(static_cast<int>(px), static_cast<int>(py), 0);

	const bool justPressed = cursor.pressed && !c.lastPressed;
	const bool moved = cursor.pressed && (cursor.x != c.lastX || cursor.y != c.lastY);
	const bool released = !cursor.pressed && c.lastPressed;

	vqswf::character* surface = (m_inputBehavior & INPUT_HIT_WHOLE_MOVIE) ? GetFlashRoot() : GetContext();
	vqswf::smart_ptr<vqswf::character> hit =
	    surface ? surface->get_topmost_mouse_entity(px * 20.0f, py * 20.0f) : nullptr;
	// the player also answers plain pictures under the pointer: only what takes
	// pointer events is a hit
	if (hit && !hit->can_handle_mouse_event())
		hit = nullptr;

	if (!c.dragged && (justPressed || !(m_inputBehavior & INPUT_FOCUS_ON_PRESS)))
		SetFocus(hit.get_ptr(), number);
	if ((justPressed || released) && c.clicked != c.focus.get_ptr())
		c.clicked = nullptr;
	if (c.dragged && !CanHandleMouseEvent(c.dragged.get_ptr()))
		c.dragged = nullptr;

	if (hit != c.hover)
	{
		vqswf::smart_ptr<vqswf::character> old = c.hover;
		if (old && CanHandleMouseEvent(old.get_ptr()))
		{
			const vqswf::point local = GetLocalPosition(old.get_ptr(), px, py);
			Event e = makeEvent(old.get_ptr(), EVENT_ROLL_OUT, local.x, local.y, cursor.pressed, number);
			if (askListener(e))
				SendEvent(e);
		}
		if (hit && CanHandleMouseEvent(hit.get_ptr()))
		{
			const vqswf::point local = GetLocalPosition(hit.get_ptr(), px, py);
			Event e = makeEvent(hit.get_ptr(), EVENT_ROLL_OVER, local.x, local.y, cursor.pressed, number);
			if (askListener(e))
				SendEvent(e);
		}
		c.hover = hit;
	}

	vqswf::smart_ptr<vqswf::character> focus = c.focus;
	if (focus && CanHandleMouseEvent(focus.get_ptr()))
	{
		vqswf::point local;
		focus->get_world_matrix().transform_by_inverse(&local, vqswf::point(px * 20.0f, py * 20.0f));
		const bool keepFocus = (m_inputBehavior & INPUT_KEEP_FOCUS) != 0;
		if (justPressed)
		{
			if (keepFocus || hit)
			{
				PlayAnim(focus.get_ptr(), "pressed", 0);
				sendTypedEvent(focus.get_ptr(), EVENT_PRESS, local.x, local.y, cursor.pressed, number);
			}
			else
				ResetFocus(number);
		}
		else if (released)
		{
			if (!keepFocus && hit != focus)
			{
				sendTypedEvent(focus.get_ptr(), EVENT_RELEASE_OUTSIDE, local.x, local.y, cursor.pressed, number);
				ResetFocus(number);
			}
			else
			{
				Event e = makeEvent(focus.get_ptr(), EVENT_RELEASE, local.x, local.y, cursor.pressed, number);
				if (askListener(e))
				{
					bool animated = PlayAnim(focus.get_ptr(), "released", 0);
					if (!animated)
						animated = PlayAnim(focus.get_ptr(), "clicked", 0);
					SendEvent(e);
					if (animated)
						c.clicked = focus;
					else
						sendTypedEvent(focus.get_ptr(), EVENT_CLICKED, local.x, local.y, 0, number);
				}
			}
			c.dragged = nullptr;
		}
		else if (moved)
		{
			sendTypedEvent(focus.get_ptr(), EVENT_DRAG, local.x, local.y, cursor.pressed, number);
			c.dragged = focus;
		}
		else if (!keepFocus && !hit && !c.dragged)
			ResetFocus(number);
	}

	c.lastX = cursor.x;
	c.lastY = cursor.y;
	c.lastAngle = cursor.angle;
	c.lastPressed = cursor.pressed;
}

void DudodeZU::UpdateInput(int flags, int number)
{
	if (!validNumber(number))
		return;
	Controller& c = m_controllers[number];
	vqswf::smart_ptr<vqswf::character> focus = c.focus;
	if (!focus || !flags || c.clicked)
		return;
	Event e = makeEvent(focus.get_ptr(), EVENT_NAVIGATE, 0, 0, 0, number);
	e.flags = flags;
	SendEvent(e);
	if (e.handled)
		return;

	const float vertical = (flags & (NAV_UP | NAV_DOWN)) ? 1.0f : 10.0f;
	const float horizontal = (flags & (NAV_LEFT | NAV_RIGHT)) ? 1.0f : 10.0f;
	const vqswf::matrix from = focus->get_world_matrix();
	enum
	{
		UP,
		DOWN,
		LEFT,
		RIGHT
	};
	vqswf::smart_ptr<vqswf::character> choice[4];
	float best[4] = {2147483648.0f, 2147483648.0f, 2147483648.0f, 2147483648.0f};
	CharacterIterator& candidates = FindCharacters(GetContext(), "btn", COLLECT_VISIBLE | COLLECT_ENABLED);
	for (int i = 0; i < candidates.size(); ++i)
	{
		const vqswf::matrix to = candidates[i]->get_world_matrix();
		const float dy = (to.m_[1][2] - from.m_[1][2]) * vertical;
		const float dx = (to.m_[0][2] - from.m_[0][2]) * horizontal;
		const float d = dy * dy + dx * dx;
		// a difference under one twip is level with the focus: no step that way
		const bool vertically = std::fabs(dy) >= 1.0f;
		const bool horizontally = std::fabs(dx) >= 1.0f;
		const int direction[4] = {dy < 0 && vertically, dy > 0 && vertically, dx < 0 && horizontally,
		                          dx > 0 && horizontally};
		for (int k = 0; k < 4; ++k)
			if (direction[k] && d < best[k])
			{
				best[k] = d;
				choice[k] = candidates[i];
			}
	}
	if ((flags & NAV_UP) && choice[UP])
		SetFocus(choice[UP].get_ptr(), number);
	else if ((flags & NAV_DOWN) && choice[DOWN])
		SetFocus(choice[DOWN].get_ptr(), number);
	else if ((flags & NAV_LEFT) && choice[LEFT])
		SetFocus(choice[LEFT].get_ptr(), number);
	else if ((flags & NAV_RIGHT) && choice[RIGHT])
		SetFocus(choice[RIGHT].get_ptr(), number);
	else if ((flags & NAV_ACTIVATE) && m_eventListener)
	{
		PlayAnim(focus.get_ptr(), "clicked", 0);
		c.clicked = focus;
	}
}

#include "game/input/TouchScreenBase.h"

TouchScreenBase::TouchScreenBase() : Now(0), Queue(), Head(0), Count(0) {}

TouchScreenBase::~TouchScreenBase() {}

int TouchScreenBase::GetCursorDisplacementX(bool) { return 0; }

int TouchScreenBase::GetCursorDisplacementY(bool) { return 0; }

TouchScreenBase::Region TouchScreenBase::getDimension() const
{
	return Region(getLeftBound(), getTopBound(), getRightBound(), getBottomBound());
}

void TouchScreenBase::getDimension(Region& out) const { out = getDimension(); }

TouchScreenBase::TouchMap::const_iterator TouchScreenBase::GetTouchListBegin() const { return Touches.begin(); }

TouchScreenBase::TouchMap::const_iterator TouchScreenBase::GetTouchListEnd() const { return Touches.end(); }

void TouchScreenBase::touchBegan(const Point& position, long id) { queue(TOUCH_BEGAN, position, id); }

void TouchScreenBase::touchMoved(const Point& position, long id) { queue(TOUCH_MOVED, position, id); }

void TouchScreenBase::touchEnded(const Point& position, long id) { queue(TOUCH_ENDED, position, id); }

void TouchScreenBase::touchCancelled(const Point& position, long id) { queue(TOUCH_CANCELLED, position, id); }

void TouchScreenBase::queue(int type, const Point& position, long id)
{
	_TouchEvent event;
	event.type = type;
	event.id = id;
	event.x = position.X;
	event.y = position.Y;
	TouchEventListAddAtBack(event);
}

bool TouchScreenBase::TouchEventListAddAtBack(const _TouchEvent& event)
{
	if (Count >= QUEUE_SIZE)
		return false;
	Queue[(Head + Count) % QUEUE_SIZE] = event;
	++Count;
	return true;
}

const TouchScreenBase::_TouchEvent* TouchScreenBase::TouchEventListGetFront() const
{
	return Count ? &Queue[Head] : nullptr;
}

void TouchScreenBase::TouchEventListRemoveFromFront()
{
	if (!Count)
		return;
	Head = (Head + 1) % QUEUE_SIZE;
	--Count;
}

TouchScreenBase::Point TouchScreenBase::regionPoint(const _TouchPointInfo& touch) const
{
	return Point(touch.x, touch.y);
}

bool TouchScreenBase::isRegionPressed(const Region& region) const { return getTouchIDInRegion(region) != -1; }

long TouchScreenBase::getTouchIDInRegion(const Region& region) const
{
	for (const auto& entry : Touches)
	{
		if (!entry.second.pressed)
			continue;
		const Point p = regionPoint(entry.second);
		if (region.topLeft.X <= p.X && p.X <= region.bottomRight.X && region.topLeft.Y <= p.Y &&
			p.Y <= region.bottomRight.Y)
			return entry.first;
	}
	return -1;
}

bool TouchScreenBase::getTouchPoint(long id, Point& out) const
{
	const _TouchPointInfo* info = getTouchPointInfo(id);
	if (!info || !info->pressed)
		return false;
	out = Point(info->x, info->y);
	return true;
}

const TouchScreenBase::_TouchPointInfo* TouchScreenBase::getTouchPointInfo(long id) const
{
	const auto found = Touches.find(id);
	return found == Touches.end() ? nullptr : &found->second;
}

TouchScreenBase::Point TouchScreenBase::getTouchDisplacement(long id) const
{
	const _TouchPointInfo* info = getTouchPointInfo(id);
	if (!info || !info->pressed)
		return Point(0, 0);
	return Point((short)(info->x - info->prevX), (short)(info->y - info->prevY));
}

void TouchScreenBase::ProcessTouchEvent(const _TouchEvent& event)
{
	auto found = Touches.find(event.id);
	if (event.type == TOUCH_BEGAN)
	{
		if (found == Touches.end())
		{
			_TouchPointInfo fresh = {};
			fresh.id = (int)event.id;
			fresh.first = Touches.empty();
			found = Touches.emplace(event.id, fresh).first;
		}
		else
			found->second.first = false;
		_TouchPointInfo& t = found->second;
		t.x = t.prevX = event.x;
		t.y = t.prevY = event.y;
		t.time = Now;
		t.pressed = true;
		t.held = false;
		++t.beginCount;
		return;
	}
	if (found == Touches.end())
		return;
	_TouchPointInfo& t = found->second;
	switch (event.type)
	{
	case TOUCH_MOVED:
		t.x = event.x;
		t.y = event.y;
		t.time = Now;
		break;
	case TOUCH_ENDED:
	case TOUCH_CANCELLED:
		t.prevX = t.x;
		t.prevY = t.y;
		t.x = event.type == TOUCH_ENDED ? event.x : -100;
		t.y = event.type == TOUCH_ENDED ? event.y : -100;
		t.time = Now;
		t.pressed = false;
		break;
	default:
		break;
	}
}

void TouchScreenBase::update(int now)
{
	Now = now;
	for (auto it = Touches.begin(); it != Touches.end();)
	{
		_TouchPointInfo& t = it->second;
		t.prevX = t.x;
		t.prevY = t.y;
		const bool stale = now - t.time > CLEAN_UP_DELAY;
		if (t.pressed && stale)
			t.held = true;
		if (!t.pressed && stale)
			it = Touches.erase(it);
		else
			++it;
	}

	// a press and its release never fall into the same frame
	int firstKind = -1;
	while (const _TouchEvent* event = TouchEventListGetFront())
	{
		if (event->type == TOUCH_BEGAN || event->type == TOUCH_ENDED)
		{
			if (firstKind == -1)
				firstKind = event->type;
			else if (event->type != firstKind)
				break;
		}
		const _TouchEvent current = *event;
		TouchEventListRemoveFromFront();
		ProcessTouchEvent(current);
	}
}

void TouchScreenBase::Reset()
{
	Head = 0;
	Count = 0;
	Touches.clear();
}

void TouchScreenBase::clear() { Touches.clear(); }

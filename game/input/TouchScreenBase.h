#ifndef GAME_INPUT_TOUCHSCREENBASE_H_INCLUDED
#define GAME_INPUT_TOUCHSCREENBASE_H_INCLUDED

#include "engine/core/rect.h"
#include "engine/core/vector2d.h"

#include <map>

//! The touch screen: queues the device's finger events and, once per frame,
//! turns them into a table of touches by finger id. A quick tap stays visible
//! for at least one frame and a lifted finger's record for CLEAN_UP_DELAY ms.
class TouchScreenBase
{
public:
	enum
	{
		CLEAN_UP_DELAY = 300,
		QUEUE_SIZE = 256
	};

	enum TouchEventType
	{
		TOUCH_BEGAN = 0,
		TOUCH_ENDED = 1,
		TOUCH_MOVED = 2,
		TOUCH_CANCELLED = 3
	};

	struct _TouchEvent
	{
		int type;
		long id;
		short x;
		short y;
	};

	struct _TouchPointInfo
	{
		int id;
		short x, y;
		short prevX, prevY;
		int time;
		bool pressed;
		bool held;
		int beginCount;
		bool first;
	};

	typedef std::map<long, _TouchPointInfo> TouchMap;
	typedef ruv::core::vector2d<short> Point;
	typedef ruv::core::rect<float> Region;

	TouchScreenBase();
	virtual ~TouchScreenBase();

	virtual int GetCursorDisplacementX(bool reset);
	virtual int GetCursorDisplacementY(bool reset);
	virtual short getLeftBound() const = 0;
	virtual short getRightBound() const = 0;
	virtual short getTopBound() const = 0;
	virtual short getBottomBound() const = 0;
	virtual Region getDimension() const;
	virtual void getDimension(Region& out) const;
	virtual TouchMap::const_iterator GetTouchListBegin() const;
	virtual TouchMap::const_iterator GetTouchListEnd() const;
	virtual void touchBegan(const Point& position, long id);
	virtual void touchMoved(const Point& position, long id);
	virtual void touchEnded(const Point& position, long id);
	virtual void touchCancelled(const Point& position, long id);
	virtual bool isRegionPressed(const Region& region) const;
	virtual long getTouchIDInRegion(const Region& region) const;
	//! The position of a pressed finger; false when it is not pressed.
	virtual bool getTouchPoint(long id, Point& out) const;
	//! The record of a finger (also after release while it exists); null for none.
	virtual const _TouchPointInfo* getTouchPointInfo(long id) const;
	virtual Point getTouchDisplacement(long id) const;

	bool TouchEventListAddAtBack(const _TouchEvent& event);
	const _TouchEvent* TouchEventListGetFront() const;
	void TouchEventListRemoveFromFront();
	int TouchEventCount() const { return Count; }

	void update(int now);
	void Reset();
	void clear();
	void ClearKeyPresses() {}

protected:
	//! The point that region tests use for a touch.
	virtual Point regionPoint(const _TouchPointInfo& touch) const;
	void ProcessTouchEvent(const _TouchEvent& event);
	void queue(int type, const Point& position, long id);

	TouchMap Touches;
	int Now;
	_TouchEvent Queue[QUEUE_SIZE];
	int Head;
	int Count;
};

#endif

#ifndef GAME_INPUT_TOUCHSCREENRIRUPRE_H_INCLUDED
#define GAME_INPUT_TOUCHSCREENRIRUPRE_H_INCLUDED

#include "engine/os/IEventReceiver.h"
#include "game/input/TouchScreenBase.h"

//! The phone's touch screen over its screen rectangle. Engine mouse events that
//! reach the application queue the same events as the device's finger calls.
class TouchScreenRiruPre : public TouchScreenBase, public ruv::IEventReceiver
{
public:
	//! Bounds in the order left, top, right, bottom, cut to integers.
	TouchScreenRiruPre(float left, float top, float right, float bottom);
	~TouchScreenRiruPre() override;

	short getLeftBound() const override { return Left; }
	short getRightBound() const override { return Right; }
	short getTopBound() const override { return Top; }
	short getBottomBound() const override { return Bottom; }

	bool OnEvent(const ruv::SEvent& event) override;

	using TouchScreenBase::touchBegan;
	using TouchScreenBase::touchCancelled;
	using TouchScreenBase::touchEnded;
	using TouchScreenBase::touchMoved;
	void touchBegan(float x, float y, double time, int, float, float, long id);
	void touchMoved(float x, float y, double time, int, float, float, long id);
	void touchEnded(float x, float y, double time, int, float, float, long id);
	void touchCancelled(float x, float y, double time, int, float, float, long id);

protected:
	//! The phone's controls are laid out 80 pixels off the touch coordinates.
	Point regionPoint(const _TouchPointInfo& touch) const override;

private:
	short Left;
	short Right;
	short Top;
	short Bottom;
	//! one flag for all fingers: after any lift, motions wait for the next press
	bool Pressed;
};

#endif

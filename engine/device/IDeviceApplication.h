#ifndef RUV_DEVICE_IDEVICEAPPLICATION_H_INCLUDED
#define RUV_DEVICE_IDEVICEAPPLICATION_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{

//! What the device asks of the game's application: pausing when the window
//! loses focus, and the touches for the game's touch screen and for the
//! community UI. The engine never includes game code; the game registers its
//! application here at start-up, and with nothing registered the device skips
//! these calls.
class IDeviceApplication
{
public:
	virtual ~IDeviceApplication() {}

	//! The window lost focus.
	virtual void Pause() = 0;

	//! A finger went down, moved or lifted at a landscape point (x, y).
	virtual void touchBegan(s16 x, s16 y, long id) = 0;
	virtual void touchMoved(s16 x, s16 y, long id) = 0;
	virtual void touchEnded(s16 x, s16 y, long id) = 0;

	//! The unrotated point for the community UI, and whether the finger is down.
	virtual void handleTouchVido(f32 x, f32 y, bool pressed) = 0;
};

//! The application the device calls; null until the game registers one.
IDeviceApplication* getDeviceApplication();
void setDeviceApplication(IDeviceApplication* application);

} // namespace ruv

#endif

#ifndef RUV_DEVICE_IEVENTRECEIVER_H_INCLUDED
#define RUV_DEVICE_IEVENTRECEIVER_H_INCLUDED

#include "engine/os/SEvent.h"

namespace ruv
{

//! Anything that takes engine events.
class IEventReceiver
{
public:
	virtual ~IEventReceiver() {}

	//! True when the receiver absorbed the event, which ends its dispatch.
	virtual bool OnEvent(const SEvent& event) = 0;
};

} // namespace ruv

#endif

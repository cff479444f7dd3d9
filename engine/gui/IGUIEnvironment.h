#ifndef RUV_GUI_IGUIENVIRONMENT_H_INCLUDED
#define RUV_GUI_IGUIENVIRONMENT_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{

class IEventReceiver;
struct SEvent;

namespace gui
{

//! The GUI root: takes the user's input and hands its own events to the user
//! receiver.
class IGUIEnvironment : public virtual IReferenceCounted
{
public:
	virtual ~IGUIEnvironment() {}

	//! True when the GUI absorbed the event.
	virtual bool postEventFromUser(const SEvent& event) = 0;
	//! The receiver the GUI hands its own events to; not owned.
	virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_OS_ICURSORCONTROL_H_INCLUDED
#define RUV_OS_ICURSORCONTROL_H_INCLUDED

#include "engine/core/IReferenceCounted.h"
#include "engine/core/position2d.h"
#include "engine/core/rect.h"

namespace ruv
{
namespace gui
{

//! The pointer: where the last touch was, and the platform cursor.
class ICursorControl : public virtual IReferenceCounted
{
public:
	virtual void setVisible(bool visible) = 0;
	virtual bool isVisible() const = 0;
	//! Relative position, 0 to 1 on each axis of the window.
	virtual void setPosition(const core::position2d<f32>& pos) = 0;
	virtual void setPosition(f32 x, f32 y) = 0;
	virtual void setPosition(const core::position2d<s32>& pos) = 0;
	virtual void setPosition(s32 x, s32 y) = 0;
	virtual core::position2d<s32> getPosition() = 0;
	virtual core::position2d<f32> getRelativePosition() = 0;
	virtual void setReferenceRect(core::rect<s32>* rect = nullptr) = 0;
	virtual ~ICursorControl() {}
};

} // namespace gui
} // namespace ruv

#endif

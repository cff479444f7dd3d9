#ifndef RUV_WIDGETS_GUISELFHOLD_H_INCLUDED
#define RUV_WIDGETS_GUISELFHOLD_H_INCLUDED

#include "engine/core/IReferenceCounted.h"

namespace ruv
{
namespace gui
{

//! Keeps a widget alive for the rest of a handler that reports to its parent
//! or removes itself: the parent may drop it meanwhile. Declare it first, so
//! that it is released last and nothing touches the widget after.
class GUISelfHold
{
public:
	explicit GUISelfHold(IReferenceCounted* object) : Object(object) { Object->grab(); }
	~GUISelfHold() { Object->drop(); }
	GUISelfHold(const GUISelfHold&) = delete;
	GUISelfHold& operator=(const GUISelfHold&) = delete;

private:
	IReferenceCounted* Object;
};

} // namespace gui
} // namespace ruv

#endif

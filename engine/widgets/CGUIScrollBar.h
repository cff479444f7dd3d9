#ifndef RUV_WIDGETS_CGUISCROLLBAR_H_INCLUDED
#define RUV_WIDGETS_CGUISCROLLBAR_H_INCLUDED

#include "engine/gui/IGUIScrollBar.h"

namespace ruv
{
namespace gui
{

//! A scroll bar; it keeps its direction.
class CGUIScrollBar : public IGUIScrollBar
{
public:
	CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, bool noclip = false);

private:
	bool Horizontal;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUITAB_H_INCLUDED
#define RUV_WIDGETS_CGUITAB_H_INCLUDED

#include "engine/gui/IGUITab.h"

namespace ruv
{
namespace gui
{

//! One tab; it keeps its number.
class CGUITab : public IGUITab
{
public:
	CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id);

private:
	s32 Number;
};

} // namespace gui
} // namespace ruv

#endif

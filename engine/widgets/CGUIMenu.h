#ifndef RUV_WIDGETS_CGUIMENU_H_INCLUDED
#define RUV_WIDGETS_CGUIMENU_H_INCLUDED

#include "engine/widgets/CGUIContextMenu.h"

namespace ruv
{
namespace gui
{

//! A menu bar.
class CGUIMenu : public CGUIContextMenu
{
public:
	CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
};

} // namespace gui
} // namespace ruv

#endif

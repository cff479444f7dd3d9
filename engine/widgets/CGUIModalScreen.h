#ifndef RUV_WIDGETS_CGUIMODALSCREEN_H_INCLUDED
#define RUV_WIDGETS_CGUIMODALSCREEN_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A plain element covering its whole parent, under which modal dialogs go.
class CGUIModalScreen : public IGUIElement
{
public:
	CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id);
};

} // namespace gui
} // namespace ruv

#endif

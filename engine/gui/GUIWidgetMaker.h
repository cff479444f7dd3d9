#ifndef RUV_GUI_GUIWIDGETMAKER_H_INCLUDED
#define RUV_GUI_GUIWIDGETMAKER_H_INCLUDED

#include "engine/core/rect.h"
#include "engine/gui/EGUIElementTypes.h"

namespace ruv
{
namespace gui
{

class IGUIElement;
class IGUIEnvironment;

//! The constructor arguments of a widget; each type reads the fields it has.
struct SGUIWidgetArgs
{
	IGUIEnvironment* Environment = nullptr;
	IGUIElement* Parent = nullptr;
	s32 ID = -1;
	core::rect<s32> Rect;
	//! text, title or caption
	const wchar_t* Text = nullptr;
	//! a message box's text
	const wchar_t* Text2 = nullptr;
	//! a message box's flags, a tab's number
	s32 Number = 0;
	//! the widget's flags in constructor order (no-clip, checked, border, horizontal...)
	bool Flag1 = false;
	bool Flag2 = false;
	bool Flag3 = false;
};

//! Makes a widget of one of the 22 types, attached to args.Parent, with its
//! construction reference; null for any other type.
typedef IGUIElement* (*GUIWidgetMaker)(EGUI_ELEMENT_TYPE type, const SGUIWidgetArgs& args);

//! The widgets sit above the GUI environment, which makes them through the
//! maker they register here at start-up; without one it makes no widgets.
void setGUIWidgetMaker(GUIWidgetMaker maker);
GUIWidgetMaker getGUIWidgetMaker();

} // namespace gui
} // namespace ruv

#endif

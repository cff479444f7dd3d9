#ifndef RUV_WIDGETS_GUIDIALOGPARTS_H_INCLUDED
#define RUV_WIDGETS_GUIDIALOGPARTS_H_INCLUDED

// What the colour and file dialogs share: their place in the parent, their
// close, OK and Cancel buttons, their drag (the window's too) and their title bar.

#include "engine/gui/IGUIElement.h"

namespace ruv
{
struct SEvent;
namespace gui
{

class IGUIButton;

//! A rectangle of the size centred in parent's area; at 0, 0 without a parent.
core::rect<s32> centredInParent(IGUIElement* parent, s32 width, s32 height);

//! The close, OK and Cancel buttons at the dialog's upper right, each held by a
//! reference of the dialog's own; without a skin the window button width 15 and
//! the texts "Close", "OK" and "Cancel".
void addDialogButtons(IGUIElement* dialog, IGUIButton*& close, IGUIButton*& ok, IGUIButton*& cancel);

//! What a press and a release do besides starting and ending a drag.
enum EDialogDragFocus
{
	//! the press takes the focus
	EDDF_TAKE_FOCUS,
	//! the press takes the focus, the release gives it up
	EDDF_TAKE_AND_RELEASE_FOCUS,
	//! the press brings the element to the front of its parent (the window)
	EDDF_BRING_TO_FRONT
};

//! The mouse part of a dialog's or window's drag: a press starts it, a release
//! ends it, a move inside the parent (its edges excluded) moves the element.
//! False for what the element does not handle here.
bool dragDialog(IGUIElement* dialog, const SEvent& event, core::position2d<s32>& dragStart, bool& dragging,
	EDialogDragFocus focus);

//! The window background with the title in the title bar; only the children without a skin.
void drawDialogFrame(IGUIElement* dialog);

} // namespace gui
} // namespace ruv

#endif

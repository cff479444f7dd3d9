#ifndef RUV_WIDGETS_CGUICOLORSELECTDIALOG_H_INCLUDED
#define RUV_WIDGETS_CGUICOLORSELECTDIALOG_H_INCLUDED

#include "engine/gui/IGUIColorSelectDialog.h"

namespace ruv
{
namespace gui
{

//! A colour selection dialog over its parent; its title is its text.
class CGUIColorSelectDialog : public IGUIColorSelectDialog
{
public:
	CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
};

} // namespace gui
} // namespace ruv

#endif

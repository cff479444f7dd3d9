#ifndef RUV_WIDGETS_CGUIFILEOPENDIALOG_H_INCLUDED
#define RUV_WIDGETS_CGUIFILEOPENDIALOG_H_INCLUDED

#include "engine/gui/IGUIFileOpenDialog.h"

namespace ruv
{
namespace gui
{

//! A file selection dialog over its parent; its title is its text.
class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
	CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
};

} // namespace gui
} // namespace ruv

#endif

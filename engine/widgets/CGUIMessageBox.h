#ifndef RUV_WIDGETS_CGUIMESSAGEBOX_H_INCLUDED
#define RUV_WIDGETS_CGUIMESSAGEBOX_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/widgets/CGUIWindow.h"

namespace ruv
{
namespace gui
{

//! A message box: a window with a caption, a message and button flags.
class CGUIMessageBox : public CGUIWindow
{
public:
	CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
		IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

private:
	core::stringw MessageText;
	s32 Flags;
};

} // namespace gui
} // namespace ruv

#endif

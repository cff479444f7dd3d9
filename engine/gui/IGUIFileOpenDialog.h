#ifndef RUV_GUI_IGUIFILEOPENDIALOG_H_INCLUDED
#define RUV_GUI_IGUIFILEOPENDIALOG_H_INCLUDED

#include "engine/gui/IGUIElement.h"

namespace ruv
{
namespace gui
{

//! A dialog for choosing a file.
class IGUIFileOpenDialog : public IGUIElement
{
public:
	IGUIFileOpenDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
		: IGUIElement(EGUIET_FILE_OPEN_DIALOG, environment, parent, id, rectangle)
	{
	}

	//! The full path of the file picked last; empty until one is picked.
	virtual const wchar_t* getFileName() const = 0;
};

} // namespace gui
} // namespace ruv

#endif

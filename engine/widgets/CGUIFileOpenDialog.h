#ifndef RUV_WIDGETS_CGUIFILEOPENDIALOG_H_INCLUDED
#define RUV_WIDGETS_CGUIFILEOPENDIALOG_H_INCLUDED

#include "engine/core/ruvString.h"
#include "engine/gui/IGUIFileOpenDialog.h"

namespace ruv
{
namespace io
{
class IFileList;
class IFileSystem;
} // namespace io
namespace gui
{

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

//! A movable dialog that browses the engine's file system: entering a directory
//! changes its working directory; OK with a picked file and Cancel report to the
//! parent and remove the dialog.
class CGUIFileOpenDialog : public IGUIFileOpenDialog
{
public:
	CGUIFileOpenDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id);
	~CGUIFileOpenDialog() override;

	bool OnEvent(const SEvent& event) override;
	void draw() override;
	const wchar_t* getFileName() const override;

	IGUIListBox* getFileBox() const { return FileBox; }
	IGUIStaticText* getFileNameText() const { return FileNameText; }
	IGUIButton* getOKButton() const { return OKButton; }
	IGUIButton* getCancelButton() const { return CancelButton; }
	IGUIButton* getCloseButton() const { return CloseButton; }

private:
	void fillListBox();
	void sendSelectedEvent();
	void sendCancelEvent();
	//! The full name of the listing's entry; empty outside the listing.
	core::stringw fullName(s32 index) const;

	core::position2d<s32> DragStart;
	core::stringw FileName;
	bool Dragging;
	IGUIButton* CloseButton;
	IGUIButton* OKButton;
	IGUIButton* CancelButton;
	IGUIListBox* FileBox;
	IGUIStaticText* FileNameText;
	io::IFileSystem* FileSystem;
	io::IFileList* FileList;
};

} // namespace gui
} // namespace ruv

#endif

#ifndef RUV_WIDGETS_CGUILISTBOX_H_INCLUDED
#define RUV_WIDGETS_CGUILISTBOX_H_INCLUDED

#include "engine/gui/IGUIListBox.h"

namespace ruv
{
namespace gui
{

//! A list box; it keeps its flags and the bank of its icons.
class CGUIListBox : public IGUIListBox
{
public:
	CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
		bool clip = true, bool drawBackground = false, bool moveOverSelect = false);
	~CGUIListBox() override;

	void setSpriteBank(IGUISpriteBank* bank) override;
	IGUISpriteBank* getSpriteBank() const { return IconBank; }

private:
	bool Clip;
	bool DrawBack;
	bool MoveOverSelect;
	IGUISpriteBank* IconBank;
};

} // namespace gui
} // namespace ruv

#endif

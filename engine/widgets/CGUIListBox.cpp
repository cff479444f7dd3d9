#include "engine/widgets/CGUIListBox.h"

#include "engine/gui/IGUISpriteBank.h"

namespace ruv
{
namespace gui
{

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
	bool clip, bool drawBackground, bool moveOverSelect)
	: IGUIListBox(environment, parent, id, rectangle), Clip(clip), DrawBack(drawBackground),
	  MoveOverSelect(moveOverSelect), IconBank(nullptr)
{
}

CGUIListBox::~CGUIListBox()
{
	if (IconBank)
		IconBank->drop();
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
	if (bank)
		bank->grab();
	if (IconBank)
		IconBank->drop();
	IconBank = bank;
}

} // namespace gui
} // namespace ruv

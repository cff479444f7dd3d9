#include "engine/widgets/CGUITable.h"

namespace ruv
{
namespace gui
{

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle, bool clip, bool drawBackground, bool moveOverSelect)
	: IGUITable(environment, parent, id, rectangle), Clip(clip), DrawBack(drawBackground), MoveOverSelect(moveOverSelect)
{}

} // namespace gui
} // namespace ruv

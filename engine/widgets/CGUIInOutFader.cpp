#include "engine/widgets/CGUIInOutFader.h"

namespace ruv
{
namespace gui
{

CGUIInOutFader::CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
	: IGUIInOutFader(environment, parent, id, rectangle)
{}

} // namespace gui
} // namespace ruv

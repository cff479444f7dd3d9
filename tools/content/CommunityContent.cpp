#include "tools/content/CommunityContent.h"

namespace kvcontent
{
namespace community
{

using namespace kvtest;

const menu::Button Community{
	menu::StartPage, "btn_community", 330, 175, 140, 40, {110, 40, 120}, {150, 60, 160}, {210, 100, 220}, nullptr};

void addPages(SwfMenuMovie& movie)
{
	for (SwfMenuPage& p : movie.pages)
		if (p.name == menu::StartPage)
		{
			SwfMenuButton b = menu::pageButton(Community, {SwfMenuCommand{"GoToVido", std::string(), std::string()}});
			b.label.text = "COMMUNITY";
			p.buttons.push_back(b);
		}
}

} // namespace community
} // namespace kvcontent

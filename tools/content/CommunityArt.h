#ifndef KV_TOOLS_CONTENT_COMMUNITYART_H_INCLUDED
#define KV_TOOLS_CONTENT_COMMUNITYART_H_INCLUDED

// The community UI's pictures: the frames of its sprite "menu" (pages, panels,
// buttons the size of their touch areas, text fields, boxes, icons) and its
// sprite "flag" (a flag a country). The screens draw a frame at 0, 0 where its
// picture carries its place on the page, and at a point of their own where it
// does not (an icon, a key, a scroll thumb). Words a button shows in its UI
// language are the screens' own, drawn over the picture; a picture carries
// only signs read in every language ("OK", arrows). The colours a test looks
// for are constants here.

#include "tools/writers/VidoResourceWriter.h"

#include <cstdint>

namespace kvcontent
{
namespace community
{
namespace art
{

//! The page behind everything, the panels on it, and the fields' inside.
const uint32_t Page = 0xFF17212Cu;
const uint32_t Panel = 0xFF23324Au;
const uint32_t PanelEdge = 0xFF4A6688u;
const uint32_t Field = 0xFF0B1118u;
const uint32_t FieldEdge = 0xFFA9BDD3u;
//! The top and bottom of a button's face, and its edge.
struct Look
{
	uint32_t top, bottom, edge;
};
extern const Look Blue, BluePressed, Green, GreenPressed, Red, RedPressed, Grey, Key, KeyPressed;
//! The chat's history: its light panel, and the bubbles of the user's own lines and of others'.
const uint32_t ChatPanel = 0xFFDCE3EAu;
const uint32_t OwnBubble = 0xFFCDE4FBu;
const uint32_t OtherBubble = 0xFFFFFFFFu;

//! The sprite "menu" of the community UI's pack, its few words in the pack's typeface.
kvtest::VidoSheetWriter menuSheet(const kvtest::VidoTypeface& face);
//! The sprite "flag": frame i the flag of country i (1 to 83) of the UI's
//! table, 78 x 53, its two letters on it.
kvtest::VidoSheetWriter flagSheet(const kvtest::VidoTypeface& face);

} // namespace art
} // namespace community
} // namespace kvcontent

#endif

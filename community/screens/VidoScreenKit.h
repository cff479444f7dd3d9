#ifndef VIDO_SCREENS_VIDO_SCREEN_KIT_H_INCLUDED
#define VIDO_SCREENS_VIDO_SCREEN_KIT_H_INCLUDED

// Small services the community screens share: their UI texts, user names
// compared as the service compares them, buttons' captions, a push that frees a
// screen the stack refused, pictures from Base64 replies into the picture cache,
// and the place of the button that closes a box laid over a page.

#include "community/graphics/VidoTouchEvent.h"

class CVidoASprite;
class VidoMenuItem;
class VidoState;
class VidoStateHandler;

namespace vido
{
class CGLImage;
class CVidoGraphics;

//! The text of a string id in the UI language.
char* UiText(int id);
//! User names are compared without regard to case; null never matches.
bool SameName(const char* a, const char* b);
//! Pushes the screen; a screen the stack refuses is deleted.
bool PushOrDelete(VidoStateHandler* handler, VidoState* screen);
//! Decodes Base64 PNG bytes into a new picture and stores them under the local
//! file name; null when nothing decodes.
CGLImage* DecodePicture(const char* base64, int length, const char* fileName);
//! An avatar reply (one character, then the Base64 PNG) as a picture cached
//! under "<avatar id>.png"; an empty picture when the reply holds none.
CGLImage* DecodeAvatarReply(const char* data, int length, const char* avatarId);

//! Gives a button the text of a string id, in the UI language, in the middle
//! of its picture, wrapped at width: a coloured block alone says nothing.
void CentreCaption(::VidoMenuItem* item, int id, int font, int width);

//! The button that closes a box laid over a page (a panel a tap outside also
//! closes): in the box's top right corner, where the pack's picture of the box
//! shows it.
inline _TouchRect CloseButton(const _TouchRect& box)
{
	const short width = 44, height = 32;
	_TouchRect r;
	r.Set(static_cast<short>(box.x + box.width - width - 6), static_cast<short>(box.y + 5), width, height);
	return r;
}

//! Starts a new 2D pass over the page drawn so far and dims it with the
//! background frame (frame 0) in half-alpha black, for a panel drawn on top.
void DimPage(CVidoGraphics* g, ::CVidoASprite* sprite);

} // namespace vido

#endif

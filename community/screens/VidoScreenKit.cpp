#include "community/screens/VidoScreenKit.h"

#include "community/graphics/Base64.h"
#include "community/graphics/CGLImage.h"
#include "community/graphics/CVidoASprite.h"
#include "community/graphics/CVidoFont.h"
#include "community/graphics/CVidoGraphics.h"
#include "community/graphics/StringManager.h"
#include "community/screens/VidoMenu.h"
#include "community/screens/VidoState.h"
#include "community/screens/VidoStateHandler.h"
#include "online/port/QuillonDebug.h"
#include "online/port/QuillonPort.h"

#include <cstdio>

namespace vido
{

char* UiText(int id) { return GetString(id, -1); }

void CentreCaption(::VidoMenuItem* item, int id, int font, int width)
{
	if (!item)
		return;
	const vido::_TouchRect& r = item->GetRect();
	item->SetTitle(UiText(id));
	item->SetFont(font, -1);
	item->SetTitlePos(r.width / 2, r.height / 2, CVidoFont::ANCHOR_HCENTER | CVidoFont::ANCHOR_VCENTER, width);
}

bool SameName(const char* a, const char* b) { return a && b && QL_API_STRICMP(a, b, -1) == 0; }

bool PushOrDelete(VidoStateHandler* handler, VidoState* screen)
{
	if (handler && handler->PushVidoState(screen))
		return true;
	delete screen;
	// the screen registered itself with the shared services when it was made:
	// the current screen takes them back, or their next reply reaches freed memory
	if (VidoState* current = handler ? handler->GetCurState() : nullptr)
		current->RegisterOnlineObject();
	return false;
}

CGLImage* DecodePicture(const char* base64, int length, const char* fileName)
{
	if (!base64 || length <= 0)
		return nullptr;
	char* bytes = nullptr;
	int size = 0;
	base64_decode(base64, length, bytes, size);
	CGLImage* image = nullptr;
	if (bytes && size > 0)
	{
		image = new CGLImage(bytes, size);
		// the picture is shown all the same; it is fetched again next time
		if (!VidoState::SaveFileToLocal(const_cast<char*>(fileName), bytes, size))
			QL_DEBUG_OUT("[VidoState] picture %s not kept in the cache\n", fileName ? fileName : "");
	}
	delete[] bytes;
	return image;
}

CGLImage* DecodeAvatarReply(const char* data, int length, const char* avatarId)
{
	char name[VidoState::MAX_LOCAL_NAME + 8];
	std::snprintf(name, sizeof(name), "%s.png", avatarId ? avatarId : "");
	const bool named = avatarId && avatarId[0];
	CGLImage* image = data && length > 1 ? DecodePicture(data + 1, length - 1, named ? name : nullptr) : nullptr;
	return image ? image : new CGLImage();
}

void DimPage(CVidoGraphics* g, ::CVidoASprite* sprite)
{
	g->EndDraw2D();
	g->BeginDraw2D(320, 480);
	g->EnableTextureBlend(true);
	g->SetARGBColor(0x80000000u);
	if (sprite)
		sprite->PaintFrame(g, 0, 0, 0, 0);
	g->EnableTextureBlend(false);
}

} // namespace vido

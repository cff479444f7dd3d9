#include "community/screens/VidoGameInfo.h"

#include "community/graphics/CGLImage.h"
#include "community/screens/VidoStateTrophy.h"
#include "community/screens/VidoText.h"

VidoGameInfo::~VidoGameInfo()
{
	delete icon;
	delete[] trophies;
}

void VidoGameInfo::SetName(const char* text) { vido::CopyText(name, sizeof(name), text); }

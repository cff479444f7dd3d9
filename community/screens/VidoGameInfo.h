#ifndef VIDO_SCREENS_VIDO_GAME_INFO_H_INCLUDED
#define VIDO_SCREENS_VIDO_GAME_INFO_H_INCLUDED

// One entry of a user's game list: its name, product id, trophy figure, icon
// and, once received, the game's trophy records.

struct TrophyInfo;

namespace vido
{
class CGLImage;
}

struct VidoGameInfo
{
	enum
	{
		NAME_SIZE = 64
	};

	char name[NAME_SIZE] = {};
	int productId = 0;
	int trophyFigure = 0;
	vido::CGLImage* icon = nullptr;
	//! A new[] array of trophyCount records, or null.
	TrophyInfo* trophies = nullptr;
	int trophyCount = 0;

	VidoGameInfo() = default;
	~VidoGameInfo();
	VidoGameInfo(const VidoGameInfo&) = delete;
	VidoGameInfo& operator=(const VidoGameInfo&) = delete;

	//! Copies a name, cut to 63 characters.
	void SetName(const char* text);
};

#endif

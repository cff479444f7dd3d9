#ifndef GAME_HUD_DUDODEZU_H_INCLUDED
#define GAME_HUD_DUDODEZU_H_INCLUDED

namespace vqswf
{
class player_context;
} // namespace vqswf

//! Helpers around the SWF player's movies.
class DudodeZU
{
public:
	//! Uploads the loaded movie's textures.
	static void ForceTexturesToVRAM(bool all, vqswf::player_context* context);

	static int s_uploads;
};

#endif

#ifndef GAME_HUD_MENUSOUNDS_H_INCLUDED
#define GAME_HUD_MENUSOUNDS_H_INCLUDED

#include "game/menu/MenuBase.h"

//! The page ("SOUNDS") that answers the movie's playlist command.
class MenuSounds : public MenuBase
{
public:
	MenuSounds();

	void OnFSCommand(const char* command, const char* argument) override;
	void ProcessLocalization() override { MenuBase::ProcessLocalization(); }

	int GetPlaylistPosition() const { return m_playlistPosition; }

private:
	int m_playlistPosition;
	int m_unused;
};

#endif

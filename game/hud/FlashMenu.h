#ifndef GAME_HUD_FLASHMENU_H_INCLUDED
#define GAME_HUD_FLASHMENU_H_INCLUDED

#include "game/app/GameState.h"

class MenuBase;
class MenuManager;

//! The front end as an application state: while it has focus the menu
//! manager holds its SWF movie, whose pages drive the game; it is done once
//! no page is visible.
class FlashMenu : public GameState
{
public:
	//! The world whose end shows the credits on the way back.
	static constexpr int kCreditsWorld = 2467;
	//! The front end's music, looped.
	static constexpr int kMusic = 3131;

	//! Becomes s_instance.
	FlashMenu(StateAutomat& machine, const Structs::FlashMenu& record);
	~FlashMenu() override;

	void FocusGain() override;
	void FocusLost() override;
	void Update(int dt) override;
	//! No page of the menus is visible.
	bool HavePopped() const;
	//! After a language change by the menus: texts, version and glyphs again.
	void OnLanguageChanged();

	MenuManager* m_menuManager;
	//! The resource id of the SWF movie, from the record.
	int MovieId;
	bool m_firstTime;

	static FlashMenu* s_instance;
};

//! Puts the version (1.1.0) in place of the first "%v" of every text field
//! with an "ID" member under the page's clip; whether a text changed.
bool FindAndReplaceVersionNumber(MenuBase* page);

#endif

#ifndef GAME_HUD_MENUMANAGER_H_INCLUDED
#define GAME_HUD_MENUMANAGER_H_INCLUDED

// The owner of the one SWF movie that holds the menus or the HUD of the
// moment, and of its pages: it loads a movie by resource id, makes a plain
// page of every clip whose name holds "menu_", feeds the movie the frame
// steps and the touches, draws and localises it, and reaches its texts,
// animations and root-timeline variables.

#include "game/hud/DudodeZU.h"
#include "swf/script/as_value.h"

#include <string>
#include <vector>

namespace ruv
{
struct SEvent;
} // namespace ruv

class MenuBase;
class MenuFX;

class MenuManager
{
public:
	static constexpr int kFrontEndMovie = 3151;

	//! Becomes s_instance; the player's log lines are dropped from now on.
	MenuManager();
	~MenuManager();
	MenuManager(const MenuManager&) = delete;
	MenuManager& operator=(const MenuManager&) = delete;

	//! The movie of the resource with its plain pages; the loaded id again changes nothing.
	void LoadSWF(int resourceId);
	void UnloadSWF();
	//! A page whose clip the movie holds joins the list (the manager owns it
	//! then); any other page is left unregistered and stays the caller's.
	void RegisterMenu(MenuBase* page);
	MenuBase* GetMenuByName(const char* name) const;
	MenuBase* GetMenuByID(int index) const;
	int GetNumMenus() const { return static_cast<int>(m_pages.size()); }
	std::string GetMenuName(int index) const;
	void PushMenu(MenuBase* page);
	//! Pops the top page, whichever it is.
	void PopMenu(MenuBase* page);
	bool HasVisibleMenu() const;
	void HideAll();
	//! Advances the movie and the time since the last push or pop, and feeds
	//! the touches to the movie.
	void Update(int step);
	void Draw(int x, int y, int width, int height);
	//! Every page sees the event; always true.
	bool OnEvent(const ruv::SEvent& event);
	void ProcessLocalization();
	void PreloadGlyphs();
	void EnableTextBuffering(bool on);
	void PlayAnim(const char* path, const char* label);
	const char* GetText(const char* path, vqswf::character* parent);
	void SetText(const char* path, const char* text, vqswf::character* parent);
	void SetGlobalVariable(const char* name, const vqswf::as_value& value);
	vqswf::as_value GetGlobalVariable(const char* name);

	static void FlushTextCallback(vqswf::character* clip, void* user);

	int GetSwfId() const { return m_swfId; }
	MenuFX* GetMenuFX() const { return m_menuFX; }
	const DudodeZU::Cursor& GetCursor() const { return m_cursor; }
	int GetTimeSinceMenuChange() const { return m_timeSinceMenuChange; }

	static MenuManager* s_instance;

private:
	int m_swfId;
	std::vector<MenuBase*> m_pages;
	MenuFX* m_menuFX;
	DudodeZU::Cursor m_cursor;
	int m_timeSinceMenuChange;
};

//! Drops every log line of the SWF player.
void vqswf_logger(bool error, const char* text);

#endif

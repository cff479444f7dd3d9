#ifndef GAME_HUD_MENUMANAGER_H_INCLUDED
#define GAME_HUD_MENUMANAGER_H_INCLUDED

namespace ruv
{
struct SEvent;
} // namespace ruv

//! The SWF menus: the movie that holds them, their updates and drawing.
class MenuManager
{
public:
	//! Becomes s_instance.
	MenuManager();
	~MenuManager();

	//! Lets the menus see an engine event; true when they take it.
	bool OnEvent(const ruv::SEvent& event);
	//! Advances the menus and the time since the last push or pop.
	void Update(int dt);
	//! Draws the visible menus into the rectangle.
	void Draw(int x, int y, int width, int height);
	void LoadSWF(int resourceId) { LoadedSWF = resourceId; }
	//! A menu was pushed or popped.
	void MenuChanged() { TimeSinceMenuChange = 0; }
	int GetTimeSinceMenuChange() const { return TimeSinceMenuChange; }

	int LoadedSWF = -1;
	int TimeSinceMenuChange = 0;
	int Events = 0;
	int Updates = 0;
	int Draws = 0;

	static MenuManager* s_instance;
};

#endif

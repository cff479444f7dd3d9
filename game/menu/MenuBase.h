#ifndef KELVARA_MENU_MENUBASE_H_INCLUDED
#define KELVARA_MENU_MENUBASE_H_INCLUDED

// The base of every menu page: one top-level clip of the loaded movie. It
// shows, hides and pauses its clip, moves the focus on roll-over, localises
// its labels, saves its level texts around glyph preloading, sets script
// variables of its clip and answers the movie's script commands while on top.

#include "engine/os/IEventReceiver.h"
#include "game/menu/MenuFX.h"

#include <vector>

struct _LOBBY;
namespace ruv
{
class ITimer;
}

//! Texts saved in order and restored in the same order; it grows as needed.
class SavedTextBuffer
{
public:
	static constexpr int kInitialSize = 1024;

	SavedTextBuffer();
	//! Null saves the empty text.
	void SaveText(const char* text);
	//! The next saved text; the empty text past the last one.
	const char* RestoreText();
	//! Restoring starts again at the first text.
	void Rewind() { m_cursor = 0; }

private:
	std::vector<char> m_block;
	size_t m_cursor;
};

class MenuBase : public MenuFX::State, public ruv::IEventReceiver
{
public:
	//! List entries hold copies of at most this many characters.
	static constexpr int kEntrySize = 50;
	//! Entries of the server, room and leaderboard lists.
	static constexpr int kListEntries = 10;

	explicit MenuBase(const char* name);
	~MenuBase() override;

	using MenuFX::State::Update;

	void Create() override {}
	void Show() override;
	void Hide() override;
	void GotFocus() override;
	void LostFocus() override {}
	void OnEvent(DudodeZU::Event& event) override;
	//! Acts on a pending online disconnect or room-data clearing.
	void Update() override;
	void OnFSCommand(const char* command, const char* argument) override;
	bool CanHandleEvent(DudodeZU::Event& event) override;

	virtual void Pause();
	virtual void Unpause();
	bool OnEvent(const ruv::SEvent& event) override;
	virtual void ProcessLocalization();
	virtual void InitDynamicText(SavedTextBuffer& buffer, bool save) {}
	virtual void PreloadGlyphs();
	virtual void UnsetTexts();

	void SetVisible(bool visible);
	bool IsVisible() const { return m_visible; }
	bool IsRegistered() const { return m_registered; }
	void SetRegistered(bool registered) { m_registered = registered; }
	bool IsPaused() const { return m_paused; }

	//! Sets the level's glyph text of kind (for the current language) on the
	//! field: as HTML through format when given, else as plain text.
	void CacheLevelSpecificGlyphs(vqswf::character* field, const char* kind, const char* format);
	//! Only a member that holds a number (not NaN) takes the value.
	void SetIntVarInCurrMenu(const char* name, int value);
	//! Only a "text" member that holds a string takes the text.
	void SetStrVarInCurrMenu(const char* path, const char* text);

	//! The entry's copy of a list text, cut to kEntrySize - 1 characters.
	const char* SetEntryText(const char* text);
	//! The path of list entry index below prefix ("<prefix><two digits>.lbl");
	//! null when it does not fit.
	const char* MakeEntryPath(const char* prefix, int index);

	// Multiplayer set-up
	//! Shows the transport's devices in the entries prefix + "01".."10" (flag unused).
	void UpdateServerList(const char* prefix, bool flag = false);
	//! The host starts a local match: every page popped, the start message sent.
	void StartMatchBluetooth();
	//! Shows the online error's text in the page; always 0.
	int DisplayError(int code);
	//! Asks the lobby server for rooms from offset, and for the friends.
	void SearchRoom(const char* text, int offset);
	void DisconnectOnline();
	void ClearRoomData();
	//! The real time in milliseconds (s_clock when set, else the engine's).
	static unsigned RealTime();

	static bool s_needClearRoomData;
	static bool s_onlineErrorOccured;
	static bool s_needOnlineDisconnect;
	static int s_subMenuState;
	static unsigned s_timer;
	static int s_counter;
	//! A clock in place of the device timer (tests).
	static ruv::ITimer* s_clock;

protected:
	char m_entryText[kEntrySize];
	char m_entryPath[kEntrySize];
	bool m_visible;
	bool m_registered;
	bool m_paused;
	int m_roomListOffset;
	int m_friendsPage;
	//! The rooms of the online list's entries; null for an empty entry.
	_LOBBY* m_roomSlots[kListEntries];

	friend struct MenuCommands;
};

#endif

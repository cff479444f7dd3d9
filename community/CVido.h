#ifndef VIDO_CVIDO_H_INCLUDED
#define VIDO_CVIDO_H_INCLUDED

// The root of the community UI: the full-screen application that the game
// opens on top of itself and that owns whole frames while it is open. It owns
// the UI's graphics objects, its resources (packs, 14 sprite fonts, 2 sprites,
// the string tables) and a stack of screens, and is the handler through which
// the screens push and pop screens and reach fonts, sprites and graphics. The
// most recently constructed root is reachable through g_pVidoInstance. The
// saved profile and trophy file operations are static: they need no root.

#include "community/graphics/CVidoGL3DCamera.h"
#include "community/graphics/CVidoGlRenderer.h"
#include "community/graphics/VidoTouchEvent.h"
#include "community/screens/VidoStateHandler.h"

#include <vector>

class CVidoASprite;
class CVidoFont;
class VidoState;
class VidoStateChat;
class VidoStateChatInvitation;
class VidoStateDisconnect;

namespace vido
{
class CGLImage;
class CVidoDisplay;
class CVidoGraphicsGL;
class CVidoImage;
class CVidoResFile;
class CVidoResourceManager;
class CVidoTouchpad;
class StringManager;
} // namespace vido

class CVido : public VidoStateHandler
{
public:
	enum
	{
		STACK_SLOTS = 20,
		FONT_COUNT = 14,
		SPRITE_COUNT = 2,
		IMAGE_SLOTS = 20,
		IMAGE_NAME = 20
	};

	CVido(void* arg1, void* arg2, void* arg3, int language, char* deviceText, bool leaderboard);
	virtual ~CVido();

	// VidoStateHandler
	bool PushVidoState(VidoState* screen) override;
	bool PopVidoState(bool switchState) override;
	VidoState* GetCurState() override;
	//! The top screen's id (VidoState::State()), 0 with none: for code built
	//! without the community UI's online client, which cannot see the screens.
	int GetCurStateId();
	void TerminateGame() override { m_finished = true; }
	void ClearScreen() override;
	CVidoFont* GetFont(int index) override;
	vido::CVidoGraphics* GetGraphics() override;
	CVidoASprite* GetASprite(int index) override;
	void DrawButton(vido::_TouchRect rect) override;
	void DrawImage(vido::CVidoImage* image, int x, int y, int anchor) override;

	//! One frame; non-zero once the community UI has finished.
	int Update();
	//! The latest touch on the portrait panel, for the next frame.
	void handleTouch(float x, float y, bool pressed);
	void Initialize();
	void InitFont();
	//! One step of the staged start-up; 1 once everything is done.
	int Loading();
	void Paint();
	void InitVidoStateStack();
	void PopVidoStateAction();
	int PopToStateChat();
	VidoStateChat* GetChatState();

	void SetInviteToPlay(bool invite) { m_inviteToPlay = invite; }
	bool IsInviteToPlay() const { return m_inviteToPlay; }
	void DropGameModeChooseScreen() { m_gameModeDropped = true; }
	bool IsGameModeChooseScreenDropped() const { return m_gameModeDropped; }
	bool IsLeaderboardEntry() const { return m_leaderboard; }
	int getLang() const;
	//! The UI language index 0 to 5 (the string slot of vido::GetString(id, -1)).
	int GetLanguage() const { return m_language; }
	char* GetDeviceText() const { return m_deviceText; }
	char* GetDeviceId() { return m_deviceId; }

	vido::CVidoDisplay* GetDisplay() const { return m_display; }
	vido::CVidoResourceManager* GetResourceManager() const { return m_resourceManager; }
	vido::StringManager* GetStringManager() const { return m_strings; }
	vido::CVidoTouchpad* GetTouchpad() const { return m_touchpad; }
	int GetCurrentDisplayMode() const;
	void SetupScreen(int mode);
	void UpdateOrientation();
	void SetupLandscape(int orientation);
	void SetOrientation(int) {}
	int GetScreenWidth() const { return m_width; }
	int GetScreenHeight() const { return m_height; }
	int GetCurMTime() const;
	int Random(int n);
	int Random(int a, int b);

	//! False (logged) when the registry is full or the name does not fit.
	bool RegisterImage(const char* name, vido::CVidoImage* image);
	vido::CVidoImage* GetImageByName(const char* name) const;
	int GetImageCount() const { return m_imageCount; }

	VidoStateChatInvitation* GetPendingInvitation() const { return m_pendingInvitation; }
	void SetPendingInvitation(VidoStateChatInvitation* screen) { m_pendingInvitation = screen; }
	VidoStateDisconnect* GetPendingDisconnect() const { return m_pendingDisconnect; }
	//! A disconnect screen still waiting is replaced (and deleted).
	void SetPendingDisconnect(VidoStateDisconnect* screen);
	//! The stack's top index (0 when empty) and a slot's screen, popped or not.
	int GetTopIndex() const { return m_top; }
	VidoState* GetStackSlot(int slot) const { return slot >= 0 && slot < STACK_SLOTS ? m_stack[slot] : nullptr; }
	bool IsFinished() const { return m_finished; }

	// The advertisement record the Login screen fills and the Menu screen shows.
	struct Advertisement
	{
		char title[128];
		char description[128];
		char link[128];
		char fileType[10];
		int attachmentId, fileSize, width, height, times;
		vido::CGLImage* picture;
	};
	Advertisement& GetAdvertisement() { return m_ad; }

	// The saved login profile and trophy file, in "Vido_Data" under the working folder.
	static bool SaveUserInfo(bool remember, const char* name, const char* password, int timeStamp);
	static bool ReadUserInfo(char* name, int nameSize, char* password, int passwordSize, int* timeStamp);
	static int ReadTrophyAccount();
	static bool BindTrophyAccount(int account);
	//! A new copy (delete[]) of the 1,005 flags bound to the account, or null.
	static char* LoadTrophyData(int account);
	static bool NotifyTrophy(int index);

	static const int kTrophyFlags = 1005;
	static const int kTrophyFileSize = 1024;

private:
	CVido(const CVido&) = delete;
	CVido& operator=(const CVido&) = delete;
	void LoadFont(int index);
	void LoadSprite(int index);
	void LoadStrings();
	void CreateDisplay();
	//! The pack reader on "kvo_font.pak", registered.
	void OpenFontPack();
	//! The reader moved from the font pack to "kvo_res.pak" (deleted when that does not open); the touch pad.
	void OpenResourcePack();
	//! The frame's touch as the top screen gets it: the rest of a touch that
	//! went down on another screen, another page or another notice is no touch.
	vido::_event OwnTouch(VidoState* top, const vido::_event& event);

	vido::StringManager* m_strings;
	CVidoASprite* m_sprites[SPRITE_COUNT];
	VidoStateChatInvitation* m_pendingInvitation;
	VidoStateDisconnect* m_pendingDisconnect;
	bool m_deferredPop;
	bool m_finished;
	vido::CVidoResFile* m_pack;
	vido::CVidoResourceManager* m_resourceManager;
	vido::CVidoDisplay* m_display;
	CVidoGlRenderer m_renderer;
	CVidoGL3DCamera m_camera;
	int m_width;
	int m_height;
	vido::CVidoGraphicsGL* m_graphics;
	CVidoFont* m_fonts[FONT_COUNT];
	vido::CVidoTouchpad* m_touchpad;
	VidoState* m_stack[STACK_SLOTS];
	int m_top;
	void* m_args[3];
	int m_language;
	char* m_deviceText;
	char m_deviceId[64];
	bool m_leaderboard;
	bool m_inviteToPlay;
	bool m_gameModeDropped;
	Advertisement m_ad;
	float m_touchX;
	float m_touchY;
	bool m_touchPressed;
	int m_imageCount;
	char m_imageNames[IMAGE_SLOTS][IMAGE_NAME];
	vido::CVidoImage* m_images[IMAGE_SLOTS];
	//! Popped screens whose slot a push reused: deleted with the others.
	std::vector<VidoState*> m_popped;
	//! The screen on top when the finger under way went down, null with no
	//! finger down, and the page and the notice it showed then.
	VidoState* m_touchScreen;
	int m_touchPage;
	unsigned m_touchNotice;
};

extern CVido* g_pVidoInstance;
extern vido::CGLImage* g_pAvatarImage;
extern int g_loadingState;
extern int g_loadPercent;

//! The root's resource manager; null while there is none.
vido::CVidoResourceManager* GetResourceManager();

#endif

#ifndef GAME_APP_APPLICATION_H_INCLUDED
#define GAME_APP_APPLICATION_H_INCLUDED

#include "engine/device/IDeviceApplication.h"
#include "engine/os/IEventReceiver.h"
#include "game/io/AppServices.h"
#include "game/io/FileSystemRiruPre.h"
#include "game/text/TypeLanguage.h"

namespace ruv
{
class VezirariDevice;
namespace video
{
class SColor;
} // namespace video
namespace gui
{
class IGUIEditBox;
} // namespace gui
} // namespace ruv

class AccelerometerBase;
class Comms;
class CVido;
class GameState;
class Keyboard;
class StringMgr;
class TouchScreenRiruPre;

//! -1 while the game owns the frames; otherwise the community UI's language,
//! and the community UI owns them.
extern int _launchVidoLang;
//! The community UI while it exists.
extern CVido* g_vido;
extern bool twitter;

const int kScreenWidth = 480;
const int kScreenHeight = 320;

//! The application singleton: holds the engine device, owns the platform input
//! objects, the network transport and the keyboard, paces and draws the frames
//! and hands them to the community UI while that is open.
class Application : public ruv::IEventReceiver, public ruv::IDeviceApplication, public AppServices
{
public:
	static constexpr int PathBufferSize = 512;
	static constexpr int AutoStartSize = 16;
	//! the longest match text the community UI hands over: seven numbers and bars
	static constexpr int AutoStartTextSize = 84;

	//! Makes the path buffer and the string manager; becomes s_instance and
	//! the device's application.
	Application();
	~Application() override;

	bool OnEvent(const ruv::SEvent& event) override;
	//! Stores the device, becomes its receiver, makes the hidden edit box.
	virtual void Init(ruv::VezirariDevice* device);
	//! Disconnects and deletes the network transport.
	virtual void Quit();
	virtual void _Draw(int dt);
	virtual void Draw2D();
	virtual void _Update(int dt);
	virtual bool GetClearColor(ruv::video::SColor& color);
	virtual void LoadLanguage(TypeLanguage language);
	virtual GameState* GetCurrentState() = 0;

	//! Makes the single game application once.
	static void CreateInstance();

	//! Creates the platform file system, touch screen and accelerometer, then runs Init.
	void InitRiruPre(ruv::VezirariDevice* device, int x, int y, int w, int h);
	//! One frame: pacing, input, network, the game's update and drawing, sound.
	void Update();

	//! The resources folder followed by name, in a buffer that the next call
	//! overwrites; a path too long for it is cut (and logged).
	const char* GetResourcePath(const char* name) override;
	TypeLanguage GetDeviceLanguage();
	Keyboard* GetKeyboard();
	void RemoveKeyboard();
	bool IsKeyboardInEditMode() const;
	void Pause() override;
	void Resume();
	void RequestPause() { PauseRequested = true; }
	void ClearPauseRequest() { PauseRequested = false; }
	bool IsPauseRequested() const { return PauseRequested; }
	void ResetTiming();
	static void LoadingRefreshCallback();
	bool IsNullDriver() const;
	void ApplyFlipScreen(bool flip) override;
	int GetDeviceLanguageId() override { return GetDeviceLanguage(); }
	void LoadLanguageId(int language) override { LoadLanguage((TypeLanguage)language); }
	void RefreshLoading() override { _LoadingRefreshCallback(); }
	bool GetDefaultFlipScreen() const { return false; }
	bool IsNetConnected() const;
	void StartNetCommunication(int type, bool server, const char* host, unsigned short port);
	void EndNetCommunication(bool sendDisconnect);
	void GoToVido();
	void handleTouchVido(float x, float y, bool pressed) override;
	int GetViewPortWidth() const override { return kScreenWidth; }
	int GetViewPortHeight() const override { return kScreenHeight; }
	void GoToTwitter();
	bool IsWifiEnabled(bool) const { return true; }
	bool IsBluetoothEnabled(bool) const { return true; }
	bool PushReveived() const { return true; }
	bool IsInIGP() const { return false; }
	bool IsInTwitter() const { return twitter; }
	void GoToIGP() {}
	void ShowStatusBar(bool) {}
	void ShowInvitationSent(const char*) {}
	void StopMP3() {}
	void TestBluetooth() {}

	void touchBegan(ruv::s16 x, ruv::s16 y, long id) override;
	void touchMoved(ruv::s16 x, ruv::s16 y, long id) override;
	void touchEnded(ruv::s16 x, ruv::s16 y, long id) override;

	ruv::VezirariDevice* GetDevice() const override { return Device; }
	FileSystemRiruPre* GetFileSystem() const override { return FileSystem; }
	StringMgr* GetStringMgr() const override { return Strings; }
	TouchScreenRiruPre* GetTouchScreen() const { return TouchScreen; }
	AccelerometerBase* GetAccelerometer() const { return Accelerometer; }
	Comms* GetComms() const { return Transport; }
	ruv::gui::IGUIEditBox* GetEditBox() const { return EditBox; }
	const char* GetAutoStartText() const { return AutoStart; }
	unsigned GetLastFrameTime() const { return LastFrameTime; }
	void SetLastFrameTime(unsigned time) { LastFrameTime = time; }

	static Application* s_instance;

	bool DrawMenuOverlay;
	bool DrawGUI;
	bool BluetoothAllowed;

protected:
	void _LoadingRefreshCallback();
	//! Begins the scene, cleared with the current state's colour when it has
	//! one; answers whether it was cleared.
	bool beginFrame();
	//! One frame that belongs to the community UI.
	void updateVido();
	unsigned realTime() const;

	friend void autoStartGame(int, const char*);

	ruv::VezirariDevice* Device;
	FileSystemRiruPre* FileSystem;
	TouchScreenRiruPre* TouchScreen;
	AccelerometerBase* Accelerometer;
	Comms* Transport;
	unsigned LastFrameTime;
	//! The wall clock's milliseconds at the last loading refresh.
	unsigned LastLoadingRefreshWall = 0;
	char PathBuffer[PathBufferSize];
	StringMgr* Strings;
	int ArgCount;
	char** ArgValues;
	bool PauseRequested;
	char* AutoStart;
	ruv::gui::IGUIEditBox* EditBox;
	Keyboard* KeyboardState;
};

//! Copies a match text of the community UI into the auto-start buffer.
void autoStartGame(int unused, const char* text);
void launchVido(int language);
void createVido(int language);
void releaseVido();
void paintVido();
void enterLeaderBoard();
void setStatusBarOrientation(int orientation);
void MP_launchTwitter();

#endif

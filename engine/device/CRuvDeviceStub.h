#ifndef RUV_DEVICE_CRUVDEVICESTUB_H_INCLUDED
#define RUV_DEVICE_CRUVDEVICESTUB_H_INCLUDED

#include "engine/video/SVezirariCreationParameters.h"
#include "engine/device/VezirariDevice.h"
#include "engine/video/CVideoModeList.h"

namespace ruv
{

namespace collada
{
class CResFileManager;
} // namespace collada

//! The platform-independent part of a device: it owns the services, routes the
//! user's events, and releases everything in a fixed order.
class CRuvDeviceStub : public VezirariDevice
{
public:
	explicit CRuvDeviceStub(const SVezirariCreationParameters& params);
	~CRuvDeviceStub() override;

	video::IVideoDriver* getVideoDriver() override;
	io::IFileSystem* getFileSystem() override;
	gui::IGUIEnvironment* getGUIEnvironment() override;
	scene::ISceneManager* getSceneManager() override;
	gui::ICursorControl* getCursorControl() override;
	ILogger* getLogger() override;
	video::IVideoModeList* getVideoModeList() override;
	IOSOperator* getOSOperator() override;
	ITimer* getTimer() override;

	bool isFullscreen() const override;
	video::ECOLOR_FORMAT getColorFormat() const override;
	const c8* getVersion() const override;

	void setEventReceiver(IEventReceiver* receiver) override;
	IEventReceiver* getEventReceiver() override;
	//! The user receiver, then the GUI environment, then the input-receiving
	//! (or else the main) scene manager, until one absorbs the event.
	void postEventFromUser(const SEvent& event) override;
	void setInputReceivingSceneManager(scene::ISceneManager* sceneManager) override;

	//! True when the text equals this engine's version; logs a warning otherwise.
	bool checkVersion(const c8* version);

protected:
	//! Called by the platform device once its video driver exists.
	void createGUIAndScene();

	//! Releases every service in the fixed order; a second call does nothing.
	//! The platform device calls it before it tears down the GL context and the
	//! platform, whose loss the services' destructors must not see.
	void releaseServices();

	collada::CResFileManager* ResFileManager;
	video::IVideoDriver* VideoDriver;
	gui::IGUIEnvironment* GUIEnvironment;
	scene::ISceneManager* SceneManager;
	ITimer* Timer;
	gui::ICursorControl* CursorControl;
	IEventReceiver* UserReceiver;
	ILogger* Logger;
	IOSOperator* Operator;
	io::IFileSystem* FileSystem;
	scene::ISceneManager* InputReceivingSceneManager;
	video::CVideoModeList VideoModeList;
	SVezirariCreationParameters CreationParams;
};

} // namespace ruv

#endif
